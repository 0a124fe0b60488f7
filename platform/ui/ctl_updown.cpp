// The "msctls_updown32" class: two arrow buttons stepping a position within
// a range (16- or 32-bit, either direction), with acceleration, wrapping,
// and a buddy window that can show the number (UDS_SETBUDDYINT), be sized
// around (UDS_ALIGNLEFT/RIGHT) and pass its arrow keys on (UDS_ARROWKEYS).
#include "ui/ctl_common.h"

#include "win/time.h"

#include <algorithm>
#include <vector>

namespace qx::ui::ctl {

namespace {

// Keeps one UpDown record per control and moves its position by mouse, arrow keys or UDM_
// messages. A press or key goes to Step, which first takes over the number typed in the buddy,
// asks the parent through UDN_DELTAPOS, then stores the result with SetPos and reports it as a
// scroll message. Timer ticks repeat the step while the button is held, with a larger increment
// the longer pressTime lies back. SetBuddy ties the control to another window: it detaches the old
// buddy, hooks the new one's keys and aligns both, in that order.
constexpr UINT kUpDownFirstRepeatMs = 500;
// Takes over from the first, longer delay: the first timer tick sets the same timer again with
// this interval.
constexpr UINT kUpDownRepeatMs = 100;
// Window properties on the buddy: the procedure BuddyProc replaced, and the up-down that gets its
// arrow keys. BuddyProc has no other state.
constexpr const char16_t* kOldProcProp = u"QxUpDownBuddyProc";
constexpr const char16_t* kOwnerProp = u"QxUpDownOwner";

enum class Arrow { None, Up, Down };

// The state of one control. The mouse (pressed) and the keyboard (keyArrow) are tracked apart but
// share pressTime, from which Increment works out how long the arrow has been held.
struct UpDown {
    int lo = 100, hi = 0; // minimum and maximum: the default range runs backwards
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
    // Pairs of seconds held and increment: 1 at once, 5 from two seconds, 20 from five.
    std::vector<UDACCEL> accel{{0, 1}, {2, 5}, {5, 20}};
    Arrow pressed = Arrow::None;
    Arrow keyArrow = Arrow::None;
    DWORD pressTime = 0;
    bool aligned = false;
};

bool Horizontal(HWND h) {
    return (StyleOf(h) & UDS_HORZ) != 0;
}

// The range may run backwards, so the bounds are sorted first; std::clamp is undefined when its
// lower bound exceeds the upper one.
int Clamp(const UpDown& u, int v) {
    return std::clamp(v, std::min(u.lo, u.hi), std::max(u.lo, u.hi));
}

// ---- the buddy's number -----------------------------------------------------------------------

void ShowInBuddy(HWND h, const UpDown& u) {
    if (!u.buddy || !(StyleOf(h) & UDS_SETBUDDYINT)) return;
    std::u16string t;
    // Builds the digits from the lowest up, padding to four: 255 gives F, F, 0, 0 and so "0x00FF".
    // The unsigned copy makes the shift bring in zeros, so the loop also ends for a negative
    // position, after eight digits.
    if (u.base == 16) {
        static const char16_t digits[] = u"0123456789ABCDEF";
        unsigned v = (unsigned)u.pos;
        for (int i = 0; i < 4 || v; ++i) {
            t.insert(t.begin(), digits[v & 15]);
            v >>= 4;
        }
        t = u"0x" + t;
    } else {
        t = NumberText(u.pos, !(StyleOf(h) & UDS_NOTHOUSANDS), 10);
    }
    SetWindowTextW(u.buddy, t.c_str());
}

// The number the buddy shows; false when it is not one.
bool ReadBuddy(const UpDown& u, int* out) {
    // Accepts leading spaces, a sign, "0x" in base 16 and commas in base 10, so that what
    // ShowInBuddy writes with thousands separators reads back: "1,234" gives 1234. A space after
    // the digits ends the number.
    std::u16string t = TextOf(u.buddy);
    size_t i = 0;
    while (i < t.size() && t[i] == u' ')
        ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) neg = t[i++] == u'-';
    int base = u.base;
    if (base == 16 && i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) i += 2;
    long long v = 0;
    bool any = false;
    for (; i < t.size(); ++i) {
        char16_t c = t[i];
        int d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else if (c == u',' && base == 10)
            continue;
        else if (c == u' ')
            break;
        else
            return false;
        v = v * base + d;
        // Checked after each digit, so v stays below 2^31 before the next multiplication and the
        // long long can't overflow.
        if (v > 0x7FFFFFFFLL) return false;
        any = true;
    }
    // Text without a single digit, such as an empty field or a lone "-", is no number.
    if (!any) return false;
    *out = (int)(neg ? -v : v);
    return true;
}

// UDM_GETPOS: takes the buddy's number when it has one in range.
int CurrentPos(HWND h, UpDown& u, bool* error) {
    // Without UDS_SETBUDDYINT the stored position is the answer and there is no error. With it, a
    // missing buddy, unreadable text or a number out of range sets the error and leaves u.pos as
    // it was.
    bool err = false;
    if (StyleOf(h) & UDS_SETBUDDYINT) {
        int v;
        if (!u.buddy || !ReadBuddy(u, &v) || v != Clamp(u, v))
            err = true;
        else
            u.pos = v;
    }
    if (error) *error = err;
    return u.pos;
}

// Returns the position stored before, without reading the buddy first; the new one is clamped,
// then shown.
int SetPos(HWND h, UpDown& u, int v) {
    int old = u.pos;
    u.pos = Clamp(u, v);
    ShowInBuddy(h, u);
    return old;
}

// ---- stepping ----------------------------------------------------------------------------------

int Increment(const UpDown& u) {
    // Unsigned subtraction keeps the held time right when the tick count wraps round to zero.
    DWORD held = (GetTickCount() - u.pressTime) / 1000;
    UINT inc = u.accel.empty() ? 1 : u.accel[0].nInc;
    // The last entry whose time has passed wins, so the table is expected in rising order of nSec.
    // With the default table, 3 seconds held passes {0,1} and {2,5} but not {5,20}, giving 5.
    for (auto& a : u.accel)
        if (held >= a.nSec) inc = a.nInc;
    // An increment of 0 would make the arrows dead, so the least is 1.
    return (int)std::max(1u, inc);
}

void Step(HWND h, UpDown& u, Arrow a, int inc) {
    // Starts from what the user typed, if it is valid, rather than from the last stored position.
    CurrentPos(h, u, nullptr);
    bool towardMax = a == Arrow::Up;
    // Up moves toward hi, whichever way the range runs. With the default lo = 100 and hi = 0, hi
    // >= lo is false and towardMax is true, so dir is -1 and Up counts down toward 0.
    int dir = (u.hi >= u.lo) == towardMax ? 1 : -1;
    NMUPDOWN nm{};
    nm.iPos = u.pos;
    nm.iDelta = dir * inc;
    // A nonzero answer refuses the step. The parent may also change iDelta, which is why the sum
    // below uses nm.iDelta and not dir * inc.
    if (NotifyParent(h, &nm.hdr, UDN_DELTAPOS)) return;
    // The parent's handler may have destroyed the control, and u with it; nothing of u may be read
    // after that.
    if (!IsWindow(h)) return;
    int lo = std::min(u.lo, u.hi), hi = std::max(u.lo, u.hi);
    // Summed in 64 bits, as a position near the end of the int range plus the delta would overflow
    // an int.
    long long np = (long long)u.pos + nm.iDelta;
    if (np > hi || np < lo) {
        // Wrapping lands on the opposite end and drops the excess: in 0 to 100, 98 plus 5 gives 0,
        // not 2.
        if (StyleOf(h) & UDS_WRAP)
            np = np > hi ? lo : hi;
        else
            np = std::clamp<long long>(np, lo, hi);
    }
    // At the end of the range nothing changes, so neither the buddy's text nor the parent is
    // troubled.
    if ((int)np == u.pos) return;
    SetPos(h, u, (int)np);
    // The message has room for the low 16 bits of the position only; a 32-bit position has to be
    // asked for with UDM_GETPOS32.
    if (HWND target = NotifyTarget(h))
        SendMessageW(target, Horizontal(h) ? WM_HSCROLL : WM_VSCROLL,
                     MAKEWPARAM(SB_THUMBPOSITION, (WORD)u.pos), (LPARAM)h);
}

void EndScroll(HWND h, const UpDown& u) {
    if (HWND target = NotifyTarget(h))
        SendMessageW(target, Horizontal(h) ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, (WORD)u.pos),
                     (LPARAM)h);
}

