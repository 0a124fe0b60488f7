// The "SysTabControl32" class: tabs with text and item data in one or more
// rows over a display area, chosen by mouse or arrow keys with
// TCN_SELCHANGING (which may refuse) and TCN_SELCHANGE (Ctrl+Page Down and
// Up turn round from the last tab to the first); hot tracking,
// buttons, tabs at the bottom and owner-drawn tabs. The pages are the
// application's windows placed over the display area (TCM_ADJUSTRECT).
// A single-line strip wider than the control shows two scroll arrows at
// its right end; each click moves the strip by one tab, and a selection
// (by the user or by program) scrolls the chosen tab into view.
#include "ui/ctl_common.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace qx::ui::ctl {

namespace {

constexpr int kEdge = 2;   // the raised border of the display panel
constexpr int kMargin = 2; // between the border and the display area
constexpr int kBump = 2;   // how far the selected tab stands out
constexpr int kArrow = 16; // the width of each scroll arrow

struct TabItem {
    std::u16string text;
    LPARAM data = 0;
    int image = -1;
    DWORD state = 0;
    int textWidth = -1; // measured in the control's font; -1 until measured
};

struct Tabs {
    std::vector<TabItem> items;
    int cur = -1;
    int focus = -1;
    int hot = -1;
    int padX = 6, padY = 3;
    int fixedW = 0, fixedH = 0;
    int minWidth = -1;
    HANDLE images = nullptr;
    HWND tooltips = nullptr;
    DWORD exStyle = 0;
    HFONT font = nullptr;
    bool pressed = false;
    int first = 0; // the first tab shown of a scrolled strip
    // layout
    std::vector<RECT> rects;
    int rows = 1;
    int itemH = 19;
    bool arrows = false;      // the strip is wider than the control
    RECT arrowLeft{}, arrowRight{};
    bool canScrollRight = false;
};

bool Bottom(HWND h) {
    return (StyleOf(h) & TCS_BOTTOM) != 0;
}

bool Buttons(HWND h) {
    return (StyleOf(h) & TCS_BUTTONS) != 0;
}

// Whether a single-line strip needs the scroll arrows, where they lie, and
// the first tab kept within the scrolling range: the strip scrolls no
// further than its last tab wholly shown left of the arrows.
void LayoutArrows(HWND h, Tabs& t, const RECT& c, const std::vector<int>& widths) {
    t.arrows = false;
    t.canScrollRight = false;
    t.arrowLeft = t.arrowRight = RECT{};
    if ((StyleOf(h) & (TCS_MULTILINE | TCS_BUTTONS)) || widths.empty()) {
        t.first = 0;
        return;
    }
    int total = 0;
    for (int w : widths)
        total += w;
    if (kBump + total <= c.right) {
        t.first = 0;
        return;
    }
    t.arrows = true;
    int room = std::max(0, (int)c.right - 2 * kArrow - kBump);
    int last = (int)widths.size() - 1, tail = 0, lastFirst = last;
    for (int i = last; i >= 0 && tail + widths[(size_t)i] <= room; --i) {
        tail += widths[(size_t)i];
        lastFirst = i;
    }
    t.first = std::clamp(t.first, 0, lastFirst);
    t.canScrollRight = t.first < lastFirst;
    int top = Bottom(h) ? (int)c.bottom - kBump - t.itemH : 0;
    int height = std::max(1, t.itemH);
    int left = std::max(0, (int)c.right - 2 * kArrow);
    t.arrowLeft = RECT{left, top, left + kArrow, top + height};
    t.arrowRight = RECT{left + kArrow, top, left + 2 * kArrow, top + height};
}

void Layout(HWND h, Tabs& t) {
    RECT c = ClientRectOf(h);
    FontInfo fi = MeasureFont(t.font);
    t.itemH = t.fixedH > 0 ? t.fixedH : fi.height + 2 * t.padY;
    // Text widths are kept per item until its text or the font changes, so a
    // selection change does not measure every tab again.
    std::optional<MeasureDC> m;
    std::vector<int> widths;
    for (auto& it : t.items) {
        if (it.textWidth < 0) {
            if (!m) m.emplace(t.font);
            it.textWidth = m->Width(it.text);
        }
        int w = (StyleOf(h) & TCS_FIXEDWIDTH) && t.fixedW > 0 ? t.fixedW : it.textWidth + 2 * t.padX;
        if (t.minWidth > 0) w = std::max(w, t.minWidth);
        widths.push_back(std::max(w, 2 * t.padX));
    }
    // Rows: as many tabs as fit; a single-line control keeps one row.
    std::vector<int> rowOf(t.items.size(), 0);
    int avail = std::max(1, (int)c.right - 2 * kBump);
    int row = 0, x = 0;
    bool multi = (StyleOf(h) & TCS_MULTILINE) != 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (multi && x > 0 && x + widths[i] > avail) {
            ++row;
            x = 0;
        }
        rowOf[i] = row;
        x += widths[i] + (Buttons(h) ? 3 : 0);
    }
    t.rows = row + 1;
    LayoutArrows(h, t, c, widths);
    // The row of the selected tab lies next to the display area.
    int selRow = t.cur >= 0 && t.cur < (int)rowOf.size() ? rowOf[(size_t)t.cur] : t.rows - 1;
    auto shown = [&](int r) {
        if (r == selRow) return t.rows - 1;
        return r > selRow ? r - 1 : r;
    };
    t.rects.assign(t.items.size(), RECT{});
    std::vector<int> xAt(t.rows, kBump);
    // A scrolled strip starts with its first shown tab; those before it lie
    // left of the control.
    if (t.arrows)
        for (int i = 0; i < t.first; ++i)
            xAt[0] -= widths[(size_t)i];
    for (size_t i = 0; i < widths.size(); ++i) {
        int r = shown(rowOf[i]);
        // Rows count from the far side; the last one touches the display area.
        int y = Bottom(h) ? c.bottom - kBump - (t.rows - r) * t.itemH : kBump + r * t.itemH;
        t.rects[i] = RECT{xAt[(size_t)r], y, xAt[(size_t)r] + widths[i], y + t.itemH};
        xAt[(size_t)r] += widths[i] + (Buttons(h) ? 3 : 0);
    }
}

