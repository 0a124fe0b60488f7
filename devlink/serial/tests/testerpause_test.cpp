// A tester that pauses in the middle of a steady stream of records (the
// testersim program stopped with SIGSTOP and continued, as a tester whose
// adapter stays plugged in): every numbered record reaches the host, and a
// pause long enough for the link to be set up again is told once, as a
// loss ("COM n is lost", the port's status LINK_TESTER_SILENT) followed by
// its return ("COM n is Enabled", LINK_TESTER_BACK). The short pause runs
// with the link's own timer lengths; the told ones shorten T1 and T3
// through QX_LINK_T1_MS and QX_LINK_T3_MS, so that the silence is told
// within seconds.
#include "link_fixture.h"

#include "serialprot.h"
#include "linktimers.h"
#include "simprocess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace testerpause_test {
namespace {

constexpr int kRecords = 50;
constexpr int kPausedAfter = 15; // records before the pause

// Starts the simulator on COM com with a script that connects and sends
// records numbered 0 to count - 1, gapMs apart, then waits for them to be
// acknowledged; true once it names its port.
bool StartNumberedStream(testersim::SimProcess& sim, DWORD com, int count, int gapMs, const char* name) {
    const std::string script = LogFolder() + "/" + name + std::to_string(com) + ".sim";
    FILE* f = fopen(script.c_str(), "w");
    if (!f) return false;
    fputs("connect 0\n", f);
    for (int i = 0; i < count; ++i)
        fprintf(f, "record 0x66 clock=%d %02x\nsleep %d\n", 100 + i * 10, i, gapMs);
    fputs("wait-ack 60000\n", f);
    fclose(f);
    if (!sim.Start({std::string(QX_TEST_BIN_DIR) + "/testersim", "--com", std::to_string(com), "--script", script}))
        return false;
    EXPECT_EQ(sim.Line().rfind("port /dev/", 0), 0u);
    return sim.Line() == "COM" + std::to_string(com);
}

// How long the tester stays paused.
enum class Until {
    FiveSeconds, // shorter than the link's own silence time
    Told,        // the silence is told: the link is being set up again
    GivenUp,     // the link gave up its set-up and fell back to the default rate
};

struct Pause {
    const char* name;
    DWORD com;
    Until until;
    bool shortTimers; // T1 500 ms, T3 1 s in place of the rate's lengths
};

// Named in test lists by its name alone.
void PrintTo(const Pause& c, std::ostream* os) {
    *os << c.name;
}

class TesterPauseTest : public ::testing::TestWithParam<Pause> {
protected:
    void SetUp() override {
        if (GetParam().shortTimers) timers_.emplace();
    }
    void TearDown() override {
        if (dll.CloseDevice) dll.CloseDevice(DevId());
        sim.Stop();
        timers_.reset();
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
    std::optional<testersim::LinkTimerLengths> timers_;
};

TEST_P(TesterPauseTest, EveryRecordArrivesAndALongPauseIsToldOnce) {
    const Pause& pause = GetParam();
    ASSERT_NE(dll.module, nullptr) << "QXSerial.dll not found";
    ASSERT_TRUE(StartNumberedStream(sim, pause.com, kRecords, 100, "pause"));
    ASSERT_EQ(dll.CreateDevice(DevId(), rec.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(pause.com));

    ASSERT_TRUE(rec.WaitData(kPausedAfter, 20000));
    ASSERT_TRUE(sim.Signal(SIGSTOP));
    const bool told = pause.until != Until::FiveSeconds;
    const std::string lost = "COM " + std::to_string(pause.com) + " is lost\r\n";
    if (!told) {
        std::this_thread::sleep_for(std::chrono::seconds(5));
    } else {
        // The host hears of the silence while the tester is still paused.
        EXPECT_TRUE(rec.WaitText(lost, 15000)) << "the silence is told during the pause";
    }
    if (pause.until == Until::GivenUp) {
        // The set-up goes unanswered: the link is released and the port
        // falls back to the default rate, which reports the link down.
        EXPECT_TRUE(rec.WaitUntil(
            [&] {
                const std::vector<DWORD> s = rec.Statuses();
                return !s.empty() && s.back() == DWORD(LINK_STATUS_DOWN);
            },
            15000))
            << "the link gives up while the tester is paused";
    }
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

    EXPECT_EQ(lostTexts, told ? 1u : 0u);
    EXPECT_EQ(enabledTexts, told ? 1u : 0u);
    const std::vector<DWORD> expected =
        told ? std::vector<DWORD>{LINK_TESTER_SILENT, LINK_TESTER_BACK} : std::vector<DWORD>{};
    EXPECT_EQ(ports, expected) << "the port's status: silent, then back";
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), DWORD(LINK_STATUS_UP)) << "the link is up at the end";
}

INSTANTIATE_TEST_SUITE_P(Pauses, TesterPauseTest,
                         ::testing::Values(Pause{"short", 84, Until::FiveSeconds, false},
                                           Pause{"resetting", 85, Until::Told, true},
                                           Pause{"long", 86, Until::GivenUp, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace testerpause_test

namespace testerpause_test {
namespace {

// The host closes the tester's device while the tester is paused and opens
// it anew (a trace closed and a new one started by the automatic
// connection), then the tester goes on: every numbered record reaches one
// of the two openings, none twice, or the gap is told.
enum class ClosedWhen {
    Told,    // the silence was told, the link is being set up again
    GivenUp, // the link gave its set-up up
};

struct ClosedCase {
    const char* name;
    DWORD com;
    ClosedWhen when;
};

void PrintTo(const ClosedCase& c, std::ostream* os) {
    *os << c.name;
}

class ClosedDuringPauseTest : public ::testing::TestWithParam<ClosedCase> {
protected:
    void TearDown() override {
        if (dll.CloseDevice) dll.CloseDevice(DevId());
        sim.Stop();
    }
    DWORD DevId() const { return 0x01000011u | GetParam().com << 8; }

    testersim::LinkTimerLengths timers_;
    SerialDll& dll = SerialDll::Get();
    testersim::SimProcess sim;
    Recorder before, after;
};

TEST_P(ClosedDuringPauseTest, EveryRecordIsInOneOfTheTwoOpenings) {
    const ClosedCase& c = GetParam();
    ASSERT_NE(dll.module, nullptr) << "QXSerial.dll not found";
    constexpr int kCount = 80;
    ASSERT_TRUE(StartNumberedStream(sim, c.com, kCount, 50, "closed"));
    ASSERT_EQ(dll.CreateDevice(DevId(), before.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(c.com));

    ASSERT_TRUE(before.WaitData(kPausedAfter, 20000));
    ASSERT_TRUE(sim.Signal(SIGSTOP));
    const std::string lost = "COM " + std::to_string(c.com) + " is lost\r\n";
    ASSERT_TRUE(before.WaitText(lost, 15000)) << "the silence is told during the pause";
    if (c.when == ClosedWhen::GivenUp) {
        ASSERT_TRUE(before.WaitUntil(
            [&] {
                const std::vector<DWORD> s = before.Statuses();
                return !s.empty() && s.back() == DWORD(LINK_STATUS_DOWN);
            },
            15000));
    }
    ASSERT_TRUE(dll.CloseDevice(DevId()));
    ASSERT_EQ(dll.CreateDevice(DevId(), after.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(c.com));
    ASSERT_TRUE(sim.Signal(SIGCONT));

    EXPECT_EQ(sim.Wait(40000), 0) << sim.Rest(1000);
    std::vector<int> seen;
    for (Recorder* r : {&before, &after})
        for (const SeenRecord& s : r->Data())
            if (s.data.size() == 1) seen.push_back(s.data[0]);
    std::vector<int> all(kCount);
    for (int i = 0; i < kCount; ++i)
        all[i] = i;
    std::string got;
    for (int n : seen)
        got += std::to_string(n) + " ";
    EXPECT_EQ(seen, all) << "every record once, in order: " << got << "(" << before.Data().size() << " before)";
}

INSTANTIATE_TEST_SUITE_P(Closes, ClosedDuringPauseTest,
                         ::testing::Values(ClosedCase{"whileTold", 87, ClosedWhen::Told},
                                           ClosedCase{"afterGivenUp", 88, ClosedWhen::GivenUp}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace testerpause_test
