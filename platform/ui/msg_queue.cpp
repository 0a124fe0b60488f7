// Message queues: one per thread that uses windows. Posted messages, input,
// WM_QUIT, WM_PAINT and WM_TIMER are retrieved in Windows' order; messages
// sent from other threads are handled first, inside every retrieval and
// wait.
#include "ui/backend.h"
#include "ui/wm_internal.h"

#include <algorithm>
#include <climits>

namespace qx::ui {

namespace {

constexpr size_t kMaxPosted = 10000; // Windows' default posted-message quota

// The map holds weak pointers, so a queue lives as long as its thread's QueueHolder or someone
// using it, not as long as its entry. The lock guards the map only; a queue's contents are guarded
// by WaitLock.
struct QueueRegistry {
    std::mutex lock;
    std::unordered_map<DWORD, std::weak_ptr<Queue>> byTid;
};

QueueRegistry& Registry() {
    // Allocated once and never deleted, so a QueueHolder destroyed late in process exit can still
    // lock the registry.
    static QueueRegistry* r = new QueueRegistry;
    return *r;
}

void ThreadExit(const std::shared_ptr<Queue>& q);

// Ties the queue to its thread: the destructor runs when the thread ends, and does nothing for a
// thread that never asked for a queue.
struct QueueHolder {
    std::shared_ptr<Queue> q;
    ~QueueHolder() {
        if (q) ThreadExit(q);
    }
};
thread_local QueueHolder tlsQueue;

// A thread that ends takes its windows with it (without messages: nobody is
// left to handle them) and releases everyone waiting on it.
void ThreadExit(const std::shared_ptr<Queue>& q) {
    {
        // Clearing alive and emptying the lists happen in one hold of the lock. PostToQueue and
        // SendAcross test alive under the same lock, so nothing can be added after the clearing.
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        q->alive = false;
        // Blocked senders hold their own reference to the message, so clearing the list does not
        // free it under them. They see replied and return with the result as it stands.
        for (auto& sm : q->sent)
            sm->replied = true;
        q->sent.clear();
        q->posted.clear();
        q->input.clear();
        q->timers.clear();
        q->generation++;
    }
    // Without this wake a sender waiting with no deadline might never look at replied again.
    qx::WakeWaiters();
    // Native windows are only noted under UserMutex and destroyed after it is released, so the
    // backend is not called with the lock held.
    std::vector<HWND> natives;
    {
        UserLock l(UserMutex());
        auto& g = G();
        std::vector<Wnd*> mine;
        // The windows are gathered before any is deleted, because deleting during the walk could
        // invalidate the iteration. The desktop and the message root are shared and stay.
        for (auto& [h, w] : g.windows)
            if (w->tid == q->tid && w.get() != g.desktop && w.get() != g.messageRoot) mine.push_back(w.get());
        // Children before parents so that unlinking never leaves a dangling child.
        std::sort(mine.begin(), mine.end(), [](Wnd* a, Wnd* b) {
            // Depth counts the window itself and its ancestors: a window at depth 3 sorts before
            // its parent at depth 2.
            int da = 0, db = 0;
            for (Wnd* p = a; p; p = p->parent)
                ++da;
            for (Wnd* p = b; p; p = p->parent)
                ++db;
            return da > db;
        });
        for (Wnd* w : mine) {
            // Unlink changes w->children, so the loop walks a copy. This thread's own children are
            // deeper and already gone, which leaves only those of other threads.
            for (Wnd* c : std::vector<Wnd*>(w->children)) {
                Unlink(c);
                c->parent = g.desktop; // a child of another thread survives as an orphan
                LinkAt(c, g.desktop, HWND_BOTTOM);
            }
            // The handle has to be saved while w still exists and is still linked.
            if (IsTopLevel(w)) natives.push_back(w->handle);
            ForgetWindowState(w);
            Unlink(w);
            FreeSurface(w);
            w->cls->windows--;
            DeleteWnd(w);
        }
    }
    for (HWND h : natives)
        CurrentBackend().DestroyNativeWindow(h);
    std::lock_guard<std::mutex> rl(Registry().lock);
    auto it = Registry().byTid.find(q->tid);
    // The entry goes only if it still names this queue, so a newer queue registered under the same
    // thread id is kept.
    if (it != Registry().byTid.end() && it->second.lock() == q) Registry().byTid.erase(it);
}

// Both bounds are inclusive, and 0 with 0 means no limit. With lo 5 and hi 0 nothing matches.
bool InRange(UINT m, UINT lo, UINT hi) {
    return (lo == 0 && hi == 0) || (m >= lo && m <= hi);
}

// Which windows a retrieval filter accepts.
struct Filter {
    HWND hwnd = nullptr;
    std::vector<HWND> allowed; // hwnd and its descendants
    UINT lo = 0, hi = 0;
    DWORD types = QS_ALLINPUT;

