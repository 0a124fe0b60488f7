/*
 * Checks the list box through its messages and through simulated mouse and keyboard input: item
 * storage, searching, the selection modes, owner drawing, scrolling, folder listing and painting.
 * Small helpers turn message results into vectors, so that a whole list or selection is compared
 * at once. Tests carry on with one list through many steps, and later expectations depend on the
 * selection, anchor or top item left by earlier ones. Pixel values rest on rows 13 pixels high and
 * a border 1 pixel wide.
 */
#include "ctl_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ctltest;

namespace {

HWND MakeList(HWND parent, DWORD style, RECT r = {10, 10, 160, 114}) {
    return MakeControl(parent, WC_LISTBOX, WS_BORDER | WS_VSCROLL | style, r, 100);
}

void AddItems(HWND lb, std::initializer_list<const char16_t*> items) {
    for (auto* s : items)
        SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)s);
}

// LB_GETTEXT is told no buffer size, so items must stay under 256 characters. The marker text sets
// a bad index apart from an empty item.
std::u16string TextAt(HWND lb, int i) {
    WCHAR buf[256] = {};
    if (SendMessageW(lb, LB_GETTEXT, i, (LPARAM)buf) == LB_ERR) return u"<err>";
    return buf;
}

std::vector<std::u16string> All(HWND lb) {
    std::vector<std::u16string> out;
    int n = (int)SendMessageW(lb, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i)
        out.push_back(TextAt(lb, i));
    return out;
}

// Reads at most 64 indexes. A negative result, LB_ERR, is raised to 0 and gives an empty vector
// instead of a range that runs backwards.
std::vector<int> Selected(HWND lb) {
    int buf[64];
    int n = (int)SendMessageW(lb, LB_GETSELITEMS, 64, (LPARAM)buf);
    return std::vector<int>(buf, buf + std::max(n, 0));
}

// Client point in the middle of item i.
POINT ItemPoint(HWND lb, int i) {
    // The rectangle is relative to the top item, so the point is inside the client area only while
    // item i is scrolled into view.
    RECT r{};
    SendMessageW(lb, LB_GETITEMRECT, i, (LPARAM)&r);
    return POINT{10, (r.top + r.bottom) / 2};
}

// A modifier is given both as a mouse flag and as a key held down, so it counts whichever of the
// two the control looks at. The keys are released again, or later clicks would still be modified.
void ClickItem(HWND lb, int i, DWORD keys = 0) {
    POINT p = ItemPoint(lb, i);
    if (keys & MK_SHIFT) InjectKey(VK_SHIFT, true);
    if (keys & MK_CONTROL) InjectKey(VK_CONTROL, true);
    ClickAt(lb, p.x, p.y, keys);
    if (keys & MK_CONTROL) InjectKey(VK_CONTROL, false);
    if (keys & MK_SHIFT) InjectKey(VK_SHIFT, false);
    Pump();
}

} // namespace

TEST(ListBox, ItemsSortInsertDeleteAndData) {
    HWND top = MakeParent();
    HWND sorted = MakeList(top, LBS_SORT);
    AddItems(sorted, {u"pear", u"Apple", u"banana", u"apple pie"});
    // The order ignores case, and a text comes before a longer one that starts with it.
    EXPECT_EQ(All(sorted), (std::vector<std::u16string>{u"Apple", u"apple pie", u"banana", u"pear"}));
    HWND lb = MakeList(top, 0, {200, 10, 350, 114});
    AddItems(lb, {u"one", u"two", u"three"});
    EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, 1, (LPARAM)u"x"), 1);
    // An index of -1 appends. Index 9 in the next call is past the end of five items and is
    // refused.
    EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, (WPARAM)-1, (LPARAM)u"last"), 4);
    EXPECT_EQ(SendMessageW(lb, LB_INSERTSTRING, 9, (LPARAM)u"bad"), LB_ERR);
    EXPECT_EQ(All(lb), (std::vector<std::u16string>{u"one", u"x", u"two", u"three", u"last"}));
    EXPECT_EQ(SendMessageW(lb, LB_GETTEXTLEN, 3, 0), 5);
    EXPECT_EQ(SendMessageW(lb, LB_GETTEXTLEN, 5, 0), LB_ERR);
    SendMessageW(lb, LB_SETITEMDATA, 2, 1234);
    SendMessageW(lb, LB_SETCURSEL, 3, 0);
    // The result is the number of items left: 5 - 1 = 4.
    EXPECT_EQ(SendMessageW(lb, LB_DELETESTRING, 1, 0), 4);
    EXPECT_EQ(SendMessageW(lb, LB_GETITEMDATA, 1, 0), 1234); // "two" moved up with its data
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 2);      // the selection followed "three"
    // Item 2 is the selected "three"; deleting it leaves no selection rather than moving it to a
    // neighbour.
    SendMessageW(lb, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(lb, LB_DELETESTRING, 7, 0), LB_ERR);
    SendMessageW(lb, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETCOUNT, 0, 0), 0);
}

