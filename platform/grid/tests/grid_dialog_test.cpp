// A grid in a dialog: made from the template by class name, attached by data
// exchange, and sharing the keyboard with the dialog manager.
#include "GridCtrl.h"
#include "mfc/ddx.h"
#include "mfc/dialog.h"
#include "testkit/testkit.h"
#include "ui/controls.h"
#include "ui/res_tables.h"
#include "win/codepage.h"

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
    bool boxShortTexts = false;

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
    // With boxShortTexts, a box about every text shorter than two
    // characters, as a configuration page tells about a text it fills up.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
        if (boxShortTexts && nm && nm->hdr.code == GVN_ENDLABELEDIT &&
            m_Grid.GetItemText(nm->iRow, nm->iColumn).GetLength() < 2) {
            MessageBox(u"String is too short!", u"Grid page", MB_OK);
            m_Grid.SetItemText(nm->iRow, nm->iColumn, u"90");
        }
        return CDialog::OnNotify(wParam, lParam, pResult);
    }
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

    // Tab after Enter goes on to the next cell's editor; past the grid's
    // last cell the grid leaves Tab to the dialog when told to.
    tk::PressKey(VK_TAB);
    EXPECT_EQ(page.m_Grid.GetFocusCell(), CCellID(2, 2));
    EXPECT_TRUE(page.m_Grid.IsItemEditing(2, 2));
    tk::PressKey(VK_ESCAPE);
    tk::Pump();
    page.m_Grid.SetFocusCell(4, 2);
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

// Tab and Shift+Tab with no editor open (after Enter) go on as they do in an
// editor: the next value typed lands in the next (previous) cell, or, past
// the grid's ends, outside the grid; never in the cell just left. A box
// about the text (its key releases go to the box) changes nothing.
TEST(GridDialog, TabAfterEnterGoesOnAsInAnEditor) {
    CGridPage page;
    ASSERT_TRUE(page.Create(IDD_GRIDPAGE, nullptr));
    page.boxShortTexts = true;
    struct Case {
        int row, col;
        UINT modifiers;
        const char16_t* typed; // the value entered before Tab; short ones bring a box
        int toRow, toCol;      // the cell the next value lands in; -1: none, the focus on control to
        int to = 0;
    } const cases[] = {
        {2, 1, 0, u"ab", 2, 2},          {2, 2, 0, u"ab", 3, 1},
        {3, 1, tk::kShift, u"ab", 2, 2}, {2, 1, tk::kShift, u"ab", 1, 2},
        {4, 2, 0, u"ab", -1, -1, IDOK},  {1, 1, tk::kShift, u"ab", -1, -1, IDC_NAME},
        {4, 2, 0, u"a", -1, -1, IDOK},   {1, 1, tk::kShift, u"a", -1, -1, IDC_NAME},
        {2, 1, tk::kShift, u"a", 1, 2},
    };
    for (const Case& c : cases)
        for (const bool enter : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.row << "," << c.col << (c.modifiers ? " shift " : " ")
                                            << qx::ToUtf8(c.typed) << (enter ? " enter" : ""));
            for (int r = 1; r < 5; ++r)
                for (int col = 1; col < 3; ++col)
                    page.m_Grid.SetItemText(r, col, u"vv");
            page.m_Grid.SetFocus();
            page.m_Grid.SetFocusCell(c.row, c.col);
            tk::MessageBoxSeen box;
            if (c.typed[1] == 0) tk::AnswerMessageBox(IDOK, &box);
            tk::TypeText(c.typed);
            if (enter) {
                tk::PressKey(VK_RETURN);
                tk::Pump();
                ASSERT_FALSE(page.m_Grid.IsItemEditing(c.row, c.col));
            }
            tk::PressKey(VK_TAB, c.modifiers);
            tk::Pump();
            tk::TypeText(u"7");
            tk::Pump();
            const CString left = page.m_Grid.GetItemText(c.row, c.col);
            EXPECT_EQ(box.seen, c.typed[1] == 0);
            EXPECT_EQ(left, CString(box.seen ? u"90" : c.typed)) << "the next value went into the cell left";
            if (c.toRow >= 0) {
                EXPECT_EQ(page.m_Grid.GetFocusCell(), CCellID(c.toRow, c.toCol));
                ASSERT_TRUE(page.m_Grid.IsItemEditing(c.toRow, c.toCol));
                EXPECT_EQ(tk::Text(tk::FindByClass(u"Edit", page.m_Grid.m_hWnd)), u"7");
                tk::PressKey(VK_ESCAPE);
                tk::Pump();
            } else {
                EXPECT_EQ(CWnd::GetFocus(), page.GetDlgItem(c.to));
                EXPECT_FALSE(page.m_Grid.IsItemEditing(c.row, c.col));
            }
            tk::Reset();
        }
    page.DestroyWindow();
}

} // namespace
