// Menu objects as the menu files share them: the item model, snapshots for
// drawing and tracking, the menu font and item metrics.
#pragma once

#include "gdi/gdi.h"
#include "ui/dialogs.h"
#include "ui/region.h"
#include "ui/ui.h"
#include "ui/wm.h"
#include "win/system.h"

#include <memory>
#include <string>
#include <vector>

namespace qx::ui {

struct MenuItemData {
    UINT type = MFT_STRING; // MFT_* bits
    UINT state = 0;         // MFS_* bits
    UINT id = 0;
    HMENU sub = nullptr;
    std::u16string text;
    ULONG_PTR data = 0;
    HBITMAP bmpChecked = nullptr, bmpUnchecked = nullptr, bmpItem = nullptr;

    bool Separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool Enabled() const { return (state & (MF_GRAYED | MF_DISABLED)) == 0; }
    bool Grayed() const { return (state & MF_GRAYED) != 0; }
};

// A copy of a menu's items (the menu may change while a copy is drawn).
std::vector<MenuItemData> MenuItems(HMENU menu);
bool IsMenuHandle(HMENU menu);

// The font menus are drawn with and the metrics of their items.
HFONT MenuFont();
constexpr int kMenuItemHeight = 17;
constexpr int kMenuSeparatorHeight = 9;
constexpr int kMenuCheckColumn = 17;
constexpr int kMenuBarItemPadding = 7;

// Text and accelerator parts of an item's text ("&Open\tCtrl+O").
void SplitMenuText(const std::u16string& text, std::u16string& label, std::u16string& accel);
// The character after the first single '&', upper-cased; 0 when none.
WCHAR MenuMnemonic(const std::u16string& text);
// The first item (not a separator) whose mnemonic is ch in either case; -1 when none.
int MnemonicItem(const std::vector<MenuItemData>& items, WCHAR ch);

// The menu bar of a window: item rectangles in window coordinates.
std::vector<RECT> MenuBarItemRects(HWND hwnd, HMENU menu);
// The bar item drawn as open (-1 for none) while a popup of it is tracked.
void SetOpenBarItem(HWND hwnd, int index);

// Tracks a popup menu modally on this thread. barOwner/barIndex: the popup
// opened from that item of the menu bar (left and right arrows then move
// along the bar). Returns the chosen command, 0 when none.
struct TrackRequest {
    HMENU menu = nullptr;
    UINT flags = 0;
    POINT pt{};
    RECT exclude{}; // area the popup must not cover (the bar item)
    HWND owner = nullptr;
    HMENU bar = nullptr;
    int barIndex = -1;
    bool selectFirst = false; // opened with the keyboard: the first item is selected
    // Alt alone or F10: the bar's item barIndex is selected and no popup is
    // open yet; menu is then null.
    bool barOnly = false;
};
UINT TrackMenu(const TrackRequest& request);
// Leaves the menu bar that a lone Alt or F10 selected, while no popup of it
// is open (the calling thread's menu loop); false when there is none.
bool LeaveSelectedBar();

// Draws text with its '&' mnemonic underlined, in the DC's text colour.
void DrawMenuLabel(HDC dc, const std::u16string& text, RECT r, UINT format);

} // namespace qx::ui