int TabsHeight(const Tabs& t) {
    return kBump + t.rows * t.itemH;
}

// TCM_ADJUSTRECT: window rectangle to display area (or back when larger).
void Adjust(HWND h, const Tabs& t, RECT* r, bool larger) {
    int tabs = TabsHeight(t);
    int side = Buttons(h) ? 0 : kEdge + kMargin;
    int near = tabs + (Buttons(h) ? 3 : kEdge + kMargin);
    int dir = larger ? -1 : 1;
    r->left += dir * side;
    r->right -= dir * side;
    if (Bottom(h)) {
        r->top += dir * side;
        r->bottom -= dir * near;
    } else {
        r->top += dir * near;
        r->bottom -= dir * side;
    }
}

// The strip's width left of the arrows (the whole client width without them).
int StripRight(HWND h, const Tabs& t) {
    return t.arrows ? (int)t.arrowLeft.left : (int)ClientRectOf(h).right;
}

int HitTest(HWND h, Tabs& t, POINT p) {
    Layout(h, t);
    if (t.arrows && (PtInRect(&t.arrowLeft, p) || PtInRect(&t.arrowRight, p))) return -1;
    if (p.x < 0 || p.x >= StripRight(h, t)) return -1;
    for (size_t i = 0; i < t.rects.size(); ++i)
        if (PtInRect(&t.rects[i], p)) return (int)i;
    return -1;
}

