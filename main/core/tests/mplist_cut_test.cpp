// A download that fails after its protocol began to arrive: the window that
// took the protocol's beginning goes, what still comes of it is dropped and
// counted in the trace, and the next protocol of the tester's COM port,
// asked for or sent on the tester's own, opens as usual. The tester stops
// after its first block, in the middle or before its last block, for good or
// going on once the failure was told, or another tester takes its place on
// the same COM port; or the tab is closed while the blocks still wait for the
// program.
#include "mplist_fixture.h"
#include "resource.h"

namespace mplist_cut_test {
namespace {

using namespace mplist_fixture;

enum class Cut { FirstBlock, Middle, LastBlock };
enum class Failure {
    TimedOut,            // the tester stops for good, the wait runs out
    TimedOutThenTheRest, // and the tester goes on once the failure was told
    TesterReplaced,      // its port goes; another tester on the same COM, then "Connexion"
    TabClosedBlocksWait, // the tab is closed while the blocks wait for the program
};
enum class Next { Asked, Unasked };

struct CutCase {
    Cut cut;
    Failure failure;
    Next next;
};

std::string NameOf(const CutCase& c) {
    static const char* const cuts[] = {"AfterTheFirstBlock", "InTheMiddle", "BeforeTheLastBlock"};
    static const char* const failures[] = {"TimedOut", "TimedOutThenTheRest", "TesterReplaced",
                                           "TabClosedBlocksWaiting"};
    return std::string(cuts[int(c.cut)]) + "_" + failures[int(c.failure)] +
           (c.next == Next::Asked ? "_NextAsked" : "_NextUnasked");
}

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << NameOf(c);
}

class CutDownloadTest : public MpListFixture, public ::testing::WithParamInterface<CutCase> {
protected:
    // The tester goes; another comes on the same COM port and tells who it
    // is once the user pressed "Connexion" in the trace's window.
    CZodovDlgMP* ReplaceTester() {
        if (!sim.OpenPty() || !qx::AddComPort(kCom, sim.PortPath().c_str(), u"Zodov MP tester"))
            return nullptr;
        if (POSITION pos = doc_->GetFirstViewPosition())
            Frame()->MDIActivate(doc_->GetNextView(pos)->GetParentFrame());
        Frame()->SendMessage(WM_COMMAND, ID_CONNECT_BUTTON);
        if (!WaitUntil([&] { return doc_->IsRecording(); }) || !sim.Connect()) return nullptr;
        remote.SendIdentity();
        CZodovDlgMP* dlg = nullptr;
        WaitUntil(
            [&] {
                return (dlg = Dialog()) != nullptr && dlg->m_hWnd && dlg->GetState() == CZodovDlgMP::kReady;
            },
            20000);
        return dlg;
    }
};

TEST_P(CutDownloadTest, TheFailedProtocolEndsAndTheNextOpens) {
    const CutCase& c = GetParam();
    StoreProtocols(2, 11, 6, 20000);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    const std::vector<testersim::SimRecord> blocks = store.Download(11);
    ASSERT_GE(blocks.size(), 10u);
    const size_t sent = c.cut == Cut::FirstBlock ? 1
                        : c.cut == Cut::Middle   ? blocks.size() / 2
                                                 : blocks.size() - 1;

    // The tester takes the download request and sends the protocol's
    // beginning.
    store.Update([](testersim::ProtocolStore& s) { s.faults.silent = true; });
    auto failed = AnswerBox();
    Select(dlg, {0});
    Click(dlg, IDC_MP_LOAD_SHOW);
    ASSERT_TRUE(WaitUntil([&] { return RequestsOf(MPLIST_CMD_DOWNLOAD).size() == 1; }));
    for (size_t i = 0; i < sent; ++i)
        sim.Send(blocks[i]);
    const bool blocksWait = c.failure == Failure::TabClosedBlocksWait;
    ASSERT_TRUE(IntakeCaughtUp(!blocksWait));
    if (!blocksWait)
        ASSERT_TRUE(WaitUntil([&] { return OpenProtocols().size() == 1; })) << "its beginning is taken";

    switch (c.failure) {
    case Failure::TimedOut:
    case Failure::TimedOutThenTheRest:
        CZodovDlgMP::SetReplyTimeout(300);
        break;
    case Failure::TesterReplaced:
        ASSERT_NO_FATAL_FAILURE(TesterLeaves());
        break;
    case Failure::TabClosedBlocksWait:
        doc_->Devices()[0]->DestroyDialog();
        break;
    }
    ASSERT_TRUE(WaitUntil([&] { return failed->seen; }, 10000)) << "the download is told failed";
    EXPECT_EQ(failed->text, kLoadFailed);
    CZodovDlgMP::SetReplyTimeout(30000);
    // Its window goes, and none opens for the blocks that waited.
    EXPECT_TRUE(WaitUntil([&] { return OpenProtocols().empty(); }, 5000)) << OpenProtocols().size();

    const bool rest = c.failure == Failure::TimedOutThenTheRest || blocksWait;
    for (size_t i = sent; rest && i < blocks.size(); ++i)
        sim.Send(blocks[i]);
    store.Update([](testersim::ProtocolStore& s) { s.faults.silent = false; });
    if (c.failure == Failure::TesterReplaced) {
        dlg = ReplaceTester();
        ASSERT_NE(dlg, nullptr) << "the second tester's tab lists its protocols";
    }

    if (c.next == Next::Asked) {
        ASSERT_TRUE(WaitUntil([&] { return dlg->GetState() == CZodovDlgMP::kReady; }));
        Select(dlg, {1});
        Click(dlg, IDC_MP_LOAD_SHOW);
    } else {
        SendProtocol(12);
    }
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyOpenWhole(12, u"Proto B.hmp"));
    if (c.next == Next::Asked)
        EXPECT_TRUE(WaitUntil([&] { return dlg->GetState() == CZodovDlgMP::kReady; })) << "its download ends";

