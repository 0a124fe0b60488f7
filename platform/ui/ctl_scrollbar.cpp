// The "ScrollBar" class: a scroll bar control (horizontal or vertical) that
// tells its parent WM_HSCROLL / WM_VSCROLL with itself as lParam, and the
// size box / size grip kinds. It draws and hit-tests like the standard
// scroll bars of the window manager.
#include "ui/ctl_common.h"

#include "ui/wm_internal.h"

#include <algorithm>

namespace qx::ui::ctl {

namespace {

// Turns mouse and keyboard input on a scroll bar into scroll messages for the parent. A press goes
// to ButtonDown, which records the part and captures the mouse; moves, timer ticks and ButtonUp
// then work from that record until the press ends. Line and page steps do not move the bar: the
// parent must answer by setting a position, through SBM_SETPOS or SetInfo, and Clamp then keeps it
// in reach. Size boxes share the class but take no presses.
constexpr UINT kFirstRepeatMs = 250;
constexpr UINT kRepeatMs = 50;

struct Bar {
    ScrollBarState s;
    // The part drawn as pushed in. It falls back to None while the mouse is off the part that was
    // pressed, whereas the field below keeps its value until release.
    ScrollPart pressed = ScrollPart::None;
    ScrollPart part = ScrollPart::None; // the part the button went down on
    int grab = 0;                       // where the thumb was taken, from its start
    // The last mouse point of the press, kept because WM_TIMER brings no position of its own to
    // hit-test.
    POINT last{};
    // Set by a key that scrolled, so that its release, and no other, sends SB_ENDSCROLL.
    bool keyDown = false;
};

Bar* B(HWND h) {
    return StateOf<Bar>(h);
}

bool Vertical(HWND h) {
    return (StyleOf(h) & SBS_VERT) != 0;
}

bool SizeBox(HWND h) {
    return (StyleOf(h) & (SBS_SIZEBOX | SBS_SIZEGRIP)) != 0;
}

// The last position is the one where the final page just fits: 0..99 with a page of 10 stops at
// 90. A page of 0 or 1 allows the full range. The inner max keeps the bounds in order when the
// page exceeds the range.
void Clamp(ScrollBarState& s) {
    int maxPos = s.max - std::max((int)s.page - 1, 0);
    s.pos = std::clamp(s.pos, s.min, std::max(s.min, maxPos));
}

// The position travels in 16 bits, so a parent with a larger range has to read nTrackPos through
// SBM_GETSCROLLINFO instead.
void Send(HWND h, WORD code, WORD pos = 0) {
    HWND target = NotifyTarget(h);
    if (target) SendMessageW(target, Vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), (LPARAM)h);
}

WORD CodeOf(ScrollPart p) {
    switch (p) {
    case ScrollPart::LineUp:
        return SB_LINEUP;
    case ScrollPart::LineDown:
        return SB_LINEDOWN;
    case ScrollPart::PageUp:
        return SB_PAGEUP;
    case ScrollPart::PageDown:
        return SB_PAGEDOWN;
    // The thumb has no step code; ButtonDown and the timer leave it out before they call this.
    default:
        return SB_ENDSCROLL;
    }
}

int Along(HWND h, POINT p) {
    return Vertical(h) ? p.y : p.x;
}

void RedrawBar(HWND h, bool now = false) {
    InvalidateRect(h, nullptr, FALSE);
    if (now) UpdateWindow(h);
}

// The position the thumb stands for when its start is at `start` pixels.
int PosFromThumb(HWND h, const Bar& b, int along) {
    RECT r = ClientRectOf(h);
    int thumbStart, thumbLength, trackStart, trackLength;
    ScrollThumb(r, Vertical(h), b.s, &thumbStart, &thumbLength, &trackStart, &trackLength);
    int span = trackLength - thumbLength;
    // Taking off the grab offset keeps the thumb under the mouse at the point where it was taken,
    // and the clamp holds it on the track.
    int start = std::clamp(along - b.grab, trackStart, trackStart + std::max(0, span));
    int posRange = b.s.max - b.s.min - std::max((int)b.s.page - 1, 0);
    // A thumb that fills the track cannot move, and the division below would be by zero.
    if (span <= 0) return b.s.min;
    // Adding half the span rounds to the nearest position. With 80 pixels of travel for 90
    // positions, 5 pixels give (5 * 90 + 40) / 80 = 6, where plain division would give 5.
    return b.s.min + (int)(((long long)(start - trackStart) * posRange + span / 2) / span);
}

void ButtonDown(HWND h, Bar& b, LPARAM lp) {
    RECT r = ClientRectOf(h);
    POINT p = PointOf(lp);
    ScrollPart part = ScrollHitPart(r, Vertical(h), b.s, p);
    if (part == ScrollPart::None || !IsWindowEnabled(h)) return;
    if ((part == ScrollPart::LineUp && (b.s.disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == ScrollPart::LineDown && (b.s.disabledArrows & ESB_DISABLE_RTDN)))
        return;
    if (StyleOf(h) & WS_TABSTOP) SetFocus(h);
    // With the capture, moves and the release still arrive when the mouse leaves the bar.
    SetCapture(h);
    b.part = b.pressed = part;
    b.last = p;
    if (part == ScrollPart::Thumb) {
        int thumbStart, thumbLength, trackStart, trackLength;
        ScrollThumb(r, Vertical(h), b.s, &thumbStart, &thumbLength, &trackStart, &trackLength);
        // A thumb that starts at 40 and is pressed at 47 gives a grab of 7. Dragging needs no
        // timer, so this branch ends before one is set.
        b.grab = Along(h, p) - thumbStart;
        b.s.tracking = true;
        b.s.trackPos = b.s.pos;
        RedrawBar(h);
        return;
    }
    RedrawBar(h);
    // The first step is sent at once; the timer then waits the longer first interval, so a short
    // click scrolls once.
    Send(h, CodeOf(part));
    SetTimer(h, kRepeatTimer, kFirstRepeatMs, nullptr);
}

// Runs for a released button and for a lost capture. ReleaseCapture itself sends
// WM_CAPTURECHANGED, so the part must be cleared before that call; the nested run then returns at
// the first test and the parent gets one SB_ENDSCROLL.
void ButtonUp(HWND h, Bar& b) {
    if (b.part == ScrollPart::None) return;
    KillTimer(h, kRepeatTimer);
    ScrollPart part = b.part;
    b.part = b.pressed = ScrollPart::None;
    if (part == ScrollPart::Thumb) {
        int pos = b.s.trackPos;
        // Sent while tracking is still set, so a parent that asks for nTrackPos in its handler
        // gets the dragged position and not the old one.
        Send(h, SB_THUMBPOSITION, (WORD)pos);
        b.s.tracking = false;
    }
    Send(h, SB_ENDSCROLL);
    if (GetCapture() == h) ReleaseCapture();
    RedrawBar(h);
}

void Paint(HWND h, HDC dc) {
    RECT r = ClientRectOf(h);
    Bar* b = B(h);
    if (SizeBox(h)) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
        if (StyleOf(h) & SBS_SIZEGRIP) DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
        return;
    }
    ControlColor(h, dc, WM_CTLCOLORSCROLLBAR);
    if (b) DrawScrollBar(dc, r, Vertical(h), b->s, IsWindowEnabled(h) != FALSE, b->pressed);
}

LRESULT SetInfo(HWND h, Bar& b, const SCROLLINFO* si, bool redraw) {
    // The shorter size is the structure without its last member, nTrackPos, and is accepted too.
    if (!si || (si->cbSize != sizeof(SCROLLINFO) && si->cbSize != sizeof(SCROLLINFO) - sizeof(int))) return 0;
    if (si->fMask & SIF_RANGE) {
        b.s.min = si->nMin;
        b.s.max = std::max(si->nMin, si->nMax);
    }
    if (si->fMask & SIF_PAGE) b.s.page = si->nPage;
    long long span = (long long)b.s.max - b.s.min + 1;
    // The page is cut to the range before the position is clamped. For 0..9 the span is 10, so a
    // page of 25 becomes 10 and the only position left is 0.
    if ((long long)b.s.page > span) b.s.page = (UINT)span;
    if (si->fMask & SIF_POS) b.s.pos = si->nPos;
    Clamp(b.s);
    if (si->fMask & SIF_DISABLENOSCROLL) {
        // A page that covers the whole range leaves nothing to scroll, so both arrows are
        // disabled; otherwise both are enabled again.
        bool scrollable = b.s.max > b.s.min && (long long)b.s.page < span;
        b.s.disabledArrows = scrollable ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
    }
    if (redraw) RedrawBar(h);
    return b.s.pos;
}

// Moves a created bar to the standard thickness along the edge its align style names.
void Align(HWND h, const CREATESTRUCTW* cs) {
    DWORD st = cs->style;
    int x = cs->x, y = cs->y, w = cs->cx, ht = cs->cy;
    // The kind has to be tested first, because the align styles of the three kinds share the same
    // bits.
    if (st & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        if (st & SBS_SIZEBOXBOTTOMRIGHTALIGN) {
            x += w - kScrollBar;
            y += ht - kScrollBar;
        }
        if (!(st & (SBS_SIZEBOXTOPLEFTALIGN | SBS_SIZEBOXBOTTOMRIGHTALIGN))) return;
        w = ht = kScrollBar;
    } else if (st & SBS_VERT) {
        // Moves the left edge so that the right edge stays where the creator put it when the width
        // changes below.
        if (st & SBS_RIGHTALIGN) x += w - kScrollBar;
        if (!(st & (SBS_LEFTALIGN | SBS_RIGHTALIGN))) return;
        w = kScrollBar;
    } else {
        if (st & SBS_BOTTOMALIGN) y += ht - kScrollBar;
        if (!(st & (SBS_TOPALIGN | SBS_BOTTOMALIGN))) return;
        ht = kScrollBar;
    }
    SetWindowPos(h, nullptr, x, y, w, ht, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Bar* b = B(h);
    if (!b) {
        if (msg == WM_NCCREATE) {
            auto* n = new Bar;
            // A new bar has the range 0..0 until the program sets one.
            n->s.min = n->s.max = 0;
            n->s.initialised = true;
            SetStateOf(h, n);
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    switch (msg) {
    case WM_NCDESTROY:
        return FreeState(h, b);
    case WM_CREATE:
        Align(h, (const CREATESTRUCTW*)lp);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, dc); });
    case WM_ENABLE:
        RedrawBar(h);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair may arrive as a double click; treating it as a press keeps
    // quick clicking scrolling.
    case WM_LBUTTONDBLCLK:
        if (!SizeBox(h)) ButtonDown(h, *b, lp);
        return 0;
    case WM_MOUSEMOVE:
        if (b->part == ScrollPart::None) return 0;
        b->last = PointOf(lp);
        if (b->part == ScrollPart::Thumb) {
            int np = PosFromThumb(h, *b, Along(h, b->last));
            // Several pixels can stand for the same position, so the parent hears only of real
            // changes.
            if (np != b->s.trackPos) {
                b->s.trackPos = np;
                Send(h, SB_THUMBTRACK, (WORD)np);
                RedrawBar(h);
            }
        } else {
            bool over = ScrollHitPart(ClientRectOf(h), Vertical(h), b->s, b->last) == b->part;
            ScrollPart show = over ? b->part : ScrollPart::None;
            if (show != b->pressed) {
                b->pressed = show;
                RedrawBar(h);
            }
        }
        return 0;
    case WM_TIMER:
        if (wp != kRepeatTimer) return 0;
        // Setting a timer with the same id replaces it, which changes from the first wait to the
        // shorter repeat interval.
        SetTimer(h, kRepeatTimer, kRepeatMs, nullptr);
        // Tested again on each tick: paging stops once the thumb has come under the mouse, and
        // repeating rests while the mouse is off the part.
        if (b->part != ScrollPart::None && b->part != ScrollPart::Thumb &&
            ScrollHitPart(ClientRectOf(h), Vertical(h), b->s, b->last) == b->part)
            Send(h, CodeOf(b->part));
        return 0;
    case WM_LBUTTONUP:
        ButtonUp(h, *b);
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window that gains the capture. Losing it to another window ends the press
        // as a release would.
        if (b->part != ScrollPart::None && (HWND)lp != h) ButtonUp(h, *b);
        return 0;
    case WM_KEYDOWN: {
        WORD code;
        switch (wp) {
        case VK_UP:
        case VK_LEFT:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            return DefWindowProcW(h, msg, wp, lp);
        }
        b->keyDown = true;
        Send(h, code);
        return 0;
    }
    case WM_KEYUP:
        if (b->keyDown) {
            b->keyDown = false;
            Send(h, SB_ENDSCROLL);
        }
        return 0;
    case SBM_SETPOS: {
        int old = b->s.pos;
        b->s.pos = (int)wp;
        Clamp(b->s);
        // Compared after clamping, so a request past the end that leaves the bar in place causes
        // no redraw.
        if (lp && b->s.pos != old) RedrawBar(h);
        return old;
    }
    case SBM_GETPOS:
        return b->s.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Read before the clamp, which may move the position into the new range.
        int old = b->s.pos;
        b->s.min = (int)wp;
        b->s.max = std::max((int)wp, (int)lp);
        Clamp(b->s);
        if (msg == SBM_SETRANGEREDRAW) RedrawBar(h);
        return old;
    }
    case SBM_GETRANGE:
        if (wp) *(LPINT)wp = b->s.min;
        if (lp) *(LPINT)lp = b->s.max;
        return 0;
    case SBM_ENABLE_ARROWS: {
        UINT v = (UINT)wp & ESB_DISABLE_BOTH;
        if (v == b->s.disabledArrows) return FALSE;
        b->s.disabledArrows = v;
        RedrawBar(h);
        return TRUE;
    }
    case SBM_SETSCROLLINFO:
        return SetInfo(h, *b, (const SCROLLINFO*)lp, wp != 0);
    case SBM_GETSCROLLINFO: {
        auto* si = (SCROLLINFO*)lp;
        if (!si) return FALSE;
        if (si->fMask & SIF_RANGE) {
            si->nMin = b->s.min;
            si->nMax = b->s.max;
        }
        if (si->fMask & SIF_PAGE) si->nPage = b->s.page;
        if (si->fMask & SIF_POS) si->nPos = b->s.pos;
        // A caller with the shorter structure has no nTrackPos, so writing it would go past the
        // end of its memory.
        if ((si->fMask & SIF_TRACKPOS) && si->cbSize == sizeof(SCROLLINFO))
            si->nTrackPos = b->s.tracking ? b->s.trackPos : b->s.pos;
        return TRUE;
    }
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// Registration is a side effect of initialising this constant.
[[maybe_unused]] const bool scrollBarClassRegistered =
    (RegisterControlClass(WC_SCROLLBAR, ScrollBarProc), true);

} // namespace

} // namespace qx::ui::ctl
