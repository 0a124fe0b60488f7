// Position, size, z-order and visibility: SetWindowPos and the calls built
// on it, minimise/maximise, placement, coordinates.
#include "ui/backend.h"
#include "ui/wm_internal.h"
#include "win/system.h"
#include "win/work_area.h"

#include <algorithm>

namespace qx::ui {

namespace {

bool IsRoot(const Wnd* w) {
    return w == G().desktop || w == G().messageRoot;
}

bool IsNativeTop(const Wnd* w) {
    return w->parent == G().desktop;
}

// Places a window in its siblings' z-order; owned top-level windows follow
// their owner to the top.
void ZOrderLocked(Wnd* w, HWND after) {
    bool top = IsTopLevel(w);
    if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        if (top) {
            if (after == HWND_TOPMOST)
                w->exStyle |= WS_EX_TOPMOST;
            else
                w->exStyle &= ~(DWORD)WS_EX_TOPMOST;
        }
        after = HWND_TOP;
    }
    if (after == w->handle) return;
    LinkAt(w, w->parent, after);
    if (top && after == HWND_TOP) {
        auto& c = w->parent->children;
        std::vector<Wnd*> owned;
        for (auto it = c.rbegin(); it != c.rend(); ++it) {
            for (Wnd* o = Find((*it)->owner); o; o = Find(o->owner)) {
                if (o == w) {
                    owned.push_back(*it);
                    break;
                }
            }
        }
        for (Wnd* o : owned)
            LinkAt(o, o->parent, HWND_TOP);
    }
}

struct DeferList {
    std::vector<WINDOWPOS> items;
};

std::unordered_map<uintptr_t, DeferList>& Defers() {
    static auto* m = new std::unordered_map<uintptr_t, DeferList>;
    return *m;
}
uintptr_t nextDefer = 0x7D000000;

} // namespace

MINMAXINFO DefaultMinMax(const Wnd* w) {
    MINMAXINFO mmi{};
    SIZE screen = CurrentBackend().ScreenSize();
    int frame = LayoutOf(w).frame;
    // Top-level windows maximise over the work area (the screen less the desktop's panels).
    const RECT work = qx::WorkArea();
    RECT area = work;
    if (!IsTopLevel(w) && w->parent)
        area = RECT{0, 0, w->parent->client.right - w->parent->client.left,
                    w->parent->client.bottom - w->parent->client.top};
    mmi.ptMaxSize = POINT{area.right - area.left + 2 * frame, area.bottom - area.top + 2 * frame};
    mmi.ptMaxPosition = POINT{area.left - frame, area.top - frame};
    mmi.ptMinTrackSize = POINT{kMinTrackX, kMinTrackY};
    mmi.ptMaxTrackSize = POINT{screen.cx + 2 * (kThickFrame + 2), screen.cy + 2 * (kThickFrame + 2)};
    return mmi;
}

MINMAXINFO QueryMinMax(HWND hwnd) {
    MINMAXINFO mmi{};
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return mmi;
        mmi = DefaultMinMax(w);
    }
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, (LPARAM)&mmi);
    return mmi;
}

