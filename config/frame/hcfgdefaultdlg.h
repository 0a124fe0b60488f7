// The options page shown in the editor's right pane while no node page is:
// the configuration directory and the tree option, each a history combo box
// kept under the editor's registry key. The tree learns of a new choice
// through the combos' notify messages.
#pragma once

#include "hcfgnodedialog.h"
#include "historycombo.h"

#include "kits/btnst.h"

#define HCFG_OPTIONS_KEY u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\3.44.0\\CHcfgDefaultDlg"
#define HCFG_OPTIONS_PATH u"CHcfgDefaultDlg.m_Path"
#define HCFG_OPTIONS_TREE_OPTION u"CHcfgDefaultDlg.m_TreeOption"

class CHcfgDefaultDlg : public CHcfgNodeDialog {
public:
    enum { IDD = 131 };
    enum : int { IDC_TREE_OPTION = 1004, IDC_BROWSE = 1006, IDC_DIRECTORY = 1011 };

    explicit CHcfgDefaultDlg(CWnd* pParent);

    // The page edits nothing: the combos store their histories themselves.
    void Transfer(BOOL) override {}
    // The browse button's work once a folder is chosen.
    void ChooseFolder(const CString& folder);

    CButtonST m_Browse;
    CFileDropComboBox m_Path;
    CStringDropComboBox m_TreeOption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnBrowse();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
