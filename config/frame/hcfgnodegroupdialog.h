// The page of a group: one read-only row per child with its title, "*"
// behind the modified ones; a double-click or Enter on a row selects that
// child in the tree and puts the focus on its page.
#pragma once

#include "hcfggridbasicdialog.h"
#include "hcfgtreenode.h"

class CHcfgNodeGroupDialog : public CHcfgGridBasicDialog {
public:
    enum : UINT { WM_JUMP_TO_CHILD = WM_USER + 1 };

    CHcfgNodeGroupDialog(CWnd* pParent, const CString& title);

    void InitGrid() override;
    // The grid is read-only: nothing to store.
    void OnEndEditCell(int, int) override {}
    void Transfer(BOOL bSave) override;
    // Selects the child of the grid's selected row in the tree.
    void JumpToSelectedChild();

    CString m_strTitle;
    CHcfgNodeList* m_pChildren = nullptr; // the group node's list

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
