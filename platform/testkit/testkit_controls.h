// The test kit's moves on list-like controls: a tree item chosen by the
// texts of its path, a check box of a check list row or a tree item toggled,
// each with the mouse as a user would (scrolling the row into view first).
#pragma once
#pragma GCC visibility push(default)

#include "ui/commctrl_views.h"

#include <string>
#include <vector>

namespace qx::testkit {

// Expands every ancestor with a click on its button (a double click on its
// label when the tree has no buttons), then clicks the last item's label:
// ChooseTreeItem(tree, {u"Root", u"Child", u"Leaf"}). Null (and a problem
// noted) when some level has no item with that text.
HTREEITEM ChooseTreeItem(HWND tree, const std::vector<std::u16string>& path);
// The item's label.
std::u16string ItemText(HWND tree, HTREEITEM item);
// The child of `parent` labelled `text` (TVI_ROOT or null: a root item);
// null when there is none. Neither expands nor selects.
HTREEITEM ChildWithText(HWND tree, HTREEITEM parent, const std::u16string& text);
// Clicks the state image (the check box) of the item at that path, its
// ancestors expanded as by ChooseTreeItem. False when there is none.
bool ToggleTreeCheck(HWND tree, const std::vector<std::u16string>& path);
// Clicks the check box of row `index` of a check list box.
bool ToggleCheckListRow(HWND checkList, int index);

} // namespace qx::testkit

#pragma GCC visibility pop