TEST(ListBox, FindAndSelectStringIgnoreCaseAndWrapAround) {
    HWND top = MakeParent();
    HWND lb = MakeList(top, 0);
    AddItems(lb, {u"Alpha", u"beta", u"alpine", u"Beta"});
    // start is the item before the first one searched, so -1 begins at the top. From 0, "AL" finds
    // "alpine" at 2; from 2 the search passes 3, wraps and finds "Alpha" at 0. LB_FINDSTRING
    // accepts a prefix, while the exact form rejects "alp".
    struct Case {
        UINT msg;
        int start;
        const char16_t* s;
        LRESULT found;
    } cases[] = {
        {LB_FINDSTRING, -1, u"al", 0},
        {LB_FINDSTRING, 0, u"AL", 2},
        {LB_FINDSTRING, 2, u"al", 0},
        {LB_FINDSTRING, -1, u"gamma", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, u"BETA", 1},
        {LB_FINDSTRINGEXACT, 1, u"beta", 3},
        {LB_FINDSTRINGEXACT, -1, u"alp", LB_ERR},
    };
    for (auto& c : cases)
        EXPECT_EQ(SendMessageW(lb, c.msg, (WPARAM)c.start, (LPARAM)c.s), c.found) << c.start;
    ClearLog();
    EXPECT_EQ(SendMessageW(lb, LB_SELECTSTRING, (WPARAM)-1, (LPARAM)u"BE"), 1);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 1);
    // Selecting by message does not notify the parent; only the user's own changes do.
    EXPECT_TRUE(Commands(lb).empty());
}

TEST(ListBox, SingleSelectionByMouseAndKeysNotifiesOnlyUserChanges) {
    HWND top = MakeParent();
    HWND lb = MakeList(top, LBS_NOTIFY);
    AddItems(lb, {u"a", u"b", u"c", u"d"});
    ClearLog();
    SendMessageW(lb, LB_SETCURSEL, 1, 0);
    EXPECT_TRUE(Commands(lb).empty());
    ClickItem(lb, 2);
    EXPECT_EQ(GetFocus(), lb);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(Commands(lb), (std::vector<int>{LBN_SETFOCUS, LBN_SELCHANGE}));
    ClearLog();
    Tap(VK_DOWN);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 3);
    Tap(VK_HOME);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), 0);
    Tap(VK_UP); // already at the top
    // Down and Home each changed the selection. Up at the first item changed nothing and so sent
    // nothing.
    EXPECT_EQ(Commands(lb), (std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE}));
    ClearLog();
    ClickItem(lb, 1);
    ClickItem(lb, 1);
    // The second click on the same item counts as a double click and reports no further selection
    // change.
    EXPECT_EQ(Commands(lb), (std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}));
    EXPECT_EQ(SendMessageW(lb, LB_SETCURSEL, 9, 0), LB_ERR);
    // Clearing with -1 also returns LB_ERR, although it works; the next check shows that the
    // selection is gone.
    EXPECT_EQ(SendMessageW(lb, LB_SETCURSEL, (WPARAM)-1, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(lb, LB_GETCURSEL, 0, 0), LB_ERR);
    // Typing jumps to the next item starting with the character.
    HWND names = MakeList(top, LBS_NOTIFY, {200, 10, 350, 114});
    AddItems(names, {u"Anna", u"Bert", u"Bob", u"Carl"});
    SetFocus(names);
    Type(u"b");
    EXPECT_EQ(SendMessageW(names, LB_GETCURSEL, 0, 0), 1);
    Type(u"b"); // the same character again steps on
    EXPECT_EQ(SendMessageW(names, LB_GETCURSEL, 0, 0), 2);
    Type(u"o"); // a different one extends the prefix: "bo"
    // "Bob" already matches "bo", so the selection stays on it instead of moving on.
    EXPECT_EQ(SendMessageW(names, LB_GETCURSEL, 0, 0), 2);
}

