#include "fillsavepage.h"

void CHcfgFillSavePage::Transfer(BOOL bSave) {
    CHcfgGridBasicDialog::Transfer(bSave);
    if (bSave)
        SaveGrid();
    else
        FillGrid();
}

void CHcfgFillSavePage::InitGrid() {
    InitStandardGrid();
}
