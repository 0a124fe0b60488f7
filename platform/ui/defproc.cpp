// DefWindowProc: the default answers of a window to the messages it gets.
#include "ui/backend.h"
#include "ui/gdi_seam.h"
#include "ui/res_menu_internal.h"
#include "ui/wm_internal.h"

#include <algorithm>
#include <cstring>

namespace qx::ui {

namespace {

// The top-level window whose Alt (or F10) went down with no key or click
// after it: its release opens that window's menu. A release that comes to
// another window (the one that had the key closed meanwhile) opens none.
thread_local HWND altAlone = nullptr;

// Null for a window that is gone, is not a child or is top-level, which ends the climb of messages
// passed from parent to parent. It returns a handle and not the Wnd, as the lock is released on
// return.
HWND ParentOf(HWND hwnd) {
    UserLock l(UserMutex());
    Wnd* w = Find(hwnd);
    if (!w || !w->IsChild() || IsTopLevel(w)) return nullptr;
    return w->parent->handle;
}

// The visible captioned descendants whose caption follows the window's
// activation (document windows drawn active inside their frame).
void CaptionedDescendants(Wnd* w, std::vector<HWND>& out) {
    // The caller must hold the user lock, as this walks the live window tree. A hidden child cuts
    // off its whole subtree.
    for (Wnd* c : w->children) {
        if (!c->Visible()) continue;
        // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
        // plain nonzero test would also take windows with just a border.
        if ((c->style & WS_CAPTION) == WS_CAPTION && c->activeFrame) out.push_back(c->handle);
        CaptionedDescendants(c, out);
    }
}

// The window that stands for the whole frame in the Alt and F10 handling; null when the handle
// names no window.
HWND RootWindow(HWND hwnd) {
    UserLock l(UserMutex());
    Wnd* w = Find(hwnd);
    return w ? RootOf(w)->handle : nullptr;
}

LRESULT NcCalcSize(HWND hwnd, WPARAM wp, LPARAM lp) {
    // lParam points to a NCCALCSIZE_PARAMS when wParam is nonzero and to a bare RECT otherwise; in
    // both cases the window rectangle comes in and the client rectangle goes out in the same
    // place.
    RECT* r = wp ? &((NCCALCSIZE_PARAMS*)lp)->rgrc[0] : (RECT*)lp;
    if (!r) return 0;
    UserLock l(UserMutex());
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // The layout is computed for a window at 0,0 and then moved back. For a window at (100,50) to
    // (500,350) it gets 400 by 300, and a client starting at (4,23) in it ends up starting at
    // (104,73).
    NcLayout L = ComputeNcLayout(w->style, w->exStyle, w->Menu() ? w->menuBarHeight : 0, r->right - r->left,
                                 r->bottom - r->top);
    *r = RectOffset(L.client, r->left, r->top);
    return 0;
}

LRESULT SetText(HWND hwnd, LPCWSTR text) {
    bool caption, top;
    std::u16string copy;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return FALSE;
        w->text = text && !IsAtomArg(text) ? std::u16string(text) : std::u16string();
        // The native title is set after the lock is released, so it needs its own copy of the
        // text.
        copy = w->text;
        caption = (w->style & WS_CAPTION) == WS_CAPTION;
        top = w->parent == G().desktop;
        if (caption) InvalidateLocked(w, nullptr, RDW_INVALIDATE | RDW_FRAME | kRdwFrameOnly);
    }
    if (top) CurrentBackend().SetNativeWindowTitle(hwnd, copy);
    return TRUE;
}

LRESULT GetText(HWND hwnd, WPARAM size, LPWSTR buf) {
    if (!buf || size == 0) return 0;
    UserLock l(UserMutex());
    Wnd* w = Find(hwnd);
    if (!w) {
        buf[0] = 0;
        return 0;
    }
    // size counts the terminator. With size 5, the text "Window" gives n = min(6, 4) = 4, so
    // "Wind" is copied, buf[4] ends it and 4 is returned.
    size_t n = std::min(w->text.size(), (size_t)size - 1);
    std::memcpy(buf, w->text.data(), n * sizeof(WCHAR));
    buf[n] = 0;
    return (LRESULT)n;
}

HCURSOR StandardCursor(LPCWSTR id) {
    return LoadCursorW(nullptr, id);
}

LRESULT SetCursorDefault(HWND hwnd, WPARAM wp, LPARAM lp) {
    // The parent is asked first and a nonzero answer stops here. As the parent's default does the
    // same, the outermost window below the desktop gets the first say.
    if (HWND parent = ParentOf(hwnd))
        if (SendMessageW(parent, WM_SETCURSOR, wp, lp)) return TRUE;
    // The hit code is signed: without the cast to short, HTERROR, which is negative, would miss
    // its case.
    int hit = (short)LOWORD(lp);
    switch (hit) {
    case HTCLIENT: {
        HCURSOR c;
        {
            UserLock l(UserMutex());
            Wnd* w = Find(hwnd);
            c = w ? w->cls->hCursor : nullptr;
        }
        if (c) {
            SetCursor(c);
            return TRUE;
        }
        // Without a class cursor the current one is left alone, so a window can set its own on
        // mouse moves.
        return FALSE;
    }
    case HTLEFT:
    case HTRIGHT:
        SetCursor(StandardCursor(IDC_SIZEWE));
        return TRUE;
    case HTTOP:
    case HTBOTTOM:
        SetCursor(StandardCursor(IDC_SIZENS));
        return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        SetCursor(StandardCursor(IDC_SIZENWSE));
        return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        SetCursor(StandardCursor(IDC_SIZENESW));
        return TRUE;
    case HTERROR:
        return FALSE;
    default:
        SetCursor(StandardCursor(IDC_ARROW));
        return FALSE;
    }
}

// WM_MOVE and WM_SIZE come from here, so a window procedure that keeps WM_WINDOWPOSCHANGED to
// itself won't get them by this route.
void PosChanged(HWND hwnd, const WINDOWPOS* wp) {
    if (!wp) return;
    RECT client;
    DWORD style;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return;
        // Copied under the lock, because the WM_MOVE handler below may move or even destroy the
        // window.
        client = w->client;
        style = w->style;
    }
    if (!(wp->flags & kSwpNoClientMove)) SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if (!(wp->flags & kSwpNoClientSize)) {
        // Minimised is tested first: a window minimised from the maximised state can carry both
        // bits, and must report SIZE_MINIMIZED.
        WPARAM type = (style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                              : SIZE_RESTORED;
        SendMessageW(hwnd, WM_SIZE, type, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    }
}

void PosChanging(HWND hwnd, WINDOWPOS* wp) {
    if (!wp || (wp->flags & SWP_NOSIZE)) return;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
        // Size limits apply to windows with a sizing frame and to plain overlapped ones, which
        // have neither WS_POPUP nor WS_CHILD; other popups and children keep the size asked for.
        if (!((w->style & WS_THICKFRAME) || !(w->style & (WS_POPUP | WS_CHILD)))) return;
    }
    MINMAXINFO mmi = QueryMinMax(hwnd);
    // The upper bound is raised to the lower one if needed, since std::clamp requires them in
    // order. With a minimum of 120 and a maximum of 80 the bounds are 120 and 120, so the minimum
    // wins.
    wp->cx = std::clamp(wp->cx, (int)mmi.ptMinTrackSize.x,
                        std::max((int)mmi.ptMinTrackSize.x, (int)mmi.ptMaxTrackSize.x));
    wp->cy = std::clamp(wp->cy, (int)mmi.ptMinTrackSize.y,
                        std::max((int)mmi.ptMinTrackSize.y, (int)mmi.ptMaxTrackSize.y));
}

LRESULT SysCommand(HWND hwnd, WPARAM wp, LPARAM lp) {
    // The low four bits of a system command carry extra data, such as the sizing edge, and must be
    // masked off before comparing.
    switch (wp & 0xFFF0) {
    case SC_CLOSE:
        SendMessageW(hwnd, WM_CLOSE, 0, 0);
        break;
    case SC_SIZE:
        // The low bits name the edge (WMSZ_); lParam is where the mouse
        // took it.
        TrackSizing(hwnd, (int)(wp & 0xF), POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        break;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        break;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_MAXIMIZE);
        break;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        break;
    case SC_KEYMENU: {
        const MenuBarHooks* hooks;
        HMENU menu;
        {
            UserLock l(UserMutex());
            Wnd* w = Find(hwnd);
            // The hook table and menu are fetched under the lock, but the hook is called after its
            // release, since it may send messages of its own. lp is the character typed with Alt,
            // or 0 when Alt or F10 was tapped alone.
            hooks = G().menuHooks;
            menu = w ? w->Menu() : nullptr;
        }
        if (hooks && hooks->keyMenu) hooks->keyMenu(hwnd, menu, (WCHAR)lp);
        break;
    }
    default:
        break;
    }
    return 0;
}

LRESULT NcButtonDown(HWND hwnd, UINT msg, WPARAM hit, LPARAM lp) {
    POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    bool dbl = msg == WM_NCLBUTTONDBLCLK;
    switch (hit) {
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON:
    case HTHELP:
        // The second press of a double click starts no new tracking.
        if (!dbl) TrackCaptionButton(hwnd, (int)hit);
        break;
    case HTVSCROLL:
    case HTHSCROLL:
        // Both presses of a double click count here, so quick clicks on a scroll bar each take
        // effect.
        TrackStandardScrollBar(hwnd, hit == HTVSCROLL, pt);
        break;
    case HTCAPTION:
        if (dbl) {
            // Reads the style at the moment of the click, so the same gesture maximises a normal
            // window and restores a maximised or minimised one.
            DWORD style = (DWORD)GetWindowLongW(hwnd, GWL_STYLE);
            if (style & WS_MAXIMIZEBOX)
                SendMessageW(hwnd, WM_SYSCOMMAND,
                             (style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lp);
        }
        break;
    case HTSYSMENU:
        if (dbl) SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, lp);
        break;
    // Sent as a system command so that the window procedure can step in. HTLEFT (10) becomes
    // SC_SIZE + 1, HTBOTTOMRIGHT (17) SC_SIZE + 8; SysCommand takes the edge back out of the low
    // four bits.
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The hit-test codes run in the order of the WMSZ_ edges.
        if (!dbl) SendMessageW(hwnd, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + WMSZ_LEFT), lp);
        break;
    case HTMENU: {
        const MenuBarHooks* hooks;
        HMENU menu;
        {
            UserLock l(UserMutex());
            Wnd* w = Find(hwnd);
            hooks = G().menuHooks;
            menu = w ? w->Menu() : nullptr;
        }
        // Unlike the keyboard path, a click needs a menu to land on.
        if (hooks && hooks->mouseDown && menu) hooks->mouseDown(hwnd, menu, pt);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Returns 0 when nothing was painted, which tells the caller that the background is still to be
// erased.
LRESULT EraseBackground(HWND hwnd, HDC dc) {
    HBRUSH brush;
    RECT rc;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return 0;
        brush = w->cls->hbrBackground;
        rc = ClientRectLocal(w);
    }
    if (!brush || !dc) return 0;
    // COLOR_x + 1 in place of a brush names a system colour.
    if ((ULONG_PTR)brush <= 64) brush = GetSysColorBrush((int)(ULONG_PTR)brush - 1);
    FillRect(dc, &rc, brush);
    return 1;
}

// Edit and list box fields get the window colour, other controls the dialog face. The text
// background on the DC is set to match the returned brush, or text would stand in boxes of another
// colour. The brush belongs to the system and must not be deleted.
LRESULT CtlColor(UINT msg, HDC dc) {
    bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    int back = window ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(back));
    return (LRESULT)GetSysColorBrush(back);
}

// Takes packed screen coordinates, or -1 when the request came from the keyboard. The message goes
// to the window itself first; if unhandled it climbs the parents, with wParam still naming this
// window.
void ShowContextMenu(HWND hwnd, LPARAM screen) {
    SendMessageW(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, screen);
}

} // namespace

