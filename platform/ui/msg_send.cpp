// Sending messages: direct calls on the window's own thread, a blocking
// hand-over to another thread otherwise. A thread that waits for a reply
// keeps handling messages sent to it, so two threads sending to each other
// do not deadlock.
#include "ui/backend.h"
#include "ui/wm_internal.h"

#include <algorithm>

namespace qx::ui {

namespace {

constexpr uint64_t kHungAfterMs = 5000;

// A snapshot of the window taken under UserMutex, so the procedure can be called without the lock.
// When valid is set, a null queue means a window that takes no messages, such as the desktop.
struct SendTarget {
    WNDPROC proc = nullptr;
    DWORD tid = 0;
    std::shared_ptr<Queue> queue;
    bool valid = false;
};

SendTarget Resolve(HWND hwnd) {
    SendTarget t;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hwnd);
    if (!w) return t;
    t.valid = true;
    t.proc = w->proc;
    t.tid = w->tid;
    t.queue = w->queue;
    return t;
}

LRESULT CallDirect(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // A window without a procedure of its own gets the default handling.
    return proc ? proc(hwnd, msg, wp, lp) : DefWindowProcW(hwnd, msg, wp, lp);
}

void Receive(Queue& q, const std::shared_ptr<SentMessage>& sm) {
    WNDPROC proc = nullptr;
    bool ok = false;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(sm->hwnd);
        // The window may have been destroyed since the message was sent, so it is looked up again;
        // if it is gone the sender gets 0.
        if (w && w->tid == q.tid) {
            proc = w->proc;
            ok = true;
        }
    }
    // A stack, because a procedure may retrieve messages and so receive another sent one before it
    // returns. The raw pointer stays valid because the caller holds a reference to sm throughout.
    q.receiving.push_back(sm.get());
    LRESULT r = ok ? CallDirect(proc, sm->hwnd, sm->msg, sm->wParam, sm->lParam) : 0;
    q.receiving.pop_back();
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        // An answer already given through ReplyMessage stands, and the procedure's return value is
        // then dropped.
        if (!sm->replied) {
            sm->result = r;
            sm->replied = true;
        }
    }
    qx::WakeWaiters();
}

// Copies handles rather than pointers, so a broadcast can run without the lock and a window
// destroyed midway is simply not found.
std::vector<HWND> TopLevelWindows() {
    UserLock l(UserMutex());
    std::vector<HWND> out;
    for (Wnd* w : G().desktop->children)
        out.push_back(w->handle);
    return out;
}

} // namespace

bool HandleIncomingSent(Queue& q) {
    bool any = false;
    for (;;) {
        std::shared_ptr<SentMessage> sm;
        {
            std::lock_guard<std::mutex> wl(qx::WaitLock());
            if (q.sent.empty()) break;
            sm = q.sent.front();
            // Removed before it is handled, so a nested retrieval inside the procedure takes the
            // next message and not this one again. started tells a sender that times out that it
            // is too late to withdraw the message.
            q.sent.pop_front();
            sm->started = true;
            q.lastLook = NowMs();
        }
        any = true;
        Receive(q, sm);
    }
    return any;
}

