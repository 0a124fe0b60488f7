// Menus in the test kit: commands of a window's menu bar, and items of an
// open popup menu chosen with the keyboard.
#include "testkit/testkit.h"
#include "testkit/testkit_internal.h"
#include "ui/dialogs.h"
#include "ui/dlg_modal.h"

namespace qx::testkit {

namespace {

// Positions from menu down to the item with the command, depth first.
bool PathTo(HMENU menu, UINT id, std::vector<int>& path) {
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        path.push_back(i);
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (PathTo(sub, id, path)) return true;
        } else if (GetMenuItemID(menu, i) == id &&
                   !(GetMenuState(menu, (UINT)i, MF_BYPOSITION) & MF_SEPARATOR)) {
            return true;
        }
        path.pop_back();
    }
    return false;
}

bool Enabled(HMENU menu, int pos) {
    return !(GetMenuState(menu, (UINT)pos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
}

// The number of items before pos that the arrow keys stop at.
int Rank(HMENU menu, int pos) {
    int r = 0;
    for (int i = 0; i < pos; ++i)
        if (!(GetMenuState(menu, (UINT)i, MF_BYPOSITION) & MF_SEPARATOR)) ++r;
    return r;
}

} // namespace

bool ChooseMenu(HWND window, UINT commandId) {
    HMENU bar = GetMenu(window);
    std::vector<int> path;
    if (!bar || !PathTo(bar, commandId, path)) return false;
    SendMessageW(window, WM_INITMENU, (WPARAM)bar, 0);
    HMENU menu = bar;
    for (size_t level = 0; level + 1 < path.size(); ++level) {
        if (!Enabled(menu, path[level])) return false;
        HMENU sub = GetSubMenu(menu, path[level]);
        SendMessageW(window, WM_INITMENUPOPUP, (WPARAM)sub, MAKELPARAM(path[level], FALSE));
        menu = sub;
    }
    // The owner may have changed the items while they were being shown.
    std::vector<int> now;
    if (!PathTo(bar, commandId, now)) return false;
    HMENU holder = bar;
    for (size_t level = 0; level + 1 < now.size(); ++level)
        holder = GetSubMenu(holder, now[level]);
    if (!Enabled(holder, now.back())) return false;
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
    PumpOutsideAnswers();
    return true;
}

bool ChoosePopupItem(UINT commandId) {
    auto loops = qx::ui::ThreadModalLoops();
    if (loops.empty() || loops.back().kind != qx::ui::ModalKind::PopupMenu) return false;
    HMENU root = (HMENU)SendMessageW(loops.back().hwnd, MN_GETHMENU, 0, 0);
    std::vector<int> path;
    if (!root || !PathTo(root, commandId, path)) return false;
    HMENU menu = root;
    for (size_t level = 0; level < path.size(); ++level) {
        if (!Enabled(menu, path[level])) return false;
        if (level + 1 < path.size()) menu = GetSubMenu(menu, path[level]);
    }
    // Home selects the first item; a submenu opens on Right with its first
    // item selected.
    menu = root;
    PressKey(VK_HOME);
    for (size_t level = 0; level < path.size(); ++level) {
        for (int k = Rank(menu, path[level]); k > 0; --k)
            PressKey(VK_DOWN);
        if (level + 1 < path.size()) {
            PressKey(VK_RIGHT);
            menu = GetSubMenu(menu, path[level]);
        }
    }
    PressKey(VK_RETURN);
    return true;
}

} // namespace qx::testkit
