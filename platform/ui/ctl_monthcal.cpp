// The "SysMonthCal32" class: one month as a grid of days with the month and
// year as a title between two arrows and today's date below; a click or a
// key chooses a day (MCN_SELCHANGE, MCN_SELECT). The date and time picker
// drops one as a popup.
#include "ui/ctl_datetime.h"

#include "win/time.h"

#include <algorithm>

namespace qx::ui::ctl {

namespace {

// Keeps one calendar's state and turns window messages into changes of it. MonthCalProc creates
// the state at WM_NCCREATE, and later messages find it through M. Clicks and movement keys end in
// Choose, which checks the date, updates the chosen day and the month on show, asks for a repaint
// and notifies the target. Paint, Click and the minimum size query all take their geometry from
// Measure, so what is drawn and what is hit agree. Painting changes no state.
struct Cal {
    SYSTEMTIME cur{};   // the chosen day
    SYSTEMTIME shown{}; // the month on show (day 1)
    SYSTEMTIME today{};
    SYSTEMTIME range[2]{};
    DWORD rangeFlags = 0;
    HWND target = nullptr; // who gets the notifications (a picker), else the parent
};

// Gives null until WM_NCCREATE has stored the state, so MonthCalProc tests the result before using
// it.
Cal* M(HWND h) {
    return StateOf<Cal>(h);
}

struct Layout {
    int cellW, cellH;
    RECT title, prev, next, header, grid, todayLine;
};

Layout Measure(HWND h) {
    FontInfo fi = MeasureFont(FontOf(h));
    Layout L;
    L.cellW = fi.aveWidth * 3 + 4;
    L.cellH = fi.height + 2;
    int w = 7 * L.cellW + 8;
    L.title = RECT{0, 0, w, fi.height + 8};
    L.prev = RECT{4, 2, 4 + fi.height + 4, fi.height + 6};
    L.next = RECT{w - 4 - fi.height - 4, 2, w - 4, fi.height + 6};
    L.header = RECT{4, L.title.bottom + 2, w - 4, L.title.bottom + 2 + L.cellH};
    L.grid = RECT{4, L.header.bottom + 2, w - 4, L.header.bottom + 2 + 6 * L.cellH};
    L.todayLine = RECT{4, L.grid.bottom + 2, w - 4, L.grid.bottom + 2 + L.cellH};
    return L;
}

// The weekday must be worked out again after the day is set to 1, because CellDate uses it as the
// offset of the first row.
SYSTEMTIME FirstOf(const SYSTEMTIME& st) {
    SYSTEMTIME r = st;
    r.wDay = 1;
    FixDayOfWeek(r);
    return r;
}

// The date in the grid's cell i (0..41): the grid starts on the Sunday on or before day 1.
SYSTEMTIME CellDate(const Cal& c, int i) {
    // If day 1 is a Wednesday (wDayOfWeek 3), cell 0 is three days earlier and cell 3 is day 1. A
    // 31-day month that starts on a Saturday needs 6 + 31 = 37 cells, which is why the grid has
    // six rows.
    SYSTEMTIME first = FirstOf(c.shown);
    return AddDays(first, i - first.wDayOfWeek);
}

// A target that has since been destroyed fails IsWindow, and the notifications go to the usual
// receiver instead.
HWND Target(HWND h, const Cal& c) {
    return c.target && IsWindow(c.target) ? c.target : NotifyTarget(h);
}

void Notify(HWND h, const Cal& c, UINT code) {
    NMSELCHANGE nm{};
    nm.nmhdr.hwndFrom = h;
    nm.nmhdr.idFrom = (UINT_PTR)GetDlgCtrlID(h);
    nm.nmhdr.code = code;
    // One day is chosen at a time, so the start and the end of the reported selection are the
    // same.
    nm.stSelStart = nm.stSelEnd = c.cur;
    if (HWND t = Target(h, c)) SendMessageW(t, WM_NOTIFY, nm.nmhdr.idFrom, (LPARAM)&nm);
}

// Compares days, not moments: hours, minutes and seconds are cleared on copies of the date and the
// limits. Both limits are themselves allowed, and a limit whose flag is not set is ignored.
bool InRange(const Cal& c, const SYSTEMTIME& d) {
    SYSTEMTIME a = d;
    a.wHour = a.wMinute = a.wSecond = 0;
    if (c.rangeFlags & GDTR_MIN) {
        SYSTEMTIME m = c.range[0];
        m.wHour = m.wMinute = m.wSecond = 0;
        if (CompareTime(a, m) < 0) return false;
    }
    if (c.rangeFlags & GDTR_MAX) {
        SYSTEMTIME m = c.range[1];
        m.wHour = m.wMinute = m.wSecond = 0;
        if (CompareTime(a, m) > 0) return false;
    }
    return true;
}

// Chooses a day, keeping the time of day.
void Choose(HWND h, Cal& c, SYSTEMTIME d, bool select) {
    // An invalid or out-of-range date is dropped without a notification, so callers may pass the
    // result of date arithmetic unchecked.
    if (!ValidSystemTime(d) || !InRange(c, d)) return;
    d.wHour = c.cur.wHour;
    d.wMinute = c.cur.wMinute;
    d.wSecond = c.cur.wSecond;
    d.wMilliseconds = c.cur.wMilliseconds;
    FixDayOfWeek(d);
    // The state is updated before the notifications go out, so a receiver that asks for
    // MCM_GETCURSEL while handling one gets the new day.
    c.cur = d;
    c.shown = FirstOf(d);
    InvalidateRect(h, nullptr, FALSE);
    Notify(h, c, MCN_SELCHANGE);
    // Clicks pass true and finish the choice. Movement keys pass false, so the user can go on
    // moving until Enter sends MCN_SELECT.
    if (select) Notify(h, c, MCN_SELECT);
}

void Paint(HWND h, HDC dc, const Cal& c) {
    RECT r = ClientRectOf(h);
    // WM_ERASEBKGND does nothing, so the whole client area has to be filled here.
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    Layout L = Measure(h);
    FontScope fs(dc, FontOf(h));
    SetBkMode(dc, TRANSPARENT);
    RECT title = L.title;
    title.right = r.right;
    FillRect(dc, &title, GetSysColorBrush(COLOR_ACTIVECAPTION));
    RECT prev = L.prev, next = L.next;
    DrawFrameControl(dc, &prev, DFC_SCROLL, DFCS_SCROLLLEFT);
    DrawFrameControl(dc, &next, DFC_SCROLL, DFCS_SCROLLRIGHT);
    std::u16string caption =
        std::u16string(MonthName(c.shown.wMonth, false)) + u" " + NumberText(c.shown.wYear, false, 10);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    DrawTextW(dc, caption.c_str(), (int)caption.size(), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
    for (int d = 0; d < 7; ++d) {
        RECT cell{L.header.left + d * L.cellW, L.header.top, L.header.left + (d + 1) * L.cellW,
                  L.header.bottom};
        std::u16string n(DayName(d, true), 2);
        DrawTextW(dc, n.c_str(), (int)n.size(), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    HPEN line = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ oldPen = SelectObject(dc, line);
    MoveToEx(dc, L.header.left, L.header.bottom, nullptr);
    LineTo(dc, L.header.right, L.header.bottom);
    // A pen must not be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, oldPen);
    DeleteObject(line);
    for (int i = 0; i < 42; ++i) {
        SYSTEMTIME d = CellDate(c, i);
        RECT cell{L.grid.left + (i % 7) * L.cellW, L.grid.top + (i / 7) * L.cellH,
                  L.grid.left + (i % 7 + 1) * L.cellW, L.grid.top + (i / 7 + 1) * L.cellH};
        // Compares year, month and day alone, since the chosen day also carries a time of day.
        bool chosen = d.wYear == c.cur.wYear && d.wMonth == c.cur.wMonth && d.wDay == c.cur.wDay;
        // Comparing the month is enough to spot neighbouring days: 42 cells are too few to reach
        // the same month of another year.
        bool other = d.wMonth != c.shown.wMonth || !InRange(c, d);
        if (chosen) FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(chosen  ? COLOR_HIGHLIGHTTEXT
                                     : other ? COLOR_GRAYTEXT
                                             : COLOR_WINDOWTEXT));
        std::u16string n = NumberText(d.wDay, false, 10);
        DrawTextW(dc, n.c_str(), (int)n.size(), &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (d.wYear == c.today.wYear && d.wMonth == c.today.wMonth && d.wDay == c.today.wDay &&
            !(StyleOf(h) & MCS_NOTODAYCIRCLE)) {
            HBRUSH red = CreateSolidBrush(RGB(128, 0, 0));
            FrameRect(dc, &cell, red);
            DeleteObject(red);
        }
    }
    // Click and MCM_GETMINREQRECT test the same style; the three must agree, or the line would be
    // drawn without being clickable or without room for it.
    if (!(StyleOf(h) & MCS_NOTODAY)) {
        std::u16string t = u"Today: " + FormatTime(ParseFormat(DefaultPicture(0)), c.today);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        RECT tl = L.todayLine;
        DrawTextW(dc, t.c_str(), (int)t.size(), &tl, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
}

void Click(HWND h, Cal& c, POINT p) {
    Layout L = Measure(h);
    if (PtInRect(&L.prev, p)) {
        // The arrows move only the month on show; the chosen day stays and nobody is notified. The
        // month is held as day 1, a day that exists in each month, so stepping does not run into
        // short months.
        c.shown = AddMonths(c.shown, -1);
        InvalidateRect(h, nullptr, FALSE);
        return;
    }
    if (PtInRect(&L.next, p)) {
        c.shown = AddMonths(c.shown, 1);
        InvalidateRect(h, nullptr, FALSE);
        return;
    }
    if (PtInRect(&L.grid, p)) {
        // With 22 by 15 cells and the grid at (4, 40), a click at (50, 60) gives column 2 and row
        // 1, which is cell 9. PtInRect leaves out the right and bottom edges, so the row stays
        // within 0 to 5.
        int col = (p.x - L.grid.left) / L.cellW, row = (p.y - L.grid.top) / L.cellH;
        // A grey day of a neighbouring month can be chosen too, if it is in range; Choose then
        // brings that month on show.
        Choose(h, c, CellDate(c, row * 7 + std::clamp(col, 0, 6)), true);
        return;
    }
    if (!(StyleOf(h) & MCS_NOTODAY) && PtInRect(&L.todayLine, p)) Choose(h, c, c.today, true);
}

LRESULT CALLBACK MonthCalProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Cal* c = M(h);
    if (!c) {
        if (msg == WM_NCCREATE) {
            auto* n = new Cal;
            // Today is read once here and changes afterwards only through MCM_SETTODAY.
            GetLocalTime(&n->today);
            n->cur = n->today;
            n->shown = FirstOf(n->cur);
            SetStateOf(h, n);
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    if (msg == MonthCalTargetMessage()) {
        // A null wParam sends the notifications back to the usual receiver.
        c->target = (HWND)wp;
        return 0;
    }
    switch (msg) {
    case WM_NCDESTROY:
        return FreeState(h, c);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, dc, *c); });
    case WM_GETDLGCODE:
        // Without this a dialog would take the arrow keys to move the focus between its controls.
        return DLGC_WANTARROWS;
    case WM_MOUSEACTIVATE:
        // A popup calendar must not become the active window when clicked, so activation stays
        // where it was.
        if (!(StyleOf(h) & WS_CHILD)) return MA_NOACTIVATE;
        return DefWindowProcW(h, msg, wp, lp);
    case WM_LBUTTONDOWN:
        if (!(StyleOf(h) & WS_CHILD) && !PointIn(ClientRectOf(h), lp)) {
            // A dropped calendar holds the mouse: a click elsewhere cancels the drop.
            if (HWND t = Target(h, *c)) SendMessageW(t, MonthCalCancelMessage(), 0, 0);
            return 0;
        }
        if ((StyleOf(h) & WS_CHILD) && GetFocus() != h) SetFocus(h);
        Click(h, *c, PointOf(lp));
        return 0;
    // Each movement is worked out from the chosen day, not from the month on show, so a key
    // pressed after browsing with the arrows returns to the month of the chosen day.
    case WM_KEYDOWN: {
        switch (wp) {
        case VK_LEFT:
            Choose(h, *c, AddDays(c->cur, -1), false);
            break;
        case VK_RIGHT:
            Choose(h, *c, AddDays(c->cur, 1), false);
            break;
        case VK_UP:
            Choose(h, *c, AddDays(c->cur, -7), false);
            break;
        case VK_DOWN:
            Choose(h, *c, AddDays(c->cur, 7), false);
            break;
        case VK_PRIOR:
            Choose(h, *c, AddMonths(c->cur, -1), false);
            break;
        case VK_NEXT:
            Choose(h, *c, AddMonths(c->cur, 1), false);
            break;
        case VK_RETURN:
            Notify(h, *c, MCN_SELECT);
            break;
        default:
            return DefWindowProcW(h, msg, wp, lp);
        }
        return 0;
    }
    case MCM_GETCURSEL:
        if (!lp) return FALSE;
        *(SYSTEMTIME*)lp = c->cur;
        return TRUE;
    // Unlike Choose, this takes the time of day from the caller as well and sends no notification.
    case MCM_SETCURSEL: {
        auto* st = (const SYSTEMTIME*)lp;
        if (!st || !ValidSystemTime(*st) || !InRange(*c, *st)) return FALSE;
        c->cur = *st;
        FixDayOfWeek(c->cur);
        c->shown = FirstOf(c->cur);
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
    }
    case MCM_GETTODAY:
        if (!lp) return FALSE;
        *(SYSTEMTIME*)lp = c->today;
        return TRUE;
    case MCM_SETTODAY:
        if (lp)
            c->today = *(const SYSTEMTIME*)lp;
        else
            GetLocalTime(&c->today);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case MCM_SETRANGE:
        c->rangeFlags = (DWORD)wp & (GDTR_MIN | GDTR_MAX);
        // A null lParam changes which limits apply but keeps the stored dates.
        if (lp) {
            c->range[0] = ((const SYSTEMTIME*)lp)[0];
            c->range[1] = ((const SYSTEMTIME*)lp)[1];
        }
        return TRUE;
    case MCM_GETRANGE:
        if (lp) {
            ((SYSTEMTIME*)lp)[0] = c->range[0];
            ((SYSTEMTIME*)lp)[1] = c->range[1];
        }
        // The flags tell the caller which of the two dates are in force.
        return c->rangeFlags;
    case MCM_GETMINREQRECT: {
        if (!lp) return FALSE;
        Layout L = Measure(h);
        *(RECT*)lp = RECT{0, 0, L.title.right,
                          (StyleOf(h) & MCS_NOTODAY) ? L.grid.bottom + 4 : L.todayLine.bottom + 2};
        return TRUE;
    }
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// The comma expression makes the registration run as part of initialising this constant; its value
// is always true.
[[maybe_unused]] const bool monthCalendarClassRegistered =
    (RegisterControlClass(MONTHCAL_CLASS, MonthCalProc), true);

} // namespace

} // namespace qx::ui::ctl
