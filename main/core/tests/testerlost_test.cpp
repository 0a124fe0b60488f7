// The tester goes away while a trace records it, at several moments of the
// recording, and comes back under the same COM number on a new device file:
// the trace keeps everything before the loss and shows the loss once, the
// tester's tab goes, the user is told in the status bar, the recording
// stops; then the connect command, a new trace or the automatic connection
// opens the port anew and the tester records again.
#include "resource.h"
#include "testersim.h"
#include "trace_fixture.h"

#include "simblock.h"
#include "win/comm_map.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

using namespace trace_test;

namespace testerlost_test {
namespace {

constexpr DWORD kCom = 44;

class TesterLostTest : public SimulatorFixture {
protected:
    TesterLostTest() : SimulatorFixture(kCom, u"Zodov Test Port") {}

    // Answers the source selection with these ports alone; beforeOk runs
    // once they are chosen.
    static void ChoosePorts(std::vector<CString> ports, std::function<void()> beforeOk = {}) {
        qx::testkit::OnNextModal([ports, beforeOk](HWND dlg) {
            auto* chooser = dynamic_cast<CChooseDevDlg*>(CWnd::FromHandlePermanent(dlg));
            if (!chooser) return;
            CDeviceTree& tree = chooser->Tree();
            for (HTREEITEM leaf : tree.Leaves()) {
                const CString text = tree.GetItemText(leaf);
                const bool chosen = std::any_of(ports.begin(), ports.end(),
                                                [&](const CString& p) { return text.Find(p) == 0; });
                tree.SetCheck(leaf, chosen ? CDeviceTree::kCheck : CDeviceTree::kUncheck);
            }
            if (beforeOk) beforeOk();
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
    }
    static void ChooseSimulatorPort(std::function<void()> beforeOk = {}) {
        ChoosePorts({u"COM44 "}, beforeOk);
    }
    // The trace that act opens (null when it opens none).
    CTraceMDIDoc* NewTraceAfter(const std::function<void()>& act) {
        const auto before = Traces();
        act();
        for (CTraceMDIDoc* doc : Traces())
            if (std::find(before.begin(), before.end(), doc) == before.end()) return doc;
        return nullptr;
    }
    CTraceMDIDoc* NewTraceOfTheSimulator(std::function<void()> beforeOk = {}) {
        return NewTraceAfter([&] {
            ChooseSimulatorPort(beforeOk);
            Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        });
    }
    // Tester information, version 2, model 5.
    static std::vector<BYTE> TesterInfo() {
        std::vector<BYTE> info(61, 0);
        info[0] = 2;
        info[33] = 5;
        return info;
    }
    static size_t CountText(const std::vector<trace_files::Rec>& recs, const std::string& text) {
        size_t n = 0;
        for (auto& r : recs)
            n += r.type == STRACE_INFO_TEXT && std::string(r.data.begin(), r.data.end()).c_str() == text;
        return n;
    }
    static std::vector<BYTE> Payloads(const std::vector<trace_files::Rec>& recs) {
        std::vector<BYTE> out;
        for (auto& r : recs)
            if (r.type == STRACE_DCH_TN && !r.data.empty()) out.push_back(r.data[0]);
        return out;
    }
    int Tabs() { return Frame()->DeviceControlDialog().Tabs().GetItemCount(); }
    // The tester comes up, shows its tab and sends the records.
    void Record(CTraceMDIDoc* doc, const std::vector<BYTE>& payloads) {
        const size_t want = Payloads(DocRecords(doc)).size() + payloads.size();
        ASSERT_TRUE(sim.Connect());
        sim.SendRecord(STRACE_TRACE_INFO, TesterInfo(), 100);
        for (BYTE p : payloads)
            sim.SendRecord(STRACE_DCH_TN, {p, 0x01, 0x7F}, 200 + p);
        ASSERT_TRUE(WaitUntil([&] { return Tabs() == 1 && Payloads(DocRecords(doc)).size() >= want; }, 60000));
    }
    // The tester's program ends: its line closes and its COM number goes.
    void TesterEnds() {
        sim.Close();
        qx::RemoveComPort(kCom);
    }
    // It starts again under the same number, on a new pseudo-terminal.
    void TesterStartsAgain() {
        ASSERT_TRUE(sim.OpenPty());
        ASSERT_TRUE(qx::AddComPort(kCom, sim.PortPath().c_str(), u"Zodov Test Port"));
    }
    // Every trace of a round closes, and the tester ends for the next.
    void EndRound() {
        for (CTraceMDIDoc* d : Traces())
            d->OnCloseDocument();
        qx::testkit::Pump();
        sim.Close();
        TesterStartsAgain();
    }
    // A poll of the automatic connection, as its timer makes it.
    void Poll() { Frame()->SendMessage(WM_TIMER, CMainFrame::kAutoConnectTimer); }
    CString StatusText() { return Frame()->StatusBar().GetPaneText(0); }
    static CString LossText() {
        CString text;
        text.Format(u"La liaison avec le Zodov sur COM%d est perdue. Rebranchez-le, puis Connexion.",
                    int(kCom));
        return text;
    }
    void ActivateTrace(CTraceMDIDoc* doc) {
        if (POSITION pos = doc->GetFirstViewPosition())
            Frame()->MDIActivate(doc->GetNextView(pos)->GetParentFrame());
    }
    // A trace records the tester; the tester goes, and the trace stops.
    CTraceMDIDoc* RecordUntilTheTesterGoes() {
        CTraceMDIDoc* doc = NewTraceOfTheSimulator();
        if (!doc) return nullptr;
        Record(doc, {1});
        TesterEnds();
        return WaitUntil([&] { return !doc->IsRecording(); }, 30000) ? doc : nullptr;
    }
};

// The tester's device file stays behind under its COM number: a terminal
// with nobody at the other end that the port list shows. While it is held,
// someone else has it and it cannot be opened.
class LeftBehindPort {
public:
    LeftBehindPort() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        if (const char* name = ptsname(master_)) path_ = name;
        if (!path_.empty()) slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY);
    }
    ~LeftBehindPort() {
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    LeftBehindPort(const LeftBehindPort&) = delete;
    LeftBehindPort& operator=(const LeftBehindPort&) = delete;
    // Listed under the number from now on.
    bool Register() { return slave_ >= 0 && qx::AddComPort(kCom, path_.c_str(), u"Zodov Test Port"); }
    bool Hold(bool on) { return flock(slave_, on ? LOCK_EX | LOCK_NB : LOCK_UN) == 0; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

TEST_F(TesterLostTest, ALostTesterIsToldOnceAndRecordsAgainWhenItComesBack) {
    enum class Moment { Idle, InsideABlock, DuringADownload };
    enum class Back { ConnectCommand, NewTrace, AutomaticConnection };
    const struct {
        const char* name;
        Moment moment;
        Back back;
    } cases[] = {
        {"idle, then the connect command", Moment::Idle, Back::ConnectCommand},
        {"in the middle of a block, then a new trace", Moment::InsideABlock, Back::NewTrace},
        {"during a download, then the automatic connection", Moment::DuringADownload,
         Back::AutomaticConnection},
    };
    ASSERT_TRUE(Start());
    const std::string lostText = "COM 44 is lost\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTraceMDIDoc* doc = NewTraceOfTheSimulator();
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(doc->IsRecording());
        Record(doc, {1, 2, 3});
        switch (c.moment) {
        case Moment::Idle:
            break;
        case Moment::InsideABlock: {
            const testersim::Bytes block = testersim::MakeBlock(0x81, 0, testersim::Bytes(40, 0x55));
            sim.SendRaw(testersim::Bytes(block.begin(), block.begin() + 20));
            break;
        }
        case Moment::DuringADownload:
            sim.SendMeasProt(0xFD, testersim::Bytes(300, 1));
            for (int i = 0; i < 4; ++i)
                sim.SendMeasProt(0xFE, testersim::Bytes(900, BYTE(i)));
            break;
        }
        TesterEnds();

        // Told: the trace shows the loss once, the tab goes, the status bar
        // says it, the recording stops and the connect button comes up.
        ASSERT_TRUE(WaitUntil([&] { return !doc->IsRecording(); }, 30000)) << "the loss is noticed";
        EXPECT_EQ(Tabs(), 0);
        EXPECT_FALSE(Frame()->IsConnectButtonPressed());
        EXPECT_GE(CString(Frame()->StatusBar().GetPaneText(0)).Find(u"COM44"), 0)
            << CStringA(Frame()->StatusBar().GetPaneText(0)).GetString();
        EXPECT_TRUE(Frame()->IsDeviceLost(doc->Devices()[0]->Id()));
        const auto kept = DocRecords(doc);
        EXPECT_EQ(Payloads(kept), (std::vector<BYTE>{1, 2, 3})) << "nothing recorded before the loss is lost";
        EXPECT_EQ(CountText(kept, lostText), 1u);

        // Back under the same number, on a new device file.
        TesterStartsAgain();
        CTraceMDIDoc* target = nullptr;
        switch (c.back) {
        case Back::ConnectCommand:
            if (POSITION pos = doc->GetFirstViewPosition())
                Frame()->MDIActivate(doc->GetNextView(pos)->GetParentFrame());
            Frame()->SendMessage(WM_COMMAND, ID_CONNECT_BUTTON);
            target = doc;
            break;
        case Back::NewTrace:
            target = NewTraceOfTheSimulator();
            break;
        case Back::AutomaticConnection:
            // Back into the trace it left: no new window.
            EXPECT_EQ(NewTraceAfter([&] { app_->AutoConnect(); }), nullptr);
            ASSERT_TRUE(WaitUntil([&] { return doc->IsRecording(); }, 10000));
            target = doc;
            break;
        }
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->IsRecording());
        EXPECT_TRUE(Frame()->IsConnectButtonPressed());
        EXPECT_FALSE(Frame()->IsDeviceLost(doc->Devices()[0]->Id())) << "opened anew";
        Record(target, {7});
        const auto now = DocRecords(target);
        if (target == doc)
            EXPECT_EQ(Payloads(now), (std::vector<BYTE>{1, 2, 3, 7}));
        else
            EXPECT_EQ(Payloads(now), (std::vector<BYTE>{7}));
        EXPECT_EQ(CountText(DocRecords(doc), lostText), 1u) << "told once";

        EndRound();
    }
}

// The tester goes and its number stays listed on a device file that cannot
// be opened: a trace opened on it records nothing and says so once; the
// automatic connection tries the port again at every poll without the
// window waiting for it, opens no further trace, and the waiting trace
// takes the tester when it is back.
TEST_F(TesterLostTest, APortLeftBehindIsTriedWithoutWaitingAndNoTraceRecordsNothing) {
    ASSERT_TRUE(Start());
    CTraceMDIDoc* first = RecordUntilTheTesterGoes();
    ASSERT_NE(first, nullptr);
    const DEVICE_ID id = first->Devices()[0]->Id();
    LeftBehindPort left;
    ASSERT_TRUE(left.Register());
    // Listed when the source selection asks, held before the trace opens it.
    CTraceMDIDoc* waiting = NewTraceOfTheSimulator([&] { left.Hold(true); });
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->IsRecording()) << "nothing connected, nothing recorded";
    EXPECT_FALSE(Frame()->IsConnectButtonPressed());
    EXPECT_EQ(StatusText(), LossText()) << "said so";
    Frame()->SetMessageText(u"Autre chose");