    // A null hwnd accepts everything, -1 accepts only thread messages (those without a window),
    // and any other value accepts the windows collected in allowed.
    bool Window(HWND h) const {
        if (!hwnd) return true;
        if (hwnd == (HWND)(LONG_PTR)-1) return h == nullptr;
        return std::find(allowed.begin(), allowed.end(), h) != allowed.end();
    }
    bool Accepts(const MSG& m) const { return Window(m.hwnd) && InRange(m.message, lo, hi); }
};

void CollectTree(Wnd* w, std::vector<HWND>& out) {
    out.push_back(w->handle);
    for (Wnd* c : w->children)
        CollectTree(c, out);
}

DWORD InputBits(const QueuedInput& in) {
    // Cooked input is classed by its window message. Anything that is neither a key nor a move,
    // the wheel included, counts as a button. Raw input has no message yet, so its kind and action
    // decide.
    if (in.cooked) {
        UINT m = in.msg.message;
        if (m >= WM_KEYFIRST && m <= WM_KEYLAST) return QS_KEY;
        if (m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE) return QS_MOUSEMOVE;
        return QS_MOUSEBUTTON;
    }
    if (in.raw.kind != RawInput::Mouse) return QS_KEY;
    return in.raw.action == MouseAction::Move ? QS_MOUSEMOVE : QS_MOUSEBUTTON;
}

// The earliest due timer the filter accepts, or timers.end().
std::vector<Timer>::iterator DueTimer(Queue& q, const Filter& f, uint64_t now) {
    auto best = q.timers.end();
    for (auto it = q.timers.begin(); it != q.timers.end(); ++it) {
        if (it->due > now || !f.Window(it->hwnd)) continue;
        // Equal due times fall back to the lower seq: of two timers due at 100 with seq 3 and 7,
        // the one with 3 wins.
        if (best == q.timers.end() || it->due < best->due || (it->due == best->due && it->seq < best->seq))
            best = it;
    }
    return best;
}

uint64_t NextMatchingTimer(Queue& q, const Filter& f) {
    // UINT64_MAX means that no timer can end the wait. Counting a timer the filter rejects would
    // make GetMessageW loop without sleeping, since PeekOnce would never return it.
    if (!InRange(WM_TIMER, f.lo, f.hi) || !(f.types & QS_TIMER)) return UINT64_MAX;
    uint64_t next = UINT64_MAX;
    for (auto& t : q.timers)
        if (f.Window(t.hwnd)) next = std::min(next, t.due);
    return next;
}

// The cursor position stays zero here; callers that need it fill in pt themselves.
MSG MakeMsg(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    MSG msg{};
    msg.hwnd = h;
    msg.message = m;
    msg.wParam = wp;
    msg.lParam = lp;
    msg.time = TickNow();
    return msg;
}

POINT CursorNow() {
    // Takes UserMutex, so callers fetch the position before they lock WaitLock instead of nesting
    // the two.
    UserLock l(UserMutex());
    return G().cursorPos;
}

// One retrieval attempt in Windows' order. seenGeneration receives the
// queue's generation at the time the queue was found empty for the filter.
bool PeekOnce(Queue& q, const Filter& f, bool remove, MSG* out, uint64_t* seenGeneration) {
    // Runs window procedures, so no lock may be held here. The time is read afterwards, so timers
    // that fell due during those calls already count.
    HandleIncomingSent(q);
    uint64_t now = NowMs();
    // Each round scans under the lock. If raw input is in the way, the round leaves the lock,
    // cooks it and starts over, so a message posted meanwhile still goes first.
    for (;;) {
        bool cook = false;
        {
            std::lock_guard<std::mutex> wl(qx::WaitLock());
            // lastLook is what SMTO_ABORTIFHUNG judges the thread by. Resetting changed and moving
            // timerLook make everything up to now old news for a wait without MWMO_INPUTAVAILABLE,
            // even if this attempt leaves it in the queue.
            q.lastLook = now;
            q.timerLook = now;
            q.changed = 0;
            if (f.types & QS_POSTMESSAGE) {
                for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
                    if (!f.Accepts(*it)) continue;
                    *out = *it;
                    if (remove) q.posted.erase(it);
                    return true;
                }
            }
            if (f.types & QS_INPUT) {
                for (auto it = q.input.begin(); it != q.input.end(); ++it) {
                    // A raw event has no window or message to test against the filter. Skipping it
                    // could return later input ahead of it, so the scan stops until it is cooked.
                    if (!it->cooked) {
                        cook = true;
                        break;
                    }
                    if (!f.Accepts(it->msg)) continue;
                    *out = it->msg;
                    if (remove) {
                        // Saved before erase invalidates the iterator. TranslateMessage compares
                        // its argument with this message to find the character that came with the
                        // key.
                        q.lastKeyMsg = it->msg;
                        q.lastKeyChar = it->ch;
                        q.input.erase(it);
                    }
                    // Key state moves only on removal, so peeking at a key and then retrieving it
                    // does not apply it twice.
                    if (remove) ApplyKeyState(q, *out);
                    return true;
                }
            }
            // The generation is recorded in the same lock hold that found nothing. GetMessageW
            // compares it before sleeping, so anything queued after this moment changes the number
            // and prevents the sleep.
            if (!cook) {
                // WM_QUIT ignores the filter but waits until posted is completely empty: a posted
                // message that the filter rejects still holds it back.
                if (q.quit && q.posted.empty()) {
                    *out = MakeMsg(nullptr, WM_QUIT, (WPARAM)q.quitCode, 0);
                    out->pt = q.last.pt;
                    if (remove) q.quit = false;
                    return true;
                }
                *seenGeneration = q.generation;
            }
        }
        if (!cook) break;
        CookFirstRaw(q);
    }
    // WM_PAINT is never stored; it is made up from the window's paint state. The remove flag has
    // no effect, and the same window can be reported again until that state is cleared. The -1
    // filter wants messages without a window, so it skips this.
    if ((f.types & QS_PAINT) && InRange(WM_PAINT, f.lo, f.hi) && f.hwnd != (HWND)(LONG_PTR)-1) {
        UserLock l(UserMutex());
        if (Wnd* w = FindPaintWindow(q, f.hwnd ? &f.allowed : nullptr)) {
            *out = MakeMsg(w->handle, WM_PAINT, 0, 0);
            out->pt = G().cursorPos;
            return true;
        }
    }
    if ((f.types & QS_TIMER) && InRange(WM_TIMER, f.lo, f.hi)) {
        POINT pt = CursorNow();
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        auto it = DueTimer(q, f, now);
        if (it != q.timers.end()) {
            *out = MakeMsg(it->hwnd, WM_TIMER, it->id, (LPARAM)it->proc);
            out->pt = pt;
            // The next due time counts from now, not from the old due time, so missed periods
            // collapse into one message. With period 100 and due 1000, a retrieval at 1350 gives
            // one WM_TIMER and a new due time of 1450. A peek without removal leaves the timer
            // due.
            if (remove) it->due = now + it->period;
            return true;
        }
    }
    return false;
}

bool BuildFilter(Filter& f, HWND hwnd, UINT lo, UINT hi, UINT flags) {
    f.hwnd = hwnd;
    f.lo = lo;
    f.hi = hi;
    // The high word of the PeekMessage flags selects the kinds of message; zero selects all.
    // PM_REMOVE | (QS_PAINT << 16) gives QS_PAINT | QS_SENDMESSAGE, because sent messages are
    // handled whatever the caller asked for.
    DWORD types = flags >> 16;
    f.types = types ? types | QS_SENDMESSAGE : QS_ALLINPUT;
    if (hwnd && hwnd != (HWND)(LONG_PTR)-1) {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hwnd);
        if (!w) return false;
        // The tree is collected once per call, so a child created while GetMessageW waits is not
        // covered by that call's filter.
        CollectTree(w, f.allowed);
    }
    return true;
}

