// Keyboard focus, activation, the foreground window, mouse capture and the
// enabled state.
#include "ui/backend.h"
#include "ui/res_menu.h"
#include "ui/wm_internal.h"

#include <algorithm>

namespace qx::ui {

namespace {

// Top-level windows of a thread, in z-order.
std::vector<HWND> ThreadTopLevels(DWORD tid) {
    // Takes no lock, so it has to be called with UserMutex held. Handles are copied out, which
    // lets the caller release the lock before it sends messages to them.
    std::vector<HWND> out;
    for (Wnd* w : G().desktop->children)
        if (w->tid == tid) out.push_back(w->handle);
    return out;
}

// Call it without UserMutex: on the same thread SendMessageW runs the window's procedure, which
// may come straight back into focus and activation calls.
void Deactivate(HWND old, HWND next, bool sameThread) {
    WPARAM wp = MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0);
    if (sameThread) {
        SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageW(old, WM_ACTIVATE, wp, (LPARAM)next);
    } else {
        // Another thread's window learns it lost activation without blocking us.
        SendNotifyMessageW(old, WM_NCACTIVATE, FALSE, 0);
        SendNotifyMessageW(old, WM_ACTIVATE, wp, (LPARAM)next);
    }
}

} // namespace

// Collects the matching popups under the lock and sends WM_CANCELMODE after it is released. A
// visible window of the same thread matches if it is anchored to hwnd or to a descendant of it, or
// if its owner chain reaches hwnd and it looks like a tooltip.
void CloseAnchoredPopups(HWND hwnd) {
    std::vector<HWND> tips;
    {
        UserLock l(UserMutex());
        Wnd* o = Find(hwnd);
        if (!o) return;
        for (Wnd* w : G().desktop->children) {
            if (w == o || w->tid != o->tid || !w->Visible()) continue;
            Wnd* anchor = Find(w->anchor);
            if (anchor && (anchor == o || IsDescendant(o, anchor))) {
                tips.push_back(w->handle);
                continue;
            }
            bool owned = false;
            for (Wnd* a = Find(w->owner); a; a = Find(a->owner))
                if (a == o) {
                    owned = true;
                    break;
                }
            if (!owned) continue;
            const bool tooltip = w->cls && w->cls->name == u"tooltips_class32";
            // Both extended bits must be set. WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so
            // a popup with just a border fails this test too.
            const bool tip =
                (w->exStyle & (WS_EX_TOOLWINDOW | WS_EX_TOPMOST)) == (WS_EX_TOOLWINDOW | WS_EX_TOPMOST) &&
                (w->style & WS_POPUP) && !(w->style & WS_CAPTION);
            if (tooltip || tip) tips.push_back(w->handle);
        }
    }
    for (HWND h : tips)
        SendMessageW(h, WM_CANCELMODE, 0, 0);
}

void CloseTransientPopups(HWND owner) {
    if (!IsWindow(owner)) return;
    CloseAnchoredPopups(owner);
    // A menu of the thread (its owner is one of the thread's windows) goes
    // with the activation.
    EndMenu();
}

// The anchor is kept as a plain handle and looked up again on use, so one that has been destroyed
// simply stops matching in CloseAnchoredPopups.
void SetPopupAnchor(HWND popup, HWND anchor) {
    UserLock l(UserMutex());
    if (Wnd* w = Find(popup)) w->anchor = anchor;
}

// Clears the handles that name exactly this window and sends no messages. It takes no lock
// although the fields are shared, so the caller must hold UserMutex.
void ForgetWindowState(Wnd* w) {
    auto& g = G();
    HWND h = w->handle;
    if (w->queue) {
        if (w->queue->focus == h) w->queue->focus = nullptr;
        if (w->queue->active == h) w->queue->active = nullptr;
    }
    if (g.foreground == h) g.foreground = nullptr;
    if (g.capture == h) g.capture = nullptr;
}