// -1 or +1 when p lies on the left or right scroll arrow, else 0.
int ArrowAt(HWND h, Tabs& t, POINT p) {
    Layout(h, t);
    if (!t.arrows) return 0;
    if (PtInRect(&t.arrowLeft, p)) return -1;
    if (PtInRect(&t.arrowRight, p)) return 1;
    return 0;
}

// Scrolls a single-line strip so that tab i lies wholly left of the arrows
// (as far as it can: a tab wider than the strip starts at its left end).
void Reveal(HWND h, Tabs& t, int i) {
    Layout(h, t);
    if (!t.arrows || i < 0 || i >= (int)t.rects.size()) return;
    if (i < t.first) {
        t.first = i;
    } else {
        int right = StripRight(h, t);
        while (t.first < i && t.rects[(size_t)i].right > right) {
            ++t.first;
            Layout(h, t);
        }
    }
    Layout(h, t);
}

void Scroll(HWND h, Tabs& t, int by) {
    int before = t.first;
    if (by > 0 && !t.canScrollRight) return;
    t.first = std::max(0, t.first + by);
    Layout(h, t);
    if (t.first != before) InvalidateRect(h, nullptr, TRUE);
}

// The user picks tab i: TCN_SELCHANGING may refuse, then TCN_SELCHANGE.
void UserSelect(HWND h, Tabs& t, int i) {
    if (i < 0 || i >= (int)t.items.size() || i == t.cur) return;
    if (NotifySimple(h, TCN_SELCHANGING)) return;
    if (!IsWindow(h)) return;
    t.cur = t.focus = i;
    Reveal(h, t, i);
    InvalidateRect(h, nullptr, TRUE);
    NotifySimple(h, TCN_SELCHANGE);
}