    for (int poll = 0; poll < 3; ++poll) {
        SCOPED_TRACE(poll);
        // Free when the poll lists the ports, held again before it opens one.
        ASSERT_TRUE(left.Hold(false));
        Poll();
        ASSERT_TRUE(left.Hold(true));
        EXPECT_TRUE(Frame()->IsReconnectPending(id)) << "the poll returned before the port was opened again";
        ASSERT_TRUE(WaitUntil([&] { return !Frame()->IsReconnectPending(id); }));
        EXPECT_EQ(Traces().size(), 2u) << "no further trace";
        for (CTraceMDIDoc* doc : Traces())
            EXPECT_FALSE(doc->IsRecording());
        EXPECT_EQ(StatusText(), CString(u"Autre chose")) << "said once";
    }

    TesterStartsAgain();
    Poll();
    ASSERT_TRUE(WaitUntil([&] { return waiting->IsRecording(); }));
    EXPECT_EQ(Traces().size(), 2u);
    Record(waiting, {7});
    EXPECT_EQ(Payloads(DocRecords(waiting)), (std::vector<BYTE>{7}));
    EXPECT_EQ(Payloads(DocRecords(first)), (std::vector<BYTE>{1}));
    EXPECT_EQ(CountText(DocRecords(waiting), "COM 44 is Enabled\r\n"), 1u);
}

// Two traces of the tester, one that stopped when it went and one opened
// while it was away; the tester comes back and is taken by one trace, which
// records each record once; the loss text leaves the status bar.
TEST_F(TesterLostTest, AReturningTesterRecordsIntoOneTraceOnly) {
    enum class Back { ConnectCommand, NewTrace, AutomaticConnection };
    const struct {
        const char* name;
        Back back;
    } cases[] = {
        {"the connect command of the waiting trace", Back::ConnectCommand},
        {"a new trace", Back::NewTrace},
        {"the automatic connection", Back::AutomaticConnection},
    };
    ASSERT_TRUE(Start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTraceMDIDoc* stopped = RecordUntilTheTesterGoes();
        ASSERT_NE(stopped, nullptr);
        CTraceMDIDoc* waiting = nullptr;
        {
            LeftBehindPort left;
            ASSERT_TRUE(left.Register());
            waiting = NewTraceOfTheSimulator([&] { left.Hold(true); });
        }
        ASSERT_NE(waiting, nullptr);
        ASSERT_FALSE(waiting->IsRecording());
        EXPECT_EQ(StatusText(), LossText());

        TesterStartsAgain();
        CTraceMDIDoc* target = waiting;
        switch (c.back) {
        case Back::ConnectCommand:
            ActivateTrace(waiting);
            Frame()->SendMessage(WM_COMMAND, ID_CONNECT_BUTTON);
            break;
        case Back::NewTrace:
            target = NewTraceOfTheSimulator();
            break;
        case Back::AutomaticConnection:
            Poll();
            WaitUntil([&] { return waiting->IsRecording(); });
            break;
        }
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->IsRecording());
        EXPECT_NE(StatusText(), LossText()) << "the tester is back";
        Record(target, {7, 8});
        std::vector<BYTE> all;
        for (CTraceMDIDoc* doc : Traces()) {
            const auto payloads = Payloads(DocRecords(doc));
            all.insert(all.end(), payloads.begin(), payloads.end());
        }
        EXPECT_EQ(Payloads(DocRecords(target)), (std::vector<BYTE>{7, 8}));
        EXPECT_EQ(std::count(all.begin(), all.end(), 7), 1) << "one trace records it";
        EXPECT_EQ(Payloads(DocRecords(stopped)), (std::vector<BYTE>{1}));

        EndRound();
    }
}

// A trace of two testers goes on with one when the other goes; the
// automatic connection takes the other back into it, and its return is
// marked as a new connection is.
TEST_F(TesterLostTest, AReturnIntoATraceThatStillRecordsIsMarkedEnabled) {
    testersim::TesterSim second;
    ASSERT_TRUE(second.OpenPty());
    ASSERT_TRUE(qx::AddComPort(45, second.PortPath().c_str(), u"Zodov Second Port"));
    ASSERT_TRUE(Start());
    CTraceMDIDoc* doc = NewTraceAfter([&] {
        ChoosePorts({u"COM44 ", u"COM45 "});
        Frame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
    });
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetDeviceCount(), 2);
    ASSERT_TRUE(doc->IsRecording());
    const std::string enabled = "COM 44 is Enabled\r\n", lost = "COM 44 is lost\r\n";
    EXPECT_EQ(CountText(DocRecords(doc), enabled), 1u);
    TesterEnds();
    ASSERT_TRUE(
        WaitUntil([&] { return CountText(DocRecords(doc), lost) == 1 && StatusText() == LossText(); }));
    qx::testkit::Pump();
    EXPECT_TRUE(doc->IsRecording()) << "the other tester records on";

