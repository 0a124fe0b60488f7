/*
 * Shows a group's children as grid rows and turns a choice of row into a selection in the tree.
 * The link between the two is position: row 0 is the heading, so row n stands for list entry n -
 * 1. Transfer fills the rows from m_pChildren, which must be set before it, and a double-click or
 * Enter ends in JumpToSelectedChild, which maps the row back.
 */
#include "hcfgnodegroupdialog.h"

#include "hcfgframeresource.h"
#include "hcfgtreectrl.h"

CHcfgNodeGroupDialog::CHcfgNodeGroupDialog(CWnd* pParent, const CString& title)
    : CHcfgGridBasicDialog(pParent), m_strTitle(title) {}

BOOL CHcfgNodeGroupDialog::OnInitDialog() {
    CHcfgGridBasicDialog::OnInitDialog();
    // FALSE tells the dialog manager that it must not set the focus itself.
    return FALSE;
}

void CHcfgNodeGroupDialog::InitGrid() {
    m_Grid.SetEditable(FALSE);
    m_Grid.SetColumnCount(1);
    m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(0);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetSingleRowSelection(TRUE);
    // Tab goes on to the page's next input, not along the rows.
    m_Grid.SetHandleTabKey(FALSE);
    CString name;
    name.LoadString(IDS_HCFG_GRID_NAME);
    m_Grid.SetItemText(0, 0, name);
    FitGridToPage();
}

void CHcfgNodeGroupDialog::Transfer(BOOL bSave) {
    if (bSave || !m_pChildren || !m_Grid.GetSafeHwnd()) return;
    // The heading plus one row per child: three children give four rows.
    m_Grid.SetRowCount(1 + (int)m_pChildren->GetCount());
    int row = 1;
    for (POSITION pos = m_pChildren->GetHeadPosition(); pos; ++row) {
        CHcfgTreeNode* child = m_pChildren->GetNext(pos);
        CString text;
        // A null entry still takes a row, left blank, so the rows after it keep matching their
        // list positions.
        if (child) {
            child->GetText(text);
            if (child->IsModified()) text += u"*";
        }
        m_Grid.SetItemText(row, 0, text);
    }
    FitGridToPage();
    m_Grid.Invalidate();
}

// Stops here instead of going on to CDialog::OnOK, which would end the dialog.
void CHcfgNodeGroupDialog::OnOK() {
    JumpToSelectedChild();
}

LRESULT CHcfgNodeGroupDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Posted, not called, so the grid finishes its double-click handling first; the notification
    // itself still goes on to the base class.
    if (message == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR*>(lParam)->code == NM_DBLCLK)
        PostMessage(WM_JUMP_TO_CHILD);
    if (message == WM_JUMP_TO_CHILD) {
        JumpToSelectedChild();
        return 0;
    }
    return CHcfgGridBasicDialog::WindowProc(message, wParam, lParam);
}

void CHcfgNodeGroupDialog::JumpToSelectedChild() {
    if (!m_pChildren || !m_Grid.GetSafeHwnd()) return;
    const CCellRange range = m_Grid.GetSelectedCellRange();
    // A selection of several rows counts as its topmost one; the heading selects nothing.
    if (!range.IsValid() || range.GetMinRow() < 1) return;
    // Row 3 is list index 2. An index past the end gives a null position and so no jump.
    POSITION pos = m_pChildren->FindIndex(range.GetMinRow() - 1);
    CHcfgTreeNode* child = pos ? m_pChildren->GetAt(pos) : nullptr;
    // Selecting the child destroys this page: the tree does it once this
    // page's message is done.
    if (child && child->m_pTree && child->m_pTree->GetSafeHwnd()) child->m_pTree->PostSelectNode(child);
}
