/*
 * These tests exercise the three combo box kinds, simple, drop-down and drop-down list, through
 * messages, keys and clicks, and check the selection, the text, the window sizes and the order of
 * notifications. A dropped list is a window of its own, which DropList looks up by class, while a
 * simple combo box holds its list as a child. Two tests replace a window procedure and exchange
 * results with it through namespace-level variables, which must be set before the messages of
 * interest arrive. ClearLog separates set-up from the steps whose notifications are compared.
 */
#include "ctl_test_support.h"

#include <algorithm>
#include <string>

using namespace ctltest;

namespace {

// For the two drop-down kinds the rectangle's height covers the field plus the dropped list; only
// a simple combo box really occupies all of it. The default id of 100 is also the one by which
// ReadsTheComboOnDestroy finds the control.
HWND MakeCombo(HWND parent, DWORD style, RECT r = {10, 10, 160, 150}, int id = 100) {
    return MakeControl(parent, WC_COMBOBOX, WS_VSCROLL | WS_TABSTOP | style, r, id);
}

void Add(HWND cb, std::initializer_list<const char16_t*> items) {
    for (auto* s : items)
        SendMessageW(cb, CB_ADDSTRING, 0, (LPARAM)s);
}

// The search goes by class name alone, so the result is clear only while a single drop-down list
// exists. It is null when there is none.
HWND DropList() {
    return FindWindowW(u"ComboLBox", nullptr);
}

// The combo box notifications among the logged commands, without focus ones.
std::vector<int> SelectionCodes(HWND cb) {
    // The order of the codes is kept, because the tests compare sequences and not just which codes
    // occurred.
    std::vector<int> out;
    for (int c : Commands(cb))
        if (c != CBN_SETFOCUS && c != CBN_KILLFOCUS && c != CBN_EDITCHANGE && c != CBN_EDITUPDATE)
            out.push_back(c);
    return out;
}

// The procedure that History replaced. History calls it directly, since sending the messages to
// the window again would come back through History.
WNDPROC g_comboProc = nullptr;
// Texts in the order they were added, repeats included, unlike the list itself.
std::vector<std::u16string> g_intercepted;

// A history combo box: sees every CB_ADDSTRING and keeps entries unique.
LRESULT CALLBACK History(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == CB_ADDSTRING) {
        g_intercepted.push_back((const WCHAR*)l);
        // A start index of -1 searches from the first item. Adding one, two, one gives [one], then
        // [two, one]; the last call finds "one" at index 1, deletes it and inserts it at 0,
        // leaving [one, two].
        LRESULT old = CallWindowProcW(g_comboProc, h, CB_FINDSTRINGEXACT, (WPARAM)-1, l);
        if (old >= 0) CallWindowProcW(g_comboProc, h, CB_DELETESTRING, (WPARAM)old, 0);
        // The insertion takes the place of the add, so the message is not passed on as well; that
        // would store the text twice.
        return CallWindowProcW(g_comboProc, h, CB_INSERTSTRING, 0, l);
    }
    return CallWindowProcW(g_comboProc, h, m, w, l);
}

} // namespace

TEST(ComboBox, ASubclassSeesAddString) {
    HWND top = MakeParent();
    HWND cb = MakeCombo(top, CBS_DROPDOWN);
    // The procedure is swapped before the first Add, so all three strings pass through History.
    g_comboProc = (WNDPROC)SetWindowLongPtrW(cb, GWLP_WNDPROC, (LONG_PTR)History);
    Add(cb, {u"one", u"two", u"one"});
    EXPECT_EQ(g_intercepted, (std::vector<std::u16string>{u"one", u"two", u"one"}));
    EXPECT_EQ(SendMessageW(cb, CB_GETCOUNT, 0, 0), 2);
    WCHAR buf[16] = {};
    SendMessageW(cb, CB_GETLBTEXT, 0, (LPARAM)buf);
    EXPECT_EQ(std::u16string(buf), u"one");
}

