// Painting of the tree view: dotted lines, plus/minus buttons, check boxes
// or state images, item images and labels with the selection.
#include "ui/cc_treeview.h"

namespace qx::ui::tree {

namespace {

// A dot falls where x + y is even, whatever y0 is: with x 5 and y0 10, (10 ^ 5) & 1 is 1, so the
// dots are at 11, 13, 15. The pieces drawn by neighbouring rows therefore join without a doubled
// or missing dot. y1 is excluded.
void DottedV(HDC dc, int x, int y0, int y1, COLORREF c) {
    for (int y = y0 + ((y0 ^ x) & 1); y < y1; y += 2)
        SetPixel(dc, x, y, c);
}
// Keeps the same parity rule as DottedV, so the branch line and the vertical line share one dot
// grid where they meet.
void DottedH(HDC dc, int x0, int x1, int y, COLORREF c) {
    for (int x = x0 + ((x0 ^ y) & 1); x < x1; x += 2)
        SetPixel(dc, x, y, c);
}

// Needs an item that has a parent; the root has none, so callers stop before it.
bool IsLast(const Item* it) {
    return it->parent->kids.back() == it;
}

// The box is 9 by 9 pixels, cx - 4 to cx + 4, as the right and bottom edges of a RECT are
// excluded. Its fill covers the dotted lines that cross here, so the button must be drawn after
// them.
void DrawButton(HDC dc, RECT b, bool expanded) {
    int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_3DSHADOW));
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, cx - 2, cy, nullptr);
    // LineTo leaves out its end point: from cx - 2 to cx + 3 gives five pixels, centred on cx.
    LineTo(dc, cx + 3, cy);
    if (!expanded) {
        MoveToEx(dc, cx, cy - 2, nullptr);
        LineTo(dc, cx, cy + 3);
    }
    // The pen has to leave the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace

void Paint(HWND h, Tree& t, HDC dc) {
    RECT c;
    GetClientRect(h, &c);
    FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
    LONG style = GetWindowLongW(h, GWL_STYLE);
    bool focused = GetFocus() == h;
    HGDIOBJ oldFont = SelectObject(dc, cc::ControlFont(t.font));
    SetBkMode(dc, TRANSPARENT);
    COLORREF lineColor = GetSysColor(COLOR_3DSHADOW);
    bool rootLines = (style & TVS_LINESATROOT) != 0;
    auto rows = t.Rows();
    int ih = t.ItemHeight();
    for (int r = t.top; r < (int)rows.size(); ++r) {
        Item* it = rows[(size_t)r];
        Geometry g = t.Geom(h, it, r);
        // Rows go downwards, so the first one that starts below the client area ends the painting.
        if (g.row.top >= c.bottom) break;
        bool topLevel = it->parent == &t.root;
        int mid = (g.row.top + g.row.bottom) / 2;
        if ((style & TVS_HASLINES) && (!topLevel || rootLines)) {
            int x = (g.button.left + g.button.right) / 2;
            // The very first item has nothing above it, so its line starts at the middle of the
            // row; a last sibling's line ends there.
            bool first = topLevel && it == t.root.kids.front();
            DottedV(dc, x, first ? mid : g.row.top, IsLast(it) ? mid : g.row.bottom, lineColor);
            DottedH(dc, x, g.button.right, mid, lineColor);
            // Lines of the ancestors that have siblings below.
            int ax = x;
            // Each step up moves one indent to the left: with x 50 and indent 19, the parent's
            // column is 31 and the grandparent's 12. Without TVS_LINESATROOT the walk stops before
            // the top-level ancestor, whose level has no lines.
            for (const Item* p = it->parent; p != &t.root && (p->parent != &t.root || rootLines);
                 p = p->parent) {
                ax -= t.indent;
                if (!IsLast(p)) DottedV(dc, ax, g.row.top, g.row.bottom, lineColor);
            }
        }
        // A positive children count gives the item a button even while it has no real kids.
        bool hasKids = !it->kids.empty() || it->children > 0;
        if ((style & TVS_HASBUTTONS) && hasKids && (!topLevel || rootLines))
            DrawButton(dc, g.button, (it->state & TVIS_EXPANDED) != 0);
        // Bits 12 to 15 hold the state image number, and 0 means none: state 0x2000 gives 2, which
        // is the checked box when there is no state image list.
        UINT stateIndex = (it->state & TVIS_STATEIMAGEMASK) >> 12;
        if (t.stateList && stateIndex) {
            ImageList_Draw(t.stateList, (int)stateIndex, dc, g.stateIcon.left, g.row.top + (ih - 16) / 2,
                           ILD_TRANSPARENT);
        } else if ((style & TVS_CHECKBOXES) && stateIndex) {
            int cx = (g.stateIcon.left + g.stateIcon.right) / 2;
            RECT box{cx - 6, mid - 6, cx + 7, mid + 7};
            DrawFrameControl(dc, &box, DFC_BUTTON,
                             DFCS_BUTTONCHECK | DFCS_FLAT | (stateIndex == 2 ? DFCS_CHECKED : 0));
        }
        bool sel = it == t.selected || it == t.dropHilite;
        if (t.normal) {
            int cx = 16, cy = 16;
            ImageList_GetIconSize(t.normal, &cx, &cy);
            // A drop target that is not the selected item keeps its normal image, though its label
            // is highlighted below.
            int img = (it == t.selected) ? it->selImage : it->image;
            if (img >= 0)
                ImageList_Draw(t.normal, img, dc, g.icon.left, g.row.top + (ih - cy) / 2, ILD_TRANSPARENT);
        }
        RECT label = g.label;
        if (style & TVS_FULLROWSELECT) label.right = c.right;
        // The drop target is highlighted without the focus too; the selected item needs the focus,
        // or TVS_SHOWSELALWAYS for the grey form.
        bool hilite = sel && (focused || it == t.dropHilite);
        if (hilite) {
            FillRect(dc, &label, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else if (sel && (style & TVS_SHOWSELALWAYS)) {
            FillRect(dc, &label, GetSysColorBrush(COLOR_3DFACE));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        }
        std::u16string text = t.TextOf(h, it);
        RECT tr{label.left + 2, label.top, label.right, label.bottom};
        DrawTextW(dc, text.c_str(), (int)text.size(), &tr,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        // With the keys and nothing selected, the first item shown wears
        // the focus mark, so that the user sees where the keys are.
        if (focused && (it == t.selected || (!t.selected && r == t.top))) DrawFocusRect(dc, &label);
    }
    // The font goes back out of the DC, as it belongs to the control or is a stock font.
    SelectObject(dc, oldFont);
}

} // namespace qx::ui::tree
