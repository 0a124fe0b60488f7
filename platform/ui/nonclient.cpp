// The non-client area: its layout from the styles with the classic
// metrics, and hit testing.
#include "ui/wm_internal.h"

#include <algorithm>

namespace qx::ui {

// Pure calculation: every rectangle is relative to the window's own top left corner, and r is the
// space still free, cut down in a fixed order of frame, caption, menu, edges and scroll bars.
// Reordering the steps moves each later part. A part that is not laid out keeps its initial value,
// which callers test with RectEmpty.
NcLayout ComputeNcLayout(DWORD style, DWORD exStyle, int menuHeight, int width, int height) {
    NcLayout L;
    L.window = RECT{0, 0, std::max(0, width), std::max(0, height)};
    RECT r = L.window;
    L.thick = (style & WS_THICKFRAME) != 0;
    if (L.thick)
        L.frame = kThickFrame;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        L.frame = kDlgFrame;
    else if (style & WS_BORDER)
        L.frame = kBorder;
    r.left += L.frame;
    r.top += L.frame;
    r.right -= L.frame;
    r.bottom -= L.frame;
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask must match; a plain
    // nonzero test would give a caption to a window with only a border.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
        int ch = tool ? kSmallCaption : kCaption;
        // The caption rectangle stops one pixel short of the height taken from r, which leaves a
        // separating line at y equal to caption.bottom.
        L.caption = RECT{r.left, r.top, r.right, r.top + ch - 1};
        r.top += ch;
        if (style & WS_SYSMENU) {
            int bw = tool ? 13 : 16, bh = tool ? 11 : 14;
            int top = L.caption.top + 2;
            RECT close{L.caption.right - 2 - bw, top, L.caption.right - 2, top + bh};
            L.closeBox = close;
            // Either style reserves both boxes. With caption.right at 200 and 16 pixel boxes,
            // close spans 182 to 198, maximize 164 to 180 and minimize 148 to 164, with no gap
            // between the last two.
            if (!tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
                L.maxBox = RECT{close.left - 2 - bw, top, close.left - 2, top + bh};
                L.minBox = RECT{L.maxBox.left - bw, top, L.maxBox.left, top + bh};
            } else if (!tool && (exStyle & WS_EX_CONTEXTHELP)) {
                L.helpBox = RECT{close.left - 2 - bw, top, close.left - 2, top + bh};
            }
            if (!tool && !(exStyle & WS_EX_DLGMODALFRAME))
                L.sysBox =
                    RECT{L.caption.left + 1, L.caption.top + 1, L.caption.left + 17, L.caption.top + 17};
        }
    }
    if (menuHeight > 0 && !(style & WS_CHILD)) {
        L.menu = RECT{r.left, r.top, r.right, std::min(r.bottom, r.top + menuHeight)};
        r.top = L.menu.bottom;
    }
    // The two edge styles add up when both are set.
    int edge = ((exStyle & WS_EX_CLIENTEDGE) ? kEdge : 0) + ((exStyle & WS_EX_STATICEDGE) ? 1 : 0);
    r.left += edge;
    r.top += edge;
    r.right -= edge;
    r.bottom -= edge;
    // A minimized window gets an empty client rectangle at the corner reached so far, and returns
    // before any scroll bar is placed.
    if (style & WS_MINIMIZE) {
        L.client = RECT{r.left, r.top, r.left, r.top};
        return L;
    }
    // A bar that does not fit is left out, while the style bit stays set, so test the rectangle
    // and not the style.
    if ((style & WS_VSCROLL) && r.right - r.left >= kScrollBar) {
        L.vscroll = RECT{r.right - kScrollBar, r.top, r.right, r.bottom};
        r.right -= kScrollBar;
    }
    if ((style & WS_HSCROLL) && r.bottom - r.top >= kScrollBar) {
        L.hscroll = RECT{r.left, r.bottom - kScrollBar, r.right, r.bottom};
        r.bottom -= kScrollBar;
        // The vertical bar first took the full height, so it is shortened here and the corner
        // becomes the grip. For a 100 by 80 area and bars of 16, the vertical bar ends at y 64 and
        // the grip covers 84,64 to 100,80.
        if (!RectEmpty(L.vscroll)) {
            L.vscroll.bottom = r.bottom;
            L.grip = RECT{L.vscroll.left, L.hscroll.top, L.vscroll.right, L.hscroll.bottom};
        }
    }
    // Frames and edges can exceed a tiny window; clamping keeps the client size from going
    // negative.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    L.client = r;
    return L;
}

// Only the window's size is passed on, so moving a window does not change its layout. The menu
// height counts only while a menu is attached.
NcLayout LayoutOf(const Wnd* w) {
    return ComputeNcLayout(w->style, w->exStyle, w->Menu() ? w->menuBarHeight : 0,
                           w->window.right - w->window.left, w->window.bottom - w->window.top);
}

void SetMenuBarHeight(HWND hwnd, int height) {
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w || w->menuBarHeight == height) return;
        w->menuBarHeight = std::max(0, height);
    }
    // Called after the lock is released, because SetWindowPos sends messages to the window.
    // SWP_FRAMECHANGED makes it recompute the client area although position and size stay the
    // same.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int NcHitTest(HWND hwnd, POINT screen) {
    UserLock l(UserMutex());
    Wnd* w = Find(hwnd);
    if (!w) return HTERROR;
    RECT wr = WindowRectScreen(w);
    if (!RectContains(wr, screen)) return HTNOWHERE;
    POINT p{screen.x - wr.left, screen.y - wr.top};
    RECT cl = RectOffset(ClientRectScreen(w), -wr.left, -wr.top);
    // The client area is tested before the computed parts, so it wins wherever the two overlap.
    if (RectContains(cl, p)) return HTCLIENT;
    NcLayout L = LayoutOf(w);
    int W = wr.right - wr.left, H = wr.bottom - wr.top;
    bool inFrame = p.x < L.frame || p.y < L.frame || p.x >= W - L.frame || p.y >= H - L.frame;
    if (inFrame) {
        if (!L.thick || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return HTBORDER;
        // Corners reach along the edges beyond the frame's thickness so they are easier to grab.
        // If kCaption were 18 and the frame 4, a point at 10,2 would give HTTOPLEFT and one at
        // 30,2 in a wide window HTTOP.
        const int corner = kCaption + L.frame;
        bool left = p.x < corner, right = p.x >= W - corner, top = p.y < corner, bottom = p.y >= H - corner;
        if (p.y < L.frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= H - L.frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < L.frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    // The comparison includes caption.bottom, so the separating line below the caption also counts
    // as caption.
    if (!RectEmpty(L.caption) && p.y >= L.caption.top && p.y <= L.caption.bottom) {
        if (RectContains(L.closeBox, p)) return HTCLOSE;
        if (RectContains(L.maxBox, p)) return HTMAXBUTTON;
        if (RectContains(L.minBox, p)) return HTMINBUTTON;
        if (RectContains(L.helpBox, p)) return HTHELP;
        if (RectContains(L.sysBox, p)) return HTSYSMENU;
        return HTCAPTION;
    }
    if (RectContains(L.menu, p)) return HTMENU;
    if (RectContains(L.vscroll, p)) return HTVSCROLL;
    if (RectContains(L.hscroll, p)) return HTHSCROLL;
    if (RectContains(L.grip, p)) return L.thick ? HTBOTTOMRIGHT : HTGROWBOX;
    // What is left, such as the client edge, belongs to no part above.
    return HTBORDER;
}

} // namespace qx::ui
