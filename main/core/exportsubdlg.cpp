#include "exportsubdlg.h"

#include "decoderesource.h"

BEGIN_MESSAGE_MAP(CExportSubDlg, CDialog)
ON_EN_CHANGE(IDC_EXPORT_FIRST, OnRangeEdited)
ON_EN_CHANGE(IDC_EXPORT_LAST, OnRangeEdited)
END_MESSAGE_MAP()

CExportSubDlg::CExportSubDlg(CWnd* pParent) : CDialog(IDD_EXPORT_SUB, pParent) {
    ZodovMDIDecodeResourcesLinked();
}

void CExportSubDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_EXPORT_ALL, m_nChoice);
    DDX_Text(pDX, IDC_EXPORT_FIRST, m_strFirst);
    DDX_Text(pDX, IDC_EXPORT_LAST, m_strLast);
}

BOOL CExportSubDlg::OnInitDialog() {
    // Filling the edits is no typing.
    m_bFilling = true;
    CDialog::OnInitDialog();
    m_bFilling = false;
    return TRUE;
}

void CExportSubDlg::OnRangeEdited() {
    if (m_bFilling) return;
    CheckRadioButton(IDC_EXPORT_ALL, IDC_EXPORT_RANGE, IDC_EXPORT_RANGE);
}

int CExportSubDlg::Run(int& first, int& last, BOOL marked) {
    m_strFirst.Format(u"%d", first);
    m_strLast.Format(u"%d", last);
    m_nChoice = marked ? 1 : 0;
    const int result = (int)DoModal();
    // The choice counts whatever ended the dialog; without OK the controls
    // were not read, so the choice is the one it started with.
    if (m_nChoice == 2) {
        first = _ttoi(m_strFirst);
        last = _ttoi(m_strLast);
    } else if (m_nChoice == 0) {
        first = last = 0;
    }
    return result;
}