// altAlone is thread-local, so this must run on the thread that handles the window's keys.
void ForgetLoneAlt() {
    altAlone = nullptr;
}

// Cancels both stages of keyboard menu use: an Alt still waiting for its release, and a menu bar
// already selected.
void WindowManagerGesture() {
    ForgetLoneAlt();
    LeaveSelectedBar();
}

} // namespace qx::ui

// Many answers here send a further message to the window, its parent or its root instead of acting
// directly, so window procedures can step in at each stage. Where the lock is taken, it is dropped
// before anything is sent or painted. Messages with no case return 0.
extern "C" LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    using namespace qx::ui;
    switch (Msg) {
    // The title is stored directly, without a WM_SETTEXT. TRUE lets the creation go on; FALSE
    // would abort it.
    case WM_NCCREATE: {
        auto* cs = (CREATESTRUCTW*)lParam;
        if (cs && cs->lpszName) SetText(hWnd, cs->lpszName);
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return NcCalcSize(hWnd, wParam, lParam);
    case WM_NCHITTEST:
        return NcHitTest(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        PaintNonClient(hWnd, (HRGN)wParam);
        return 0;
    case WM_NCACTIVATE: {
        bool shown;
        std::vector<HWND> following;
        {
            // The new state and the list of children to repaint are taken under the lock; the
            // painting follows outside it, by handle.
            UserLock l(UserMutex());
            Wnd* w = Find(hWnd);
            if (!w) return TRUE;
            w->activeFrame = wParam != 0;
            shown = IsVisibleTree(w);
            // Only a frame that is not itself a child carries its captioned descendants along.
            if (shown && !w->IsChild()) CaptionedDescendants(w, following);
        }
        // A hidden frame is painted, in its new state, when it is shown.
        if (shown) PaintNonClient(hWnd, (HRGN)1);
        for (HWND child : following)
            PaintNonClient(child, (HRGN)1);
        if (!wParam) CloseTransientPopups(hWnd);
        // TRUE lets the change of activation go ahead.
        return TRUE;
    }
    case WM_ERASEBKGND:
        return EraseBackground(hWnd, (HDC)wParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint validate the update region even though nothing is drawn;
        // otherwise WM_PAINT would keep coming back.
        if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_SETTEXT:
        return SetText(hWnd, (LPCWSTR)lParam);
    case WM_GETTEXT:
        return GetText(hWnd, wParam, (LPWSTR)lParam);
    case WM_GETTEXTLENGTH:
        return (LRESULT)WindowTextOf(hWnd).size();
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        return SysCommand(hWnd, wParam, lParam);
    case WM_SETCURSOR:
        return SetCursorDefault(hWnd, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_CONTEXTMENU:
        // The original wParam is passed on, so the ancestor that handles it still learns which
        // window a context menu was asked for.
        if (HWND p = ParentOf(hWnd)) return SendMessageW(p, Msg, wParam, lParam);
        return 0;
    case WM_HELP: {
        HWND up = ParentOf(hWnd);
        // A top-level window has no parent to ask, so help goes to its owner, such as from a
        // dialog to its main window.
        if (!up) up = GetWindow(hWnd, GW_OWNER);
        return up ? SendMessageW(up, WM_HELP, wParam, lParam) : 0;
    }
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_RBUTTONUP carries client coordinates, WM_CONTEXTMENU screen ones. The non-client case
        // below has screen coordinates already.
        ClientToScreen(hWnd, &pt);
        ShowContextMenu(hWnd, MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_NCRBUTTONUP:
        ShowContextMenu(hWnd, lParam);
        return 0;
    case WM_MOUSEACTIVATE:
        if (HWND p = ParentOf(hWnd)) {
            LRESULT r = SendMessageW(p, WM_MOUSEACTIVATE, wParam, lParam);
            // Zero means that the parent has no opinion; a nonzero answer, such as one refusing
            // activation, overrides the default.
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimised window, which gets no focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hWnd);
        return 0;
    case WM_WINDOWPOSCHANGING:
        PosChanging(hWnd, (WINDOWPOS*)lParam);
        return 0;
    case WM_WINDOWPOSCHANGED:
        PosChanged(hWnd, (const WINDOWPOS*)lParam);
        return 0;
    case WM_SETREDRAW: {
        UserLock l(UserMutex());
        Wnd* w = Find(hWnd);
        if (!w) return 0;
        w->redrawOff = wParam == 0;
        // Switching drawing off drops the pending damage of the tree. Switching it on again
        // invalidates nothing, so the caller has to do that to see its changes.
        if (w->redrawOff) ValidateTree(w);
        return 0;
    }
    case WM_SETFONT: {
        {
            UserLock l(UserMutex());
            Wnd* w = Find(hWnd);
            if (!w) return 0;
            // Stores just the handle, so the font must outlive its use by the window.
            w->font = (HFONT)wParam;
        }
        if (LOWORD(lParam)) InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT: {
        UserLock l(UserMutex());
        Wnd* w = Find(hWnd);
        return w ? (LRESULT)w->font : 0;
    }
    case WM_SETICON:
    case WM_GETICON: {
        UserLock l(UserMutex());
        Wnd* w = Find(hWnd);
        if (!w) return 0;
        // Any type other than ICON_BIG uses the small slot. The reference points into the Wnd and
        // holds only under the lock. Reading and setting both return the icon that was there
        // before.
        HICON& slot = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
        HICON old = slot;
        if (Msg == WM_SETICON) slot = (HICON)lParam;
        return (LRESULT)old;
    }
    case WM_CANCELMODE:
        if (GetCapture() == hWnd) ReleaseCapture();
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        return NcButtonDown(hWnd, Msg, wParam, lParam);
    case WM_KEYDOWN:
        // Another key means that Alt is no longer alone, so its release must not open the menu.
        altAlone = nullptr;
        if (wParam == VK_F1) {
            HELPINFO hi{};
            hi.cbSize = sizeof(hi);
            hi.iContextType = HELPINFO_WINDOW;
            hi.iCtrlId = GetDlgCtrlID(hWnd);
            hi.hItemHandle = hWnd;
            GetCursorPos(&hi.MousePos);
            SendMessageW(hWnd, WM_HELP, 0, (LPARAM)&hi);
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt held down repeats: only its first press counts, so that a
        // click while it is held (ForgetLoneAlt) stays in force.
        if (wParam != VK_MENU)
            altAlone = nullptr;
        else if (!(lParam & (1 << 30)))
            altAlone = RootWindow(hWnd);
        // Bit 29 is set while Alt is down. The close command goes to the root, so Alt+F4 works
        // with the focus in a child control.
        if (wParam == VK_F4 && (lParam & (1 << 29))) {
            SendMessageW(RootWindow(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (wParam == VK_F10) {
            // F10 arrives as a system key even without Alt. With Shift it asks for the context
            // menu, alone it arms the menu like a tapped Alt.
            if (GetKeyState(VK_SHIFT) < 0)
                ShowContextMenu(hWnd, (LPARAM)-1);
            else
                altAlone = RootWindow(hWnd);
        }
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (wParam == VK_APPS) {
            ShowContextMenu(hWnd, (LPARAM)-1);
        } else if ((wParam == VK_MENU || wParam == VK_F10) && altAlone && altAlone == RootWindow(hWnd)) {
            // Cleared before the command is sent, since the menu may handle further messages
            // before SendMessageW returns.
            altAlone = nullptr;
            SendMessageW(RootWindow(hWnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_IME_CHAR:
        // A character the input method composed (or text input without a
        // key) becomes an ordinary one; wParam is its UTF-16 unit.
        return SendMessageW(hWnd, WM_CHAR, wParam, lParam);
    case WM_SYSCHAR:
        altAlone = nullptr;
        // Bit 29 tells that Alt was held; the character travels in lParam and reaches the menu
        // hook as the mnemonic to look for.
        if (lParam & (1 << 29)) SendMessageW(RootWindow(hWnd), WM_SYSCOMMAND, SC_KEYMENU, (LPARAM)wParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return CtlColor(Msg, (HDC)wParam);
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        // -1 tells the list box to carry out its own default action for the key.
        return -1;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_NOTIFYFORMAT:
        return NFR_UNICODE;
    default:
        break;
    }
    UINT activate;
    {
        UserLock l(UserMutex());
        // The activation message has a number held at run time, so it can't be a case label and is
        // compared after the switch.
        activate = G().activateMsg;
    }
    // The second test matters while activateMsg is 0: WM_NULL is 0 too and would otherwise
    // activate the window.
    if (Msg == activate && activate) {
        ActivateWindow(hWnd, (int)wParam);
        return 0;
    }
    return 0;
}
