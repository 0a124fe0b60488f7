// The layer queues: pool, dispatch order and timer expiries.
#include "win32protos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A stack of three layers that share one handler. Each primitive handled is logged as "layer:code"
// in decimal, so tests compare the order of dispatch as a list of strings.
class Layers : public CWin32Protos {
public:
    // Exit runs here, while the log and the locks the handler uses still exist; the base
    // destructor would come after they are gone.
    ~Layers() override { Exit(); }
    bool Start() {
        if (!Init()) return false;
        // The layer number itself travels as the handler's pointer argument and is turned back
        // into a number there.
        for (BYTE i = 1; i <= 3; ++i)
            RegisterLayer(i, this, Handler, reinterpret_cast<void*>(uintptr_t(i)));
        return true;
    }
    // Returns a copy made under the lock, because a timer expiry may add entries from another
    // thread.
    std::vector<std::string> Log() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_log;
    }
    bool WaitLog(size_t n) {
        std::unique_lock<std::mutex> lk(m_obs);
        return m_cv.wait_for(lk, std::chrono::seconds(5), [&] { return m_log.size() >= n; });
    }
    using CWin32Protos::OnTimer;

protected:
    void Lock() override { m_lock.lock(); }
    void Unlock() override { m_lock.unlock(); }

private:
    void Note(const std::string& s) {
        std::lock_guard<std::mutex> g(m_obs);
        m_log.push_back(s);
        m_cv.notify_all();
    }
    static BOOL Handler(void* ctx, PROT_PRIMITIVE* p, void* arg) {
        auto* self = static_cast<Layers*>(ctx);
        int layer = int(reinterpret_cast<uintptr_t>(arg));
        self->Note(std::to_string(layer) + ":" + std::to_string(p->bCode));
        if (layer == 2 && p->bCode == 0x36) {
            // A frame goes down and a notice up while layer 2 handles.
            PROT_PRIMITIVE* down = self->AllocPrimitive();
            down->bCode = 0x30;
            self->SendPrimitive(1, down);
            PROT_PRIMITIVE* up = self->AllocPrimitive();
            up->bCode = 0x26;
            self->SendPrimitive(3, up);
            self->Note("2:done");
        }
        // The handler gives back each primitive it receives; otherwise the pool would not be full
        // again at the end of a test.
        self->FreePrimitive(p);
        return TRUE;
    }

    std::recursive_mutex m_lock;
    std::mutex m_obs;
    std::condition_variable m_cv;
    std::vector<std::string> m_log;
};

TEST(LayerQueues, LowerLayersRunFirstHigherOnesAfterTheHandler) {
    Layers l;
    ASSERT_TRUE(l.Start());
    PROT_PRIMITIVE* p = l.AllocPrimitive();
    p->bCode = 0x36;
    l.SendPrimitive(2, p);
    // 0x36, 0x30 and 0x26 read 54, 48 and 38. Layer 1 runs inside the handler's SendPrimitive,
    // before "2:done"; layer 3 has to wait until the handler is finished.
    EXPECT_EQ(l.Log(), (std::vector<std::string>{"2:54", "1:48", "2:done", "3:38"}));
    EXPECT_EQ(l.FreeCount(), DWORD(PROT_POOL_SIZE));
}

TEST(LayerQueues, PoolRefusesThe101stAndIgnoresDoubleFrees) {
    Layers l;
    ASSERT_TRUE(l.Start());
    std::vector<PROT_PRIMITIVE*> taken;
    for (int i = 0; i < PROT_POOL_SIZE; ++i) {
        taken.push_back(l.AllocPrimitive());
        ASSERT_NE(taken.back(), nullptr);
    }
    EXPECT_EQ(l.AllocPrimitive(), nullptr);
    l.FreePrimitive(taken[0]);
    l.FreePrimitive(taken[0]);
    EXPECT_EQ(l.FreeCount(), 1u);
    EXPECT_EQ(l.AllocPrimitive(), taken[0]);
    EXPECT_EQ(l.AllocPrimitive(), nullptr) << "a double free did not put it in the pool twice";
    // A primitive posted to a queue without handler goes back to the pool.
    l.PostPrimitive(5, taken[1]);
    l.Dispatch();
    // Only taken[1] is free now, since taken[0] was handed out again above. The loop below frees
    // taken[1] once more, which must not raise the count beyond the pool size.
    EXPECT_EQ(l.FreeCount(), 1u);
    for (PROT_PRIMITIVE* p : taken)
        l.FreePrimitive(p);
    EXPECT_EQ(l.FreeCount(), DWORD(PROT_POOL_SIZE));
}

TEST(LayerQueues, TimerExpiryReachesTheLayerOfItsArgument) {
    Layers l;
    ASSERT_TRUE(l.Start());
    ASSERT_TRUE(l.StartTimer(0x21FF, 20, 'm', 2));
    ASSERT_TRUE(l.WaitLog(1));
    EXPECT_EQ(l.Log()[0], "2:3");
    // An expiry that finds the pool empty is not lost: it comes again.
    std::vector<PROT_PRIMITIVE*> taken;
    while (PROT_PRIMITIVE* p = l.AllocPrimitive())
        taken.push_back(p);
    // Called directly with the pool drained, so no primitive can carry the expiry and the log
    // stays at one entry. Once the pool is refilled, the repeated expiry reaches layer 3.
    l.OnTimer(0x22FF, 3, 0);
    EXPECT_EQ(l.Log().size(), 1u);
    for (PROT_PRIMITIVE* p : taken)
        l.FreePrimitive(p);
    ASSERT_TRUE(l.WaitLog(2));
    EXPECT_EQ(l.Log()[1], "3:3");
}

} // namespace
