/*
 * Moves values between block and grid; each fill here goes through Refill, so the cells are
 * remembered before the next save compares them.
 */
#include "fillsavepage.h"

#include "editedcells.h"

void CHcfgFillSavePage::Transfer(BOOL bSave) {
    CHcfgGridBasicDialog::Transfer(bSave);
    if (bSave)
        SaveGrid();
    else
        Refill();
}

void CHcfgFillSavePage::InitGrid() {
    InitStandardGrid();
}

void CHcfgFillSavePage::Refill() {
    FillGrid();
    HcfgRememberGrid(m_Grid);
    m_bStoredShown = true;
}

void CHcfgFillSavePage::ShowStored() {
    if (!m_pBlock || !m_Grid.GetSafeHwnd()) return;
    SaveGrid();
    Refill();
}

CHcfgFillSavePage::~CHcfgFillSavePage() {
    // The texts are keyed by address, which a later grid may reuse.
    HcfgForgetGrid(m_Grid);
}