// Splits the client area at the same midpoint as Paint, so that a click hits the button drawn
// there. In a vertical control 21 high the midpoint is 10: rows 0 to 9 are Up, 10 to 20 Down.
Arrow ArrowAt(HWND h, LPARAM lp) {
    RECT r = ClientRectOf(h);
    POINT p = PointOf(lp);
    if (!PtInRect(&r, p)) return Arrow::None;
    if (Horizontal(h)) return p.x >= (r.left + r.right) / 2 ? Arrow::Up : Arrow::Down;
    return p.y < (r.top + r.bottom) / 2 ? Arrow::Up : Arrow::Down;
}

// ---- the buddy --------------------------------------------------------------------------------

LRESULT CALLBACK BuddyProc(HWND b, UINT msg, WPARAM wp, LPARAM lp) {
    auto old = (WNDPROC)GetPropW(b, kOldProcProp);
    HWND owner = (HWND)GetPropW(b, kOwnerProp);
    if (owner && IsWindow(owner)) {
        // The keys go to the up-down instead of the buddy's own procedure, so an edit control
        // doesn't also move its caret.
        if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && (wp == VK_UP || wp == VK_DOWN)) {
            SendMessageW(owner, msg, wp, lp);
            return 0;
        }
        // Adds the arrows to whatever the buddy wants already; otherwise a dialog would use them
        // to move the focus.
        if (msg == WM_GETDLGCODE) return (old ? CallWindowProcW(old, b, msg, wp, lp) : 0) | DLGC_WANTARROWS;
    }
    if (msg == WM_NCDESTROY) {
        RemovePropW(b, kOldProcProp);
        RemovePropW(b, kOwnerProp);
        // Restores the old procedure only while BuddyProc is still the outermost one; if another
        // subclass came later, writing here would cut it out of the chain.
        if ((WNDPROC)GetWindowLongPtrW(b, GWLP_WNDPROC) == BuddyProc && old)
            SetWindowLongPtrW(b, GWLP_WNDPROC, (LONG_PTR)old);
    }
    return old ? CallWindowProcW(old, b, msg, wp, lp) : DefWindowProcW(b, msg, wp, lp);
}

