// The link's thread and the user-interface thread at once: the simulator
// floods records, tester information, result blocks, uploads and lost links
// while the user-interface thread sends to the tester and closes and
// reopens its trace. Nothing may wait for the other thread: each goes on
// round after round, however slowly the build or a busy machine runs it.
#include "testersim.h"
#include "trace_fixture.h"

#include "win/comm_map.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace trace_test;

namespace stress_test {

namespace {

// Handles a bounded number of the window thread's messages, each one a step
// of progress: under the tester's flood a slow build may never see its
// queue run empty, and a round of the window thread must end all the same.
void HandleSome(int most, std::atomic<int>& steps) {
    MSG m;
    for (int i = 0; i < most && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i, ++steps) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

class StressTest : public SimulatorFixture {
protected:
    StressTest() : SimulatorFixture(kCom, u"Zodov Stress Port") {}
    static constexpr DWORD kCom = 44;
};

TEST_F(StressTest, NeitherThreadWaitsForTheOther) {
    ASSERT_TRUE(Start());
    CTraceMDIDoc* doc = OpenSimulatorTrace();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(sim.Connect());

    std::atomic<bool> done{false};
    std::atomic<int> testerRounds{0}, windowSteps{0};
    constexpr int kLead = 100;
    // A thread that waits for the other stands still: one that has made no
    // step for a long while ends the program with a message instead of
    // hanging the run. However slow a step is, it is progress.
    std::thread watchdog([&] {
        using Clock = std::chrono::steady_clock;
        constexpr auto kStill = std::chrono::seconds(60);
        int tester = testerRounds, window = windowSteps;
        auto testerMoved = Clock::now(), windowMoved = testerMoved;
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto now = Clock::now();
            if (const int t = testerRounds; t != tester) tester = t, testerMoved = now;
            if (const int w = windowSteps; w != window) window = w, windowMoved = now;
            // The window thread first: the tester keeps only a bounded lead on it.
            const char* still = now - windowMoved > kStill   ? "window"
                                : now - testerMoved > kStill ? "tester"
                                                             : nullptr;
            if (still && !done) {
                fprintf(stderr,
                        "stress: the %s thread stood still for 60 s (tester %d rounds, window %d steps)\n",
                        still, tester, window);
                std::_Exit(3);
            }
        }
    });
    std::thread tester([&] {
        std::vector<BYTE> info(61, 0);
        info[0] = 2;
        for (int i = 0; !done; ++i, ++testerRounds) {
            info[2] = BYTE(i); // a new serial number: a new dialog
            sim.SendRecord(STRACE_TRACE_INFO, info, 1000);
            sim.SendRecord(STRACE_DCH_TN, {BYTE(i), 1, 2}, 1000);
            if (i % 4 == 0) sim.SendMeasProt(STRACE_MEASPROT, {0, BYTE(i), 3});
            std::vector<BYTE> seg(STRACE_BIN_SIZE, 0);
            seg[STRACE_BIN_VALID] = 1;
            seg[STRACE_BIN_TOTAL] = 0x58; // 600 bytes
            seg[STRACE_BIN_TOTAL + 1] = 0x02;
            seg[STRACE_BIN_INDEX] = BYTE(i % 3);
            seg[STRACE_BIN_NOMINAL] = 255;
            seg[STRACE_BIN_COUNT] = 255;
            sim.SendRecord(STRACE_BINARY, seg, 1000);
            if (i % 10 == 9) {
                sim.Disconnect(300);
                sim.Connect(300);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // A tester sends no faster than a link carries: it keeps at most
            // a bounded lead over what the window thread took in, however
            // slow the build (the flood does not grow with the run's time).
            while (!done && testerRounds > windowSteps + kLead)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    // The window's thread sends records and reopens the trace while the
    // tester floods the link; how long that takes depends on the build, so
    // the work is counted, not timed.
    constexpr int kReopenings = 3, kMessagesARound = 50;
    int reopened = 0, sent = 0;
    std::vector<BYTE> out(STRACE_HEADER_SIZE + 4);
    auto* rec = reinterpret_cast<_STRACE*>(out.data());
    rec->dwDevId = DWORD(Frame()->SerialDLLIndex()) | kCom << 8 | 0x01000000u;
    rec->bType = STRACE_REMOTE_CMD;
    rec->wLen = 4;
    for (int i = 0; reopened < kReopenings; ++i, ++windowSteps) {
        if (CDeviceDLL* serial = Frame()->SerialDLL()) {
            serial->m_pfnSndSignal(rec);
            ++sent;
        }
        HandleSome(kMessagesARound, windowSteps);
        if (i % 50 == 49) {
            doc->SetModifiedFlag(FALSE);
            doc->OnCloseDocument();
            HandleSome(kMessagesARound, windowSteps);
            doc = OpenSimulatorTrace();
            if (!doc) break;
            ++reopened;
        }
    }
    done = true;
    tester.join();
    watchdog.join();
    ASSERT_NE(doc, nullptr) << "the trace did not open again";
    EXPECT_EQ(reopened, kReopenings);
    EXPECT_GT(sent, 0);
    EXPECT_GT(testerRounds.load(), 0) << "the tester thread went on meanwhile";
    EXPECT_TRUE(doc->IsRecording());
    doc->SetModifiedFlag(FALSE);
}

} // namespace

} // namespace stress_test
