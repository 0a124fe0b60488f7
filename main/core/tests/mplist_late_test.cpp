// A download told failed while the tester may still send its protocol: the
// protocol that comes for it is dropped and noted in the trace, and a
// protocol the tester then sends on its own opens, whatever ended the
// download: the time-out, the tab closed, the tester gone and back.
#include "mplist_fixture.h"
#include "setdocument.h"

#include "win/comm_map.h"

namespace mplist_late_test {
namespace {

using namespace mplist_fixture;

enum class Failure { TimeOut, TabClosed, TesterLeft };
enum class Then { LateProtocol, AnAnswer, Reconnect };

struct LateCase {
    const char* name;
    Failure failure;
    Then then;
    size_t dropped; // lines in the trace that note a protocol dropped
};

void PrintTo(const LateCase& c, std::ostream* os) {
    *os << c.name;
}

class LateDownloadTest : public MpListFixture, public ::testing::WithParamInterface<LateCase> {
protected:
    // Sends a stored protocol as the tester sends it.
    void SendProtocol(uint16_t number) {
        for (const testersim::SimRecord& r : store.Download(number))
            sim.Send(r);
    }
    // The names of the protocols open in result documents.
    std::vector<std::u16string> OpenProtocols() {
        std::vector<std::u16string> names;
        CDocTemplate* t = app_->GetResultTemplate();
        for (POSITION pos = t ? t->GetFirstDocPosition() : nullptr; pos;)
            if (auto* doc = dynamic_cast<CSetDocument*>(t->GetNextDoc(pos))) {
                const CString path = doc->GetAutoSaveName(u".hmp");
                names.push_back(path.Mid(path.ReverseFind(u'\\') + 1).GetString());
            }
        return names;
    }
    size_t DroppedLines() {
        size_t n = 0;
        for (const trace_files::Rec& r : DocRecords(doc_))
            n += r.type == STRACE_INFO_TEXT &&
                 std::string(r.data.begin(), r.data.end()).find("is dropped (") != std::string::npos;
        return n;
    }
};

TEST_P(LateDownloadTest, OnlyTheLateProtocolIsDropped) {
    const LateCase& c = GetParam();
    StoreProtocols(2);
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
        sim.Close();
        qx::RemoveComPort(kCom);
        ASSERT_TRUE(WaitUntil([&] { return Dialog() == nullptr && !doc_->IsRecording(); }, 30000));
        break;
    }
    ASSERT_TRUE(WaitUntil([&] { return failed->seen; }, 10000)) << "the download is told failed";
    EXPECT_EQ(failed->text,
              u"Echec de la réception du résultat de test!\nVeuillez arrêter tous les tests ZODOV.");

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
    // The tester sends a protocol on its own: it opens, and it alone.
    SendProtocol(12);
    ASSERT_TRUE(WaitUntil([&] { return !OpenProtocols().empty(); }, 20000))
        << "the tester's own protocol opens";
    // The blocks are taken in the order they came: the late ones were
    // already seen.
    EXPECT_EQ(OpenProtocols(), std::vector<std::u16string>{u"Proto B.hmp"});
    EXPECT_TRUE(WaitUntil([&] { return DroppedLines() == c.dropped; })) << DroppedLines();
}

const LateCase kLateCases[] = {
    {"TimedOut_ThenTheLateProtocol", Failure::TimeOut, Then::LateProtocol, 1},
    {"TabClosed_ThenTheLateProtocol", Failure::TabClosed, Then::LateProtocol, 1},
    {"TabClosed_ThenAnAnswerOfAnotherKind", Failure::TabClosed, Then::AnAnswer, 0},
    {"TesterLeft_ThenBack", Failure::TesterLeft, Then::Reconnect, 0},
};

INSTANTIATE_TEST_SUITE_P(Failures, LateDownloadTest, ::testing::ValuesIn(kLateCases),
                         [](const ::testing::TestParamInfo<LateCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace mplist_late_test
