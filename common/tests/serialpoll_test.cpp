// The poll thread and the timer service on real threads and events.
#include "serialpoll.h"

#include "win/errors.h"
#include "win/sync.h"
#include "win/time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <tuple>
#include <vector>

namespace {

using Fired = std::tuple<DWORD, DWORD, DWORD>;

// Answers the base class's Lock and Unlock calls with its own recursive mutex and records expiries
// under a second mutex, so a test can wait for them and read them without touching the timer lock.
class RecordingTimer : public CTimer {
public:
    RecordingTimer() : CTimer(100, 10) {}
    // The stop belongs in this destructor: once the base destructor runs, the mutexes and vectors
    // below are gone and virtual calls no longer reach these overrides.
    ~RecordingTimer() override { StopAll(); }

    // Returns true once at least n expiries are recorded, and false after ms milliseconds. The
    // predicate also counts expiries that came before the call, so none is missed.
    bool WaitFired(size_t n, int ms = 5000) {
        std::unique_lock<std::mutex> lk(m_obs);
        return m_cv.wait_for(lk, std::chrono::milliseconds(ms), [&] { return m_fired.size() >= n; });
    }
    std::vector<Fired> Fired_() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_fired;
    }
    // The expiry of trigger starts timer next of ms milliseconds.
    void Chain(DWORD trigger, DWORD next, DWORD ms) {
        // These fields are written without a lock, so the chain has to be set before Start, as the
        // test does.
        m_chainTrigger = trigger;
        m_chainNext = next;
        m_chainMs = ms;
    }
    DWORD ChainStartedAt() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_chainStartedAt;
    }
    std::vector<DWORD> FiredAt() {
        std::lock_guard<std::mutex> g(m_obs);
        return m_firedAt;
    }

protected:
    DWORD OnTimer(DWORD id, DWORD arg, DWORD duration) override {
        // Without a call to Chain the trigger is 0, so timers here need ids other than 0.
        if (id == m_chainTrigger) {
            Sleep(2); // the clock moves on before the new timer starts
            // This guard must end with the block: m_obs is not recursive, and the same thread
            // locks it again below.
            std::lock_guard<std::mutex> g(m_obs);
            // Read before StartTimer, so a timer that runs its full time cannot measure short.
            m_chainStartedAt = GetTickCount();
            StartTimer(m_chainNext, m_chainMs, 'm', 0);
        }
        std::lock_guard<std::mutex> g(m_obs);
        m_firedAt.push_back(GetTickCount());
        m_fired.emplace_back(id, arg, duration);
        m_cv.notify_all();
        return 1;
    }
    void Lock() override { m_lock.lock(); }
    void Unlock() override { m_lock.unlock(); }

private:
    std::recursive_mutex m_lock;
    std::mutex m_obs;
    std::condition_variable m_cv;
    std::vector<Fired> m_fired;
    std::vector<DWORD> m_firedAt; // tick counts
    DWORD m_chainTrigger = 0, m_chainNext = 0, m_chainMs = 0;
    DWORD m_chainStartedAt = 0;
};

TEST(CTimer, FiresOnceWithItsIdArgumentAndDuration) {
    RecordingTimer t;
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(t.StartTimer(0x21FF, 1, 's', 3));
    EXPECT_TRUE(t.Fired_().empty()) << "a 1 s timer has not fired at once";
    ASSERT_TRUE(t.WaitFired(1));
    // The duration arrives in milliseconds whatever the unit: 1 with 's' comes back as 1000.
    EXPECT_EQ(t.Fired_()[0], Fired(0x21FF, 3, 1000));
    EXPECT_EQ(t.StopTimer(0x21FF, 3), 0u) << "a fired timer no longer runs";
    // With no timer running, the timeout is the 100 given to the constructor.
    EXPECT_EQ(t.NextTimeout(), 100u);
}

TEST(CTimer, TableHoldsNineTimersAndDuplicatesFireAsOne) {
    RecordingTimer t;
    ASSERT_TRUE(t.Start());
    // Sixty seconds is far longer than the test, so no record is freed by an expiry while the
    // table fills.
    for (DWORD i = 0; i < 9; ++i)
        ASSERT_TRUE(t.StartTimer(100 + i, 60, 's', 1)) << i;
    EXPECT_FALSE(t.StartTimer(200, 60, 's', 1)) << "the tenth record is never used";
    EXPECT_EQ(t.StopTimer(100, 1), 1u);
    EXPECT_EQ(t.StopTimer(100, 2), 0u) << "the argument is part of the match";
    for (DWORD i = 1; i < 9; ++i)
        t.StopTimer(100 + i, 1);

    ASSERT_TRUE(t.StartTimer(5, 50, 'm', 2));
    ASSERT_TRUE(t.StartTimer(5, 50, 'm', 2));
    EXPECT_EQ(t.NextTimeout(), 50u) << "a 50 ms timer shortens the sleep";
    ASSERT_TRUE(t.WaitFired(1));
    // Waits six times the duration for a second expiry; the timeout is the expected result.
    EXPECT_FALSE(t.WaitFired(2, 300));
    EXPECT_EQ(t.StopTimer(5, 2), 0u) << "both duplicates were freed";
}

