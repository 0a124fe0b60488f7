/*
 * Drives modeless progress windows through messages: step messages advance the bar, a close
 * message destroys the window, and a missing message turns it into a notice that stays until it is
 * accepted. The bar is attached while the dialog initialises, so SetRange has to follow Create.
 * The derived windows differ in what cancelling does.
 */
#include "exporthmptocsvprogress.h"

#include "uploadprogress.h"

void ExportHmpToCsvResourcesLinked();

BEGIN_MESSAGE_MAP(CProgressWindowBase, CDialog)
ON_MESSAGE(WM_PROGRESS_STEP, OnStepMsg)
ON_MESSAGE(WM_PROGRESS_CLOSE, OnCloseMsg)
ON_MESSAGE(WM_PROGRESS_MISSING, OnMissingMsg)
ON_BN_CLICKED(IDC_PROGRESS_ACCEPT, OnAccept)
END_MESSAGE_MAP()

BOOL CProgressWindowBase::Create(CWnd* pParent) {
    ExportHmpToCsvResourcesLinked();
    return CDialog::Create(m_nTemplate, pParent);
}

BOOL CProgressWindowBase::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bar.SubclassDlgItem(IDC_PROGRESS_BAR, this);
    m_strStatus.LoadString(m_nStatusText);
    SetDlgItemText(IDC_PROGRESS_STATUS, m_strStatus);
    SetDlgItemText(IDC_PROGRESS_ERROR, m_strError);
    return TRUE;
}

void CProgressWindowBase::SetRange(int count) {
    // Before the bar is attached there is no control to set, and the range is not remembered for
    // later.
    if (!m_bar.m_hWnd) return;
    m_bar.SetRange32(0, count);
    m_bar.SetStep(1);
}

void CProgressWindowBase::Step() {
    if (m_bar.m_hWnd) m_bar.StepIt();
}

void CProgressWindowBase::ShowButton(UINT id, BOOL bShow) {
    if (CWnd* w = GetDlgItem(id)) {
        w->EnableWindow(bShow);
        w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    }
}

LRESULT CProgressWindowBase::OnStepMsg(WPARAM, LPARAM) {
    Step();
    return 0;
}

LRESULT CProgressWindowBase::OnCloseMsg(WPARAM, LPARAM) {
    DestroyWindow();
    return 0;
}

LRESULT CProgressWindowBase::OnMissingMsg(WPARAM wParam, LPARAM) {
    // Accept takes the place of cancel, and wParam supplies the number for the loaded format text.
    ShowButton(IDCANCEL, FALSE);
    ShowButton(IDC_PROGRESS_ACCEPT, TRUE);
    CString format;
    format.LoadString(IDS_UPLOAD_MISSING);
    m_strError.Format(format, (int)wParam);
    SetDlgItemText(IDC_PROGRESS_ERROR, m_strError);
    return 0;
}

void CProgressWindowBase::OnAccept() {
    DestroyWindow();
}

BOOL CExportHmpToCsvProgress::OnInitDialog() {
    CProgressWindowBase::OnInitDialog();
    ShowButton(IDCANCEL, FALSE);
    return TRUE;
}

void CUploadProgress::OnCancel() {
    // The owner hears of the cancel before the window is destroyed; without an owner the window
    // just closes.
    if (m_pOwner) m_pOwner->CancelUpload();
    DestroyWindow();
}
