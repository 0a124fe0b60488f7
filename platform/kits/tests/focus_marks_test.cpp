// Every control that can take the keys shows that it has them with a real
// focus mark (a dotted frame, or an edit field's caret), and shows none once
// the keys went to another control: each kind on the screen as last painted
// (buttons, flat kit buttons with only "..." or an icon, a raised kit
// button, check boxes and radio buttons with and without text, list and
// combo items, tree items with and without a selection, a grid's focus
// cell, an edit field, an editable combo box, a tab strip).
#include "kits_test_support.h"

#include "GridCtrl.h"
#include "kits/btnst.h"
#include "testkit/focus_marks.h"
#include "mfc/ddx.h"
#include "ui/commctrl_views.h"

#include <string>
#include <vector>

namespace tk = qx::testkit;

namespace focus_marks_test {
namespace {

enum {
    IDC_PUSH = 5301,
    IDC_CHECK,
    IDC_BARE_CHECK,
    IDC_RADIO,
    IDC_LIST,
    IDC_DROPLIST,
    IDC_TREE,
    IDC_SELECTED_TREE,
    IDC_FLAT,
    IDC_GRID,
    IDC_FLAT_ICON,
    IDC_RAISED,
    IDC_EDIT,
    IDC_EDIT_COMBO,
    IDC_TABS,
    IDC_ELSEWHERE,
};

const qx::DialogItem kItems[] = {
    qx::PushButton(u"Sauveg. Log", IDC_PUSH, 5, 5, 60, 14, WS_TABSTOP),
    qx::Control(u"Scroll automatic", IDC_CHECK, u"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 22, 80, 10),
    qx::Control(u"", IDC_BARE_CHECK, u"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 5, 36, 12, 10),
    qx::Control(u"Fenêtre Trace", IDC_RADIO, u"Button", BS_AUTORADIOBUTTON | WS_TABSTOP, 5, 50, 80, 10),
    qx::Control(u"", IDC_LIST, u"ListBox", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 5, 64, 80, 40),
    qx::Control(u"", IDC_DROPLIST, u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 5, 108, 80, 60),
    qx::Control(u"", IDC_TREE, WC_TREEVIEW, WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 95,
                5, 80, 50),
    qx::Control(u"", IDC_SELECTED_TREE, WC_TREEVIEW,
                WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_SHOWSELALWAYS, 95, 60, 80, 50),
    qx::PushButton(u"...", IDC_FLAT, 95, 115, 16, 14, WS_TABSTOP),
    qx::Control(u"", IDC_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 185, 5, 120, 60),
    qx::PushButton(u"", IDC_FLAT_ICON, 115, 115, 19, 16, WS_TABSTOP),
    qx::PushButton(u"Info", IDC_RAISED, 140, 115, 40, 16, WS_TABSTOP),
    qx::Control(u"Marie", IDC_EDIT, u"Edit", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 185, 70, 80, 12),
    qx::Control(u"", IDC_EDIT_COMBO, u"ComboBox", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 185, 88, 80, 60),
    qx::Control(u"", IDC_TABS, WC_TABCONTROL, WS_TABSTOP, 5, 135, 120, 20),
    qx::PushButton(u"Fermer", IDC_ELSEWHERE, 185, 115, 50, 14, WS_TABSTOP),
};

class CMarksDlg : public CDialog {
public:
    CButtonST m_flat, m_flatIcon, m_raised;
    CGridCtrl m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_FLAT, m_flat);
        DDX_Control(pDX, IDC_FLAT_ICON, m_flatIcon);
        DDX_Control(pDX, IDC_RAISED, m_raised);
        DDX_Control(pDX, IDC_GRID, m_grid);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_grid.SetRowCount(3);
        m_grid.SetColumnCount(3);
        m_grid.SetFixedRowCount(1);
        m_grid.SetFixedColumnCount(1);
        m_grid.SetFocusCell(1, 1);
        for (const char16_t* s : {u"Ethernet", u"VDSL", u"ADSL"}) {
            ::SendDlgItemMessageW(m_hWnd, IDC_LIST, LB_ADDSTRING, 0, (LPARAM)s);
            ::SendDlgItemMessageW(m_hWnd, IDC_DROPLIST, CB_ADDSTRING, 0, (LPARAM)s);
        }
        ::SendDlgItemMessageW(m_hWnd, IDC_DROPLIST, CB_SETCURSEL, 1, 0);
        ::SendDlgItemMessageW(m_hWnd, IDC_EDIT_COMBO, CB_ADDSTRING, 0, (LPARAM)u"/home/marie/");
        ::SendDlgItemMessageW(m_hWnd, IDC_EDIT_COMBO, CB_SETCURSEL, 0, 0);
        m_flatIcon.SetIcon(::LoadIconW(nullptr, IDI_INFORMATION));
        m_raised.SetFlat(FALSE);
        for (const char16_t* s : {u"ADSL", u"VDSL"}) {
            TCITEMW tab{};
            tab.mask = TCIF_TEXT;
            tab.pszText = (LPWSTR)s;
            ::SendDlgItemMessageW(m_hWnd, IDC_TABS, TCM_INSERTITEMW, 9, (LPARAM)&tab);
        }
        for (int id : {IDC_TREE, IDC_SELECTED_TREE}) {
            TVINSERTSTRUCTW ins{};
            ins.hParent = TVI_ROOT;
            ins.hInsertAfter = TVI_LAST;
            ins.item.mask = TVIF_TEXT;
            ins.item.pszText = (LPWSTR)u"Profil 1";
            HTREEITEM first = (HTREEITEM)::SendDlgItemMessageW(m_hWnd, id, TVM_INSERTITEMW, 0, (LPARAM)&ins);
            ins.item.pszText = (LPWSTR)u"Profil 2";
            ::SendDlgItemMessageW(m_hWnd, id, TVM_INSERTITEMW, 0, (LPARAM)&ins);
            if (id == IDC_SELECTED_TREE)
                ::SendDlgItemMessageW(m_hWnd, id, TVM_SELECTITEM, TVGN_CARET, (LPARAM)first);
        }
        return TRUE;
    }
};

// The marks the screen shows on the control now, as last painted.
size_t MarksOn(HWND control) {
    tk::Pump();
    return tk::ShownFocusMarksOn(control).size();
}

TEST(FocusMarks, EveryKindOfControlShowsOneMarkWithTheKeysAndNoneAfter) {
    qx::DialogTemplate tmpl{
        .style = WS_POPUP | WS_CAPTION | WS_VISIBLE, .cx = 320, .cy = 160, .items = kItems};
    CMarksDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&tmpl, nullptr));
    tk::Pump();
    const struct {
        int id;
        const char* kind;
    } controls[] = {
        {IDC_PUSH, "push button"},
        {IDC_CHECK, "check box"},
        {IDC_BARE_CHECK, "check box without text"},
        {IDC_RADIO, "radio button"},
        {IDC_LIST, "list box item"},
        {IDC_DROPLIST, "combo box item"},
        {IDC_TREE, "tree without a selection"},
        {IDC_SELECTED_TREE, "tree item"},
        {IDC_FLAT, "flat kit button"},
        {IDC_FLAT_ICON, "flat kit button with an icon alone"},
        {IDC_RAISED, "raised kit button"},
        {IDC_GRID, "grid focus cell"},
        {IDC_EDIT, "edit field's caret"},
        {IDC_EDIT_COMBO, "editable combo box's caret"},
        {IDC_TABS, "tab strip"},
    };
    HWND elsewhere = GetDlgItem(dlg.m_hWnd, IDC_ELSEWHERE);
    SetFocus(elsewhere);
    for (const auto& c : controls) {
        HWND control = GetDlgItem(dlg.m_hWnd, c.id);
        ASSERT_NE(control, nullptr) << c.kind;
        EXPECT_EQ(MarksOn(control), 0u) << "a " << c.kind << " shows a focus mark before it has the keys";
        SetFocus(control);
        ASSERT_TRUE(GetFocus() == control || IsChild(control, GetFocus())) << c.kind;
        EXPECT_EQ(MarksOn(control), 1u) << "a " << c.kind << " with the keys";
        EXPECT_EQ(tk::FocusMarkProblem(), "") << c.kind << " with the keys";
        SetFocus(elsewhere);
        EXPECT_EQ(MarksOn(control), 0u) << "a " << c.kind << " keeps its focus mark after the keys left";
        EXPECT_EQ(tk::FocusMarkProblem(), "") << c.kind << " after the keys left";
    }
    dlg.DestroyWindow();
}

