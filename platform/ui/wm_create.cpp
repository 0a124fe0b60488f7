// Creating and destroying windows.
#include "ui/backend.h"
#include "ui/wm_internal.h"

#include <algorithm>

namespace qx::ui {

namespace {

// Creates windows, sends them their first messages and takes them apart again. CreateWindowExW
// makes the table entry under UserMutex, then leaves the lock to run the hook, the backend and the
// window procedure; as a handler may destroy the window meanwhile, it keeps the handle and looks
// it up again in each later locked block. DestroyWindow moves focus and capture away, sends
// WM_DESTROY from parents to children and hands over to FinalDestroy, which sends WM_NCDESTROY
// from children to parents and frees the entries. destroySent and destroyUnderWay keep the two
// from repeating each other's work.
int cascade = 0;

// The windows of a subtree, parents before children.
void PreOrder(Wnd* w, std::vector<HWND>& out) {
    out.push_back(w->handle);
    for (Wnd* c : w->children)
        PreOrder(c, out);
}

// Sends WM_NCDESTROY to a window and its children (children first) and
// removes them from the table.
void FinalDestroy(HWND h) {
    std::vector<HWND> kids;
    bool sendDestroy = false;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(h);
        if (!w) return;
        for (Wnd* c : w->children)
            kids.push_back(c->handle);
        sendDestroy = !w->destroySent; // created during WM_DESTROY of an ancestor
        // From here DestroyWindow on this window returns at once, so a handler cannot start a
        // second teardown. After DestroyWindow's own loop destroySent was already true, and no
        // second WM_DESTROY goes out.
        w->destroySent = w->destroyUnderWay = true;
    }
    if (sendDestroy) SendMessageW(h, WM_DESTROY, 0, 0);
    for (HWND k : kids)
        FinalDestroy(k);
    // Late children (created while the subtree was dying).
    for (;;) {
        // The first child is looked up anew on each turn, because handlers can add children while
        // others go.
        HWND late = nullptr;
        {
            UserLock l(UserMutex());
            Wnd* w = Find(h);
            if (w && !w->children.empty()) late = w->children.front()->handle;
        }
        if (!late) break;
        FinalDestroy(late);
    }
    SendMessageW(h, WM_NCDESTROY, 0, 0);
    bool native = false;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(h);
        if (!w) return;
        // Read before Unlink and DeleteWnd take the window out of the tree; the backend call
        // itself waits until the lock is released.
        native = IsTopLevel(w) && w->parent == G().desktop;
        ForgetWindowState(w);
        PurgeWindowMessages(w);
        if (w->paintPending) {
            // With no painting due, RecountPaint can take the window off its queue's paintCount
            // before the entry goes.
            w->update.Clear();
            w->internalPaint = false;
            RecountPaint(w);
        }
        Unlink(w);
        FreeSurface(w);
        // Pairs with the increment in CreateWindowExW; UnregisterClassW refuses the class until
        // the count is back at zero.
        w->cls->windows--;
        DeleteWnd(w);
    }
    if (native) CurrentBackend().DestroyNativeWindow(h);
}

} // namespace

void SendParentNotify(HWND hwnd, WPARAM wp, LPARAM lp, const POINT* screen) {
    HWND cur = hwnd;
    for (;;) {
        HWND parent;
        LPARAM arg = lp;
        {
            UserLock l(UserMutex());
            Wnd* w = Find(cur);
            // The flags tested are those of the reporting window, so a parent with
            // WS_EX_NOPARENTNOTIFY still gets the message but passes it no further.
            if (!w || !w->IsChild() || (w->exStyle & WS_EX_NOPARENTNOTIFY) || !w->parent) return;
            parent = w->parent->handle;
            if (screen) {
                // Worked out for each receiver: screen point (150, 120) over a client area that
                // starts at (100, 100) is sent as (50, 20).
                RECT pc = ClientRectScreen(w->parent);
                arg = MAKELPARAM(screen->x - pc.left, screen->y - pc.top);
            }
        }
        SendMessageW(parent, WM_PARENTNOTIFY, wp, arg);
        cur = parent;
    }
}

