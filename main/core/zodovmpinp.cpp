/*
 * Runs the modal prompt for a new name: Run seeds m_strName, each edit copies the control's text
 * back into it and refreshes the counter, and the caller's string changes only on IDOK.
 */
#include "zodovmpinp.h"

void ZodovDlgMPResourcesLinked();

BEGIN_MESSAGE_MAP(CZodovMPInp, CDialog)
ON_EN_CHANGE(IDC_MP_INPUT_NAME, OnNameChange)
END_MESSAGE_MAP()

int CZodovMPInp::Run(CString& name, int maxLen) {
    ZodovDlgMPResourcesLinked();
    m_nMaxLen = maxLen < 0 ? 0 : maxLen;
    m_strName = name;
    const int result = (int)DoModal();
    // EM_LIMITTEXT restrains typing and pasting but does not shorten text already set, so a
    // starting name above the limit is cut here.
    if (result == IDOK) name = m_strName.Left(m_nMaxLen);
    return result;
}

BOOL CZodovMPInp::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_MP_INPUT_NAME, m_strName);
    SendDlgItemMessage(IDC_MP_INPUT_NAME, EM_LIMITTEXT, WPARAM(m_nMaxLen), 0);
    // The date option of the template is not offered.
    for (UINT id : {IDC_MP_INPUT_DATE, IDC_MP_INPUT_PLUS})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    ShowCounter();
    return TRUE;
}

void CZodovMPInp::ShowCounter() {
    m_strCounter.Format(u"%d/%d", m_strName.GetLength(), m_nMaxLen);
    SetDlgItemText(IDC_MP_INPUT_COUNTER, m_strCounter);
}

void CZodovMPInp::OnNameChange() {
    GetDlgItemText(IDC_MP_INPUT_NAME, m_strName);
    ShowCounter();
}

void CZodovMPInp::OnOK() {
    // Reads the control again so that the emptiness check sees its current text.
    GetDlgItemText(IDC_MP_INPUT_NAME, m_strName);
    // An empty name is no name: the button does nothing.
    if (m_strName.IsEmpty()) return;
    CDialog::OnOK();
}