// Works in turns: choose the windows under the lock, tell the old ones without it, check again and
// commit under it, then tell the new one. Between the locked parts window procedures run and may
// change anything, so handles are looked up again.
bool ActivateWindow(HWND hwnd, int how) {
    HWND top, old, oldFg;
    DWORD oldFgTid = 0;
    Queue& q = ThisQueue();
    {
        UserLock l(UserMutex());
        auto& g = G();
        Wnd* w = Find(hwnd);
        if (!w) return false;
        w = RootOf(w);
        if (w->parent != g.desktop) return false;
        top = w->handle;
        // The active window belongs to its thread's queue, so the owning thread must do the work.
        // The lock goes first, because SendMessageW waits for that thread. True here means the
        // request was sent, not that the window became active.
        if (w->tid != ThisTid()) {
            UINT msg = g.activateMsg;
            l.unlock();
            SendMessageW(top, msg, (WPARAM)how, 0);
            return true;
        }
        old = q.active;
        if (old && !Find(old)) old = nullptr;
        oldFg = g.foreground;
        if (Wnd* f = Find(oldFg))
            oldFgTid = f->tid;
        else
            oldFg = nullptr;
        // Already active in this thread: only the foreground mark is renewed, and no activation
        // messages are repeated.
        if (old == top) {
            g.foreground = top;
            return true;
        }
    }
    // Sent while q.active and q.focus still hold the old values: DefDlgProcW answers WM_ACTIVATE
    // by saving GetFocus(), which would find nothing if the focus were cleared first.
    if (old) Deactivate(old, top, true);
    if (oldFg && oldFg != old && oldFgTid != ThisTid()) Deactivate(oldFg, top, false);
    std::vector<HWND> oldApp, newApp;
    {
        UserLock l(UserMutex());
        if (!Find(top)) return false;
        q.active = top;
        G().foreground = top;
        // Key messages already bound to the previous window turn raw again and get their target
        // anew when they are retrieved.
        RebindKeys(q);
        // WM_ACTIVATEAPP goes out only when the foreground comes from another thread or from
        // nowhere. From thread 7 to thread 9, the windows of 7 get FALSE with 9 and those of 9 get
        // TRUE with 7; with no previous foreground window the id is 0.
        if (!oldFg || oldFgTid != ThisTid()) {
            if (oldFg) oldApp = ThreadTopLevels(oldFgTid);
            newApp = ThreadTopLevels(ThisTid());
        }
    }
    for (HWND h : oldApp)
        SendNotifyMessageW(h, WM_ACTIVATEAPP, FALSE, ThisTid());
    for (HWND h : newApp)
        SendMessageW(h, WM_ACTIVATEAPP, TRUE, oldFgTid);
    // This only raises the window; SWP_NOACTIVATE keeps the call from asking for activation again.
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SendMessageW(top, WM_NCACTIVATE, TRUE, 0);
    // q.active is already top here, so a dialog that restores its focus from this message does not
    // start a second activation in SetFocus.
    SendMessageW(top, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(top) ? 1 : 0), (LPARAM)old);
    return true;
}

