// CloseDevice called by the host from inside one of the instance's own
// callbacks: on the thread of a call under way (the set-up in CreateDevice,
// EnableTracing reporting the link state) it closes the device when that
// call returns; on the instance's reader thread it is refused. Either way it
// returns, and the port can be opened again afterwards.
#include "link_fixture.h"

#include <atomic>
#include <future>
#include <thread>

namespace closecallback_test {
namespace {

// Runs fn on a thread of its own and waits for it with a generous bound; a
// call that never returns ends the test program (a hang would stop the
// suite).
template <class Fn> auto Bounded(Fn fn) {
    using R = decltype(fn());
    auto task = std::make_shared<std::packaged_task<R()>>(fn);
    std::future<R> done = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the call did not return: it waits for itself";
        std::_Exit(1);
    }
    return done.get();
}

// A host whose trace callback closes the device when a link status record
// reaches it on the thread it waits for.
struct ClosingHost {
    SerialDll* dll = nullptr;
    DWORD devId = 0;
    std::atomic<DWORD> closeOnThread{0}; // 0: close on the first status, whatever the thread
    std::atomic<bool> closeOnReader{false};
    std::atomic<int> closes{0};
    std::atomic<int> closeResult{-1};
    std::atomic<int> records{0};

    static void WINAPI OnTrace(DWORD_PTR ctx, DWORD, const _STRACE* rec) {
        auto* self = reinterpret_cast<ClosingHost*>(ctx);
        ++self->records;
        const bool status = rec->bType == STRACE_LINK_STATUS;
        const bool wanted = self->closeOnReader ? rec->bType == 0x66
                                                : status && (self->closeOnThread == 0 ||
                                                             self->closeOnThread == GetCurrentThreadId());
        if (!wanted || self->closes.fetch_add(1) != 0) return;
        self->closeResult = self->dll->CloseDevice(self->devId);
    }
    static void WINAPI OnMeasProt(DWORD_PTR, DWORD, const _STRACE*) {}
    DWORD_PTR Ctx() { return reinterpret_cast<DWORD_PTR>(this); }
};

class CloseFromCallbackTest : public LinkTest {};

TEST_F(CloseFromCallbackTest, EachCallbackKindReturnsAndThePortOpensAgain) {
    enum class From { CreateSetUp, EnableTracing, ReaderThread };
    const struct {
        const char* name;
        From from;
        int closeResult;  // what CloseDevice answered inside the callback
        bool closedAfter; // the device is gone once the call returned
    } cases[] = {
        {"the set-up in CreateDevice", From::CreateSetUp, TRUE, true},
        {"EnableTracing reporting the link state", From::EnableTracing, TRUE, true},
        {"a record on the reader thread", From::ReaderThread, FALSE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingHost host;
        host.dll = &dll;
        host.devId = devId;
        int created = 0;
        switch (c.from) {
        case From::CreateSetUp:
            created = Bounded([&] {
                host.closeOnThread = GetCurrentThreadId();
                return dll.CreateDevice(devId, host.Ctx(), ClosingHost::OnTrace, ClosingHost::OnMeasProt);
            });
            EXPECT_EQ(created, 0) << "closed before CreateDevice returned: not open";
            break;
        case From::EnableTracing: {
            host.closes = 1; // nothing closes during CreateDevice
            created = dll.CreateDevice(devId, host.Ctx(), ClosingHost::OnTrace, ClosingHost::OnMeasProt);
            ASSERT_EQ(created, int(com));
            const BOOL enabled = Bounded([&] {
                // The thread first, then the count: a status on another
                // thread in between must not be taken for this one.
                host.closeOnThread = GetCurrentThreadId();
                host.closes = 0;
                return dll.EnableTracing(devId, TRUE);
            });
            EXPECT_TRUE(enabled);
            break;
        }
        case From::ReaderThread:
            host.closes = 1;
            created = dll.CreateDevice(devId, host.Ctx(), ClosingHost::OnTrace, ClosingHost::OnMeasProt);
            ASSERT_EQ(created, int(com));
            ASSERT_TRUE(sim.Connect());
            host.closeOnReader = true;
            host.closes = 0;
            sim.SendRecord(0x66, {});
            ASSERT_TRUE(Bounded([&] {
                for (int i = 0; i < 6000 && host.closeResult == -1; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return host.closeResult != -1;
            })) << "the record never reached the host";
            break;
        }
        EXPECT_EQ(host.closeResult.load(), c.closeResult);
        // A device still open answers EnableTracing; a closed one does not.
        EXPECT_EQ(dll.EnableTracing(devId, TRUE), c.closedAfter ? FALSE : TRUE);
        if (!c.closedAfter) {
            // Still working: the next record reaches the host.
            const int before = host.records;
            sim.SendRecord(0x66, {});
            EXPECT_TRUE(Bounded([&] {
                for (int i = 0; i < 6000 && host.records == before; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return host.records > before;
            }));
            EXPECT_TRUE(dll.CloseDevice(devId));
        }
        // The port is free again: a new instance opens it.
        Recorder again;
        ASSERT_EQ(dll.CreateDevice(devId, again.Ctx(), Recorder::OnTrace, Recorder::OnMeasProt), int(com));
        EXPECT_TRUE(again.WaitStatus(2));
        EXPECT_TRUE(dll.CloseDevice(devId));
        sim.Close();
        ASSERT_TRUE(sim.OpenPty());
        ASSERT_TRUE(qx::AddComPort(com, sim.PortPath().c_str(), u"Zodov Test Port"));
    }
}

} // namespace
} // namespace closecallback_test