void MinMaximize(HWND hwnd, int cmd) {
    bool wantMax = cmd == SW_MAXIMIZE;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return;
        if (cmd == SW_RESTORE && (w->style & WS_MINIMIZE) && w->restoreMaximized) wantMax = true;
    }
    MINMAXINFO mmi{};
    if (wantMax) mmi = QueryMinMax(hwnd);
    RECT target;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return;
        bool wasMin = (w->style & WS_MINIMIZE) != 0, wasMax = (w->style & WS_MAXIMIZE) != 0;
        if (!wasMin && !wasMax) w->normal = w->window;
        if (cmd == SW_MINIMIZE) {
            if (wasMin) return;
            w->restoreMaximized = wasMax;
            w->style = (w->style | WS_MINIMIZE) & ~(DWORD)WS_MAXIMIZE;
            NcLayout L = ComputeNcLayout(w->style, w->exStyle, 0, 160, 1000);
            int h = RectEmpty(L.caption) ? 2 * L.frame + 1 : L.caption.bottom + 1 + L.frame;
            POINT pos{-32000, -32000};
            if (!IsTopLevel(w)) pos = POINT{0, (w->parent->client.bottom - w->parent->client.top) - h};
            w->minPos = pos;
            target = RECT{pos.x, pos.y, pos.x + 160, pos.y + h};
        } else if (wantMax) {
            w->style = (w->style | WS_MAXIMIZE) & ~(DWORD)WS_MINIMIZE;
            w->maxPos = mmi.ptMaxPosition;
            target = RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
                          mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
        } else {
            if (!wasMin && !wasMax) return;
            w->style &= ~(DWORD)(WS_MINIMIZE | WS_MAXIMIZE);
            w->restoreMaximized = false;
            target = w->normal;
        }
    }
    SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left,
                 target.bottom - target.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace qx::ui