// Looks for a successor in this thread: first the owner of the leaving window, then the topmost
// usable window. If there is none, the thread may end up with no active window and no focus.
void ActivateOtherWindow(HWND leaving, bool keepWhenAlone) {
    HWND next = nullptr;
    Queue& q = ThisQueue();
    {
        UserLock l(UserMutex());
        auto& g = G();
        auto usable = [&](Wnd* w) {
            return w && w->handle != leaving && w->tid == ThisTid() && w->parent == g.desktop &&
                   w->Visible() && w->Enabled() && !(w->style & WS_MINIMIZE) &&
                   !(w->exStyle & WS_EX_NOACTIVATE);
        };
        Wnd* lw = Find(leaving);
        if (lw && usable(Find(lw->owner))) next = lw->owner;
        // A modal window hidden while its owner is still disabled (the
        // dialog ending) stays active: the activation goes back to that
        // owner once it is enabled again, never to another window the user
        // did not come from.
        if (!next && keepWhenAlone && lw)
            if (Wnd* o = Find(lw->owner); o && o->tid == ThisTid() && o->Visible() && !o->Enabled()) return;
        if (!next)
            for (Wnd* w : g.desktop->children)
                if (usable(w)) {
                    next = w->handle;
                    break;
                }
        // Without a successor, nothing changes if the leaving window was not the active one, or if
        // it still exists and the caller wants it kept.
        if (!next && (q.active != leaving || (keepWhenAlone && lw))) return;
    }
    if (next) {
        ActivateWindow(next, WA_ACTIVE);
        return;
    }
    HWND focus;
    {
        // The state is cleared before the messages go out, so handlers that ask for the active or
        // focus window get null.
        UserLock l(UserMutex());
        q.active = nullptr;
        if (G().foreground == leaving) G().foreground = nullptr;
        focus = q.focus;
        q.focus = nullptr;
        RebindKeys(q);
    }
    if (IsWindow(leaving)) Deactivate(leaving, nullptr, true);
    if (focus && IsWindow(focus)) SendMessageW(focus, WM_KILLFOCUS, 0, 0);
}

// Gives up this thread's activation without choosing a successor. With no live active window it
// returns at once, so a repeated call sends nothing.
void ActivationLeftProgram() {
    HWND active, focus;
    std::vector<HWND> app;
    Queue& q = ThisQueue();
    {
        UserLock l(UserMutex());
        active = Find(q.active) ? q.active : nullptr;
        if (!active) return;
        focus = Find(q.focus) ? q.focus : nullptr;
        q.active = nullptr;
        q.focus = nullptr;
        RebindKeys(q);
        if (G().foreground == active) G().foreground = nullptr;
        app = ThreadTopLevels(ThisTid());
    }
    CloseTransientPopups(active);
    Deactivate(active, nullptr, true);
    for (HWND h : app)
        SendMessageW(h, WM_ACTIVATEAPP, FALSE, 0);
    if (focus && IsWindow(focus)) SendMessageW(focus, WM_KILLFOCUS, 0, 0);
}

} // namespace qx::ui