// GetMessageTime and GetMessagePos answer from this copy, and WM_QUIT takes its position from it.
void Retrieved(Queue& q, const MSG& m) {
    q.last = m;
}

} // namespace

// ---- the queue object ------------------------------------------------------------------

DWORD Queue::Present(uint64_t now) const {
    // Reports what is in the queue now, whether or not it was looked at before, unlike changed.
    // The caller holds WaitLock.
    DWORD bits = 0;
    if (!sent.empty()) bits |= QS_SENDMESSAGE;
    if (!posted.empty() || quit) bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
    for (auto& in : input)
        bits |= InputBits(in);
    if (paintCount > 0) bits |= QS_PAINT;
    for (auto& t : timers)
        if (t.due <= now) bits |= QS_TIMER;
    return bits;
}

uint64_t Queue::NextTimerDue() const {
    uint64_t next = UINT64_MAX;
    for (auto& t : timers)
        next = std::min(next, t.due);
    return next;
}

bool Queue::IsSignaledFor(DWORD) const {
    uint64_t now = NowMs();
    DWORD bits = changed;
    // A timer counts only if it fell due after the last look. With timerLook 500 and now 800, a
    // due time of 700 counts and 450 does not.
    for (auto& t : timers)
        if (t.due <= now && t.due > timerLook) bits |= QS_TIMER;
    return (bits & QS_ALLINPUT) != 0;
}

