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

using namespace trace_test;

namespace testerlost_test {
namespace {

constexpr DWORD kCom = 44;

class TesterLostTest : public SimulatorFixture {
protected:
    TesterLostTest() : SimulatorFixture(kCom, u"Zodov Test Port") {}

    // Answers the source selection with the simulator's port alone.
    static void ChooseSimulatorPort() {
        qx::testkit::OnNextModal([](HWND dlg) {
            auto* chooser = dynamic_cast<CChooseDevDlg*>(CWnd::FromHandlePermanent(dlg));
            if (!chooser) return;
            CDeviceTree& tree = chooser->Tree();
            for (HTREEITEM leaf : tree.Leaves())
                tree.SetCheck(leaf, tree.GetItemText(leaf).Find(u"COM44") == 0 ? CDeviceTree::kCheck
                                                                               : CDeviceTree::kUncheck);
            ::PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        });
    }
    // The trace that act opens (null when it opens none).
    CTraceMDIDoc* NewTraceAfter(const std::function<void()>& act) {
        const auto before = Traces();
        act();
        for (CTraceMDIDoc* doc : Traces())
            if (std::find(before.begin(), before.end(), doc) == before.end()) return doc;
        return nullptr;
    }
    CTraceMDIDoc* NewTraceOfTheSimulator() {
        return NewTraceAfter([&] {
            ChooseSimulatorPort();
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
            target = NewTraceAfter([&] { app_->AutoConnect(); });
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

        // Every trace of the round closes, and the tester ends for the next.
        for (CTraceMDIDoc* d : Traces())
            d->OnCloseDocument();
        qx::testkit::Pump();
        sim.Close();
        TesterStartsAgain();
    }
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
