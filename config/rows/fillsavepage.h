// A grid page that fills its grid from the block and saves it back: its
// Transfer runs the base step, then Refill (FALSE) or SaveGrid (TRUE);
// the grid is the standard one; Enter and Escape do nothing. Refill is
// FillGrid followed by remembering every cell the fill wrote, so a save
// writes only the cells changed since (editedcells.h); a page that fills
// again after an edit calls Refill. Every end of an edit stores and fills
// again (ShowStored), whatever the page did in OnEndEditCell.
#pragma once

#include "hcfggridbasicdialog.h"

class CHcfgFillSavePage : public CHcfgGridBasicDialog {
public:
    void Transfer(BOOL bSave) override;
    void InitGrid() override;
    virtual void FillGrid() = 0;
    virtual void SaveGrid() = 0;
    void Refill();
    // SaveGrid, then Refill: after every end of an edit the cells show the
    // stored values in their rows' formats.
    void ShowStored() override;
    ~CHcfgFillSavePage() override;

protected:
    using CHcfgGridBasicDialog::CHcfgGridBasicDialog;
    void OnOK() override {}
    void OnCancel() override {}
};
