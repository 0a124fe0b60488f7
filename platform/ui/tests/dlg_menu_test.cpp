// Menus: building them from a module's table, reading and changing items,
// popup menus tracked with the mouse and the keyboard (answered through the
// test kit), and commands of a window's menu bar.
#include "dlg_test_support.h"
#include "ui/input.h"

#include <algorithm>
#include <functional>

using namespace dlgtest;
namespace kit = qx::testkit;

namespace dlg_menu_test {

namespace {

constexpr int kMenuId = 400;
enum { kOpen = 1001, kSave = 1002, kExit = 1003, kRecent1 = 1011, kRecent2 = 1012, kGrid = 1021, kFast = 1031,
       kSlow = 1032, kAbout = 1041 };

// clang-format off
const qx::MenuEntry kMenu[] = {
    qx::Popup(u"&File"),
        qx::Item(u"&Open...\tCtrl+O", kOpen),
        qx::Item(u"&Save", kSave, MF_GRAYED),
        qx::Popup(u"&Recent"),
            qx::Item(u"&1 a.qtf", kRecent1),
            qx::Item(u"&2 b.qtf", kRecent2),
        qx::EndPopup(),
        qx::Separator(),
        qx::Item(u"E&xit", kExit),
    qx::EndPopup(),
    qx::Popup(u"&View"),
        qx::Item(u"&Grid", kGrid, MF_CHECKED),
        qx::Separator(),
        qx::Item(u"&Fast", kFast, MFT_RADIOCHECK | MF_CHECKED),
        qx::Item(u"S&low", kSlow, MFT_RADIOCHECK),
    qx::EndPopup(),
    qx::Item(u"&About", kAbout),
};
// clang-format on
QX_MENU(kMenuId, kMenu);

std::u16string ItemText(HMENU m, UINT item, UINT flags) {
    WCHAR buf[64];
    GetMenuStringW(m, item, buf, 64, flags);
    return buf;
}

// A frame that records the menu messages and commands it gets.
struct MenuLog {
    std::vector<UINT> messages;
    std::vector<UINT> commands;
    std::vector<HMENU> initPopups;
    std::function<void(HMENU)> onInitPopup;
};
MenuLog& Log() {
    static MenuLog l;
    return l;
}

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_INITMENU:
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_UNINITMENUPOPUP:
    case WM_MENUSELECT: Log().messages.push_back(m); break;
    case WM_INITMENUPOPUP:
        Log().messages.push_back(m);
        Log().initPopups.push_back((HMENU)w);
        if (Log().onInitPopup) Log().onInitPopup((HMENU)w);
        break;
    case WM_COMMAND: Log().commands.push_back(LOWORD(w)); return 0;
    default: break;
    }
    return DefWindowProcW(h, m, w, l);
}

struct MenuTest : DialogTest {
    HWND frame = nullptr;
    HMENU menu = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        Log() = MenuLog{};
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = u"MenuTestFrame";
        RegisterClassExW(&wc);
        menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(kMenuId));
        ASSERT_NE(menu, nullptr);
        frame = Own(CreateWindowExW(0, u"MenuTestFrame", u"Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500,
                                    300, nullptr, menu, nullptr, nullptr));
        ASSERT_NE(frame, nullptr);
        kit::Pump();
    }
    HMENU File() { return GetSubMenu(menu, 0); }
    HMENU View() { return GetSubMenu(menu, 1); }
    int Count(UINT msg) { return (int)std::count(Log().messages.begin(), Log().messages.end(), msg); }
};

} // namespace