extern "C" {

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
    using namespace qx::ui;
    WINDOWPOS wp{hWnd, hWndInsertAfter, X, Y, cx, cy, uFlags & ~(kSwpNoClientSize | kSwpNoClientMove)};
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        if (IsRoot(w)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (wp.flags & SWP_NOMOVE) {
            wp.x = w->window.left;
            wp.y = w->window.top;
        }
        if (wp.flags & SWP_NOSIZE) {
            wp.cx = w->window.right - w->window.left;
            wp.cy = w->window.bottom - w->window.top;
        }
        if (w->Visible())
            wp.flags &= ~(UINT)SWP_SHOWWINDOW;
        else
            wp.flags &= ~(UINT)SWP_HIDEWINDOW;
    }
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);
    if (!(wp.flags & SWP_NOSENDCHANGING)) SendMessageW(hWnd, WM_WINDOWPOSCHANGING, 0, (LPARAM)&wp);

    RECT oldWindow, oldClient, newWindow;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hWnd);
        if (!w) return FALSE;
        oldWindow = w->window;
        oldClient = w->client;
        newWindow = RECT{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
        if (wp.flags & SWP_NOMOVE)
            newWindow = RectOffset(newWindow, oldWindow.left - wp.x, oldWindow.top - wp.y);
        if (wp.flags & SWP_NOSIZE) {
            newWindow.right = newWindow.left + (oldWindow.right - oldWindow.left);
            newWindow.bottom = newWindow.top + (oldWindow.bottom - oldWindow.top);
        }
        if (newWindow.right - newWindow.left == oldWindow.right - oldWindow.left &&
            newWindow.bottom - newWindow.top == oldWindow.bottom - oldWindow.top)
            wp.flags |= SWP_NOSIZE;
        if (newWindow.left == oldWindow.left && newWindow.top == oldWindow.top) wp.flags |= SWP_NOMOVE;
        wp.x = newWindow.left;
        wp.y = newWindow.top;
        wp.cx = newWindow.right - newWindow.left;
        wp.cy = newWindow.bottom - newWindow.top;
    }
    RECT newClient;
    if (!(wp.flags & SWP_NOSIZE) || (wp.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p{};
        p.rgrc[0] = newWindow;
        p.rgrc[1] = oldWindow;
        p.rgrc[2] = oldClient;
        p.lppos = &wp;
        SendMessageW(hWnd, WM_NCCALCSIZE, TRUE, (LPARAM)&p);
        newClient = p.rgrc[0];
    } else {
        newClient = RectOffset(oldClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
    }
    bool clientSized = newClient.right - newClient.left != oldClient.right - oldClient.left ||
                       newClient.bottom - newClient.top != oldClient.bottom - oldClient.top;
    bool clientMoved = newClient.left != oldClient.left || newClient.top != oldClient.top;
    if (!clientSized) wp.flags |= kSwpNoClientSize;
    if (!clientMoved) wp.flags |= kSwpNoClientMove;

    bool nativeTop = false, visibleNow = false, wasActive = false;
    RECT screenRect{};
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hWnd);
        if (!w) return FALSE;
        bool zChanged = false;
        w->window = newWindow;
        w->client = newClient;
        if (!(wp.flags & SWP_NOZORDER)) {
            auto& sib = w->parent->children;
            size_t before = (size_t)(std::find(sib.begin(), sib.end(), w) - sib.begin());
            ZOrderLocked(w, wp.hwndInsertAfter);
            zChanged = before != (size_t)(std::find(sib.begin(), sib.end(), w) - sib.begin());
        }
        if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (wp.flags & SWP_HIDEWINDOW) w->style &= ~(DWORD)WS_VISIBLE;
        nativeTop = IsNativeTop(w);
        if (nativeTop && !(wp.flags & SWP_NOSIZE)) EnsureSurface(w);
        visibleNow = w->Visible();
        wasActive = w->queue && w->queue->active == hWnd;
        screenRect = WindowRectScreen(w);
        bool redraw = !(wp.flags & SWP_NOREDRAW);
        bool child = !IsTopLevel(w);
        if (wp.flags & SWP_HIDEWINDOW) {
            ValidateTree(w);
            if (child && redraw) InvalidateParentArea(w, oldWindow);
        } else if (redraw && IsVisibleTree(w)) {
            if (wp.flags & SWP_SHOWWINDOW) {
                InvalidateLocked(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            } else if (child && (!(wp.flags & SWP_NOMOVE) || zChanged)) {
                InvalidateLocked(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
                if (!(wp.flags & SWP_NOMOVE) || !(wp.flags & SWP_NOSIZE)) InvalidateParentArea(w, oldWindow);
            } else {
                if (!(wp.flags & SWP_NOSIZE) || (wp.flags & SWP_FRAMECHANGED))
                    InvalidateLocked(w, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN | kRdwFrameOnly);
                if (clientSized) {
                    bool wide = newClient.right - newClient.left != oldClient.right - oldClient.left;
                    bool tall = newClient.bottom - newClient.top != oldClient.bottom - oldClient.top;
                    UINT cs = w->cls->style;
                    qx::ui::Region exposed(ClientRectLocal(w));
                    if (!((wide && (cs & CS_HREDRAW)) || (tall && (cs & CS_VREDRAW))))
                        exposed.Subtract(
                            RECT{0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top});
                    if (!exposed.Empty()) InvalidateLocked(w, &exposed, RDW_INVALIDATE | RDW_ERASE);
                }
                if (child && !(wp.flags & SWP_NOSIZE)) InvalidateParentArea(w, oldWindow);
            }
        }
    }
    if (nativeTop) {
        Backend& b = CurrentBackend();
        // A window being shown takes its rectangle along, whatever changed it while hidden.
        if (!(wp.flags & SWP_NOMOVE) || !(wp.flags & SWP_NOSIZE) || (wp.flags & SWP_SHOWWINDOW))
            b.MoveNativeWindow(hWnd, screenRect);
        if (wp.flags & SWP_SHOWWINDOW) b.ShowNativeWindow(hWnd, true);
        if (wp.flags & SWP_HIDEWINDOW) b.ShowNativeWindow(hWnd, false);
    }
    if (nativeTop && visibleNow && !(wp.flags & SWP_NOACTIVATE) &&
        ((wp.flags & SWP_SHOWWINDOW) || !(wp.flags & SWP_NOZORDER))) {
        // A window shown active takes the keys too (a window manager may
        // leave them with the window that had them); the back end keeps
        // them where the user works in another program.
        if (ActivateWindow(hWnd, WA_ACTIVE) && (wp.flags & SWP_SHOWWINDOW) && GetActiveWindow() == hWnd &&
            GetWindowThreadProcessId(hWnd, nullptr) == ThisTid())
            CurrentBackend().ForegroundNativeWindow(hWnd);
    }
    // A hidden window that nothing else can replace stays active: a modal
    // dialog hidden while its owner is still disabled hands activation back
    // itself once the owner is enabled again.
    if ((wp.flags & SWP_HIDEWINDOW) && wasActive) ActivateOtherWindow(hWnd, true);
    // Tips over the window or its children are no longer where they belong.
    if (!(wp.flags & SWP_NOMOVE) || !(wp.flags & SWP_NOSIZE) || (wp.flags & SWP_HIDEWINDOW))
        CloseAnchoredPopups(hWnd);

    const UINT none = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    if ((wp.flags & none) != none || (wp.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)))
        SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, (LPARAM)&wp);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL WINAPI BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    using namespace qx::ui;
    bool wasVisible, child, minimized, maximized;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        if (IsRoot(w)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        wasVisible = w->Visible();
        child = !IsTopLevel(w);
        minimized = (w->style & WS_MINIMIZE) != 0;
        maximized = (w->style & WS_MAXIMIZE) != 0;
    }
    UINT flags = SWP_NOSIZE | SWP_NOMOVE;
    bool show = true;
    switch (nCmdShow) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        show = false;
        flags |= SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE:
        MinMaximize(hWnd, SW_MINIMIZE);
        flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWMINIMIZED:
        MinMaximize(hWnd, SW_MINIMIZE);
        flags |= SWP_SHOWWINDOW;
        break;
    case SW_SHOWMAXIMIZED:
        MinMaximize(hWnd, SW_MAXIMIZE);
        flags |= SWP_SHOWWINDOW;
        break;
    case SW_SHOWNA:
        flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWNOACTIVATE:
        if (minimized || maximized) MinMaximize(hWnd, SW_RESTORE);
        flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOW:
        flags |= SWP_SHOWWINDOW;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        if (minimized || maximized) MinMaximize(hWnd, SW_RESTORE);
        flags |= SWP_SHOWWINDOW;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (child) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
    if (show != wasVisible) {
        SendMessageW(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsWindow(hWnd)) return wasVisible;
    }
    SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, flags);
    if ((nCmdShow == SW_MINIMIZE || nCmdShow == SW_FORCEMINIMIZE) && !child && GetActiveWindow() == hWnd)
        ActivateOtherWindow(hWnd);
    return wasVisible ? TRUE : FALSE;
}

