// The standard scroll bars of a window (WS_HSCROLL / WS_VSCROLL): their
// state, geometry and the mouse tracking that sends WM_HSCROLL/WM_VSCROLL.
#include "ui/wm_internal.h"

#include <algorithm>

namespace qx::ui {

namespace {

// Keeps the range, page and position of a window's own scroll bars, derives their pixel geometry,
// and runs the mouse loop that turns presses and drags into scroll messages. The state lives in
// the Wnd and is touched under the user lock; messages and repaints happen after the lock is
// released, because handlers call back into these functions. Measure is the single source of
// geometry for hit testing, tracking and the thumb values given to other code. The exported
// functions pass SB_CTL requests on to the control and handle the window's bars here.
constexpr UINT_PTR kRepeatTimer = 0xFFFA;
// The first repeat waits longer than the later ones, so that a short click makes a single step.
constexpr UINT kFirstRepeatMs = 250;
constexpr UINT kRepeatMs = 50;
constexpr int kMinThumb = 8;

// The pointer leads into the Wnd, so use it only under the user lock. SB_BOTH and other values
// give null.
ScrollBarState* BarOf(Wnd* w, int bar) {
    if (bar == SB_HORZ) return &w->hbar;
    if (bar == SB_VERT) return &w->vbar;
    return nullptr;
}

// The last position leaves a full page in view: range 0 to 99 with page 10 stops at 90. Pages 0
// and 1 both allow the maximum itself. The inner max keeps the bounds in order, as std::clamp
// requires.
void ClampPos(ScrollBarState& s) {
    int maxPos = s.max - std::max((int)s.page - 1, 0);
    s.pos = std::clamp(s.pos, s.min, std::max(s.min, maxPos));
}

// True if the range holds more than one page: 0 to 99 scrolls with page 99 but not with page 100.
// The sum is done in 64 bits because the span of two ints can overflow an int.
bool Scrollable(const ScrollBarState& s) {
    if (s.max <= s.min) return false;
    long long span = (long long)s.max - s.min + 1;
    return (long long)s.page < span;
}

// Pixel distances along the bar, counted from its top or left end; thick is the size across it.
struct Geometry {
    int length = 0, thick = 0, arrow = 0;
    int trackStart = 0, trackLength = 0;
    int thumbStart = 0, thumbLength = 0; // 0 length: no thumb
};

// Example: a vertical bar 17 wide and 200 high, range 0 to 99, page 10, position 45. The arrows
// take 17 each and the track 166; the thumb is 166 * 10 / 100 = 16 long and starts at 17 + 150 *
// 45 / 90 = 92.
Geometry Measure(const RECT& bar, bool vertical, const ScrollBarState& s) {
    Geometry g;
    g.length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    g.thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    // On a bar too short for two square arrows, each takes half and no track remains.
    g.arrow = std::min(g.thick, g.length / 2);
    g.trackStart = g.arrow;
    g.trackLength = std::max(0, g.length - 2 * g.arrow);
    // Nothing to scroll, or both arrows disabled: the thumb length stays 0, which callers read as
    // no thumb.
    if (!Scrollable(s) || (s.disabledArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH) return g;
    long long span = (long long)s.max - s.min + 1;
    int thumb =
        s.page ? (int)std::max<long long>(kMinThumb, g.trackLength * (long long)s.page / span) : g.thick;
    // A thumb that does not fit the track is left out, not shortened.
    if (thumb > g.trackLength) return g;
    int posRange = s.max - s.min - std::max((int)s.page - 1, 0);
    // During a drag the thumb follows the mouse, even if the program has not yet set the new
    // position.
    int pos = s.tracking ? s.trackPos : s.pos;
    g.thumbLength = thumb;
    g.thumbStart = g.trackStart;
    if (posRange > 0) g.thumbStart += (int)((long long)(g.trackLength - thumb) * (pos - s.min) / posRange);
    return g;
}

int Along(const RECT& bar, bool vertical, POINT p) {
    return vertical ? p.y - bar.top : p.x - bar.left;
}

// The bar's rectangle (window coordinates) and its state, copied.
bool BarInfo(HWND hwnd, bool vertical, RECT* bar, ScrollBarState* state, RECT* windowScreen) {
    UserLock l(UserMutex());
    Wnd* w = Find(hwnd);
    if (!w) return false;
    NcLayout L = LayoutOf(w);
    *bar = vertical ? L.vscroll : L.hscroll;
    *state = vertical ? w->vbar : w->hbar;
    *windowScreen = WindowRectScreen(w);
    // An empty rectangle means the layout has no such bar. Bars of a disabled window do not react
    // either.
    return !RectEmpty(*bar) && w->Enabled();
}

void SetTracking(HWND hwnd, bool vertical, bool tracking, int trackPos) {
    UserLock l(UserMutex());
    // Looked up by handle each time, since a message handler may have destroyed the window during
    // tracking.
    if (Wnd* w = Find(hwnd)) {
        ScrollBarState& s = vertical ? w->vbar : w->hbar;
        s.tracking = tracking;
        s.trackPos = trackPos;
    }
}

// Pressed part drawn by the non-client painter while a bar is tracked.
thread_local ScrollPart pressedPart = ScrollPart::None;
thread_local HWND pressedWindow = nullptr;
thread_local bool pressedVertical = false;

} // namespace

// The state is per thread, so the pressed look shows only when painting runs on the thread that
// tracks.
ScrollPart PressedScrollPart(HWND hwnd, bool vertical) {
    return hwnd == pressedWindow && vertical == pressedVertical ? pressedPart : ScrollPart::None;
}

void ScrollThumb(const RECT& bar, bool vertical, const ScrollBarState& s, int* thumbStart, int* thumbLength,
                 int* trackStart, int* trackLength) {
    Geometry g = Measure(bar, vertical, s);
    *thumbStart = g.thumbStart;
    *thumbLength = g.thumbLength;
    *trackStart = g.trackStart;
    *trackLength = g.trackLength;
}

// The arrows are tested first, so they work without a thumb; the space between them then counts as
// nothing. In the example at Measure, offsets 0 to 16 are LineUp, 17 to 91 PageUp, 92 to 107
// Thumb, 108 to 182 PageDown and the rest LineDown.
ScrollPart ScrollHitPart(const RECT& bar, bool vertical, const ScrollBarState& s, POINT p) {
    if (!RectContains(bar, p)) return ScrollPart::None;
    Geometry g = Measure(bar, vertical, s);
    int a = Along(bar, vertical, p);
    if (a < g.arrow) return ScrollPart::LineUp;
    if (a >= g.length - g.arrow) return ScrollPart::LineDown;
    if (!g.thumbLength) return ScrollPart::None;
    if (a < g.thumbStart) return ScrollPart::PageUp;
    if (a >= g.thumbStart + g.thumbLength) return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

// Runs its own message loop from the press until the button is released or NextTrackingMessage
// returns false. Arrows and track send their code at once and then by timer; the thumb sends
// SB_THUMBTRACK on changes and SB_THUMBPOSITION at the end. Both finish with SB_ENDSCROLL.
void TrackStandardScrollBar(HWND hwnd, bool vertical, POINT screen) {
    RECT bar, wr;
    ScrollBarState s;
    if (!BarInfo(hwnd, vertical, &bar, &s, &wr)) return;
    POINT local{screen.x - wr.left, screen.y - wr.top};
    ScrollPart part = ScrollHitPart(bar, vertical, s, local);
    if (part == ScrollPart::None) return;
    if ((part == ScrollPart::LineUp && (s.disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == ScrollPart::LineDown && (s.disabledArrows & ESB_DISABLE_RTDN)))
        return;
    const UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    WORD code = 0;
    // One set of codes serves both directions, as SB_LINELEFT has the value of SB_LINEUP, and so
    // on. The thumb's codes are chosen where they are sent.
    switch (part) {
    case ScrollPart::LineUp:
        code = SB_LINEUP;
        break;
    case ScrollPart::LineDown:
        code = SB_LINEDOWN;
        break;
    case ScrollPart::PageUp:
        code = SB_PAGEUP;
        break;
    case ScrollPart::PageDown:
        code = SB_PAGEDOWN;
        break;
    default:
        break;
    }
    Geometry g = Measure(bar, vertical, s);
    // Distance from the thumb's start to the pointer, kept through the drag so the thumb does not
    // jump: a press at 97 on a thumb starting at 92 gives 5.
    int grab = Along(bar, vertical, local) - g.thumbStart;
    int trackPos = s.pos;
    bool thumb = part == ScrollPart::Thumb;

    SetCapture(hwnd);
    // Set before RepaintFrame, so that the part is already drawn as pressed.
    pressedWindow = hwnd;
    pressedVertical = vertical;
    pressedPart = part;
    if (thumb) SetTracking(hwnd, vertical, true, trackPos);
    RepaintFrame(hwnd);
    if (!thumb) {
        SendMessageW(hwnd, msg, code, 0);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    }
    POINT last = screen;
    MSG m;
    while (NextTrackingMessage(hwnd, m)) {
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            last = m.pt;
            if (thumb && BarInfo(hwnd, vertical, &bar, &s, &wr)) {
                // Measured anew on each move, because the program may change range or page while
                // handling the messages.
                Geometry cur = Measure(bar, vertical, s);
                POINT lp{last.x - wr.left, last.y - wr.top};
                int start = std::clamp(Along(bar, vertical, lp) - grab, cur.trackStart,
                                       cur.trackStart + std::max(0, cur.trackLength - cur.thumbLength));
                int posRange = s.max - s.min - std::max((int)s.page - 1, 0);
                int span = cur.trackLength - cur.thumbLength;
                // The reverse of the calculation in Measure, rounded to the nearest position. With
                // a track start of 17, span 150 and posRange 90, a thumb start of 100 gives (83 *
                // 90 + 75) / 150 = 50. A thumb that fills the track gives the minimum.
                int np =
                    span > 0
                        ? s.min + (int)(((long long)(start - cur.trackStart) * posRange + span / 2) / span)
                        : s.min;
                if (np != trackPos) {
                    trackPos = np;
                    // Stored before the message goes out: the message carries only 16 bits, and a
                    // handler can read the full value with SIF_TRACKPOS.
                    SetTracking(hwnd, vertical, true, trackPos);
                    SendMessageW(hwnd, msg, MAKEWPARAM(SB_THUMBTRACK, (WORD)trackPos), 0);
                    RepaintFrame(hwnd);
                }
            }
            continue;
        }
        if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == kRepeatTimer) {
            // Setting the same timer id again replaces the first delay with the shorter interval.
            SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
            // Repeats only while the pointer is over the part first pressed. Paging therefore
            // pauses once the thumb arrives under the pointer.
            if (BarInfo(hwnd, vertical, &bar, &s, &wr) &&
                ScrollHitPart(bar, vertical, s, POINT{last.x - wr.left, last.y - wr.top}) == part)
                SendMessageW(hwnd, msg, code, 0);
            continue;
        }
        // Other mouse messages are swallowed while tracking; everything else is dispatched, so
        // painting and the program's timers go on.
        if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
            (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK))
            continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    if (IsWindow(hwnd)) KillTimer(hwnd, kRepeatTimer);
    pressedPart = ScrollPart::None;
    pressedWindow = nullptr;
    if (thumb) {
        // Sent while tracking is still on, so the handler can read the final track position. After
        // that the thumb is drawn at the stored position and falls back if the program did not set
        // a new one.
        SendMessageW(hwnd, msg, MAKEWPARAM(SB_THUMBPOSITION, (WORD)trackPos), 0);
        SetTracking(hwnd, vertical, false, trackPos);
    }
    SendMessageW(hwnd, msg, SB_ENDSCROLL, 0);
    // A handler may have given the capture to another window, which must keep it.
    if (GetCapture() == hwnd) ReleaseCapture();
    RepaintFrame(hwnd);
}

} // namespace qx::ui

extern "C" {

// Applies the fields named in the mask, shows, hides or disables the bar to match, and returns the
// position after clamping, which may differ from the one asked for.
int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw) {
    using namespace qx::ui;
    if (nBar == SB_CTL) return (int)SendMessageW(hwnd, SBM_SETSCROLLINFO, (WPARAM)redraw, (LPARAM)lpsi);
    // The structure is also accepted without its last int, nTrackPos. Unknown mask bits are
    // refused before anything changes.
    if (!lpsi || (lpsi->cbSize != sizeof(SCROLLINFO) && lpsi->cbSize != sizeof(SCROLLINFO) - sizeof(int)) ||
        (lpsi->fMask & ~(UINT)(SIF_ALL | SIF_DISABLENOSCROLL))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    bool frame = false;
    int pos, oldPos;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hwnd);
        if (!w) return 0;
        ScrollBarState* s = BarOf(w, nBar);
        if (!s) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        oldPos = s->pos;
        s->initialised = true;
        if (lpsi->fMask & SIF_RANGE) {
            s->min = lpsi->nMin;
            // A maximum below the minimum collapses the range to the minimum.
            s->max = std::max(lpsi->nMin, lpsi->nMax);
        }
        if (lpsi->fMask & SIF_PAGE) s->page = lpsi->nPage;
        long long span = (long long)s->max - s->min + 1;
        // The page never exceeds the range: 0 to 9 with page 50 stores 10, and such a bar does not
        // scroll.
        if ((long long)s->page > span) s->page = (UINT)span;
        if (lpsi->fMask & SIF_POS) s->pos = lpsi->nPos;
        // Comes after range, page and position are all stored, so the position is held to the new
        // limits even when only the range or page changed.
        ClampPos(*s);
        // A new position alone never shows or hides the bar. If everything fits, the bar goes
        // away, or stays and is disabled with SIF_DISABLENOSCROLL.
        if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
            DWORD bit = nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
            bool shown = (w->style & bit) != 0;
            if (Scrollable(*s)) {
                if (lpsi->fMask & SIF_DISABLENOSCROLL) s->disabledArrows = ESB_ENABLE_BOTH;
                if (!shown) {
                    w->style |= bit;
                    frame = true;
                }
            } else if (lpsi->fMask & SIF_DISABLENOSCROLL) {
                s->disabledArrows = ESB_DISABLE_BOTH;
                if (!shown) {
                    w->style |= bit;
                    frame = true;
                }
            } else if (shown) {
                w->style &= ~bit;
                frame = true;
            }
        }
        pos = s->pos;
    }
    // A changed style alters the client area, so the frame must be recalculated even if no redraw
    // was asked for. The lock is already released here.
    if (frame)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else if (redraw)
        RepaintFrame(hwnd);
    // The contents scrolled: tips over them no longer match what lies below.
    if (pos != oldPos) CloseAnchoredPopups(hwnd);
    return pos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
    using namespace qx::ui;
    if (nBar == SB_CTL) return SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, (LPARAM)lpsi) ? TRUE : FALSE;
    if (!lpsi || (lpsi->cbSize != sizeof(SCROLLINFO) && lpsi->cbSize != sizeof(SCROLLINFO) - sizeof(int))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    UserLock l(UserMutex());
    Wnd* w = FindOrFail(hwnd);
    if (!w) return FALSE;
    ScrollBarState* s = BarOf(w, nBar);
    if (!s) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD bit = nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // A bar hidden now still answers if its values were once set; one neither set nor shown is an
    // error.
    if (!s->initialised && !(w->style & bit)) {
        SetLastError(ERROR_NO_SCROLLBARS);
        return FALSE;
    }
    if (lpsi->fMask & SIF_RANGE) {
        lpsi->nMin = s->min;
        lpsi->nMax = s->max;
    }
    if (lpsi->fMask & SIF_PAGE) lpsi->nPage = s->page;
    if (lpsi->fMask & SIF_POS) lpsi->nPos = s->pos;
    // The shorter structure has no room for nTrackPos, so it must not be written. Outside a drag
    // the ordinary position is reported.
    if ((lpsi->fMask & SIF_TRACKPOS) && lpsi->cbSize == sizeof(SCROLLINFO))
        lpsi->nTrackPos = s->tracking ? s->trackPos : s->pos;
    return TRUE;
}

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
    if (nBar == SB_CTL) return (int)SendMessageW(hWnd, SBM_SETPOS, (WPARAM)nPos, bRedraw);
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
    // Read before the change, because SetScrollInfo returns the new position. A bar without values
    // counts as 0.
    int old = GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
    si.fMask = SIF_POS;
    si.nPos = nPos;
    if (!IsWindow(hWnd)) return 0;
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return old;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
    if (nBar == SB_CTL) return (int)SendMessageW(hWnd, SBM_GETPOS, 0, 0);
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    // Compared in 64 bits: 0 to MAXLONG is accepted, -1 to MAXLONG is one too wide and would
    // overflow an int.
    if ((long long)nMaxPos - nMinPos > MAXLONG) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (nBar == SB_CTL)
        return SendMessageW(hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, (WPARAM)nMinPos, nMaxPos)
                   ? TRUE
                   : FALSE;
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SCROLLINFO si{sizeof(si), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return TRUE;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
    if (!lpMinPos || !lpMaxPos) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpMinPos = *lpMaxPos = 0;
    if (nBar == SB_CTL) {
        SendMessageW(hWnd, SBM_GETRANGE, (WPARAM)lpMinPos, (LPARAM)lpMaxPos);
        return TRUE;
    }
    if (!IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SCROLLINFO si{sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
    // A bar without values still succeeds and leaves the zeros written above.
    if (GetScrollInfo(hWnd, nBar, &si)) {
        *lpMinPos = si.nMin;
        *lpMaxPos = si.nMax;
    }
    return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
    using namespace qx::ui;
    if (wBar == SB_CTL) {
        ShowWindow(hWnd, bShow ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    DWORD bits = wBar == SB_HORZ   ? WS_HSCROLL
                 : wBar == SB_VERT ? WS_VSCROLL
                 : wBar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL
                                   : 0;
    if (!bits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool changed;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        DWORD before = w->style;
        if (bShow)
            w->style |= bits;
        else
            w->style &= ~bits;
        // Once shown or hidden here, a bar counts as set up, so GetScrollInfo answers for it even
        // while it is hidden.
        if (bits & WS_HSCROLL) w->hbar.initialised = true;
        if (bits & WS_VSCROLL) w->vbar.initialised = true;
        changed = before != w->style;
    }
    if (changed)
        SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

// For a window's own bars, TRUE means that an arrow state changed; asking for the state they
// already have returns FALSE and repaints nothing.
BOOL WINAPI EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows) {
    using namespace qx::ui;
    if (wSBflags == SB_CTL) return SendMessageW(hWnd, SBM_ENABLE_ARROWS, wArrows, 0) ? TRUE : FALSE;
    bool changed = false;
    {
        UserLock l(UserMutex());
        Wnd* w = FindOrFail(hWnd);
        if (!w) return FALSE;
        for (int bar : {SB_HORZ, SB_VERT}) {
            if (wSBflags != SB_BOTH && (int)wSBflags != bar) continue;
            ScrollBarState* s = BarOf(w, bar);
            if (s->disabledArrows != (wArrows & ESB_DISABLE_BOTH)) changed = true;
            s->disabledArrows = wArrows & ESB_DISABLE_BOTH;
        }
    }
    if (changed) RepaintFrame(hWnd);
    return changed ? TRUE : FALSE;
}

} // extern "C"