TEST(ComboBox, ItemsSortDataAndFind) {
    HWND top = MakeParent();
    HWND cb = MakeCombo(top, CBS_DROPDOWN | CBS_SORT);
    // Sorting ignores case and gives Alpha, bravo, charlie, delta at 0 to 3; the indexes below
    // refer to this order, not to the order of adding.
    Add(cb, {u"delta", u"Alpha", u"charlie", u"bravo"});
    EXPECT_EQ(SendMessageW(cb, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)u"CHARLIE"), 2);
    EXPECT_EQ(SendMessageW(cb, CB_FINDSTRING, (WPARAM)-1, (LPARAM)u"b"), 1);
    EXPECT_EQ(SendMessageW(cb, CB_FINDSTRING, (WPARAM)-1, (LPARAM)u"x"), CB_ERR);
    SendMessageW(cb, CB_SETITEMDATA, 3, 42);
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMDATA, 3, 0), 42);
    EXPECT_EQ(SendMessageW(cb, CB_GETLBTEXTLEN, 3, 0), 5);
    EXPECT_EQ(SendMessageW(cb, CB_GETLBTEXTLEN, 9, 0), CB_ERR);
    ClearLog();
    EXPECT_EQ(SendMessageW(cb, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(WindowText(cb), u"charlie");
    // CB_SELECTSTRING matches a beginning regardless of case, so "AL" finds Alpha.
    EXPECT_EQ(SendMessageW(cb, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)u"AL"), 0);
    EXPECT_EQ(WindowText(cb), u"Alpha");
    // Index -1 clears the selection, and CB_ERR is the normal answer to it, not a sign of failure.
    EXPECT_EQ(SendMessageW(cb, CB_SETCURSEL, (WPARAM)-1, 0), CB_ERR);
    EXPECT_EQ(WindowText(cb), u"");
    EXPECT_TRUE(Commands(cb).empty()); // programmatic changes do not notify
    // The return value is the number of items left, here 3 of 4.
    EXPECT_EQ(SendMessageW(cb, CB_DELETESTRING, 0, 0), 3);
    // Text that belongs to no item shows that a reset empties the edit as well as the list.
    SetWindowTextW(cb, u"typed");
    SendMessageW(cb, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(cb, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(WindowText(cb), u"");
}

TEST(ComboBox, ClickingAnItemOfTheDroppedListSelectsIt) {
    HWND top = MakeParent();
    HWND cb = MakeCombo(top, CBS_DROPDOWNLIST);
    Add(cb, {u"red", u"green", u"blue"});
    RECT w{};
    GetWindowRect(cb, &w);
    EXPECT_EQ(w.bottom - w.top, 21); // the field; the 140 given drop the list
    ClearLog();
    ClickAt(cb, 20, 10);
    EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = DropList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT lr{};
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, w.bottom);
    EXPECT_EQ(lr.left, w.left);
    // Rows are 13 pixels high and the border takes 2 in all, so three items need 41 pixels.
    EXPECT_EQ(lr.bottom - lr.top, 3 * 13 + 2); // three items, not the whole drop height
    EXPECT_EQ(GetFocus(), cb);
    // Hovering highlights, a click chooses.
    MouseAt(list, 10, 13 + 6, MouseAction::Move);
    Pump();
    // y = 19 lies in the second row, which covers 13 to 25, so hovering gives index 1. The click
    // at y = 32 lies in the third row and gives index 2.
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    ClickAt(list, 10, 26 + 6);
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(WindowText(cb), u"blue");
    // With the mouse, CBN_SELCHANGE comes last, after the list has closed.
    EXPECT_EQ(SelectionCodes(cb), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // A click elsewhere closes the list and keeps the selection.
    ClearLog();
    ClickAt(cb, 20, 10);
    // Hovering over the first row moves the highlight away from item 2, so the check below shows
    // that cancelling brings the old selection back.
    MouseAt(list, 10, 6, MouseAction::Move);
    Pump();
    ClickAt(top, 300, 250);
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SelectionCodes(cb), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST(ComboBox, KeyboardOpensMovesAndChooses) {
    HWND top = MakeParent();
    HWND cb = MakeCombo(top, CBS_DROPDOWNLIST);
    Add(cb, {u"apple", u"banana", u"blueberry", u"cherry"});
    SetFocus(cb);
    ClearLog();
    // Nothing is selected at first, so the first Down goes to item 0 and the second to item 1.
    // With the list closed, each step changes the selection at once and is notified.
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SelectionCodes(cb), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));
    Type(u"c");
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 3);
    ClearLog();
    Tap(VK_F4);
    EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    Tap(VK_UP);
    Tap(VK_RETURN);
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    // Typing "c" had selected cherry at 3, and Up moved from there to blueberry at 2.
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 2);
    // Here CBN_SELCHANGE precedes CBN_SELENDOK, because Up already changed the selection while the
    // list was open; Return only confirms it.
    EXPECT_EQ(SelectionCodes(cb), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    // Alt is held around the Down key, since that pair opens the list where Down alone would move
    // the selection.
    InjectKey(VK_MENU, true);
    Tap(VK_DOWN);
    InjectKey(VK_MENU, false);
    Pump();
    EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    Tap(VK_ESCAPE);
    EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    // Setting the text of a drop-down list picks the item with that text.
    EXPECT_EQ(SendMessageW(cb, WM_SETTEXT, 0, (LPARAM)u"Apple"), TRUE);
    // "Apple" selects the item "apple", so this match ignores case; a text without a match gives
    // CB_ERR.
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(cb, WM_SETTEXT, 0, (LPARAM)u"kiwi"), CB_ERR);
}

