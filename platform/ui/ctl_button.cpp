// The "Button" class: push buttons (default, push-like, owner-drawn), check
// boxes (two and three states, automatic or not), radio buttons (automatic
// ones keep their group to one check) and group boxes, painted in the
// classic style.
#include "ui/ctl_common.h"

#include <algorithm>

namespace qx::ui::ctl {

namespace {

// One of these hangs on each button window: ButtonProc allocates it at WM_NCCREATE and hands it to
// FreeState at WM_NCDESTROY. The fields change through messages: check in BM_SETCHECK and pushed
// in BM_SETSTATE, so mouse, keyboard and program calls share the same repainting and
// notifications.
struct ButtonState {
    // Holds BST_UNCHECKED (0), BST_CHECKED (1) or BST_INDETERMINATE (2). Clicked counts through
    // these numbers for three-state boxes.
    UINT check = BST_UNCHECKED;
    bool pushed = false;   // highlighted (BM_SETSTATE)
    // Stays set while the pointer is dragged off the button, when pushed is already false again.
    bool tracking = false; // the mouse button went down on it
    // Lets WM_KEYUP tell a press begun here from a space bar that went down while another window
    // had the focus.
    bool spaceDown = false;
    // Set by BM_SETIMAGE and owned by the caller. ButtonState has no destructor, so the handle
    // outlives the button.
    HANDLE image = nullptr;
    UINT imageType = IMAGE_BITMAP;
};

// Side of the square check or radio mark, in pixels; kCheckGap separates it from the label.
constexpr int kCheckSize = 13;
constexpr int kCheckGap = 4;

ButtonState* S(HWND h) {
    return StateOf<ButtonState>(h);
}

// The type is a number in the low style bits, not a set of flags, so it must be masked out and
// compared with ==.
UINT TypeOf(DWORD style) {
    return style & BS_TYPEMASK;
}

bool IsCheckable(UINT type) {
    switch (type) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
        return true;
    default:
        return false;
    }
}

bool IsRadio(UINT type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool IsThreeState(UINT type) {
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

// Chooses PaintPush over PaintCheck. A check box or radio button with BS_PUSHLIKE keeps its check
// state but shows it as a button that stays down.
bool IsPushLike(DWORD style) {
    UINT t = TypeOf(style);
    return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_USERBUTTON || t == BS_PUSHBOX ||
           (IsCheckable(t) && (style & BS_PUSHLIKE));
}

bool IsButtonClass(HWND h) {
    // A longer class name is cut to 15 characters, which still cannot equal the 6 of "Button". The
    // comparison ignores case, as class names do.
    WCHAR name[16] = {};
    GetClassNameW(h, name, 16);
    return lstrcmpiW(name, u"Button") == 0;
}

// ---- painting -------------------------------------------------------------------------------------

// Horizontal and vertical placement of the label from the BS_ alignment bits.
UINT TextFormat(DWORD style, UINT defaultH, UINT defaultV) {
    UINT f = 0;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so the two bits are read as one field. With
    // neither bit set the caller's default applies: centred for push buttons, left for check
    // boxes.
    switch (style & BS_CENTER) {
    case BS_LEFT:
        f |= DT_LEFT;
        break;
    case BS_RIGHT:
        f |= DT_RIGHT;
        break;
    case BS_CENTER:
        f |= DT_CENTER;
        break;
    default:
        f |= defaultH;
    }
    // The vertical bits work the same way, BS_VCENTER being BS_TOP and BS_BOTTOM together.
    switch (style & BS_VCENTER) {
    case BS_TOP:
        f |= DT_TOP;
        break;
    case BS_BOTTOM:
        f |= DT_BOTTOM;
        break;
    case BS_VCENTER:
        f |= DT_VCENTER;
        break;
    default:
        f |= defaultV;
    }
    return f;
}

// Draws the label (image and/or text) inside r; returns the rectangle the
// text took (for the focus rectangle).
RECT DrawLabel(HWND h, HDC dc, RECT r, UINT format, bool enabled) {
    ButtonState* s = S(h);
    DWORD style = StyleOf(h);
    std::u16string text = TextOf(h);
    // These styles suppress the text only when there is an image to draw. Without one the code
    // below falls through to the text.
    bool imageOnly = (style & (BS_ICON | BS_BITMAP)) != 0;
    RECT used{};
    SIZE isz = s ? ImageSize(s->image, s->imageType) : SIZE{0, 0};
    if (s && s->image && isz.cx > 0) {
        int x, y;
        int textW = 0;
        if (!imageOnly && !text.empty()) {
            RECT calc{0, 0, r.right - r.left, 0};
            DrawTextW(dc, text.c_str(), (int)text.size(), &calc, DT_CALCRECT | DT_SINGLELINE);
            // Includes the 4 pixel gap between image and text, so that both are placed as one
            // block. With a 16 pixel image and 40 pixels of text, total is 60; centred in 0..100
            // the image starts at 20 and the text at 40.
            textW = calc.right + 4;
        }
        int total = isz.cx + textW;
        if (format & DT_RIGHT)
            x = r.right - total;
        else if (format & DT_CENTER)
            x = (r.left + r.right - total) / 2;
        else
            x = r.left;
        if (format & DT_BOTTOM)
            y = r.bottom - isz.cy;
        else if (format & DT_VCENTER)
            y = (r.top + r.bottom - isz.cy) / 2;
        else
            y = r.top;
        DrawImage(dc, s->image, s->imageType, RECT{x, y, x + isz.cx, y + isz.cy}, isz);
        used = RECT{x, y, x + isz.cx, y + isz.cy};
        if (imageOnly || text.empty()) return used;
        r.left = x + isz.cx + 4;
        // The block has been placed already, so the text simply follows the image. Keeping the
        // horizontal bits would align it a second time in what is left of r; the vertical bits
        // still apply.
        format = (format & ~(DT_CENTER | DT_RIGHT)) | DT_LEFT;
    }
    if (text.empty()) return used;
    bool multi = (style & BS_MULTILINE) != 0;
    UINT f = format | (multi ? DT_WORDBREAK : DT_SINGLELINE);
    RECT tr = r;
    if (multi && (format & (DT_VCENTER | DT_BOTTOM))) {
        // DrawText places several lines at the top only: centre them here.
        RECT calc{r.left, 0, r.right, 0};
        DrawTextW(dc, text.c_str(), (int)text.size(), &calc, DT_CALCRECT | DT_WORDBREAK);
        int th = calc.bottom - calc.top;
        // For r from 0 to 60 and text 26 high, centring gives top 17 and bottom 43.
        tr.top = (format & DT_BOTTOM) ? r.bottom - th : (r.top + r.bottom - th) / 2;
        tr.bottom = tr.top + th;
        // tr now has the exact height of the text, so the vertical flags have done their work.
        f &= ~(DT_VCENTER | DT_BOTTOM);
    }
    // Keeps the text from painting a background box over the button face. The old mode goes back
    // below because the DC belongs to the caller.
    int mode = SetBkMode(dc, TRANSPARENT);
    if (enabled)
        DrawTextW(dc, text.c_str(), (int)text.size(), &tr, f);
    else
        DrawDisabledText(dc, text, tr, f);
    SetBkMode(dc, mode);
    // Where the text went, for the focus rectangle.
    RECT calc{tr.left, tr.top, tr.right, tr.bottom};
    // DT_CALCRECT draws nothing and only sizes calc. Its position is not the aligned one, so x and
    // y are worked out again from the flags.
    DrawTextW(dc, text.c_str(), (int)text.size(), &calc, (f & ~DT_VCENTER & ~DT_BOTTOM) | DT_CALCRECT);
    int w = calc.right - calc.left, hgt = calc.bottom - calc.top;
    int x = (f & DT_RIGHT) ? tr.right - w : (f & DT_CENTER) ? (tr.left + tr.right - w) / 2 : tr.left;
    // Multi-line text was already moved by way of tr, hence its top is taken as it is.
    int y = (f & DT_BOTTOM) && !multi    ? tr.bottom - hgt
            : (f & DT_VCENTER) && !multi ? (tr.top + tr.bottom - hgt) / 2
                                         : tr.top;
    RECT t{x, y, x + w, y + hgt};
    // Makes the focus rectangle enclose image and text together. used is still empty when no image
    // was drawn.
    if (used.right > used.left) UnionRect(&t, &t, &used);
    return t;
}

void PaintPush(HWND h, HDC dc, const ButtonState& s, DWORD style) {
    ControlColor(h, dc, WM_CTLCOLORBTN); // push buttons take the parent's text colour only
    RECT r = ClientRectOf(h);
    bool enabled = IsWindowEnabled(h) != FALSE;
    bool focused = HasFocus(h);
    bool isDefault = TypeOf(style) == BS_DEFPUSHBUTTON;
    // The indeterminate state of a push-like three-state button looks the same as checked.
    bool checkedLook = IsCheckable(TypeOf(style)) && s.check != BST_UNCHECKED;
    bool down = s.pushed;
    // The black frame of a default button takes one pixel on each side. r shrinks with it, so that
    // face, label and focus mark all fit inside.
    if (isDefault) {
        FrameRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
        InflateRect(&r, -1, -1);
    }
    RECT face = r;
    // A pressed default button gets a flat face with a shadow frame; other buttons show the press
    // through DFCS_PUSHED.
    if (down && isDefault) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_3DSHADOW));
        InflateRect(&face, -1, -1);
        FillRect(dc, &face, GetSysColorBrush(COLOR_3DFACE));
    } else {
        UINT st = DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0) | (checkedLook ? DFCS_CHECKED : 0) |
                  ((style & BS_FLAT) ? DFCS_FLAT : 0);
        DrawFrameControl(dc, &face, DFC_BUTTON, st);
    }
    // Taken from r and not from face, which the branch above may have shrunk, so the label sits in
    // the same place in both cases.
    RECT content = r;
    InflateRect(&content, -3, -3);
    // Moves the label one pixel right and down along with the sunken face. The focus rectangle
    // below does not move.
    if (down || checkedLook) OffsetRect(&content, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawLabel(h, dc, content, TextFormat(style, DT_CENTER, DT_VCENTER), enabled);
    if (focused) {
        RECT fr = r;
        InflateRect(&fr, -3, -3);
        DrawFocusRect(dc, &fr);
    }
}

