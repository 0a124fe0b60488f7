// The tester simulator driven by a script and by a trace file, against the
// built library.
#include "link_fixture.h"

#include "simscript.h"
#include "tracefile.h"

#include "win/codepage.h"

#include <thread>

namespace {

class SimulatorTest : public LinkTest {};

// The port is only opened here; the script's own connect brings the link up, so no set-up record
// comes first and got[0] is the script's 0x50 record.
TEST_F(SimulatorTest, ScriptDrivesTheTester) {
    ASSERT_TRUE(Open());
    testersim::ScriptRunner runner(sim);
    const std::string script = "connect\n"
                               "timeref 2022-03-04 05:06:07.890 clock=0\n"
                               "record 0x50 clock=100 01 0203  # one second after the reference\n"
                               "measprot 0xFE aabb\n"
                               "direct 0x60 cc\n"
                               "block82 0x05 dd\n"
                               "wait-link\n"
                               "record 0x66\n"
                               "expect 0xFD timeout=5000\n"
                               "disconnect\n";
    std::string error;
    bool ok = false;
    // The script blocks at its expect line until the host sends 0xFD, so it runs on its own thread
    // while this one plays the host.
    std::thread t([&] { ok = runner.Run(script, &error); });
    // The host answers once the tester's records are in.
    EXPECT_TRUE(rec.WaitData(5));
    // A failure before the join must not return from the test: destroying a joinable std::thread
    // ends the process. Hence EXPECT up to there.
    EXPECT_TRUE(Send(0xFD, {0x0A}));
    // ok and error are written by the thread and may be read only after the join.
    t.join();
    EXPECT_TRUE(ok) << error;
    std::vector<SeenRecord> got = rec.Data();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0].data, (Bytes{1, 2, 3}));
    SYSTEMTIME st;
    UnpackTraceTime(got[0].head.stTime, &st);
    EXPECT_EQ(st.wYear, 2022);
    // Clock 100 is 100 ticks of 10 ms after the reference at clock 0: 07.890 + 1 s = 08.890.
    EXPECT_EQ(st.wSecond, 8);
    EXPECT_EQ(st.wMilliseconds, 890);
    EXPECT_TRUE(got[1].measProt);
    EXPECT_EQ(got[2].Type(), 0x60);
    EXPECT_EQ(got[3].data, Bytes{0xDD});
    // The first UA answers the connect, the second the disconnect.
    EXPECT_TRUE(sim.WaitFromPc(testersim::FrameKind::UA, 2, 3000)) << "the PC answered the DISC";
}

TEST_F(SimulatorTest, TraceFileIsReplayedWithItsTimes) {
    // A small trace: three records 250 ms apart and a link status record
    // that the replay leaves out.
    std::string path = LogFolder() + "/replay.qtf";
    WCHAR wpath[512];
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wpath, 512);
    {
        // The inner scope ends the writer's use of the file before the replay opens it.
        CTraceFile file;
        int none = 0;
        ASSERT_TRUE(file.Open(wpath, nullptr, &none, FALSE, FALSE, FALSE));
        for (int i = 0; i < 4; ++i) {
            std::vector<BYTE> buf(STRACE_HEADER_SIZE + 2);
            _STRACE* r = reinterpret_cast<_STRACE*>(buf.data());
            // The third field is the day of the week, so the date is 14 July. The milliseconds run
            // 100, 350, 600, 850 and stay within second 30.
            SYSTEMTIME st{2021, 7, 0, 14, 10, 20, 30, WORD(100 + 250 * i)};
            PackTraceTime(&r->stTime, st);
            r->bType = i == 3 ? STRACE_LINK_STATUS : 0x50;
            // The length counts the data bytes alone, without the header.
            r->wLen = 2;
            r->abData[0] = BYTE(i);
            r->abData[1] = 0x77;
            ASSERT_TRUE(file.AppendRecord(r));
        }
        ASSERT_TRUE(file.Close());
    }
    OpenAndConnect();
    std::string error;
    ASSERT_TRUE(sim.ReplayTraceFile(path, false, &error)) << error;
    ASSERT_TRUE(sim.WaitAcknowledged(3000));
    ASSERT_TRUE(rec.WaitData(4));
    std::vector<SeenRecord> got = rec.Data();
    ASSERT_EQ(got.size(), 4u); // the connect's record and three replayed
    for (int i = 0; i < 3; ++i) {
        SYSTEMTIME st;
        // Index 0 holds the connect's record, so replayed record i is at i + 1.
        UnpackTraceTime(got[size_t(i + 1)].head.stTime, &st);
        EXPECT_EQ(st.wYear, 2021);
        EXPECT_EQ(st.wSecond, 30);
        EXPECT_EQ(st.wMilliseconds, 100 + 250 * i);
        EXPECT_EQ(got[size_t(i + 1)].data, (Bytes{BYTE(i), 0x77}));
    }
}

} // namespace
