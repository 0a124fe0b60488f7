// The page of an access, interface or ISDN block with a dialog of its own
// whose fields are not described: its template holds the unknown-block
// page's caption line (block id and total length) and hexadecimal view,
// here read-only. Nothing on the page changes the block.
#pragma once

#include "hcfgnodedialog.h"

#include "kits/hex_edit.h"

class CAccessViewPage : public CHcfgRbrcNodeDialog {
public:
    enum : int { IDC_CAPTION = 1007, IDC_HEXVIEW = 1010 };

    CAccessViewPage(UINT nIDTemplate, CWnd* pParent) : CHcfgRbrcNodeDialog(nIDTemplate, pParent) {}

    // FALSE shows the block again; TRUE changes nothing.
    void Transfer(BOOL bSave) override;

    CStatic m_Caption;
    CHexEditBase m_HexView;
    CString m_strCaption;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
