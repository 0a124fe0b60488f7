// The "msctls_trackbar32" class (slider): a thumb moved along a channel by
// dragging, by paging clicks and by keys, with tick marks and a selection
// range; it tells its parent WM_HSCROLL / WM_VSCROLL with the TB_* codes.
#include "ui/ctl_common.h"

#include <algorithm>
#include <vector>

namespace qx::ui::ctl {

namespace {

// Implements the slider as one window procedure over a per-window state. Mouse, key and timer
// input is turned into a value and passes through UserMove, which clamps and stores it before the
// parent is told; TBM_* messages from the program change the state without any scroll message. No
// layout is stored: painting, hit testing and the rectangle queries each call Measure, so they
// agree on the current size, style and range. A mouse press starts either a drag or timed paging,
// and button release or loss of capture ends both.
constexpr UINT kTrackFirstRepeatMs = 400;
constexpr UINT kTrackRepeatMs = 100;
constexpr int kThumbWidth = 11;   // along the channel
constexpr int kChannelMargin = 8; // channel ends from the control's ends

// The state of one slider window. The setters pass pos through Clamp, so it stays within lo..hi,
// both ends included; tics and the selection are stored as given and are not adjusted when the
// range changes.
struct Track {
    int lo = 0, hi = 100;
    int pos = 0;
    int line = 1;
    int page = 20;
    // Set once the program chooses a page size; from then on SetRange no longer derives page from
    // the range.
    bool pageSet = false;
    int freq = 1;
    std::vector<DWORD> tics; // custom tick positions
    int selStart = 0, selEnd = 0;
    int thumbLength = 21;
    bool dragging = false;
    // Distance along the channel from the thumb's centre to the point where it was pressed. It is
    // subtracted while dragging, so the thumb does not jump to centre itself under the pointer.
    int grab = 0;
    int paging = 0; // -1 / +1 while a click pages
    // Latest pointer position in client coordinates, kept because WM_TIMER carries none and paging
    // needs it.
    POINT last{};
    bool keyDown = false;
};

bool VerticalTrack(HWND h) {
    return (StyleOf(h) & TBS_VERT) != 0;
}

// std::clamp requires its low bound not to exceed the high one, so a reversed range is treated as
// the single value lo. This occurs when the ends are set one at a time: with 0..100, setting the
// minimum to 200 gives pos 200 until the maximum follows.
int Clamp(const Track& t, int v) {
    return std::clamp(v, t.lo, std::max(t.lo, t.hi));
}

// Geometry in "along, across" terms, mapped to x/y by orientation.
struct Geo {
    RECT channel; // client coordinates
    RECT thumb;
    int start = 0, length = 1; // along the channel
};

// The a values run along the channel and the c values across it; a vertical control swaps them
// into y and x. Oriented(true, 6, 12, 210, 16) gives left 12, top 6, right 16, bottom 210.
RECT Oriented(bool vertical, int a0, int c0, int a1, int c1) {
    return vertical ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
}

// Computes everything from the client size, style and state. For a horizontal control of 216 by 30
// with range 0..100 and pos 50, start is 8 and length 200, the channel spans 6..210 by 12..16, and
// the thumb is centred on 108, spanning 103..114 by 4..25.
Geo Measure(HWND h, const Track& t) {
    Geo g;
    RECT r = ClientRectOf(h);
    bool v = VerticalTrack(h);
    DWORD st = StyleOf(h);
    int along = v ? r.bottom : r.right;
    int across = v ? r.right : r.bottom;
    g.start = kChannelMargin;
    // At least 1 even in a tiny window, because PosAt divides by it.
    g.length = std::max(1, along - 2 * kChannelMargin);
    // Without TBS_FIXEDLENGTH the thumb shrinks to fit the control but not below 8: a control 20
    // across gets min(21, 16) = 16.
    int thumbLen = (st & TBS_FIXEDLENGTH) ? t.thumbLength : std::min(t.thumbLength, std::max(8, across - 4));
    int thumbTop = (st & TBS_BOTH) ? (across - thumbLen) / 2 : (st & TBS_TOP) ? across - thumbLen - 4 : 4;
    if (st & TBS_NOTICKS) thumbTop = (across - thumbLen) / 2;
    int chTop = thumbTop + thumbLen / 2 - 2;
    g.channel = Oriented(v, g.start - 2, chTop, g.start + g.length + 2, chTop + 4);
    // 64-bit, since hi - lo can exceed an int when the ends have opposite signs; the product with
    // length below needs the room too.
    long long span = (long long)t.hi - t.lo;
    int c = g.start + (span > 0 ? (int)((long long)g.length * (t.pos - t.lo) / span) : 0);
    g.thumb =
        Oriented(v, c - kThumbWidth / 2, thumbTop, c - kThumbWidth / 2 + kThumbWidth, thumbTop + thumbLen);
    return g;
}

int AlongOf(HWND h, POINT p) {
    return VerticalTrack(h) ? p.y : p.x;
}

// The inverse of the mapping in Measure. Adding half the length before dividing rounds to the
// nearest value: with start 8, length 200 and range 0..100, along 59 gives (51 * 100 + 100) / 200
// = 26. Points beyond the channel's ends give lo or hi.
int PosAt(HWND h, const Track& t, int along) {
    Geo g = Measure(h, t);
    long long span = (long long)t.hi - t.lo;
    if (span <= 0) return t.lo;
    long long v = t.lo + ((long long)(along - g.start) * span + g.length / 2) / g.length;
    // Clamped while still 64-bit, so that the cast to int cannot lose bits.
    return Clamp(t, (int)std::clamp<long long>(v, t.lo, t.hi));
}

// Only the two thumb codes carry a position, and it has just the 16 bits of the high word: 70000
// arrives as 4464. A parent with a larger range has to ask with TBM_GETPOS.
void SendTrackCode(HWND h, WORD code, int pos = 0) {
    bool withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    if (HWND target = NotifyTarget(h))
        SendMessageW(target, VerticalTrack(h) ? WM_VSCROLL : WM_HSCROLL,
                     MAKEWPARAM(code, withPos ? (WORD)pos : 0), (LPARAM)h);
}

void SetPos(HWND h, Track& t, int v) {
    v = Clamp(t, v);
    if (v == t.pos) return;
    t.pos = v;
    InvalidateRect(h, nullptr, FALSE);
}

// The position is stored first, so a parent that sends TBM_GETPOS from its handler already sees
// the new value. The code is sent even when clamping left the position as it was, for example for
// an arrow key at the end of the range.
void UserMove(HWND h, Track& t, int v, WORD code) {
    SetPos(h, t, v);
    SendTrackCode(h, code, t.pos);
}

// Both ends are included unless TBS_NOTICKS is set, so custom ticks count only strictly between
// them; those left outside by a later range change are skipped here. Range 0..10 with freq 5 and
// TBS_AUTOTICKS gives 0, 5, 10.
std::vector<int> TickPositions(HWND h, const Track& t) {
    std::vector<int> out;
    DWORD st = StyleOf(h);
    if (st & TBS_NOTICKS) return out;
    out.push_back(t.lo);
    // The counter is 64-bit so that stepping past a hi near the largest int ends the loop instead
    // of overflowing.
    if (st & TBS_AUTOTICKS)
        for (long long v = (long long)t.lo + std::max(1, t.freq); v < t.hi; v += std::max(1, t.freq))
            out.push_back((int)v);
    for (DWORD v : t.tics)
        if ((int)v > t.lo && (int)v < t.hi) out.push_back((int)v);
    out.push_back(t.hi);
    return out;
}

void PaintThumb(HDC dc, const RECT& th, bool vertical, DWORD st, bool enabled) {
    // The thumb has a point only when ticks lie on a single side, and it points at them.
    bool pointed = !(st & TBS_BOTH) && !(st & TBS_NOTICKS);
    bool towardLow = (st & TBS_TOP) != 0; // points up (or left)
    if (!pointed) {
        RECT r = th;
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
        return;
    }
    int tip = kThumbWidth / 2 + 1;
    // The body is a raised rectangle; the point a triangle with lit and shaded sides.
    RECT body = th;
    if (vertical) {
        if (towardLow)
            body.left += tip;
        else
            body.right -= tip;
    } else {
        if (towardLow)
            body.top += tip;
        else
            body.bottom -= tip;
    }
    // The edge facing the triangle is left out, so that body and point join without a line between
    // them.
    UINT sides = BF_MIDDLE | BF_SOFT |
                 (vertical ? (towardLow ? BF_TOP | BF_BOTTOM | BF_RIGHT : BF_TOP | BF_BOTTOM | BF_LEFT)
                           : (towardLow ? BF_LEFT | BF_RIGHT | BF_BOTTOM : BF_LEFT | BF_RIGHT | BF_TOP));
    DrawEdge(dc, &body, EDGE_RAISED, sides);
    POINT pts[3];
    if (!vertical) {
        int y0 = towardLow ? body.top : body.bottom - 1;
        int y1 = towardLow ? th.top : th.bottom - 1;
        pts[0] = {th.left, y0};
        pts[1] = {(th.left + th.right - 1) / 2, y1};
        pts[2] = {th.right - 1, y0};
    } else {
        int x0 = towardLow ? body.left : body.right - 1;
        int x1 = towardLow ? th.left : th.right - 1;
        pts[0] = {x0, th.top};
        pts[1] = {x1, (th.top + th.bottom - 1) / 2};
        pts[2] = {x0, th.bottom - 1};
    }
    HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
    HGDIOBJ oldBrush = SelectObject(dc, face);
    // The null pen makes Polygon fill the triangle without an outline; only the two slanted sides
    // are drawn afterwards, and the side shared with the body stays open.
    HPEN none = (HPEN)GetStockObject(NULL_PEN);
    HGDIOBJ oldPen = SelectObject(dc, none);
    Polygon(dc, pts, 3);
    HPEN lit = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_3DDKSHADOW : COLOR_3DSHADOW));
    SelectObject(dc, lit);
    MoveToEx(dc, pts[0].x, pts[0].y, nullptr);
    LineTo(dc, pts[1].x, pts[1].y);
    SelectObject(dc, dark);
    // Continues from the tip, where the previous LineTo left the current position.
    LineTo(dc, pts[2].x, pts[2].y);
    // The created pens must be out of the device context before they are deleted. The face brush
    // belongs to the system and is not deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(lit);
    DeleteObject(dark);
}