TEST_F(MenuTest, TableBuildsTheMenu) {
    EXPECT_EQ(GetMenu(frame), menu);
    EXPECT_EQ(GetMenuItemCount(menu), 3);
    EXPECT_EQ(ItemText(menu, 0, MF_BYPOSITION), u"&File");
    EXPECT_EQ(GetMenuItemID(menu, 0), (UINT)-1); // a popup
    EXPECT_EQ(GetMenuItemID(menu, 2), (UINT)kAbout);
    HMENU file = File();
    ASSERT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(ItemText(file, kOpen, MF_BYCOMMAND), u"&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuState(file, kSave, MF_BYCOMMAND), (UINT)MF_GRAYED);
    EXPECT_EQ(GetMenuState(file, 3, MF_BYPOSITION), (UINT)MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), (UINT)(MF_POPUP | (2 << 8))); // popup: item count above
    // By command the search goes into submenus.
    EXPECT_EQ(ItemText(menu, kRecent2, MF_BYCOMMAND), u"&2 b.qtf");
    EXPECT_EQ(GetMenuState(menu, kGrid, MF_BYCOMMAND), (UINT)MF_CHECKED);
    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
    WCHAR buf[5];
    mi.dwTypeData = buf;
    mi.cch = 5;
    ASSERT_TRUE(GetMenuItemInfoW(menu, kFast, FALSE, &mi));
    EXPECT_TRUE(mi.fType & MFT_RADIOCHECK);
    EXPECT_TRUE(mi.fState & MFS_CHECKED);
    EXPECT_EQ(mi.wID, (UINT)kFast);
    EXPECT_EQ(std::u16string(buf), u"&Fas"); // cut to the buffer
    EXPECT_EQ(mi.cch, 4u);
    SetLastError(0);
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(4999)), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(MenuTest, ItemsChange) {
    HMENU file = File(), view = View();
    EXPECT_EQ(EnableMenuItem(menu, kSave, MF_ENABLED), MF_GRAYED); // the previous state
    EXPECT_EQ(EnableMenuItem(menu, 9999, MF_ENABLED), -1);
    EXPECT_EQ(CheckMenuItem(menu, kGrid, MF_UNCHECKED), (DWORD)MF_CHECKED);
    EXPECT_TRUE(CheckMenuRadioItem(view, kFast, kSlow, kSlow, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(view, kFast, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_TRUE(GetMenuState(view, kSlow, MF_BYCOMMAND) & MF_CHECKED);

    EXPECT_TRUE(InsertMenuW(file, kExit, MF_BYCOMMAND | MF_STRING, 1004, u"&Print"));
    EXPECT_EQ(GetMenuItemID(file, 4), 1004u);
    EXPECT_TRUE(InsertMenuW(file, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    EXPECT_EQ(GetMenuItemID(file, 1), (UINT)kOpen);
    EXPECT_TRUE(ModifyMenuW(file, 1004, MF_BYCOMMAND | MF_STRING, 1005, u"P&review"));
    EXPECT_EQ(ItemText(file, 1005, MF_BYCOMMAND), u"P&review");
    EXPECT_EQ(GetMenuState(file, 1004, MF_BYCOMMAND), (UINT)-1);

    // RemoveMenu keeps a submenu alive, DeleteMenu destroys it.
    HMENU recent = GetSubMenu(file, 3);
    ASSERT_TRUE(IsMenu(recent));
    EXPECT_TRUE(RemoveMenu(file, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    EXPECT_TRUE(AppendMenuW(file, MF_POPUP | MF_STRING, (UINT_PTR)recent, u"&Recent"));
    EXPECT_TRUE(DeleteMenu(file, GetMenuItemCount(file) - 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(recent));

    MENUITEMINFOW mi{};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIIM_STRING | MIIM_DATA;
    mi.dwTypeData = (LPWSTR)u"&Open file...";
    mi.dwItemData = 77;
    EXPECT_TRUE(SetMenuItemInfoW(menu, kOpen, FALSE, &mi));
    EXPECT_EQ(ItemText(menu, kOpen, MF_BYCOMMAND), u"&Open file...");

    // Destroying the bar destroys its popups; handles then fail.
    HMENU standalone = LoadMenuW(nullptr, MAKEINTRESOURCEW(kMenuId));
    HMENU sub = GetSubMenu(standalone, 1);
    EXPECT_TRUE(DestroyMenu(standalone));
    EXPECT_FALSE(IsMenu(sub));
    SetLastError(0);
    EXPECT_EQ(GetMenuItemCount(standalone), -1);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_MENU_HANDLE);
    EXPECT_FALSE(AppendMenuW(menu, MF_POPUP, (UINT_PTR)standalone, u"gone"));
}

TEST_F(MenuTest, PopupMenuAnsweredWithTheKeyboard) {
    // A command in a submenu, reached through the kit.
    kit::AnswerPopupMenu(kRecent2);
    UINT cmd = TrackPopupMenu(File(), TPM_RETURNCMD | TPM_RIGHTBUTTON, 150, 150, 0, frame, nullptr);
    EXPECT_EQ(cmd, (UINT)kRecent2);
    EXPECT_EQ(Log().initPopups, (std::vector<HMENU>{File(), GetSubMenu(File(), 2)}));
    EXPECT_EQ(Count(WM_ENTERMENULOOP), 1);
    EXPECT_EQ(Count(WM_EXITMENULOOP), 1);
    EXPECT_EQ(Count(WM_UNINITMENUPOPUP), 2);
    EXPECT_TRUE(Log().commands.empty()); // TPM_RETURNCMD sends nothing

    // Without TPM_RETURNCMD the command is posted to the owner.
    kit::AnswerPopupMenu(kGrid);
    EXPECT_TRUE(TrackPopupMenu(View(), 0, 150, 150, 0, frame, nullptr));
    kit::Pump();
    EXPECT_EQ(Log().commands, (std::vector<UINT>{kGrid}));

    // Esc closes it without a command; a mnemonic chooses directly.
    kit::AnswerPopupMenu(0);
    EXPECT_EQ(TrackPopupMenu(File(), TPM_RETURNCMD, 150, 150, 0, frame, nullptr), 0);
    kit::OnNextModal([](HWND) { kit::PressKey('X'); });
    EXPECT_EQ(TrackPopupMenu(File(), TPM_RETURNCMD, 150, 150, 0, frame, nullptr), kExit);
    EXPECT_TRUE(qx::ui::ThreadModalLoops().empty());
    EXPECT_TRUE(kit::FindAll({.className = u"#32768"}).empty()); // the popup windows are gone
}

TEST_F(MenuTest, PopupMenuWithTheMouse) {
    // The owner may change items before they show: here it disables Exit.
    Log().onInitPopup = [](HMENU m) { EnableMenuItem(m, kExit, MF_GRAYED); };
    RECT save{}, exitItem{};
    kit::OnNextModal([&](HWND popup) {
        HMENU shown = (HMENU)SendMessageW(popup, MN_GETHMENU, 0, 0);
        EXPECT_TRUE(GetMenuItemRect(nullptr, shown, 1, &save));
        EXPECT_TRUE(GetMenuItemRect(nullptr, shown, 4, &exitItem));
        // The popup opens at the point asked for, right of and below it.
        RECT wr;
        GetWindowRect(popup, &wr);
        EXPECT_EQ(wr.left, 150);
        EXPECT_EQ(wr.top, 160);
        // Clicks on a disabled item and on a separator do nothing...
        kit::ClickAt(popup, (save.left + save.right) / 2 - wr.left, (save.top + save.bottom) / 2 - wr.top);
    });
    kit::OnNextModal([&](HWND popup) {
        RECT wr;
        GetWindowRect(popup, &wr);
        kit::ClickAt(popup, (exitItem.left + exitItem.right) / 2 - wr.left, exitItem.top - 4 - wr.top);
    });
    kit::OnNextModal([&](HWND popup) {
        // ...an enabled one is chosen.
        RECT open;
        EXPECT_TRUE(GetMenuItemRect(nullptr, File(), 0, &open));
        RECT wr;
        GetWindowRect(popup, &wr);
        kit::ClickAt(popup, (open.left + open.right) / 2 - wr.left, (open.top + open.bottom) / 2 - wr.top);
    });
    EXPECT_EQ(TrackPopupMenu(File(), TPM_RETURNCMD, 150, 160, 0, frame, nullptr), kOpen);
    EXPECT_TRUE(GetMenuState(File(), kExit, MF_BYCOMMAND) & MF_GRAYED);

    // A click outside the menu ends it without a command, and is not passed on.
    Log().onInitPopup = nullptr;
    kit::OnNextModal([&](HWND) { kit::ClickAt(frame, 5, 5); });
    EXPECT_EQ(TrackPopupMenu(File(), TPM_RETURNCMD, 300, 160, 0, frame, nullptr), 0);
    kit::ChooseMenu(frame, kAbout); // the frame still takes commands afterwards
    EXPECT_EQ(Log().commands, (std::vector<UINT>{kAbout}));
}

TEST_F(MenuTest, MenuBarCommands) {
    EXPECT_TRUE(kit::ChooseMenu(frame, kRecent1));
    EXPECT_EQ(Log().commands, (std::vector<UINT>{kRecent1}));
    EXPECT_EQ(Count(WM_INITMENU), 1);
    EXPECT_EQ(Log().initPopups, (std::vector<HMENU>{File(), GetSubMenu(File(), 2)}));
    EXPECT_FALSE(kit::ChooseMenu(frame, kSave)); // grayed
    EXPECT_FALSE(kit::ChooseMenu(frame, 9999));
    Log().onInitPopup = [](HMENU m) { EnableMenuItem(m, kGrid, MF_GRAYED); };
    EXPECT_FALSE(kit::ChooseMenu(frame, kGrid)); // disabled while the popup was prepared

    // With the mouse on the bar: the popup of the item opens under it.
    Log() = MenuLog{};
    RECT viewItem{};
    ASSERT_TRUE(GetMenuItemRect(frame, menu, 1, &viewItem));
    RECT wr;
    GetWindowRect(frame, &wr);
    kit::OnNextModal([&](HWND popup) {
        RECT pr;
        GetWindowRect(popup, &pr);
        EXPECT_EQ(pr.left, viewItem.left);
        EXPECT_EQ(pr.top, viewItem.bottom);
        EXPECT_TRUE(kit::ChoosePopupItem(kSlow));
    });
    POINT at{(viewItem.left + viewItem.right) / 2, (viewItem.top + viewItem.bottom) / 2};
    ScreenToClient(frame, &at);
    kit::ClickAt(frame, at.x, at.y);
    EXPECT_EQ(Log().commands, (std::vector<UINT>{kSlow}));
    EXPECT_EQ(Count(WM_INITMENU), 1);

    // Alt + the mnemonic opens a popup from the keyboard; arrows move along the bar.
    Log() = MenuLog{};
    kit::OnNextModal([&](HWND) {
        kit::PressKey(VK_RIGHT);  // to View, its first item selected: Grid, disabled above
        kit::PressKey(VK_RETURN); // does nothing on a disabled item
        kit::PressKey(VK_DOWN);   // over the separator to Fast
        kit::PressKey(VK_RETURN);
    });
    kit::PressKey('F', kit::kAlt);
    EXPECT_EQ(Log().commands, (std::vector<UINT>{kFast}));
}

namespace {

// Popup items that share their mnemonics with the bar's items.
constexpr int kKeyMenuId = 401;
enum { kNew = 1101, kFileInfo = 1102, kQuit = 1103, kFaster = 1111, kNewWindow = 1112 };
// clang-format off
const qx::MenuEntry kKeyMenu[] = {
    qx::Popup(u"&File"),
        qx::Item(u"&New\tCtrl+N", kNew),
        qx::Item(u"&File info", kFileInfo),
        qx::Item(u"&Quit", kQuit),
    qx::EndPopup(),
    qx::Popup(u"&View"),
        qx::Item(u"&Faster", kFaster),
        qx::Item(u"&New window", kNewWindow),
    qx::EndPopup(),
};
// clang-format on
QX_MENU(kKeyMenuId, kKeyMenu);

// What is open once the keys of a case are handled: a popup (its menu),
// the bar alone, or nothing.
enum class Open { None, Bar, File, View };

void HoldKey(UINT vk) {
    qx::ui::InjectKey(vk, true);
}
void ReleaseKey(UINT vk) {
    qx::ui::InjectKey(vk, false);
}
void TapKey(UINT vk) {
    HoldKey(vk);
    ReleaseKey(vk);
}

} // namespace

// Alt with a letter opens the bar's menu with that mnemonic, Alt alone and
// F10 select the bar; a letter in an open menu picks its item; nothing with
// Alt held, nor a key held down and repeating, ever picks an item.
TEST_F(MenuTest, MenuBarByKeyboard) {
    HMENU keyMenu = LoadMenuW(nullptr, MAKEINTRESOURCEW(kKeyMenuId));
    ASSERT_NE(keyMenu, nullptr);
    HMENU old = GetMenu(frame);
    ASSERT_TRUE(SetMenu(frame, keyMenu));
    DestroyMenu(old);
    HMENU file = GetSubMenu(keyMenu, 0), view = GetSubMenu(keyMenu, 1);
    RECT viewRect{};
    ASSERT_TRUE(GetMenuItemRect(frame, keyMenu, 1, &viewRect));
    const POINT viewItem{(viewRect.left + viewRect.right) / 2, (viewRect.top + viewRect.bottom) / 2};
    struct Case {
        const char* name;
        std::function<void()> open; // the keys that start the menu loop
        std::function<void()> keys; // the keys pressed inside it
        Open expected;
        std::vector<UINT> commands;
    };
    auto altLetter = [](UINT vk) { return [vk] { kit::PressKey(vk, kit::kAlt); }; };
    auto press = [](std::initializer_list<UINT> vks) {
        std::vector<UINT> v(vks);
        return [v] {
            for (UINT vk : v)
                kit::PressKey(vk);
        };
    };
    const Case cases[] = {
        {"Alt+F opens File", altLetter('F'), [] {}, Open::File, {}},
        {"Alt+F held repeats", [] { HoldKey(VK_MENU); HoldKey('F'); },
         [] { HoldKey('F'); HoldKey('F'); ReleaseKey('F'); ReleaseKey(VK_MENU); }, Open::File, {}},
        {"Alt held, F then V opens View", [] { HoldKey(VK_MENU); TapKey('F'); },
         [] { TapKey('V'); ReleaseKey(VK_MENU); }, Open::View, {}},
        {"Alt held, F then Q picks nothing", [] { HoldKey(VK_MENU); TapKey('F'); },
         [] { TapKey('Q'); ReleaseKey(VK_MENU); }, Open::File, {}},
        {"Alt+F then Alt+V closes File and opens View", altLetter('F'), altLetter('V'), Open::View, {}},
        {"Alt+F then N picks New", altLetter('F'), press({'N'}), Open::None, {kNew}},
        {"Alt+V then F picks Faster", altLetter('V'), press({'F'}), Open::None, {kFaster}},
        {"Alt alone selects the bar", press({VK_MENU}), [] {}, Open::Bar, {}},
        {"Alt then V opens View", press({VK_MENU}), press({'V'}), Open::View, {}},
        {"Alt then N has no menu", press({VK_MENU}), press({'N'}), Open::Bar, {}},
        {"F10 then Right and Down open View", press({VK_F10}), press({VK_RIGHT, VK_DOWN}), Open::View, {}},
        {"F10 then Return opens File", press({VK_F10}), press({VK_RETURN}), Open::File, {}},
        {"Alt then Escape leaves the bar", press({VK_MENU}), press({VK_ESCAPE}), Open::None, {}},
        {"Alt+F then Escape closes File", altLetter('F'), press({VK_ESCAPE}), Open::None, {}},
        // The pointer rests on View: a move to where it already is (a window
        // shown under it) leaves the menu the keys opened.
        {"Alt+F with the pointer resting on View",
         [&] {
             qx::ui::InjectMouse(viewItem, qx::ui::MouseButton::None, qx::ui::MouseAction::Move);
             kit::Pump();
             kit::PressKey('F', kit::kAlt);
         },
         [&] { qx::ui::InjectMouse(viewItem, qx::ui::MouseButton::None, qx::ui::MouseAction::Move); }, Open::File,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Reset();
        Log() = MenuLog{};
        Open seen = Open::None;
        kit::OnNextModal([&](HWND) {
            c.keys();
            PostMessageW(nullptr, WM_NULL, 0, 0); // the loop is idle again after the keys
        });
        kit::OnNextModal([&](HWND) {
            auto loops = qx::ui::ThreadModalLoops();
            if (loops.empty() || loops.back().kind != qx::ui::ModalKind::PopupMenu) return;
            HWND popup = FindWindowW(u"#32768", nullptr);
            HMENU shown = popup && IsWindowVisible(popup) ? (HMENU)SendMessageW(popup, MN_GETHMENU, 0, 0) : nullptr;
            seen = shown == file ? Open::File : shown == view ? Open::View : shown ? Open::None : Open::Bar;
            EndMenu();
        });
        c.open();
        kit::Pump();
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(Log().commands, c.commands);
        EXPECT_TRUE(qx::ui::ThreadModalLoops().empty());
    }
    kit::Reset();
}

} // namespace dlg_menu_test
