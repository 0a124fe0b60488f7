// Keyboard navigation in a dialog made from a template: Tab and Shift+Tab
// over the tab stops, arrows inside WS_GROUP groups, Enter and Esc, the
// default push button following the focus, and mnemonics.
#include "dlg_test_support.h"

#include <commctrl.h>

#include <algorithm>

using namespace dlgtest;
namespace kit = qx::testkit;

namespace {

constexpr int kNavId = 320;
enum { kLabel = 100, kName = 101, kRed = 110, kGreen = 111, kBlue = 112, kCheck = 120, kApply = 130, kHidden = 131,
       kOff = 132 };

const qx::DialogItem kNavItems[] = {
    qx::Control(u"&Name:", kLabel, kStatic, WS_GROUP, 7, 9, 30, 8),
    qx::Control(u"", kName, kEdit, WS_TABSTOP, 40, 7, 80, 12),
    qx::Control(u"&Red", kRed, kButton, 9 | WS_GROUP | WS_TABSTOP, 7, 25, 40, 10),
    qx::Control(u"&Green", kGreen, kButton, 9, 7, 37, 40, 10),
    qx::Control(u"&Blue", kBlue, kButton, 9, 7, 49, 40, 10),
    qx::Control(u"&Check", kCheck, kButton, 3 | WS_GROUP | WS_TABSTOP, 60, 25, 50, 10),
    qx::Control(u"OK", IDOK, kButton, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 7, 65, 40, 14),
    qx::Control(u"Cancel", IDCANCEL, kButton, BS_PUSHBUTTON | WS_TABSTOP, 50, 65, 40, 14),
    qx::Control(u"&Apply", kApply, kButton, BS_PUSHBUTTON | WS_TABSTOP, 93, 65, 40, 14),
    // Hidden and disabled tab stops are passed over.
    {.className = kButton, .text = u"&Hidden", .id = kHidden, .style = WS_CHILD | WS_TABSTOP, .cx = 10, .cy = 10},
    qx::Control(u"&Off", kOff, kButton, WS_TABSTOP | WS_DISABLED, 100, 7, 20, 10),
};
const qx::DialogTemplate kNav{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
    .x = 30,
    .y = 30,
    .cx = 140,
    .cy = 85,
    .caption = u"Navigation",
    .items = kNavItems,
};
QX_DIALOG(kNavId, kNav);

struct NavTest : DialogTest {
    HWND dlg = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        dlg = Own(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kNavId), nullptr, RecordingDlgProc, 0));
        ASSERT_NE(dlg, nullptr);
        kit::Pump();
    }
    int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
    UINT Kind(int id) { return (UINT)GetWindowLongW(GetDlgItem(dlg, id), GWL_STYLE) & 0x0F; }
};

} // namespace

TEST_F(NavTest, TabVisitsTheTabStopsInOrderBothWays) {
    ASSERT_EQ(FocusId(), kName); // the first tab stop has the focus
    // The edit got its text selected on the way in.
    EXPECT_EQ(Edit(GetDlgItem(dlg, kName)).selStart, 0);
    EXPECT_EQ(Edit(GetDlgItem(dlg, kName)).selEnd, -1);
    const int forward[] = {kRed, kCheck, IDOK, IDCANCEL, kApply, kName};
    for (int id : forward) {
        kit::PressKey(VK_TAB);
        EXPECT_EQ(FocusId(), id);
    }
    const int backward[] = {kApply, IDCANCEL, IDOK, kCheck, kRed, kName};
    for (int id : backward) {
        kit::PressKey(VK_TAB, kit::kShift);
        EXPECT_EQ(FocusId(), id);
    }
    EXPECT_TRUE(Edit(GetDlgItem(dlg, kName)).typed.empty()); // no tab character reached the edit
}

TEST_F(NavTest, ArrowsMoveInsideTheGroupAndCheckRadioButtons) {
    SetFocus(GetDlgItem(dlg, kRed));
    struct Step {
        UINT vk;
        int focus;
    } steps[] = {{VK_DOWN, kGreen}, {VK_RIGHT, kBlue}, {VK_DOWN, kRed}, {VK_UP, kBlue}, {VK_LEFT, kGreen}};
    for (auto& s : steps) {
        kit::PressKey(s.vk);
        EXPECT_EQ(FocusId(), s.focus);
        for (int id : {kRed, kGreen, kBlue}) EXPECT_EQ(IsDlgButtonChecked(dlg, id), id == s.focus ? 1u : 0u);
    }
    // A group of one keeps the focus.
    SetFocus(GetDlgItem(dlg, kCheck));
    kit::PressKey(VK_DOWN);
    EXPECT_EQ(FocusId(), kCheck);
    // The edit wants the arrows itself.
    SetFocus(GetDlgItem(dlg, kName));
    kit::PressKey(VK_DOWN);
    EXPECT_EQ(FocusId(), kName);
}