TEST(CTimer, TimersStartedWhileTheThreadSleepsFireInOrderAndNeverEarly) {
    RecordingTimer t;
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(t.StartTimer(1, 500, 'm', 0));
    Sleep(30); // the thread sleeps towards the first expiry
    struct Started {
        // Counted from the first start, the expiries fall at about 500 ms for timer 1, 330 for
        // timer 2, 40 for timer 3 and 80 for timer 4, hence the order 3, 4, 2, 1.
        DWORD id, ms, at;
    } started[] = {{2, 300, 0}, {3, 10, 0}, {4, 50, 0}};
    for (Started& s : started) {
        s.at = GetTickCount();
        ASSERT_TRUE(t.StartTimer(s.id, s.ms, 'm', 0));
    }
    ASSERT_TRUE(t.WaitFired(4));
    std::vector<Fired> fired = t.Fired_();
    std::vector<DWORD> at = t.FiredAt();
    std::vector<DWORD> order;
    for (const Fired& f : fired)
        order.push_back(std::get<0>(f));
    EXPECT_EQ(order, (std::vector<DWORD>{3, 4, 2, 1}));
    for (const Started& s : started) {
        size_t k = std::find(order.begin(), order.end(), s.id) - order.begin();
        // An id that never fired gives k the size of order, which this stops before at is indexed.
        ASSERT_LT(k, at.size());
        // The unsigned difference stays right even if the tick count wraps between the two
        // readings.
        EXPECT_GE(at[k] - s.at, s.ms) << "timer " << s.id << " fired early";
    }
}

TEST(CTimer, ATimerThatAnExpiryStartsRunsItsFullTime) {
    RecordingTimer t;
    t.Chain(7, 8, 200);
    ASSERT_TRUE(t.Start());
    // The first record is taken and freed again: the expiry of timer 7 (in
    // the second record) starts timer 8 in the first, which the table walk
    // reaches after it.
    ASSERT_TRUE(t.StartTimer(1, 60, 's', 0));
    ASSERT_TRUE(t.StartTimer(7, 20, 'm', 0));
    ASSERT_EQ(t.StopTimer(1, 0), 1u);
    ASSERT_TRUE(t.WaitFired(2));
    std::vector<Fired> fired = t.Fired_();
    EXPECT_EQ(std::get<0>(fired[1]), 8u);
    EXPECT_GE(t.FiredAt()[1] - t.ChainStartedAt(), 200u) << "timer 8 fired early";
}

// Records the index of each signalled handle, so the test thread can wait for a number of events
// and compare their order.
class EventPoll : public CPollTrread {
public:
    std::vector<DWORD> Seen() {
        std::lock_guard<std::mutex> g(m);
        return seen;
    }
    bool Wait(size_t n) {
        std::unique_lock<std::mutex> lk(m);
        return cv.wait_for(lk, std::chrono::seconds(5), [&] { return seen.size() >= n; });
    }

protected:
    BOOL OnEvent(DWORD index) override {
        std::lock_guard<std::mutex> g(m);
        seen.push_back(index);
        cv.notify_all();
        return index != 1; // the second handle ends the loop
    }

private:
    std::mutex m;
    std::condition_variable cv;
    std::vector<DWORD> seen;
};

TEST(CPollTrread, HandsSignalledHandlesOnAndOwnsThem) {
    EventPoll never;
    never.Stop(); // never started: nothing to do

    EventPoll poll;
    // The events reset themselves when a wait takes them, so one SetEvent yields one recorded
    // index.
    HANDLE ev[2] = {CreateEventW(NULL, FALSE, FALSE, NULL), CreateEventW(NULL, FALSE, FALSE, NULL)};
    ASSERT_TRUE(poll.Start(ev, 2));
    SetEvent(ev[0]);
    // The first event must be recorded before the second is set, since index 1 ends the loop.
    ASSERT_TRUE(poll.Wait(1));
    SetEvent(ev[1]);
    ASSERT_TRUE(poll.Wait(2));
    EXPECT_EQ(poll.Seen(), (std::vector<DWORD>{0, 1}));
    poll.Stop();
    EXPECT_FALSE(CloseHandle(ev[0])) << "Stop closed the caller's handles";
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

} // namespace
