// The list view control ("SysListView32") in report mode: columns under a
// header row, items with sub-item texts, item data and selection, with
// LVN_ITEMCHANGING/LVN_ITEMCHANGED, LVN_COLUMNCLICK and the NM_* clicks.
// Other view modes draw as report.
#include "ui/cc_util.h"

#include <vector>

namespace qx::ui {

namespace {

// Implements the report-mode list view as one window procedure over a ListView state object that
// the window owns. Messages change the columns, rows or scroll position in that object, then
// invalidate the window, and Paint draws everything from it. Clicks and keys reach the selection
// through SelectOnly and SetState, which ask the parent before each change and tell it afterwards.
// Code that moves the first visible row, or changes the number of rows, calls UpdateScroll next to
// bring the position back into range. Registration of the class happens when the file's static
// object is constructed.
struct Column {
    std::u16string text;
    int width = 60;
    int fmt = LVCFMT_LEFT;
};

// The texts are stored only as far as they have been set, so a row may have fewer of them than
// there are columns. Read them through TextAt, which gives an empty string past the end.
struct Row {
    std::vector<std::u16string> texts; // [0] is the item's own text
    LPARAM param = 0;
    UINT state = 0;
    int image = 0;
};

struct ListView {
    std::vector<Column> cols;
    std::vector<Row> rows;
    DWORD exStyle = 0;
    // Index of the first row drawn below the header.
    int top = 0;
    int rowHeight = 17;
    HFONT font = nullptr;
    HIMAGELIST small = nullptr, normal = nullptr, state = nullptr;
};

// The style is read afresh on each call. A result of 0 also serves as the test for having no
// header at all.
int HeaderHeight(HWND h) {
    return (GetWindowLongW(h, GWL_STYLE) & LVS_NOCOLUMNHEADER) ? 0 : 20;
}

// Counts whole rows only: a client area 200 high with the 20-pixel header leaves 180, and 180 / 17
// is 10. The minimum of 1 lets paging move on even in a tiny window.
int PageRows(HWND h, const ListView& lv) {
    RECT c;
    GetClientRect(h, &c);
    return std::max(1, (int)((c.bottom - HeaderHeight(h)) / lv.rowHeight));
}

// Callers may set top to any value and leave the clamping to this function. With 25 rows and a
// page of 10, a top of 20 becomes 15; with fewer rows than a page it becomes 0.
void UpdateScroll(HWND h, ListView& lv) {
    int page = PageRows(h, lv);
    lv.top = std::max(0, std::min(lv.top, (int)lv.rows.size() - page));
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    // The range is inclusive, hence the - 1. With 25 rows and a page of 10 the scroll bar's last
    // position is 24 - 10 + 1 = 15, the same limit as for top.
    si.nMax = (int)lv.rows.size() - 1;
    si.nPage = (UINT)page;
    si.nPos = lv.top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    InvalidateRect(h, nullptr, TRUE);
}

// Gives the row's place in client coordinates, as wide as all columns together and not as the
// window. With top at 5 and a header, row 7 starts at 20 + 2 * 17 = 54. Rows above top get
// positions above the list area.
RECT RowRect(HWND h, const ListView& lv, int i) {
    int width = 0;
    for (auto& c : lv.cols)
        width += c.width;
    int y = HeaderHeight(h) + (i - lv.top) * lv.rowHeight;
    return RECT{0, y, width, y + lv.rowHeight};
}

std::u16string TextAt(const Row& r, int sub) {
    return sub >= 0 && sub < (int)r.texts.size() ? r.texts[(size_t)sub] : std::u16string();
}

// Returns the parent's answer, which matters for LVN_ITEMCHANGING and LVN_DELETEALLITEMS; the
// other callers drop it.
LRESULT NotifyItem(HWND h, UINT code, int item, int sub, UINT newState, UINT oldState, UINT changed,
                   LPARAM param) {
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = sub;
    nm.uNewState = newState;
    nm.uOldState = oldState;
    nm.uChanged = changed;
    nm.lParam = param;
    return cc::Notify(h, code, &nm.hdr);
}

// Sets the state bits in mask of item i; false when LVN_ITEMCHANGING refused.
bool SetState(HWND h, ListView& lv, int i, UINT state, UINT mask) {
    Row& r = lv.rows[(size_t)i];
    // Bits outside mask keep their value: a focused row (1) given state 2 with mask 2 ends up with
    // 3.
    UINT next = (r.state & ~mask) | (state & mask);
    // An unchanged state sends no notification, so selecting the same row again stays silent.
    if (next == r.state) return true;
    if (NotifyItem(h, LVN_ITEMCHANGING, i, 0, next, r.state, LVIF_STATE, r.param)) return false;
    UINT old = r.state;
    // The new state is stored before LVN_ITEMCHANGED goes out, so a parent that queries the item
    // from its handler sees the new value.
    r.state = next;
    InvalidateRect(h, nullptr, TRUE);
    NotifyItem(h, LVN_ITEMCHANGED, i, 0, next, old, LVIF_STATE, r.param);
    return true;
}

// Makes row i the only selected and focused one; -1 just clears them all. The others are cleared
// first, so the parent hears of the deselections before the new selection. A row whose change the
// parent refuses keeps its state.
void SelectOnly(HWND h, ListView& lv, int i) {
    for (int k = 0; k < (int)lv.rows.size(); ++k)
        if (k != i) SetState(h, lv, k, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (i >= 0) SetState(h, lv, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int HitRow(HWND h, const ListView& lv, POINT p, UINT* flags, int* sub) {
    *flags = LVHT_NOWHERE;
    *sub = -1;
    // Points over the header must leave here, since integer division rounds towards zero: y = 10
    // under a 20-pixel header would give -10 / 17 = 0 and so hit the first visible row.
    if (p.y < HeaderHeight(h)) return -1;
    int i = lv.top + (p.y - HeaderHeight(h)) / lv.rowHeight;
    if (i < 0 || i >= (int)lv.rows.size()) return -1;
    int x = 0;
    for (size_t c = 0; c < lv.cols.size(); ++c) {
        // The right edge belongs to the next column, so a column of width 0 cannot be hit. A point
        // to the right of the last column is on no item, even at the height of a row.
        if (p.x >= x && p.x < x + lv.cols[c].width) {
            *flags = LVHT_ONITEMLABEL;
            *sub = (int)c;
            return i;
        }
        x += lv.cols[c].width;
    }
    return -1;
}

void Paint(HWND h, ListView& lv, HDC dc) {
    RECT c;
    GetClientRect(h, &c);
    FillRect(dc, &c, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, cc::ControlFont(lv.font));
    SetBkMode(dc, TRANSPARENT);
    bool focused = GetFocus() == h;
    LONG style = GetWindowLongW(h, GWL_STYLE);
    for (int i = lv.top; i < (int)lv.rows.size(); ++i) {
        RECT rr = RowRect(h, lv, i);
        if (rr.top >= c.bottom) break;
        const Row& row = lv.rows[(size_t)i];
        // Without the focus a selection is drawn only if LVS_SHOWSELALWAYS is set, and then in
        // grey and not in the highlight colour.
        bool sel = (row.state & LVIS_SELECTED) && (focused || (style & LVS_SHOWSELALWAYS));
        int x = 0;
        for (size_t k = 0; k < lv.cols.size(); ++k) {
            RECT cell{x, rr.top, x + lv.cols[k].width, rr.bottom};
            x = cell.right;
            // Unless full-row selection is on, only the first column shows the highlight.
            bool hi = sel && (k == 0 || (lv.exStyle & LVS_EX_FULLROWSELECT));
            if (hi) FillRect(dc, &cell, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_3DFACE));
            SetTextColor(dc, GetSysColor(hi && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            std::u16string t = TextAt(row, (int)k);
            RECT tr{cell.left + 4, cell.top, cell.right - 4, cell.bottom};
            UINT align = lv.cols[k].fmt == LVCFMT_RIGHT    ? DT_RIGHT
                         : lv.cols[k].fmt == LVCFMT_CENTER ? DT_CENTER
                                                           : DT_LEFT;
            DrawTextW(dc, t.c_str(), (int)t.size(), &tr,
                      align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            if (lv.exStyle & LVS_EX_GRIDLINES) FrameRect(dc, &cell, GetSysColorBrush(COLOR_3DLIGHT));
        }
        if ((row.state & LVIS_FOCUSED) && focused) DrawFocusRect(dc, &rr);
    }
    if (HeaderHeight(h)) {
        int x = 0;
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        for (auto& col : lv.cols) {
            RECT r{x, 0, x + col.width, HeaderHeight(h)};
            x = r.right;
            DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
            RECT tr{r.left + 4, r.top, r.right - 4, r.bottom};
            DrawTextW(dc, col.text.c_str(), (int)col.text.size(), &tr,
                      DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
        // The part of the header to the right of the last column gets a blank button face.
        RECT rest{x, 0, c.right, HeaderHeight(h)};
        if (rest.right > rest.left) DrawFrameControl(dc, &rest, DFC_BUTTON, DFCS_BUTTONPUSH);
    }
    SelectObject(dc, oldFont);
}

// Copies only the fields that belong to the whole item. Text depends on the sub-item and state
// changes may need notifications, so callers handle those two themselves.
void ApplyItem(Row& r, const LVITEMW& it) {
    if (it.mask & LVIF_PARAM) r.param = it.lParam;
    if (it.mask & LVIF_IMAGE) r.image = it.iImage;
}

void SetText(Row& r, int sub, LPCWSTR text) {
    if (sub < 0) return;
    // Gaps fill with empty strings: setting sub-item 3 on a row with one text gives four, of which
    // 1 and 2 are empty.
    if ((size_t)sub >= r.texts.size()) r.texts.resize((size_t)sub + 1);
    r.texts[(size_t)sub] = cc::Str(text);
}

void Clicked(HWND h, ListView& lv, UINT msg, WPARAM wp, LPARAM lp) {
    if (GetFocus() != h) SetFocus(h);
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    if (p.y < HeaderHeight(h)) {
        // In the header only a left press counts; right presses and double clicks there end
        // without a notification.
        if (msg != WM_LBUTTONDOWN) return;
        int x = 0;
        for (size_t c = 0; c < lv.cols.size(); ++c) {
            if (p.x >= x && p.x < x + lv.cols[c].width) {
                NotifyItem(h, LVN_COLUMNCLICK, -1, (int)c, 0, 0, 0, 0);
                return;
            }
            x += lv.cols[c].width;
        }
        return;
    }
    UINT flags;
    int sub;
    int i = HitRow(h, lv, p, &flags, &sub);
    bool single = (GetWindowLongW(h, GWL_STYLE) & LVS_SINGLESEL) != 0;
    // A double click leaves the selection as the press before it set it.
    if (msg != WM_LBUTTONDBLCLK) {
        // With Ctrl only the selected bit of this row is toggled; the other rows and the focused
        // row stay as they are. Single-selection lists ignore Ctrl and select as usual.
        if (i >= 0 && (wp & MK_CONTROL) && !single) {
            SetState(h, lv, i, lv.rows[(size_t)i].state ^ LVIS_SELECTED, LVIS_SELECTED);
        } else if (i >= 0 || msg == WM_LBUTTONDOWN) {
            // A right press on a row already selected keeps the whole selection, so that a context
            // menu can act on all of it. On empty space a left press clears the selection and a
            // right press does not.
            if (!(i >= 0 && msg == WM_RBUTTONDOWN && (lv.rows[(size_t)i].state & LVIS_SELECTED)))
                SelectOnly(h, lv, i);
        }
    }
    // Sent after the selection has changed, so the handler can already query it. For a click on no
    // item the index is -1.
    NotifyItem(h,
               msg == WM_LBUTTONDOWN   ? NM_CLICK
               : msg == WM_RBUTTONDOWN ? NM_RCLICK
                                       : NM_DBLCLK,
               i, sub, 0, 0, 0, 0);
}

LRESULT CALLBACK ListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ListView* lv = cc::StateOf<ListView>(h);
    // Creation and destruction are handled before the null check because the state does not exist
    // before the first or after the second. Other messages arriving outside that span go to
    // DefWindowProcW.
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(h, 0, (LONG_PTR) new ListView);
        return DefWindowProcW(h, msg, wp, lp);
    case WM_NCDESTROY:
        delete lv;
        SetWindowLongPtrW(h, 0, 0);
        return DefWindowProcW(h, msg, wp, lp);
    }
    if (!lv) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_SETFONT:
        lv->font = (HFONT)wp;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)lv->font;
    case WM_SIZE:
        UpdateScroll(h, *lv);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing is reported as done to avoid
        // drawing the background twice.
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, *lv, dc); });
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return cc::FocusChanged(h, msg);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Clicked(h, *lv, msg, wp, lp);
        return 0;
    case WM_RBUTTONUP:
        return 0;
    case WM_KEYDOWN: {
        int n = (int)lv->rows.size();
        if (!n) return 0;
        // -1 means that no row has the focus yet. The formulas below cope with it: Down gives row
        // 0, and Page Down with a page of 10 gives row 9.
        int cur = -1;
        for (int i = 0; i < n; ++i)
            if (lv->rows[(size_t)i].state & LVIS_FOCUSED) cur = i;
        int next = cur;
        switch (wp) {
        case VK_UP:
            next = std::max(0, cur - 1);
            break;
        case VK_DOWN:
            next = std::min(n - 1, cur + 1);
            break;
        case VK_HOME:
            next = 0;
            break;
        case VK_END:
            next = n - 1;
            break;
        case VK_PRIOR:
            next = std::max(0, cur - PageRows(h, *lv));
            break;
        case VK_NEXT:
            next = std::min(n - 1, cur + PageRows(h, *lv));
            break;
        default:
            return 0;
        }
        SelectOnly(h, *lv, next);
        SendMessageW(h, LVM_ENSUREVISIBLE, (WPARAM)next, FALSE);
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One notch away from the user is positive and moves up three rows; a delta of -240 moves
        // down six.
        lv->top -= (GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA) * 3;
        UpdateScroll(h, *lv);
        return 0;
    case WM_VSCROLL: {
        int page = PageRows(h, *lv);
        switch (LOWORD(wp)) {
        case SB_LINEUP:
            --lv->top;
            break;
        case SB_LINEDOWN:
            ++lv->top;
            break;
        case SB_PAGEUP:
            lv->top -= page;
            break;
        case SB_PAGEDOWN:
            lv->top += page;
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            lv->top = HIWORD(wp);
            break;
        }
        UpdateScroll(h, *lv);
        return 0;
    }

    case LVM_INSERTCOLUMNW: {
        auto* c = (const LVCOLUMNW*)lp;
        if (!c) return -1;
        Column col;
        if (c->mask & LVCF_TEXT) col.text = cc::Str(c->pszText);
        if (c->mask & LVCF_WIDTH) col.width = c->cx;
        // Only the two alignment bits are kept, because Paint compares fmt with LVCFMT_RIGHT and
        // LVCFMT_CENTER for equality and other flags would break that.
        if (c->mask & LVCF_FMT) col.fmt = c->fmt & 3;
        // An index past the end, including -1 cast to WPARAM, appends the column.
        size_t at = std::min<size_t>(wp, lv->cols.size());
        lv->cols.insert(lv->cols.begin() + (ptrdiff_t)at, col);
        InvalidateRect(h, nullptr, TRUE);
        return (LRESULT)at;
    }
    case LVM_DELETECOLUMN:
        if (wp >= lv->cols.size()) return FALSE;
        lv->cols.erase(lv->cols.begin() + (ptrdiff_t)wp);
        // The column's texts go with it, so that later sub-items stay under their own columns.
        // Rows too short to have a text there are left alone.
        for (auto& r : lv->rows)
            if (wp < r.texts.size()) r.texts.erase(r.texts.begin() + (ptrdiff_t)wp);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case LVM_GETCOLUMNW:
    case LVM_SETCOLUMNW: {
        auto* c = (LVCOLUMNW*)lp;
        if (!c || wp >= lv->cols.size()) return FALSE;
        Column& col = lv->cols[wp];
        if (msg == LVM_GETCOLUMNW) {
            if (c->mask & LVCF_TEXT) cc::CopyOut(col.text, c->pszText, c->cchTextMax);
            if (c->mask & LVCF_WIDTH) c->cx = col.width;
            if (c->mask & LVCF_FMT) c->fmt = col.fmt;
            if (c->mask & LVCF_SUBITEM) c->iSubItem = (int)wp;
        } else {
            if (c->mask & LVCF_TEXT) col.text = cc::Str(c->pszText);
            if (c->mask & LVCF_WIDTH) col.width = c->cx;
            if (c->mask & LVCF_FMT) col.fmt = c->fmt & 3;
            InvalidateRect(h, nullptr, TRUE);
        }
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return wp < lv->cols.size() ? lv->cols[wp].width : 0;
    case LVM_SETCOLUMNWIDTH:
        if (wp >= lv->cols.size()) return FALSE;
        lv->cols[wp].width = std::max(0, (int)(short)LOWORD(lp));
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case LVM_INSERTITEMW: {
        auto* it = (const LVITEMW*)lp;
        if (!it || it->iSubItem != 0) return -1;
        Row r;
        ApplyItem(r, *it);
        if (it->mask & LVIF_TEXT) SetText(r, 0, it->pszText);
        int at = std::max(0, std::min(it->iItem, (int)lv->rows.size()));
        // In a sorted list the requested index is ignored. The scan stops at the first row that
        // must follow the new one: inserting "b" into "a", "c" stops at index 1. Equal texts do
        // not stop it, so a new row lands after its equals.
        if (GetWindowLongW(h, GWL_STYLE) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
            bool desc = GetWindowLongW(h, GWL_STYLE) & LVS_SORTDESCENDING;
            at = 0;
            while (at < (int)lv->rows.size()) {
                int cmp = lstrcmpiW(TextAt(lv->rows[(size_t)at], 0).c_str(), TextAt(r, 0).c_str());
                if (desc ? cmp < 0 : cmp > 0) break;
                ++at;
            }
        }
        lv->rows.insert(lv->rows.begin() + at, r);
        // The initial state is written directly, without the LVN_ITEMCHANGING and LVN_ITEMCHANGED
        // that SetState would send.
        if (it->mask & LVIF_STATE) lv->rows[(size_t)at].state = it->state & it->stateMask;
        NotifyItem(h, LVN_INSERTITEM, at, 0, 0, 0, 0, r.param);
        UpdateScroll(h, *lv);
        // Callers need this index for later calls, since clamping or sorting may have put the row
        // elsewhere than asked.
        return at;
    }
    case LVM_SETITEMW:
    case LVM_GETITEMW: {
        auto* it = (LVITEMW*)lp;
        if (!it || it->iItem < 0 || it->iItem >= (int)lv->rows.size()) return FALSE;
        Row& r = lv->rows[(size_t)it->iItem];
        if (msg == LVM_SETITEMW) {
            // For a sub-item only the text is set; item data, image and state belong to the whole
            // row.
            if (it->iSubItem == 0) ApplyItem(r, *it);
            if (it->mask & LVIF_TEXT) SetText(r, it->iSubItem, it->pszText);
            if ((it->mask & LVIF_STATE) && it->iSubItem == 0)
                SetState(h, *lv, it->iItem, it->state, it->stateMask);
            InvalidateRect(h, nullptr, TRUE);
        } else {
            if (it->mask & LVIF_TEXT) cc::CopyOut(TextAt(r, it->iSubItem), it->pszText, it->cchTextMax);
            if (it->mask & LVIF_PARAM) it->lParam = r.param;
            if (it->mask & LVIF_IMAGE) it->iImage = r.image;
            if (it->mask & LVIF_STATE) it->state = r.state & it->stateMask;
        }
        return TRUE;
    }
    case LVM_SETITEMTEXTW:
    case LVM_GETITEMTEXTW: {
        auto* it = (LVITEMW*)lp;
        if (!it || wp >= lv->rows.size()) return msg == LVM_SETITEMTEXTW ? FALSE : 0;
        Row& r = lv->rows[wp];
        if (msg == LVM_SETITEMTEXTW) {
            SetText(r, it->iSubItem, it->pszText);
            InvalidateRect(h, nullptr, TRUE);
            return TRUE;
        }
        return cc::CopyOut(TextAt(r, it->iSubItem), it->pszText, it->cchTextMax);
    }
    case LVM_DELETEITEM: {
        if (wp >= lv->rows.size()) return FALSE;
        // Sent while the row still exists, so the parent can use the index and the item data to
        // release what it attached.
        NotifyItem(h, LVN_DELETEITEM, (int)wp, 0, 0, 0, 0, lv->rows[wp].param);
        lv->rows.erase(lv->rows.begin() + (ptrdiff_t)wp);
        UpdateScroll(h, *lv);
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        // A nonzero answer to LVN_DELETEALLITEMS spares the per-item notes.
        if (!NotifyItem(h, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0, 0))
            for (int i = 0; i < (int)lv->rows.size(); ++i)
                NotifyItem(h, LVN_DELETEITEM, i, 0, 0, 0, 0, lv->rows[(size_t)i].param);
        // The rows go only after the notifications, so the indexes sent are still valid while the
        // parent handles them.
        lv->rows.clear();
        lv->top = 0;
        UpdateScroll(h, *lv);
        return TRUE;
    case LVM_GETITEMCOUNT:
        return (LRESULT)lv->rows.size();
    case LVM_SETITEMCOUNT:
        return TRUE;
    case LVM_SETITEMSTATE: {
        auto* it = (const LVITEMW*)lp;
        if (!it) return FALSE;
        // An index of -1 applies the change to every row.
        if ((int)wp == -1) {
            for (int i = 0; i < (int)lv->rows.size(); ++i)
                SetState(h, *lv, i, it->state, it->stateMask);
            return TRUE;
        }
        if (wp >= lv->rows.size()) return FALSE;
        // In a single-selection list the other rows lose their selected bit before this one gains
        // it; their focused bit is not touched. Clearing a selection skips this step.
        if ((it->state & it->stateMask & LVIS_SELECTED) && (GetWindowLongW(h, GWL_STYLE) & LVS_SINGLESEL))
            for (int i = 0; i < (int)lv->rows.size(); ++i)
                if (i != (int)wp) SetState(h, *lv, i, 0, LVIS_SELECTED);
        return SetState(h, *lv, (int)wp, it->state, it->stateMask);
    }
    case LVM_GETITEMSTATE:
        return wp < lv->rows.size() ? (lv->rows[wp].state & (UINT)lp) : 0;
    case LVM_GETNEXTITEM: {
        UINT want = (UINT)LOWORD(lp) & (LVNI_SELECTED | LVNI_FOCUSED);
        // The search starts after the given row, so -1 starts at row 0. With rows 2 and 5
        // selected, passing each result back in gives 2, then 5, then -1. If neither flag is asked
        // for, the next row matches.
        for (int i = (int)wp + 1; i < (int)lv->rows.size(); ++i)
            if ((lv->rows[(size_t)i].state & want) == want) return i;
        return -1;
    }
    case LVM_GETSELECTEDCOUNT: {
        int n = 0;
        for (auto& r : lv->rows)
            n += (r.state & LVIS_SELECTED) ? 1 : 0;
        return n;
    }
    case LVM_GETITEMRECT: {
        auto* r = (RECT*)lp;
        if (!r || wp >= lv->rows.size()) return FALSE;
        // On input, left carries the LVIR_ code for the part wanted, so it must be read before the
        // rectangle overwrites it.
        int code = r->left;
        *r = RowRect(h, *lv, (int)wp);
        if (code == LVIR_LABEL && !lv->cols.empty()) r->right = r->left + lv->cols[0].width;
        if (code == LVIR_ICON) r->right = r->left;
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* hi = (LVHITTESTINFO*)lp;
        if (!hi) return -1;
        int sub;
        hi->iItem = HitRow(h, *lv, hi->pt, &hi->flags, &sub);
        hi->iSubItem = sub;
        return hi->iItem;
    }
    case LVM_ENSUREVISIBLE: {
        int i = (int)wp, page = PageRows(h, *lv);
        if (i < 0 || i >= (int)lv->rows.size()) return FALSE;
        // Scrolls no further than needed: with a page of 10 and top at 0, row 14 sets top to 5 and
        // so becomes the last full row. A row already in view changes nothing.
        if (i < lv->top)
            lv->top = i;
        else if (i >= lv->top + page)
            lv->top = i - page + 1;
        UpdateScroll(h, *lv);
        return TRUE;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // A mask of 0 means all bits. Otherwise only the masked ones change: style 1 with mask and
        // value 0x20 gives 0x21.
        DWORD old = lv->exStyle, mask = wp ? (DWORD)wp : 0xFFFFFFFFu;
        lv->exStyle = (lv->exStyle & ~mask) | ((DWORD)lp & mask);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return lv->exStyle;
    case LVM_SETIMAGELIST: {
        // A reference, so that the assignment below replaces the chosen list itself; the previous
        // handle goes back to the caller.
        HIMAGELIST& slot = wp == LVSIL_STATE ? lv->state : wp == LVSIL_SMALL ? lv->small : lv->normal;
        HIMAGELIST old = slot;
        slot = (HIMAGELIST)lp;
        return (LRESULT)old;
    }
    case LVM_GETIMAGELIST:
        return (LRESULT)(wp == LVSIL_STATE ? lv->state : wp == LVSIL_SMALL ? lv->small : lv->normal);
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// Constructing the one object of this type registers the class during static initialization, so no
// other code has to call anything first.
struct Registrar {
    Registrar() { cc::RegisterControlClass(WC_LISTVIEWW, ListProc); }
} registrar;

} // namespace

} // namespace qx::ui
