// The program's start in-process: the stored port, the port dialog against
// the ports QXSerial lists, the link opened on the chosen port.
#include "hxctrlapp.h"
#include "remote_fixture.h"
#include "resource.h"

#include "testkit/lock_holder.h"
#include "testkit/test_windows.h"
#include "win/codepage.h"
#include "win/comm_map.h"
#include "win/lock_wait.h"
#include "win/registry_store.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace {

// The application with the main window replaced by the test's own step.
class TestApp : public CHxctrlApp {
public:
    // The test's step in place of the window, called with the link; may be left empty.
    std::function<void(CZodovComm&)> run;
    bool ran = false;

protected:
    void RunMainWindow(CZodovComm& link) override {
        // InitInstance returns FALSE after a complete run as well as after a cancel, so this flag
        // is what tells the two apart.
        ran = true;
        if (run) run(link);
    }
};

// Empty when the key or the value is missing, or when the value is not a REG_DWORD.
std::optional<DWORD> StoredPort() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0, type = 0, size = sizeof value;
    LSTATUS r = RegQueryValueExW(key, u"ComPort", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_DWORD) return std::nullopt;
    return value;
}

void ForgetStoredPort() {
    // Removes the whole key. The result is ignored, since a key that is already missing is the
    // state wanted.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY);
}

struct PortBoxSeen {
    std::vector<std::u16string> items;
    // Stays empty when no item was selected.
    std::u16string selected;
};

// Answers the port dialog: notes the box, selects the item that names the
// port (none: keeps the selection), presses the button.
void AnswerPortDialog(PortBoxSeen* seen, const char16_t* chooseText, int button) {
    // The answer runs later: it keeps its own copy of the text to choose.
    std::optional<std::u16string> choose;
    if (chooseText) choose = chooseText;
    // Must be registered before the dialog opens, because DoModal blocks the test. The box notes
    // are written through the pointer, so they have to outlive the dialog.
    qx::testkit::OnNextModal([seen, choose, button](HWND dlg) {
        HWND box = qx::testkit::FindControl(dlg, IDC_PORT_BOX);
        for (int i = 0, n = int(::SendMessageW(box, CB_GETCOUNT, 0, 0)); i < n; ++i) {
            WCHAR text[300] = {};
            ::SendMessageW(box, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
            seen->items.push_back(text);
            // Noted before this item can be chosen. Once an item is chosen, a preselected one
            // further down is no longer noticed, so the tests read this text only when they choose
            // nothing.
            if (::SendMessageW(box, CB_GETCURSEL, 0, 0) == i) seen->selected = text;
            // A substring match: callers end the name with a space, so that "COM1 " does not also
            // match COM10.
            if (choose && std::u16string(text).find(*choose) != std::u16string::npos)
                ::SendMessageW(box, CB_SETCURSEL, WPARAM(i), 0);
        }
        qx::testkit::Click(::GetDlgItem(dlg, button));
    });
}

class AppStart : public ::testing::Test {
protected:
    void SetUp() override {
        // A port left by an earlier test would change the preselection.
        ForgetStoredPort();
        ASSERT_TRUE(first.OpenPty());
        ASSERT_TRUE(second.OpenPty());
        ASSERT_TRUE(qx::AddComPort(1, first.PortPath().c_str(), u"First Test Port"));
        otherCom = NextTestComPort();
        ASSERT_TRUE(qx::AddComPort(otherCom, second.PortPath().c_str(), u"Second Test Port"));
    }
    void TearDown() override {
        qx::RemoveComPort(1);
        qx::RemoveComPort(otherCom);
        first.Close();
        second.Close();
        ForgetStoredPort();
        // Problems the test kit collected during the test become failures here.
        for (auto& problem : qx::testkit::TakeProblems())
            ADD_FAILURE() << problem;
    }
    std::u16string OtherName() const { return u"COM" + qx::FromUtf8(std::to_string(otherCom)); }

    testersim::TesterSim first, second;
    DWORD otherCom = 0;
};

TEST_F(AppStart, WithoutAStoredPortCom1IsPreselectedAndCancelStoresNothing) {
    TestApp app;
    PortBoxSeen seen;
    AnswerPortDialog(&seen, nullptr, IDCANCEL);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.m_nComPort, 1);
    EXPECT_NE(seen.selected.find(u"COM1 "), std::u16string::npos) << qx::ToUtf8(seen.selected);
    // At least two, since the machine may list ports besides the two added in SetUp.
    EXPECT_GE(seen.items.size(), 2u);
    EXPECT_FALSE(app.ran);
    EXPECT_FALSE(StoredPort().has_value());
}