// The check itself: a colour change is no mark, a dotted frame is one, and
// two of them on the screen are a fault.
TEST(FocusMarks, OnlyADottedFrameOrACaretCountsAsAMark) {
    qx::DialogTemplate tmpl{
        .style = WS_POPUP | WS_CAPTION | WS_VISIBLE, .cx = 320, .cy = 160, .items = kItems};
    CMarksDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&tmpl, nullptr));
    HWND list = GetDlgItem(dlg.m_hWnd, IDC_LIST), push = GetDlgItem(dlg.m_hWnd, IDC_PUSH);
    SetFocus(GetDlgItem(dlg.m_hWnd, IDC_ELSEWHERE));
    ::SendMessageW(list, LB_SETCURSEL, 1, 0);
    EXPECT_EQ(MarksOn(list), 0u) << "a selected item without the keys";
    // A selection colour painted over the list: still no mark.
    HDC dc = GetDC(list);
    RECT band{2, 2, 60, 14};
    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    EXPECT_EQ(MarksOn(list), 0u) << "a selection colour";
    // A dotted frame drawn on the list is a mark, and a second one beside
    // the focus button's makes two.
    SetFocus(push);
    DrawFocusRect(dc, &band);
    ReleaseDC(list, dc);
    EXPECT_EQ(MarksOn(list), 1u);
    EXPECT_NE(tk::FocusMarkProblem(), "");
    InvalidateRect(list, nullptr, TRUE);
    EXPECT_EQ(MarksOn(list), 0u);
    EXPECT_EQ(tk::FocusMarkProblem(), "");
    // A mark only on a window without the keys is a fault too.
    RECT pr{0, 0, 0, 0};
    GetClientRect(push, &pr);
    InflateRect(&pr, -3, -3);
    SetFocus(nullptr);
    tk::Pump();
    EXPECT_EQ(tk::ShownFocusMarks().size(), 0u);
    dc = GetDC(push);
    DrawFocusRect(dc, &pr);
    ReleaseDC(push, dc);
    EXPECT_NE(tk::FocusMarkProblem(), "") << "a mark on a window without the keys";
    dlg.DestroyWindow();
}

} // namespace
} // namespace focus_marks_test