extern "C" {

HWND WINAPI GetFocus() {
    using namespace qx::ui;
    Queue& q = ThisQueue();
    UserLock l(UserMutex());
    // The stored handle is checked on each read, so a destroyed window reads as no focus.
    return Find(q.focus) ? q.focus : nullptr;
}

HWND WINAPI SetFocus(HWND hWnd) {
    using namespace qx::ui;
    Queue& q = ThisQueue();
    if (!hWnd) {
        HWND old;
        {
            UserLock l(UserMutex());
            old = Find(q.focus) ? q.focus : nullptr;
            q.focus = nullptr;
            RebindKeys(q);
        }
        if (old) SendMessageW(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    HWND top;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return nullptr;
        if (w->tid != ThisTid()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        if (!w->Enabled()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        if (q.focus == hWnd) return hWnd;
        top = RootOf(w)->handle;
    }
    // Activation comes before the focus change. Its handlers may move the focus themselves, as a
    // dialog does, so the old focus is read again below, and if hWnd has it by then no more
    // messages are sent.
    if (GetActiveWindow() != top) ActivateWindow(top, WA_ACTIVE);
    HWND old;
    {
        UserLock l(UserMutex());
        if (!Find(hWnd)) return nullptr;
        old = Find(q.focus) ? q.focus : nullptr;
        if (old == hWnd) return old;
    }
    if (old) SendMessageW(old, WM_KILLFOCUS, (WPARAM)hWnd, 0);
    {
        UserLock l(UserMutex());
        // The WM_KILLFOCUS handler may have destroyed the window that was to get the focus.
        if (!Find(hWnd)) return nullptr;
        q.focus = hWnd;
        RebindKeys(q);
    }
    SendMessageW(hWnd, WM_SETFOCUS, (WPARAM)old, 0);
    return old;
}

HWND WINAPI GetActiveWindow() {
    using namespace qx::ui;
    Queue& q = ThisQueue();
    UserLock l(UserMutex());
    return Find(q.active) ? q.active : nullptr;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
    using namespace qx::ui;
    HWND old = GetActiveWindow();
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return nullptr;
        // ActivateWindow would pass the request on to the other thread; this call refuses it
        // instead. SetForegroundWindow has no such check.
        if (w->tid != ThisTid()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
    }
    ActivateWindow(hWnd, WA_ACTIVE);
    return old;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
    using namespace qx::ui;
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!ActivateWindow(hWnd, WA_ACTIVE)) return FALSE;
    // For a window of another thread, ActivateWindow has only sent a request, so the backend is
    // not called from here.
    if (HWND top = GetAncestor(hWnd, GA_ROOT); top && GetWindowThreadProcessId(top, nullptr) == ThisTid())
        CurrentBackend().ForegroundNativeWindow(top);
    return TRUE;
}

HWND WINAPI GetForegroundWindow() {
    using namespace qx::ui;
    UserLock l(UserMutex());
    return Find(G().foreground) ? G().foreground : nullptr;
}

HWND WINAPI SetCapture(HWND hWnd) {
    using namespace qx::ui;
    if (!hWnd) {
        HWND old = GetCapture();
        ReleaseCapture();
        return old;
    }
    HWND old;
    {
        UserLock l(UserMutex());
        if (!FindOrFail(hWnd)) return nullptr;
        old = Find(G().capture) ? G().capture : nullptr;
        // One capture handle serves all threads. The new holder is stored before the old one is
        // told, so its WM_CAPTURECHANGED handler already sees the change.
        G().capture = hWnd;
    }
    if (old && old != hWnd) SendMessageW(old, WM_CAPTURECHANGED, 0, (LPARAM)hWnd);
    return old;
}

BOOL WINAPI ReleaseCapture() {
    using namespace qx::ui;
    HWND old;
    {
        UserLock l(UserMutex());
        old = Find(G().capture) ? G().capture : nullptr;
        G().capture = nullptr;
    }
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture() {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = Find(G().capture);
    // A capture held by another thread reads as null here, though ReleaseCapture would still clear
    // it.
    return w && w->tid == ThisTid() ? w->handle : nullptr;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    using namespace qx::ui;
    bool wasDisabled;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        wasDisabled = !w->Enabled();
        // Nothing to change. For an enabled window and bEnable TRUE both sides are false, so it
        // returns FALSE and sends no WM_ENABLE.
        if (wasDisabled == !bEnable) return wasDisabled ? TRUE : FALSE;
    }
    // Sent while the window is still enabled, so that it can end its modes first. The handler may
    // destroy the window, hence the second lookup.
    if (!bEnable) SendMessageW(hWnd, WM_CANCELMODE, 0, 0);
    bool dropFocus = false, dropCapture = false;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hWnd);
        if (!w) return wasDisabled ? TRUE : FALSE;
        if (bEnable) {
            w->style &= ~(DWORD)WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
            Wnd* f = w->queue ? Find(w->queue->focus) : nullptr;
            // Focus inside the window is dropped only on its own thread, because SetFocus(nullptr)
            // clears the focus of the calling thread.
            dropFocus = f && w->tid == ThisTid() && (f == w || IsDescendant(w, f));
            Wnd* c = Find(G().capture);
            dropCapture = c && (c == w || IsDescendant(w, c));
        }
    }
    // Both calls send messages, so the locked block only notes what to drop.
    if (dropFocus) SetFocus(nullptr);
    if (dropCapture) ReleaseCapture();
    SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

} // extern "C"
