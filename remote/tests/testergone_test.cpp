// The tester goes away while the remote program operates it: the simulator
// program, run as a process of its own, is ended by its process id (nothing
// said on the line, its pseudo-terminal simply closes). The serial link
// notices the loss, remote mode ends, the panel with its keys goes, "Zodov
// Info" greys and a message tells the user. The start dialog then waits for
// the tester, and takes it back when it starts again under the same number.
// A tester that pauses (stopped, then let go on) runs none of the keys that
// waited behind the one on the line when the loss was told.
#include "menudlg.h"
#include "remote_fixture.h"
#include "remotekey.h"
#include "resource.h"

#include "linktimers.h"
#include "simprocess.h"
#include "testkit/testkit.h"
#include "ui/dlg_msgbox.h"
#include "win/comm_map.h"
#include "win/paths.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <sys/types.h>
#include <thread>

namespace testergone_test {
namespace {

namespace tk = qx::testkit;
using namespace std::chrono_literals;

// Waits without running the message loop.
bool Await(const std::function<bool()>& pred, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline) return pred();
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Ends the test program with a message when a run outlasts its limit: a
// window left waiting for an answer that never comes says which run hung
// instead of running into the test runner's own limit.
class RunLimit {
public:
    RunLimit(std::string what, std::chrono::seconds limit)
        : watcher_([this, what = std::move(what), limit] {
              std::unique_lock<std::mutex> lock(m_);
              if (cv_.wait_for(lock, limit, [this] { return done_; })) return;
              fprintf(stderr, "%s did not end within %lld s\n", what.c_str(), (long long)limit.count());
              fflush(stderr);
              std::_Exit(1);
          }) {}
    ~RunLimit() {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        watcher_.join();
    }

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread watcher_;
};

// Steps run one after the other, each in the first idle modal loop it is
// meant for: a loop that goes idle before the awaited one (the start dialog
// still ending while the window takes the tester's news) is passed over.
struct Step {
    std::function<bool(HWND modal)> meantFor;
    std::function<void(HWND modal)> run;
};
using Steps = std::deque<Step>;

bool AnyLoop(HWND) {
    return true;
}

void RunSteps(Steps& steps, std::chrono::steady_clock::time_point deadline) {
    tk::OnNextModal([&steps, deadline](HWND modal) {
        if (steps.front().meantFor(modal)) {
            steps.front().run(modal);
            steps.pop_front();
        } else if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "no modal loop came for step " << steps.size() << " from the end";
            steps.clear();
            ::PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
            return;
        } else {
            std::this_thread::sleep_for(5ms);
        }
        if (steps.empty()) return;
        RunSteps(steps, deadline);
        ::PostMessageW(modal, WM_NULL, 0, 0);
    });
}

// What a message box showed; answered by its OK button.
struct MessageSeen {
    std::u16string caption;
    std::u16string text;
    void Answer(HWND box) {
        caption = tk::Text(box);
        text = tk::Text(::GetDlgItem(box, qx::ui::kMessageBoxTextId));
        EXPECT_TRUE(tk::Click(::GetDlgItem(box, IDOK)));
    }
};

void Then(std::function<void(HWND)> step) {
    tk::OnNextModal([step](HWND modal) {
        step(modal);
        ::PostMessageW(modal, WM_NULL, 0, 0);
    });
}

HWND Item(CWnd& window, int id) {
    return ::GetDlgItem(window.GetSafeHwnd(), id);
}

TEST(TesterGone, EndedTesterTurnsRemoteOffTakesTheKeysAndTellsTheUser) {
    const struct {
        const char* name;
        bool pressKey;   // a key pressed after the end
        int foundWithin; // the port's hang-up, else the link's idle poll (T3, 10 s), finds it
        bool comesBack;  // the tester starts again under the same number while the start dialog waits
    } cases[] = {
        {"a key pressed", true, 5000, false},
        {"idle", false, 10000 + 5000, false},
        {"idle, then back under the same number", false, 10000 + 5000, true},
    };
    // The screenshot folders in a folder of the test's own.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "testergone_screens";
    std::filesystem::create_directories(folder);
    {
        CRegStorage store;
        ASSERT_TRUE(store.Open(FALSE) && store.OpenSubKey(u"HxCtrl"));
        store.WriteString(u"BmpFolder", (qx::WinPath(folder.string()) + u"\\").c_str());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DWORD com = NextTestComPort();
        testersim::SimProcess tester;
        const std::vector<std::string> args = {std::string(QX_TEST_BIN_DIR) + "/testersim",
                                               "--remote",
                                               "--type",
                                               "0x24",
                                               "--display",
                                               "led",
                                               "--com",
                                               std::to_string(com)};
        ASSERT_TRUE(tester.Start(args));
        EXPECT_EQ(tester.Line().rfind("port /dev/", 0), 0u);
        ASSERT_EQ(tester.Line(), "COM" + std::to_string(com));

        testersim::SimProcess again;
        auto link = std::make_unique<CZodovComm>(int(com), nullptr, 0, nullptr, 0);
        auto window = std::make_unique<CMenuDlg>();
        const auto inWindow = [&](HWND modal) { return modal == window->GetSafeHwnd(); };
        const auto inMessageBox = [](HWND modal) {
            UINT style = 0;
            return qx::ui::MessageBoxStyleOf(modal, &style);
        };
        MessageSeen box;
        Steps steps;
        // The tester comes up by itself and takes remote mode; the start
        // dialog ends when the window has the news.
        steps.push_back({AnyLoop, [&](HWND) {
                             EXPECT_TRUE(Await([&] { return link->IsRemoteOn() == TRUE; }, 10000));
                         }});
        steps.push_back({inWindow, [&](HWND) {
                             ASSERT_EQ(FAMILY_LED, window->Family());
                             EXPECT_TRUE(::IsWindowEnabled(Item(*window, IDC_ZODOV_INFO)));
                             ASSERT_GT(tester.Pid(), 0);
                             EXPECT_EQ(0, kill(tester.Pid(), SIGKILL));
                             if (c.pressKey) tk::Click(window->Panel(FAMILY_LED).Key(IDC_KEY_1)->GetSafeHwnd());
                         }});
        steps.push_back({AnyLoop, [&](HWND) {
                             EXPECT_TRUE(
                                 Await([&] { return !link->IsLinkUp() && !link->IsRemoteOn(); }, c.foundWithin))
                                 << "the link did not notice the tester's end";
                         }});
        steps.push_back({inMessageBox, [&](HWND modal) { box.Answer(modal); }});
        // Then the window waits for the tester again in the start dialog,
        // whose "Annuleren" ends the program; a tester that comes back under
        // the same number, on a new device file, is connected by the dialog
        // itself, which ends when the tester is in remote mode again.
        steps.push_back({[&](HWND modal) { return !inWindow(modal) && !inMessageBox(modal); },
                         [&](HWND modal) {
                             EXPECT_EQ(box.text, u"De verbinding met de Zodov is verbroken!");
                             EXPECT_EQ(box.caption, u"Zodov on PC");
                             EXPECT_EQ(FAMILY_NONE, window->Family());
                             EXPECT_EQ(REMOTE_STATE_OFF, window->RemoteState());
                             EXPECT_EQ(nullptr, window->Panel(FAMILY_LED).GetSafeHwnd()) << "the keys are gone";
                             EXPECT_FALSE(::IsWindowEnabled(Item(*window, IDC_ZODOV_INFO)));
                             if (!c.comesBack) {
                                 ::PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
                                 return;
                             }
                             tester.Wait(5000);
                             ASSERT_TRUE(again.Start(args));
                             EXPECT_EQ(again.Line().rfind("port /dev/", 0), 0u);
                             EXPECT_EQ(again.Line(), "COM" + std::to_string(com));
                         }});
        if (c.comesBack)
            steps.push_back({inWindow, [&](HWND modal) {
                                 EXPECT_TRUE(link->IsRemoteOn()) << "connected again";
                                 EXPECT_EQ(FAMILY_LED, window->Family());
                                 EXPECT_EQ(REMOTE_STATE_ON, window->RemoteState());
                                 EXPECT_NE(nullptr, window->Panel(FAMILY_LED).GetSafeHwnd())
                                     << "the keys are back";
                                 ::PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
                             }});
        RunSteps(steps, std::chrono::steady_clock::now() + 120s);
        window->DoModalWithLink(link.get());
        window.reset(); // before the link it holds
        link.reset();
        tester.Wait(5000);
        if (again.Pid() > 0) again.Stop();
        qx::RemoveComPort(com);
        for (auto& problem : tk::TakeProblems())
            ADD_FAILURE() << problem;
    }
    std::filesystem::remove_all(folder);
}

// The tester ends while remote mode is on, run after run, with the user's
// keys pressed at another moment each time: the first press a little after
// the end finds the line gone (one press before the end as well in some
// runs). Each time the loss reaches the window on another thread while the
// window goes on, the user is told once (a second box would go
// unanswered), and the window shows remote mode off.
TEST(TesterGone, EveryLossIsToldOnceWhateverMomentTheKeyIsPressed) {
    const struct {
        bool before;  // a key pressed just before the end too
        int afterMs;  // the key pressed that long after the end
    } moments[] = {{false, 0}, {false, 1}, {false, 3}, {false, 10}, {false, 30}, {false, 100}, {true, 0}, {true, 20}};
    constexpr int kRuns = 56;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "testergone_loop";
    std::filesystem::create_directories(folder);
    {
        CRegStorage store;
        ASSERT_TRUE(store.Open(FALSE) && store.OpenSubKey(u"HxCtrl"));
        store.WriteString(u"BmpFolder", (qx::WinPath(folder.string()) + u"\\").c_str());
    }
    int told = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto& moment = moments[run % std::size(moments)];
        // A run takes a second or two; a busy machine may make it several.
        RunLimit limit("TesterGone loop run " + std::to_string(run), 40s);
        SCOPED_TRACE("run " + std::to_string(run) + ", key " + std::to_string(moment.afterMs) + " ms after the end" +
                     (moment.before ? " and before it" : ""));
        testersim::TesterSim sim;
        testersim::RemoteTester tester(sim);
        tester.identity.typeCode = 0x24;
        ASSERT_TRUE(sim.OpenPty());
        const DWORD com = NextTestComPort();
        ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));
        auto link = std::make_unique<CZodovComm>(int(com), nullptr, 0, nullptr, 0);
        tester.AnswerOnItsOwn(true);
        ASSERT_TRUE(sim.Connect());
        auto window = std::make_unique<CMenuDlg>();
        tk::MessageBoxSeen box;
        tk::OnNextModal([&](HWND) {
            tester.SendIdentity();
            EXPECT_TRUE(Await([&] { return link->IsRemoteOn() && window->Queue()->Count() >= 2; }, 5000));
        });
        Then([&](HWND) {
            ASSERT_EQ(FAMILY_LED, window->Family());
            const HWND key = window->Panel(FAMILY_LED).Key(IDC_KEY_1)->GetSafeHwnd();
            if (moment.before) tk::Click(key);
            sim.Close(); // the tester's end of the line closes
            std::this_thread::sleep_for(std::chrono::milliseconds(moment.afterMs));
            tk::Click(key);
        });
        Then([&](HWND) {
            // A key press waits for the tester's acknowledgement: T1 (1 s) and its repeats.
            EXPECT_TRUE(Await([&] { return !link->IsLinkUp() && !link->IsRemoteOn(); }, 10000));
        });
        tk::AnswerMessageBox(IDOK, &box);
        Then([&](HWND) {
            EXPECT_TRUE(box.seen);
            EXPECT_EQ(box.text, u"De verbinding met de Zodov is verbroken!");
            EXPECT_EQ(FAMILY_NONE, window->Family());
            EXPECT_EQ(REMOTE_STATE_OFF, window->RemoteState());
            EXPECT_FALSE(::IsWindowEnabled(Item(*window, IDC_ZODOV_INFO)));
        });
        tk::OnNextModal([&](HWND modal) { ::PostMessageW(modal, WM_COMMAND, IDCANCEL, 0); });
        window->DoModalWithLink(link.get());
        told += box.seen ? 1 : 0;
        window.reset();
        link.reset();
        qx::RemoveComPort(com);
        for (auto& problem : tk::TakeProblems())
            ADD_FAILURE() << problem;
        if (HasFailure()) break;
    }
    EXPECT_EQ(told, kRuns);
    std::filesystem::remove_all(folder);
}