// In an open list, of either kind: Home and End go to the first and last
// item, Page Down and Page Up by what the list shows, a letter to the next
// item it begins (in the drop-down list; a drop-down's edit takes it).
TEST(ComboBox, AnOpenListTakesHomeEndPageKeysAndLetters) {
    HWND top = MakeParent();
    for (DWORD kind : {(DWORD)CBS_DROPDOWN, (DWORD)CBS_DROPDOWNLIST}) {
        SCOPED_TRACE(kind == CBS_DROPDOWN ? "drop-down" : "drop-down list");
        HWND cb = MakeCombo(top, kind, {10, 10, 160, 110}, kind == CBS_DROPDOWN ? 100 : 101);
        for (int i = 1; i <= 20; ++i) {
            const std::string name = "COM" + std::to_string(i);
            // Copying character by character is a valid conversion here because the names are
            // plain ASCII.
            const std::u16string text(name.begin(), name.end());
            SendMessageW(cb, CB_ADDSTRING, 0, (LPARAM)text.c_str());
        }
        // Starting from item 0 gives the later keys a known origin; the twenty names end at index
        // 19.
        SendMessageW(cb, CB_SETCURSEL, 0, 0);
        SetFocus(cb);
        InjectKey(VK_MENU, true);
        Tap(VK_DOWN);
        InjectKey(VK_MENU, false);
        Pump();
        ASSERT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
        Tap(VK_END);
        EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 19);
        Tap(VK_HOME);
        EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 0);
        // The list shows some items at once: a page moves by fewer than all
        // and more than one.
        Tap(VK_NEXT);
        const LRESULT paged = SendMessageW(cb, CB_GETCURSEL, 0, 0);
        EXPECT_GT(paged, 1);
        EXPECT_LT(paged, 19);
        Tap(VK_PRIOR);
        EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 0);
        EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
        Tap(VK_RETURN);
        EXPECT_FALSE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
        DestroyWindow(cb);
    }
    // Letters are tried on a drop-down list alone, with four items whose first letters differ, so
    // "v" can only mean index 3.
    HWND cb = MakeCombo(top, CBS_DROPDOWNLIST, {10, 10, 160, 110}, 102);
    Add(cb, {u"ADSL", u"Ethernet", u"SHDSL", u"VDSL"});
    SendMessageW(cb, CB_SETCURSEL, 0, 0);
    SetFocus(cb);
    Tap(VK_F4);
    Type(u"v");
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 3);
    // A letter moves the selection but leaves the list open; Escape then closes it.
    EXPECT_TRUE(SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
    Tap(VK_ESCAPE);
}