void PaintCheck(HWND h, HDC dc, const ButtonState& s, DWORD style) {
    HBRUSH br = ControlColor(h, dc, WM_CTLCOLORSTATIC);
    RECT r = ClientRectOf(h);
    // The background has to be filled here because WM_ERASEBKGND paints nothing.
    FillRect(dc, &r, br);
    UINT type = TypeOf(style);
    bool enabled = IsWindowEnabled(h) != FALSE;
    bool leftText = (style & BS_LEFTTEXT) != 0;
    FontInfo fi = MeasureFont(FontOf(h));
    int boxTop;
    // With BS_TOP or BS_BOTTOM the mark is centred on one line of text at that edge. For a font 16
    // high the offset is (16 - 13) / 2 = 1, so a top box starts at r.top + 1. With a font lower
    // than the box, max() keeps the offset at 0 and the box inside the window.
    switch (style & BS_VCENTER) {
    case BS_TOP:
        boxTop = r.top + std::max(0, (fi.height - kCheckSize) / 2);
        break;
    case BS_BOTTOM:
        boxTop = r.bottom - std::max(fi.height, kCheckSize) + std::max(0, (fi.height - kCheckSize) / 2);
        break;
    default:
        boxTop = (r.top + r.bottom - kCheckSize) / 2;
    }
    RECT box{leftText ? r.right - kCheckSize : r.left, boxTop, 0, boxTop + kCheckSize};
    // Set after the initializer because the left edge depends on the side the mark is on.
    box.right = box.left + kCheckSize;
    UINT st = IsRadio(type) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (s.check == BST_CHECKED) st |= DFCS_CHECKED;
    // BM_SETSTYLE can turn a three-state box into a two-state one while check is still
    // indeterminate; such a box is drawn unchecked.
    if (s.check == BST_INDETERMINATE && IsThreeState(type)) st |= DFCS_BUTTON3STATE | DFCS_CHECKED;
    if (s.pushed) st |= DFCS_PUSHED;
    if (!enabled) st |= DFCS_INACTIVE;
    if (style & BS_FLAT) st |= DFCS_FLAT;
    DrawFrameControl(dc, &box, DFC_BUTTON, st);
    RECT tr = r;
    if (leftText)
        tr.right = box.left - kCheckGap;
    else
        tr.left = box.right + kCheckGap;
    RECT used = DrawLabel(h, dc, tr, TextFormat(style, DT_LEFT, DT_VCENTER), enabled);
    // The focus mark goes around the text, or around the box of a check
    // box or radio button without one.
    if (HasFocus(h)) {
        RECT fr = used.right > used.left ? used : box;
        InflateRect(&fr, 1, 1);
        // The one pixel of inflation could reach past the client area, where a side of the dotted
        // frame would be clipped away.
        IntersectRect(&fr, &fr, &r);
        DrawFocusRect(dc, &fr);
    }
}

