// The menu bar of a window: its layout along one row, its painting in the
// classic look, and opening its popups with the mouse or Alt + a letter.
#include "gdi/gdi.h"
#include "ui/dlg_internal.h"
#include "ui/res_menu_internal.h"
#include "ui/wm.h"
#include "ui/wm_internal.h"

#include <mutex>
#include <unordered_map>

namespace qx::ui {

namespace {

// Connects a window's menu bar to the window manager through a table of three functions, for
// painting, a mouse press and a menu key. MenuBarItemRects measures the items in window
// coordinates, and painting, hit testing and popup placement all take their rectangles from it, so
// they agree on where an item stands. A press or a mnemonic ends in OpenBarItem, which tracks the
// popup and posts the chosen command. The index of the open item is kept per window in a map
// behind its own mutex; SetOpenBarItem writes it and PaintBar reads it.
std::mutex& OpenLock() {
    static auto* m = new std::mutex;
    return *m;
}
// A window without an entry has no open item. Hold OpenLock for each access.
std::unordered_map<HWND, int>& OpenItems() {
    static auto* m = new std::unordered_map<HWND, int>;
    return *m;
}

int OpenItemOf(HWND hwnd) {
    std::lock_guard<std::mutex> g(OpenLock());
    auto it = OpenItems().find(hwnd);
    return it == OpenItems().end() ? -1 : it->second;
}

// The bar's rectangle in window coordinates, as the window manager lays it out.
RECT BarRect(HWND hwnd) {
    // The rectangle is copied out under the lock; a window that no longer exists gives an empty
    // one.
    UserLock l(UserMutex());
    Wnd* w = Find(hwnd);
    return w ? LayoutOf(w).menu : RECT{};
}

void PaintBar(HWND hwnd, HMENU menu, HDC dc, const RECT& bar, bool active) {
    FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    auto items = MenuItems(menu);
    auto rects = MenuBarItemRects(hwnd, menu);
    int open = OpenItemOf(hwnd);
    HGDIOBJ oldFont = SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    // MenuBarItemRects reads the menu a second time, so the two lists can differ in length; the
    // loop stops at the shorter.
    for (size_t i = 0; i < items.size() && i < rects.size(); ++i) {
        RECT r = rects[i];
        if (items[i].Separator()) continue;
        if ((int)i == open) {
            RECT e = r;
            DrawEdge(dc, &e, BDR_SUNKENOUTER, BF_RECT);
        }
        std::u16string label, accel;
        SplitMenuText(items[i].text, label, accel);
        // The open item's label moves one pixel right and down, which together with the sunken
        // edge makes it look pressed.
        RECT t = (int)i == open ? RectOffset(r, 1, 1) : r;
        if (!items[i].Enabled()) {
            // Disabled text is embossed: the highlight copy goes down first, one pixel off, and
            // the grey copy must follow to lie on top of it.
            SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
            DrawMenuLabel(dc, label, RectOffset(t, 1, 1), DT_CENTER);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        }
        DrawMenuLabel(dc, label, t, DT_CENTER);
    }
    SelectObject(dc, oldFont);
    (void)active;
}

// Opens bar item index: its popup is tracked, a plain item is chosen.
void OpenBarItem(HWND hwnd, HMENU menu, int index, bool selectFirst) {
    // Sent before the items are read, so changes the program makes to the menu in its handler
    // count. This is also why the index is checked only afterwards.
    SendMessageW(hwnd, WM_INITMENU, (WPARAM)menu, 0);
    auto items = MenuItems(menu);
    if (index < 0 || (size_t)index >= items.size()) return;
    const MenuItemData& it = items[(size_t)index];
    if (!it.sub) {
        if (it.Enabled() && !it.Separator()) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(it.id, 0), 0);
        return;
    }
    auto rects = MenuBarItemRects(hwnd, menu);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    TrackRequest r;
    r.menu = it.sub;
    r.owner = hwnd;
    r.bar = menu;
    r.barIndex = index;
    // Window coordinates become screen coordinates: with the window at (100, 50), an item at {4,
    // 23, 40, 41} gives {104, 73, 140, 91}, and the popup starts at (104, 91), its lower left
    // corner.
    r.exclude = RectOffset(rects[(size_t)index], wr.left, wr.top);
    r.pt = POINT{r.exclude.left, r.exclude.bottom};
    r.selectFirst = selectFirst;
    SetOpenBarItem(hwnd, index);
    UINT cmd = TrackMenu(r);
    if (cmd) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
}

void MouseDown(HWND hwnd, HMENU menu, POINT screen) {
    auto rects = MenuBarItemRects(hwnd, menu);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    for (size_t i = 0; i < rects.size(); ++i)
        if (RectContains(RectOffset(rects[i], wr.left, wr.top), screen)) {
            OpenBarItem(hwnd, menu, (int)i, false);
            return;
        }
}

// Alt alone or F10 selects the bar's first item without opening it; Alt
// with a letter opens the bar item with that mnemonic. Neither chooses a
// command of a popup.
void KeyMenu(HWND hwnd, HMENU menu, WCHAR ch) {
    if (!menu) return;
    auto items = MenuItems(menu);
    if (ch == 0) {
        // Separators cannot be selected, so a bar that begins with one starts at index 1.
        for (size_t i = 0; i < items.size(); ++i)
            if (!items[i].Separator()) {
                SendMessageW(hwnd, WM_INITMENU, (WPARAM)menu, 0);
                TrackRequest r;
                r.owner = hwnd;
                r.bar = menu;
                r.barIndex = (int)i;
                r.barOnly = true;
                UINT cmd = TrackMenu(r);
                if (cmd) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(cmd, 0), 0);
                return;
            }
        return;
    }
    int index = MnemonicItem(items, ch);
    if (index >= 0)
        OpenBarItem(hwnd, menu, index, true);
    else
        MessageBeep(0);
}