bool SendAcross(const std::shared_ptr<Queue>& target, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT flags,
                DWORD timeout, LRESULT* result) {
    *result = 0;
    if (!target) return true; // a window without a queue (the desktop) answers 0
    auto me = ThisQueueShared();
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->msg = msg;
    sm->wParam = wp;
    sm->lParam = lp;
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        // A target that has ended counts as an answer of 0, not as a failure.
        if (!target->alive) return true;
        // A sleeping thread is not hung, however old its last look is. For a running one the limit
        // is exclusive: last look at 10000 passes at 15000 and fails at 15001.
        if ((flags & SMTO_ABORTIFHUNG) && !target->waiting && NowMs() - target->lastLook > kHungAfterMs) {
            SetLastError(ERROR_TIMEOUT);
            return false;
        }
        target->sent.push_back(sm);
        MarkQueueLocked(*target, QS_SENDMESSAGE);
    }
    WakeQueueThread(*target);
    // Fixed once, so handling incoming messages during the wait does not extend the timeout.
    uint64_t deadline = timeout == INFINITE ? UINT64_MAX : NowMs() + timeout;
    for (;;) {
        std::shared_ptr<SentMessage> incoming;
        {
            std::unique_lock<std::mutex> wl(qx::WaitLock());
            for (;;) {
                // The reply is tested before the deadline, so an answer that arrives just in time
                // is not lost. alive is tested too, since a thread that ends will never answer.
                if (sm->replied || !target->alive) {
                    *result = sm->result;
                    return true;
                }
                // Handling messages sent to this thread is what breaks the deadlock of two threads
                // sending to each other. SMTO_BLOCK gives that up.
                if (!(flags & SMTO_BLOCK) && !me->sent.empty()) {
                    incoming = me->sent.front();
                    me->sent.pop_front();
                    incoming->started = true;
                    break;
                }
                uint64_t now = NowMs();
                if (now >= deadline) {
                    // A message not yet started is withdrawn and never reaches the window. One
                    // already started runs to its end, kept alive by the receiver's reference, and
                    // its result goes unused.
                    if (!sm->started) {
                        auto& s = target->sent;
                        s.erase(std::remove(s.begin(), s.end(), sm), s.end());
                    }
                    sm->abandoned = true;
                    SetLastError(ERROR_TIMEOUT);
                    return false;
                }
                if (deadline == UINT64_MAX)
                    qx::WaitCondition().wait(wl);
                else
                    qx::WaitCondition().wait_for(wl, std::chrono::milliseconds(deadline - now));
            }
        }
        // Called after the lock is released, since the procedure may itself send or post.
        Receive(*me, incoming);
    }
}

LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return SendMessageW(hwnd, msg, wp, lp);
}

// Characters of the US layout, as TranslateMessage produces them.
WCHAR KeyToChar(const Queue& q, UINT vk) {
    bool shift = (q.keys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (q.keys[VK_CONTROL] & 0x80) != 0;
    bool alt = (q.keys[VK_MENU] & 0x80) != 0;
    bool caps = (q.keys[VK_CAPITAL] & 0x01) != 0;
    // Ctrl alone gives control codes: A becomes 65 - 65 + 1 = 1 and Z becomes 26. Ctrl with Alt
    // falls through to the ordinary characters.
    if (ctrl && !alt) {
        if (vk >= 'A' && vk <= 'Z') return (WCHAR)(vk - 'A' + 1);
        switch (vk) {
        case VK_OEM_4:
            return 0x1B;
        case VK_OEM_5:
            return 0x1C;
        case VK_OEM_6:
            return 0x1D;
        case VK_RETURN:
            return 0x0A;
        case VK_BACK:
            return 0x7F;
        case VK_SPACE:
            return u' ';
        default:
            return 0;
        }
    }
    // Shift and Caps Lock cancel each other. Without either, A is 65 + 32 = 97, a lower-case a.
    if (vk >= 'A' && vk <= 'Z') return (WCHAR)((shift != caps) ? vk : vk + 32);
    // The digit indexes the string of shifted characters: Shift+2 picks index 2, the @ sign.
    if (vk >= '0' && vk <= '9') return shift ? (WCHAR)u")!@#$%^&*("[vk - '0'] : (WCHAR)vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return (WCHAR)(u'0' + (vk - VK_NUMPAD0));
    struct Pair {
        UINT vk;
        WCHAR plain, shifted;
    };
    static const Pair pairs[] = {
        {VK_SPACE, u' ', u' '},
        {VK_RETURN, u'\r', u'\r'},
        {VK_BACK, 8, 8},
        {VK_TAB, 9, 9},
        {VK_ESCAPE, 27, 27},
        {VK_MULTIPLY, u'*', u'*'},
        {VK_ADD, u'+', u'+'},
        {VK_SUBTRACT, u'-', u'-'},
        {VK_DECIMAL, u'.', u'.'},
        {VK_DIVIDE, u'/', u'/'},
        {VK_OEM_1, u';', u':'},
        {VK_OEM_PLUS, u'=', u'+'},
        {VK_OEM_COMMA, u',', u'<'},
        {VK_OEM_MINUS, u'-', u'_'},
        {VK_OEM_PERIOD, u'.', u'>'},
        {VK_OEM_2, u'/', u'?'},
        {VK_OEM_3, u'`', u'~'},
        {VK_OEM_4, u'[', u'{'},
        {VK_OEM_5, u'\\', u'|'},
        {VK_OEM_6, u']', u'}'},
        {VK_OEM_7, u'\'', u'"'},
    };
    for (const Pair& p : pairs)
        if (p.vk == vk) return shift ? p.shifted : p.plain;
    return 0;
}

} // namespace qx::ui

