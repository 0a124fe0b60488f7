// The page of an access, interface or ISDN block with a dialog of its own
// whose fields are not described: the unknown-block page's caption line
// (block id and total length) and hexadecimal view, here read-only. Nothing
// on the page changes the block.
#pragma once

#include "rubunkdialog.h"

class CAccessViewPage : public CRubUnkDialog {
public:
    CAccessViewPage(UINT nIDTemplate, CWnd* pParent) : CRubUnkDialog(nIDTemplate, pParent) {}

    // FALSE shows the block again; TRUE changes nothing.
    void Transfer(BOOL bSave) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
};
