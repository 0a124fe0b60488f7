// The list box's geometry (fixed and variable item heights, integral
// height), scrolling, painting (plain and owner-drawn) and the folder
// listing of LB_DIR.
#include "ui/ctl_listbox.h"

#include "win/files.h"

#include <algorithm>

namespace qx::ui::ctl {

// Reads the window style on each call; loops over many items call the other overload with a flag
// fetched once.
int ListBox::HeightOf(int i) const {
    return HeightOf(i, Variable());
}

// The floor of 1 keeps an unmeasured item of height 0 from collapsing, so walks over items still
// advance in y. An index outside the list gets the common itemHeight, even in a variable-height
// list.
int ListBox::HeightOf(int i, bool variable) const {
    if (variable && Valid(i)) return std::max(1, items[(size_t)i].height);
    return std::max(1, itemHeight);
}

// Accepts items above the top one and gives them negative coordinates: with top 5 and height 13,
// item 3 starts at -26. The horizontal scroll offset is not applied here; DrawItem shifts the
// rectangle itself.
RECT ListBox::ItemRect(int i) const {
    RECT c = ClientRectOf(h);
    const bool variable = Variable();
    int y = 0;
    if (!variable) {
        // Items of one height need no walk from the top item.
        y = (i - top) * std::max(1, itemHeight);
    } else if (i >= top) {
        for (int k = top; k < i; ++k)
            y += HeightOf(k, true);
    } else {
        for (int k = i; k < top; ++k)
            y -= HeightOf(k, true);
    }
    return RECT{0, y, std::max(c.right, (LONG)hExtent), y + HeightOf(i, variable)};
}

// Walks down from the top item until one ends below the point, ignoring p.x except for the outside
// flag. The caller may pass null for outside.
int ListBox::ItemAt(POINT p, bool* outside) const {
    RECT c = ClientRectOf(h);
    bool out = !PtInRect(&c, p);
    int i = top;
    // Above the client area the answer is the item just before the top one, held at 0.
    if (p.y < 0) {
        i = std::max(0, top - 1);
        out = true;
    } else {
        const bool variable = Variable();
        int y = 0;
        while (i < Count() && y + HeightOf(i, variable) <= p.y) {
            y += HeightOf(i, variable);
            ++i;
        }
        // Blank space below the last item maps to that item but counts as outside, even though the
        // point is within the client area. An empty list gives -1 here.
        if (i >= Count()) {
            i = Count() - 1;
            out = true;
        }
    }
    if (outside) *outside = out;
    return i;
}

int ListBox::VisibleCount() const {
    RECT c = ClientRectOf(h);
    const bool variable = Variable();
    int n = 0, y = 0;
    for (int i = top; i < Count(); ++i) {
        y += HeightOf(i, variable);
        if (y > c.bottom) break;
        ++n;
    }
    // With equal heights, the blank space after the last item counts as further rows. In a client
    // 65 high with rows of 13 and three items left, n is 3 and y is 39, so 26 / 13 adds 2 and the
    // result is 5.
    if (!variable && n == Count() - top) n += std::max(0, (int)(c.bottom - y) / std::max(1, itemHeight));
    return std::max(1, n);
}

// Fills the client area backwards from the last item to find the largest top that leaves no
// avoidable gap. Ten items of 13 in a client 40 high fit three at the end, giving 7.
int ListBox::MaxTop() const {
    RECT c = ClientRectOf(h);
    const bool variable = Variable();
    int y = 0;
    int t = Count();
    while (t > 0 && y + HeightOf(t - 1, variable) <= c.bottom) {
        y += HeightOf(t - 1, variable);
        --t;
    }
    // If even the last item is taller than the client area, t is still Count(), so it is pulled
    // back to the last index; an empty list gives 0.
    return std::min(t, std::max(0, Count() - 1));
}

void ListBox::SetTop(int t) {
    t = std::clamp(t, 0, MaxTop());
    // An unchanged top returns before the scroll bars are touched, so callers that change the item
    // count or sizes must call UpdateScrollBars themselves.
    if (t == top) return;
    top = t;
    Redraw();
    UpdateScrollBars();
}

void ListBox::EnsureVisible(int i) {
    if (!Valid(i)) return;
    if (i < top) {
        SetTop(i);
        return;
    }
    RECT c = ClientRectOf(h);
    const bool variable = Variable();
    int t = top;
    auto bottomOf = [&](int from) {
        int y = 0;
        for (int k = from; k <= i; ++k)
            y += HeightOf(k, variable);
        return y;
    };
    // Moves top down by the fewest items that bring the whole of item i into view. Rows of 13, a
    // client of 40, top 0 and item 5 give 3, since items 3 to 5 take 39. Stopping at t == i lets
    // an item taller than the client area start at its top edge.
    while (t < i && bottomOf(t) > c.bottom)
        ++t;
    SetTop(t);
}

void ListBox::UpdateScrollBars() {
    // SetScrollInfo can show or hide a bar, which resizes the client area and can re-enter this
    // code; the flag, shared with FitIntegralHeight, stops the recursion.
    if (sizing) return;
    sizing = true;
    bool disableNoScroll = (Style() & LBS_DISABLENOSCROLL) != 0;
    if (wantVScroll) {
        RECT c = ClientRectOf(h);
        UINT page = (UINT)std::max(1, (int)c.bottom / std::max(1, itemHeight));
        if (Variable()) page = (UINT)VisibleCount();
        // The range maximum is inclusive, and the system limits the position to maximum - page +
        // 1. For ten items and a page of 3 that is 9 - 3 + 1 = 7, matching MaxTop.
        SCROLLINFO si{
            sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS | (disableNoScroll ? SIF_DISABLENOSCROLL : 0u),
            0,          std::max(0, Count() - 1),
            page,       top,
            0};
        SetScrollInfo(h, SB_VERT, &si, TRUE);
    }
    if (wantHScroll) {
        RECT c = ClientRectOf(h);
        // Horizontal units are pixels, not items.
        SCROLLINFO si{sizeof(si),
                      SIF_RANGE | SIF_PAGE | SIF_POS | (disableNoScroll ? SIF_DISABLENOSCROLL : 0u),
                      0,
                      std::max(0, hExtent - 1),
                      (UINT)std::max(1, (int)c.right),
                      xOffset,
                      0};
        SetScrollInfo(h, SB_HORZ, &si, TRUE);
    }
    sizing = false;
}

void ListBox::FitIntegralHeight() {
    if (sizing || (Style() & LBS_NOINTEGRALHEIGHT) || Variable() || comboPopup) return;
    RECT c = ClientRectOf(h);
    int ih = std::max(1, itemHeight);
    if (c.bottom <= ih || c.bottom % ih == 0) return;
    // A client 100 high with rows of 13 loses 9 and becomes 91, seven whole rows. The cut is taken
    // from the window height, so borders keep their size.
    int cut = c.bottom % ih;
    RECT w{};
    GetWindowRect(h, &w);
    sizing = true;
    SetWindowPos(h, nullptr, 0, 0, w.right - w.left, (w.bottom - w.top) - cut,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    sizing = false;
}

void ListBox::Redraw() const {
    InvalidateRect(h, nullptr, TRUE);
}

// The index must be valid, as items is read unchecked.
void ListBox::DrawItem(HDC dc, int i, HBRUSH back) {
    RECT r = ItemRect(i);
    OffsetRect(&r, -xOffset, 0);
    const LbItem& it = items[(size_t)i];
    bool enabled = IsWindowEnabled(h) != FALSE;
    bool selected = IsSelected(i) && !NoSel();
    bool focus = HasFocus(h) && i == caretIdx && !comboPopup;
    if (OwnerDrawn()) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_LISTBOX;
        dis.CtlID = (UINT)GetDlgCtrlID(h);
        dis.itemID = (UINT)i;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState =
            (selected ? ODS_SELECTED : 0) | (focus ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = h;
        dis.hDC = dc;
        dis.rcItem = r;
        dis.itemData = it.data;
        // The target does the whole drawing, including selection and focus, from the state bits;
        // nothing below runs for owner-drawn lists.
        if (HWND target = Target()) SendMessageW(target, WM_DRAWITEM, dis.CtlID, (LPARAM)&dis);
        return;
    }
    // Saved because Paint draws the following items with the same DC and expects its colour
    // unchanged.
    COLORREF text = GetTextColor(dc);
    if (selected) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        FillRect(dc, &r, back);
        if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    int mode = SetBkMode(dc, TRANSPARENT);
    int x = r.left + 2;
    const std::u16string& s = it.text;
    if (Style() & LBS_USETABSTOPS) {
        MeasureDC m(font);
        size_t k = 0;
        int base = 0;
        while (k < s.size()) {
            if (s[k] == u'\t') {
                int interval =
                    std::max(1, tabStops.size() == 1 ? tabStops[0] : 8 * MeasureFont(font).aveWidth);
                // A single stop acts as a repeating interval: at base 50 with interval 32, the
                // next stop is (50 / 32 + 1) * 32 = 64.
                int next = (base / interval + 1) * interval;
                if (tabStops.size() > 1) {
                    // With several stops, the first one strictly beyond base wins, so text ending
                    // exactly on a stop still moves on. Past the last stop, the default interval
                    // of eight average widths applies.
                    auto st = std::upper_bound(tabStops.begin(), tabStops.end(), base);
                    if (st != tabStops.end()) next = *st;
                }
                base = next;
                ++k;
                continue;
            }
            size_t e = s.find(u'\t', k);
            if (e == std::u16string::npos) e = s.size();
            TextOutW(dc, x + base, r.top, s.data() + k, (int)(e - k));
            base += m.Width(s.data() + k, (int)(e - k));
            k = e;
        }
    } else {
        TextOutW(dc, x, r.top, s.data(), (int)s.size());
    }
    SetBkMode(dc, mode);
    SetTextColor(dc, text);
    if (focus) DrawFocusRect(dc, &r);
}

void ListBox::Paint(HDC dc) {
    HBRUSH back = ControlColor(h, dc, WM_CTLCOLORLISTBOX, Target());
    FontScope fs(dc, font ? font : (HFONT)GetStockObject(DEFAULT_GUI_FONT));
    RECT c = ClientRectOf(h);
    const bool variable = Variable();
    int y = 0;
    for (int i = top; i < Count() && y < c.bottom; ++i) {
        DrawItem(dc, i, back);
        y += HeightOf(i, variable);
    }
    // Fills what the items leave uncovered, which is the whole client area when the list is empty.
    if (y < c.bottom) {
        RECT rest{0, y, c.right, c.bottom};
        FillRect(dc, &rest, back);
    }
    // An empty list has no item to carry the focus rectangle, so one is drawn where the first row
    // would be.
    if (Count() == 0 && HasFocus(h) && !comboPopup) {
        RECT fr{0, 0, c.right, std::max(1, itemHeight)};
        DrawFocusRect(dc, &fr);
    }
}

LRESULT ListBox::Dir(UINT attrs, const WCHAR* fileSpec) {
    std::u16string pattern = fileSpec && *fileSpec ? fileSpec : u"*.*";
    size_t cut = pattern.find_last_of(u"\\/");
    // The folder keeps its trailing separator, so "docs\*.txt" gives "docs\"; a bare pattern gives
    // an empty folder, meaning the current directory.
    std::u16string folder = cut == std::u16string::npos ? u"" : pattern.substr(0, cut + 1);
    bool showHidden = (attrs & DDL_HIDDEN) != 0;
    LRESULT last = LB_ERR;
    bool any = false;
    auto add = [&](const std::u16string& s) {
        int i = Insert(-1, (LPARAM)s.c_str(), (Style() & LBS_SORT) != 0);
        // Holds the position of the latest insertion, which in a sorted list need not be the last
        // row.
        if (i >= 0) last = i;
    };
    WIN32_FIND_DATAW fd{};
    bool wantFiles =
        !(attrs & DDL_EXCLUSIVE) || (attrs & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE));
    if (wantFiles) {
        HANDLE f = FindFirstFileW(pattern.c_str(), &fd);
        if (f != INVALID_HANDLE_VALUE) {
            any = true;
            // The first search call has already filled fd, hence do-while; continue jumps to the
            // loop condition and so still fetches the next entry.
            do {
                DWORD a = fd.dwFileAttributes;
                if (a & FILE_ATTRIBUTE_DIRECTORY) continue;
                if ((a & FILE_ATTRIBUTE_HIDDEN) && !showHidden) continue;
                if ((a & FILE_ATTRIBUTE_SYSTEM) && !(attrs & DDL_SYSTEM)) continue;
                // The DDL_ bits tested here have the same values as the matching FILE_ATTRIBUTE_
                // bits, so both masks can be combined directly.
                if ((attrs & DDL_EXCLUSIVE) &&
                    !(a & attrs & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE)))
                    continue;
                add(fd.cFileName);
            } while (FindNextFileW(f, &fd));
            FindClose(f);
        }
    }
    if (attrs & DDL_DIRECTORY) {
        // Folders are searched with "*", so the file mask does not filter them.
        HANDLE f = FindFirstFileW((folder + u"*").c_str(), &fd);
        if (f != INVALID_HANDLE_VALUE) {
            any = true;
            do {
                if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
                std::u16string name = fd.cFileName;
                if (name == u".") continue;
                // The parent entry is listed even when it carries the hidden attribute.
                if (name != u".." && ((fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !showHidden)) continue;
                add(u"[" + name + u"]");
            } while (FindNextFileW(f, &fd));
            FindClose(f);
        }
    }
    if (!any) return LB_ERR;
    return last;
}

} // namespace qx::ui::ctl
