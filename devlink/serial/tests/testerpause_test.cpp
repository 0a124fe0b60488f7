// A tester that pauses in the middle of a steady stream of records (the
// testersim program stopped with SIGSTOP and continued, as a tester whose
// adapter stays plugged in): every numbered record reaches the host, and a
// pause long enough for the link to be set up again is told once, as a
// loss ("COM n is lost", the port's status LINK_TESTER_SILENT) followed by
// its return ("COM n is Enabled", LINK_TESTER_BACK).
#include "link_fixture.h"

#include "serialprot.h"
#include "simprocess.h"

#include <csignal>
#include <cstdio>
#include <thread>

namespace testerpause_test {
namespace {

constexpr int kRecords = 50;
constexpr int kPausedAfter = 15; // records before the pause

struct Pause {
    const char* name;
    DWORD com;
    int seconds;
    bool told; // long enough for the link to be set up again
};

class TesterPauseTest : public ::testing::TestWithParam<Pause> {
protected:
    void TearDown() override {
        if (dll.CloseDevice) dll.CloseDevice(DevId());
        sim.Stop();
    }
    DWORD DevId() const { return 0x01000011u | GetParam().com << 8; }
    size_t Count(const std::string& text) {
        size_t n = 0;
        for (const SeenRecord& s : rec.OfType(STRACE_INFO_TEXT))
            n += s.Text() == text ? 1 : 0;
        return n;
    }
    std::vector<DWORD> PortStatuses() {
        std::vector<DWORD> out;
        for (const SeenRecord& r : rec.OfType(STRACE_LINK_STATUS))
            if (r.StatusKind() == LINK_STATUS_KIND_PORT) out.push_back(r.LinkStatus());
        return out;
    }

    SerialDll& dll = SerialDll::Get();
    testersim::SimProcess sim;
    Recorder rec;
};

TEST_P(TesterPauseTest, EveryRecordArrivesAndALongPauseIsToldOnce) {
    const Pause& pause = GetParam();
    ASSERT_NE(dll.module, nullptr) << "QXSerial.dll not found";
    // Records numbered 0 to kRecords - 1, 100 ms apart.
    const std::string script = LogFolder() + "/pause" + std::to_string(pause.com) + ".sim";
    {
        FILE* f = fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fputs("connect 0\n", f);
        for (int i = 0; i < kRecords; ++i)
            fprintf(f, "record 0x66 clock=%d %02x\nsleep 100\n", 100 + i * 10, i);
        fputs("wait-ack 60000\n", f);
        fclose(f);
    }
    ASSERT_TRUE(sim.Start({std::string(QX_TEST_BIN_DIR) + "/testersim", "--com", std::to_string(pause.com),
                           "--script", script}));
    EXPECT_EQ(sim.Line().rfind("port /dev/", 0), 0u);
    ASSERT_EQ(sim.Line(), "COM" + std::to_string(pause.com));
    ASSERT_EQ(dll.CreateDevice(DevId(), rec.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(pause.com));

    ASSERT_TRUE(rec.WaitData(kPausedAfter, 20000));
    ASSERT_TRUE(sim.Signal(SIGSTOP));
    const auto stopped = std::chrono::steady_clock::now();
    if (pause.told) {
        // The host hears of the silence while the tester is still paused.
        const std::string lost = "COM " + std::to_string(pause.com) + " is lost\r\n";
        EXPECT_TRUE(rec.WaitText(lost, pause.seconds * 1000)) << "the silence is told during the pause";
    }
    std::this_thread::sleep_until(stopped + std::chrono::seconds(pause.seconds));
    ASSERT_TRUE(sim.Signal(SIGCONT));

    ASSERT_TRUE(rec.WaitData(kRecords, 45000)) << rec.Data().size() << " of " << kRecords << " arrived";
    // What the link said up to here: the simulator's end closes the port.
    const std::vector<SeenRecord> got = rec.Data();
    const std::vector<DWORD> ports = PortStatuses();
    const std::vector<DWORD> statuses = rec.Statuses();
    const std::string com = "COM " + std::to_string(pause.com);
    const size_t lostTexts = Count(com + " is lost\r\n");
    const size_t enabledTexts = Count(com + " is Enabled\r\n");
    EXPECT_EQ(sim.Wait(30000), 0) << sim.Rest(1000);
    ASSERT_EQ(got.size(), size_t(kRecords)) << "no record twice";
    for (int i = 0; i < kRecords; ++i) {
        ASSERT_EQ(got[i].data, Bytes{BYTE(i)}) << "record " << i << " in its place";
    }

    const size_t told = pause.told ? 1 : 0;
    EXPECT_EQ(lostTexts, told);
    EXPECT_EQ(enabledTexts, told);
    const std::vector<DWORD> expected =
        pause.told ? std::vector<DWORD>{LINK_TESTER_SILENT, LINK_TESTER_BACK} : std::vector<DWORD>{};
    EXPECT_EQ(ports, expected) << "the port's status: silent, then back";
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), DWORD(LINK_STATUS_UP)) << "the link is up at the end";
}

INSTANTIATE_TEST_SUITE_P(Pauses, TesterPauseTest,
                         ::testing::Values(Pause{"short", 84, 5, false}, Pause{"resetting", 85, 20, true},
                                           Pause{"long", 86, 40, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace testerpause_test
