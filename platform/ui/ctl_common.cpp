// Helpers shared by the control classes.
#include "ui/ctl_common.h"

#include "ui/wm.h"

#include <algorithm>

namespace qx::ui::ctl {

// Wraps the Win32 calls that control window procedures need again and again: class registration,
// style and text access, notifications, colours, text measuring and image drawing. Both kinds of
// notification find their receiver through NotifyTarget, and NotifySimple only adds a bare header
// before it goes through NotifyParent. Text measuring runs on one memory DC per thread, which
// MeasureDC borrows and hands back with the earlier font selected, so nested scopes must end in
// reverse order.
void RegisterControlClass(const char16_t* name, WNDPROC proc, UINT style, LPCWSTR cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = kStateExtra;
    wc.hCursor = LoadCursorW(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterSystemClass(wc);
}

DWORD StyleOf(HWND h) {
    return (DWORD)GetWindowLongW(h, GWL_STYLE);
}

DWORD ExStyleOf(HWND h) {
    return (DWORD)GetWindowLongW(h, GWL_EXSTYLE);
}

// Bits are cleared before others are set, so a bit named in both masks ends up set. The write is
// skipped when nothing changes.
void ChangeStyle(HWND h, DWORD set, DWORD clear) {
    DWORD s = StyleOf(h);
    DWORD n = (s & ~clear) | set;
    if (n != s) SetWindowLongW(h, GWL_STYLE, (LONG)n);
}

RECT ClientRectOf(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return r;
}

std::u16string TextOf(HWND h) {
    int n = GetWindowTextLengthW(h);
    if (n <= 0) return {};
    // GetWindowTextLengthW may report more than the real length, so the buffer takes that size
    // plus the terminator and is then cut to the count really copied.
    std::u16string s((size_t)n + 1, u'\0');
    int got = GetWindowTextW(h, s.data(), n + 1);
    s.resize((size_t)std::max(got, 0));
    return s;
}

HWND NotifyTarget(HWND h) {
    if (StyleOf(h) & WS_CHILD) return GetParent(h);
    return GetWindow(h, GW_OWNER);
}

bool HasFocus(HWND h) {
    return h && GetFocus() == h;
}

void NotifyCommand(HWND h, int code) {
    HWND target = NotifyTarget(h);
    if (!target) return;
    SendMessageW(target, WM_COMMAND, MAKEWPARAM((WORD)GetDlgCtrlID(h), (WORD)code), (LPARAM)h);
}

// The header is filled in before the target is checked, so the caller's struct is complete even
// when nobody receives it; the answer is then 0. Callers pass the header at the start of a larger
// struct, which the receiver reaches through lParam.
LRESULT NotifyParent(HWND h, NMHDR* hdr, UINT code) {
    HWND target = NotifyTarget(h);
    hdr->hwndFrom = h;
    hdr->idFrom = (UINT_PTR)GetDlgCtrlID(h);
    hdr->code = code;
    if (!target) return 0;
    return SendMessageW(target, WM_NOTIFY, hdr->idFrom, (LPARAM)hdr);
}

LRESULT NotifySimple(HWND h, UINT code) {
    NMHDR hdr{};
    return NotifyParent(h, &hdr, code);
}

HFONT FontOf(HWND h) {
    HFONT f = (HFONT)SendMessageW(h, WM_GETFONT, 0, 0);
    return f ? f : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

HBRUSH ControlColor(HWND h, HDC dc, UINT msg, HWND target) {
    if (!target) target = NotifyTarget(h);
    HBRUSH b = nullptr;
    if (target) b = (HBRUSH)SendMessageW(target, msg, (WPARAM)dc, (LPARAM)h);
    // With no target, or no brush from it, the control's own default handling of the same message
    // supplies the brush and sets the DC colours.
    if (!b) b = (HBRUSH)DefWindowProcW(h, msg, (WPARAM)dc, (LPARAM)h);
    return b;
}

FontInfo MeasureFont(HFONT font) {
    FontInfo fi;
    MeasureDC m(font);
    TEXTMETRICW tm{};
    // If the metrics can't be read, the defaults in FontInfo (13, 11, 6) stand.
    if (GetTextMetricsW(m.dc(), &tm)) {
        fi.height = tm.tmHeight;
        fi.ascent = tm.tmAscent;
        fi.aveWidth = tm.tmAveCharWidth;
    }
    return fi;
}

namespace {

// One memory DC per thread serves every measurement: controls measure
// text whenever they are made, get a font or change their text. Each
// MeasureDC selects its font and puts the one before back, so nested
// measurements (scopes within scopes) each see their own font. The DC goes
// with its thread.
class ThreadDC {
public:
    ~ThreadDC() {
        if (dc_) DeleteDC(dc_);
    }
    HDC Get() {
        // Made on first use; a failed creation leaves null, so the next call tries again.
        if (!dc_) dc_ = CreateCompatibleDC(nullptr);
        return dc_;
    }

private:
    HDC dc_ = nullptr;
};

HDC ThreadMeasuringDC() {
    thread_local ThreadDC dc;
    return dc.Get();
}

} // namespace

MeasureDC::MeasureDC(HFONT font) : dc_(ThreadMeasuringDC()), old_(nullptr) {
    // old_ stays null when there is no DC, and the destructor then has nothing to put back.
    if (dc_) old_ = SelectObject(dc_, font ? (HGDIOBJ)font : GetStockObject(DEFAULT_GUI_FONT));
}

MeasureDC::~MeasureDC() {
    if (dc_ && old_) SelectObject(dc_, old_);
}

int MeasureDC::Width(const char16_t* s, int n) const {
    if (n <= 0 || !dc_) return 0;
    SIZE sz{};
    GetTextExtentPoint32W(dc_, s, n, &sz);
    return sz.cx;
}

void DrawDisabledText(HDC dc, const std::u16string& text, RECT rc, UINT format) {
    // Transparent mode matters: with an opaque background the second pass would wipe out the
    // highlight copy drawn one pixel down and to the right.
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    RECT shifted = rc;
    OffsetRect(&shifted, 1, 1);
    DrawTextW(dc, text.c_str(), (int)text.size(), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    DrawTextW(dc, text.c_str(), (int)text.size(), &rc, format);
    SetTextColor(dc, old);
    SetBkMode(dc, mode);
}

POINT PointOf(LPARAM lp) {
    // These macros keep the sign, so a point left of or above the client area, as seen during
    // mouse capture, comes out negative.
    return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
}

bool PointIn(const RECT& r, LPARAM lp) {
    return PtInRect(&r, PointOf(lp)) != FALSE;
}

SIZE ImageSize(HANDLE image, UINT type) {
    SIZE s{0, 0};
    if (!image) return s;
    BITMAP bm{};
    if (type == IMAGE_ICON) {
        ICONINFO ii{};
        if (!GetIconInfo((HICON)image, &ii)) return s;
        // A monochrome icon has no colour bitmap; its mask stacks two halves, so a 32 x 64 mask
        // means a 32 x 32 icon and the height is halved below.
        HBITMAP b = ii.hbmColor ? ii.hbmColor : ii.hbmMask;
        if (b && GetObjectW(b, sizeof(bm), &bm)) {
            s.cx = bm.bmWidth;
            s.cy = ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
        }
        // GetIconInfo makes new bitmaps that the caller owns, so both are deleted or each call
        // would leak GDI objects.
        if (ii.hbmColor) DeleteObject(ii.hbmColor);
        if (ii.hbmMask) DeleteObject(ii.hbmMask);
        return s;
    }
    if (GetObjectW(image, sizeof(bm), &bm)) {
        s.cx = bm.bmWidth;
        s.cy = bm.bmHeight;
    }
    return s;
}

void DrawImage(HDC dc, HANDLE image, UINT type, const RECT& dest, SIZE size) {
    int w = dest.right - dest.left, h = dest.bottom - dest.top;
    if (!image || w <= 0 || h <= 0) return;
    if (type == IMAGE_ICON) {
        DrawIconEx(dc, dest.left, dest.top, (HICON)image, w, h, 0, nullptr, DI_NORMAL);
        return;
    }
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, image);
    if (w == size.cx && h == size.cy)
        BitBlt(dc, dest.left, dest.top, w, h, mem, 0, 0, SRCCOPY);
    else
        StretchBlt(dc, dest.left, dest.top, w, h, mem, 0, 0, size.cx, size.cy, SRCCOPY);
    // The caller's bitmap must leave the memory DC before that DC is deleted, since it stays the
    // caller's to use.
    SelectObject(mem, old);
    DeleteDC(mem);
}

UINT ComboChildFocusMessage() {
    static const UINT msg = RegisterWindowMessageW(u"QxComboChildFocus");
    return msg;
}

std::u16string NumberText(long long v, bool thousands, int base) {
    if (base == 16) {
        static const char16_t digits[] = u"0123456789ABCDEF";
        // A negative value is shown as its low 32 bits: -1 gives 0xFFFFFFFF. The thousands flag
        // has no effect in base 16.
        unsigned long long u = (unsigned long long)(v < 0 ? (unsigned)v : v);
        std::u16string s;
        do {
            s.insert(s.begin(), digits[u % 16]);
            u /= 16;
        } while (u);
        return u"0x" + s;
    }
    bool neg = v < 0;
    // Negating in unsigned arithmetic keeps the smallest long long from overflowing.
    unsigned long long u = neg ? 0ULL - (unsigned long long)v : (unsigned long long)v;
    std::u16string s;
    int n = 0;
    do {
        // Digits are put in from the right, so the comma goes in before every fourth one: 1234567
        // grows to 567, then 4,567, and ends as 1,234,567. The loop body runs once even for 0,
        // which gives "0".
        if (thousands && n && n % 3 == 0) s.insert(s.begin(), u',');
        s.insert(s.begin(), (char16_t)(u'0' + u % 10));
        u /= 10;
        ++n;
    } while (u);
    if (neg) s.insert(s.begin(), u'-');
    return s;
}

} // namespace qx::ui::ctl
