// A download told failed while the tester may still send its protocol: the
// protocol that comes for it is dropped and noted in the trace, and a
// protocol the tester then sends on its own opens, whatever ended the
// download: the time-out, the tab closed, the tester gone and back.
#include "mplist_fixture.h"

namespace mplist_late_test {
namespace {

using namespace mplist_fixture;

enum class Failure { TimeOut, TabClosed, TesterLeft };
enum class Then { LateProtocol, AnAnswer, Reconnect };

struct LateCase {
    const char* name;
    Failure failure;
    Then then;
    bool dropped; // the trace notes the late protocol dropped
};

void PrintTo(const LateCase& c, std::ostream* os) {
    *os << c.name;
}

class LateDownloadTest : public MpListFixture, public ::testing::WithParamInterface<LateCase> {};

TEST_P(LateDownloadTest, OnlyTheLateProtocolIsDropped) {
    const LateCase& c = GetParam();
    StoreProtocols(2);
    const size_t lateBlocks = store.Download(11).size();
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    // The tester takes the download request and sends nothing for now.
    store.Update([](testersim::ProtocolStore& s) { s.faults.silent = true; });
    if (c.failure == Failure::TimeOut) CZodovDlgMP::SetReplyTimeout(400);
    auto failed = AnswerBox();
    Select(dlg, {0});
    Click(dlg, IDC_MP_LOAD_SHOW);
    ASSERT_TRUE(WaitUntil([&] { return RequestsOf(MPLIST_CMD_DOWNLOAD).size() == 1; }));
    switch (c.failure) {
    case Failure::TimeOut:
        break;
    case Failure::TabClosed:
        doc_->Devices()[0]->DestroyDialog();
        break;
    case Failure::TesterLeft:
        ASSERT_NO_FATAL_FAILURE(TesterLeaves());
        break;
    }
    ASSERT_TRUE(WaitUntil([&] { return failed->seen; }, 10000)) << "the download is told failed";
    EXPECT_EQ(failed->text, kLoadFailed);

    switch (c.then) {
    case Then::LateProtocol:
        SendProtocol(11);
        break;
    case Then::AnAnswer:
        sim.SendRecord(STRACE_REMOTE, {0, 0x8A, 0, 0, 1, 4, 0xFF, 0xFF, 1}); // a rename answer out of turn
        break;
    case Then::Reconnect:
        ASSERT_TRUE(sim.OpenPty());
        ASSERT_TRUE(qx::AddComPort(kCom, sim.PortPath().c_str(), u"Zodov MP tester"));
        app_->AutoConnect();
        ASSERT_TRUE(WaitUntil([&] { return doc_->IsRecording(); }, 10000));
        ASSERT_TRUE(sim.Connect());
        break;
    }
    // The tester sends a protocol on its own: it opens whole, and it alone
    // (the blocks are taken in the order they came: the late ones were
    // already seen).
    SendProtocol(12);
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyOpenWhole(12, u"Proto B.hmp"));
    // Whatever the intake notes of the late protocol it notes before it
    // takes a record that came after: once that record is in the trace, the
    // count is final.
    ASSERT_TRUE(IntakeCaughtUp());
    EXPECT_EQ(DroppedLines(),
              c.dropped ? std::vector<std::string>{DroppedLine(lateBlocks)} : std::vector<std::string>{});
}

const LateCase kLateCases[] = {
    {"TimedOut_ThenTheLateProtocol", Failure::TimeOut, Then::LateProtocol, true},
    {"TabClosed_ThenTheLateProtocol", Failure::TabClosed, Then::LateProtocol, true},
    {"TabClosed_ThenAnAnswerOfAnotherKind", Failure::TabClosed, Then::AnAnswer, false},
    {"TesterLeft_ThenBack", Failure::TesterLeft, Then::Reconnect, false},
};

INSTANTIATE_TEST_SUITE_P(Failures, LateDownloadTest, ::testing::ValuesIn(kLateCases),
                         [](const ::testing::TestParamInfo<LateCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace mplist_late_test
