/*
 * Drives SetTimer, KillTimer and the WM_TIMER messages they lead to through the test thread's own
 * message queue. Short periods are waited out with real sleeps or a blocking GetMessageW, while
 * the 30-day period is reached by moving the clock with qx::ui::AdvanceClock. Timers are killed
 * and windows destroyed before a test ends, because CountPending(WM_TIMER) counts by message alone
 * and would also see another window's timers.
 */
#include "ui_test_support.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace uitest;

namespace {

MSG NextMessage() {
    MSG m{};
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    return m;
}

// Removes what it counts, so a call also drains the queue for the next check. The filter leaves
// messages of other kinds queued.
int CountPending(UINT msg) {
    MSG m;
    int n = 0;
    while (PeekMessageW(&m, nullptr, msg, msg, PM_REMOVE))
        ++n;
    return n;
}

std::vector<UINT_PTR> timerProcIds;
void CALLBACK RecordTimer(HWND, UINT msg, UINT_PTR id, DWORD) {
    if (msg == WM_TIMER) timerProcIds.push_back(id);
}

} // namespace

TEST(Timers, EarlierDueTimerComesFirstAndTimersRepeat) {
    HWND w = MakeTop(WS_POPUP);
    ASSERT_EQ(SetTimer(w, 1, 300, nullptr), 1u);
    ASSERT_EQ(SetTimer(w, 2, 20, nullptr), 2u);
    // The loop ends at the first tick of the 300 ms timer. The 20 ms timer could come due about
    // fifteen times by then; asking for two leaves room for a slow machine.
    std::vector<UINT_PTR> ids;
    while (ids.empty() || ids.back() != 1) {
        MSG m = NextMessage();
        if (m.message == WM_TIMER && m.hwnd == w) ids.push_back(m.wParam);
    }
    EXPECT_EQ(ids[0], 2u);
    EXPECT_GE(std::count(ids.begin(), ids.end(), 2u), 2)
        << "the short timer repeats before the long one fires";
    KillTimer(w, 1);
    KillTimer(w, 2);
    DestroyWindow(w);
}

TEST(Timers, OverdueTimerCoalescesAndKillRemovesIt) {
    HWND w = MakeTop(WS_POPUP);
    SetTimer(w, 5, 50, nullptr);
    SetTimer(w, 6, 50, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Six periods have passed: one WM_TIMER per timer is pending, not six.
    MSG m;
    int five = 0;
    while (PeekMessageW(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE))
        if (m.wParam == 5)
            ++five;
        else
            KillTimer(w, 6);
    EXPECT_EQ(five, 1);
    KillTimer(w, 5);
    SetTimer(w, 7, 10, nullptr);
    // Lets timer 7 come due with its message untaken, so the kill has something pending to remove.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(KillTimer(w, 7));
    EXPECT_EQ(CountPending(WM_TIMER), 0) << "a killed timer leaves no WM_TIMER behind";
    EXPECT_FALSE(KillTimer(w, 7));
    // Periods beyond the maximum are clamped, not wrapped into a short one.
    SetTimer(w, 8, 0xFFFFFFFFu, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(CountPending(WM_TIMER), 0);
    DestroyWindow(w);
    EXPECT_FALSE(KillTimer(w, 8)) << "destroying the window killed its timers";
}

TEST(Timers, ThreadTimerCallsItsProcedureThroughDispatch) {
    timerProcIds.clear();
    UINT_PTR id = SetTimer(nullptr, 0, 10, RecordTimer);
    ASSERT_NE(id, 0u);
    MSG m;
    do {
        m = NextMessage();
    } while (m.message != WM_TIMER);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.wParam, id);
    EXPECT_EQ(m.lParam, (LPARAM)RecordTimer);
    DispatchMessageW(&m);
    EXPECT_EQ(timerProcIds, std::vector<UINT_PTR>{id});
    EXPECT_TRUE(KillTimer(nullptr, id));
    // A stale WM_TIMER for a killed timer does not call the procedure.
    DispatchMessageW(&m);
    EXPECT_EQ(timerProcIds.size(), 1u);
}

TEST(Timers, ArmedFromAnotherThreadWakesTheOwner) {
    HWND w = MakeTop(WS_POPUP);
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The timer's message must be the first the owner takes, so the new hidden window must
        // have queued nothing ahead of it.
        SetTimer(w, 3, 10, nullptr);
    });
    MSG m = NextMessage();
    other.join();
    EXPECT_EQ(m.message, (UINT)WM_TIMER);
    EXPECT_EQ(m.wParam, 3u);
    KillTimer(w, 3);
    DestroyWindow(w);
}

TEST(Timers, PeriodsBeyondTheWindowsMaximumComeDueWhole) {
    // An auto-save every 30 days: longer than USER_TIMER_MAXIMUM (24.8 days).
    constexpr UINT kDay = 24u * 3600u * 1000u;
    constexpr UINT kThirtyDays = 30u * kDay;
    static_assert(kThirtyDays > USER_TIMER_MAXIMUM);
    constexpr uint64_t kMinute = 60'000;
    HWND w = MakeTop(WS_POPUP);
    ASSERT_EQ(SetTimer(w, 7, kThirtyDays, nullptr), 7u);
    CountPending(WM_TIMER);
    // The three steps add up to the maximum plus one minute, then 30 days less a minute, then 30
    // days plus a minute.
    qx::ui::AdvanceClock(USER_TIMER_MAXIMUM + kMinute);
    EXPECT_EQ(CountPending(WM_TIMER), 0) << "not cut short to the Windows maximum";
    qx::ui::AdvanceClock(kThirtyDays - USER_TIMER_MAXIMUM - 2 * kMinute);
    EXPECT_EQ(CountPending(WM_TIMER), 0) << "a minute before it is due";
    qx::ui::AdvanceClock(2 * kMinute);
    EXPECT_EQ(CountPending(WM_TIMER), 1) << "due after 30 days";
    // Taken, it runs again for 30 days.
    qx::ui::AdvanceClock(29 * (uint64_t)kDay);
    EXPECT_EQ(CountPending(WM_TIMER), 0);
    qx::ui::AdvanceClock(kDay);
    EXPECT_EQ(CountPending(WM_TIMER), 1);
    KillTimer(w, 7);
    DestroyWindow(w);
}
