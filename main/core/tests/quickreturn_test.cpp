// Under automatic connection a tester's program ends and starts again at
// once, thirty times, on the same COM number behind a new pseudo-terminal:
// it records into the one trace it left each time (no further window), the
// trace tells every loss, and no handle stays on a device file that is gone.
#include "trace_fixture.h"

#include "win/comm_map.h"

#include <filesystem>
#include <unistd.h>

using namespace trace_test;

namespace quickreturn_test {
namespace {

constexpr DWORD kCom = 53;
constexpr int kReturns = 30;

class QuickReturnTest : public SimulatorFixture {
protected:
    QuickReturnTest() : SimulatorFixture(kCom, u"Zodov Test Port") {}

    static std::vector<BYTE> Payloads(const std::vector<trace_files::Rec>& recs) {
        std::vector<BYTE> out;
        for (auto& r : recs)
            if (r.type == STRACE_DCH_TN && !r.data.empty()) out.push_back(r.data[0]);
        return out;
    }
    static size_t CountText(const std::vector<trace_files::Rec>& recs, const std::string& text) {
        size_t n = 0;
        for (auto& r : recs)
            n += r.type == STRACE_INFO_TEXT && std::string(r.data.begin(), r.data.end()).c_str() == text;
        return n;
    }
    // Descriptors of this process on pseudo-terminals whose device file is gone.
    static int HandlesOnGoneTerminals() {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            char target[512] = {};
            const ssize_t len = readlink(e.path().c_str(), target, sizeof target - 1);
            if (len <= 0) continue;
            const std::string t(target, size_t(len));
            n += t.rfind("/dev/pts/", 0) == 0 && t.find("(deleted)") != std::string::npos;
        }
        return n;
    }
    void Poll() { Frame()->SendMessage(WM_TIMER, CMainFrame::kAutoConnectTimer); }
};

TEST_F(QuickReturnTest, OneTraceTellsEveryLossAndNoHandleStays) {
    PutDword(startup_test::kVersionKey, u"AutoConnectZodov", 1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitUntil([&] { return Traces().size() == 1; }));
    CTraceMDIDoc* doc = Traces()[0];
    ASSERT_TRUE(sim.Connect());
    sim.SendRecord(STRACE_DCH_TN, {0, 0x01, 0x7F}, 100);
    ASSERT_TRUE(WaitUntil([&] { return Payloads(DocRecords(doc)).size() == 1; }));

    std::vector<BYTE> sent = {0};
    for (int i = 1; i <= kReturns; ++i) {
        SCOPED_TRACE(i);
        const DEVICE_ID id = doc->Devices()[0]->Id();
        // The program ends and starts again at once, under the same number.
        sim.Close();
        qx::RemoveComPort(kCom);
        ASSERT_TRUE(sim.OpenPty());
        ASSERT_TRUE(qx::AddComPort(kCom, sim.PortPath().c_str(), u"Zodov Test Port"));
        ASSERT_TRUE(WaitUntil([&] { return Frame()->IsDeviceLost(id); }, 30000)) << "the loss is noticed";
        EXPECT_EQ(HandlesOnGoneTerminals(), 0) << "the gone port is closed";
        // The next polls of the automatic connection take it back.
        ASSERT_TRUE(WaitUntil(
            [&] {
                if (!doc->IsRecording()) Poll();
                return doc->IsRecording() && !Frame()->IsDeviceLost(id);
            },
            30000));
        ASSERT_TRUE(sim.Connect());
        sim.SendRecord(STRACE_DCH_TN, {BYTE(i), 0x01, 0x7F}, 100 + i);
        sent.push_back(BYTE(i));
        ASSERT_TRUE(WaitUntil([&] { return Payloads(DocRecords(doc)).size() == sent.size(); }));
        ASSERT_EQ(Traces().size(), 1u) << "no further window";
    }
    const auto recs = DocRecords(doc);
    EXPECT_EQ(Payloads(recs), sent);
    EXPECT_EQ(CountText(recs, "COM 53 is lost\r\n"), size_t(kReturns)) << "every loss is told";
    EXPECT_EQ(CountText(recs, "COM 53 is Enabled\r\n"), size_t(kReturns) + 1);
}

} // namespace
} // namespace quickreturn_test
