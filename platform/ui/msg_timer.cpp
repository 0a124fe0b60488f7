// Timers. A timer is not a queued message: WM_TIMER is made when the
// owning thread finds nothing else to do and the timer is due, so at most
// one WM_TIMER per timer is ever pending and a killed timer leaves none.
#include "ui/wm_internal.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<uint64_t> timerSeq{1};
std::atomic<UINT_PTR> nextThreadTimerId{0x7FF0};

// Periods below USER_TIMER_MINIMUM are raised to it. Longer ones than
// USER_TIMER_MAXIMUM (24.8 days; Windows clamps them) are kept whole: due
// times are 64-bit milliseconds, so a 30-day timer comes due after 30 days.
UINT ClampPeriod(UINT ms) {
    return ms < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : ms;
}

} // namespace

extern "C" {

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    using namespace qx::ui;
    std::shared_ptr<Queue> q;
    if (hWnd) {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return 0;
        q = w->queue;
        if (!q) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
    } else {
        q = ThisQueueShared();
    }
    UINT period = ClampPeriod(uElapse);
    UINT_PTR id = nIDEvent;
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        auto it = std::find_if(q->timers.begin(), q->timers.end(),
                               [&](const Timer& t) { return t.hwnd == hWnd && t.id == nIDEvent; });
        if (!hWnd && (it == q->timers.end() || nIDEvent == 0)) {
            // A thread timer with an unknown id gets a new one.
            id = nextThreadTimerId++;
            it = q->timers.end();
        }
        if (it == q->timers.end()) {
            q->timers.push_back(Timer{});
            it = q->timers.end() - 1;
        }
        it->hwnd = hWnd;
        it->id = id;
        it->period = period;
        it->due = NowMs() + period;
        it->proc = lpTimerFunc;
        it->seq = timerSeq++;
        MarkQueueLocked(*q, 0);
    }
    WakeQueueThread(*q);
    if (hWnd) return id ? id : 1;
    return id;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    using namespace qx::ui;
    std::shared_ptr<Queue> q;
    if (hWnd) {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        q = w->queue;
    } else {
        q = ThisQueueShared();
    }
    if (!q) return FALSE;
    std::lock_guard<std::mutex> wl(qx::WaitLock());
    auto it = std::find_if(q->timers.begin(), q->timers.end(),
                           [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
    if (it == q->timers.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    q->timers.erase(it);
    MarkQueueLocked(*q, 0);
    return TRUE;
}

} // extern "C"
