/*
 * Steps a user through a book of addresses held as a working copy, one address on screen at a
 * time. DoSelect fills the copy, runs the modal loop and copies it back only when the dialog ends
 * with IDOK. In between, the navigation handlers call Store before they change m_nIndex and Show
 * after it, so edits land in the address they were typed for.
 */
#include "customerselection.h"

#include "mpentry.h"
#include "mppageresource.h"

BEGIN_MESSAGE_MAP(CCustomerSelection, CDialog)
ON_BN_CLICKED(IDC_MP_CUST_FIRST, OnFirst)
ON_BN_CLICKED(IDC_MP_CUST_PREV, OnPrevious)
ON_BN_CLICKED(IDC_MP_CUST_NEXT, OnNext)
ON_BN_CLICKED(IDC_MP_CUST_LAST, OnLast)
ON_BN_CLICKED(IDC_MP_CUST_FROM_MP, OnFromProtocol)
ON_BN_CLICKED(IDC_MP_CUST_SAVE, OnSave)
END_MESSAGE_MAP()

CCustomerSelection::CCustomerSelection(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCustomerSelection::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MP_CUST_HEADING, m_strHeading);
    DDX_Text(pDX, IDC_MP_CUST_LINE1, m_astrField[0]);
    DDX_Text(pDX, IDC_MP_CUST_LINE2, m_astrField[1]);
    DDX_Text(pDX, IDC_MP_CUST_LINE3, m_astrField[2]);
    DDX_Text(pDX, IDC_MP_CUST_LINE4, m_astrField[3]);
}

BOOL CCustomerSelection::OnInitDialog() {
    CDialog::OnInitDialog();
    Show();
    return TRUE;
}

void CCustomerSelection::Store() {
    UpdateData(TRUE);
    for (int line = 0; line < kLines; ++line)
        m_astrBook[line * kAddresses + m_nIndex] =
            m_astrField[line].IsEmpty() ? CString(u"\n") : m_astrField[line];
}

void CCustomerSelection::Show() {
    // The zeroed buffer leaves an empty heading if the string cannot be loaded.
    WCHAR format[64] = {};
    ::LoadStringW(MpResourceHandle(), IDS_MP_CUSTOMER_ADDRESS, format, 64);
    m_strHeading.Format(format, m_nIndex + 1);
    for (int line = 0; line < kLines; ++line)
        m_astrField[line] = m_astrBook[line * kAddresses + m_nIndex];
    UpdateData(FALSE);
}

void CCustomerSelection::OnFirst() {
    Store();
    m_nIndex = 0;
    Show();
}

void CCustomerSelection::OnPrevious() {
    Store();
    if (m_nIndex >= 1) {
        --m_nIndex;
        Show();
    }
}

void CCustomerSelection::OnNext() {
    Store();
    if (m_nIndex < kAddresses - 1) {
        ++m_nIndex;
        Show();
    }
}

void CCustomerSelection::OnLast() {
    Store();
    m_nIndex = kAddresses - 1;
    Show();
}

// Changes only the fields on screen; the book takes them at the next Store, so a cancel before
// that drops them.
void CCustomerSelection::OnFromProtocol() {
    for (int line = 0; line < kLines; ++line)
        m_astrField[line] = m_astrProtocol[line];
    UpdateData(FALSE);
}

void CCustomerSelection::OnSave() {
    Store();
    m_nResult = kSaved;
    EndDialog(IDOK);
}

void CCustomerSelection::OnOK() {
    // "Assume": keep the book and take the address shown.
    Store();
    m_nResult = kAssumed;
    EndDialog(IDOK);
}

int CCustomerSelection::DoSelect(CString* book, int* index, const CString* protocolLines) {
    for (int i = 0; i < kAddresses * kLines; ++i)
        m_astrBook[i] = book ? book[i] : CString();
    for (int line = 0; line < kLines; ++line)
        m_astrProtocol[line] = protocolLines ? protocolLines[line] : CString();
    m_nIndex = 0;
    m_nResult = kCancelled;
    const INT_PTR ended = DoModal();
    if (ended == IDOK && book)
        for (int i = 0; i < kAddresses * kLines; ++i)
            book[i] = m_astrBook[i];
    // Written after a cancel too, so only the return value tells the outcomes apart.
    if (index) *index = m_nIndex;
    return ended == IDOK ? m_nResult : kCancelled;
}
