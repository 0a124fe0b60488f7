// Minimal controls for the demo: push buttons, check and radio buttons and
// group boxes; static text; a single-line edit. Just enough to show a
// template and to be driven from the keyboard and the mouse.
#include "demo_controls.h"

#include "windows.h"

#include <string>

namespace {

std::u16string TextOf(HWND h) {
    int n = GetWindowTextLengthW(h);
    // One place more than the length, for the terminator: "abc" gets 4 units, GetWindowTextW
    // returns 3, and the resize drops the terminator again.
    std::u16string s((size_t)(n > 0 ? n : 0) + 1, u'\0');
    s.resize((size_t)std::max(0, GetWindowTextW(h, s.data(), (int)s.size())));
    return s;
}

UINT Kind(HWND h) {
    // The low four bits hold the button type: style 0x50010009 gives 9, kAutoRadio. Higher style
    // bits do not disturb the comparison with Kinds.
    return (UINT)GetWindowLongW(h, GWL_STYLE) & 0x0F;
}

// Returns the object that was selected before; the caller selects it back when the drawing is
// done.
HGDIOBJ UseFont(HWND h, HDC dc) {
    HFONT f = (HFONT)SendMessageW(h, WM_GETFONT, 0, 0);
    return SelectObject(dc, f ? (HGDIOBJ)f : GetStockObject(DEFAULT_GUI_FONT));
}

// ---- Button ---------------------------------------------------------------------------
enum Kinds { kPush = 0, kDefPush = 1, kCheck = 2, kAutoCheck = 3, kRadio = 4, kGroup = 7, kAutoRadio = 9 };

// Slots are LONG_PTR-sized places in the window's extra bytes, so slot 1 lies at byte 8 in a
// 64-bit build. Only the Button class registers such bytes; the Static and Edit classes here have
// none.
LONG_PTR Get(HWND h, int slot) {
    return GetWindowLongPtrW(h, slot * (int)sizeof(LONG_PTR));
}
void Set(HWND h, int slot, LONG_PTR v) {
    SetWindowLongPtrW(h, slot * (int)sizeof(LONG_PTR), v);
    // The slots decide how the button looks, so a change always asks for a repaint.
    InvalidateRect(h, nullptr, TRUE);
}
constexpr int kChecked = 0, kPressed = 1;

// Only the automatic kinds change their own check mark. For kCheck and kRadio the parent gets the
// notification and has to set the mark itself with BM_SETCHECK.
void Click(HWND h) {
    UINT k = Kind(h);
    if (k == kAutoCheck) Set(h, kChecked, !Get(h, kChecked));
    if (k == kAutoRadio) {
        HWND dlg = GetParent(h);
        // Walks the dialog group as a ring until it is back at h. With radios A, B and C and a
        // click on B, C and then A are cleared before B is set.
        for (HWND c = GetNextDlgGroupItem(dlg, h, FALSE); c && c != h; c = GetNextDlgGroupItem(dlg, c, FALSE))
            if (Kind(c) == kAutoRadio) SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
        Set(h, kChecked, 1);
    }
    // Sent after the state has changed, so a handler that asks with BM_GETCHECK gets the new
    // value.
    SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), (LPARAM)h);
}

