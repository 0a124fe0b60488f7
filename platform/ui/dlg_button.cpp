// The layer's own small controls for the windows it builds itself (message
// boxes): a classic push button and a wrapped static text.
#include "ui/dlg_button.h"

#include "ui/dlg_internal.h"

#include <mutex>

namespace qx::ui {

namespace {

// Window extra slot 0: the button's flags.
constexpr LONG_PTR kPressed = 1, kTracking = 2, kSpace = 4;

// The slot exists because EnsureOwnControlClasses registers the button class with cbWndExtra of
// one LONG_PTR. The text class has no such room.
LONG_PTR Flags(HWND h) {
    return GetWindowLongPtrW(h, 0);
}
// Repaints on a real change only, so mouse moves that leave the pressed state alone cause no
// redraw.
void SetFlags(HWND h, LONG_PTR f) {
    if (Flags(h) == f) return;
    SetWindowLongPtrW(h, 0, f);
    InvalidateRect(h, nullptr, TRUE);
}

// The button type sits in the low four style bits. It is read afresh here because BM_SETSTYLE can
// change the default button at run time.
bool IsDefault(HWND h) {
    return (GetWindowLongW(h, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
}

// The send is synchronous and the parent may destroy the button while handling it, so callers
// reset their flags first and touch the window no more afterwards.
void Clicked(HWND h) {
    HWND parent = GetParent(h);
    if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), (LPARAM)h);
}

// The coordinates are taken as signed values: with the mouse captured, a pointer left of or above
// the button gives negative ones.
bool Inside(HWND h, LPARAM lp) {
    RECT r;
    GetClientRect(h, &r);
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    return RectContains(r, p);
}

// Has to cover the whole client area, because WM_ERASEBKGND reports the background as done without
// drawing.
void PaintButton(HWND h, HDC dc) {
    RECT r;
    GetClientRect(h, &r);
    bool pressed = (Flags(h) & kPressed) != 0, enabled = IsWindowEnabled(h), focused = GetFocus() == h;
    HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
    FillRect(dc, &r, face);
    RECT body = r;
    if (IsDefault(h)) {
        FrameRect(dc, &body, (HBRUSH)GetStockObject(BLACK_BRUSH));
        // The black default frame takes one pixel on each side, so an 80 by 24 button keeps a body
        // from (1,1) to (79,23).
        body = RECT{body.left + 1, body.top + 1, body.right - 1, body.bottom - 1};
    }
    if (pressed) {
        FrameRect(dc, &body, GetSysColorBrush(COLOR_3DSHADOW));
    } else {
        RECT e = body;
        DrawFrameControl(dc, &e, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
    HFONT font = (HFONT)SendMessageW(h, WM_GETFONT, 0, 0);
    HGDIOBJ old = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    std::u16string text = ControlText(h);
    RECT t = pressed ? RectOffset(body, 1, 1) : body;
    UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // Disabled text is drawn twice for an engraved look: a highlight copy one pixel down and
    // right, then the grey text over it. The order matters, as the second drawing must lie on top.
    if (!enabled) {
        SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
        RECT t2 = RectOffset(t, 1, 1);
        DrawTextW(dc, text.c_str(), (int)text.size(), &t2, fmt);
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(dc, text.c_str(), (int)text.size(), &t, fmt);
    SelectObject(dc, old);
    if (focused) {
        RECT f{body.left + 3, body.top + 3, body.right - 3, body.bottom - 3};
        DrawFocusRect(dc, &f);
    }
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (IsDefault(h) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses arrives as a double click.
    // Treating it as a plain press keeps fast clicking from losing clicks.
    case WM_LBUTTONDBLCLK:
        SetFocus(h);
        // Capture brings the button-up message here even when the pointer has left the button.
        SetCapture(h);
        SetFlags(h, kPressed | kTracking);
        return 0;
    case WM_MOUSEMOVE:
        // Tracking stays set while the pointer is outside, so the button pops up on leaving and
        // goes down again on return.
        if (Flags(h) & kTracking) SetFlags(h, kTracking | (Inside(h, lp) ? kPressed : 0));
        return 0;
    case WM_LBUTTONUP: {
        // Decided before the flags are cleared. They are cleared before ReleaseCapture, whose
        // WM_CAPTURECHANGED then finds no tracking left to cancel.
        bool click = (Flags(h) & kTracking) && Inside(h, lp);
        SetFlags(h, 0);
        if (GetCapture() == h) ReleaseCapture();
        if (click) Clicked(h);
        return 0;
    }
    // Losing the capture in mid-press cancels it without a click.
    case WM_CAPTURECHANGED:
        if (Flags(h) & kTracking) SetFlags(h, 0);
        return 0;
    case WM_KEYDOWN:
        // Bit 30 of lParam is set when the key was already down, which filters out auto-repeat.
        if (wp == VK_SPACE && !(lp & (1 << 30))) SetFlags(h, kPressed | kSpace);
        return 0;
    case WM_KEYUP:
        // A space released here but pressed in another window has no kSpace flag and makes no
        // click.
        if (wp == VK_SPACE && (Flags(h) & kSpace)) {
            SetFlags(h, 0);
            Clicked(h);
        }
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // When the focus leaves with space held down, the key-up goes elsewhere, so the press is
        // dropped now.
        if (msg == WM_KILLFOCUS && (Flags(h) & kSpace)) SetFlags(h, 0);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(h, msg, wp, lp);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case BM_CLICK:
        Clicked(h);
        return 0;
    case BM_GETSTATE:
        return ((Flags(h) & kPressed) ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetFlags(h, wp ? kPressed : 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = (DWORD)GetWindowLongW(h, GWL_STYLE);
        // Replaces the low 16 style bits, which hold the button's own styles, and keeps the
        // general window styles above them.
        SetWindowLongW(h, GWL_STYLE, (LONG)((style & ~0xFFFFu) | (wp & 0xFFFF)));
        if (lp) InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (dc) PaintButton(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

LRESULT CALLBACK TextProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // Lets mouse input fall through to the window underneath, so the text never takes a click.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(h, msg, wp, lp);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        if (dc) {
            RECT r;
            GetClientRect(h, &r);
            HWND parent = GetParent(h);
            // Default colours are set before the parent is asked, so that its WM_CTLCOLORSTATIC
            // handler can override them on the same DC. A null brush in reply falls back to the
            // dialog face colour.
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_3DFACE));
            HBRUSH brush =
                parent ? (HBRUSH)SendMessageW(parent, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)h) : nullptr;
            FillRect(dc, &r, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
            HFONT font = (HFONT)SendMessageW(h, WM_GETFONT, 0, 0);
            HGDIOBJ old = SelectObject(dc, font ? (HGDIOBJ)font : GetStockObject(DEFAULT_GUI_FONT));
            SetBkMode(dc, TRANSPARENT);
            std::u16string text = ControlText(h);
            UINT align = (GetWindowLongW(h, GWL_STYLE) & 0x3) == 2 ? DT_RIGHT : DT_LEFT;
            // DT_NOPREFIX shows an ampersand in the text as it is instead of turning it into an
            // underline.
            DrawTextW(dc, text.c_str(), (int)text.size(), &r,
                      align | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
            SelectObject(dc, old);
        }
        EndPaint(h, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

} // namespace

void EnsureOwnControlClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_PARENTDC;
        wc.lpfnWndProc = ButtonProc;
        // Extra window bytes start as zero, so a new button is neither pressed nor tracking.
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kPushButtonClass;
        RegisterSystemClass(wc);
        // The structure is reused: size and cursor carry over from the button, while style,
        // procedure, extra bytes and name are replaced.
        wc.style = CS_PARENTDC;
        wc.lpfnWndProc = TextProc;
        wc.cbWndExtra = 0;
        wc.lpszClassName = kStaticTextClass;
        RegisterSystemClass(wc);
    });
}

} // namespace qx::ui