    TesterStartsAgain();
    Poll();
    ASSERT_TRUE(WaitUntil([&] { return CountText(DocRecords(doc), enabled) == 2; }));
    EXPECT_EQ(Traces().size(), 1u);
    EXPECT_NE(StatusText(), LossText());
    Record(doc, {7});
    EXPECT_EQ(Payloads(DocRecords(doc)), (std::vector<BYTE>{7}));
    EXPECT_EQ(CountText(DocRecords(doc), lost), 1u);
    Stop();
    qx::RemoveComPort(45);
}

// A link that goes down while its port stays (the tester asks for another
// rate, the link is set up again at it) is no tester gone: the trace goes on
// recording and nothing is told.
TEST_F(TesterLostTest, ALinkDownOnAPortThatStaysStopsNothing) {
    ASSERT_TRUE(Start());
    CTraceMDIDoc* doc = NewTraceOfTheSimulator();
    ASSERT_NE(doc, nullptr);
    Record(doc, {1});
    const CString idle = Frame()->StatusBar().GetPaneText(0);
    const int releases = sim.CountFromPc(testersim::FrameKind::DISC);
    sim.RequestRate(5);
    // The PC releases the link for the new rate; the simulator sets it up again.
    ASSERT_TRUE(sim.WaitFromPc(testersim::FrameKind::DISC, releases + 1, 60000));
    ASSERT_TRUE(sim.WaitLinkUp(60000));
    Record(doc, {2});
    EXPECT_TRUE(doc->IsRecording());
    EXPECT_TRUE(Frame()->IsConnectButtonPressed());
    EXPECT_FALSE(Frame()->IsDeviceLost(doc->Devices()[0]->Id()));
    EXPECT_EQ(Frame()->StatusBar().GetPaneText(0), idle);
    EXPECT_EQ(Payloads(DocRecords(doc)), (std::vector<BYTE>{1, 2}));
}

} // namespace
} // namespace testerlost_test
