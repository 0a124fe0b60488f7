// The device's lock and the record intake lock taken by two threads at once:
// a tester that sends all the time (each record reaches the intake on the
// serial link's reader thread, under the device's lock) while the user
// connects the device anew (the link status of the set-up reaches the
// intake under the same lock, on the user-interface thread) and refreshes
// the configuration window (which hands the tester's identity to the
// transfer library under the intake lock). Round after round, it ends.
#include "test_watchdog.h"
#include "simremote.h"
#include "trace_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace trace_test;

namespace intake_lock_order_test {
namespace {

class IntakeLockOrderTest : public SimulatorFixture {
protected:
    IntakeLockOrderTest() : SimulatorFixture(kCom, u"Zodov Test Port") {}
    static constexpr DWORD kCom = 54;
};

// A tester that talks all the time, in direct blocks (they need no link set
// up, so they come at once to a port opened anew): its identity and
// D-channel records, a few at a time, each batch as soon as the trace took
// a record of the one before (or, when the PC's port was closed meanwhile
// and the batch lost, a little later).
class TalkingTester {
public:
    TalkingTester(testersim::TesterSim& sim, CTraceMDIDoc* doc)
        : thread_([this, &sim, doc] {
              const testersim::Bytes identity =
                  testersim::MakeIdentity(testersim::SimIdentity{.structVersion = 2});
              for (BYTE n = 0; !stop_;) {
                  const DWORD before = doc->GetRecordCount();
                  sim.SendDirectTrace(STRACE_TRACE_INFO, identity);
                  for (int i = 0; i < 7; ++i)
                      sim.SendDirectTrace(STRACE_DCH_TN, {0x02, n++, 0x7F});
                  for (int wait = 0; wait < 100 && !stop_ && doc->GetRecordCount() == before; ++wait)
                      std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~TalkingTester() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(IntakeLockOrderTest, ConnectingAndRefreshingTheConfigurationWhileTheTesterSends) {
    test_watchdog::Watchdog watchdog(120);
    ASSERT_TRUE(Start());
    CTraceMDIDoc* doc = OpenSimulatorTrace();
    ASSERT_NE(doc, nullptr);
    const DEVICE_ID id = doc->Devices()[0]->Id();
    CDeviceDLL* dll = Frame()->DeviceDLLAt(DeviceIdByte(id, 0));
    ASSERT_TRUE(dll && dll->m_pfnGetSavedSignal);
    std::vector<BYTE> saved(STRACE_BUFFER_SIZE);
    auto heardIdentity = [&] {
        return dll->m_pfnGetSavedSignal(id, STRACE_TRACE_INFO, saved.data(), STRACE_BUFFER_SIZE) != FALSE;
    };

    {
        TalkingTester tester(sim, doc);
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // Connected anew while the tester talks: the set-up's link
            // status goes to the intake under the device's lock while the
            // reader thread hands it the tester's records.
            Frame()->OnCloseDevice(id, -2);
            ASSERT_TRUE(Frame()->ConnectDevice(id));
            // The new connection heard the tester's identity: the window's
            // refresh hands it to the transfer library under the intake
            // lock.
            ASSERT_TRUE(WaitUntil(heardIdentity, 20000));
            doc->RefreshConfigurationDialog(id, 1);
            ASSERT_NE(doc->GetFirstConfigurationDialog(), nullptr);
            // Closed again before it tells that its tester never takes
            // remote operation (no link is set up for it).
            doc->DestroyConfigurationDialog(id);
        }
        // The tester's records still come into the trace.
        const DWORD before = doc->GetRecordCount();
        EXPECT_TRUE(WaitUntil([&] { return doc->GetRecordCount() > before; }, 20000));
    }
    EXPECT_TRUE(doc->IsRecording());
    EXPECT_TRUE(qx::testkit::TakeProblems().empty());
}

} // namespace
} // namespace intake_lock_order_test
