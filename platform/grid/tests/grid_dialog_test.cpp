// A grid in a dialog: made from the template by class name, attached by data
// exchange, and sharing the keyboard with the dialog manager.
#include "GridCtrl.h"
#include "mfc/ddx.h"
#include "mfc/dialog.h"
#include "testkit/testkit.h"
#include "ui/controls.h"
#include "ui/res_tables.h"

#include <gtest/gtest.h>

namespace tk = qx::testkit;

namespace {

enum { IDD_GRIDPAGE = 3301, IDC_NAME = 3302, IDC_TABLE = 3303 };

const qx::DialogItem kItems[] = {
    qx::EditText(IDC_NAME, 4, 4, 80, 12, WS_TABSTOP),
    qx::Control(u"", IDC_TABLE, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 4, 20, 200, 100),
    qx::DefPushButton(u"OK", IDOK, 150, 124, 50, 14, WS_TABSTOP),
};
const qx::DialogTemplate kPage{
    .style = WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .cx = 210,
    .cy = 142,
    .caption = u"Grid page",
    .items = kItems,
};
QX_RESOURCE(RT_DIALOG, IDD_GRIDPAGE, &kPage);

class CGridPage : public CDialog {
public:
    CGridCtrl m_Grid;
    int okCount = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_TABLE, m_Grid);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_Grid.SetRowCount(5);
        m_Grid.SetColumnCount(3);
        m_Grid.SetFixedRowCount(1);
        m_Grid.SetFixedColumnCount(1);
        m_Grid.SetHandleTabKey(FALSE);
        for (int r = 1; r < 5; ++r) m_Grid.SetItemText(r, 1, u"v");
        return TRUE;
    }
    void OnOK() override { ++okCount; }
};

TEST(GridDialog, TemplateGridIsAttachedAndSharesTheKeyboard) {
    CGridPage page;
    ASSERT_TRUE(page.Create(IDD_GRIDPAGE, nullptr));
    ASSERT_EQ(page.m_Grid.GetSafeHwnd(), page.GetDlgItem(IDC_TABLE)->GetSafeHwnd());
    EXPECT_EQ(CWnd::FromHandlePermanent(page.m_Grid.m_hWnd), &page.m_Grid);
    EXPECT_EQ(page.m_Grid.GetRowCount(), 5);

    // Tab from the edit box reaches the grid; arrows then move inside it.
    page.GetDlgItem(IDC_NAME)->SetFocus();
    tk::PressKey(VK_TAB);
    ASSERT_EQ(CWnd::GetFocus(), &page.m_Grid);
    page.m_Grid.SetFocusCell(1, 1);
    tk::PressKey(VK_DOWN);
    EXPECT_EQ(page.m_Grid.GetFocusCell(), CCellID(2, 1));
    EXPECT_EQ(CWnd::GetFocus(), &page.m_Grid);

    // Enter inside the in-place editor ends the edit, not the dialog.
    tk::TypeText(u"w");
    HWND edit = tk::FindByClass(u"Edit", page.m_Grid.m_hWnd);
    ASSERT_NE(edit, nullptr);
    tk::PressKey(VK_RETURN);
    tk::Pump();
    EXPECT_EQ(page.m_Grid.GetItemText(2, 1), CString(u"w"));
    EXPECT_EQ(page.okCount, 0);
    EXPECT_EQ(CWnd::GetFocus(), &page.m_Grid);

    // The grid leaves Tab to the dialog when told to.
    tk::PressKey(VK_TAB);
    EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(IDOK));
    page.DestroyWindow();
}

// Tab in the editor of a dialog's grid's last cell, and Shift+Tab in its
// first cell's, leave the grid as the keys do without an editor, keeping
// the typed text.
TEST(GridDialog, TabPastTheGridsEndsLeavesItAsWithoutAnEditor) {
    CGridPage page;
    ASSERT_TRUE(page.Create(IDD_GRIDPAGE, nullptr));
    struct Case {
        int row, col;
        UINT modifiers;
        int to; // the control that has the focus then
    } const cases[] = {{4, 2, 0, IDOK}, {1, 1, tk::kShift, IDC_NAME}};
    for (const Case& c : cases)
        for (const bool editing : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.row << "," << c.col << (editing ? " editing" : ""));
            page.m_Grid.SetFocus();
            page.m_Grid.SetFocusCell(c.row, c.col);
            if (editing) {
                tk::TypeText(u"x");
                ASSERT_TRUE(page.m_Grid.IsItemEditing(c.row, c.col));
            }
            tk::PressKey(VK_TAB, c.modifiers);
            tk::Pump();
            EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(c.to));
            EXPECT_FALSE(page.m_Grid.IsItemEditing(c.row, c.col));
            EXPECT_EQ(page.m_Grid.GetFocusCell(), CCellID(c.row, c.col));
            if (editing) {
                EXPECT_EQ(page.m_Grid.GetItemText(c.row, c.col), CString(u"x"));
            }
        }
    page.DestroyWindow();
}

} // namespace