TEST_F(NavTest, EnterAndEscapeSendTheirCommands) {
    struct Case {
        int focus;
        UINT vk;
        int defId; // 0: the template's
        int command;
    } cases[] = {
        {kName, VK_RETURN, 0, IDOK},        // the default push button
        {IDCANCEL, VK_RETURN, 0, IDCANCEL}, // a focused push button is the default
        {kApply, VK_RETURN, 0, kApply},
        {kName, VK_RETURN, kApply, kApply}, // DM_SETDEFID moves the default
        {kCheck, VK_ESCAPE, 0, IDCANCEL},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.focus);
        SendMessageW(dlg, DM_SETDEFID, c.defId ? c.defId : IDOK, 0);
        SetFocus(GetDlgItem(dlg, c.focus));
        Rec().commands.clear();
        kit::PressKey(c.vk);
        ASSERT_EQ(Rec().commands.size(), 1u);
        EXPECT_EQ(Rec().commands[0].first, c.command);
        EXPECT_EQ(Rec().commands[0].second, BN_CLICKED);
    }
    // A disabled default button gives nothing.
    EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
    SendMessageW(dlg, DM_SETDEFID, IDOK, 0);
    SetFocus(GetDlgItem(dlg, kName));
    Rec().commands.clear();
    kit::PressKey(VK_RETURN);
    EXPECT_TRUE(Rec().commands.empty());
}

TEST_F(NavTest, DefaultLookFollowsTheFocusedPushButton) {
    EXPECT_EQ(Kind(IDOK), (UINT)BS_DEFPUSHBUTTON);
    SetFocus(GetDlgItem(dlg, IDOK));
    kit::PressKey(VK_TAB); // to Cancel
    EXPECT_EQ(Kind(IDCANCEL), (UINT)BS_DEFPUSHBUTTON);
    EXPECT_EQ(Kind(IDOK), (UINT)BS_PUSHBUTTON);
    kit::PressKey(VK_TAB); // to Apply
    EXPECT_EQ(Kind(kApply), (UINT)BS_DEFPUSHBUTTON);
    EXPECT_EQ(Kind(IDCANCEL), (UINT)BS_PUSHBUTTON);
    kit::PressKey(VK_TAB); // to the edit: the dialog's default comes back
    EXPECT_EQ(Kind(IDOK), (UINT)BS_DEFPUSHBUTTON);
    EXPECT_EQ(Kind(kApply), (UINT)BS_PUSHBUTTON);
}

TEST_F(NavTest, MnemonicsMoveTheFocusOrClick) {
    SetFocus(GetDlgItem(dlg, IDOK));
    kit::PressKey('G', kit::kAlt); // a radio button: focused and checked
    EXPECT_EQ(FocusId(), kGreen);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kGreen), 1u);
    kit::PressKey('N', kit::kAlt); // a label hands the focus to the control after it
    EXPECT_EQ(FocusId(), kName);
    Rec().commands.clear();
    kit::PressKey('A', kit::kAlt); // a push button is clicked
    ASSERT_EQ(Rec().commands.size(), 1u);
    EXPECT_EQ(Rec().commands[0].first, kApply);
    kit::PressKey('C', kit::kAlt); // a check box is focused and toggled
    EXPECT_EQ(FocusId(), kCheck);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), 1u);
    // Without Alt a letter is a mnemonic where the focus takes no characters...
    kit::TypeText(u"b");
    EXPECT_EQ(FocusId(), kBlue);
    // ...and text where it does.
    SetFocus(GetDlgItem(dlg, kName));
    kit::TypeText(u"cab");
    EXPECT_EQ(FocusId(), kName);
    EXPECT_EQ(Edit(GetDlgItem(dlg, kName)).typed, u"cab");
    // Hidden and disabled controls have no mnemonics.
    kit::PressKey('H', kit::kAlt);
    kit::PressKey('O', kit::kAlt);
    EXPECT_EQ(FocusId(), kName);
}

TEST_F(NavTest, FocusReturnsToTheLastControlOnReactivation) {
    HWND other = MakeFrame();
    SetFocus(GetDlgItem(dlg, kCheck));
    SetActiveWindow(other);
    EXPECT_NE(GetFocus(), GetDlgItem(dlg, kCheck));
    SetActiveWindow(dlg);
    EXPECT_EQ(FocusId(), kCheck);
    // WM_NEXTDLGCTL moves it as Tab would, or to a given control.
    SendMessageW(dlg, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(FocusId(), IDOK);
    SendMessageW(dlg, WM_NEXTDLGCTL, (WPARAM)GetDlgItem(dlg, kName), TRUE);
    EXPECT_EQ(FocusId(), kName);
}

TEST_F(NavTest, ModalDialogEndsWithTheKeys) {
    Rec().handler = [](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) return TRUE;
        if (m == WM_COMMAND) EndDialog(h, LOWORD(w));
        return m == WM_COMMAND;
    };
    kit::OnNextModal([](HWND) { kit::PressKey(VK_RETURN); });
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kNavId), nullptr, RecordingDlgProc, 0), IDOK);
    kit::OnNextModal([](HWND) { kit::PressKey(VK_TAB, kit::kShift); }); // to Apply
    kit::OnNextModal([](HWND) { kit::PressKey(VK_RETURN); });
    EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(kNavId), nullptr, RecordingDlgProc, 0), kApply);
}

