// The tree view control ("SysTreeView32"): the item tree, its messages and
// notifications, mouse and keyboard. Painting is in cc_treeview_paint.cpp.
#include "ui/cc_treeview.h"

#include <algorithm>

namespace qx::ui::tree {

namespace {

// These constants are marker values passed in place of a handle; they do not point to an Item.
bool IsSpecial(HTREEITEM h) {
    return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT;
}

// Appends the descendants of parent in display order, each item before its children, and skips
// what lies under a collapsed item. With A open over A1 and B closed over B1 the result is A, A1,
// B. The parent itself is not added.
void Flatten(const Item* parent, std::vector<Item*>& out) {
    for (Item* k : parent->kids) {
        out.push_back(k);
        if (k->state & TVIS_EXPANDED) Flatten(k, out);
    }
}

// Counts whole rows only: a client height of 100 with rows of 16 gives 6. The result can be 0, so
// callers that need a page size raise it to 1.
int VisibleCount(HWND h, const Tree& t) {
    RECT c;
    GetClientRect(h, &c);
    return std::max(0, (int)(c.bottom / t.ItemHeight()));
}

void UpdateScroll(HWND h, Tree& t) {
    auto rows = t.Rows();
    int page = VisibleCount(h, t);
    // Keeps the last page full: with 20 rows and a page of 6, top can be 14 at most. This runs
    // before the style check because painting and hit tests use top even without a scroll bar.
    t.top = std::max(0, std::min(t.top, (int)rows.size() - std::max(page, 1)));
    if (GetWindowLongW(h, GWL_STYLE) & TVS_NOSCROLL) return;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    si.nMin = 0;
    si.nMax = (int)rows.size() - 1;
    si.nPage = (UINT)page;
    si.nPos = t.top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// To be called after a change to the rows, their order or their height: top and the scroll bar are
// corrected first, then the window is redrawn.
void Changed(HWND h, Tree& t) {
    UpdateScroll(h, t);
    InvalidateRect(h, nullptr, TRUE);
}

// A null item leaves the structure zeroed. pszText points into the item itself, so it holds only
// while the item lives and its text is unchanged; for a callback item it is the empty stored text.
void FillNotifyItem(TVITEMW& out, const Item* it) {
    out = TVITEMW{};
    if (!it) return;
    out.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT;
    out.hItem = it->Handle();
    out.state = it->state;
    out.stateMask = 0xFFFF;
    out.lParam = it->param;
    out.iImage = it->image;
    out.iSelectedImage = it->selImage;
    out.pszText = const_cast<LPWSTR>(it->text.c_str());
    out.cchTextMax = (int)it->text.size() + 1;
}

// Sends a tree notification and returns the parent window's answer. For the codes sent before a
// change, Select and Expand take a nonzero answer as a refusal.
LRESULT NotifyTree(HWND h, UINT code, UINT action, const Item* oldItem, const Item* newItem, POINT pt = {}) {
    NMTREEVIEWW nm{};
    nm.action = action;
    FillNotifyItem(nm.itemOld, oldItem);
    FillNotifyItem(nm.itemNew, newItem);
    nm.ptDrag = pt;
    return cc::Notify(h, code, &nm.hdr);
}

// A positive children count is enough, so an item can show a button before its children are
// inserted.
bool HasChildren(const Item* it) {
    return !it->kids.empty() || it->children > 0;
}

// Counts the ancestors below the invisible root: a top-level item has depth 0, its child 1.
int Depth(const Item* it) {
    int d = 0;
    for (const Item* p = it->parent; p && p->parent; p = p->parent)
        ++d;
    return d;
}

// Deletes a branch, children before their parent. The item is still in live while TVN_DELETEITEMW
// is sent, so the handler can look it up. The parent's kids list keeps the dead pointer: the
// caller has to unlink the item or clear the list.
void DeleteRec(HWND h, Tree& t, Item* it) {
    for (Item* k : std::vector<Item*>(it->kids))
        DeleteRec(h, t, k);
    NotifyTree(h, TVN_DELETEITEMW, 0, it, nullptr);
    if (t.selected == it) t.selected = nullptr;
    if (t.dropHilite == it) t.dropHilite = nullptr;
    if (t.hotItem == it) t.hotItem = nullptr;
    t.live.erase(it);
    delete it;
}

// Needs an item that is in its parent's list, so it must not be called for the root, which has no
// parent.
void Unlink(Item* it) {
    auto& v = it->parent->kids;
    v.erase(std::find(v.begin(), v.end(), it));
}

} // namespace

// Builds the list of displayed rows afresh on each call; an index into it is the row number used
// for top, Geom and RowOf. The root is not among them.
std::vector<Item*> Tree::Rows() const {
    std::vector<Item*> out;
    Flatten(&root, out);
    return out;
}

// A height set by message wins. Otherwise the row fits the font plus 3 pixels and the icons of
// both lists, with a minimum of 16: font height 13 gives 16, and a 32-pixel icon raises that to
// 32.
int Tree::ItemHeight() const {
    if (itemHeight > 0) return itemHeight;
    int h = fontHeight + 3;
    int cx, cy;
    if (normal && ImageList_GetIconSize(normal, &cx, &cy)) h = std::max(h, cy);
    if (stateList && ImageList_GetIconSize(stateList, &cx, &cy)) h = std::max(h, cy);
    return std::max(h, 16);
}

// A handle is the item's address. It is checked against live before use, so the handle of a
// deleted item, a TVI_ marker or the root gives null and is not dereferenced.
Item* Tree::Lookup(HTREEITEM h) const {
    auto* p = reinterpret_cast<Item*>(h);
    return (p && live.count(p)) ? p : nullptr;
}

// Lays out one row from left to right as button, state icon, icon and label. row is an index into
// Rows(); rows above top get negative y values.
Geometry Tree::Geom(HWND h, const Item* it, int row) const {
    LONG style = GetWindowLongW(h, GWL_STYLE);
    Geometry g;
    int y = (row - top) * ItemHeight();
    // Lines or buttons at the root shift the whole tree one level right. With an indent of 19 a
    // top-level item then has its button at 0 to 19; without the shift it lies at -19 to 0,
    // outside the window.
    int level =
        Depth(it) + (((style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS))) ? 1 : 0);
    int x = level * indent;
    g.row = RECT{0, y, 0, y + ItemHeight()};
    g.button = RECT{x - indent, y, x, y + ItemHeight()};
    if (stateList || (style & TVS_CHECKBOXES)) {
        int cx = 16, cy = 16;
        if (stateList) ImageList_GetIconSize(stateList, &cx, &cy);
        g.stateIcon = RECT{x, y, x + cx, y + ItemHeight()};
        x += cx;
    } else {
        // A missing part becomes an empty rectangle at x, so HitTest can compare right edges in
        // sequence without asking which parts exist.
        g.stateIcon = RECT{x, y, x, y};
    }
    if (normal) {
        int cx = 16, cy = 16;
        ImageList_GetIconSize(normal, &cx, &cy);
        g.icon = RECT{x, y, x + cx, y + ItemHeight()};
        x += cx + 3;
    } else {
        g.icon = RECT{x, y, x, y};
    }
    // For an item with callback text, measuring the label sends a notification to the parent
    // window.
    g.label = RECT{x, y, x + textWidth(it) + 4, y + ItemHeight()};
    RECT c;
    GetClientRect(h, &c);
    g.row.right = std::max(c.right, g.label.right);
    return g;
}

namespace {

// Row number of an item, or -1 for null and for an item under a collapsed ancestor.
int RowOf(const Tree& t, const Item* it) {
    auto rows = t.Rows();
    auto f = std::find(rows.begin(), rows.end(), it);
    return f == rows.end() ? -1 : (int)(f - rows.begin());
}

bool Expand(HWND h, Tree& t, Item* it, UINT code, bool notifyAlways);

// Moves the selection, to nothing if it is null. The parent can refuse beforehand, which returns
// false and changes nothing; selecting the current item succeeds without notifications.
// TVIS_SELECTED and t.selected change together here, which keeps them in step.
bool Select(HWND h, Tree& t, Item* it, UINT action) {
    if (it == t.selected) return true;
    if (NotifyTree(h, TVN_SELCHANGINGW, action, t.selected, it)) return false;
    Item* old = t.selected;
    if (old) old->state &= ~TVIS_SELECTED;
    t.selected = it;
    if (it) it->state |= TVIS_SELECTED;
    InvalidateRect(h, nullptr, TRUE);
    NotifyTree(h, TVN_SELCHANGEDW, action, old, it);
    return true;
}

// Opens the closed ancestors first, since a hidden item has no row. It then scrolls as little as
// needed: with top 0 and a page of 6, row 10 sets top to 5.
void EnsureVisible(HWND h, Tree& t, Item* it) {
    for (Item* p = it->parent; p && p->parent; p = p->parent)
        if (!(p->state & TVIS_EXPANDED)) Expand(h, t, p, TVE_EXPAND, false);
    int row = RowOf(t, it);
    int page = std::max(1, VisibleCount(h, t));
    if (row < t.top)
        t.top = row;
    else if (row >= t.top + page)
        t.top = row - page + 1;
    Changed(h, t);
}

// Opens or closes an item. User input passes notifyAlways; other calls notify only until the item
// has been expanded once. Returns false if the parent refuses or there is nothing to open.
bool Expand(HWND h, Tree& t, Item* it, UINT code, bool notifyAlways) {
    bool expanded = (it->state & TVIS_EXPANDED) != 0;
    // The low two bits hold the action, collapse, expand or toggle; TVE_COLLAPSERESET is a
    // separate flag above them.
    UINT op = code & 3;
    bool want = op == TVE_TOGGLE ? !expanded : op == TVE_EXPAND;
    if (op == 0) return false;
    if (want == expanded) {
        // An item already closed can still be asked to drop its children.
        if (!want && (code & TVE_COLLAPSERESET)) {
            for (Item* k : std::vector<Item*>(it->kids))
                DeleteRec(h, t, k);
            it->kids.clear();
            it->state &= ~TVIS_EXPANDEDONCE;
            Changed(h, t);
        }
        return want ? HasChildren(it) : true;
    }
    if (want && !HasChildren(it)) return false;
    UINT action = want ? TVE_EXPAND : TVE_COLLAPSE;
    bool notify = notifyAlways || !(it->state & TVIS_EXPANDEDONCE);
    // The item may have no children yet, only a positive count; the parent can insert them while
    // handling this notification.
    if (notify && NotifyTree(h, TVN_ITEMEXPANDINGW, action, nullptr, it)) return false;
    if (want)
        it->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        it->state &= ~TVIS_EXPANDED;
    if (!want && t.selected) {
        // A selection inside the collapsed branch moves up to it.
        for (Item* p = t.selected->parent; p; p = p->parent)
            if (p == it) {
                Select(h, t, it, TVC_UNKNOWN);
                break;
            }
    }
    // Comes after the selection has moved up, so the selection notifications still see a living
    // old item. If the parent refused that move, DeleteRec clears the selection.
    if (!want && (code & TVE_COLLAPSERESET)) {
        for (Item* k : std::vector<Item*>(it->kids))
            DeleteRec(h, t, k);
        it->kids.clear();
        // The item counts as not yet expanded, so the next opening notifies again and the parent
        // can refill it.
        it->state &= ~TVIS_EXPANDEDONCE;
    }
    Changed(h, t);
    if (notify) NotifyTree(h, TVN_ITEMEXPANDEDW, action, nullptr, it);
    return true;
}

// Copies only the fields named in mask, so TVM_SETITEMW leaves the others unchanged.
void ApplyItem(Item* it, const TVITEMW& src) {
    if (src.mask & TVIF_TEXT) {
        it->callbackText = src.pszText == LPSTR_TEXTCALLBACKW;
        it->text = it->callbackText ? std::u16string() : cc::Str(src.pszText);
    }
    if (src.mask & TVIF_IMAGE) it->image = src.iImage;
    if (src.mask & TVIF_SELECTEDIMAGE) it->selImage = src.iSelectedImage;
    if (src.mask & TVIF_PARAM) it->param = src.lParam;
    if (src.mask & TVIF_CHILDREN) it->children = src.cChildren;
    if (src.mask & TVIF_STATE) {
        // The selection is the control's own business (TVM_SELECTITEM).
        UINT mask = src.stateMask & ~(UINT)TVIS_SELECTED;
        // Bits outside the mask survive: with a stateMask of 0xF000 and a state of 0x2000, only
        // the state image index changes, to 2.
        it->state = (it->state & ~mask) | (src.state & mask);
    }
}

// Creates an item and returns its handle. A parent handle that is not live gives null before
// anything is allocated.
HTREEITEM Insert(HWND h, Tree& t, const TVINSERTSTRUCTW& is) {
    Item* parent = (!is.hParent || is.hParent == TVI_ROOT) ? &t.root : t.Lookup(is.hParent);
    if (!parent) return nullptr;
    auto* it = new Item;
    it->parent = parent;
    ApplyItem(it, is.item);
    // With check boxes, an item given no state image starts with image 1, the unchecked one.
    if ((GetWindowLongW(h, GWL_STYLE) & TVS_CHECKBOXES) && !(it->state & TVIS_STATEIMAGEMASK))
        it->state |= INDEXTOSTATEIMAGEMASK(1);
    auto& v = parent->kids;
    // The end is the default; it also serves TVI_LAST, null and a sibling that is not a child of
    // this parent.
    size_t at = v.size();
    if (is.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (is.hInsertAfter == TVI_SORT) {
        at = 0;
        // Goes past entries that compare equal, so equal texts keep their order of insertion. The
        // position is right only if the siblings are already sorted.
        while (at < v.size() && lstrcmpiW(t.TextOf(h, v[at]).c_str(), t.TextOf(h, it).c_str()) <= 0)
            ++at;
    } else if (is.hInsertAfter && !IsSpecial(is.hInsertAfter)) {
        auto f = std::find(v.begin(), v.end(), t.Lookup(is.hInsertAfter));
        if (f != v.end()) at = (size_t)(f - v.begin()) + 1;
    }
    v.insert(v.begin() + (ptrdiff_t)at, it);
    t.live.insert(it);
    Changed(h, t);
    return it->Handle();
}

// Resolves a TVGN_ code. The first group needs no item; the second starts from it and gives null
// without one.
Item* Next(const Tree& t, Item* it, UINT code) {
    switch (code) {
    case TVGN_ROOT:
        return t.root.kids.empty() ? nullptr : t.root.kids.front();
    case TVGN_CARET:
        return t.selected;
    case TVGN_DROPHILITE:
        return t.dropHilite;
    case TVGN_FIRSTVISIBLE: {
        auto rows = t.Rows();
        return t.top < (int)rows.size() ? rows[(size_t)t.top] : nullptr;
    }
    // The last row of the opened tree, even if it is scrolled out of view.
    case TVGN_LASTVISIBLE: {
        auto rows = t.Rows();
        return rows.empty() ? nullptr : rows.back();
    }
    }
    if (!it) return nullptr;
    switch (code) {
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
        if (!it->parent) return nullptr;
        auto& v = it->parent->kids;
        auto f = std::find(v.begin(), v.end(), it);
        if (code == TVGN_NEXT) return (f + 1 < v.end()) ? *(f + 1) : nullptr;
        return f == v.begin() ? nullptr : *(f - 1);
    }
    case TVGN_PARENT:
        // A top-level item reports no parent, which keeps the internal root hidden from callers.
        return (!it->parent || it->parent == &t.root) ? nullptr : it->parent;
    case TVGN_CHILD:
        return it->kids.empty() ? nullptr : it->kids.front();
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
        if (!it->parent) return nullptr;
        auto rows = t.Rows();
        auto f = std::find(rows.begin(), rows.end(), it);
        if (f == rows.end()) return nullptr;
        if (code == TVGN_NEXTVISIBLE) return f + 1 < rows.end() ? *(f + 1) : nullptr;
        return f == rows.begin() ? nullptr : *(f - 1);
    }
    }
    return nullptr;
}

// Fills flags and hItem for a client point and returns the item's handle. Outside the client area
// the flags tell the side and can combine, such as above and to the left.
HTREEITEM HitTest(HWND h, const Tree& t, TVHITTESTINFO& hi) {
    hi.hItem = nullptr;
    RECT c;
    GetClientRect(h, &c);
    if (hi.pt.y < 0 || hi.pt.y >= c.bottom || hi.pt.x < 0 || hi.pt.x >= c.right) {
        hi.flags = (hi.pt.y < 0 ? TVHT_ABOVE : 0) | (hi.pt.y >= c.bottom ? TVHT_BELOW : 0) |
                   (hi.pt.x < 0 ? TVHT_TOLEFT : 0) | (hi.pt.x >= c.right ? TVHT_TORIGHT : 0);
        return nullptr;
    }
    auto rows = t.Rows();
    // With top 5, rows of 16 and y 40 this is row 5 + 2 = 7.
    int row = t.top + hi.pt.y / t.ItemHeight();
    if (row >= (int)rows.size()) {
        hi.flags = TVHT_NOWHERE;
        return nullptr;
    }
    Item* it = rows[(size_t)row];
    Geometry g = t.Geom(h, it, row);
    hi.hItem = it->Handle();
    // The tests run from left to right and each relies on the ones before it having failed. The
    // gap of 3 pixels after the icon therefore counts as label.
    if (hi.pt.x < g.button.left)
        hi.flags = TVHT_ONITEMINDENT;
    else if (hi.pt.x < g.button.right)
        hi.flags = HasChildren(it) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (hi.pt.x < g.stateIcon.right)
        hi.flags = TVHT_ONITEMSTATEICON;
    else if (hi.pt.x < g.icon.right)
        hi.flags = TVHT_ONITEMICON;
    else if (hi.pt.x < g.label.right)
        hi.flags = TVHT_ONITEMLABEL;
    else
        hi.flags = TVHT_ONITEMRIGHT;
    return hi.hItem;
}

void ToggleCheck(HWND h, Tree& t, Item* it) {
    // The state image index sits in bits 12 to 15. Index 2, checked, becomes 1; another value
    // becomes 2, so 0x1000 turns into 0x2000.
    UINT idx = (it->state & TVIS_STATEIMAGEMASK) >> 12;
    idx = idx == 2 ? 1 : 2;
    it->state = (it->state & ~TVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(idx);
    InvalidateRect(h, nullptr, TRUE);
    (void)t;
}

bool CopyItemOut(HWND h, Tree& t, TVITEMW& out) {
    Item* it = t.Lookup(out.hItem);
    if (!it) return false;
    if (out.mask & TVIF_TEXT) cc::CopyOut(t.TextOf(h, it), out.pszText, out.cchTextMax);
    if (out.mask & TVIF_IMAGE) out.iImage = it->image;
    if (out.mask & TVIF_SELECTEDIMAGE) out.iSelectedImage = it->selImage;
    if (out.mask & TVIF_PARAM) out.lParam = it->param;
    if (out.mask & TVIF_STATE) out.state = it->state & out.stateMask;
    // A negative count means that no number was given, so the answer comes from the actual
    // children.
    if (out.mask & TVIF_CHILDREN)
        out.cChildren = it->children >= 0 ? it->children : (it->kids.empty() ? 0 : 1);
    return true;
}

// Limits to below here and above in UpdateScroll, and redraws only if top really moved. Callers
// can therefore pass a target outside the range.
void Scroll(HWND h, Tree& t, int to) {
    int old = t.top;
    t.top = std::max(0, to);
    UpdateScroll(h, t);
    if (t.top != old) InvalidateRect(h, nullptr, TRUE);
}

// Tells the parent about the key first, then acts on it. The row list is read after that
// notification, so it includes changes made by the handler.
void Key(HWND h, Tree& t, UINT vk) {
    NMTVKEYDOWN kd{};
    kd.wVKey = (WORD)vk;
    cc::Notify(h, TVN_KEYDOWN, &kd.hdr);
    auto rows = t.Rows();
    if (rows.empty()) return;
    int row = t.selected ? RowOf(t, t.selected) : -1;
    int page = std::max(1, VisibleCount(h, t));
    // Selects the row nearest to r and scrolls to it only if the parent allowed the selection. The
    // clamping lets the cases below overshoot: with nothing selected, row is -1 and Down goes to
    // row 0.
    auto go = [&](int r) {
        r = std::max(0, std::min(r, (int)rows.size() - 1));
        if (Select(h, t, rows[(size_t)r], TVC_BYKEYBOARD)) EnsureVisible(h, t, rows[(size_t)r]);
    };
    Item* sel = t.selected;
    switch (vk) {
    case VK_UP:
        go(row < 0 ? 0 : row - 1);
        break;
    case VK_DOWN:
        go(row + 1);
        break;
    case VK_HOME:
        go(0);
        break;
    case VK_END:
        go((int)rows.size() - 1);
        break;
    case VK_PRIOR:
        go(row - page);
        break;
    case VK_NEXT:
        go(row + page);
        break;
    // An open item closes; on a closed or childless one the selection goes to its parent, unless
    // it is a top-level item.
    case VK_LEFT:
        if (!sel) break;
        if ((sel->state & TVIS_EXPANDED) && HasChildren(sel))
            Expand(h, t, sel, TVE_COLLAPSE, true);
        else if (sel->parent != &t.root)
            go(RowOf(t, sel->parent));
        break;
    // The first press opens the item, the next moves to its first child, which is the row right
    // after it in display order.
    case VK_RIGHT:
        if (!sel || !HasChildren(sel)) break;
        if (!(sel->state & TVIS_EXPANDED))
            Expand(h, t, sel, TVE_EXPAND, true);
        else if (!sel->kids.empty())
            go(row + 1);
        break;
    case VK_ADD:
        if (sel) Expand(h, t, sel, TVE_EXPAND, true);
        break;
    case VK_SUBTRACT:
        if (sel) Expand(h, t, sel, TVE_COLLAPSE, true);
        break;
    case VK_SPACE:
        if (sel && (GetWindowLongW(h, GWL_STYLE) & TVS_CHECKBOXES)) ToggleCheck(h, t, sel);
        break;
    case VK_RETURN:
        cc::NotifySimple(h, NM_RETURN);
        break;
    }
}

void Mouse(HWND h, Tree& t, UINT msg, LPARAM lp) {
    TVHITTESTINFO hi{};
    hi.pt = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    Item* it = t.Lookup(HitTest(h, t, hi));
    LONG style = GetWindowLongW(h, GWL_STYLE);
    if (msg == WM_LBUTTONDOWN) {
        if (GetFocus() != h) SetFocus(h);
        // A click on the button only opens or closes: it does not select and sends no NM_CLICK.
        if (it && hi.flags == TVHT_ONITEMBUTTON && (style & TVS_HASBUTTONS)) {
            Expand(h, t, it, TVE_TOGGLE, true);
            return;
        }
        if (it && ((hi.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) ||
                   (style & TVS_FULLROWSELECT)))
            Select(h, t, it, TVC_BYMOUSE);
        // A nonzero answer from the parent suppresses the control's own reaction, here and for the
        // double and right click below.
        bool handled = cc::NotifySimple(h, NM_CLICK) != 0;
        // The check flips after NM_CLICK, which still sees the old state.
        if (!handled && it && hi.flags == TVHT_ONITEMSTATEICON && (style & TVS_CHECKBOXES))
            ToggleCheck(h, t, it);
    } else if (msg == WM_LBUTTONDBLCLK) {
        if (GetFocus() != h) SetFocus(h);
        bool handled = cc::NotifySimple(h, NM_DBLCLK) != 0;
        // The second press of a double click arrives here instead of as WM_LBUTTONDOWN. On the
        // button it therefore toggles once more, after the first press has already toggled.
        if (!handled && it && (hi.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL)))
            Expand(h, t, it, TVE_TOGGLE, true);
        else if (!handled && it && hi.flags == TVHT_ONITEMBUTTON)
            Expand(h, t, it, TVE_TOGGLE, true);
    } else if (msg == WM_RBUTTONDOWN) {
        if (GetFocus() != h) SetFocus(h);
        if (!cc::NotifySimple(h, NM_RCLICK)) {
            POINT s = hi.pt;
            ClientToScreen(h, &s);
            // WM_CONTEXTMENU carries screen coordinates, hence the conversion above.
            SendMessageW(h, WM_CONTEXTMENU, (WPARAM)h, MAKELPARAM(s.x, s.y));
        }
    }
}

LRESULT CALLBACK TreeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Tree* t = cc::StateOf<Tree>(h);
    switch (msg) {
    case WM_NCCREATE:
        SetWindowLongPtrW(h, 0, (LONG_PTR) new Tree);
        return DefWindowProcW(h, msg, wp, lp);
    case WM_NCDESTROY:
        if (t) delete t;
        SetWindowLongPtrW(h, 0, 0);
        return DefWindowProcW(h, msg, wp, lp);
    }
    if (!t) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_CREATE:
        // Has to come before UpdateScroll, which needs the font height for the rows. It also
        // stores the window handle that textWidth uses.
        t->MeasureFont(h);
        UpdateScroll(h, *t);
        return 0;
    // The items go here and not in WM_NCDESTROY, so the TVN_DELETEITEMW notifications are sent
    // while the window still exists.
    case WM_DESTROY:
        for (Item* k : std::vector<Item*>(t->root.kids))
            DeleteRec(h, *t, k);
        t->root.kids.clear();
        return 0;
    case WM_SETFONT:
        t->font = (HFONT)wp;
        t->MeasureFont(h);
        Changed(h, *t);
        return 0;
    case WM_GETFONT:
        return (LRESULT)t->font;
    case WM_SIZE:
        UpdateScroll(h, *t);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, *t, dc); });
    case WM_GETDLGCODE:
        // Inside a dialog the arrow keys would otherwise move the focus to another control.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return cc::FocusChanged(h, msg);
    case WM_KEYDOWN:
        Key(h, *t, (UINT)wp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        Mouse(h, *t, msg, lp);
        return 0;
    // DefWindowProcW would turn the release into a second WM_CONTEXTMENU.
    case WM_RBUTTONUP:
        return 0; // the context menu went with the press
    case WM_MOUSEWHEEL:
        // Three rows for a wheel step: a delta of 120, turned away from the user, lowers top by 3.
        Scroll(h, *t, t->top - (GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA) * 3);
        return 0;
    case WM_VSCROLL:
        if (int top; cc::VScrollTarget(wp, t->top, std::max(1, VisibleCount(h, *t)), 1 << 20, top))
            Scroll(h, *t, top);
        return 0;

    case TVM_INSERTITEMW:
        return lp ? (LRESULT)Insert(h, *t, *(const TVINSERTSTRUCTW*)lp) : 0;
    case TVM_DELETEITEM: {
        // Null and TVI_ROOT both empty the whole tree; live empties along with it through
        // DeleteRec.
        if (!lp || (HTREEITEM)lp == TVI_ROOT) {
            for (Item* k : std::vector<Item*>(t->root.kids))
                DeleteRec(h, *t, k);
            t->root.kids.clear();
            t->top = 0;
        } else {
            Item* it = t->Lookup((HTREEITEM)lp);
            if (!it) return FALSE;
            // Has to come first, since it reads the item that DeleteRec then frees.
            Unlink(it);
            DeleteRec(h, *t, it);
        }
        Changed(h, *t);
        return TRUE;
    }
    case TVM_EXPAND: {
        Item* it = t->Lookup((HTREEITEM)lp);
        return it ? Expand(h, *t, it, (UINT)wp, false) : FALSE;
    }
    case TVM_GETITEMRECT: {
        auto* r = (RECT*)lp;
        if (!r) return FALSE;
        // The handle comes in the first bytes of the caller's RECT, so it is read before the
        // rectangle is written.
        Item* it = t->Lookup(*(HTREEITEM*)r);
        int row = it ? RowOf(*t, it) : -1;
        if (row < 0) return FALSE;
        Geometry g = t->Geom(h, it, row);
        // A nonzero wParam asks for the label alone, otherwise the row is given across the whole
        // client width. An item under a collapsed ancestor has no rectangle and gives FALSE.
        if (wp) {
            *r = g.label;
        } else {
            GetClientRect(h, r);
            r->top = g.row.top;
            r->bottom = g.row.bottom;
        }
        return TRUE;
    }
    case TVM_GETCOUNT:
        // Counts the items under collapsed parents too, but not the root.
        return (LRESULT)t->live.size();
    case TVM_GETINDENT:
        return t->indent;
    case TVM_SETINDENT:
        t->indent = std::max(5, (int)wp);
        Changed(h, *t);
        return 0;
    case TVM_GETIMAGELIST:
        return (LRESULT)(wp == TVSIL_STATE ? t->stateList : wp == TVSIL_NORMAL ? t->normal : nullptr);
    case TVM_SETIMAGELIST: {
        HIMAGELIST& slot = wp == TVSIL_STATE ? t->stateList : t->normal;
        // Other list types return before the slot is touched. On a change the previous list goes
        // back to the caller and is not destroyed here.
        if (wp != TVSIL_STATE && wp != TVSIL_NORMAL) return 0;
        HIMAGELIST old = slot;
        slot = (HIMAGELIST)lp;
        Changed(h, *t);
        return (LRESULT)old;
    }
    case TVM_GETNEXTITEM: {
        // TVI_ROOT (or null) stands for the invisible root: its child is the first item.
        bool root = (HTREEITEM)lp == TVI_ROOT || (!lp && wp == TVGN_CHILD);
        Item* it = root ? &t->root : t->Lookup((HTREEITEM)lp);
        // A handle that is not live ends the search here, except for the codes that do not start
        // from an item.
        if (!it && lp && wp != TVGN_ROOT && wp != TVGN_CARET && wp != TVGN_FIRSTVISIBLE &&
            wp != TVGN_DROPHILITE && wp != TVGN_LASTVISIBLE)
            return 0;
        Item* n = Next(*t, it, (UINT)wp);
        return n ? (LRESULT)n->Handle() : 0;
    }
    case TVM_SELECTITEM: {
        Item* it = t->Lookup((HTREEITEM)lp);
        // Null is valid and clears the selection or the drop highlight; a handle that is not live
        // is refused.
        if (lp && !it) return FALSE;
        // The low byte holds the code; flags in the higher bits are ignored.
        switch (wp & 0xFF) {
        case TVGN_CARET:
            if (!Select(h, *t, it, TVC_UNKNOWN)) return FALSE;
            if (it) EnsureVisible(h, *t, it);
            return TRUE;
        case TVGN_DROPHILITE:
            t->dropHilite = it;
            InvalidateRect(h, nullptr, TRUE);
            return TRUE;
        case TVGN_FIRSTVISIBLE:
            if (!it) return FALSE;
            // Opens the ancestors so that RowOf finds the item. Near the end of the tree Scroll
            // keeps the last page full, so the item may end up lower than the first row.
            EnsureVisible(h, *t, it);
            Scroll(h, *t, RowOf(*t, it));
            return TRUE;
        }
        return FALSE;
    }
    case TVM_GETITEMW: {
        auto* out = (TVITEMW*)lp;
        return out && CopyItemOut(h, *t, *out);
    }
    case TVM_SETITEMW: {
        auto* in = (const TVITEMW*)lp;
        Item* it = in ? t->Lookup(in->hItem) : nullptr;
        if (!it) return FALSE;
        const UINT expanded = it->state & TVIS_EXPANDED;
        ApplyItem(it, *in);
        // Only an item opened or closed changes the rows the scroll bar
        // counts; any other change (an image, a check, a text) is redrawn.
        if ((it->state & TVIS_EXPANDED) != expanded)
            Changed(h, *t);
        else
            InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        Item* it = t->Lookup((HTREEITEM)wp);
        return it ? (it->state & (UINT)lp) : 0;
    }
    case TVM_GETVISIBLECOUNT:
        return VisibleCount(h, *t);
    case TVM_HITTEST:
        return lp ? (LRESULT)HitTest(h, *t, *(TVHITTESTINFO*)lp) : 0;
    case TVM_SORTCHILDREN: {
        Item* it = (!lp || (HTREEITEM)lp == TVI_ROOT) ? &t->root : t->Lookup((HTREEITEM)lp);
        if (!it) return FALSE;
        // Sorts by the displayed text without regard to case and keeps equal items in order. A
        // nonzero wParam sorts the levels below as well. Comparing items with callback text sends
        // notifications to the parent.
        std::function<void(Item*)> sortRec = [&](Item* p) {
            std::stable_sort(p->kids.begin(), p->kids.end(), [&](Item* a, Item* b) {
                return lstrcmpiW(t->TextOf(h, a).c_str(), t->TextOf(h, b).c_str()) < 0;
            });
            if (wp)
                for (Item* k : p->kids)
                    sortRec(k);
        };
        sortRec(it);
        Changed(h, *t);
        return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
        Item* it = t->Lookup((HTREEITEM)lp);
        if (!it) return FALSE;
        EnsureVisible(h, *t, it);
        return TRUE;
    }
    case TVM_GETITEMHEIGHT:
        return t->ItemHeight();
    case TVM_SETITEMHEIGHT: {
        int old = t->ItemHeight();
        // A value of zero or less, such as 0xFFFF read as -1, returns to the height computed from
        // font and icons. The result is the height in effect before.
        t->itemHeight = (int)(short)wp;
        Changed(h, *t);
        return old;
    }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

struct Registrar {
    // Registers the class during static initialisation, before a window of it can be created.
    Registrar() { cc::RegisterControlClass(WC_TREEVIEWW, TreeProc); }
} registrar;

} // namespace

