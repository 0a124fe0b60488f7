// The status bar control ("msctls_statusbar32"): a row of parts along the
// bottom of its parent, each with a text (tabs centre and right-align it)
// and an optional icon; a last part of right edge -1 stretches to the end.
// Child windows placed over a part (a progress bar) are the owner's business:
// SB_GETRECT tells where a part is.
#include "ui/cc_util.h"

#include <vector>

namespace qx::ui {

namespace {

// Keeps, lays out and paints the parts of a status bar and answers its SB_ messages. StatusProc
// creates a StatusBar in WM_NCCREATE, keeps it in the window's extra bytes and deletes it in
// WM_NCDESTROY; handlers change that state and invalidate, and Paint later draws from it. PartRect
// works out rectangles afresh from the client size, so painting and SB_GETRECT agree. Align puts
// the bar at the parent's bottom edge on creation and on WM_SIZE. A static registrar object
// registers the window class.
constexpr int kHBorder = 0, kVBorder = 2, kGap = 2, kGrip = 16;

struct Part {
    int right = -1;
    std::u16string text;
    UINT type = 0; // SBT_* bits
    HICON icon = nullptr;
    LPARAM data = 0; // owner-drawn parts: the value given with the text
};

// parts holds at least one entry: it starts with one and SB_SETPARTS refuses a count of 0.
// WM_NCCREATE and WM_SETTEXT rely on this when they write parts[0]. The font and the icons are
// only borrowed; the bar does not destroy them.
struct StatusBar {
    std::vector<Part> parts{Part{}};
    Part simple;
    bool isSimple = false;
    int minHeight = 0;
    HFONT font = nullptr;
    bool aligning = false;
};

int Height(HWND h, StatusBar& sb) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, cc::ControlFont(sb.font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    // A font 16 pixels high gives 16 + 4 + 4 = 24, unless the minimum is larger.
    return std::max(sb.minHeight, (int)tm.tmHeight + 2 * kVBorder + 4);
}

void Align(HWND h, StatusBar& sb) {
    LONG style = GetWindowLongW(h, GWL_STYLE);
    HWND parent = GetParent(h);
    if (!parent || (style & (CCS_NOPARENTALIGN | CCS_NORESIZE)) || sb.aligning) return;
    // SetWindowPos sends WM_SIZE back to this window, whose handler calls Align again; the flag
    // ends that recursion.
    sb.aligning = true;
    RECT pr;
    GetClientRect(parent, &pr);
    int height = Height(h, sb);
    SetWindowPos(h, nullptr, 0, pr.bottom - height, pr.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
    sb.aligning = false;
}

bool HasGrip(HWND h) {
    return (GetWindowLongW(h, GWL_STYLE) & SBARS_SIZEGRIP) != 0;
}

RECT PartRect(HWND h, const StatusBar& sb, size_t i) {
    RECT c;
    GetClientRect(h, &c);
    int end = c.right - (HasGrip(h) ? kGrip : 0);
    // Simple mode is one part over the full width, the grip's corner included; the grip is painted
    // on top later.
    if (sb.isSimple) return RECT{kHBorder, kVBorder, c.right, c.bottom};
    // A part starts kGap after its left neighbour's right edge. With a client width of 300 and a
    // grip, end is 284, and right edges {100, -1} give 0 to 100 and 102 to 284. A part behind a
    // stretching one starts at end, and the max keeps a stretching part's width from going
    // negative.
    int left = i == 0 ? kHBorder : (sb.parts[i - 1].right < 0 ? end : sb.parts[i - 1].right + kGap);
    int right = sb.parts[i].right < 0 ? std::max(end, left) : sb.parts[i].right;
    return RECT{left, kVBorder, right, c.bottom};
}

void DrawPartText(HDC dc, const Part& p, RECT r) {
    if (p.type & SBT_OWNERDRAW) return;
    if (p.icon) {
        int s = std::min<int>(16, r.bottom - r.top - 2);
        DrawIconEx(dc, r.left + 2, r.top + (r.bottom - r.top - s) / 2, p.icon, s, s, 0, nullptr, DI_NORMAL);
        r.left += s + 4;
    }
    // Text before the first tab is left-aligned, after it centred, after a
    // second tab right-aligned.
    std::u16string seg[3];
    int k = 0;
    for (char16_t c : p.text) {
        // A third or later tab stays in the right-aligned text as a character, so k never passes
        // the last segment.
        if (c == u'\t' && k < 2)
            ++k;
        else
            seg[k] += c;
    }
    RECT t{r.left + 2, r.top, r.right - 2, r.bottom};
    const UINT align[3] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    for (int i = 0; i < 3; ++i)
        if (!seg[i].empty())
            DrawTextW(dc, seg[i].c_str(), (int)seg[i].size(), &t,
                      align[i] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void Paint(HWND h, StatusBar& sb, HDC dc) {
    RECT c;
    GetClientRect(h, &c);
    FillRect(dc, &c, GetSysColorBrush(COLOR_3DFACE));
    HGDIOBJ old = SelectObject(dc, cc::ControlFont(sb.font));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    size_t n = sb.isSimple ? 1 : sb.parts.size();
    for (size_t i = 0; i < n; ++i) {
        const Part& p = sb.isSimple ? sb.simple : sb.parts[i];
        RECT r = PartRect(h, sb, i);
        if (!(p.type & SBT_NOBORDERS)) {
            RECT e = r;
            DrawEdge(dc, &e, (p.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        }
        RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        // The clip keeps long text inside its part. Restoring the DC before WM_DRAWITEM gives the
        // owner a DC without that clip.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, in.left, in.top, in.right, in.bottom);
        DrawPartText(dc, p, in);
        RestoreDC(dc, saved);
        if (p.type & SBT_OWNERDRAW) {
            DRAWITEMSTRUCT di{};
            di.CtlID = (UINT)GetDlgCtrlID(h);
            di.itemID = (UINT)i;
            di.hwndItem = h;
            di.hDC = dc;
            di.rcItem = in;
            di.itemData = (ULONG_PTR)p.data;
            SendMessageW(GetParent(h), WM_DRAWITEM, di.CtlID, (LPARAM)&di);
        }
    }
    if (HasGrip(h)) {
        // Three pairs of diagonal lines in the corner.
        HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHILIGHT));
        HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
        HGDIOBJ op = SelectObject(dc, dark);
        for (int k = 0; k < 3; ++k) {
            int d = 4 + k * 4;
            for (int j = 0; j < 2; ++j) {
                SelectObject(dc, j == 0 ? light : dark);
                // With a 300 by 24 client, the first pair runs from (296, 23) to (300, 19) in
                // light and from (297, 23) to (300, 20) in dark.
                MoveToEx(dc, c.right - d + j, c.bottom - 1, nullptr);
                LineTo(dc, c.right, c.bottom - d - 1 + j);
            }
        }
        SelectObject(dc, op);
        DeleteObject(light);
        DeleteObject(dark);
    }
    SelectObject(dc, old);
}

// Returns null for an index out of range, which the callers turn into a failure result; 255 names
// the part shown in simple mode. A pointer into parts is good only until SB_SETPARTS resizes the
// vector.
Part* PartAt(StatusBar& sb, int i) {
    if (i == 255) return &sb.simple;
    if (i < 0 || i >= (int)sb.parts.size()) return nullptr;
    return &sb.parts[(size_t)i];
}

LRESULT CALLBACK StatusProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    StatusBar* sb = cc::StateOf<StatusBar>(h);
    switch (msg) {
    case WM_NCCREATE: {
        auto* s = new StatusBar;
        auto* cs = (const CREATESTRUCTW*)lp;
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->parts[0].text = cs->lpszName;
        SetWindowLongPtrW(h, 0, (LONG_PTR)s);
        return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_NCDESTROY:
        delete sb;
        SetWindowLongPtrW(h, 0, 0);
        return DefWindowProcW(h, msg, wp, lp);
    }
    // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no state.
    if (!sb) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_CREATE:
        Align(h, *sb);
        return 0;
    case WM_SIZE:
        // The parent forwards its WM_SIZE; the bar moves to the new bottom.
        Align(h, *sb);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        sb->font = (HFONT)wp;
        if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)sb->font;
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, *sb, dc); });
    case WM_NCHITTEST:
        if (HasGrip(h)) {
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ScreenToClient(h, &p);
            RECT c;
            GetClientRect(h, &c);
            if (p.x >= c.right - kGrip && p.y >= c.bottom - kGrip) return HTBOTTOMRIGHT;
        }
        return HTCLIENT;
    case WM_NCLBUTTONDOWN:
        // Dragging the grip sizes the parent window from its corner.
        if (wp == HTBOTTOMRIGHT) {
            if (HWND parent = GetParent(h))
                SendMessageW(parent, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, lp);
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    case WM_SETTEXT:
        sb->parts[0].text = cc::Str((LPCWSTR)lp);
        InvalidateRect(h, nullptr, TRUE);
        return DefWindowProcW(h, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        NMHDR hdr{};
        cc::Notify(h, msg == WM_RBUTTONDOWN ? NM_RCLICK : msg == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK, &hdr);
        return 0;
    }

    case SB_SETTEXTW: {
        // The low byte of wp is the part and the high byte the SBT_ bits: 0x0201 means part 1 with
        // type 0x0200. For an owner-drawn part lp is an opaque value and must not be read as a
        // string.
        Part* p = PartAt(*sb, (int)LOBYTE(LOWORD(wp)));
        if (!p) return FALSE;
        p->type = HIBYTE(LOWORD(wp)) << 8;
        p->data = (p->type & SBT_OWNERDRAW) ? lp : 0;
        p->text = (p->type & SBT_OWNERDRAW) ? std::u16string() : cc::Str((LPCWSTR)lp);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETTEXTW:
    case SB_GETTEXTLENGTHW: {
        Part* p = PartAt(*sb, (int)LOWORD(wp));
        if (!p) return 0;
        if (msg == SB_GETTEXTW && lp) {
            auto* out = (LPWSTR)lp;
            // The message carries no buffer size: the caller must provide room for the text and a
            // zero, and can ask for the length with SB_GETTEXTLENGTHW first.
            std::copy(p->text.begin(), p->text.end(), out);
            out[p->text.size()] = 0;
        }
        return MAKELONG(p->text.size(), p->type);
    }
    case SB_SETPARTS: {
        auto* rights = (const int*)lp;
        if (!rights || wp == 0 || wp > 256) return FALSE;
        // Parts that remain keep their text, icon and type; added ones start empty.
        sb->parts.resize(wp);
        for (size_t i = 0; i < wp; ++i)
            sb->parts[i].right = rights[i];
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETPARTS: {
        auto* out = (int*)lp;
        if (out)
            for (size_t i = 0; i < std::min<size_t>(wp, sb->parts.size()); ++i)
                out[i] = sb->parts[i].right;
        return (LRESULT)sb->parts.size();
    }
    case SB_GETBORDERS: {
        auto* out = (int*)lp;
        if (!out) return FALSE;
        out[0] = kHBorder;
        out[1] = kVBorder;
        out[2] = kGap;
        return TRUE;
    }
    case SB_GETRECT: {
        auto* r = (RECT*)lp;
        if (!r || wp >= (sb->isSimple ? 1 : sb->parts.size())) return FALSE;
        *r = PartRect(h, *sb, wp);
        return TRUE;
    }
    case SB_SIMPLE:
        sb->isSimple = wp != 0;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case SB_ISSIMPLE:
        return sb->isSimple;
    case SB_SETMINHEIGHT:
        // Takes effect at the next Align, that is with the next WM_SIZE.
        sb->minHeight = (int)wp;
        return 0;
    case SB_SETICON: {
        Part* p = PartAt(*sb, wp == (WPARAM)-1 ? 255 : (int)wp);
        if (!p) return FALSE;
        p->icon = (HICON)lp;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

struct StatusBarRegistrar {
    StatusBarRegistrar() {
        // CS_DBLCLKS is what makes WM_LBUTTONDBLCLK arrive.
        cc::RegisterControlClass(STATUSCLASSNAMEW, StatusProc, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW);
    }
} statusBarRegistrar;

} // namespace

} // namespace qx::ui

extern "C" HWND WINAPI CreateStatusWindowW(LONG style, LPCWSTR text, HWND parent, UINT id) {
    // Created with no size; Align in WM_CREATE places it, unless the style holds CCS_NORESIZE or
    // CCS_NOPARENTALIGN. The text becomes that of part 0 through WM_NCCREATE.
    return CreateWindowExW(0, STATUSCLASSNAMEW, text, (DWORD)style, 0, 0, 0, 0, parent, (HMENU)(UINT_PTR)id,
                           nullptr, nullptr);
}