TEST(ListBox, ExtendedAndMultipleSelection) {
    HWND top = MakeParent();
    HWND ext = MakeList(top, LBS_EXTENDEDSEL | LBS_NOTIFY);
    AddItems(ext, {u"0", u"1", u"2", u"3", u"4", u"5"});
    ClickItem(ext, 1);
    // Shift selects from the anchor, which the plain click left at 1, through 3.
    ClickItem(ext, 3, MK_SHIFT);
    EXPECT_EQ(Selected(ext), (std::vector<int>{1, 2, 3}));
    // Control toggles one item and leaves the others alone; clicking 2 the same way next removes
    // it.
    ClickItem(ext, 5, MK_CONTROL);
    EXPECT_EQ(Selected(ext), (std::vector<int>{1, 2, 3, 5}));
    ClickItem(ext, 2, MK_CONTROL);
    EXPECT_EQ(Selected(ext), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(SendMessageW(ext, LB_GETSELCOUNT, 0, 0), 3);
    ClickItem(ext, 0);
    EXPECT_EQ(Selected(ext), std::vector<int>{0});
    TapWith(VK_SHIFT, VK_DOWN);
    TapWith(VK_SHIFT, VK_DOWN);
    EXPECT_EQ(Selected(ext), (std::vector<int>{0, 1, 2}));
    // Dragging extends from the click.
    POINT a = ItemPoint(ext, 3), b = ItemPoint(ext, 4);
    MouseAt(ext, a.x, a.y, MouseAction::Down);
    MouseAt(ext, b.x, b.y, MouseAction::Move);
    MouseAt(ext, b.x, b.y, MouseAction::Up);
    Pump();
    EXPECT_EQ(Selected(ext), (std::vector<int>{3, 4}));
    // LB_SETCURSEL is for single-selection lists and is refused here. LB_SETSEL with index -1 then
    // addresses all items.
    EXPECT_EQ(SendMessageW(ext, LB_SETCURSEL, 1, 0), LB_ERR);
    SendMessageW(ext, LB_SETSEL, TRUE, -1);
    EXPECT_EQ(SendMessageW(ext, LB_GETSELCOUNT, 0, 0), 6);
    // With first greater than last, items 1 to 4 lose their selection, which leaves 0 and 5 of the
    // six.
    SendMessageW(ext, LB_SELITEMRANGEEX, 4, 1); // backwards: deselects
    EXPECT_EQ(Selected(ext), (std::vector<int>{0, 5}));

    HWND multi = MakeList(top, LBS_MULTIPLESEL, {200, 10, 350, 114});
    AddItems(multi, {u"0", u"1", u"2"});
    // In this mode a plain click toggles its item, so clicking 0 again further down takes it out.
    ClickItem(multi, 0);
    ClickItem(multi, 2);
    EXPECT_EQ(Selected(multi), (std::vector<int>{0, 2}));
    ClickItem(multi, 0);
    EXPECT_EQ(Selected(multi), std::vector<int>{2});
    Tap(VK_DOWN); // moves the focus only
    EXPECT_EQ(Selected(multi), std::vector<int>{2});
    // The click on item 0 put the focus there and Down moved it to 1, so Space adds item 1.
    Tap(VK_SPACE);
    EXPECT_EQ(Selected(multi), (std::vector<int>{1, 2}));
    EXPECT_EQ(SendMessageW(multi, LB_GETCARETINDEX, 0, 0), 1);
}

TEST(ListBox, OwnerDrawnItemsMeasureDrawAndDeleteThroughTheParent) {
    HWND top = MakeParent();
    int measured = 0;
    std::vector<DRAWITEMSTRUCT> draws;
    std::vector<ULONG_PTR> deleted;
    // Must be in place before the list is made, because WM_MEASUREITEM arrives during creation.
    // The lambda refers to the locals above, so the list is destroyed while they still exist.
    Hook() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* mis = (MEASUREITEMSTRUCT*)l;
            EXPECT_EQ(mis->CtlType, (UINT)ODT_LISTBOX);
            mis->itemHeight = 20;
            ++measured;
            return TRUE;
        }
        if (m == WM_DRAWITEM) {
            // The structure is valid only while the message is handled, so it is copied. Its
            // device context must not be used later.
            draws.push_back(*(DRAWITEMSTRUCT*)l);
            return TRUE;
        }
        if (m == WM_DELETEITEM) {
            deleted.push_back(((DELETEITEMSTRUCT*)l)->itemData);
            return TRUE;
        }
        return std::nullopt;
    };
    HWND lb = MakeList(top, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT);
    // With LBS_OWNERDRAWFIXED one measurement serves all items, so the parent is asked just once.
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(SendMessageW(lb, LB_GETITEMHEIGHT, 0, 0), 20);
    for (int i = 0; i < 8; ++i) {
        SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)u"row");
        SendMessageW(lb, LB_SETITEMDATA, i, 100 + i);
    }
    SendMessageW(lb, LB_SETCURSEL, 1, 0);
    // Drops anything drawn while the list was being filled, so that only the one repaint forced by
    // UpdateWindow is counted.
    draws.clear();
    UpdateWindow(lb);
    // The client is 102 pixels high: five whole rows and part of a sixth are drawn.
    ASSERT_EQ(draws.size(), 6u);
    EXPECT_EQ(draws[1].itemID, 1u);
    EXPECT_EQ(draws[1].itemData, 101u);
    EXPECT_TRUE(draws[1].itemState & ODS_SELECTED);
    EXPECT_FALSE(draws[0].itemState & ODS_SELECTED);
    // Rows are 20 pixels high and the top item is 0, so item 2 spans 40 to 60.
    EXPECT_EQ(draws[2].rcItem.top, 40);
    EXPECT_EQ(draws[2].rcItem.bottom, 60);
    SendMessageW(lb, LB_DELETESTRING, 0, 0);
    EXPECT_EQ(deleted, std::vector<ULONG_PTR>{100});
    DestroyWindow(lb);
    // One deletion by message and seven for the items still there when the window goes.
    EXPECT_EQ(deleted.size(), 8u);
}