// Stored text, or for a callback item the parent's answer, asked for again on each call. The
// parent may fill buf or point pszText at its own string; either is copied. buf starts zeroed, so
// no answer gives an empty text.
std::u16string Tree::TextOf(HWND h, Item* it) const {
    if (!it->callbackText) return it->text;
    NMTVDISPINFOW di{};
    WCHAR buf[260] = {};
    di.item.mask = TVIF_TEXT;
    di.item.hItem = it->Handle();
    di.item.lParam = it->param;
    di.item.pszText = buf;
    di.item.cchTextMax = 260;
    cc::Notify(h, TVN_GETDISPINFOW, &di.hdr);
    return di.item.pszText ? std::u16string(di.item.pszText) : std::u16string();
}

// Must run after a change of font, as ItemHeight works from the stored fontHeight. It also records
// the window for textWidth, which has no handle parameter.
void Tree::MeasureFont(HWND h) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, cc::ControlFont(font));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    fontHeight = tm.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    hwnd = h;
}

// Width of the text alone in the control's font; Geom adds 4 pixels for the label. MeasureFont
// must have run before, since it sets hwnd.
int Tree::textWidth(const Item* it) const {
    std::u16string s = TextOf(hwnd, const_cast<Item*>(it));
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, cc::ControlFont(font));
    SIZE sz{};
    GetTextExtentPoint32W(dc, s.c_str(), (int)s.size(), &sz);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return sz.cx;
}

} // namespace qx::ui::tree