CreateHookSlot SetThreadCreateHook(CreateHook hook, void* context) {
    Queue& q = ThisQueue();
    CreateHookSlot old = q.createHook;
    q.createHook = CreateHookSlot{hook, context};
    return old;
}

} // namespace qx::ui

extern "C" {

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X,
                            int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
    using namespace qx::ui;
    auto queue = ThisQueueShared();
    HWND hwnd;
    bool topLevel;
    // dwStyle gains bits below; the CREATESTRUCTW and the final minimise, maximise and show steps
    // go by what the caller asked for.
    DWORD requested = dwStyle;
    {
        UserLock l(UserMutex());
        auto& g = G();
        auto cls = FindClass(lpClassName, hInstance);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        Wnd* parent = g.desktop;
        HWND owner = nullptr, ownerChild = nullptr;
        if (hWndParent == HWND_MESSAGE) {
            parent = g.messageRoot;
        } else if (dwStyle & WS_CHILD) {
            if (!hWndParent) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            parent = FindOrFail(hWndParent);
            if (!parent) return nullptr;
        } else if (hWndParent) {
            Wnd* o = FindOrFail(hWndParent);
            if (!o) return nullptr;
            // The owner is a top-level window: for a pop-up made with a combo box in a dialog,
            // owner is the dialog and ownerChild the combo box, which DestroyWindow uses to choose
            // when the pop-up goes. Naming the desktop gives no owner.
            if (o != g.desktop) owner = RootOf(o)->handle;
            if (owner && owner != hWndParent) ownerChild = hWndParent;
        }
        bool child = (dwStyle & WS_CHILD) && parent != g.desktop && parent != g.messageRoot;
        // Neither child nor pop-up means an overlapped window, which gets a caption in any case.
        // WS_CAPTION contains WS_DLGFRAME, so this must come before the edge test, which then sets
        // WS_EX_WINDOWEDGE.
        if (!(dwStyle & (WS_CHILD | WS_POPUP))) dwStyle |= WS_CLIPSIBLINGS | WS_CAPTION;
        if ((dwExStyle & WS_EX_DLGMODALFRAME) || (dwStyle & (WS_DLGFRAME | WS_THICKFRAME)))
            dwExStyle |= WS_EX_WINDOWEDGE;
        else
            dwExStyle &= ~(DWORD)WS_EX_WINDOWEDGE;

        if (!(dwStyle & (WS_CHILD | WS_POPUP))) {
            SIZE screen = CurrentBackend().ScreenSize();
            if (X == CW_USEDEFAULT) {
                // Steps of 26 pixels repeat after ten windows: 0, 26, up to 234, then 0 again. A
                // default X replaces Y as well, whatever was passed.
                int step = 26 * (cascade++ % 10);
                X = step;
                Y = step;
            }
            if (nWidth == CW_USEDEFAULT) {
                nWidth = screen.cx * 3 / 4;
                nHeight = screen.cy * 3 / 4;
            }
        } else {
            if (X == CW_USEDEFAULT) X = Y = 0;
            if (nWidth == CW_USEDEFAULT) nWidth = nHeight = 0;
        }
        if (Y == CW_USEDEFAULT) Y = 0;
        if (nHeight == CW_USEDEFAULT) nHeight = 0;
        nWidth = std::max(nWidth, 0);
        nHeight = std::max(nHeight, 0);

        // The failing returns of this locked block lie above, so no half-made entry has to be
        // undone.
        Wnd* w = NewWnd();
        hwnd = w->handle;
        w->cls = cls;
        cls->windows++;
        // The window starts hidden and restored; MinMaximize and ShowWindow apply these states at
        // the end, once WM_CREATE has succeeded.
        w->style = dwStyle & ~(DWORD)(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
        w->exStyle = dwExStyle;
        w->owner = owner;
        w->ownerChild = ownerChild;
        w->proc = cls->proc;
        w->hInstance = hInstance;
        w->id = (UINT_PTR)hMenu;
        w->extra.assign((size_t)cls->cbWndExtra, 0);
        w->tid = ThisTid();
        w->queue = queue;
        w->window = RECT{X, Y, X + nWidth, Y + nHeight};
        w->client = w->window;
        w->normal = w->window;
        w->hbar.initialised = (dwStyle & WS_HSCROLL) != 0;
        w->vbar.initialised = (dwStyle & WS_VSCROLL) != 0;
        w->parent = parent;
        LinkAt(w, parent, child || parent == g.messageRoot ? HWND_BOTTOM : HWND_TOP);
        if (owner) {
            // An owned window stays above its owner.
            auto& c = g.desktop->children;
            auto me = std::find(c.begin(), c.end(), w);
            auto ow = std::find_if(c.begin(), c.end(), [&](Wnd* s) { return s->handle == owner; });
            // Index 0 is the top. From [A, owner, w] the rotation makes [A, w, owner]: the new
            // window lands just above its owner, and what lay between moves down one. A window
            // already higher stays put.
            if (ow < me) std::rotate(ow, me, me + 1);
        }
        topLevel = parent == g.desktop;
        if (topLevel) EnsureSurface(w);
    }

    CREATESTRUCTW cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent == HWND_MESSAGE ? nullptr : hWndParent;
    cs.cy = nHeight;
    cs.cx = nWidth;
    cs.y = Y;
    cs.x = X;
    cs.style = (LONG)requested;
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;

    CreateHookSlot hook = queue->createHook;
    // Runs before WM_NCCREATE and sees the size as it was before the tracking limits below.
    if (hook.hook) hook.hook(hwnd, &cs, hook.context);

    if ((dwStyle & WS_THICKFRAME) || !(dwStyle & (WS_POPUP | WS_CHILD))) {
        MINMAXINFO mmi = QueryMinMax(hwnd);
        UserLock l(UserMutex());
        if (Wnd* w = Find(hwnd)) {
            // std::clamp needs an upper bound not below the lower one, hence the inner max: with a
            // minimum of 120 and a maximum of 80, a width of 100 becomes 120.
            int cx = std::clamp((int)(w->window.right - w->window.left), (int)mmi.ptMinTrackSize.x,
                                std::max((int)mmi.ptMinTrackSize.x, (int)mmi.ptMaxTrackSize.x));
            int cy = std::clamp((int)(w->window.bottom - w->window.top), (int)mmi.ptMinTrackSize.y,
                                std::max((int)mmi.ptMinTrackSize.y, (int)mmi.ptMaxTrackSize.y));
            w->window.right = w->window.left + cx;
            w->window.bottom = w->window.top + cy;
            w->client = w->normal = w->window;
            cs.cx = cx;
            cs.cy = cy;
            if (IsTopLevel(w)) EnsureSurface(w);
        }
    }
    // The native window comes with the size the limits left, so that it
    // matches the window from the start.
    if (topLevel) {
        RECT r{};
        {
            UserLock l(UserMutex());
            Wnd* w = Find(hwnd);
            if (!w) return nullptr;
            r = w->window;
        }
        CurrentBackend().CreateNativeWindow(hwnd, r, dwStyle, dwExStyle);
    }

    if (!SendMessageW(hwnd, WM_NCCREATE, 0, (LPARAM)&cs)) {
        {
            // Never created: WM_NCDESTROY only.
            UserLock l(UserMutex());
            if (Wnd* w = Find(hwnd)) w->destroySent = true;
        }
        FinalDestroy(hwnd);
        return nullptr;
    }
    RECT rc;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return nullptr;
        rc = w->window;
    }
    // With FALSE the message carries a single rectangle: the window's goes in, in the parent's
    // coordinates, and the client area comes back in it.
    SendMessageW(hwnd, WM_NCCALCSIZE, FALSE, (LPARAM)&rc);
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return nullptr;
        w->client = rc;
    }
    if (SendMessageW(hwnd, WM_CREATE, 0, (LPARAM)&cs) == -1) {
        // WM_NCCREATE was accepted, so the window gets the full sequence, WM_DESTROY included.
        DestroyWindow(hwnd);
        return nullptr;
    }
    RECT client;
    UINT_PTR id;
    bool child;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return nullptr;
        // Read again, because the WM_CREATE handler may have moved or sized the window.
        client = w->client;
        id = w->id;
        child = w->IsChild();
    }
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(client.right - client.left, client.bottom - client.top));
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if (child) SendParentNotify(hwnd, MAKEWPARAM(WM_CREATE, id), (LPARAM)hwnd, nullptr);
    if (!IsWindow(hwnd)) return nullptr;
    // Maximise wins when both bits were given. Placement comes before ShowWindow, so that the
    // window first appears where it belongs.
    if (requested & WS_MAXIMIZE)
        MinMaximize(hwnd, SW_MAXIMIZE);
    else if (requested & WS_MINIMIZE)
        MinMaximize(hwnd, SW_MINIMIZE);
    if (requested & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
    using namespace qx::ui;
    HWND parent = nullptr;
    UINT_PTR id = 0;
    bool child, visible;
    std::vector<HWND> owned, ownedLater;
    {
        UserLock l(UserMutex());
        auto& g = G();
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        if (w == g.desktop || w == g.messageRoot || w->tid != ThisTid()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Only a window whose own destruction is under way is left alone: a
        // child of a dying window (destroyed from its parent's WM_DESTROY, or
        // by the destructor of its object) goes at once, as on Windows.
        if (w->destroyUnderWay) return TRUE;
        child = w->IsChild();
        visible = w->Visible();
        id = w->id;
        if (child) parent = w->parent->handle;
        // Owned windows go first, as on Windows, except those a child of
        // this window made for itself (a combo box's drop-down list): they
        // keep their content until that child's own WM_DESTROY, so that a
        // dialog can still read its controls while it is destroyed.
        for (Wnd* t : g.desktop->children)
            if (t->owner == hWnd && t->tid == w->tid) {
                Wnd* maker = t->ownerChild ? Find(t->ownerChild) : nullptr;
                (maker && IsDescendant(w, maker) ? ownedLater : owned).push_back(t->handle);
            }
    }
    if (child) SendParentNotify(hWnd, MAKEWPARAM(WM_DESTROY, id), (LPARAM)hWnd, nullptr);
    // The parent's handler may have destroyed the window already, which counts as success.
    if (!IsWindow(hWnd)) return TRUE;
    if (visible)
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    // A hidden window may have kept activation; a dying one passes it on or
    // leaves the thread without an active window.
    if (!child && GetActiveWindow() == hWnd) ActivateOtherWindow(hWnd);
    // Focus and capture leave the dying subtree before it gets WM_DESTROY.
    HWND focus = GetFocus();
    if (focus && (focus == hWnd || IsChild(hWnd, focus)))
        SetFocus(child && IsWindow(parent) ? parent : nullptr);
    HWND cap = GetCapture();
    if (cap && (cap == hWnd || IsChild(hWnd, cap))) ReleaseCapture();
    for (HWND o : owned)
        DestroyWindow(o);

    std::vector<HWND> order;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hWnd);
        // Checked a second time, since the messages sent so far ran handlers that may have
        // destroyed the window or begun to.
        if (!w || w->destroyUnderWay) return TRUE;
        // Just the root of the subtree is marked, so a handler can still destroy a child on its
        // own.
        w->destroyUnderWay = true;
        PreOrder(w, order);
    }
    // The loop frees no window itself, so a parent's WM_DESTROY handler can still reach its
    // children; freeing waits for FinalDestroy.
    for (HWND h : order) {
        {
            // Each window gets one WM_DESTROY, also when a handler destroyed
            // part of the subtree first.
            UserLock l(UserMutex());
            Wnd* w = Find(h);
            if (!w || w->destroySent) continue;
            w->destroySent = true;
        }
        SendMessageW(h, WM_DESTROY, 0, 0);
    }
    // What the children left of their pop-ups goes with them.
    for (HWND o : ownedLater)
        if (IsWindow(o)) DestroyWindow(o);
    FinalDestroy(hWnd);
    return TRUE;
}

} // extern "C"