void PaintButton(HWND h, HDC dc) {
    RECT r;
    GetClientRect(h, &r);
    UINT k = Kind(h);
    // A group box leaves its inside alone: the controls it groups show through.
    HBRUSH bk = (HBRUSH)SendMessageW(GetParent(h), WM_CTLCOLORBTN, (WPARAM)dc, (LPARAM)h);
    // WM_ERASEBKGND erases nothing, so the background is filled here, with the parent's brush if
    // it returns one.
    if (k != kGroup) FillRect(dc, &r, bk ? bk : GetSysColorBrush(COLOR_3DFACE));
    HGDIOBJ old = UseFont(h, dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    std::u16string text = TextOf(h);
    if (k == kGroup) {
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        // The frame starts half a text line down, so that its top edge runs behind the middle of
        // the label: with a text height of 16 it starts at 8.
        RECT frame{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom};
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        SIZE ext{};
        GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &ext);
        // Clears a gap in the frame for the label, 2 pixels wider than the text on each side. A
        // text 40 wide clears 8 to 52 and is drawn from 10.
        RECT label{r.left + 8, r.top, r.left + 12 + ext.cx, r.top + tm.tmHeight};
        FillRect(dc, &label, GetSysColorBrush(COLOR_3DFACE));
        label.left += 2;
        DrawTextW(dc, text.c_str(), (int)text.size(), &label, DT_LEFT | DT_SINGLELINE);
    } else if (k == kPush || k == kDefPush) {
        RECT b = r;
        if (k == kDefPush) {
            FrameRect(dc, &b, (HBRUSH)GetStockObject(BLACK_BRUSH));
            // The face moves in by one pixel, or it would cover the black frame of the default
            // button.
            InflateRect(&b, -1, -1);
        }
        DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH | (Get(h, kPressed) ? DFCS_PUSHED : 0));
        DrawTextW(dc, text.c_str(), (int)text.size(), &b, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (GetFocus() == h) {
            InflateRect(&b, -3, -3);
            DrawFocusRect(dc, &b);
        }
    } else {
        bool radio = k == kRadio || k == kAutoRadio;
        // Centres the 13 pixel glyph: a control 21 high puts its top at 4.
        int box = 13, top = (r.bottom - box) / 2;
        RECT glyph{0, top, box, top + box};
        DrawFrameControl(dc, &glyph, DFC_BUTTON,
                         (radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) |
                             (Get(h, kChecked) ? DFCS_CHECKED : 0));
        RECT t{box + 4, r.top, r.right, r.bottom};
        DrawTextW(dc, text.c_str(), (int)text.size(), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (GetFocus() == h) {
            // DT_CALCRECT draws nothing; it shrinks t to the size of the text for the focus
            // rectangle.
            DrawTextW(dc, text.c_str(), (int)text.size(), &t,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
            // Centres the rectangle with one pixel to spare above and below: text 13 high in a
            // control 21 high gives 3 to 18.
            t.top = (r.bottom - (t.bottom - t.top)) / 2 - 1;
            t.bottom = r.bottom - t.top;
            InflateRect(&t, 1, 0);
            DrawFocusRect(dc, &t);
        }
    }
    SelectObject(dc, old);
}

LRESULT CALLBACK ButtonProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    // The dialog manager relies on these codes to find and move the default button and to handle
    // radio buttons.
    case WM_GETDLGCODE: {
        UINT k = Kind(h);
        if (k == kGroup) return DLGC_STATIC;
        if (k == kPush) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (k == kDefPush) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (k == kRadio || k == kAutoRadio) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    }
    case WM_NCHITTEST:
        // Lets the mouse through to the controls inside the group box.
        if (Kind(h) == kGroup) return HTTRANSPARENT;
        break;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        // With the capture held, the release arrives here even when the mouse has left the button.
        SetCapture(h);
        Set(h, kPressed, 1);
        return 0;
    case WM_LBUTTONUP: {
        // Read before it is cleared: a click counts only if the press began here and the release
        // falls inside the client area.
        bool was = Get(h, kPressed) != 0;
        Set(h, kPressed, 0);
        if (GetCapture() == h) ReleaseCapture();
        RECT r;
        GetClientRect(h, &r);
        POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        // Click comes last, after the pressed state and the capture are gone, because the parent's
        // handler runs inside it and may open another window.
        if (was && PtInRect(&r, p)) Click(h);
        return 0;
    }
    case WM_KEYUP:
        // Space acts on its release; the release of other keys does nothing.
        if (w == VK_SPACE) Click(h);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case BM_GETCHECK:
        return Get(h, kChecked);
    case BM_SETCHECK:
        Set(h, kChecked, (LONG_PTR)w);
        return 0;
    case BM_CLICK:
        Click(h);
        return 0;
    case BM_SETSTYLE:
        // Replaces the low 16 bits and keeps the window style above them: 0x50010000 with 1
        // becomes 0x50010001, which turns kPush into kDefPush.
        SetWindowLongW(h, GWL_STYLE, (LONG)(((DWORD)GetWindowLongW(h, GWL_STYLE) & ~0xFFFFu) | (w & 0xFFFF)));
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        // The default procedure stores the text, which TextOf then reads back when painting.
        LRESULT r = DefWindowProcW(h, m, w, l);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        PaintButton(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(h, m, w, l);
}

// ---- Static -----------------------------------------------------------------------------
LRESULT CALLBACK StaticProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_NCHITTEST:
        // A label takes no mouse input; it goes to the window beneath.
        return HTTRANSPARENT;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(h, m, w, l);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_ERASEBKGND:
        // Claims the erasing as done, since WM_PAINT fills the whole client area.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        HBRUSH bk = (HBRUSH)SendMessageW(GetParent(h), WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)h);
        FillRect(dc, &r, bk ? bk : GetSysColorBrush(COLOR_3DFACE));
        HGDIOBJ old = UseFont(h, dc);
        SetBkMode(dc, TRANSPARENT);
        std::u16string text = TextOf(h);
        // The low two bits of the style choose the alignment: 1 centres, 2 goes right, anything
        // else goes left.
        UINT align = (GetWindowLongW(h, GWL_STYLE) & 3) == 1   ? DT_CENTER
                     : (GetWindowLongW(h, GWL_STYLE) & 3) == 2 ? DT_RIGHT
                                                               : DT_LEFT;
        DrawTextW(dc, text.c_str(), (int)text.size(), &r, align | DT_WORDBREAK);
        SelectObject(dc, old);
        EndPaint(h, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(h, m, w, l);
    }
}

// ---- Edit -------------------------------------------------------------------------------
LRESULT CALLBACK EditProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_GETDLGCODE:
        // Asks the dialog manager to pass on characters and arrow keys, which it would otherwise
        // use for mnemonics and for moving the focus.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        return 0;
    case WM_CHAR: {
        std::u16string text = TextOf(h);
        // Typing works only at the end of the text: backspace (8) takes off the last unit, codes
        // from 32 up are appended, and other control codes such as Enter (13) leave without a
        // notification.
        if (w == 8) {
            if (!text.empty()) text.pop_back();
        } else if (w >= 32) {
            text.push_back((char16_t)w);
        } else {
            return 0;
        }
        // Goes through WM_SETTEXT above the default procedure, which stores the text and asks for
        // the repaint.
        SetWindowTextW(h, text.c_str());
        SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), 0x0300 /* EN_CHANGE */),
                     (LPARAM)h);
        return 0;
    }
    case EM_SETSEL:
        // There is no selection to keep, so the request is accepted and ignored.
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcW(h, m, w, l);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
        HGDIOBJ old = UseFont(h, dc);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        std::u16string text = TextOf(h);
        RECT t{r.left + 2, r.top, r.right - 2, r.bottom};
        // DT_NOPREFIX shows an ampersand as typed instead of underlining the next character.
        DrawTextW(dc, text.c_str(), (int)text.size(), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (GetFocus() == h) {
            // A caret after the text.
            DrawTextW(dc, text.c_str(), (int)text.size(), &t,
                      DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
            // After the measuring, t.right is the end of the text: a text 30 wide puts the caret
            // at 32. Empty text puts it at the left margin.
            int x = text.empty() ? r.left + 2 : t.right;
            RECT caret{x, r.top + 2, x + 1, r.bottom - 2};
            FillRect(dc, &caret, (HBRUSH)GetStockObject(BLACK_BRUSH));
        }
        SelectObject(dc, old);
        EndPaint(h, &ps);
        return 0;
    }
    default:
        return DefWindowProcW(h, m, w, l);
    }
}

bool Missing(const char16_t* name) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // Asks with no module handle, so it looks for a class that is open to the whole process.
    return !GetClassInfoExW(nullptr, name, &wc);
}

bool Register(const char16_t* name, WNDPROC proc, int extra, HCURSOR cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // CS_GLOBALCLASS lets dialogs of other modules in the process use the class.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    // Extra bytes start as zero, so a new button is neither checked nor pressed.
    wc.cbWndExtra = extra;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0;
}

} // namespace

// Registers only the classes that do not exist yet and returns how many it added, 0 to 3. A class
// that is already there stays in use, so a second call adds nothing and returns 0.
int RegisterDemoControls() {
    int n = 0;
    if (Missing(u"Button") &&
        Register(u"Button", ButtonProc, 2 * sizeof(LONG_PTR), LoadCursorW(nullptr, IDC_ARROW)))
        ++n;
    if (Missing(u"Static") && Register(u"Static", StaticProc, 0, LoadCursorW(nullptr, IDC_ARROW))) ++n;
    if (Missing(u"Edit") && Register(u"Edit", EditProc, 0, LoadCursorW(nullptr, IDC_IBEAM))) ++n;
    return n;
}