std::shared_ptr<Queue> ThisQueueShared() {
    if (!tlsQueue.q) {
        auto q = std::make_shared<Queue>(ThisTid());
        // Starting lastLook at zero would make a thread that has just created its queue look hung
        // to SMTO_ABORTIFHUNG.
        q->lastLook = NowMs();
        q->timerLook = q->lastLook;
        std::lock_guard<std::mutex> rl(Registry().lock);
        Registry().byTid[q->tid] = q;
        tlsQueue.q = q;
    }
    return tlsQueue.q;
}

Queue& ThisQueue() {
    return *ThisQueueShared();
}

std::shared_ptr<Queue> QueueOfThread(DWORD tid) {
    // Only the calling thread gets a queue on demand. For another thread the result is null if it
    // has no queue yet or its queue is gone.
    if (tid == ThisTid()) return ThisQueueShared();
    std::lock_guard<std::mutex> rl(Registry().lock);
    auto it = Registry().byTid.find(tid);
    return it == Registry().byTid.end() ? nullptr : it->second.lock();
}

// The caller must hold WaitLock. The bits tell waits what kind of thing is new; the generation
// lets GetMessageW notice a change between its look and its sleep.
void MarkQueueLocked(Queue& q, DWORD bits) {
    q.changed |= bits;
    q.generation++;
}

// Callers release WaitLock first. The calling thread is evidently running, so only another thread
// needs the backend's wake as well.
void WakeQueueThread(Queue& q) {
    qx::WakeWaiters();
    if (q.tid != ThisTid()) CurrentBackend().Wake(q.tid);
}

void SignalQueue(Queue& q, DWORD bits) {
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        MarkQueueLocked(q, bits);
    }
    WakeQueueThread(q);
}

bool PostToQueue(Queue& q, const MSG& m) {
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        if (!q.alive) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return false;
        }
        // With 9999 messages queued one more is accepted; at 10000 the post fails. Sent messages
        // and WM_QUIT are kept elsewhere and do not count.
        if (q.posted.size() >= kMaxPosted) {
            SetLastError(ERROR_NOT_ENOUGH_QUOTA);
            return false;
        }
        q.posted.push_back(m);
        MarkQueueLocked(q, QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
    }
    WakeQueueThread(q);
    return true;
}

