// The "msctls_progress32" class: a progress bar with a range, a position
// and a step, drawn as classic blocks or smooth, horizontal or vertical.
#include "ui/ctl_common.h"

#include <algorithm>

namespace qx::ui::ctl {

namespace {

// Holds a range, a position and a step for each bar and draws the filled share of it. ProgressProc
// gets the state for the window, and the position messages go through SetPos and the range
// messages through SetRange. Both keep the position inside the range and ask for a repaint. Paint
// only reads the state and scales the position to pixels.
struct Progress {
    int lo = 0, hi = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = CLR_DEFAULT;
    COLORREF back = CLR_DEFAULT;
};

// Returns the previous position, as the messages require, and repaints only on a change.
// std::clamp needs its lower bound not to exceed the upper one, so a reversed range pins the
// position to lo instead.
int SetPos(HWND h, Progress& p, int pos) {
    int old = p.pos;
    p.pos = p.hi >= p.lo ? std::clamp(pos, p.lo, p.hi) : p.lo;
    if (p.pos != old) InvalidateRect(h, nullptr, FALSE);
    return old;
}

// The returned old range is packed into two 16-bit halves, so limits that need more bits come back
// cut; PBM_GETRANGE gives them in full.
LRESULT SetRange(HWND h, Progress& p, int lo, int hi) {
    LRESULT old = MAKELRESULT((WORD)p.lo, (WORD)p.hi);
    p.lo = lo;
    p.hi = hi;
    p.pos = hi >= lo ? std::clamp(p.pos, lo, hi) : lo;
    InvalidateRect(h, nullptr, FALSE);
    return old;
}

void Paint(HWND h, HDC dc, const Progress& p) {
    RECT r = ClientRectOf(h);
    DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    HBRUSH back = p.back == CLR_DEFAULT ? GetSysColorBrush(COLOR_3DFACE) : CreateSolidBrush(p.back);
    FillRect(dc, &r, back);
    // Only a brush made here is deleted; the system colour brushes are shared and belong to the
    // system.
    if (p.back != CLR_DEFAULT) DeleteObject(back);
    InflateRect(&r, -1, -1);
    // Widened first, because the distance between two int limits may not fit in an int.
    long long span = (long long)p.hi - p.lo;
    // An empty or reversed range would divide by zero or turn the scale round, so only the
    // background is drawn. No bar brush exists yet, so leaving here loses nothing.
    if (span <= 0 || r.right <= r.left || r.bottom <= r.top) return;
    bool vertical = (GetWindowLongW(h, GWL_STYLE) & PBS_VERTICAL) != 0;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    // A position of 25 in 0..100 on a 200 pixel bar fills 50 pixels.
    int filled = (int)((long long)length * (p.pos - p.lo) / span);
    if (filled <= 0) return;
    HBRUSH bar = p.bar == CLR_DEFAULT ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(p.bar);
    auto fill = [&](int from, int to) {
        // Offsets are measured from the bottom for a vertical bar, so it grows upwards.
        RECT b = vertical ? RECT{r.left, r.bottom - to, r.right, r.bottom - from}
                          : RECT{r.left + from, r.top, r.left + to, r.bottom};
        FillRect(dc, &b, bar);
    };
    if (GetWindowLongW(h, GWL_STYLE) & PBS_SMOOTH) {
        fill(0, filled);
    } else {
        // Classic blocks, two thirds as wide as the bar is thick, two pixels apart.
        int thick = vertical ? r.right - r.left : r.bottom - r.top;
        int block = std::max(2, thick * 2 / 3);
        // With a thickness of 15 a block is 10 pixels and the blocks start 12 apart. For 50 filled
        // pixels they start at 0, 12, 24, 36 and 48; the last is drawn whole, past the 50, and is
        // cut only at the end of the bar.
        for (int at = 0; at < filled; at += block + 2)
            fill(at, std::min(at + block, length));
    }
    if (p.bar != CLR_DEFAULT) DeleteObject(bar);
}

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Progress* p = StateMadeAtCreate<Progress>(h, msg);
    if (!p) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_NCDESTROY:
        return FreeState(h, p);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, dc, *p); });
    case WM_SIZE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case PBM_SETRANGE:
        // The 16-bit halves are read as unsigned, so this form reaches 65535 at most and has no
        // negative limits.
        return SetRange(h, *p, (int)(WORD)LOWORD(lp), (int)(WORD)HIWORD(lp));
    case PBM_SETRANGE32:
        return SetRange(h, *p, (int)wp, (int)lp);
    case PBM_GETRANGE: {
        auto* range = (PBRANGE*)lp;
        if (range) {
            range->iLow = p->lo;
            range->iHigh = p->hi;
        }
        // wParam picks the limit to return; the structure is optional and gets both.
        return wp ? p->lo : p->hi;
    }
    case PBM_SETPOS:
        return SetPos(h, *p, (int)wp);
    case PBM_DELTAPOS:
        return SetPos(h, *p, p->pos + (int)wp);
    case PBM_GETPOS:
        return p->pos;
    case PBM_SETSTEP: {
        int old = p->step;
        p->step = (int)wp;
        return old;
    }
    case PBM_GETSTEP:
        return p->step;
    case PBM_STEPIT: {
        int old = p->pos;
        // Added in 64 bits so that a large step cannot overflow before the wrap below.
        long long np = (long long)p->pos + p->step;
        long long span = (long long)p->hi - p->lo;
        // Past the end it starts over from the beginning.
        if (span > 0 && np > p->hi) np = p->lo + (np - p->lo) % span;
        // A negative step wraps the other way: 5 - 10 = -5 becomes 95.
        if (span > 0 && np < p->lo) np = p->hi - (p->lo - np) % span;
        SetPos(h, *p, (int)np);
        return old;
    }
    case PBM_SETBARCOLOR: {
        COLORREF old = p->bar;
        p->bar = (COLORREF)lp;
        InvalidateRect(h, nullptr, FALSE);
        return old;
    }
    case PBM_SETBKCOLOR: {
        COLORREF old = p->back;
        p->back = (COLORREF)lp;
        InvalidateRect(h, nullptr, FALSE);
        return old;
    }
    case PBM_GETBARCOLOR:
        return p->bar;
    case PBM_GETBKCOLOR:
        return p->back;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// Registers the class during static initialisation, before any window of it is created.
[[maybe_unused]] const bool progressBarClassRegistered =
    (RegisterControlClass(PROGRESS_CLASS, ProgressProc, 0), true);

} // namespace

} // namespace qx::ui::ctl

// Has nothing to do, since the class above registers itself.
extern "C" void WINAPI InitCommonControls() {}

// Only the structure size is checked; the classes asked for are not looked at.
extern "C" BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
    if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
    return TRUE;
}
