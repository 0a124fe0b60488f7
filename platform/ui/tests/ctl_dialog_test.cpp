// The controls inside a dialog from a template: the classes are there for any
// module (also by the predefined class numbers), and the dialog manager's
// keys reach them as on Windows: Tab selects an edit's text, arrows move
// among radio buttons, Enter in a dropped combo box closes the list instead
// of pressing the default button, and a multi-line edit keeps Enter only
// with ES_WANTRETURN.
#include "ctl_test_support.h"

#include "testkit/testkit.h"

namespace tk = qx::testkit;

namespace {

enum { IDC_NAME = 301, IDC_NOTES, IDC_KIND, IDC_RADIO1, IDC_RADIO2, IDC_RADIO3, IDC_LIST, IDC_SPEED };

int g_okClicks = 0;

INT_PTR CALLBACK FormProc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_INITDIALOG) {
        HWND kind = GetDlgItem(dlg, IDC_KIND);
        for (const char16_t* s : {u"ISDN", u"ADSL", u"VDSL"})
            SendMessageW(kind, CB_ADDSTRING, 0, (LPARAM)s);
        SetDlgItemTextW(dlg, IDC_NAME, u"line one");
        CheckRadioButton(dlg, IDC_RADIO1, IDC_RADIO3, IDC_RADIO1);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wp) == IDOK) {
        ++g_okClicks;
        return TRUE;
    }
    return FALSE;
}

const qx::DialogItem kItems[] = {
    qx::EditText(IDC_NAME, 7, 7, 100, 12, ES_AUTOHSCROLL | WS_GROUP),
    qx::Control(u"", IDC_NOTES, MAKEINTATOM(qx::kClassEdit), ES_MULTILINE | WS_BORDER | WS_TABSTOP, 7, 23,
                100, 30),
    qx::Control(u"", IDC_KIND, u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 7, 57, 100, 60),
    qx::AutoRadioButton(u"One", IDC_RADIO1, 120, 7, 50, 10, WS_GROUP | WS_TABSTOP),
    qx::AutoRadioButton(u"Two", IDC_RADIO2, 120, 19, 50, 10),
    qx::AutoRadioButton(u"Three", IDC_RADIO3, 120, 31, 50, 10),
    qx::Control(u"", IDC_LIST, MAKEINTATOM(qx::kClassListBox), LBS_NOTIFY | WS_BORDER | WS_GROUP, 120, 45, 50,
                30),
    qx::Control(u"", IDC_SPEED, MAKEINTATOM(qx::kClassScrollBar), SBS_HORZ, 120, 80, 50, 10),
    qx::DefPushButton(u"OK", IDOK, 7, 90, 50, 14, WS_GROUP),
    qx::PushButton(u"Cancel", IDCANCEL, 60, 90, 50, 14),
};

const qx::DialogTemplate kForm{.style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
                               .x = 20,
                               .y = 20,
                               .cx = 180,
                               .cy = 110,
                               .caption = u"Line",
                               .typeface = u"MS Shell Dlg",
                               .items = kItems};

class DialogControls : public ::testing::Test {
protected:
    void SetUp() override {
        g_okClicks = 0;
        dlg = CreateDialogIndirectParamW(nullptr, &kForm, nullptr, FormProc, 0);
        ASSERT_TRUE(dlg);
        tk::Pump();
    }
    void TearDown() override {
        if (IsWindow(dlg)) DestroyWindow(dlg);
    }
    HWND Item(int id) { return GetDlgItem(dlg, id); }
    std::u16string ClassOf(int id) {
        WCHAR buf[32] = {};
        GetClassNameW(Item(id), buf, 32);
        return buf;
    }
    HWND dlg = nullptr;
};

} // namespace

TEST_F(DialogControls, TemplatesMakeTheControlsByNameAndByNumber) {
    EXPECT_EQ(ClassOf(IDC_NAME), u"Edit");
    EXPECT_EQ(ClassOf(IDC_NOTES), u"Edit");
    EXPECT_EQ(ClassOf(IDC_LIST), u"ListBox");
    EXPECT_EQ(ClassOf(IDC_SPEED), u"ScrollBar");
    EXPECT_EQ(tk::Text(Item(IDC_NAME)), u"line one");
    EXPECT_EQ(tk::CheckState(Item(IDC_RADIO1)), BST_CHECKED);
    // The dialog's font reached the controls.
    EXPECT_EQ(SendMessageW(Item(IDC_NAME), WM_GETFONT, 0, 0), SendMessageW(dlg, WM_GETFONT, 0, 0));
}

TEST_F(DialogControls, TabSelectsEditTextAndArrowsWalkTheRadios) {
    SetFocus(Item(IDC_RADIO1));
    tk::PressKey(VK_DOWN);
    EXPECT_EQ(GetFocus(), Item(IDC_RADIO2));
    EXPECT_EQ(tk::CheckState(Item(IDC_RADIO2)), BST_CHECKED);
    EXPECT_EQ(tk::CheckState(Item(IDC_RADIO1)), BST_UNCHECKED);
    SetFocus(Item(IDC_KIND));
    tk::PressKey(VK_TAB, tk::kShift); // back to the multi-line edit, back again to the name
    tk::PressKey(VK_TAB, tk::kShift);
    EXPECT_EQ(GetFocus(), Item(IDC_NAME));
    DWORD a = 9, b = 9;
    SendMessageW(Item(IDC_NAME), EM_GETSEL, (WPARAM)&a, (LPARAM)&b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 8u);
    tk::TypeText(u"x");
    EXPECT_EQ(tk::Text(Item(IDC_NAME)), u"x");
}

TEST_F(DialogControls, EnterClosesADroppedListAndOtherwisePressesTheDefaultButton) {
    SetFocus(Item(IDC_KIND));
    tk::PressKey(VK_F4);
    ASSERT_TRUE(SendMessageW(Item(IDC_KIND), CB_GETDROPPEDSTATE, 0, 0));
    tk::PressKey(VK_DOWN);
    tk::PressKey(VK_RETURN);
    EXPECT_FALSE(SendMessageW(Item(IDC_KIND), CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(tk::Text(Item(IDC_KIND)), u"ISDN");
    EXPECT_EQ(g_okClicks, 0);
    tk::PressKey(VK_RETURN);
    EXPECT_EQ(g_okClicks, 1);
    // A multi-line edit without ES_WANTRETURN leaves Enter to the dialog too.
    tk::Click(Item(IDC_NOTES));
    tk::TypeText(u"ab");
    tk::PressKey(VK_RETURN);
    EXPECT_EQ(g_okClicks, 2);
    EXPECT_EQ(tk::Text(Item(IDC_NOTES)), u"ab");
}