// Clears the owner but leaves BuddyProc installed, which then passes messages straight through.
// The owner is compared first, since another up-down may have taken over this buddy.
void Unhook(HWND h, UpDown& u) {
    if (!u.buddy || !IsWindow(u.buddy)) return;
    if ((HWND)GetPropW(u.buddy, kOwnerProp) == h) SetPropW(u.buddy, kOwnerProp, nullptr);
}

void Hook(HWND h, UpDown& u) {
    if (!(StyleOf(h) & UDS_ARROWKEYS) || !u.buddy) return;
    // Subclasses a buddy once. A second time would store BuddyProc as its own predecessor, and it
    // would call itself without end.
    if (!GetPropW(u.buddy, kOldProcProp)) {
        auto old = (WNDPROC)SetWindowLongPtrW(u.buddy, GWLP_WNDPROC, (LONG_PTR)BuddyProc);
        SetPropW(u.buddy, kOldProcProp, (HANDLE)old);
    }
    SetPropW(u.buddy, kOwnerProp, (HANDLE)h);
}

// UDS_ALIGNRIGHT / UDS_ALIGNLEFT: sit on the buddy's edge, as high as it,
// and make the buddy narrower by the arrows' width.
void Align(HWND h, UpDown& u) {
    DWORD st = StyleOf(h);
    if (!u.buddy || !(st & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT))) return;
    HWND parent = GetParent(h);
    RECT b{}, me{};
    GetWindowRect(u.buddy, &b);
    GetWindowRect(h, &me);
    // MoveWindow and SetWindowPos take a child's position in its parent's coordinates, while
    // GetWindowRect gives screen ones.
    MapWindowPoints(nullptr, parent, (LPPOINT)&b, 2);
    int w = me.right - me.left;
    bool edge = (ExStyleOf(u.buddy) & WS_EX_CLIENTEDGE) != 0;
    int overlap = edge ? 2 : 0;
    int x;
    // With a client edge the two windows overlap by 2 pixels, hiding the buddy's border between
    // them. For a buddy from 0 to 100 and w = 16, b.right becomes 86 and x 84, so the arrows end
    // at 100, where the buddy did.
    if (st & UDS_ALIGNRIGHT) {
        b.right -= w - overlap;
        x = b.right - overlap;
    } else {
        b.left += w - overlap;
        x = b.left - w + overlap;
    }
    MoveWindow(u.buddy, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
    SetWindowPos(h, nullptr, x, b.top, w, b.bottom - b.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Tells Paint to carry the buddy's sunken border on around the arrows.
    u.aligned = edge;
}

HWND SetBuddy(HWND h, UpDown& u, HWND buddy) {
    HWND old = u.buddy;
    Unhook(h, u);
    u.buddy = buddy && IsWindow(buddy) ? buddy : nullptr;
    Hook(h, u);
    Align(h, u);
    return old;
}

// ---- painting ----------------------------------------------------------------------------------

void Paint(HWND h, HDC dc, const UpDown& u) {
    RECT r = ClientRectOf(h);
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    if (u.aligned) {
        UINT sides = BF_TOP | BF_BOTTOM | ((StyleOf(h) & UDS_ALIGNRIGHT) ? BF_RIGHT : BF_LEFT);
        // BF_ADJUST shrinks r by the border, so the buttons below are laid out inside it.
        DrawEdge(dc, &r, EDGE_SUNKEN, sides | BF_ADJUST);
    }
    bool enabled = IsWindowEnabled(h) != FALSE;
    RECT up = r, down = r;
    if (Horizontal(h)) {
        down.right = up.left = (r.left + r.right) / 2;
    } else {
        up.bottom = down.top = (r.top + r.bottom) / 2;
    }
    // A mouse press takes precedence over a held key, so one button at most is drawn pushed.
    Arrow shown = u.pressed != Arrow::None ? u.pressed : u.keyArrow;
    UINT upState = (Horizontal(h) ? DFCS_SCROLLRIGHT : DFCS_SCROLLUP) |
                   (shown == Arrow::Up ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    UINT downState = (Horizontal(h) ? DFCS_SCROLLLEFT : DFCS_SCROLLDOWN) |
                     (shown == Arrow::Down ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE);
    DrawFrameControl(dc, &up, DFC_SCROLL, upState);
    DrawFrameControl(dc, &down, DFC_SCROLL, downState);
}

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    UpDown* u = StateMadeAtCreate<UpDown>(h, msg);
    if (!u) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_CREATE:
        // The automatic buddy is the window just before this one in the z-order, so it must have
        // been created first.
        if (StyleOf(h) & UDS_AUTOBUDDY) SetBuddy(h, *u, GetWindow(h, GW_HWNDPREV));
        return 0;
    case WM_DESTROY:
        Unhook(h, *u);
        return 0;
    // The state is freed here and not at WM_DESTROY, because messages can still arrive between the
    // two.
    case WM_NCDESTROY:
        return FreeState(h, u);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, dc, *u); });
    case WM_ENABLE:
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        Arrow a = ArrowAt(h, lp);
        if (a == Arrow::None || !IsWindowEnabled(h)) return 0;
        // The focus moves before the capture is taken and before pressed is set, so the handlers
        // it runs don't see a press under way.
        if (u->buddy && GetFocus() != u->buddy && IsWindowEnabled(u->buddy)) SetFocus(u->buddy);
        SetCapture(h);
        u->pressed = a;
        // Set before Increment is called, so the first step counts as held for 0 seconds.
        u->pressTime = GetTickCount();
        InvalidateRect(h, nullptr, FALSE);
        Step(h, *u, a, Increment(*u));
        SetTimer(h, kRepeatTimer, kUpDownFirstRepeatMs, nullptr);
        return 0;
    }
    case WM_TIMER:
        if (wp == kRepeatTimer && u->pressed != Arrow::None) {
            SetTimer(h, kRepeatTimer, kUpDownRepeatMs, nullptr);
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(h, &p);
            // While the pointer is off the pressed arrow the timer runs on without stepping;
            // coming back resumes, with the time away counted as held.
            if (ArrowAt(h, MAKELPARAM(p.x, p.y)) == u->pressed) Step(h, *u, u->pressed, Increment(*u));
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (u->pressed != Arrow::None) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back here; that nested
            // call then finds no press and doesn't send a second SB_ENDSCROLL.
            u->pressed = Arrow::None;
            KillTimer(h, kRepeatTimer);
            if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
            InvalidateRect(h, nullptr, FALSE);
            EndScroll(h, *u);
        }
        return 0;
    case WM_KEYDOWN:
        if ((wp == VK_UP || wp == VK_DOWN) && (StyleOf(h) & UDS_ARROWKEYS)) {
            Arrow a = wp == VK_UP ? Arrow::Up : Arrow::Down;
            // Auto-repeat sends the same key again and keeps the start time, so holding it
            // accelerates; a change of arrow starts over.
            if (u->keyArrow != a) u->pressTime = GetTickCount();
            u->keyArrow = a;
            InvalidateRect(h, nullptr, FALSE);
            Step(h, *u, a, Increment(*u));
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    case WM_KEYUP:
        if ((wp == VK_UP || wp == VK_DOWN) && u->keyArrow != Arrow::None) {
            u->keyArrow = Arrow::None;
            InvalidateRect(h, nullptr, FALSE);
            EndScroll(h, *u);
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    case UDM_SETRANGE:
        // The 16-bit message packs the maximum in the low word and the minimum in the high one.
        // The casts to short keep negative limits negative.
        u->hi = (short)LOWORD(lp);
        u->lo = (short)HIWORD(lp);
        u->pos = Clamp(*u, u->pos);
        return 0;
    case UDM_GETRANGE:
        return MAKELRESULT((WORD)u->hi, (WORD)u->lo);
    case UDM_SETRANGE32:
        u->lo = (int)wp;
        u->hi = (int)lp;
        u->pos = Clamp(*u, u->pos);
        return 0;
    case UDM_GETRANGE32:
        if (wp) *(LPINT)wp = u->lo;
        if (lp) *(LPINT)lp = u->hi;
        return 0;
    case UDM_SETPOS:
        return (LRESULT)(short)SetPos(h, *u, (short)LOWORD(lp));
    case UDM_SETPOS32:
        return SetPos(h, *u, (int)lp);
    case UDM_GETPOS: {
        bool err = false;
        int v = CurrentPos(h, *u, &err);
        // The low word is the position, the high word 1 when the buddy held no valid number.
        return MAKELRESULT((WORD)(short)v, err ? 1 : 0);
    }
    case UDM_GETPOS32: {
        bool err = false;
        int v = CurrentPos(h, *u, &err);
        if (lp) *(BOOL*)lp = err;
        return v;
    }
    case UDM_SETBUDDY:
        return (LRESULT)SetBuddy(h, *u, (HWND)wp);
    case UDM_GETBUDDY:
        return (LRESULT)u->buddy;
    case UDM_SETACCEL: {
        auto* a = (const UDACCEL*)lp;
        if (!a || !wp) return FALSE;
        u->accel.assign(a, a + wp);
        return TRUE;
    }
    case UDM_GETACCEL: {
        auto* a = (UDACCEL*)lp;
        size_t n = std::min((size_t)wp, u->accel.size());
        for (size_t i = 0; a && i < n; ++i)
            a[i] = u->accel[i];
        // Returns the full number of entries, even if fewer were copied or the array is null, so a
        // caller can ask for the size first.
        return (LRESULT)u->accel.size();
    }
    case UDM_SETBASE: {
        if (wp != 10 && wp != 16) return 0;
        int old = u->base;
        u->base = (int)wp;
        // Rewrites the text from u.pos in the new base, since the old digits would now read as
        // another number.
        ShowInBuddy(h, *u);
        return old;
    }
    case UDM_GETBASE:
        return u->base;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// The comma expression runs the registration during static initialisation and yields true; the
// variable exists only for that effect.
[[maybe_unused]] const bool upDownClassRegistered = (RegisterControlClass(UPDOWN_CLASS, UpDownProc, 0), true);

} // namespace

} // namespace qx::ui::ctl