void Paint(HWND h, HDC dc, const Track& t) {
    RECT r = ClientRectOf(h);
    HBRUSH back = ControlColor(h, dc, WM_CTLCOLORSTATIC);
    FillRect(dc, &r, back);
    DWORD st = StyleOf(h);
    bool v = VerticalTrack(h);
    bool enabled = IsWindowEnabled(h) != FALSE;
    Geo g = Measure(h, t);
    RECT ch = g.channel;
    DrawEdge(dc, &ch, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &ch, GetSysColorBrush(COLOR_WINDOW));
    long long span = (long long)t.hi - t.lo;
    // The same mapping as the thumb's centre in Measure, so a tick lies in line with the thumb
    // when pos equals its value. Change both together.
    auto at = [&](int value) {
        return g.start + (span > 0 ? (int)((long long)g.length * (value - t.lo) / span) : 0);
    };
    if ((st & TBS_ENABLESELRANGE) && t.selEnd > t.selStart) {
        RECT s = v ? RECT{ch.left, at(t.selStart), ch.right, at(t.selEnd)}
                   : RECT{at(t.selStart), ch.top, at(t.selEnd), ch.bottom};
        FillRect(dc, &s, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    int acrossMax = v ? r.right : r.bottom;
    int thumbLow = v ? g.thumb.left : g.thumb.top, thumbHigh = v ? g.thumb.right : g.thumb.bottom;
    for (int value : TickPositions(h, t)) {
        int a = at(value);
        // c0 and c1 are coordinates across the channel. LineTo leaves out its end point, so a span
        // of 3 draws three pixels.
        auto tick = [&](int c0, int c1) {
            if (v) {
                MoveToEx(dc, c0, a, nullptr);
                LineTo(dc, c1, a);
            } else {
                MoveToEx(dc, a, c0, nullptr);
                LineTo(dc, a, c1);
            }
        };
        if ((st & TBS_BOTH) || !(st & TBS_TOP))
            tick(std::min(thumbHigh + 1, acrossMax), std::min(thumbHigh + 4, acrossMax));
        if ((st & TBS_BOTH) || (st & TBS_TOP)) tick(std::max(thumbLow - 4, 0), std::max(thumbLow - 1, 0));
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    if (!(st & TBS_NOTHUMB)) PaintThumb(dc, g.thumb, v, st, enabled);
    if (HasFocus(h)) DrawFocusRect(dc, &r);
}

// Moves one page toward the pointer but never past it: from 50 with page 20 and the pointer at 85,
// successive calls give 70, then 85, then nothing. The direction stays as set by the click, so a
// pointer dragged to the other side of the thumb pauses the paging rather than reversing it.
void PageTowardMouse(HWND h, Track& t) {
    int target = PosAt(h, t, AlongOf(h, t.last));
    if (t.paging < 0 && t.pos > target)
        UserMove(h, t, std::max(t.pos - t.page, target), TB_PAGEUP);
    else if (t.paging > 0 && t.pos < target)
        UserMove(h, t, std::min(t.pos + t.page, target), TB_PAGEDOWN);
}

void SetRange(HWND h, Track& t, int lo, int hi, bool redraw) {
    t.lo = lo;
    t.hi = hi;
    // A fifth of the range, at least 1: 0..100 gives 20, and 0..3 gives 1.
    if (!t.pageSet) t.page = std::max(1, (hi - lo) / 5);
    t.pos = Clamp(t, t.pos);
    if (redraw) InvalidateRect(h, nullptr, FALSE);
}

LRESULT CALLBACK TrackbarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Track* t = StateMadeAtCreate<Track>(h, msg);
    if (!t) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_NCDESTROY:
        return FreeState(h, t);
    case WM_ERASEBKGND:
        // Reports the background as erased, since Paint fills the whole client area itself;
        // erasing first would only cause flicker.
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, dc, *t); });
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Keeps a dialog from taking the arrow keys to move the focus between controls.
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != h) SetFocus(h);
        POINT p = PointOf(lp);
        Geo g = Measure(h, *t);
        // With the capture held, moves and the button release arrive even when the pointer leaves
        // the control.
        SetCapture(h);
        t->last = p;
        // With TBS_NOTHUMB there is nothing to grab, so a press in that place pages like one
        // elsewhere.
        if (PtInRect(&g.thumb, p) && !(StyleOf(h) & TBS_NOTHUMB)) {
            t->dragging = true;
            int center =
                (VerticalTrack(h) ? (g.thumb.top + g.thumb.bottom) : (g.thumb.left + g.thumb.right)) / 2;
            t->grab = AlongOf(h, p) - center;
            return 0;
        }
        int target = PosAt(h, *t, AlongOf(h, p));
        t->paging = target < t->pos ? -1 : target > t->pos ? 1 : 0;
        // The first page moves at once; the timer then waits 400 ms before the next and 100 ms
        // between the later ones.
        PageTowardMouse(h, *t);
        SetTimer(h, kRepeatTimer, kTrackFirstRepeatMs, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        // Updated while paging as well, so each repeat aims at where the pointer is now.
        t->last = PointOf(lp);
        if (t->dragging) {
            int v = PosAt(h, *t, AlongOf(h, t->last) - t->grab);
            if (v != t->pos) UserMove(h, *t, v, TB_THUMBTRACK);
        }
        return 0;
    case WM_TIMER:
        if (wp == kRepeatTimer && t->paging) {
            // Setting a timer with the same window and id replaces the old one, which switches
            // from the long first delay to the short interval.
            SetTimer(h, kRepeatTimer, kTrackRepeatMs, nullptr);
            PageTowardMouse(h, *t);
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        bool was = t->dragging || t->paging;
        // ReleaseCapture below sends WM_CAPTURECHANGED back into this procedure. The flags are
        // already cleared by then, so the nested call stops here and the parent gets the closing
        // codes once.
        if (!was) return 0;
        bool dragged = t->dragging;
        t->dragging = false;
        t->paging = 0;
        KillTimer(h, kRepeatTimer);
        if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
        // A drag reports its final position before TB_ENDTRACK; paging sends only the latter.
        if (dragged) SendTrackCode(h, TB_THUMBPOSITION, t->pos);
        SendTrackCode(h, TB_ENDTRACK);
        NotifySimple(h, NM_RELEASEDCAPTURE);
        return 0;
    }
    // Left, Up, Page Up and Home go toward lo in both orientations. The value may leave the range
    // here because UserMove clamps it: from 95 with page 20 and hi 100, Page Down stores 100.
    case WM_KEYDOWN: {
        int v;
        WORD code;
        switch (wp) {
        case VK_LEFT:
        case VK_UP:
            v = t->pos - t->line;
            code = TB_LINEUP;
            break;
        case VK_RIGHT:
        case VK_DOWN:
            v = t->pos + t->line;
            code = TB_LINEDOWN;
            break;
        case VK_PRIOR:
            v = t->pos - t->page;
            code = TB_PAGEUP;
            break;
        case VK_NEXT:
            v = t->pos + t->page;
            code = TB_PAGEDOWN;
            break;
        case VK_HOME:
            v = t->lo;
            code = TB_TOP;
            break;
        case VK_END:
            v = t->hi;
            code = TB_BOTTOM;
            break;
        default:
            return DefWindowProcW(h, msg, wp, lp);
        }
        // A held key repeats WM_KEYDOWN, each with its own code; this flag makes the release send
        // a single TB_ENDTRACK.
        t->keyDown = true;
        UserMove(h, *t, v, code);
        return 0;
    }
    case WM_KEYUP:
        if (t->keyDown) {
            t->keyDown = false;
            SendTrackCode(h, TB_ENDTRACK);
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    case TBM_GETPOS:
        return t->pos;
    case TBM_SETPOS:
        // Bypasses SetPos because here the caller decides about redrawing through wp. The parent
        // is not told of changes made by the program.
        t->pos = Clamp(*t, (int)lp);
        if (wp) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case TBM_GETRANGEMIN:
        return t->lo;
    case TBM_GETRANGEMAX:
        return t->hi;
    case TBM_SETRANGE:
        // Both ends are packed as signed 16-bit words, so a low word of 0xFFF6 means -10. The two
        // messages below take a full int each.
        SetRange(h, *t, (short)LOWORD(lp), (short)HIWORD(lp), wp != 0);
        return 0;
    case TBM_SETRANGEMIN:
        SetRange(h, *t, (int)lp, t->hi, wp != 0);
        return 0;
    case TBM_SETRANGEMAX:
        SetRange(h, *t, t->lo, (int)lp, wp != 0);
        return 0;
    case TBM_SETTICFREQ:
        // A frequency below 1 would keep the automatic ticks from advancing.
        t->freq = std::max(1, (int)wp);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case TBM_SETTIC:
        if ((int)lp < t->lo || (int)lp > t->hi) return FALSE;
        t->tics.push_back((DWORD)lp);
        // Sorting after each insertion means that an index used with TBM_GETTIC may name another
        // tick once more are added.
        std::sort(t->tics.begin(), t->tics.end());
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    case TBM_CLEARTICS:
        t->tics.clear();
        if (wp) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case TBM_GETNUMTICS:
        // Counts the ends and automatic ticks too: 0..100 with freq 25 and TBS_AUTOTICKS gives 5,
        // and TBS_NOTICKS gives 0.
        return (LRESULT)TickPositions(h, *t).size();
    case TBM_GETTIC:
        return wp < t->tics.size() ? (LRESULT)t->tics[wp] : -1;
    case TBM_GETPTICS:
        // Points into the vector's own storage, so it is valid only until the next TBM_SETTIC or
        // TBM_CLEARTICS.
        return t->tics.empty() ? 0 : (LRESULT)t->tics.data();
    case TBM_GETTICPOS: {
        if (wp >= t->tics.size()) return -1;
        Geo g = Measure(h, *t);
        long long span = (long long)t->hi - t->lo;
        return g.start + (span > 0 ? (int)((long long)g.length * ((int)t->tics[wp] - t->lo) / span) : 0);
    }
    case TBM_SETSEL:
        t->selStart = (short)LOWORD(lp);
        t->selEnd = (short)HIWORD(lp);
        if (wp) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case TBM_SETSELSTART:
        t->selStart = (int)lp;
        if (wp) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case TBM_SETSELEND:
        t->selEnd = (int)lp;
        if (wp) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case TBM_GETSELSTART:
        return t->selStart;
    case TBM_GETSELEND:
        return t->selEnd;
    case TBM_CLEARSEL:
        // Paint skips a selection whose end is not above its start, so equal ends mean none, even
        // where 0 lies outside the range.
        t->selStart = t->selEnd = 0;
        if (wp) InvalidateRect(h, nullptr, FALSE);
        return 0;
    case TBM_SETPAGESIZE: {
        int old = t->page;
        t->page = (int)lp;
        t->pageSet = true;
        return old;
    }
    case TBM_GETPAGESIZE:
        return t->page;
    case TBM_SETLINESIZE: {
        int old = t->line;
        t->line = (int)lp;
        return old;
    }
    case TBM_GETLINESIZE:
        return t->line;
    case TBM_GETTHUMBRECT:
        if (lp) *(RECT*)lp = Measure(h, *t).thumb;
        return 0;
    case TBM_GETCHANNELRECT:
        if (lp) *(RECT*)lp = Measure(h, *t).channel;
        return 0;
    case TBM_SETTHUMBLENGTH:
        // This is the wanted length; Measure may shorten it to fit unless TBS_FIXEDLENGTH is set.
        t->thumbLength = std::max(4, (int)wp);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case TBM_GETTHUMBLENGTH:
        // Reports the length in use, not the one asked for: 30 in a control 30 across gives 26
        // without TBS_FIXEDLENGTH.
        return VerticalTrack(h) ? Measure(h, *t).thumb.right - Measure(h, *t).thumb.left
                                : Measure(h, *t).thumb.bottom - Measure(h, *t).thumb.top;
    case TBM_SETBUDDY:
    case TBM_GETBUDDY:
    case TBM_SETTOOLTIPS:
    case TBM_GETTOOLTIPS:
    case TBM_SETTIPSIDE:
        return 0;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// Registers the class while the program's static objects are initialized. The comma expression
// discards the call's result and yields true.
[[maybe_unused]] const bool trackbarClassRegistered =
    (RegisterControlClass(TRACKBAR_CLASS, TrackbarProc), true);

} // namespace

} // namespace qx::ui::ctl