extern "C" {

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    using namespace qx::ui;
    if (hWnd == HWND_BROADCAST) {
        for (HWND h : TopLevelWindows())
            SendMessageW(h, Msg, wParam, lParam);
        return 0;
    }
    SendTarget t = Resolve(hWnd);
    if (!t.valid) return 0;
    // On the window's own thread the procedure runs at once as a plain nested call, bypassing the
    // queue.
    if (t.tid == ThisTid()) return CallDirect(t.proc, hWnd, Msg, wParam, lParam);
    LRESULT r = 0;
    // The return value can be ignored, because r is 0 when no answer came.
    SendAcross(t.queue, hWnd, Msg, wParam, lParam, SMTO_NORMAL, INFINITE, &r);
    return r;
}

LRESULT WINAPI SendMessageTimeoutW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags,
                                   UINT uTimeout, PDWORD_PTR lpdwResult) {
    using namespace qx::ui;
    if (hWnd == HWND_BROADCAST) {
        // The timeout applies to each window separately, so three unresponsive windows at 100 ms
        // can take about 300 ms. Individual results are dropped.
        for (HWND h : TopLevelWindows())
            SendMessageTimeoutW(h, Msg, wParam, lParam, fuFlags, uTimeout, nullptr);
        if (lpdwResult) *lpdwResult = 0;
        return TRUE;
    }
    SendTarget t = Resolve(hWnd);
    if (!t.valid) return 0;
    LRESULT r = 0;
    // The timeout does not apply on the caller's own thread; the call lasts as long as the
    // procedure does.
    if (t.tid == ThisTid()) {
        r = CallDirect(t.proc, hWnd, Msg, wParam, lParam);
    } else if (!SendAcross(t.queue, hWnd, Msg, wParam, lParam, fuFlags, uTimeout, &r)) {
        return 0;
    }
    if (lpdwResult) *lpdwResult = (DWORD_PTR)r;
    return TRUE;
}

BOOL WINAPI SendNotifyMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    using namespace qx::ui;
    if (hWnd == HWND_BROADCAST) {
        for (HWND h : TopLevelWindows())
            SendNotifyMessageW(h, Msg, wParam, lParam);
        return TRUE;
    }
    SendTarget t = Resolve(hWnd);
    if (!t.valid) return FALSE;
    // Only a window of another thread is notified without waiting; on the same thread the
    // procedure has finished before this returns.
    if (t.tid == ThisTid()) {
        CallDirect(t.proc, hWnd, Msg, wParam, lParam);
        return TRUE;
    }
    if (!t.queue) return TRUE;
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hWnd;
    sm->msg = Msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    // Nobody waits for this message, so the reference in the target's list is what keeps it alive.
    // InSendMessageEx reports the flag as ISMEX_NOTIFY.
    sm->notify = true;
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        if (!t.queue->alive) return TRUE;
        t.queue->sent.push_back(sm);
        MarkQueueLocked(*t.queue, QS_SENDMESSAGE);
    }
    WakeQueueThread(*t.queue);
    return TRUE;
}

BOOL WINAPI InSendMessage() {
    using namespace qx::ui;
    return ThisQueue().receiving.empty() ? FALSE : TRUE;
}