TEST(ListBox, ScrollingTopIndexIntegralHeightAndExtent) {
    HWND top = MakeParent();
    // The 2 is the border and 13 the row height. The inner 72 pixels hold five whole rows, so the
    // control gives up the other 7.
    HWND lb = MakeList(top, LBS_NOTIFY, {10, 10, 160, 10 + 2 + 13 * 5 + 7}); // 7 pixels over five rows
    RECT c{};
    GetClientRect(lb, &c);
    EXPECT_EQ(c.bottom, 13 * 5); // shrunk to whole rows
    for (int i = 0; i < 20; ++i)
        SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)u"item");
    SendMessageW(lb, LB_SETTOPINDEX, 50, 0);
    EXPECT_EQ(SendMessageW(lb, LB_SETTOPINDEX, 50, 0), LB_ERR);
    // 19 is a valid index but cannot be on top: the last full page of five starts at 20 - 5 = 15.
    SendMessageW(lb, LB_SETTOPINDEX, 19, 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 15); // the last page
    EXPECT_EQ(GetScrollPos(lb, SB_VERT), 15);
    SendMessageW(lb, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 0);
    SendMessageW(lb, LB_SETCURSEL, 12, 0);
    // The list scrolls just far enough to make item 12 the last of five visible rows: 12 - 4 = 8.
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 8);
    RECT r{};
    SendMessageW(lb, LB_GETITEMRECT, 9, (LPARAM)&r);
    EXPECT_EQ(r.top, 13);
    // With 8 on top, item 9 covers y from 13 to 25, so 14 hits it. The high word 0 means that the
    // point is inside the client area.
    EXPECT_EQ(SendMessageW(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 14)), MAKELRESULT(9, 0));
    SendMessageW(lb, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    // One notch up scrolls three lines: 8 - 3 = 5.
    EXPECT_EQ(SendMessageW(lb, LB_GETTOPINDEX, 0, 0), 5);
    // A short list hides the bar it does not need.
    HWND few = MakeList(top, 0, {200, 10, 350, 114});
    SendMessageW(few, LB_ADDSTRING, 0, (LPARAM)u"one");
    // MakeList asked for WS_VSCROLL, so the control itself has removed the style bit. Eleven rows
    // of 13 pixels exceed the 102 available, and then it comes back.
    EXPECT_FALSE(GetWindowLongW(few, GWL_STYLE) & WS_VSCROLL);
    for (int i = 0; i < 10; ++i)
        SendMessageW(few, LB_ADDSTRING, 0, (LPARAM)u"more");
    EXPECT_TRUE(GetWindowLongW(few, GWL_STYLE) & WS_VSCROLL);
    // The horizontal extent gives the horizontal bar its range.
    HWND wide = MakeList(top, WS_HSCROLL | LBS_DISABLENOSCROLL, {10, 150, 160, 250});
    SendMessageW(wide, LB_SETHORIZONTALEXTENT, 600, 0);
    EXPECT_EQ(SendMessageW(wide, LB_GETHORIZONTALEXTENT, 0, 0), 600);
    int mn = 0, mx = 0;
    GetScrollRange(wide, SB_HORZ, &mn, &mx);
    // Scroll ranges include both ends, so an extent of 600 runs from 0 to 599.
    EXPECT_EQ(mx, 599);
}