// Reads the simulator program's output on a thread of its own: the records
// the tester took from the PC, one "rx" line each.
class LineCollector {
public:
    explicit LineCollector(testersim::SimProcess& process)
        : reader_([this, &process] {
              while (!stop_) {
                  std::string line = process.Line(100);
                  if (line.empty()) continue;
                  std::lock_guard<std::mutex> lock(m_);
                  lines_.push_back(std::move(line));
              }
          }) {}
    ~LineCollector() { Stop(); }
    // Reads no more: the process may be stopped after this, not before.
    void Stop() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
    }
    std::string All() {
        std::lock_guard<std::mutex> lock(m_);
        std::string all;
        for (const std::string& line : lines_)
            all += line + "\n";
        return all;
    }
    int Count(const std::string& line) {
        std::lock_guard<std::mutex> lock(m_);
        return int(std::count(lines_.begin(), lines_.end(), line));
    }

private:
    std::mutex m_;
    std::vector<std::string> lines_;
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

std::string KeyLine(char key) {
    char line[32];
    snprintf(line, sizeof line, "rx FD 00 05 %02X", unsigned(key));
    return line;
}

// The tester pauses (stopped, the PC's bytes kept in the line and read when
// it goes on) while the user presses keys: a key goes out at once while the
// tester keeps up, one key at a time is on the line, the keys pressed behind
// it are dropped when the loss is told, so that none of them runs on the
// tester when it comes back; keys pressed after its return work.
TEST(TesterGone, KeysPressedDuringAPauseNeverRunAfterTheLossIsTold) {
    RunLimit limit("KeysPressedDuringAPause", 60s);
    testersim::LinkTimerLengths timers;
    const DWORD com = NextTestComPort();
    testersim::SimProcess tester;
    ASSERT_TRUE(tester.Start({std::string(QX_TEST_BIN_DIR) + "/testersim", "--remote", "--type", "0x24",
                              "--display", "led", "--com", std::to_string(com)}));
    EXPECT_EQ(tester.Line().rfind("port /dev/", 0), 0u);
    ASSERT_EQ(tester.Line(), "COM" + std::to_string(com));
    LineCollector carriedOut(tester);

    auto link = std::make_unique<CZodovComm>(int(com), nullptr, 0, nullptr, 0);
    auto window = std::make_unique<CMenuDlg>();
    const auto panel = [&]() -> CZodovRemotePanel& { return window->Panel(FAMILY_LED); };
    const auto inWindow = [&](HWND modal) { return modal == window->GetSafeHwnd(); };
    const auto inMessageBox = [](HWND modal) {
        UINT style = 0;
        return qx::ui::MessageBoxStyleOf(modal, &style);
    };
    const auto press = [&](int id) { EXPECT_TRUE(tk::Click(panel().Key(id)->GetSafeHwnd())); };
    MessageSeen box;
    size_t waitingWhenTold = 99;
    Steps steps;
    steps.push_back({AnyLoop, [&](HWND) { EXPECT_TRUE(Await([&] { return link->IsRemoteOn() == TRUE; }, 10000)); }});
    // A tester that keeps up: the key goes at once.
    steps.push_back({inWindow, [&](HWND) {
                         ASSERT_EQ(FAMILY_LED, window->Family());
                         press(IDC_KEY_1);
                     }});
    steps.push_back({inWindow, [&](HWND) {
                         EXPECT_EQ(0u, panel().WaitingKeys());
                         EXPECT_TRUE(Await([&] { return carriedOut.Count(KeyLine('1')) == 1; }, 5000));
                         EXPECT_TRUE(Await([&] { return !link->HasPendingRecords(); }, 5000));
                         // The tester pauses; the first key goes on the line,
                         ASSERT_TRUE(tester.Signal(SIGSTOP));
                         press(IDC_KEY_2);
                     }});
    // the next ones wait for its acknowledgement.
    steps.push_back({inWindow, [&](HWND) {
                         EXPECT_EQ(0u, panel().WaitingKeys());
                         press(IDC_KEY_3);
                         press(IDC_KEY_4);
                     }});
    steps.push_back({inWindow, [&](HWND) { EXPECT_EQ(2u, panel().WaitingKeys()); }});
    // The link's repeats (T1 500 ms, three of them) tell the silence.
    steps.push_back({AnyLoop, [&](HWND) {
                         EXPECT_TRUE(Await([&] { return !link->IsLinkUp() && !link->IsRemoteOn(); }, 10000));
                     }});
    steps.push_back({inMessageBox, [&](HWND modal) {
                         waitingWhenTold = panel().WaitingKeys();
                         // The tester goes on while the user reads the box.
                         EXPECT_TRUE(tester.Signal(SIGCONT));
                         box.Answer(modal);
                     }});
    // It sets the link up again and takes remote mode: the window has its
    // keys back, and they work.
    steps.push_back({inWindow, [&](HWND) {
                         EXPECT_EQ(box.text, u"De verbinding met de Zodov is verbroken!");
                         EXPECT_EQ(0u, waitingWhenTold) << "keys left waiting after the loss was told";
                         EXPECT_TRUE(link->IsRemoteOn());
                         ASSERT_NE(nullptr, panel().GetSafeHwnd()) << "the keys are back";
                         press(IDC_KEY_5);
                     }});
    steps.push_back({inWindow, [&](HWND modal) {
                         EXPECT_TRUE(Await([&] { return carriedOut.Count(KeyLine('5')) == 1; }, 5000));
                         ::PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
                     }});
    RunSteps(steps, std::chrono::steady_clock::now() + 40s);
    window->DoModalWithLink(link.get());
    window.reset();
    link.reset();
    // The keys pressed behind the one on the line never reach the tester;
    // the one on the line when it paused runs at most once.
    EXPECT_EQ(0, carriedOut.Count(KeyLine('3')));
    EXPECT_EQ(0, carriedOut.Count(KeyLine('4')));
    EXPECT_LE(carriedOut.Count(KeyLine('2')), 1);
    EXPECT_EQ(1, carriedOut.Count(KeyLine('1')));
    EXPECT_EQ(1, carriedOut.Count(KeyLine('5'))) << carriedOut.All();
    carriedOut.Stop();
    tester.Stop();
    qx::RemoveComPort(com);
    for (auto& problem : tk::TakeProblems())
        ADD_FAILURE() << problem;
}

} // namespace
} // namespace testergone_test