// Raw input stays, since it has no window yet. Messages already sent to the window stay too:
// Receive looks the window up again and answers 0 if it is gone.
void PurgeWindowMessages(Wnd* w) {
    if (!w->queue) return;
    Queue& q = *w->queue;
    HWND h = w->handle;
    std::lock_guard<std::mutex> wl(qx::WaitLock());
    q.posted.erase(
        std::remove_if(q.posted.begin(), q.posted.end(), [&](const MSG& m) { return m.hwnd == h; }),
        q.posted.end());
    q.input.erase(std::remove_if(q.input.begin(), q.input.end(),
                                 [&](const QueuedInput& in) { return in.cooked && in.msg.hwnd == h; }),
                  q.input.end());
    q.timers.erase(
        std::remove_if(q.timers.begin(), q.timers.end(), [&](const Timer& t) { return t.hwnd == h; }),
        q.timers.end());
}

// The caller holds WaitLock through lk, and the wait releases it while sleeping. It returns after
// one wake, real or spurious, or a timeout, so callers loop and test their conditions again.
void WaitOnQueue(std::unique_lock<std::mutex>& lk, Queue& q, uint64_t deadline) {
    DWORD poll = CurrentBackend().PollIntervalMs(q.tid);
    uint64_t now = NowMs();
    // A polling backend shortens the sleep so that the caller's loop gets back to PumpBackend. At
    // time 1000 with an interval of 10, even an endless wait ends by about 1010.
    if (poll != INFINITE) deadline = std::min(deadline, now + poll);
    // While waiting is set, SendAcross does not take the thread for hung, however long it sleeps.
    // Refreshing lastLook afterwards keeps the sleep from counting against it once it runs again.
    q.waiting = true;
    if (deadline == UINT64_MAX) {
        qx::WaitCondition().wait(lk);
    } else if (deadline > now) {
        qx::WaitCondition().wait_for(lk, std::chrono::milliseconds(deadline - now));
    }
    q.waiting = false;
    q.lastLook = NowMs();
}

void RunIdleHook(Queue& q) {
    // The slot is copied first because the hook may replace itself through SetThreadIdleHook.
    IdleHookSlot slot = q.idleHook;
    if (slot.hook) slot.hook(slot.context);
}

void PumpBackend(Queue& q) {
    CurrentBackend().PumpEvents(q.tid);
}

// Returns the previous hook so that the caller can put it back; a null hook turns idle calls off.
IdleHookSlot SetThreadIdleHook(IdleHook hook, void* context) {
    Queue& q = ThisQueue();
    IdleHookSlot old = q.idleHook;
    q.idleHook = IdleHookSlot{hook, context};
    return old;
}

} // namespace qx::ui

extern "C" {

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    using namespace qx::ui;
    if (!hWnd) return PostThreadMessageW(ThisTid(), Msg, wParam, lParam);
    // Targets are gathered under UserMutex and posted to after it is released. The shared pointers
    // keep each queue valid even if its thread ends in between.
    std::vector<std::pair<HWND, std::shared_ptr<Queue>>> targets;
    POINT pt;
    {
        UserLock l(UserMutex());
        pt = G().cursorPos;
        if (hWnd == HWND_BROADCAST) {
            for (Wnd* w : G().desktop->children)
                if (w->queue) targets.emplace_back(w->handle, w->queue);
        } else {
            Wnd* w = FindOrFail(hWnd);
            if (!w) return FALSE;
            if (!w->queue) return TRUE; // the desktop takes nothing
            targets.emplace_back(hWnd, w->queue);
        }
    }
    BOOL ok = TRUE;
    for (auto& [h, q] : targets) {
        MSG m = MakeMsg(h, Msg, wParam, lParam);
        m.pt = pt;
        // One refused post does not stop a broadcast; the remaining windows still get the message
        // and the result is FALSE.
        if (!PostToQueue(*q, m)) ok = FALSE;
    }
    return ok;
}

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
    using namespace qx::ui;
    auto q = QueueOfThread(idThread);
    if (!q) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    MSG m = MakeMsg(nullptr, Msg, wParam, lParam);
    m.pt = CursorNow();
    return PostToQueue(*q, m) ? TRUE : FALSE;
}