// A combo box with an edit part, a button and an edit: Tab and Shift+Tab go
// round every one of them from the combo's edit part as from the combo.
namespace {
constexpr int kComboNavId = 321;
enum { kComboName = 140, kComboBox = 141, kBrowse = 142 };
const qx::DialogItem kComboNavItems[] = {
    qx::Control(u"", kComboName, kEdit, WS_TABSTOP, 7, 7, 80, 12),
    qx::ComboBox(kComboBox, 7, 25, 80, 60, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
    qx::PushButton(u"...", kBrowse, 90, 25, 20, 14),
};
const qx::DialogTemplate kComboNav{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
    .cx = 120,
    .cy = 50,
    .caption = u"Combo navigation",
    .items = kComboNavItems,
};
QX_DIALOG(kComboNavId, kComboNav);
} // namespace

TEST_F(DialogTest, TabGoesRoundFromAComboBoxsEditPart) {
    HWND dlg = Own(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kComboNavId), nullptr, RecordingDlgProc, 0));
    ASSERT_NE(dlg, nullptr);
    kit::Pump();
    const std::vector<HWND> controls = {GetDlgItem(dlg, kComboName), GetDlgItem(dlg, kComboBox),
                                        GetDlgItem(dlg, kBrowse)};
    ASSERT_NE(FindWindowExW(controls[1], nullptr, u"Edit", nullptr), nullptr) << "no edit part";
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
        SetFocus(controls[0]);
        const std::vector<HWND> expected =
            back ? std::vector<HWND>{controls[0], controls[2], controls[1], controls[0]}
                 : std::vector<HWND>{controls[0], controls[1], controls[2], controls[0]};
        EXPECT_EQ(kit::TabCycle(controls, back, 8), expected);
    }
}

// A dialog with a tab strip and a page (a DS_CONTROL child dialog) laid over
// it, the page's keys handed first to the page, as a class layer does for
// the window the keys are in: the dialog and its page are one round of Tab,
// Ctrl+Tab turns the strip, Escape and Enter reach the dialog from the page,
// and a control the shrunk dialog hides below its edge is passed over.
namespace {
constexpr int kPagedId = 322, kPageId = 323;
enum { kStripId = 150, kFirstBox = 151, kSecondBox = 152, kHiddenBox = 153, kLowBox = 154 };
const qx::DialogItem kPagedItems[] = {
    qx::Control(u"", kStripId, u"SysTabControl32", WS_TABSTOP, 5, 5, 150, 70),
    qx::Control(u"OK", IDOK, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 80, 40, 14),
    qx::Control(u"Cancel", IDCANCEL, kButton, BS_PUSHBUTTON | WS_TABSTOP, 50, 80, 40, 14),
    qx::Control(u"Low", kLowBox, kButton, 3 | WS_TABSTOP, 5, 110, 40, 10),
};
const qx::DialogTemplate kPaged{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .cx = 160,
    .cy = 125,
    .caption = u"Pages",
    .items = kPagedItems,
};
QX_DIALOG(kPagedId, kPaged);
const qx::DialogItem kPageItems[] = {
    qx::Control(u"First", kFirstBox, kButton, 3 | WS_TABSTOP, 5, 5, 50, 10),
    qx::Control(u"Second", kSecondBox, kButton, 3 | WS_TABSTOP, 5, 20, 50, 10),
    {.className = kButton, .text = u"Hidden", .id = kHiddenBox, .style = WS_CHILD | WS_TABSTOP | 3, .cx = 10,
     .cy = 10},
};
const qx::DialogTemplate kPage{.style = WS_CHILD | DS_CONTROL, .cx = 140, .cy = 40, .items = kPageItems};
QX_DIALOG(kPageId, kPage);

INT_PTR CALLBACK PageProc(HWND, UINT m, WPARAM, LPARAM) {
    return m == WM_INITDIALOG;
}

struct PagedTest : DialogTest {
    HWND dlg = nullptr, page = nullptr, strip = nullptr;
    void SetUp() override {
        DialogTest::SetUp();
        dlg = Own(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kPagedId), nullptr, RecordingDlgProc, 0));
        ASSERT_NE(dlg, nullptr);
        strip = GetDlgItem(dlg, kStripId);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        for (const char16_t* text : {u"One", u"Two", u"Three"}) {
            item.pszText = const_cast<LPWSTR>(text);
            SendMessageW(strip, TCM_INSERTITEMW, 3, (LPARAM)&item);
        }
        page = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(kPageId), dlg, PageProc, 0);
        ASSERT_NE(page, nullptr);
        RECT r;
        GetWindowRect(strip, &r);
        SendMessageW(strip, TCM_ADJUSTRECT, FALSE, (LPARAM)&r);
        MapWindowPoints(nullptr, dlg, (POINT*)&r, 2);
        // Above the strip in the z-order, as the programs place their pages.
        SetWindowPos(page, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_SHOWWINDOW);
        // The keys go first to the innermost dialog of the window they are for.
        kit::SetPreTranslate([](MSG& m) {
            for (HWND w = m.hwnd; w; w = GetParent(w))
                if (qx::ui::IsTemplateDialog(w)) return IsDialogMessageW(w, &m) != FALSE;
            return false;
        });
        SetFocus(strip);
        kit::Pump();
    }
    void TearDown() override {
        kit::SetPreTranslate(nullptr);
        DialogTest::TearDown();
    }
    int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
};
} // namespace