TEST(ComboBox, TheEditOfADropDownNotifiesAndTakesTheEditMessages) {
    HWND top = MakeParent();
    HWND cb = MakeCombo(top, CBS_DROPDOWN | CBS_AUTOHSCROLL);
    Add(cb, {u"first", u"second"});
    HWND other = MakeControl(top, WC_BUTTON, BS_PUSHBUTTON | WS_TABSTOP, {200, 10, 280, 35}, 5, u"Other");
    ClearLog();
    SetFocus(cb);
    // The combo box hands the focus on to its edit, so GetFocus returns the child and not cb.
    HWND edit = GetFocus();
    EXPECT_TRUE(IsChild(cb, edit));
    Type(u"se");
    EXPECT_EQ(WindowText(cb), u"se");
    auto codes = Commands(cb);
    EXPECT_EQ(codes.front(), CBN_SETFOCUS);
    // There is one update and one change notification for each of the two typed characters.
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITCHANGE), 2);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_EDITUPDATE), 2);
    // Both start at 9, so reading 2 proves that they were written. The two values are equal
    // because the caret stands after "se" with nothing selected.
    DWORD a = 9, b = 9;
    SendMessageW(cb, CB_GETEDITSEL, (WPARAM)&a, (LPARAM)&b);
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 2u);
    SendMessageW(cb, CB_SETEDITSEL, 0, MAKELPARAM(0, 1));
    // Without pointers the range comes back packed in the result, the start in the low word and
    // the end in the high word.
    EXPECT_EQ(SendMessageW(cb, CB_GETEDITSEL, 0, 0), MAKELRESULT(0, 1));
    SendMessageW(cb, CB_LIMITTEXT, 3, 0);
    // The caret goes to the end first, since typing over the selected first character would
    // replace it. With a limit of 3, "x" still fits and "y" and "z" are dropped.
    SendMessageW(cb, CB_SETEDITSEL, 0, MAKELPARAM(2, 2));
    Type(u"xyz");
    EXPECT_EQ(WindowText(cb), u"sex");
    // Opening the list shows the matching item; Down picks the next one into the edit.
    SendMessageW(cb, WM_SETTEXT, 0, (LPARAM)u"first");
    Tap(VK_F4);
    EXPECT_EQ(SendMessageW(cb, CB_GETCURSEL, 0, 0), 0);
    Tap(VK_DOWN);
    EXPECT_EQ(WindowText(cb), u"second");
    // The list is closed before the log is cleared, so that losing the focus adds CBN_KILLFOCUS
    // and nothing about closing.
    Tap(VK_ESCAPE);
    ClearLog();
    SetFocus(other);
    EXPECT_EQ(Commands(cb), std::vector<int>{CBN_KILLFOCUS});
    // A drop-down list has no edit.
    HWND list = MakeCombo(top, CBS_DROPDOWNLIST, {10, 200, 160, 300}, 101);
    EXPECT_EQ(SendMessageW(list, CB_GETEDITSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(list, CB_LIMITTEXT, 3, 0), CB_ERR);
}