void PaintGroup(HWND h, HDC dc, DWORD style) {
    HBRUSH br = ControlColor(h, dc, WM_CTLCOLORSTATIC);
    RECT r = ClientRectOf(h);
    std::u16string text = TextOf(h);
    FontInfo fi = MeasureFont(FontOf(h));
    RECT frame = r;
    // Puts the top line of the frame through the middle of the caption: 8 pixels down for a font
    // 16 high.
    frame.top += fi.height / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (text.empty()) return;
    RECT calc{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), (int)text.size(), &calc, DT_CALCRECT | DT_SINGLELINE);
    int w = calc.right - calc.left;
    int x;
    switch (style & BS_CENTER) {
    case BS_RIGHT:
        x = r.right - 8 - w;
        break;
    case BS_CENTER:
        x = (r.left + r.right - w) / 2;
        break;
    default:
        x = r.left + 8;
    }
    // The filled band is 2 pixels wider than the text on both sides and interrupts the etched
    // line. A left caption 40 wide has its text at 8..48 and the band at 6..50. The inside of the
    // frame is left unpainted.
    RECT tr{x - 2, r.top, x + w + 2, r.top + fi.height};
    FillRect(dc, &tr, br);
    tr.left = x;
    tr.right = x + w;
    int mode = SetBkMode(dc, TRANSPARENT);
    if (IsWindowEnabled(h))
        DrawTextW(dc, text.c_str(), (int)text.size(), &tr, DT_SINGLELINE | DT_LEFT | DT_TOP);
    else
        DrawDisabledText(dc, text, tr, DT_SINGLELINE | DT_LEFT | DT_TOP);
    SetBkMode(dc, mode);
}