// An item's rectangle lies the heights of the items from the top item to
// it below the client's top (above it for items over the top item), with
// one height for all items and with a height per item.
TEST(ListBox, ItemRectsAddTheHeightsFromTheTopItem) {
    HWND top = MakeParent();
    for (DWORD style : {DWORD(0), DWORD(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS)}) {
        SCOPED_TRACE(style);
        HWND lb = MakeList(top, style | LBS_NOINTEGRALHEIGHT, {10, 10, 160, 110});
        std::vector<int> heights;
        for (int i = 0; i < 40; ++i) {
            SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)u"item");
            // Gives the heights 8, 11, 14, 17 and 20 in turn, so an error of one item in the sum
            // shows up.
            if (style) SendMessageW(lb, LB_SETITEMHEIGHT, i, MAKELPARAM(8 + i % 5 * 3, 0));
            // Read back from the control, so the same sums serve the fixed style, where no height
            // is set.
            heights.push_back(int(SendMessageW(lb, LB_GETITEMHEIGHT, i, 0)));
        }
        // Even 25 can be the top item: the 15 items from there on are taller than the 98 pixel
        // client in both styles.
        for (int first : {0, 7, 25}) {
            SendMessageW(lb, LB_SETTOPINDEX, first, 0);
            const int shown = int(SendMessageW(lb, LB_GETTOPINDEX, 0, 0));
            EXPECT_EQ(shown, first);
            for (int i = 0; i < 40; ++i) {
                int y = 0;
                // At most one of the two loops runs: the first for items below the top one, the
                // second for items above it. With variable heights, top item 7 and i = 5, the
                // second subtracts 8 and 11, giving -19.
                for (int k = shown; k < i; ++k)
                    y += heights[size_t(k)];
                for (int k = i; k < shown; ++k)
                    y -= heights[size_t(k)];
                RECT r{};
                // Items scrolled out of view must have a rectangle too, even one with negative
                // coordinates.
                ASSERT_NE(SendMessageW(lb, LB_GETITEMRECT, i, (LPARAM)&r), LB_ERR);
                EXPECT_EQ(r.top, y) << "item " << i << ", top item " << shown;
                EXPECT_EQ(r.bottom, y + heights[size_t(i)]) << "item " << i << ", top item " << shown;
            }
        }
        DestroyWindow(lb);
    }
}

