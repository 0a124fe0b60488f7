// Painting the non-client area in the classic look: frame, caption with
// its buttons, menu bar, standard scroll bars; and the mouse tracking of
// the caption buttons.
#include "ui/gdi_seam.h"
#include "ui/wm_internal.h"

#include <algorithm>

namespace qx::ui {

namespace {

// Set and cleared by TrackCaptionButton on the thread that runs its loop, hence thread-local.
thread_local HWND pressedCaptionWindow = nullptr;
// The hit code of the button DrawCaption draws pushed. It drops to 0 while the mouse is off the
// button, though the tracking still goes on.
thread_local int pressedCaptionHit = 0;

} // namespace

// Visibility is read under the lock, but the painting starts after its release, as PaintNonClient
// takes the lock itself. Region 1 is the WM_NCPAINT value for the whole frame.
void RepaintFrame(HWND hwnd) {
    bool visible;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        visible = w && IsDrawable(w);
    }
    if (visible) PaintNonClient(hwnd, (HRGN)1);
}

namespace {

// What PaintNonClient copies from the window under the user lock, so that the drawing can run
// without the lock and without touching the Wnd.
struct NcState {
    NcLayout L;
    DWORD style = 0, ex = 0;
    bool active = false, enabled = true, noClose = false;
    std::u16string text;
    HMENU menu = nullptr;
    HICON icon = nullptr;
    ScrollBarState hbar, vbar;
    RECT windowScreen{}, clientInWindow{};
    const MenuBarHooks* hooks = nullptr;
};

// The brush belongs to the system and must not be deleted.
void FillSys(HDC dc, const RECT& r, int color) {
    if (!RectEmpty(r)) FillRect(dc, &r, GetSysColorBrush(color));
}

// A band of the given thickness just inside r.
void FillBand(HDC dc, const RECT& r, int width, int color) {
    if (width <= 0) return;
    FillSys(dc, RECT{r.left, r.top, r.right, r.top + width}, color);
    FillSys(dc, RECT{r.left, r.bottom - width, r.right, r.bottom}, color);
    // The sides run between the top and bottom strips, so no corner is filled twice: in a
    // rectangle 50 high with a width of 2 they go from 2 to 48.
    FillSys(dc, RECT{r.left, r.top + width, r.left + width, r.bottom - width}, color);
    FillSys(dc, RECT{r.right - width, r.top + width, r.right, r.bottom - width}, color);
}

void DrawFrame(HDC dc, const NcState& s) {
    RECT r = s.L.window;
    if (s.L.frame >= kDlgFrame) {
        // The raised edge is two pixels wide and BF_ADJUST shrinks r past it, so the band takes
        // the rest of the frame: a frame of 4 leaves a band of 2. Only a sizing frame shows the
        // active state in its colour.
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        int band = s.L.frame - 2;
        int color = s.L.thick ? (s.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER) : COLOR_3DFACE;
        FillBand(dc, r, band, color);
    } else if (s.L.frame == kBorder) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
}

void DrawCaption(HDC dc, const NcState& s) {
    const NcLayout& L = s.L;
    if (RectEmpty(L.caption)) return;
    bool tool = (s.ex & WS_EX_TOOLWINDOW) != 0;
    FillSys(dc, L.caption, s.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // The line between the caption and what lies below it.
    FillSys(dc, RECT{L.caption.left, L.caption.bottom, L.caption.right, L.caption.bottom + 1}, COLOR_3DFACE);
    int textLeft = L.caption.left + 2;
    if (!RectEmpty(L.sysBox)) {
        if (s.icon) DrawIconEx(dc, L.sysBox.left, L.sysBox.top, s.icon, 16, 16, 0, nullptr, DI_NORMAL);
        textLeft = L.sysBox.right + 2;
    }
    int textRight = L.caption.right - 2;
    // The leftmost button present bounds the text, whatever the order: with the caption ending at
    // 200 and boxes starting at 182 and 150, the text ends at 148.
    for (const RECT* b : {&L.closeBox, &L.maxBox, &L.minBox, &L.helpBox})
        if (!RectEmpty(*b)) textRight = std::min(textRight, (int)b->left - 2);
    if (!s.text.empty() && textRight > textLeft) {
        HFONT font =
            CreateFontW(tool ? -11 : -11, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma");
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(s.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT tr{textLeft, L.caption.top, textRight, L.caption.bottom};
        DrawTextW(dc, s.text.c_str(), (int)s.text.size(), &tr,
                  DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The font must leave the DC before it is deleted.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    int pressed = pressedCaptionHit;
    // The four hit codes passed in are nonzero, so a pressed value of 0 pushes no button.
    auto button = [&](const RECT& box, UINT kind, int hit, bool enabled) {
        if (RectEmpty(box)) return;
        RECT b = box;
        UINT state = kind | (pressed == hit ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
        DrawFrameControl(dc, &b, DFC_CAPTION, state);
    };
    button(L.closeBox, DFCS_CAPTIONCLOSE, HTCLOSE, !s.noClose);
    // A box can be laid out though its style bit is missing; it is then drawn greyed.
    button(L.maxBox, (s.style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX, HTMAXBUTTON,
           (s.style & WS_MAXIMIZEBOX) != 0);
    button(L.minBox, (s.style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN, HTMINBUTTON,
           (s.style & WS_MINIMIZEBOX) != 0);
    button(L.helpBox, DFCS_CAPTIONHELP, HTHELP, true);
}

} // namespace

// Works in three steps: copy the state under the lock, build the clip, then draw in window
// coordinates. A clip of null or 1 means the whole frame; another value is a region in screen
// coordinates. A window whose client area fills it has nothing to paint.
void PaintNonClient(HWND hwnd, HRGN clip) {
    NcState s;
    {
        UserLock l(UserMutex());
        Wnd* w = Find(hwnd);
        if (!w) return;
        if (w->window.left == w->client.left && w->window.top == w->client.top &&
            w->window.right == w->client.right && w->window.bottom == w->client.bottom)
            return;
        s.L = LayoutOf(w);
        s.style = w->style;
        s.ex = w->exStyle;
        // A child window's caption (a document window inside its frame)
        // shows active only while its top-level window's does.
        s.active = w->activeFrame && (!w->IsChild() || RootOf(w)->activeFrame);
        s.enabled = w->Enabled();
        s.noClose = (w->cls->style & CS_NOCLOSE) != 0;
        s.text = w->text;
        s.menu = w->Menu();
        // Small icons come before big ones because the caption draws at 16 by 16. If all four are
        // null, DrawCaption leaves the box without a picture.
        s.icon = w->iconSmall      ? w->iconSmall
                 : w->cls->hIconSm ? w->cls->hIconSm
                 : w->iconBig      ? w->iconBig
                                   : w->cls->hIcon;
        s.hbar = w->hbar;
        s.vbar = w->vbar;
        s.windowScreen = WindowRectScreen(w);
        // Both rectangles share one origin: a window at (100, 100) with its client area at (104,
        // 123) gives (4, 23).
        s.clientInWindow = RectOffset(w->client, -w->window.left, -w->window.top);
        s.hooks = G().menuHooks;
    }
    // The frame only: never draw over the client area.
    Region client(s.clientInWindow);
    Region area;
    bool limited = clip && (ULONG_PTR)clip > 1;
    if (limited) {
        if (!RegionFromHrgn(clip, area)) return;
        // From screen to window coordinates, which the window DC uses.
        area.Offset(-s.windowScreen.left, -s.windowScreen.top);
    }
    HDC dc = AcquireDC(hwnd, DCX_WINDOW | DCX_CLIPSIBLINGS, limited ? &area : nullptr, &client);
    if (!dc) return;
    DrawFrame(dc, s);
    DrawCaption(dc, s);
    if (!RectEmpty(s.L.menu)) {
        FillSys(dc, s.L.menu, COLOR_MENU);
        // The hook runs outside the user lock; without one the bar stays a plain band.
        if (s.hooks && s.hooks->paint && s.menu) s.hooks->paint(hwnd, s.menu, dc, s.L.menu, s.active);
    }
    int edge = ((s.ex & WS_EX_CLIENTEDGE) ? kEdge : 0) + ((s.ex & WS_EX_STATICEDGE) ? 1 : 0);
    if (edge) {
        RECT inner = s.clientInWindow;
        // The sunken edge goes around the client area and its scroll bars together, so the
        // rectangle is stretched over them first.
        if (!RectEmpty(s.L.vscroll)) inner.right = s.L.vscroll.right;
        if (!RectEmpty(s.L.hscroll)) inner.bottom = s.L.hscroll.bottom;
        RECT r{inner.left - edge, inner.top - edge, inner.right + edge, inner.bottom + edge};
        // BF_ADJUST moves r inwards, so that a static edge, if there is one too, lands inside this
        // one.
        if (s.ex & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        if (s.ex & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    }
    DrawScrollBar(dc, s.L.vscroll, true, s.vbar, s.enabled, PressedScrollPart(hwnd, true));
    DrawScrollBar(dc, s.L.hscroll, false, s.hbar, s.enabled, PressedScrollPart(hwnd, false));
    if (!RectEmpty(s.L.grip)) {
        RECT g = s.L.grip;
        // The grip shows only where the window can be sized; otherwise the corner is plain.
        if (s.L.thick && !(s.style & WS_MAXIMIZE))
            DrawFrameControl(dc, &g, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        else
            FillSys(dc, g, COLOR_3DFACE);
    }
    ReleaseWindowDC(dc);
}

// ScrollThumb gives offsets along the bar, from its top or left end; part turns them into
// rectangles, so one path serves both directions.
void DrawScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& s, bool enabled,
                   ScrollPart pressed) {
    if (RectEmpty(bar)) return;
    int thumbStart, thumbLength, trackStart, trackLength;
    ScrollThumb(bar, vertical, s, &thumbStart, &thumbLength, &trackStart, &trackLength);
    // A page covering the whole range leaves nothing to scroll: with 0 to 99, a page of 100 greys
    // the arrows and a page of 10 does not. The 64-bit sum keeps a range across all of int from
    // overflowing.
    bool scrollable = s.max > s.min && (long long)s.page < (long long)s.max - s.min + 1;
    bool active = enabled && scrollable;
    auto part = [&](int from, int to) {
        return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                        : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
    };
    int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    // The arrows take what the track leaves: with a length of 100 and a track of 68 from 16, the
    // second arrow runs from 84 to 100.
    RECT up = part(0, trackStart), down = part(trackStart + trackLength, length);
    UINT upState = (vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT) |
                   (pressed == ScrollPart::LineUp ? DFCS_PUSHED | DFCS_FLAT : 0) |
                   (!active || (s.disabledArrows & ESB_DISABLE_LTUP) ? DFCS_INACTIVE : 0);
    UINT downState = (vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT) |
                     (pressed == ScrollPart::LineDown ? DFCS_PUSHED | DFCS_FLAT : 0) |
                     (!active || (s.disabledArrows & ESB_DISABLE_RTDN) ? DFCS_INACTIVE : 0);
    DrawFrameControl(dc, &up, DFC_SCROLL, upState);
    DrawFrameControl(dc, &down, DFC_SCROLL, downState);
    // The track: the classic light dither, shown as its mean colour; the
    // pressed page area darkens.
    COLORREF hi = GetSysColor(COLOR_3DHILIGHT), face = GetSysColor(COLOR_3DFACE);
    // Averaged channel by channel, so that no carry spills into the next colour: 255 and 192 give
    // 223.
    COLORREF light = RGB((GetRValue(hi) + GetRValue(face)) / 2, (GetGValue(hi) + GetGValue(face)) / 2,
                         (GetBValue(hi) + GetBValue(face)) / 2);
    HBRUSH track = CreateSolidBrush(light);
    RECT t = part(trackStart, trackStart + trackLength);
    FillRect(dc, &t, track);
    DeleteObject(track);
    // Without a thumb there are no page areas to darken either.
    if (thumbLength) {
        if (pressed == ScrollPart::PageUp) FillSys(dc, part(trackStart, thumbStart), COLOR_3DDKSHADOW);
        if (pressed == ScrollPart::PageDown)
            FillSys(dc, part(thumbStart + thumbLength, trackStart + trackLength), COLOR_3DDKSHADOW);
        RECT th = part(thumbStart, thumbStart + thumbLength);
        DrawEdge(dc, &th, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
}

// Runs its own message loop from the press to the release and sends the system command only if the
// button is still pressed at the end.
void TrackCaptionButton(HWND hwnd, int hit) {
    SetCapture(hwnd);
    pressedCaptionWindow = hwnd;
    pressedCaptionHit = hit;
    RepaintFrame(hwnd);
    POINT last{};
    // Gives the command a position even if the loop ends before a mouse message comes.
    GetCursorPos(&last);
    MSG m;
    while (NextTrackingMessage(hwnd, m)) {
        bool nc = m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK;
        if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) || nc) {
            // The message's pt is in screen coordinates for client and non-client messages alike,
            // unlike their lParam.
            last = m.pt;
            int now = NcHitTest(hwnd, last) == hit ? hit : 0;
            // Repaints only when the mouse crosses the button's border, not on each move.
            if (now != pressedCaptionHit) {
                pressedCaptionHit = now;
                RepaintFrame(hwnd);
            }
            // Tested after the hit is updated, so the place of the release decides.
            if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
            continue;
        }
        // Messages other than the mouse's still reach their windows, so their handlers may move
        // the capture or destroy hwnd; hence the checks after the loop.
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // Must be read before the reset below.
    bool inside = pressedCaptionHit == hit;
    pressedCaptionWindow = nullptr;
    pressedCaptionHit = 0;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!IsWindow(hwnd)) return;
    // Draws the button up again before the command runs.
    RepaintFrame(hwnd);
    if (!inside) return;
    WPARAM cmd = 0;
    switch (hit) {
    case HTCLOSE:
        cmd = SC_CLOSE;
        break;
    case HTMINBUTTON:
        cmd = SC_MINIMIZE;
        break;
    case HTMAXBUTTON:
        cmd = IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
        break;
    case HTHELP:
        cmd = SC_CONTEXTHELP;
        break;
    default:
        return;
    }
    // Nothing may use hwnd after this: SC_CLOSE can destroy the window before the call returns.
    SendMessageW(hwnd, WM_SYSCOMMAND, cmd, MAKELPARAM(last.x, last.y));
}

} // namespace qx::ui
