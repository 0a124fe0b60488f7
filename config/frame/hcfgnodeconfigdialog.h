// The page of a configuration root: who made the configuration (tester
// model, serial number, software version, country), where it is stored
// (file name, date, size) in a read-only grid, and its comment, which is
// stored as the image's text item.
#pragma once

#include "hcfgnodedialog.h"

#include "GridCtrl.h"

class CHxcfgConfigWrap;

class CHcfgNodeConfigDialog : public CHcfgNodeDialog {
public:
    enum { IDD = 133 };
    enum : int { IDC_COMMENT = 1012, IDC_INFO_GRID = 1019 };

    explicit CHcfgNodeConfigDialog(CWnd* pParent);
    ~CHcfgNodeConfigDialog() override;

    void Transfer(BOOL bSave) override;
    // The rows of the grid from the image's device information and file.
    void FillGrid();

    CString m_strComment;
    CGridCtrl m_Grid;
    CHxcfgConfigWrap* m_pConfig = nullptr; // the node's working copy

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()
};