DWORD WINAPI InSendMessageEx(LPVOID) {
    using namespace qx::ui;
    Queue& q = ThisQueue();
    if (q.receiving.empty()) return ISMEX_NOSEND;
    // The last entry is the innermost message, the one whose procedure is running now.
    SentMessage* sm = q.receiving.back();
    std::lock_guard<std::mutex> wl(qx::WaitLock());
    DWORD r = sm->notify ? ISMEX_NOTIFY : ISMEX_SEND;
    if (sm->replied) r |= ISMEX_REPLIED;
    return r;
}

BOOL WINAPI ReplyMessage(LRESULT lResult) {
    using namespace qx::ui;
    Queue& q = ThisQueue();
    if (q.receiving.empty()) return FALSE;
    SentMessage* sm = q.receiving.back();
    {
        std::lock_guard<std::mutex> wl(qx::WaitLock());
        // The first reply wins. The sender is released while the procedure goes on running, and
        // Receive later leaves this result alone.
        if (!sm->replied) {
            sm->result = lResult;
            sm->replied = true;
        }
    }
    qx::WakeWaiters();
    return TRUE;
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!lpPrevWndFunc) return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
    using namespace qx::ui;
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        // Only a live timer's own procedure is called.
        Queue& q = ThisQueue();
        TIMERPROC proc = nullptr;
        {
            std::lock_guard<std::mutex> wl(qx::WaitLock());
            for (auto& t : q.timers)
                if (t.hwnd == lpMsg->hwnd && t.id == lpMsg->wParam && (LPARAM)t.proc == lpMsg->lParam)
                    proc = t.proc;
        }
        // Called after WaitLock is released, so the procedure can use the queue, for instance to
        // post a message.
        if (proc) proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, TickNow());
        return 0;
    }
    if (!lpMsg->hwnd) return 0;
    WNDPROC proc;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(lpMsg->hwnd);
        if (!w) return 0;
        // A procedure runs only on its window's own thread; a message for another thread's window
        // is refused.
        if (w->tid != ThisTid()) {
            SetLastError(ERROR_MESSAGE_SYNC_ONLY);
            return 0;
        }
        proc = w->proc;
    }
    LRESULT r = CallDirect(proc, lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    if (lpMsg->message == WM_PAINT) {
        // A procedure that did not validate would get WM_PAINT forever.
        UserLock l(UserMutex());
        // Looked up again because the procedure may have destroyed the window. If painting is
        // still pending, its whole paint state is cleared.
        if (Wnd* w = Find(lpMsg->hwnd)) {
            if (w->paintPending) {
                w->update.Clear();
                w->internalPaint = false;
                w->erase = false;
                RecountPaint(w);
            }
        }
    }
    return r;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
    using namespace qx::ui;
    if (!lpMsg) return FALSE;
    UINT m = lpMsg->message;
    // Releasing a key produces no character but still counts as translated.
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return (m == WM_KEYUP || m == WM_SYSKEYUP) ? TRUE : FALSE;
    Queue& q = ThisQueue();
    WCHAR ch = 0;
    const MSG& k = q.lastKeyMsg;
    // Only when every field matches, time included, is this the key last taken from input, whose
    // own character can be used. For other messages, such as posted ones, KeyToChar works it out
    // from the US layout.
    if (q.lastKeyChar && k.hwnd == lpMsg->hwnd && k.message == m && k.wParam == lpMsg->wParam &&
        k.lParam == lpMsg->lParam && k.time == lpMsg->time) {
        ch = q.lastKeyChar;
    } else {
        ch = KeyToChar(q, (UINT)lpMsg->wParam);
    }
    if (!ch) return TRUE;
    MSG c = *lpMsg;
    c.message = m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    c.wParam = ch;
    // PeekOnce looks at posted messages before input, so the character arrives ahead of the next
    // key.
    PostToQueue(q, c);
    return TRUE;
}

UINT WINAPI RegisterWindowMessageW(LPCWSTR lpString) {
    using namespace qx::ui;
    // The atom test must come before lpString[0] is read, because an atom passed as a pointer does
    // not address a string.
    if (!lpString || IsAtomArg(lpString) || !lpString[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return NameAtom(lpString, true);
}

} // extern "C"