// The window manager is given this object's address, so it needs static storage.
const MenuBarHooks kHooks{PaintBar, MouseDown, KeyMenu};

} // namespace

// Places the items side by side from the bar's left edge, one rectangle per item, so that a
// rectangle's index is the item's index. Separators keep their place with zero width. With a
// padding of 6, labels 20 and 30 pixels wide in a bar starting at 0 cover 0 to 32 and 32 to 74.
std::vector<RECT> MenuBarItemRects(HWND hwnd, HMENU menu) {
    std::vector<RECT> out;
    auto items = MenuItems(menu);
    if (items.empty()) return out;
    RECT bar = BarRect(hwnd);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, MenuFont());
    int x = bar.left;
    for (auto& it : items) {
        std::u16string label, accel;
        SplitMenuText(it.text, label, accel);
        RECT t{0, 0, 0, 0};
        if (!label.empty()) DrawTextW(dc, label.c_str(), (int)label.size(), &t, DT_SINGLELINE | DT_CALCRECT);
        int w = it.Separator() ? 0 : (t.right - t.left) + 2 * kMenuBarItemPadding;
        out.push_back(RECT{x, bar.top + 1, x + w, bar.bottom - 1});
        x += w;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

// A negative index removes the entry. The redraw stays outside the lock because painting reaches
// OpenItemOf, which takes the same non-recursive mutex.
void SetOpenBarItem(HWND hwnd, int index) {
    {
        std::lock_guard<std::mutex> g(OpenLock());
        if (index < 0)
            OpenItems().erase(hwnd);
        else
            OpenItems()[hwnd] = index;
    }
    DrawMenuBar(hwnd);
    UpdateWindow(hwnd);
}

void EnsureMenuHooks() {
    static std::once_flag once;
    std::call_once(once, [] { SetMenuBarHooks(&kHooks); });
}

namespace {
// Exists for its initialiser, which installs the hooks when the module's statics are set up;
// call_once makes an earlier or later call harmless.
[[maybe_unused]] const bool hooksSet = (EnsureMenuHooks(), true);
} // namespace

} // namespace qx::ui