TEST_F(PagedTest, TheDialogAndItsPageAreOneRound) {
    // The strip, its page, then the rest, though the page lies above the
    // strip in the z-order.
    const int forward[] = {kFirstBox, kSecondBox, IDOK, IDCANCEL, kLowBox, kStripId};
    for (int id : forward) {
        kit::PressKey(VK_TAB);
        EXPECT_EQ(FocusId(), id);
    }
    const int backward[] = {kLowBox, IDCANCEL, IDOK, kSecondBox, kFirstBox, kStripId};
    for (int id : backward) {
        kit::PressKey(VK_TAB, kit::kShift);
        EXPECT_EQ(FocusId(), id);
    }
    // Shrunk over its lower part, the dialog hides a box: Tab passes it.
    RECT r;
    GetWindowRect(dlg, &r);
    RECT low;
    GetWindowRect(GetDlgItem(dlg, kLowBox), &low);
    SetWindowPos(dlg, nullptr, 0, 0, r.right - r.left, low.top - r.top, SWP_NOMOVE | SWP_NOZORDER);
    SetFocus(GetDlgItem(dlg, IDCANCEL));
    kit::PressKey(VK_TAB);
    EXPECT_EQ(FocusId(), kStripId);
    kit::PressKey(VK_TAB, kit::kShift);
    EXPECT_EQ(FocusId(), IDCANCEL);
}

TEST_F(PagedTest, EscapeAndEnterFromThePageReachTheDialog) {
    for (const UINT key : {VK_ESCAPE, VK_RETURN}) {
        SetFocus(GetDlgItem(page, kSecondBox));
        Rec().commands.clear();
        kit::PressKey(key);
        ASSERT_EQ(Rec().commands.size(), 1u);
        EXPECT_EQ(Rec().commands[0].first, key == VK_ESCAPE ? IDCANCEL : IDOK);
    }
}

TEST_F(PagedTest, CtrlTabAndCtrlPageKeysTurnTheStripRound) {
    struct Step {
        UINT vk, modifiers;
        int selected;
    } steps[] = {
        {VK_TAB, kit::kCtrl, 1},  {VK_TAB, kit::kCtrl, 2},  {VK_TAB, kit::kCtrl, 0}, // round from the last
        {VK_TAB, kit::kCtrl | kit::kShift, 2}, {VK_PRIOR, kit::kCtrl, 1}, {VK_NEXT, kit::kCtrl, 2},
    };
    for (const bool fromPage : {true, false}) {
        SCOPED_TRACE(fromPage ? "from a box of the page" : "from the strip");
        SendMessageW(strip, TCM_SETCURSEL, 0, 0);
        for (const Step& s : steps) {
            SetFocus(fromPage ? GetDlgItem(page, kFirstBox) : strip);
            Rec().messages.clear();
            kit::PressKey(s.vk, s.modifiers);
            EXPECT_EQ(SendMessageW(strip, TCM_GETCURSEL, 0, 0), s.selected);
            EXPECT_NE(std::find(Rec().messages.begin(), Rec().messages.end(), (UINT)WM_NOTIFY), Rec().messages.end())
                << "the dialog was not told";
        }
    }
    // Without the keys in a page or on the strip, the dialog's strip turns.
    SetFocus(GetDlgItem(dlg, IDOK));
    kit::PressKey(VK_NEXT, kit::kCtrl);
    EXPECT_EQ(SendMessageW(strip, TCM_GETCURSEL, 0, 0), 0);
}