void PaintTab(HWND h, HDC dc, const Tabs& t, size_t i, bool enabled) {
    RECT r = t.rects[i];
    bool sel = (int)i == t.cur;
    if (Buttons(h)) {
        UINT st = DFCS_BUTTONPUSH | (sel || (t.items[i].state & TCIS_BUTTONPRESSED) ? DFCS_PUSHED : 0) |
                  ((StyleOf(h) & TCS_FLATBUTTONS) ? DFCS_FLAT : 0);
        DrawFrameControl(dc, &r, DFC_BUTTON, st);
    } else {
        if (sel) {
            InflateRect(&r, kBump, 0);
            if (Bottom(h))
                r.bottom += kBump;
            else
                r.top -= kBump;
            // Joins the display panel.
            if (Bottom(h))
                r.top -= kEdge;
            else
                r.bottom += kEdge;
        }
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
        RECT e = r;
        UINT sides = Bottom(h) ? BF_LEFT | BF_BOTTOM | BF_RIGHT : BF_LEFT | BF_TOP | BF_RIGHT;
        DrawEdge(dc, &e, EDGE_RAISED, sides | BF_SOFT);
    }
    RECT tr = t.rects[i];
    if (sel && !Buttons(h)) OffsetRect(&tr, 0, Bottom(h) ? 1 : -1);
    if (StyleOf(h) & TCS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_TAB;
        dis.CtlID = (UINT)GetDlgCtrlID(h);
        dis.itemID = (UINT)i;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (sel ? ODS_SELECTED : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = h;
        dis.hDC = dc;
        dis.rcItem = tr;
        dis.itemData = (ULONG_PTR)t.items[i].data;
        if (HWND target = NotifyTarget(h)) SendMessageW(target, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
        return;
    }
    const std::u16string& s = t.items[i].text;
    UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (!enabled) {
        DrawDisabledText(dc, s, tr, fmt);
    } else {
        bool hot = (int)i == t.hot && (StyleOf(h) & TCS_HOTTRACK);
        bool highlighted = (t.items[i].state & TCIS_HIGHLIGHTED) != 0;
        SetTextColor(dc, GetSysColor(hot ? COLOR_HOTLIGHT : COLOR_BTNTEXT));
        if (highlighted) {
            RECT hr = tr;
            InflateRect(&hr, -2, -2);
            FillRect(dc, &hr, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        DrawTextW(dc, s.c_str(), (int)s.size(), &tr, fmt);
    }
    if (sel && HasFocus(h)) {
        RECT fr = tr;
        InflateRect(&fr, -3, -3);
        DrawFocusRect(dc, &fr);
    }
}

void Paint(HWND h, HDC dc, Tabs& t) {
    Layout(h, t);
    RECT c = ClientRectOf(h);
    FillRect(dc, &c, GetSysColorBrush(COLOR_3DFACE));
    FontScope fs(dc, t.font ? t.font : (HFONT)GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    bool enabled = IsWindowEnabled(h) != FALSE;
    if (!Buttons(h)) {
        RECT panel = c;
        if (Bottom(h))
            panel.bottom -= TabsHeight(t);
        else
            panel.top += TabsHeight(t);
        DrawEdge(dc, &panel, EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    for (size_t i = 0; i < t.items.size(); ++i)
        if ((int)i != t.cur) PaintTab(h, dc, t, i, enabled);
    if (t.cur >= 0 && t.cur < (int)t.items.size()) PaintTab(h, dc, t, (size_t)t.cur, enabled);
    if (t.arrows) {
        // Tabs cut by the arrows end under them.
        RECT back{t.arrowLeft.left, t.arrowLeft.top, c.right, t.arrowLeft.bottom + kBump};
        FillRect(dc, &back, GetSysColorBrush(COLOR_3DFACE));
        UINT off = enabled ? 0 : DFCS_INACTIVE;
        RECT l = t.arrowLeft, r = t.arrowRight;
        DrawFrameControl(dc, &l, DFC_SCROLL, DFCS_SCROLLLEFT | (t.first > 0 ? off : DFCS_INACTIVE));
        DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLRIGHT | (t.canScrollRight ? off : DFCS_INACTIVE));
    }
}

bool Valid(const Tabs& t, WPARAM i) {
    return (int)i >= 0 && (size_t)i < t.items.size();
}

LRESULT GetItem(const Tabs& t, WPARAM i, TCITEMW* it) {
    if (!Valid(t, i) || !it) return FALSE;
    const TabItem& x = t.items[i];
    if ((it->mask & TCIF_TEXT) && it->pszText && it->cchTextMax > 0) {
        size_t n = std::min(x.text.size(), (size_t)it->cchTextMax - 1);
        std::copy(x.text.begin(), x.text.begin() + (long)n, it->pszText);
        it->pszText[n] = 0;
    }
    if (it->mask & TCIF_PARAM) it->lParam = x.data;
    if (it->mask & TCIF_IMAGE) it->iImage = x.image;
    if (it->mask & TCIF_STATE) it->dwState = x.state & it->dwStateMask;
    return TRUE;
}

void SetFields(TabItem& x, const TCITEMW* it) {
    if ((it->mask & TCIF_TEXT) && it->pszText) {
        x.text = it->pszText;
        x.textWidth = -1;
    }
    if (it->mask & TCIF_PARAM) x.data = it->lParam;
    if (it->mask & TCIF_IMAGE) x.image = it->iImage;
    if (it->mask & TCIF_STATE) x.state = (x.state & ~it->dwStateMask) | (it->dwState & it->dwStateMask);
}

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Tabs* t = StateMadeAtCreate<Tabs>(h, msg);
    if (!t) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_NCDESTROY:
        return FreeState(h, t);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, dc, *t); });
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        t->font = (HFONT)wp;
        for (TabItem& it : t->items)
            it.textWidth = -1;
        if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)t->font;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NCHITTEST: {
        // Outside its tabs the control lets the mouse through to the pages
        // that lie over its display area.
        POINT p{(short)LOWORD(lp), (short)HIWORD(lp)};
        ScreenToClient(h, &p);
        return HitTest(h, *t, p) >= 0 || ArrowAt(h, *t, p) != 0 ? HTCLIENT : HTTRANSPARENT;
    }
    case WM_LBUTTONDBLCLK:
        // A quick second click on an arrow scrolls once more.
        if (int by = ArrowAt(h, *t, PointOf(lp))) {
            Scroll(h, *t, by);
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    case WM_LBUTTONDOWN: {
        if (int by = ArrowAt(h, *t, PointOf(lp))) {
            Scroll(h, *t, by);
            return 0;
        }
        int i = HitTest(h, *t, PointOf(lp));
        if ((StyleOf(h) & TCS_FOCUSONBUTTONDOWN) && !(StyleOf(h) & TCS_FOCUSNEVER)) SetFocus(h);
        t->pressed = i >= 0;
        UserSelect(h, *t, i);
        return 0;
    }
    case WM_LBUTTONUP:
        if (t->pressed) {
            t->pressed = false;
            NotifySimple(h, NM_CLICK);
        }
        return 0;
    case WM_RBUTTONUP:
        NotifySimple(h, NM_RCLICK);
        return DefWindowProcW(h, msg, wp, lp);
    case WM_MOUSEMOVE:
        if (StyleOf(h) & TCS_HOTTRACK) {
            int i = HitTest(h, *t, PointOf(lp));
            if (i != t->hot) {
                t->hot = i;
                InvalidateRect(h, nullptr, FALSE);
            }
        }
        return 0;
    case WM_KEYDOWN: {
        NMTCKEYDOWN kd{};
        kd.wVKey = (WORD)wp;
        kd.flags = (UINT)HIWORD(lp);
        NotifyParent(h, &kd.hdr, TCN_KEYDOWN);
        if (!IsWindow(h)) return 0;
        // Ctrl+Page Down and Up turn the pages round (the dialog sends them
        // for Ctrl+Tab too).
        if ((wp == VK_NEXT || wp == VK_PRIOR) && GetKeyState(VK_CONTROL) < 0) {
            const int n = (int)t->items.size();
            if (n > 0) {
                const int step = wp == VK_NEXT ? 1 : -1;
                UserSelect(h, *t, t->cur < 0 ? (step > 0 ? 0 : n - 1) : (t->cur + step + n) % n);
            }
            return 0;
        }
        if (wp == VK_LEFT || wp == VK_UP) {
            UserSelect(h, *t, t->cur - 1);
            return 0;
        }
        if (wp == VK_RIGHT || wp == VK_DOWN) {
            UserSelect(h, *t, t->cur + 1);
            return 0;
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    case TCM_INSERTITEMW: {
        auto* it = (const TCITEMW*)lp;
        if (!it || (int)wp < 0) return -1;
        size_t at = std::min((size_t)wp, t->items.size());
        TabItem x;
        SetFields(x, it);
        t->items.insert(t->items.begin() + (long)at, x);
        if (t->cur < 0)
            t->cur = 0;
        else if ((int)at <= t->cur)
            ++t->cur;
        if (t->focus >= (int)at) ++t->focus;
        InvalidateRect(h, nullptr, TRUE);
        return (LRESULT)at;
    }
    case TCM_SETITEMW: {
        auto* it = (const TCITEMW*)lp;
        if (!Valid(*t, wp) || !it) return FALSE;
        SetFields(t->items[wp], it);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case TCM_GETITEMW:
        return GetItem(*t, wp, (TCITEMW*)lp);
    case TCM_DELETEITEM:
        if (!Valid(*t, wp)) return FALSE;
        t->items.erase(t->items.begin() + (long)wp);
        if (t->cur == (int)wp)
            t->cur = -1;
        else if (t->cur > (int)wp)
            --t->cur;
        if (t->focus >= (int)t->items.size()) t->focus = -1;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case TCM_DELETEALLITEMS:
        t->items.clear();
        t->cur = t->focus = t->hot = -1;
        t->first = 0;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case TCM_GETITEMCOUNT:
        return (LRESULT)t->items.size();
    case TCM_GETCURSEL:
        return t->cur;
    case TCM_SETCURSEL: {
        int old = t->cur;
        if (!Valid(*t, wp)) return -1;
        t->cur = t->focus = (int)wp;
        Reveal(h, *t, t->cur);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case TCM_GETCURFOCUS:
        return t->focus >= 0 ? t->focus : t->cur;
    case TCM_SETCURFOCUS:
        if (!Valid(*t, wp)) return 0;
        if (Buttons(h)) {
            t->focus = (int)wp;
            InvalidateRect(h, nullptr, TRUE);
        } else {
            UserSelect(h, *t, (int)wp);
        }
        return 0;
    case TCM_GETITEMRECT:
        if (!Valid(*t, wp) || !lp) return FALSE;
        Layout(h, *t);
        *(RECT*)lp = t->rects[wp];
        return TRUE;
    case TCM_HITTEST: {
        auto* info = (TCHITTESTINFO*)lp;
        if (!info) return -1;
        int i = HitTest(h, *t, info->pt);
        info->flags = i >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
        return i;
    }
    case TCM_ADJUSTRECT:
        if (!lp) return 0;
        Layout(h, *t);
        Adjust(h, *t, (RECT*)lp, wp != 0);
        return 0;
    case TCM_SETITEMSIZE: {
        Layout(h, *t);
        int oldW = !t->rects.empty() ? t->rects[0].right - t->rects[0].left : 0;
        LRESULT old = MAKELRESULT((WORD)oldW, (WORD)t->itemH);
        t->fixedW = (short)LOWORD(lp);
        t->fixedH = (short)HIWORD(lp);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case TCM_SETPADDING:
        t->padX = (short)LOWORD(lp);
        t->padY = (short)HIWORD(lp);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case TCM_GETROWCOUNT:
        Layout(h, *t);
        return t->rows;
    case TCM_SETMINTABWIDTH: {
        int old = t->minWidth;
        t->minWidth = (int)lp;
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case TCM_SETIMAGELIST: {
        HANDLE old = t->images;
        t->images = (HANDLE)lp;
        return (LRESULT)old;
    }
    case TCM_GETIMAGELIST:
        return (LRESULT)t->images;
    case TCM_REMOVEIMAGE:
        for (auto& it : t->items) {
            if (it.image == (int)wp)
                it.image = -1;
            else if (it.image > (int)wp)
                --it.image;
        }
        return 0;
    case TCM_HIGHLIGHTITEM:
        if (!Valid(*t, wp)) return FALSE;
        if (LOWORD(lp))
            t->items[wp].state |= TCIS_HIGHLIGHTED;
        else
            t->items[wp].state &= ~TCIS_HIGHLIGHTED;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case TCM_DESELECTALL:
        for (size_t i = 0; i < t->items.size(); ++i)
            if (!wp || (int)i != t->cur) t->items[i].state &= ~TCIS_BUTTONPRESSED;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case TCM_SETEXTENDEDSTYLE: {
        DWORD old = t->exStyle;
        t->exStyle = wp ? (t->exStyle & ~(DWORD)wp) | ((DWORD)lp & (DWORD)wp) : (DWORD)lp;
        return old;
    }
    case TCM_GETEXTENDEDSTYLE:
        return t->exStyle;
    case TCM_SETTOOLTIPS:
        t->tooltips = (HWND)wp;
        return 0;
    case TCM_GETTOOLTIPS:
        return (LRESULT)t->tooltips;
    case TCM_SETITEMEXTRA:
        return (int)wp <= (int)sizeof(LPARAM) ? TRUE : FALSE;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

[[maybe_unused]] const bool tabControlClassRegistered = (RegisterControlClass(WC_TABCONTROL, TabProc), true);

} // namespace

} // namespace qx::ui::ctl