    // What came of the failed protocol after the failure was told is
    // counted once, when the next protocol began.
    ASSERT_TRUE(IntakeCaughtUp());
    const size_t late = blocksWait ? blocks.size() : rest ? blocks.size() - sent : 0;
    EXPECT_EQ(DroppedLines(),
              late ? std::vector<std::string>{DroppedLine(late)} : std::vector<std::string>{});
    EXPECT_EQ(startup_test::Boxes(), std::vector<std::u16string>{}) << "the failure is told once";
}

// Blocks of a protocol whose beginning no window took (a tester that goes on
// with one begun before the link came back) open no window of their own.
TEST_F(CutDownloadTest, BlocksWithoutTheirBeginningOpenNoWindow) {
    StoreProtocols(2, 11, 6, 20000);
    ASSERT_NE(StartTester(), nullptr);
    const std::vector<testersim::SimRecord> blocks = store.Download(11);
    ASSERT_GE(blocks.size(), 3u);
    for (size_t i = blocks.size() - 3; i < blocks.size(); ++i)
        sim.Send(blocks[i]);
    // The intake queued them before the record that proves it caught up;
    // one more turn of the message loop hands them to the documents.
    ASSERT_TRUE(IntakeCaughtUp());
    qx::testkit::Pump();
    EXPECT_EQ(OpenProtocols(), std::vector<std::u16string>{});
    SendProtocol(12);
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyOpenWhole(12, u"Proto B.hmp"));
}

// Two testers send a protocol each at the same time: each opens whole, in a
// window of its own (the blocks come as a link library's thread hands them).
TEST_F(CutDownloadTest, ProtocolsOfTwoTestersAtOnceOpenEach) {
    StoreProtocols(2, 11, 6, 20000);
    ASSERT_NE(StartTester(), nullptr);
    const std::vector<testersim::SimRecord> a = store.Download(11), b = store.Download(12);
    const DEVICE_ID testerA = doc_->Devices()[0]->Id(), testerB = (testerA & ~0xFF00u) | (kCom + 1) << 8;
    auto deliver = [&](DEVICE_ID id, const testersim::SimRecord& r) {
        const std::vector<BYTE> block = Record(id, r.type, r.data);
        CMainFrame::MeasProtSignalProc((DWORD_PTR)Frame(), id,
                                       reinterpret_cast<const _STRACE*>(block.data()));
    };
    for (size_t i = 0; i < a.size() / 2; ++i)
        deliver(testerA, a[i]);
    qx::testkit::Pump();
    for (const testersim::SimRecord& r : b)
        deliver(testerB, r);
    for (size_t i = a.size() / 2; i < a.size(); ++i)
        deliver(testerA, a[i]);
    // A received protocol is marked modified when it completes.
    auto complete = [&] {
        size_t n = 0;
        CDocTemplate* t = app_->GetResultTemplate();
        for (POSITION pos = t->GetFirstDocPosition(); pos;)
            n += t->GetNextDoc(pos)->IsModified() ? 1 : 0;
        return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return complete() == 2; })) << complete() << " complete";
    std::vector<std::u16string> open = OpenProtocols();
    std::sort(open.begin(), open.end());
    EXPECT_EQ(open, (std::vector<std::u16string>{u"Proto A.hmp", u"Proto B.hmp"}));
}

std::vector<CutCase> Cases() {
    std::vector<CutCase> cases;
    for (Cut cut : {Cut::FirstBlock, Cut::Middle, Cut::LastBlock}) {
        for (Failure f : {Failure::TimedOut, Failure::TimedOutThenTheRest, Failure::TesterReplaced})
            for (Next next : {Next::Asked, Next::Unasked})
                cases.push_back({cut, f, next});
        // Without the tab nothing can be asked for.
        cases.push_back({cut, Failure::TabClosedBlocksWait, Next::Unasked});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutDownloadTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CutCase>& info) { return NameOf(info.param); });

} // namespace
} // namespace mplist_cut_test
