/*
 * These tests drive button controls through simulated mouse and keyboard input and through
 * messages, then compare check states, the notification codes sent to the parent, and rendered
 * pixels. Buttons are made on a parent window that each test creates first. Tests that examine
 * notifications call ClearLog after the set-up, so Commands returns just the codes caused by the
 * steps that follow. Raw MouseAt and InjectKey steps need a Pump before the state is read.
 * Table-driven tests destroy each button before making the next, because the cases share one
 * rectangle.
 */
#include "ctl_test_support.h"

using namespace ctltest;

namespace ctl_button_test {

namespace {

// The default rectangle is 100 by 25 pixels, so client points such as (20, 12) are inside the
// button and x = 300 is well outside it.
HWND Button(HWND parent, DWORD style, int id = 100, RECT r = {10, 10, 110, 35},
            const char16_t* text = u"Go") {
    return MakeControl(parent, WC_BUTTON, style, r, id, text);
}

// Results read as 0 for unchecked, 1 for checked and 2 for indeterminate.
UINT Check(HWND b) {
    return (UINT)SendMessageW(b, BM_GETCHECK, 0, 0);
}

} // namespace

// Three clicks are enough to tell the cycles apart: a two-state box gives 1, 0, 1, while a
// three-state box gives 1, 2, 0 and is back where it began.
TEST(Button, ClicksCycleTheCheckStatesOfEachKind) {
    HWND top = MakeParent();
    struct Case {
        DWORD style;
        std::vector<UINT> afterClicks; // check state after each of three clicks
    } cases[] = {
        {BS_AUTOCHECKBOX, {1, 0, 1}}, {BS_AUTO3STATE, {1, 2, 0}},
        {BS_CHECKBOX, {0, 0, 0}}, // manual: the parent decides
        {BS_PUSHBUTTON, {0, 0, 0}},   {BS_AUTOCHECKBOX | BS_PUSHLIKE, {1, 0, 1}},
    };
    int id = 200;
    for (auto& c : cases) {
        HWND b = Button(top, c.style, ++id);
        ClearLog();
        for (UINT expected : c.afterClicks) {
            ClickAt(b, 20, 12);
            EXPECT_EQ(Check(b), expected) << std::hex << c.style;
        }
        // All five kinds report each click, including those whose check state stays at 0.
        EXPECT_EQ(Commands(b), (std::vector<int>{BN_CLICKED, BN_CLICKED, BN_CLICKED})) << std::hex << c.style;
        DestroyWindow(b);
    }
}

TEST(Button, PressReleasedOutsideIsNoClickAndPressedStateFollowsTheMouse) {
    HWND top = MakeParent();
    HWND b = Button(top, BS_AUTOCHECKBOX);
    ClearLog();
    MouseAt(b, 10, 10, MouseAction::Down);
    Pump();
    EXPECT_TRUE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    EXPECT_EQ(GetFocus(), b);
    // The button is still pressed and holds the mouse capture, so it hears of the move although x
    // = 300 is beyond its right edge.
    MouseAt(b, 300, 10, MouseAction::Move);
    Pump();
    EXPECT_FALSE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    MouseAt(b, 10, 10, MouseAction::Move);
    Pump();
    EXPECT_TRUE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    MouseAt(b, 300, 10, MouseAction::Up);
    Pump();
    // The capture has to be given up on release even when no click results; otherwise later mouse
    // input would keep going to this button.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Check(b), 0u);
    EXPECT_TRUE(Commands(b).empty());
}

TEST(Button, AutoRadiosKeepOneCheckPerGroupAndTheTabStopWithIt) {
    HWND top = MakeParent();
    // WS_GROUP opens a group that runs through the following siblings up to the next WS_GROUP, so
    // creation order matters: a, b and c belong together, and d starts another group.
    HWND a = Button(top, BS_AUTORADIOBUTTON | WS_GROUP, 1, {10, 10, 100, 30});
    HWND b = Button(top, BS_AUTORADIOBUTTON, 2, {10, 40, 100, 60});
    HWND c = Button(top, BS_AUTORADIOBUTTON, 3, {10, 70, 100, 90});
    HWND d = Button(top, BS_AUTORADIOBUTTON | WS_GROUP, 4, {10, 100, 100, 120}); // next group
    // Checking d before the clicks shows that a choice in the first group leaves the second group
    // alone.
    SendMessageW(d, BM_SETCHECK, BST_CHECKED, 0);
    ClickAt(a, 5, 5);
    ClickAt(c, 5, 5);
    EXPECT_EQ(Check(a), 0u);
    EXPECT_EQ(Check(b), 0u);
    EXPECT_EQ(Check(c), 1u);
    EXPECT_EQ(Check(d), 1u);
    // The click on a came first, so its missing tab stop shows that the click on c moved the style
    // and did not merely add it.
    EXPECT_FALSE(GetWindowLongW(a, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(GetWindowLongW(c, GWL_STYLE) & WS_TABSTOP);
    // Clicking the checked one again still reports the click.
    ClearLog();
    ClickAt(c, 5, 5);
    EXPECT_EQ(Commands(c), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(Check(c), 1u);
}

// An unsupported value is lowered to the highest state the kind has: 2 becomes 1 on a two-state
// box, and 7 becomes 2 on a three-state one. Push buttons and group boxes stay at 0.
TEST(Button, CheckMessagesClampToTheKindAndIgnorePushButtons) {
    HWND top = MakeParent();
    struct Case {
        DWORD style;
        WPARAM set;
        UINT got;
    } cases[] = {
        {BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED}, {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTO3STATE, 7, BST_INDETERMINATE},         {BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},   {BS_GROUPBOX, BST_CHECKED, BST_UNCHECKED},
    };
    for (auto& c : cases) {
        HWND b = Button(top, c.style);
        SendMessageW(b, BM_SETCHECK, c.set, 0);
        EXPECT_EQ(Check(b), c.got) << std::hex << c.style;
        DestroyWindow(b);
    }
}

TEST(Button, SpaceKeyAndBmClickClick) {
    HWND top = MakeParent();
    HWND b = Button(top, BS_AUTOCHECKBOX);
    // Injected keys go to the focused window, so the button needs the focus before the space key
    // is sent.
    SetFocus(b);
    ClearLog();
    InjectKey(VK_SPACE, true);
    Pump();
    // Key down only presses the button; the check changes on key up, as it does with the mouse.
    EXPECT_TRUE(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    InjectKey(VK_SPACE, false);
    Pump();
    EXPECT_EQ(Check(b), 1u);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(b), 0u);
    EXPECT_EQ(Commands(b), (std::vector<int>{BN_CLICKED, BN_CLICKED}));
    // A disabled button cannot be clicked.
    EnableWindow(b, FALSE);
    // A click would have turned the check from 0 to 1, so a remaining 0 proves that it was
    // refused.
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(Check(b), 0u);
}

TEST(Button, DoubleClicksNotifyOnlyForTheKindsThatSayIt) {
    HWND top = MakeParent();
    struct Case {
        DWORD style;
        std::vector<int> codes;
    } cases[] = {
        {BS_PUSHBUTTON, {BN_CLICKED, BN_CLICKED}},
        {BS_PUSHBUTTON | BS_NOTIFY, {BN_SETFOCUS, BN_HILITE, BN_UNHILITE, BN_CLICKED, BN_DOUBLECLICKED}},
        {BS_RADIOBUTTON, {BN_CLICKED, BN_DOUBLECLICKED}},
        {BS_OWNERDRAW, {BN_CLICKED, BN_DOUBLECLICKED}},
    };
    int id = 300;
    for (auto& c : cases) {
        HWND b = Button(top, c.style, ++id);
        // Moving the focus to the parent makes the first press bring it back, which is what yields
        // BN_SETFOCUS in the BS_NOTIFY case. It happens before ClearLog so that the move itself is
        // not counted.
        SetFocus(top);
        ClearLog();
        DoubleClickAt(b, 20, 10);
        // A plain push button treats the second press as another click, whereas the other three
        // kinds end with BN_DOUBLECLICKED.
        EXPECT_EQ(Commands(b), c.codes) << std::hex << c.style;
        DestroyWindow(b);
    }
}

TEST(Button, OwnerDrawnButtonsDrawThroughTheParentWithTheirState) {
    HWND top = MakeParent();
    std::vector<DRAWITEMSTRUCT> draws;
    // The hook answers WM_DRAWITEM alone and is installed before the button exists, so the first
    // paint is caught too.
    Hook() = [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m != WM_DRAWITEM) return std::nullopt;
        auto* d = (DRAWITEMSTRUCT*)l;
        // The structure is the sender's and lasts only for the message, so a copy is kept for the
        // checks below.
        draws.push_back(*d);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(d->hDC, &d->rcItem, red);
        DeleteObject(red);
        return TRUE;
    };
    HWND b = Button(top, BS_OWNERDRAW, 77);
    UpdateWindow(top);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back().CtlType, (UINT)ODT_BUTTON);
    EXPECT_EQ(draws.back().CtlID, 77u);
    EXPECT_EQ(draws.back().hwndItem, b);
    EXPECT_EQ(draws.back().itemState & ODS_SELECTED, 0u);
    MouseAt(b, 10, 10, MouseAction::Down);
    Pump();
    EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
    EXPECT_TRUE(draws.back().itemState & ODS_FOCUS);
    MouseAt(b, 10, 10, MouseAction::Up);
    Pump();
    EXPECT_FALSE(draws.back().itemState & ODS_SELECTED);
    // Red at this point shows that what the parent drew really ends up on the button's surface.
    Rendered img(b);
    EXPECT_EQ(img.At(50, 12), RGB(255, 0, 0));
}

TEST(Button, PaintsTheClassicLook) {
    HWND top = MakeParent();
    HWND def = Button(top, BS_DEFPUSHBUTTON, 1, {10, 10, 110, 35});
    HWND check = Button(top, BS_AUTOCHECKBOX, 2, {10, 50, 110, 70}, u"Check");
    HWND group = Button(top, BS_GROUPBOX, 3, {150, 10, 300, 100}, u"Group");
    {
        Rendered img(def);
        EXPECT_EQ(img.At(0, 0), RGB(0, 0, 0));       // the default button's black frame
        EXPECT_EQ(img.At(1, 1), RGB(255, 255, 255)); // raised edge
        EXPECT_EQ(img.At(50, 20), GetSysColor(COLOR_3DFACE));
    }
    // The box is 13 pixels square and centred in the 20-pixel-high button: (20 - 13) / 2 rounds
    // down to 3, giving rows 3 to 15.
    RECT box{0, 3, 13, 16};
    {
        Rendered img(check);
        // With no black in the empty box, black pixels counted after BM_SETCHECK can only come
        // from the tick.
        EXPECT_EQ(img.Count(box, RGB(0, 0, 0)), 0);
    }
    SendMessageW(check, BM_SETCHECK, BST_CHECKED, 0);
    {
        Rendered img(check);
        EXPECT_GT(img.Count(box, RGB(0, 0, 0)), 5); // the tick
    }
    // A group box lets clicks through to what lies under it.
    POINT inside = ClientPointOnScreen(group, 70, 60);
    EXPECT_EQ(WindowFromPoint(inside), top);
}

TEST(Button, ImagesAndStyleChanges) {
    HWND top = MakeParent();
    HWND b = Button(top, BS_PUSHBUTTON | BS_BITMAP, 1, {10, 10, 60, 60});
    HBITMAP bmp = CreateBitmap(16, 16, 1, 32, nullptr);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 16, 16};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(mem, &all, blue);
    // The bitmap is taken out of the memory DC before the button gets it, since a bitmap can be
    // selected into only one DC at a time.
    SelectObject(mem, old);
    // BM_SETIMAGE returns the previous image, which is 0 for a new button.
    EXPECT_EQ(SendMessageW(b, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)bmp), 0);
    EXPECT_EQ(SendMessageW(b, BM_GETIMAGE, IMAGE_BITMAP, 0), (LRESULT)bmp);
    EXPECT_EQ(SendMessageW(b, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    {
        Rendered img(b);
        // Centred in 50 by 50 pixels, the 16-pixel image starts at (50 - 16) / 2 = 17, so (25, 25)
        // falls inside it.
        EXPECT_EQ(img.At(25, 25), RGB(0, 0, 255));
    }
    // BM_SETSTYLE changes the kind and keeps the other style bits.
    SendMessageW(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(GetWindowLongW(b, GWL_STYLE) & (BS_TYPEMASK | BS_BITMAP), (LONG)(BS_DEFPUSHBUTTON | BS_BITMAP));
    EXPECT_EQ(SendMessageW(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    DeleteObject(blue);
    DeleteDC(mem);
    DeleteObject(bmp);
}

} // namespace ctl_button_test
