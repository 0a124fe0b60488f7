// The "Static" class: text (left, centred, right, simple, with ellipses),
// icons and bitmaps, filled rectangles, frames and etched lines, owner-drawn
// statics. Transparent to the mouse unless SS_NOTIFY.
#include "ui/ctl_common.h"

#include "ui/res_api.h"

namespace qx::ui::ctl {

namespace {

// Shows text, an image or a simple shape, chosen by the type bits of the window style. StaticProc
// creates the state at WM_NCCREATE and loads a named image at WM_CREATE; programs can replace it
// later by message, and both ways go through SetImage. PaintStatic picks the drawing routine by
// type, and those that draw text or images fill the background themselves because erasing is
// skipped. The state holds only the image and its kind; text stays with the window.
struct StaticState {
    HANDLE image = nullptr;
    UINT imageType = IMAGE_ICON;
};

StaticState* StaticOf(HWND h) {
    return StateOf<StaticState>(h);
}

// The type is a number held in the masked bits and not a set of flags, so it has to be compared as
// a whole.
UINT StaticTypeOf(DWORD style) {
    return style & SS_TYPEMASK;
}

bool IsImageType(UINT type) {
    return type == SS_ICON || type == SS_BITMAP;
}

// Builds the DrawText flags in layers: alignment by type first, then the modifiers, which may take
// word breaking away again. SS_CENTER with SS_ENDELLIPSIS ends as expanded tabs, centred, single
// line, end ellipsis.
UINT TextFormat(DWORD style) {
    UINT f = DT_EXPANDTABS;
    switch (StaticTypeOf(style)) {
    case SS_CENTER:
        f |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        f |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
        // Assigned and not added, so this type does without tab expansion as well.
        f = DT_LEFT | DT_SINGLELINE | DT_NOCLIP;
        break;
    case SS_LEFTNOWORDWRAP:
        f |= DT_LEFT;
        break;
    default:
        f |= DT_LEFT | DT_WORDBREAK;
    }
    if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
    // DrawText centres vertically only in single-line mode, so word breaking has to go.
    if (style & SS_CENTERIMAGE) f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
        f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
        break;
    case SS_PATHELLIPSIS:
        f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_PATH_ELLIPSIS;
        break;
    case SS_WORDELLIPSIS:
        f = (f & ~DT_WORDBREAK) | DT_SINGLELINE | DT_WORD_ELLIPSIS;
        break;
    default:
        break;
    }
    return f;
}

// An image static takes its image's size unless told to keep its own.
void FitToImage(HWND h) {
    StaticState* s = StaticOf(h);
    DWORD style = StyleOf(h);
    // Both styles mean that the control keeps its size; PaintImage then centres the image or fits
    // it to the client area.
    if (!s || !s->image || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) return;
    SIZE sz = ImageSize(s->image, s->imageType);
    if (sz.cx <= 0) return;
    RECT w{}, c = ClientRectOf(h);
    GetWindowRect(h, &w);
    // The difference between window and client size is the border, which is added back so that the
    // client area matches the image. A 104 by 54 window with a 100 by 50 client area and a 32 by
    // 32 image becomes 36 by 36.
    int ncx = (w.right - w.left) - c.right, ncy = (w.bottom - w.top) - c.bottom;
    SetWindowPos(h, nullptr, 0, 0, sz.cx + ncx, sz.cy + ncy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HANDLE SetImage(HWND h, UINT type, HANDLE image) {
    StaticState* s = StaticOf(h);
    if (!s) return nullptr;
    // The old handle is returned only if it is of the kind being set, so the caller does not take
    // an icon for a bitmap. It is not destroyed here.
    HANDLE old = s->imageType == type ? s->image : nullptr;
    s->image = image;
    // Stored before FitToImage, which needs the kind to measure the image.
    s->imageType = type;
    FitToImage(h);
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

// The window text of an icon or bitmap static names a resource of the
// module that creates it: a name, "#123" or an integer resource.
void LoadNamedImage(HWND h, UINT type, HINSTANCE module, LPCWSTR name) {
    // The integer test must come first: an integer resource is a number in pointer form, and
    // reading its first character would be an invalid access.
    if (!name || (!IS_INTRESOURCE(name) && !name[0])) return;
    LPCWSTR res = name;
    if (!IS_INTRESOURCE(name) && name[0] == u'#') {
        unsigned n = 0;
        // "#123" builds up 1, 12, 123. The loop stops at the first character that is no digit or
        // once the number leaves 16 bits; zero or a number too large leaves the text to be looked
        // up as a name.
        for (const WCHAR* p = name + 1; *p >= u'0' && *p <= u'9' && n < 0x10000; ++p)
            n = n * 10 + (*p - u'0');
        if (n && n < 0x10000) res = MAKEINTRESOURCEW(n);
    }
    HANDLE image =
        type == SS_ICON ? (HANDLE)LoadIconW(module, res) : LoadImageW(module, res, IMAGE_BITMAP, 0, 0, 0);
    // A failed load leaves the control without an image, and the window is still created.
    if (image) SetImage(h, type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP, image);
}

// The brush belongs to the system and is not deleted; the same holds for FrameWith.
void FillWith(HDC dc, const RECT& r, int color) {
    FillRect(dc, &r, GetSysColorBrush(color));
}

void FrameWith(HDC dc, const RECT& r, int color) {
    FrameRect(dc, &r, GetSysColorBrush(color));
}

void PaintText(HWND h, HDC dc, DWORD style) {
    HBRUSH br = ControlColor(h, dc, WM_CTLCOLORSTATIC);
    RECT r = ClientRectOf(h);
    // Filled even when there is no text, so that a caption set to nothing disappears.
    FillRect(dc, &r, br);
    std::u16string text = TextOf(h);
    if (text.empty()) return;
    UINT f = TextFormat(style);
    if (IsWindowEnabled(h))
        DrawTextW(dc, text.c_str(), (int)text.size(), &r, f);
    else
        DrawDisabledText(dc, text, r, f);
}

void PaintImage(HWND h, HDC dc, DWORD style) {
    HBRUSH br = ControlColor(h, dc, WM_CTLCOLORSTATIC);
    RECT r = ClientRectOf(h);
    FillRect(dc, &r, br);
    StaticState* s = StaticOf(h);
    if (!s || !s->image) return;
    SIZE sz = ImageSize(s->image, s->imageType);
    RECT dest{0, 0, sz.cx, sz.cy};
    if (style & SS_CENTERIMAGE) {
        // A 32 by 32 image in a 100 by 50 client area lands at (34, 9). A larger image gets a
        // negative offset and is cut on both sides. This style wins if SS_REALSIZECONTROL is set
        // too.
        OffsetRect(&dest, (r.right - sz.cx) / 2, (r.bottom - sz.cy) / 2);
    } else if (style & SS_REALSIZECONTROL) {
        dest = r;
    }
    DrawImage(dc, s->image, s->imageType, dest, sz);
}

// Leaves all the drawing to the receiver, background included, since nothing is filled here first.
void PaintOwnerDrawn(HWND h, HDC dc) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = (UINT)GetDlgCtrlID(h);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsWindowEnabled(h) ? 0 : ODS_DISABLED;
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = ClientRectOf(h);
    if (HWND target = NotifyTarget(h)) SendMessageW(target, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
}

void PaintStatic(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    if (!dc) return;
    DWORD style = StyleOf(h);
    RECT r = ClientRectOf(h);
    FontScope f(dc, FontOf(h));
    switch (StaticTypeOf(style)) {
    case SS_ICON:
    case SS_BITMAP:
        PaintImage(h, dc, style);
        break;
    case SS_BLACKRECT:
        FillWith(dc, r, COLOR_3DDKSHADOW);
        break;
    case SS_GRAYRECT:
        FillWith(dc, r, COLOR_3DSHADOW);
        break;
    case SS_WHITERECT:
        FillWith(dc, r, COLOR_3DHILIGHT);
        break;
    case SS_BLACKFRAME:
        FrameWith(dc, r, COLOR_3DDKSHADOW);
        break;
    case SS_GRAYFRAME:
        FrameWith(dc, r, COLOR_3DSHADOW);
        break;
    case SS_WHITEFRAME:
        FrameWith(dc, r, COLOR_3DHILIGHT);
        break;
    case SS_ETCHEDHORZ:
        // Only the top edge of the rectangle is drawn, which makes a horizontal line;
        // SS_ETCHEDVERT uses the left edge in the same way.
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
        break;
    case SS_ETCHEDVERT:
        DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
        break;
    case SS_ETCHEDFRAME:
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        break;
    case SS_OWNERDRAW:
        PaintOwnerDrawn(h, dc);
        break;
    // These types draw nothing, but BeginPaint has still validated the window, so WM_PAINT does
    // not keep coming.
    case SS_USERITEM:
    case SS_ENHMETAFILE:
        break;
    default:
        PaintText(h, dc, style);
    }
    EndPaint(h, &ps);
}

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    StaticState* s = StaticOf(h);
    switch (msg) {
    case WM_NCCREATE: {
        SetStateOf(h, new StaticState);
        auto* cs = (CREATESTRUCTW*)lp;
        if (cs && (cs->style & SS_SUNKEN))
            SetWindowLongW(h, GWL_EXSTYLE, (LONG)(ExStyleOf(h) | WS_EX_STATICEDGE));
        if (cs && IsImageType(StaticTypeOf((DWORD)cs->style))) {
            // The text of an image static names a resource, not a caption.
            LRESULT r = DefWindowProcW(h, msg, wp, lp);
            // Calls the default procedure directly, because WM_SETTEXT below ignores text for
            // image types.
            DefWindowProcW(h, WM_SETTEXT, 0, (LPARAM)u"");
            return r;
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_CREATE: {
        auto* cs = (const CREATESTRUCTW*)lp;
        UINT type = StaticTypeOf(StyleOf(h));
        // The name comes from the creation data, since the window text has already been cleared.
        if (cs && IsImageType(type)) LoadNamedImage(h, type, cs->hInstance, cs->lpszName);
        return 0;
    }
    case WM_NCDESTROY:
        return FreeState(h, s);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintStatic(h);
        return 0;
    case WM_NCHITTEST:
        // Lets the mouse reach the window underneath, so a label does not block what lies behind
        // it.
        if (!(StyleOf(h) & SS_NOTIFY)) return HTTRANSPARENT;
        return DefWindowProcW(h, msg, wp, lp);
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        if (StyleOf(h) & SS_NOTIFY) NotifyCommand(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        if (StyleOf(h) & SS_NOTIFY) NotifyCommand(h, STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        if (StyleOf(h) & SS_NOTIFY) NotifyCommand(h, wp ? STN_ENABLE : STN_DISABLE);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETTEXT: {
        // Reports success but keeps no text; the image is changed through STM_SETICON or
        // STM_SETIMAGE.
        if (IsImageType(StaticTypeOf(StyleOf(h)))) return TRUE;
        LRESULT r = DefWindowProcW(h, msg, wp, lp);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_SETFONT:
        DefWindowProcW(h, msg, wp, lp);
        // The low word of lParam says whether the caller wants a redraw.
        if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case STM_SETICON:
        // The icon comes in wParam here, while STM_SETIMAGE has the kind there and the handle in
        // lParam.
        return (LRESULT)SetImage(h, IMAGE_ICON, (HANDLE)wp);
    case STM_GETICON:
        return s && s->imageType == IMAGE_ICON ? (LRESULT)s->image : 0;
    case STM_SETIMAGE:
        if (wp != IMAGE_ICON && wp != IMAGE_BITMAP) return 0;
        return (LRESULT)SetImage(h, (UINT)wp, (HANDLE)lp);
    case STM_GETIMAGE:
        // Asking for the kind that is not held gives 0, even though an image is set.
        return s && s->imageType == wp ? (LRESULT)s->image : 0;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// Initialising this constant registers the class, so no explicit call is needed.
[[maybe_unused]] const bool staticClassRegistered = (RegisterControlClass(WC_STATIC, StaticProc), true);

} // namespace

} // namespace qx::ui::ctl