TEST(ComboBox, SimpleComboShowsItsListBelowTheEdit) {
    HWND top = MakeParent();
    HWND cb = MakeCombo(top, CBS_SIMPLE, {10, 10, 160, 130});
    Add(cb, {u"a", u"b", u"c"});
    RECT w{};
    GetWindowRect(cb, &w);
    EXPECT_EQ(w.bottom - w.top, 120); // keeps its height
    HWND list = GetDlgItem(cb, 1000);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    ClearLog();
    RECT ir{};
    // The item's rectangle is asked for, so the click hits its middle whatever the row height is.
    SendMessageW(list, LB_GETITEMRECT, 1, (LPARAM)&ir);
    ClickAt(list, 5, (ir.top + ir.bottom) / 2);
    EXPECT_EQ(WindowText(cb), u"b");
    EXPECT_EQ(SelectionCodes(cb), std::vector<int>{CBN_SELCHANGE});
    EXPECT_TRUE(IsChild(cb, GetFocus()));
    // This passes if the request is refused or if the dropped state stays 0: a simple combo box's
    // list is never dropped.
    EXPECT_FALSE(SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0) && SendMessageW(cb, CB_GETDROPPEDSTATE, 0, 0));
}

TEST(ComboBox, DropHeightWidthAndItemHeights) {
    HWND top = MakeParent();
    HWND cb = MakeCombo(top, CBS_DROPDOWNLIST, {10, 10, 110, 60});
    for (int i = 0; i < 20; ++i)
        SendMessageW(cb, CB_ADDSTRING, 0, (LPARAM)u"item");
    RECT dr{};
    SendMessageW(cb, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&dr);
    // The control rectangle counts the field and the drop together, 60 - 10 = 50 here.
    EXPECT_EQ(dr.bottom - dr.top, 50);
    MoveWindow(cb, 10, 10, 100, 200, TRUE); // the height moves the drop, not the field
    RECT w{};
    GetWindowRect(cb, &w);
    EXPECT_EQ(w.bottom - w.top, 21);
    SendMessageW(cb, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&dr);
    EXPECT_EQ(dr.bottom - dr.top, 200);
    EXPECT_EQ(SendMessageW(cb, CB_SETDROPPEDWIDTH, 250, 0), 250);
    EXPECT_EQ(SendMessageW(cb, CB_GETDROPPEDWIDTH, 0, 0), 250);
    SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
    RECT lr{};
    GetWindowRect(DropList(), &lr);
    EXPECT_EQ(lr.right - lr.left, 250);
    // Twenty rows would need 20 * 13 + 2 = 262 pixels, more than the 200 - 21 = 179 left below the
    // field, so the list has to be cut.
    EXPECT_LE(lr.bottom - lr.top, 200 - 21);
    // The cut falls between rows: at most 13 of them fit in 179 pixels, which makes 171 with the
    // border.
    EXPECT_EQ((lr.bottom - lr.top - 2) % 13, 0);
    SendMessageW(cb, CB_SHOWDROPDOWN, FALSE, 0);
    // Index -1 stands for the field, and 0 or above for the rows of the list.
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMHEIGHT, (WPARAM)-1, 0), 21);
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMHEIGHT, 0, 0), 13);
    SendMessageW(cb, CB_SETITEMHEIGHT, (WPARAM)-1, 30);
    GetWindowRect(cb, &w);
    EXPECT_EQ(w.bottom - w.top, 30);
}

