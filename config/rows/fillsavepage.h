// A grid page that fills its grid from the block and saves it back: its
// Transfer runs the base step, then FillGrid (FALSE) or SaveGrid (TRUE);
// the grid is the standard one; Enter and Escape do nothing.
#pragma once

#include "hcfggridbasicdialog.h"

class CHcfgFillSavePage : public CHcfgGridBasicDialog {
public:
    void Transfer(BOOL bSave) override;
    void InitGrid() override;
    virtual void FillGrid() = 0;
    virtual void SaveGrid() = 0;

protected:
    using CHcfgGridBasicDialog::CHcfgGridBasicDialog;
    void OnOK() override {}
    void OnCancel() override {}
};
