// The "SysDateTimePick32" class: a date or a time shown by a format picture
// whose number fields the user edits with the arrow keys and digits. Date
// pickers drop a month calendar; DTS_UPDOWN shows spin arrows instead;
// DTS_SHOWNONE adds a check box for "no date". Every change by the user is
// told with DTN_DATETIMECHANGE.
#include "ui/ctl_datetime.h"

#include "ui/wm.h"
#include "win/system.h"
#include "win/time.h"

#include <algorithm>

namespace qx::ui::ctl {

namespace {

// Keeps one date and time per window and shows it as a row of fields parsed from a format picture.
// PickerProc finds the Picker state behind the window and passes input to the helpers. Arrow keys,
// Home, End and digits change a copy of the value and hand it to UserSet, which clamps it, drops
// it if nothing changed, and otherwise lets Changed update the text, repaint and notify the
// parent. Values set by the program through DTM_ messages are clamped too but send no change
// notification. The dropped calendar is a separate popup that reports its choice through
// WM_NOTIFY.
constexpr int kCheck = 13;

// The value in st is kept while none is true, so ticking the check box again brings the former
// date back. The fonts belong to whoever set them; the picker doesn't delete them.
struct Picker {
    SYSTEMTIME st{};
    bool none = false;
    std::u16string picture;
    bool customPicture = false;
    std::vector<Field> fields;
    int sel = -1; // the selected field (an editable one)
    // Digits typed so far into the selected field; cleared when another field is selected or the
    // focus leaves.
    std::u16string typed;
    // Entry 0 is the minimum and entry 1 the maximum; each counts only while its bit is set in
    // rangeFlags.
    SYSTEMTIME range[2]{};
    DWORD rangeFlags = 0;
    // Null while no calendar is dropped; the key handling, painting and focus code use this to
    // tell the two states apart.
    HWND cal = nullptr;
    HFONT font = nullptr;
    HFONT calFont = nullptr;
    COLORREF calColors[6] = {CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT, CLR_DEFAULT};
    int arrowDown = 0; // +1 / -1 while a spin arrow is held
};

Picker* P(HWND h) {
    return StateOf<Picker>(h);
}

bool ShowNone(HWND h) {
    return (StyleOf(h) & DTS_SHOWNONE) != 0;
}

bool UpDownStyle(HWND h) {
    return (StyleOf(h) & DTS_UPDOWN) != 0;
}

RECT CheckRect(HWND h) {
    RECT r = ClientRectOf(h);
    // Centres the box vertically: a client height of 21 gives top 4 and bottom 17.
    int top = (r.bottom - kCheck) / 2;
    return RECT{2, top, 2 + kCheck, top + kCheck};
}

RECT ButtonRect(HWND h) {
    RECT r = ClientRectOf(h);
    return RECT{r.right - (UpDownStyle(h) ? 16 : kScrollBar), 0, r.right, r.bottom};
}

// The rectangles of the fields as drawn.
std::vector<RECT> FieldRects(HWND h, const Picker& p) {
    // One rectangle per field, in the same order as p.fields, so painting and hit testing can use
    // one index for both.
    std::vector<RECT> out;
    RECT r = ClientRectOf(h);
    MeasureDC m(p.font);
    // With the check box the text starts at 2 + 13 + 4 = 19, otherwise at 2.
    int x = ShowNone(h) ? 2 + kCheck + 4 : 2;
    for (auto& f : p.fields) {
        std::u16string t = FieldText(f, p.st);
        int w = m.Width(t);
        out.push_back(RECT{x, 1, x + w, r.bottom - 1});
        x += w;
    }
    return out;
}

void SyncText(HWND h, const Picker& p) {
    std::u16string t = FormatTime(p.fields, p.st);
    // Goes straight to DefWindowProcW because PickerProc refuses WM_SETTEXT. This keeps the window
    // text equal to the value shown.
    DefWindowProcW(h, WM_SETTEXT, 0, (LPARAM)t.c_str());
}

void SetPicture(HWND h, Picker& p, const WCHAR* picture) {
    // A null picture means the default for the current style, and the flag lets a later style
    // change replace only such a default.
    p.customPicture = picture != nullptr;
    p.picture = picture ? std::u16string(picture) : DefaultPicture(StyleOf(h));
    p.fields = ParseFormat(p.picture);
    // The old index may not exist, or may not be editable, in the new field list.
    p.sel = -1;
    SyncText(h, p);
    InvalidateRect(h, nullptr, TRUE);
}

int FirstEditable(const Picker& p, int from, int dir) {
    int n = (int)p.fields.size();
    for (int k = 0; k < n; ++k) {
        // The double remainder wraps in both directions and accepts a start outside the list: with
        // 5 fields, -1 becomes 4 and 5 becomes 0. An empty list never enters the loop, so there is
        // no division by zero, and the result is -1.
        int i = ((from + dir * k) % n + n) % n;
        if (p.fields[(size_t)i].Editable()) return i;
    }
    return -1;
}

SYSTEMTIME Clamped(const Picker& p, SYSTEMTIME t) {
    if ((p.rangeFlags & GDTR_MIN) && CompareTime(t, p.range[0]) < 0) t = p.range[0];
    if ((p.rangeFlags & GDTR_MAX) && CompareTime(t, p.range[1]) > 0) t = p.range[1];
    // The callers change day, month or year without touching the weekday, so it is worked out
    // again here.
    FixDayOfWeek(t);
    return t;
}

void Changed(HWND h, Picker& p) {
    SyncText(h, p);
    InvalidateRect(h, nullptr, TRUE);
    NMDATETIMECHANGE nm{};
    nm.dwFlags = p.none ? GDT_NONE : GDT_VALID;
    // The kept date goes along even when the flag says GDT_NONE.
    nm.st = p.st;
    NotifyParent(h, &nm.nmhdr, DTN_DATETIMECHANGE);
}

// A new value from the user: kept within the range, then told.
void UserSet(HWND h, Picker& p, SYSTEMTIME t) {
    t = Clamped(p, t);
    // Compared after clamping, so a step beyond the limit of the range ends at the present value
    // and sends no notification.
    if (CompareTime(t, p.st) == 0) return;
    p.st = t;
    Changed(h, p);
}

int Wrap(int v, int lo, int hi) {
    int span = hi - lo + 1;
    // Carries a value past either end round to the other: for months, 13 gives 1 and 0 gives 12.
    // Adding span makes a negative remainder positive.
    return lo + ((v - lo) % span + span) % span;
}

void Step(HWND h, Picker& p, int delta) {
    if (p.none || p.sel < 0) return;
    SYSTEMTIME t = p.st;
    switch (p.fields[(size_t)p.sel].kind) {
    case FieldKind::Year:
        // The year stops at its limits, whereas the other number fields wrap round without
        // carrying into their neighbours.
        t.wYear = (WORD)std::clamp(t.wYear + delta, 1601, 9999);
        break;
    case FieldKind::Month:
        t.wMonth = (WORD)Wrap(t.wMonth + delta, 1, 12);
        break;
    case FieldKind::Day:
        t.wDay = (WORD)Wrap(t.wDay + delta, 1, DaysInMonth(t.wYear, t.wMonth));
        break;
    case FieldKind::Hour12:
    case FieldKind::Hour24:
        // Both hour kinds step through the full 24 hours, so in a 12-hour picture going up from 11
        // AM reaches 12 PM.
        t.wHour = (WORD)Wrap(t.wHour + delta, 0, 23);
        break;
    case FieldKind::Minute:
        t.wMinute = (WORD)Wrap(t.wMinute + delta, 0, 59);
        break;
    case FieldKind::Second:
        t.wSecond = (WORD)Wrap(t.wSecond + delta, 0, 59);
        break;
    case FieldKind::AmPm:
        // The direction doesn't matter, since 12 hours either way is the same hour: 15 becomes 3
        // and 3 becomes 15.
        t.wHour = (WORD)((t.wHour + 12) % 24);
        break;
    default:
        return;
    }
    // A new month or year may be shorter: January 31 stepped to February becomes the 28th or 29th.
    t.wDay = (WORD)std::min<int>(t.wDay, DaysInMonth(t.wYear, t.wMonth));
    UserSet(h, p, t);
}

// Home / End: the field's first or last value.
void ToEnd(HWND h, Picker& p, bool last) {
    if (p.none || p.sel < 0) return;
    SYSTEMTIME t = p.st;
    switch (p.fields[(size_t)p.sel].kind) {
    case FieldKind::Month:
        t.wMonth = last ? 12 : 1;
        break;
    case FieldKind::Day:
        t.wDay = (WORD)(last ? DaysInMonth(t.wYear, t.wMonth) : 1);
        break;
    case FieldKind::Hour12:
    case FieldKind::Hour24:
        t.wHour = last ? 23 : 0;
        break;
    case FieldKind::Minute:
        t.wMinute = last ? 59 : 0;
        break;
    case FieldKind::Second:
        t.wSecond = last ? 59 : 0;
        break;
    // Year and AM/PM fields have no first or last value here, so Home and End leave them alone.
    default:
        return;
    }
    t.wDay = (WORD)std::min<int>(t.wDay, DaysInMonth(t.wYear, t.wMonth));
    UserSet(h, p, t);
}

// A digit typed into the selected field.
void Digit(HWND h, Picker& p, WCHAR ch) {
    if (p.none || p.sel < 0) return;
    const Field& f = p.fields[(size_t)p.sel];
    int maxDigits = f.kind == FieldKind::Year && f.width > 2 ? 4 : 2;
    // In a two-digit field a third digit starts a new number instead of extending the old one.
    if ((int)p.typed.size() >= maxDigits) p.typed.clear();
    p.typed.push_back(ch);
    auto valueOf = [](const std::u16string& s) {
        int v = 0;
        for (char16_t c : s)
            v = v * 10 + (c - u'0');
        return v;
    };
    // Writes v into the selected field of t and returns true only if the field can hold it; when
    // it returns false, t is untouched.
    auto apply = [&](int v, SYSTEMTIME& t) {
        switch (f.kind) {
        case FieldKind::Year:
            if (maxDigits == 2) {
                // Two-digit years split at 30: 29 means 2029 and 30 means 1930.
                t.wYear = (WORD)(v < 30 ? 2000 + v : 1900 + v);
                return true;
            }
            if ((int)p.typed.size() < 4 || v < 1601) return false;
            t.wYear = (WORD)v;
            return true;
        case FieldKind::Month:
            if (v < 1 || v > 12) return false;
            t.wMonth = (WORD)v;
            return true;
        case FieldKind::Day:
            if (v < 1 || v > DaysInMonth(t.wYear, t.wMonth)) return false;
            t.wDay = (WORD)v;
            return true;
        case FieldKind::Hour12:
            if (v < 1 || v > 12) return false;
            // The typed hour stays in the current half of the day: 3 becomes 15 in the afternoon,
            // and 12 becomes 0 in the morning or 12 in the afternoon.
            t.wHour = (WORD)(v % 12 + (t.wHour >= 12 ? 12 : 0));
            return true;
        case FieldKind::Hour24:
            if (v > 23) return false;
            t.wHour = (WORD)v;
            return true;
        case FieldKind::Minute:
        case FieldKind::Second:
            if (v > 59) return false;
            (f.kind == FieldKind::Minute ? t.wMinute : t.wSecond) = (WORD)v;
            return true;
        default:
            return false;
        }
    };
    SYSTEMTIME t = p.st;
    if (!apply(valueOf(p.typed), t)) {
        if (p.typed.size() > 1) {
            // When the longer number doesn't fit, the last digit alone is tried: in a month field,
            // 1 then 5 makes 15, which is refused, so the month becomes 5.
            p.typed.assign(1, ch);
            t = p.st;
            if (!apply(valueOf(p.typed), t)) return;
        } else {
            return;
        }
    }
    t.wDay = (WORD)std::min<int>(t.wDay, DaysInMonth(t.wYear, t.wMonth));
    UserSet(h, p, t);
}

void Select(HWND h, Picker& p, int i) {
    if (i == p.sel) return;
    p.sel = i;
    // Digits begun in one field must not run on into the next.
    p.typed.clear();
    InvalidateRect(h, nullptr, TRUE);
}

// ---- the dropped calendar -----------------------------------------------------------------------

void CloseUp(HWND h, Picker& p) {
    if (!p.cal) return;
    HWND cal = p.cal;
    // Cleared before the calendar is destroyed, because releasing the capture and destroying the
    // window send messages that can lead back here; the nested call then finds null and returns,
    // so DTN_CLOSEUP goes out once.
    p.cal = nullptr;
    if (GetCapture() == cal) ReleaseCapture();
    DestroyWindow(cal);
    InvalidateRect(h, nullptr, TRUE);
    NotifySimple(h, DTN_CLOSEUP);
}

void Drop(HWND h, Picker& p) {
    if (p.cal || UpDownStyle(h)) return;
    NotifySimple(h, DTN_DROPDOWN);
    // The parent's handler runs inside the notification and may have destroyed the picker, in
    // which case p is already freed.
    if (!IsWindow(h)) return;
    HWND cal =
        CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, MONTHCAL_CLASS, u"", WS_POPUP | WS_BORDER, 0, 0, 10,
                        10, h, nullptr, (HINSTANCE)GetWindowLongPtrW(h, GWLP_HINSTANCE), nullptr);
    if (!cal) return;
    p.cal = cal;
    SendMessageW(cal, MonthCalTargetMessage(), (WPARAM)h, 0);
    // The font has to be set before the minimum size is asked for, since that size depends on it.
    if (p.calFont) SendMessageW(cal, WM_SETFONT, (WPARAM)p.calFont, FALSE);
    if (p.rangeFlags) SendMessageW(cal, MCM_SETRANGE, p.rangeFlags, (LPARAM)p.range);
    SendMessageW(cal, MCM_SETCURSEL, 0, (LPARAM)&p.st);
    RECT need{};
    SendMessageW(cal, MCM_GETMINREQRECT, 0, (LPARAM)&need);
    // The calendar reports its client size; the 2 extra pixels hold the one-pixel border on each
    // side.
    int w = need.right + 2, ht = need.bottom + 2;
    RECT me{};
    GetWindowRect(h, &me);
    int x = (StyleOf(h) & DTS_RIGHTALIGN) ? me.right - w : me.left;
    int y = me.bottom;
    // Opens upwards only if the calendar would pass the bottom of the screen and fits above. With
    // a screen height of 1080, a picker from 975 to 1000 and a calendar 170 high, 1170 is too low,
    // so y becomes 805.
    if (y + ht > GetSystemMetrics(SM_CYSCREEN) && me.top - ht >= 0) y = me.top - ht;
    // Shown without activation, so the focus stays on the picker, which passes the navigation keys
    // on.
    SetWindowPos(cal, HWND_TOPMOST, x, y, w, ht, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // With the capture, the calendar also receives mouse input outside its own window.
    SetCapture(cal);
    InvalidateRect(h, nullptr, TRUE);
}

// MCN_SELECT from the calendar: its day with the picker's time of day.
void CalendarChose(HWND h, Picker& p, const SYSTEMTIME& day) {
    SYSTEMTIME t = p.st;
    t.wYear = day.wYear;
    t.wMonth = day.wMonth;
    t.wDay = day.wDay;
    // Choosing the day already stored still counts as a change if the picker showed no date
    // before.
    bool wasNone = p.none;
    p.none = false;
    // The kept time of day can put the result outside the range even on an allowed day, so it is
    // clamped again.
    t = Clamped(p, t);
    if (CompareTime(t, p.st) != 0 || wasNone) {
        p.st = t;
        Changed(h, p);
    }
    CloseUp(h, p);
}

// ---- painting ---------------------------------------------------------------------------------------

void Paint(HWND h, HDC dc, const Picker& p) {
    RECT r = ClientRectOf(h);
    bool enabled = IsWindowEnabled(h) != FALSE;
    // The whole client area is filled here because WM_ERASEBKGND is answered without erasing.
    FillRect(dc, &r, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE));
    FontScope fs(dc, p.font ? p.font : (HFONT)GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    if (ShowNone(h)) {
        RECT cb = CheckRect(h);
        DrawFrameControl(dc, &cb, DFC_BUTTON,
                         DFCS_BUTTONCHECK | (p.none ? 0 : DFCS_CHECKED) | (enabled ? 0 : DFCS_INACTIVE));
    }
    bool focused = HasFocus(h);
    std::vector<RECT> rects = FieldRects(h, p);
    for (size_t i = 0; i < p.fields.size(); ++i) {
        std::u16string t = FieldText(p.fields[i], p.st);
        RECT fr = rects[i];
        // The highlight needs the focus and a real date, and gives way while the calendar is open.
        bool selected = focused && (int)i == p.sel && !p.none && !p.cal;
        if (selected) {
            FillRect(dc, &fr, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, GetSysColor(enabled && !p.none ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        }
        DrawTextW(dc, t.c_str(), (int)t.size(), &fr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    RECT b = ButtonRect(h);
    if (UpDownStyle(h)) {
        RECT up = b, down = b;
        up.bottom = down.top = (b.top + b.bottom) / 2;
        DrawFrameControl(dc, &up, DFC_SCROLL,
                         DFCS_SCROLLUP | (p.arrowDown > 0 ? DFCS_PUSHED : 0) | (enabled ? 0 : DFCS_INACTIVE));
        DrawFrameControl(dc, &down, DFC_SCROLL,
                         DFCS_SCROLLDOWN | (p.arrowDown < 0 ? DFCS_PUSHED : 0) |
                             (enabled ? 0 : DFCS_INACTIVE));
    } else {
        DrawFrameControl(dc, &b, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (p.cal ? DFCS_PUSHED | DFCS_FLAT : 0) |
                             (enabled ? 0 : DFCS_INACTIVE));
    }
}

void ButtonDown(HWND h, Picker& p, POINT pt) {
    // SetFocus runs the WM_SETFOCUS handling before it returns, so a first field is normally
    // selected by the time the click is looked at.
    if (GetFocus() != h) SetFocus(h);
    if (ShowNone(h)) {
        RECT cb = CheckRect(h);
        if (PtInRect(&cb, pt)) {
            p.none = !p.none;
            if (!p.none && p.sel < 0) p.sel = FirstEditable(p, 0, 1);
            Changed(h, p);
            return;
        }
    }
    RECT b = ButtonRect(h);
    if (PtInRect(&b, pt)) {
        if (UpDownStyle(h)) {
            if (p.sel < 0) p.sel = FirstEditable(p, 0, 1);
            // The upper half of the spin button counts up and the lower half down; the sign also
            // tells Paint which arrow to draw pressed.
            p.arrowDown = pt.y < (b.top + b.bottom) / 2 ? 1 : -1;
            Step(h, p, p.arrowDown);
            // The capture brings the button release here even if the mouse has left the control.
            SetCapture(h);
        } else if (p.cal) {
            CloseUp(h, p);
        } else {
            Drop(h, p);
        }
        return;
    }
    std::vector<RECT> rects = FieldRects(h, p);
    for (size_t i = 0; i < rects.size(); ++i) {
        // Only x is compared, so a click at any height in the control counts for the field in that
        // column.
        if (pt.x >= rects[i].left && pt.x < rects[i].right) {
            // A click on a separator selects the next editable field to its right, going round to
            // the start if there is none.
            int f = p.fields[i].Editable() ? (int)i : FirstEditable(p, (int)i, 1);
            if (f >= 0) Select(h, p, f);
            return;
        }
    }
}

// Returns true when the key was used; otherwise the caller passes the message to DefWindowProcW.
bool Key(HWND h, Picker& p, UINT msg, WPARAM vk) {
    if (p.cal) {
        switch (vk) {
        case VK_ESCAPE:
            CloseUp(h, p);
            return true;
        case VK_F4:
            CloseUp(h, p);
            return true;
        case VK_UP:
        case VK_DOWN:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_RETURN:
            // The calendar doesn't hold the focus, so its navigation keys are sent on from here.
            SendMessageW(p.cal, WM_KEYDOWN, vk, 0);
            return true;
        default:
            return false;
        }
    }
    if (msg == WM_SYSKEYDOWN) {
        // Alt+Down drops the calendar; other system keys, such as Alt+F4, keep their default
        // meaning.
        if (vk == VK_DOWN) {
            Drop(h, p);
            return true;
        }
        return false;
    }
    switch (vk) {
    case VK_LEFT:
        // From the first field this asks for index -1, which FirstEditable wraps round to the last
        // one.
        Select(h, p, FirstEditable(p, p.sel < 0 ? 0 : p.sel - 1, -1));
        return true;
    case VK_RIGHT:
        Select(h, p, FirstEditable(p, p.sel < 0 ? 0 : p.sel + 1, 1));
        return true;
    case VK_UP:
        Step(h, p, 1);
        return true;
    case VK_DOWN:
        Step(h, p, -1);
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        Step(h, p, vk == VK_PRIOR ? 1 : -1);
        return true;
    case VK_HOME:
    case VK_END:
        ToEnd(h, p, vk == VK_END);
        return true;
    case VK_F4:
        Drop(h, p);
        return true;
    case VK_SPACE:
        if (!ShowNone(h)) return false;
        p.none = !p.none;
        Changed(h, p);
        return true;
    default:
        return false;
    }
}

LRESULT SetSystemTime(HWND h, Picker& p, WPARAM flag, const SYSTEMTIME* st) {
    if (flag == GDT_NONE) {
        // "No date" is refused without DTS_SHOWNONE, as the picker would have no check box to show
        // it with.
        if (!ShowNone(h)) return FALSE;
        p.none = true;
    } else if (flag == GDT_VALID) {
        if (!st || !ValidSystemTime(*st)) return FALSE;
        p.none = false;
        p.st = Clamped(p, *st);
    } else {
        return FALSE;
    }
    // An open calendar follows a value set by the program.
    if (p.cal) SendMessageW(p.cal, MCM_SETCURSEL, 0, (LPARAM)&p.st);
    SyncText(h, p);
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

LRESULT CALLBACK PickerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Picker* p = P(h);
    // Windows sends some messages before WM_NCCREATE and after the state is freed; without state
    // they all get the default handling.
    if (!p) {
        if (msg == WM_NCCREATE) {
            auto* n = new Picker;
            GetLocalTime(&n->st);
            n->st.wMilliseconds = 0;
            SetStateOf(h, n);
            // Set before WM_NCCALCSIZE arrives, so the first client area already allows for the
            // edge.
            SetWindowLongW(h, GWL_EXSTYLE, (LONG)(ExStyleOf(h) | WS_EX_CLIENTEDGE));
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    // The message number comes from a function call at run time, so it can't be a case label
    // below.
    if (msg == MonthCalCancelMessage()) {
        CloseUp(h, *p);
        return 0;
    }
    switch (msg) {
    case WM_CREATE:
        SetPicture(h, *p, nullptr);
        return 0;
    case WM_DESTROY:
        // The picker is going away, so the calendar is destroyed directly, without the DTN_CLOSEUP
        // that CloseUp would send.
        if (p->cal) DestroyWindow(p->cal);
        p->cal = nullptr;
        return 0;
    case WM_NCDESTROY:
        // Nothing may use p after this; later messages find a null state.
        return FreeState(h, p);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, dc, *p); });
    case WM_SETFONT:
        p->font = (HFONT)wp;
        if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)p->font;
    case WM_STYLECHANGED:
        // The default picture depends on the style, so it is chosen again; a picture set by the
        // program is kept.
        if (!p->customPicture) SetPicture(h, *p, nullptr);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETTEXT:
        return FALSE;
    case WM_GETDLGCODE:
        // Makes a dialog leave the arrow keys and typed characters to the picker instead of using
        // them for navigation.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        if (p->sel < 0) p->sel = FirstEditable(*p, 0, 1);
        InvalidateRect(h, nullptr, TRUE);
        NotifySimple(h, NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        p->typed.clear();
        // wParam is the window that gets the focus; if it is the calendar itself, the calendar
        // must stay open.
        if (p->cal && (HWND)wp != p->cal) CloseUp(h, *p);
        InvalidateRect(h, nullptr, TRUE);
        NotifySimple(h, NM_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    // Double clicks arrive because the class is registered with CS_DBLCLKS; treated as presses,
    // they let quick clicks on a spin arrow each count.
    case WM_LBUTTONDBLCLK:
        ButtonDown(h, *p, PointOf(lp));
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (p->arrowDown) {
            // Reset before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
            // back here and that call must find nothing left to do.
            p->arrowDown = 0;
            if (msg == WM_LBUTTONUP && GetCapture() == h) ReleaseCapture();
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (Key(h, *p, msg, wp)) return 0;
        return DefWindowProcW(h, msg, wp, lp);
    case WM_CHAR:
        if (wp >= u'0' && wp <= u'9' && !p->cal) Digit(h, *p, (WCHAR)wp);
        return 0;
    case WM_NOTIFY: {
        auto* hdr = (const NMHDR*)lp;
        if (hdr && p->cal && hdr->hwndFrom == p->cal && hdr->code == MCN_SELECT)
            CalendarChose(h, *p, ((const NMSELCHANGE*)lp)->stSelStart);
        return 0;
    }
    case DTM_GETSYSTEMTIME:
        // For "no date" the caller's buffer isn't written, so it may be null.
        if (p->none) return GDT_NONE;
        if (!lp) return GDT_ERROR;
        *(SYSTEMTIME*)lp = p->st;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME:
        return SetSystemTime(h, *p, wp, (const SYSTEMTIME*)lp);
    case DTM_GETRANGE:
        if (lp) {
            ((SYSTEMTIME*)lp)[0] = p->range[0];
            ((SYSTEMTIME*)lp)[1] = p->range[1];
        }
        return p->rangeFlags;
    case DTM_SETRANGE:
        p->rangeFlags = (DWORD)wp & (GDTR_MIN | GDTR_MAX);
        // Without an array only the flags change; the stored limits stay as they were.
        if (lp) {
            p->range[0] = ((const SYSTEMTIME*)lp)[0];
            p->range[1] = ((const SYSTEMTIME*)lp)[1];
        }
        // The present value is moved into the new range at once, without DTN_DATETIMECHANGE.
        p->st = Clamped(*p, p->st);
        SyncText(h, *p);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case DTM_SETFORMATW:
        SetPicture(h, *p, (const WCHAR*)lp);
        return TRUE;
    case DTM_GETMONTHCAL:
        return (LRESULT)p->cal;
    case DTM_SETMCFONT:
        p->calFont = (HFONT)wp;
        if (p->cal) SendMessageW(p->cal, WM_SETFONT, wp, lp);
        return 0;
    case DTM_GETMCFONT:
        return (LRESULT)p->calFont;
    case DTM_SETMCCOLOR: {
        if (wp >= 6) return (LRESULT)CLR_INVALID;
        COLORREF old = p->calColors[wp];
        p->calColors[wp] = (COLORREF)lp;
        return old;
    }
    case DTM_GETMCCOLOR:
        return wp < 6 ? (LRESULT)p->calColors[wp] : (LRESULT)CLR_INVALID;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// Registers the class while static objects are initialised, before any window of it can be made.
// RegisterControlClass returns nothing, so the comma supplies the value for the constant.
[[maybe_unused]] const bool dateTimePickerClassRegistered =
    (RegisterControlClass(DATETIMEPICK_CLASS, PickerProc), true);

} // namespace

} // namespace qx::ui::ctl
