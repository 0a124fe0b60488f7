// Choosing tree items by their path and toggling check boxes of check
// lists and trees, with the mouse.
#include "testkit/testkit.h"
#include "testkit/testkit_internal.h"

#include "ui/controls.h"
#include "ui/wm.h"
#include "win/codepage.h"

#include <algorithm>

#include <string>

namespace qx::testkit {

namespace {

// The item's label, scrolled into view, client coordinates.
bool LabelRect(HWND tree, HTREEITEM item, RECT& rc) {
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, (LPARAM)item);
    *reinterpret_cast<HTREEITEM*>(&rc) = item;
    return SendMessageW(tree, TVM_GETITEMRECT, TRUE, (LPARAM)&rc) != 0;
}

// A point of the item's row left of its label where the hit test says
// `part` (TVHT_ONITEMBUTTON, TVHT_ONITEMSTATEICON).
bool FindPart(HWND tree, HTREEITEM item, UINT part, POINT& at) {
    RECT label;
    if (!LabelRect(tree, item, label)) return false;
    int y = (label.top + label.bottom) / 2;
    for (int x = label.left - 1; x >= 0; --x) {
        TVHITTESTINFO hi{};
        hi.pt = POINT{x, y};
        if ((HTREEITEM)SendMessageW(tree, TVM_HITTEST, 0, (LPARAM)&hi) == item && (hi.flags & part)) {
            at = hi.pt;
            return true;
        }
    }
    return false;
}

bool IsExpanded(HWND tree, HTREEITEM item) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, (WPARAM)item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

// Walks the path, opening each ancestor as a user would.
HTREEITEM OpenPath(HWND tree, const std::vector<std::u16string>& path) {
    if (!IsWindow(tree) || path.empty()) {
        AddProblem("tree path: no tree or an empty path");
        return nullptr;
    }
    HTREEITEM parent = TVI_ROOT;
    for (size_t level = 0; level < path.size(); ++level) {
        HTREEITEM item = ChildWithText(tree, parent, path[level]);
        if (!item) {
            AddProblem("tree path: no item \"" + ToUtf8(path[level]) + "\" at level " +
                       std::to_string(level));
            return nullptr;
        }
        if (level + 1 < path.size() && !IsExpanded(tree, item)) {
            POINT button;
            RECT label;
            if (FindPart(tree, item, TVHT_ONITEMBUTTON, button))
                ClickAt(tree, button.x, button.y);
            else if (LabelRect(tree, item, label))
                DoubleClickAt(tree, (label.left + label.right) / 2, (label.top + label.bottom) / 2);
            if (!IsExpanded(tree, item)) {
                AddProblem("tree path: \"" + ToUtf8(path[level]) + "\" did not open");
                return nullptr;
            }
        }
        parent = item;
    }
    return parent;
}

} // namespace

std::u16string ItemText(HWND tree, HTREEITEM item) {
    WCHAR buffer[1024] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = 1024;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, (LPARAM)&tv)) return {};
    return buffer;
}

HTREEITEM ChildWithText(HWND tree, HTREEITEM parent, const std::u16string& text) {
    HTREEITEM item = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)parent);
    for (; item; item = (HTREEITEM)SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item))
        if (ItemText(tree, item) == text) return item;
    return nullptr;
}

HTREEITEM ChooseTreeItem(HWND tree, const std::vector<std::u16string>& path) {
    HTREEITEM item = OpenPath(tree, path);
    RECT label;
    if (!item || !LabelRect(tree, item, label)) return nullptr;
    RECT client;
    GetClientRect(tree, &client);
    if (label.top < client.top || label.bottom > client.bottom) {
        // Scrolled wholly into view, as the user would with the scroll bar.
        SendMessageW(tree, TVM_ENSUREVISIBLE, 0, (LPARAM)item);
        if (!LabelRect(tree, item, label)) return nullptr;
    }
    ClickAt(tree, (label.left + label.right) / 2, (label.top + label.bottom) / 2);
    return item;
}

bool ToggleTreeCheck(HWND tree, const std::vector<std::u16string>& path) {
    HTREEITEM item = OpenPath(tree, path);
    POINT box;
    if (!item || !FindPart(tree, item, TVHT_ONITEMSTATEICON, box)) {
        if (item) AddProblem("tree check: the item shows no check box");
        return false;
    }
    return ClickAt(tree, box.x, box.y);
}

bool ToggleCheckListRow(HWND checkList, int index) {
    if (!IsWindow(checkList)) return false;
    int count = (int)SendMessageW(checkList, LB_GETCOUNT, 0, 0);
    if (index < 0 || index >= count) {
        AddProblem("check list: no row " + std::to_string(index));
        return false;
    }
    RECT client, item;
    GetClientRect(checkList, &client);
    SendMessageW(checkList, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&item);
    if (item.top < client.top || item.bottom > client.bottom) {
        // Scrolled into view, as the user would with the scroll bar.
        SendMessageW(checkList, LB_SETTOPINDEX, (WPARAM)index, 0);
        SendMessageW(checkList, LB_GETITEMRECT, (WPARAM)index, (LPARAM)&item);
    }
    // The box sits at the row's left end, as tall as the row allows.
    int box = std::min<int>(13, item.bottom - item.top);
    return ClickAt(checkList, item.left + 1 + box / 2, (item.top + item.bottom) / 2);
}

} // namespace qx::testkit