void WINAPI PostQuitMessage(int nExitCode) {
    using namespace qx::ui;
    Queue& q = ThisQueue();
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        // Quit is a flag rather than a posted message, so the quota cannot refuse it. Two calls
        // before a retrieval yield one WM_QUIT with the later exit code.
        q.quit = true;
        q.quitCode = nExitCode;
        MarkQueueLocked(q, QS_POSTMESSAGE);
    }
    WakeQueueThread(q);
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
    using namespace qx::ui;
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Filter f;
    if (!BuildFilter(f, hWnd, wMsgFilterMin, wMsgFilterMax, wRemoveMsg)) return FALSE;
    Queue& q = ThisQueue();
    // Pumping comes before the look, so events the backend queues here can be returned by this
    // same call.
    PumpBackend(q);
    uint64_t gen = 0;
    if (!PeekOnce(q, f, (wRemoveMsg & PM_REMOVE) != 0, lpMsg, &gen)) return FALSE;
    Retrieved(q, *lpMsg);
    return TRUE;
}

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
    using namespace qx::ui;
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    Filter f;
    if (!BuildFilter(f, hWnd, wMsgFilterMin, wMsgFilterMax, 0)) return -1;
    Queue& q = ThisQueue();
    bool idleDone = false;
    for (;;) {
        PumpBackend(q);
        uint64_t gen = 0;
        if (PeekOnce(q, f, true, lpMsg, &gen)) {
            Retrieved(q, *lpMsg);
            return lpMsg->message == WM_QUIT ? 0 : 1;
        }
        // The idle hook runs at most once per call. The queue is then examined again, since the
        // hook may have posted something.
        if (!idleDone && q.idleHook.hook) {
            idleDone = true;
            RunIdleHook(q);
            continue;
        }
        std::unique_lock<std::mutex> wl(qx::WaitLock());
        // Tested under the lock that the wait releases, so a post is either seen here or wakes the
        // wait. A sent message also sends the loop back, to be handled by PeekOnce.
        if (q.generation != gen || !q.sent.empty()) continue;
        uint64_t deadline = NextMatchingTimer(q, f);
        if (deadline <= NowMs()) continue;
        WaitOnQueue(wl, q, deadline);
    }
}

