/*
 * Keeps the hexadecimal view read-only and refills it from the block unless saving.
 */
#include "accessviewpage.h"

BOOL CAccessViewPage::OnInitDialog() {
    CRubUnkDialog::OnInitDialog();
    m_HexView.SetReadonly(TRUE);
    return FALSE;
}

void CAccessViewPage::Transfer(BOOL bSave) {
    if (bSave || !m_HexView.GetSafeHwnd()) return;
    ShowBlock();
}