HDWP WINAPI BeginDeferWindowPos(int nNumWindows) {
    using namespace qx::ui;
    if (nNumWindows < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    UserLock l(UserMutex());
    uintptr_t h = nextDefer;
    nextDefer += 4;
    Defers()[h].items.reserve((size_t)nNumWindows);
    return (HDWP)h;
}

HDWP WINAPI DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy,
                           UINT uFlags) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    auto it = Defers().find((uintptr_t)hWinPosInfo);
    if (it == Defers().end()) {
        SetLastError(ERROR_INVALID_DWP_HANDLE);
        return nullptr;
    }
    if (!FindOrFail(hWnd)) {
        Defers().erase(it);
        return nullptr;
    }
    auto& items = it->second.items;
    auto same = std::find_if(items.begin(), items.end(), [&](const WINDOWPOS& p) { return p.hwnd == hWnd; });
    WINDOWPOS p{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags};
    if (same == items.end()) {
        items.push_back(p);
    } else {
        // A later call for the same window refines the earlier one.
        if (!(uFlags & SWP_NOMOVE)) {
            same->x = x;
            same->y = y;
            same->flags &= ~(UINT)SWP_NOMOVE;
        }
        if (!(uFlags & SWP_NOSIZE)) {
            same->cx = cx;
            same->cy = cy;
            same->flags &= ~(UINT)SWP_NOSIZE;
        }
        if (!(uFlags & SWP_NOZORDER)) {
            same->hwndInsertAfter = hWndInsertAfter;
            same->flags &= ~(UINT)SWP_NOZORDER;
        }
        same->flags |= uFlags & ~(UINT)(SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    }
    return hWinPosInfo;
}