DWORD WINAPI MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* pHandles, DWORD dwMilliseconds,
                                         DWORD dwWakeMask, DWORD dwFlags) {
    using namespace qx::ui;
    // One result value is kept for the queue itself: with MAXIMUM_WAIT_OBJECTS at 64, at most 63
    // handles are accepted and WAIT_OBJECT_0 + 63 can still mean input.
    if (nCount > MAXIMUM_WAIT_OBJECTS - 1 || (nCount && !pHandles) ||
        (dwFlags & ~(DWORD)(MWMO_WAITALL | MWMO_ALERTABLE | MWMO_INPUTAVAILABLE))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // These references keep the objects alive during the wait.
    std::vector<std::shared_ptr<qx::Waitable>> objects;
    for (DWORD i = 0; i < nCount; ++i) {
        auto o = qx::LookupHandleAs<qx::Waitable>(pHandles[i]);
        if (!o) return WAIT_FAILED;
        objects.push_back(std::move(o));
    }
    Queue& q = ThisQueue();
    const DWORD tid = ThisTid();
    const bool waitAll = (dwFlags & MWMO_WAITALL) != 0;
    const bool anyInput = (dwFlags & MWMO_INPUTAVAILABLE) != 0;
    // Sent messages never end the wait by themselves; they are handled at the top of each round.
    const DWORD mask = dwWakeMask & QS_ALLINPUT & ~(DWORD)QS_SENDMESSAGE;
    uint64_t deadline = dwMilliseconds == INFINITE ? UINT64_MAX : NowMs() + dwMilliseconds;
    bool idleDone = false;
    for (;;) {
        HandleIncomingSent(q);
        PumpBackend(q);
        {
            std::unique_lock<std::mutex> wl(qx::WaitLock());
            uint64_t now = NowMs();
            // With MWMO_INPUTAVAILABLE anything still queued is enough. Otherwise only what
            // arrived since the last look counts, so a message peeked at but not removed does not
            // end the wait.
            DWORD bits = anyInput ? q.Present(now) : q.changed;
            if (!anyInput)
                for (auto& t : q.timers)
                    if (t.due <= now && t.due > q.timerLook) bits |= QS_TIMER;
            bool queueReady = (bits & mask) != 0;
            if (waitAll) {
                bool all =
                    std::all_of(objects.begin(), objects.end(), [&](const std::shared_ptr<qx::Waitable>& o) {
                        return o->IsSignaledFor(tid);
                    });
                if (all && (queueReady || nCount == 0)) {
                    DWORD result = WAIT_OBJECT_0;
                    // The objects are acquired in the same lock hold that found them all signaled,
                    // so none is taken unless all can be. The first abandoned one determines the
                    // result.
                    for (DWORD i = 0; i < nCount; ++i) {
                        objects[i]->Acquire(tid);
                        if (objects[i]->TakeAbandoned() && result == WAIT_OBJECT_0)
                            result = WAIT_ABANDONED_0 + i;
                    }
                    return nCount == 0 ? WAIT_OBJECT_0 : result;
                }
            } else {
                // Handles come before input and the lowest index wins. With two handles, results 0
                // and 1 name them and 2 means the queue.
                for (DWORD i = 0; i < nCount; ++i) {
                    if (!objects[i]->IsSignaledFor(tid)) continue;
                    objects[i]->Acquire(tid);
                    return objects[i]->TakeAbandoned() ? WAIT_ABANDONED_0 + i : WAIT_OBJECT_0 + i;
                }
                if (queueReady) return WAIT_OBJECT_0 + nCount;
            }
            if (now >= deadline) return WAIT_TIMEOUT;
            // A message sent since the top of the round must be handled before sleeping, or its
            // sender would stay blocked.
            if (!q.sent.empty()) continue;
            if (idleDone || !q.idleHook.hook) {
                uint64_t until = deadline;
                if (mask & QS_TIMER) {
                    uint64_t t = q.NextTimerDue();
                    if (t > now) until = std::min(until, t);
                }
                WaitOnQueue(wl, q, until);
                continue;
            }
        }
        // The hook runs outside the lock and once per call; everything is tested again afterwards.
        idleDone = true;
        RunIdleHook(q);
    }
}

DWORD WINAPI MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                       DWORD dwMilliseconds, DWORD dwWakeMask) {
    return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask,
                                       fWaitAll ? MWMO_WAITALL : 0);
}

BOOL WINAPI WaitMessage() {
    // With no handles, WAIT_OBJECT_0 + 0 is the queue's own result.
    return MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, 0) == WAIT_OBJECT_0 ? TRUE : FALSE;
}

DWORD WINAPI GetQueueStatus(UINT flags) {
    using namespace qx::ui;
    Queue& q = ThisQueue();
    std::lock_guard<std::mutex> wl(qx::WaitLock());
    DWORD present = q.Present(NowMs()) & flags;
    // The low word holds what is new, the high word all that is present. After one post, a first
    // call shows QS_POSTMESSAGE in both words and a second call only in the high one. All change
    // bits are cleared, even those outside flags.
    DWORD fresh = q.changed & present;
    q.changed = 0;
    return MAKELONG(fresh, present);
}

LONG WINAPI GetMessageTime() {
    using namespace qx::ui;
    return (LONG)ThisQueue().last.time;
}

DWORD WINAPI GetMessagePos() {
    using namespace qx::ui;
    const POINT& p = ThisQueue().last.pt;
    // Each coordinate is cut to a signed 16-bit half, so an x of -5 is stored as 0xFFFB.
    return (DWORD)MAKELONG((SHORT)p.x, (SHORT)p.y);
}

} // extern "C"