void PaintOwnerDrawn(HWND h, HDC dc, const ButtonState& s) {
    HBRUSH br = ControlColor(h, dc, WM_CTLCOLORBTN);
    RECT r = ClientRectOf(h);
    FillRect(dc, &r, br);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = (UINT)GetDlgCtrlID(h);
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (s.pushed ? ODS_SELECTED : 0) | (HasFocus(h) ? ODS_FOCUS : 0) |
                    (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = r;
    // SendMessageW returns after the parent has drawn, so the structure can live on the stack and
    // the DC is still valid while it is used.
    if (HWND target = NotifyTarget(h)) SendMessageW(target, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
}

// Owner-drawn buttons draw a change of the pressed state or the focus at
// once (ODA_SELECT, ODA_FOCUS), as it happens.
// focused: whether the button has the keys; while it handles WM_KILLFOCUS
// GetFocus() still names it, so the caller says.
void DrawOwnerNow(HWND h, UINT action, bool focused) {
    ButtonState* s = S(h);
    // Other button types come through Redraw instead. A hidden owner-drawn button needs nothing
    // now, since showing it brings a full WM_PAINT.
    if (!s || TypeOf(StyleOf(h)) != BS_OWNERDRAW || !IsWindowVisible(h)) return;
    HDC dc = GetDC(h);
    if (!dc) return;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = (UINT)GetDlgCtrlID(h);
    dis.itemAction = action;
    dis.itemState =
        (s->pushed ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = ClientRectOf(h);
    {
        // The inner block ends the FontScope before ReleaseDC gives the DC back.
        FontScope f(dc, FontOf(h));
        if (HWND target = NotifyTarget(h)) SendMessageW(target, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
    }
    ReleaseDC(h, dc);
}

void Paint(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    ButtonState* s = S(h);
    DWORD style = StyleOf(h);
    // Without state nothing is drawn, but BeginPaint and EndPaint still run and validate the
    // window; otherwise WM_PAINT would keep coming.
    if (s) {
        FontScope f(dc, FontOf(h));
        UINT type = TypeOf(style);
        // Owner-drawn buttons and group boxes are sorted out first, because IsPushLike is false
        // for them and they would end up in PaintCheck.
        if (type == BS_OWNERDRAW)
            PaintOwnerDrawn(h, dc, *s);
        else if (type == BS_GROUPBOX)
            PaintGroup(h, dc, style);
        else if (IsPushLike(style))
            PaintPush(h, dc, *s, style);
        else
            PaintCheck(h, dc, *s, style);
    }
    EndPaint(h, &ps);
}

// ---- behaviour --------------------------------------------------------------------------------------

void Redraw(HWND h) {
    // FALSE asks for no erasing, which would do nothing here anyway: the painting functions fill
    // what they need.
    InvalidateRect(h, nullptr, FALSE);
}

// Unchecks the other automatic radio buttons of h's group.
void UncheckGroup(HWND h) {
    HWND start = h;
    // Walks back to the sibling that opens the group, which may be h itself, or to the first
    // sibling if none has WS_GROUP.
    while (!(StyleOf(start) & WS_GROUP)) {
        HWND prev = GetWindow(start, GW_HWNDPREV);
        if (!prev) break;
        start = prev;
    }
    for (HWND c = start; c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The next WS_GROUP begins another group. With siblings A (WS_GROUP), B, C and D
        // (WS_GROUP) and h = C, the loop visits A, B and C and stops at D.
        if (c != start && (StyleOf(c) & WS_GROUP)) break;
        // Radio buttons that are not automatic are left to their parent. The message also clears
        // WS_TABSTOP in the others, so Tab reaches the checked one.
        if (c != h && IsButtonClass(c) && TypeOf(StyleOf(c)) == BS_AUTORADIOBUTTON)
            SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// What a completed click does: automatic state changes, then BN_CLICKED.
void Clicked(HWND h) {
    ButtonState* s = S(h);
    if (!s) return;
    switch (TypeOf(StyleOf(h))) {
    case BS_AUTOCHECKBOX:
        SendMessageW(h, BM_SETCHECK, s->check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked, checked, indeterminate and back: 0, 1, 2, 0.
        SendMessageW(h, BM_SETCHECK, (s->check + 1) % 3, 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup(h);
        break;
    default:
        break;
    }
    // Comes last, so that a parent asking for the check state gets the new one. The handler may
    // destroy the button, which is why neither this function nor its callers touch the state
    // afterwards.
    NotifyCommand(h, BN_CLICKED);
}

bool Notifies(HWND h) {
    return (StyleOf(h) & BS_NOTIFY) != 0;
}

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Null for messages that arrive before WM_NCCREATE, hence the tests of s below.
    ButtonState* s = S(h);
    switch (msg) {
    case WM_NCCREATE:
        SetStateOf(h, new ButtonState);
        return DefWindowProcW(h, msg, wp, lp);
    case WM_NCDESTROY:
        return FreeState(h, s);
    case WM_ERASEBKGND:
        // Claims the erasing as done, which avoids a flash of background before each repaint.
        return 1;
    case WM_PAINT:
        Paint(h);
        return 0;
    case WM_NCHITTEST:
        // Lets the mouse through to the controls that lie inside the frame.
        if (TypeOf(StyleOf(h)) == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProcW(h, msg, wp, lp);
    case WM_GETDLGCODE: {
        UINT type = TypeOf(StyleOf(h));
        switch (type) {
        // The dialog manager uses these two codes to find the default button and to move the
        // default look between push buttons.
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_PUSHBUTTON:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
            return DLGC_STATIC;
        default:
            return DLGC_BUTTON;
        }
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
        // The default handling stores the new text first; the repaint then reads it.
        LRESULT r = DefWindowProcW(h, msg, wp, lp);
        Redraw(h);
        if (msg == WM_ENABLE && !wp && Notifies(h)) NotifyCommand(h, BN_DISABLE);
        return msg == WM_SETTEXT ? r : 0;
    }
    case WM_SETFONT:
        DefWindowProcW(h, msg, wp, lp);
        if (LOWORD(lp)) Redraw(h);
        return 0;
    case WM_LBUTTONDBLCLK: {
        UINT type = TypeOf(StyleOf(h));
        // These buttons report the second press as a double click and do not go down. For the rest
        // it counts as an ordinary press, so fast clicking on an automatic check box toggles it
        // each time.
        if (Notifies(h) || type == BS_RADIOBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW) {
            NotifyCommand(h, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    }
    case WM_LBUTTONDOWN:
        if (!s || TypeOf(StyleOf(h)) == BS_GROUPBOX) return 0;
        if (GetFocus() != h) SetFocus(h);
        // Brings the button release here even when the pointer has left the window by then.
        SetCapture(h);
        s->tracking = true;
        SendMessageW(h, BM_SETSTATE, TRUE, 0);
        return 0;
    case WM_MOUSEMOVE:
        if (s && s->tracking && GetCapture() == h) {
            // The button pops up while the pointer is outside and goes down again when it returns,
            // as long as the press lasts.
            bool inside = PointIn(ClientRectOf(h), lp);
            if (inside != s->pushed) SendMessageW(h, BM_SETSTATE, inside, 0);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s && s->tracking) {
            // Must be cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that
            // handler would otherwise treat the press as still running.
            s->tracking = false;
            bool inside = PointIn(ClientRectOf(h), lp);
            SendMessageW(h, BM_SETSTATE, FALSE, 0);
            if (GetCapture() == h) ReleaseCapture();
            if (inside) Clicked(h);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Something else took the capture: the press is dropped without a click.
        if (s && s->tracking) {
            s->tracking = false;
            SendMessageW(h, BM_SETSTATE, FALSE, 0);
        }
        return 0;
    case WM_KEYDOWN:
        // Bit 30 is set when the key was already down, so auto-repeat does not start the press
        // again.
        if (s && wp == VK_SPACE && !(lp & (1 << 30)) && TypeOf(StyleOf(h)) != BS_GROUPBOX) {
            s->spaceDown = true;
            SendMessageW(h, BM_SETSTATE, TRUE, 0);
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    case WM_KEYUP:
        if (s && wp == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            // Read before BM_SETSTATE clears it. If something released the button while the space
            // bar was held, no click follows.
            bool was = s->pushed;
            SendMessageW(h, BM_SETSTATE, FALSE, 0);
            if (was) Clicked(h);
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    case WM_SETFOCUS:
        if (TypeOf(StyleOf(h)) == BS_OWNERDRAW)
            DrawOwnerNow(h, ODA_FOCUS, true);
        else
            Redraw(h);
        if (Notifies(h)) NotifyCommand(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (s && (s->spaceDown || s->tracking)) {
            s->spaceDown = false;
            // The WM_CAPTURECHANGED this sends already clears tracking and the pushed state. The
            // lines after it then change nothing, but they are needed when the press came from the
            // space bar.
            if (s->tracking && GetCapture() == h) ReleaseCapture();
            s->tracking = false;
            SendMessageW(h, BM_SETSTATE, FALSE, 0);
        }
        if (TypeOf(StyleOf(h)) == BS_OWNERDRAW)
            DrawOwnerNow(h, ODA_FOCUS, false);
        else
            Redraw(h);
        if (Notifies(h)) NotifyCommand(h, BN_KILLFOCUS);
        return 0;
    case BM_GETCHECK:
        return s && IsCheckable(TypeOf(StyleOf(h))) ? s->check : 0;
    case BM_SETCHECK: {
        UINT type = TypeOf(StyleOf(h));
        if (!s || !IsCheckable(type)) return 0;
        UINT v = (UINT)wp;
        // Values out of range are limited to the highest state of the type: 2 sent to a two-state
        // box becomes 1.
        if (v > (IsThreeState(type) ? BST_INDETERMINATE : BST_CHECKED))
            v = IsThreeState(type) ? BST_INDETERMINATE : BST_CHECKED;
        // Runs even if the check does not change, so a radio button's tab stop agrees with its
        // check after each call.
        if (IsRadio(type)) ChangeStyle(h, v ? WS_TABSTOP : 0, v ? 0 : WS_TABSTOP);
        if (v != s->check) {
            s->check = v;
            Redraw(h);
        }
        return 0;
    }
    case BM_GETSTATE:
        if (!s) return 0;
        // The parts occupy different bits, check in 0 to 2, BST_PUSHED 4 and BST_FOCUS 8, so a
        // checked button held down without the focus gives 5.
        return (IsCheckable(TypeOf(StyleOf(h))) ? s->check : 0) | (s->pushed ? BST_PUSHED : 0) |
               (HasFocus(h) ? BST_FOCUS : 0);
    case BM_SETSTATE: {
        if (!s) return 0;
        bool v = wp != 0;
        // A repeated call with the same value neither redraws nor notifies, so cancelling paths
        // may send FALSE without checking first.
        if (v != s->pushed) {
            s->pushed = v;
            if (TypeOf(StyleOf(h)) == BS_OWNERDRAW)
                DrawOwnerNow(h, ODA_SELECT, HasFocus(h));
            else
                Redraw(h);
            if (Notifies(h)) NotifyCommand(h, v ? BN_HILITE : BN_UNHILITE);
        }
        return 0;
    }
    case BM_SETSTYLE:
        // Replaces the type field and leaves the other style bits and the stored check alone.
        ChangeStyle(h, (DWORD)wp & BS_TYPEMASK, BS_TYPEMASK);
        if (lp) Redraw(h);
        return 0;
    case BM_CLICK:
        if (!IsWindowEnabled(h) || !IsWindowVisible(h)) return 0;
        // Runs the normal mouse path, focus and capture included. The position 0 is the client
        // area's top left corner, which lies inside, so the release completes the click.
        SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(h, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_SETIMAGE: {
        if (!s || (wp != IMAGE_BITMAP && wp != IMAGE_ICON)) return 0;
        HANDLE old = s->image;
        s->image = (HANDLE)lp;
        s->imageType = (UINT)wp;
        Redraw(h);
        // Gives the previous handle back to the caller, who is then free to destroy it.
        return (LRESULT)old;
    }
    case BM_GETIMAGE:
        // Asking for the other image type gives 0 even though an image is set.
        return s && s->imageType == wp ? (LRESULT)s->image : 0;
    case BM_SETDONTCLICK:
        return 0;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// The initializer registers the class during static initialization. The comma expression supplies
// the value, which is true whatever the registration returned.
[[maybe_unused]] const bool buttonClassRegistered = (RegisterControlClass(WC_BUTTON, ButtonProc), true);

} // namespace

} // namespace qx::ui::ctl