TEST(ComboBox, OwnerDrawnItemsComeToTheParentAsTheComboBoxs) {
    HWND top = MakeParent();
    std::vector<DRAWITEMSTRUCT> draws;
    int measures = 0;
    // The hook must be in place before MakeCombo, because the parent is asked for the item height
    // while the control is being created.
    Hook() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_MEASUREITEM) {
            auto* mis = (MEASUREITEMSTRUCT*)l;
            EXPECT_EQ(mis->CtlType, (UINT)ODT_COMBOBOX);
            EXPECT_EQ(mis->CtlID, 100u);
            // A height other than the usual 13 shows that the parent's answer is used.
            mis->itemHeight = 18;
            ++measures;
            return TRUE;
        }
        if (m == WM_DRAWITEM) {
            draws.push_back(*(DRAWITEMSTRUCT*)l);
            return TRUE;
        }
        return std::nullopt;
    };
    HWND cb = MakeCombo(top, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    EXPECT_GE(measures, 1);
    EXPECT_EQ(SendMessageW(cb, CB_GETITEMHEIGHT, 0, 0), 18);
    Add(cb, {u"x", u"y"});
    SendMessageW(cb, CB_SETCURSEL, 1, 0);
    // Drawing caused by the set-up is discarded, so the next update yields exactly one call, for
    // the field with the selected item 1.
    draws.clear();
    UpdateWindow(cb);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].CtlType, (UINT)ODT_COMBOBOX);
    EXPECT_EQ(draws[0].hwndItem, cb);
    EXPECT_EQ(draws[0].itemID, 1u);
    EXPECT_TRUE(draws[0].itemState & ODS_COMBOBOXEDIT);
    draws.clear();
    SendMessageW(cb, CB_SHOWDROPDOWN, TRUE, 0);
    UpdateWindow(DropList());
    ASSERT_EQ(draws.size(), 2u);
    // The list is a separate window, yet the parent is given the combo box as the item's owner, so
    // it can treat field and list alike.
    EXPECT_EQ(draws[1].hwndItem, cb);
    EXPECT_EQ(draws[1].CtlType, (UINT)ODT_COMBOBOX);
    EXPECT_TRUE(draws[1].itemState & ODS_SELECTED);
}

namespace ctl_combo_test {
namespace {

// The parent's former procedure, to which each message is still passed on, WM_DESTROY included.
WNDPROC g_topProc = nullptr;
// The value -1 means that no count was stored; an empty combo box would give 0.
LRESULT g_countAtDestroy = -1;
std::u16string g_firstAtDestroy;

// Reads the combo box's items while the window that holds it is destroyed,
// as a dialog saving a history in its WM_DESTROY does.
LRESULT CALLBACK ReadsTheComboOnDestroy(HWND h, UINT m, WPARAM w, LPARAM l) {
    // A window receives WM_DESTROY before its children are destroyed, so the combo box can still
    // be found by its id and must still hold its items.
    if (m == WM_DESTROY) {
        HWND cb = GetDlgItem(h, 100);
        g_countAtDestroy = SendMessageW(cb, CB_GETCOUNT, 0, 0);
        WCHAR buf[16] = {};
        // Without items the zeroed buffer stays as it is, and the stored text becomes empty.
        if (g_countAtDestroy > 0) SendMessageW(cb, CB_GETLBTEXT, 0, (LPARAM)buf);
        g_firstAtDestroy = buf;
    }
    return CallWindowProcW(g_topProc, h, m, w, l);
}

} // namespace
} // namespace ctl_combo_test

TEST(ComboBox, ItemsCanBeReadWhileTheWindowHoldingThemIsDestroyed) {
    using namespace ctl_combo_test;
    for (DWORD kind : {DWORD(CBS_DROPDOWN), DWORD(CBS_DROPDOWNLIST), DWORD(CBS_SIMPLE)}) {
        SCOPED_TRACE(kind);
        HWND top = MakeParent();
        HWND cb = MakeCombo(top, kind);
        Add(cb, {u"alpha", u"beta"});
        g_topProc = (WNDPROC)SetWindowLongPtrW(top, GWLP_WNDPROC, (LONG_PTR)ReadsTheComboOnDestroy);
        // Both results are reset for each kind, or values from the previous round could hide a
        // failure.
        g_countAtDestroy = -1;
        g_firstAtDestroy.clear();
        EXPECT_TRUE(DestroyWindow(top));
        EXPECT_EQ(g_countAtDestroy, 2);
        EXPECT_EQ(g_firstAtDestroy, u"alpha");
        EXPECT_FALSE(IsWindow(cb));
        // The dropped list is not destroyed as a child of the parent, so the combo box has to take
        // it down itself.
        EXPECT_EQ(DropList(), nullptr) << "the drop-down list outlived its combo box";
    }
}