BOOL WINAPI EndDeferWindowPos(HDWP hWinPosInfo) {
    using namespace qx::ui;
    std::vector<WINDOWPOS> items;
    {
        UserLock l(UserMutex());
        auto it = Defers().find((uintptr_t)hWinPosInfo);
        if (it == Defers().end()) {
            SetLastError(ERROR_INVALID_DWP_HANDLE);
            return FALSE;
        }
        items = std::move(it->second.items);
        Defers().erase(it);
    }
    BOOL ok = TRUE;
    for (auto& p : items)
        if (!SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags)) ok = FALSE;
    return ok;
}

BOOL WINAPI GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl) {
    using namespace qx::ui;
    if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    bool min = (w->style & WS_MINIMIZE) != 0, max = (w->style & WS_MAXIMIZE) != 0;
    lpwndpl->flags = (min && w->restoreMaximized) ? WPF_RESTORETOMAXIMIZED : 0;
    lpwndpl->showCmd = min ? SW_SHOWMINIMIZED : max ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = w->minPos;
    lpwndpl->ptMaxPosition = w->maxPos;
    lpwndpl->rcNormalPosition = (min || max) ? w->normal : w->window;
    return TRUE;
}

BOOL WINAPI SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl) {
    using namespace qx::ui;
    if (!lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool normalNow;
    RECT r = lpwndpl->rcNormalPosition;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        w->normal = r;
        if (lpwndpl->flags & WPF_SETMINPOSITION) w->minPos = lpwndpl->ptMinPosition;
        w->maxPos = lpwndpl->ptMaxPosition;
        w->restoreMaximized = (lpwndpl->flags & WPF_RESTORETOMAXIMIZED) != 0;
        normalNow = !(w->style & (WS_MINIMIZE | WS_MAXIMIZE));
    }
    if (normalNow)
        SetWindowPos(hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hWnd, (int)lpwndpl->showCmd);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    using namespace qx::ui;
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    *lpRect = WindowRectScreen(w);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    using namespace qx::ui;
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    *lpRect = ClientRectLocal(w);
    return TRUE;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
    using namespace qx::ui;
    if (!lpRect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int probe = 4000;
    NcLayout L = ComputeNcLayout(dwStyle & ~(DWORD)(WS_VSCROLL | WS_HSCROLL | WS_MINIMIZE), dwExStyle,
                                 bMenu ? kMenuBar : 0, probe, probe);
    lpRect->left -= L.client.left;
    lpRect->top -= L.client.top;
    lpRect->right += probe - L.client.right;
    lpRect->bottom += probe - L.client.bottom;
    return TRUE;
}

BOOL WINAPI AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu) {
    return AdjustWindowRectEx(lpRect, dwStyle, bMenu, 0);
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    using namespace qx::ui;
    if (!lpPoint) return FALSE;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    RECT c = ClientRectScreen(w);
    lpPoint->x += c.left;
    lpPoint->y += c.top;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    using namespace qx::ui;
    if (!lpPoint) return FALSE;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    if (!w) return FALSE;
    RECT c = ClientRectScreen(w);
    lpPoint->x -= c.left;
    lpPoint->y -= c.top;
    return TRUE;
}

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    POINT from{0, 0}, to{0, 0};
    if (hWndFrom && hWndFrom != G().desktop->handle) {
        Wnd* w = FindOrFail(hWndFrom);
        if (!w) return 0;
        RECT c = ClientRectScreen(w);
        from = POINT{c.left, c.top};
    }
    if (hWndTo && hWndTo != G().desktop->handle) {
        Wnd* w = FindOrFail(hWndTo);
        if (!w) return 0;
        RECT c = ClientRectScreen(w);
        to = POINT{c.left, c.top};
    }
    int dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    SetLastError(ERROR_SUCCESS);
    return MAKELONG((WORD)(SHORT)dx, (WORD)(SHORT)dy);
}

BOOL WINAPI IsIconic(HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = Find(hWnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI IsZoomed(HWND hWnd) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = Find(hWnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL WINAPI FlashWindow(HWND hWnd, BOOL) {
    using namespace qx::ui;
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hWnd);
    return w && w->activeFrame ? TRUE : FALSE;
}

} // extern "C"
