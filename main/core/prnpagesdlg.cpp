/*
 * Shows the page number in a modeless window and lets the user stop the printing.
 * PumpAndCheckAbort dispatches queued messages so that OnCancel can run, which sets m_bAborted,
 * notifies the target and destroys the window; SetPage then does nothing.
 */
#include "prnpagesdlg.h"

#include "decoderesource.h"

CPrnPagesDlg::CPrnPagesDlg(HWND target, HDC hdc, int savedState)
    : CDialog(IDD_PRINT_PAGES, nullptr), m_hTarget(target), m_hdc(hdc), m_nSavedState(savedState) {
    ZodovMDIDecodeResourcesLinked();
}

BOOL CPrnPagesDlg::Create(CWnd* pParent) {
    if (!CDialog::Create(IDD_PRINT_PAGES, pParent)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPrnPagesDlg::SetPage(int page) {
    if (!GetSafeHwnd()) return;
    CString text;
    text.Format(u"%d", page);
    SetDlgItemText(IDC_PRINT_PAGE, text);
}

BOOL CPrnPagesDlg::PumpAndCheckAbort() {
    MSG msg;
    // Tested again before each message, because the last one may have run OnCancel.
    while (!m_bAborted && GetSafeHwnd() && ::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Already taken from the queue, so it is posted again for the outer message loop.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        if (!::IsDialogMessageW(m_hWnd, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    return m_bAborted;
}

void CPrnPagesDlg::OnCancel() {
    m_bAborted = TRUE;
    if (m_hTarget) ::PostMessageW(m_hTarget, WM_PRINT_ABORTED, (WPARAM)m_hdc, (LPARAM)m_nSavedState);
    DestroyWindow();
}

// The device context is not deleted here.
void AbortPrintJob(HDC hdc, int savedState) {
    if (!hdc) return;
    ::EndPage(hdc);
    ::AbortDoc(hdc);
    ::RestoreDC(hdc, savedState);
}