TEST(ListBox, DirListsMatchingFilesAndSubfolders) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("qx_lbdir_" + std::to_string(getpid()));
    fs::create_directories(dir / "sub");
    for (const char* n : {"b.flt", "a.flt", "c.txt"})
        std::ofstream(dir / n) << "x";
    HWND top = MakeParent();
    HWND lb = MakeList(top, LBS_SORT);
    SendMessageW(lb, LB_ADDSTRING, 0, (LPARAM)u"--- none ---");
    std::string filePattern = (dir / "*.flt").string();
    // Widens each char on its own, which is right only for an ASCII path.
    std::u16string wspec(filePattern.begin(), filePattern.end());
    LRESULT last = SendMessageW(lb, LB_DIR, DDL_READWRITE | DDL_DIRECTORY, (LPARAM)wspec.c_str());
    EXPECT_GE(last, 0);
    // The folder listing adds to the item already there. The pattern leaves out c.txt but does not
    // apply to subfolders, which appear in brackets.
    EXPECT_EQ(All(lb), (std::vector<std::u16string>{u"--- none ---", u"[..]", u"[sub]", u"a.flt", u"b.flt"}));
    HWND only = MakeList(top, 0, {200, 10, 350, 114});
    // DDL_EXCLUSIVE drops the ordinary files that would otherwise be listed along with the
    // folders.
    SendMessageW(only, LB_DIR, DDL_EXCLUSIVE | DDL_DIRECTORY, (LPARAM)wspec.c_str());
    auto dirs = All(only);
    EXPECT_EQ(std::count(dirs.begin(), dirs.end(), u"[sub]"), 1);
    EXPECT_EQ(std::count(dirs.begin(), dirs.end(), u"a.flt"), 0);
    std::u16string missing = u"/no/such/folder/*.flt";
    EXPECT_EQ(SendMessageW(only, LB_DIR, 0, (LPARAM)missing.c_str()), LB_ERR);
    fs::remove_all(dir);
}

TEST(ListBox, PaintsSelectionAndTabStops) {
    HWND top = MakeParent();
    HWND lb = MakeList(top, LBS_USETABSTOPS);
    AddItems(lb, {u"a\tWWW", u"b"});
    SendMessageW(lb, LB_SETCURSEL, 1, 0);
    Rendered img(lb);
    // The image includes the border, so row 0 starts at y = 1 and row 1 at 1 + 13 = 14.
    RECT row0{1, 1, 100, 14}, row1{1, 14, 100, 27};
    EXPECT_EQ(img.Count(row0, GetSysColor(COLOR_HIGHLIGHT)), 0);
    EXPECT_GT(img.Count(row1, GetSysColor(COLOR_HIGHLIGHT)), 500);
    // The text after the tab starts at the first stop (8 average characters).
    RECT beforeStop{12, 1, 48, 14}, atStop{49, 1, 70, 14};
    // The area starts at x = 12 to leave out the "a" itself; the gap up to the tab stop must be
    // blank.
    EXPECT_EQ(img.CountDark(beforeStop), 0);
    EXPECT_GT(img.CountDark(atStop), 5);
}