TEST_F(AppStart, ChosenPortOpensTheLinkTakesRemoteModeAndIsStored) {
    testersim::RemoteTester tester(second);
    tester.AnswerOnItsOwn(true);
    TestApp app;
    EventRecorder events;
    int linkPort = 0;
    BOOL remote = FALSE;
    app.run = [&](CZodovComm& link) {
        linkPort = link.GetPort();
        // The callback is set before the tester sends its identity, so the event cannot slip past.
        link.SetEventCallback(EventRecorder::OnEvent, events.User());
        // In a lambda this assertion leaves only the lambda; remote then stays FALSE and the check
        // after InitInstance fails too.
        ASSERT_TRUE(second.Connect());
        tester.SendIdentity();
        events.WaitEvent(LINK_EV_REMOTE);
        remote = link.IsRemoteOn();
    };
    PortBoxSeen seen;
    AnswerPortDialog(&seen, (OtherName() + u" ").c_str(), IDOK);
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(app.ran);
    EXPECT_EQ(linkPort, int(otherCom));
    EXPECT_TRUE(remote);
    EXPECT_EQ(StoredPort(), std::optional<DWORD>(otherCom));

    // The next start preselects it; OK without a choice keeps it.
    TestApp again;
    // A new application object, so the preselected port can only come from the store.
    PortBoxSeen seenAgain;
    AnswerPortDialog(&seenAgain, nullptr, IDOK);
    EXPECT_FALSE(again.InitInstance());
    EXPECT_NE(seenAgain.selected.find(OtherName() + u" "), std::u16string::npos);
    EXPECT_EQ(again.m_nComPort, int(otherCom));
    EXPECT_EQ(StoredPort(), std::optional<DWORD>(otherCom));
}

TEST_F(AppStart, AStoredValueOfAnotherTypeCountsAsCom1) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const WCHAR text[] = u"7";
    // The text and its terminator take four bytes, the size of a DWORD, so only the type gives it
    // away: read as a number it would be 0x37, port 55, and parsed as text port 7.
    RegSetValueExW(key, u"ComPort", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text);
    RegCloseKey(key);
    TestApp app;
    EXPECT_TRUE(app.LoadSavePort(FALSE));
    EXPECT_EQ(app.m_nComPort, 1);
}

std::vector<std::u16string>& Boxes() {
    // A function static, because the message box handler below captures nothing.
    static std::vector<std::u16string> boxes;
    return boxes;
}

// The port chosen while another program keeps the settings store: let go
// while the program runs, it is stored without the program doing more;
// kept past the end, the program says so, in its language, once.
TEST_F(AppStart, APortChosenWhileTheStoreIsKeptIsStoredOnceItIsFreeOrTold) {
    // A short bound lets the write that meets the held lock give up quickly.
    qx::SetLockWaitBoundForTests(std::chrono::milliseconds(100));
    const std::string hive = qx::reg::RegistryDir() + "/local-machine.hive";
    const auto previous = qx::SetMessageBoxHandler([](HWND, LPCWSTR text, LPCWSTR, UINT) {
        Boxes().push_back(text);
        return IDOK;
    });
    // Looks at the bytes on disk instead of asking the registry calls, so a value that is merely
    // waiting in the process does not count.
    auto inFile = [&] {
        std::ifstream in(hive, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {}).find("ComPort") != std::string::npos;
    };
    for (const bool letGo : {true, false}) {
        SCOPED_TRACE(letGo ? "let go while the program runs" : "kept past the end");
        Boxes().clear();
        ForgetStoredPort();
        // Append mode creates the lock file when it is missing and leaves an existing one as it
        // is, so the holder has a file to lock.
        std::ofstream(hive + ".lock", std::ios::app).close();
        auto holder =
            std::make_unique<qx::testkit::LockHolder>(hive + ".lock", qx::testkit::ForeignLock::FlockExclusive);
        ASSERT_TRUE(holder->Held());
        TestApp app;
        PortBoxSeen seen;
        AnswerPortDialog(&seen, (OtherName() + u" ").c_str(), IDOK);
        EXPECT_FALSE(app.InitInstance());
        EXPECT_FALSE(inFile()) << "kept out";
        if (letGo) {
            holder.reset();
            const auto start = std::chrono::steady_clock::now();
            // The program gets no further call in this loop, so the write has to come by itself.
            // Polls every 5 ms and gives up after ten seconds.
            while (!inFile() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_TRUE(inFile()) << "written once the other program let go";
        }
        // Called by hand, since no framework run does it here; a port still unsaved is reported at
        // this point.
        app.ExitInstance();
        if (letGo) {
            EXPECT_TRUE(Boxes().empty());
        } else {
            ASSERT_EQ(Boxes().size(), 1u) << "told once";
            EXPECT_NE(Boxes()[0].find(u"De instellingen konden niet worden opgeslagen in\n" + qx::FromUtf8(hive)),
                      std::u16string::npos)
                << qx::ToUtf8(Boxes()[0]);
            // Let go only after ExitInstance, so the lock is held for the whole life of the
            // program.
            holder.reset();
        }
        // Drops the store's state in this process, so that StoredPort reads the file anew: the
        // port is there in the first pass and missing in the second.
        qx::ResetRegistryStoreForTests();
        EXPECT_EQ(StoredPort().has_value(), letGo);
    }
    // The handler applies to the whole process and would otherwise answer the boxes of later
    // tests.
    qx::SetMessageBoxHandler(previous);
    qx::SetLockWaitBoundForTests(std::chrono::milliseconds(0));
}

} // namespace
