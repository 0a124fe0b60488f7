// CPrnPagesDlg: the modeless window that shows the page being printed while
// decodings print, and lets the user abort with Escape.
#pragma once

#include <afxwin.h>

// Posted to the printing view when the user aborts: wParam the printer
// device context, lParam its saved state (SaveDC).
#define WM_PRINT_ABORTED (WM_USER + 33)

class CPrnPagesDlg : public CDialog {
public:
    // target gets WM_PRINT_ABORTED with hdc and savedState.
    CPrnPagesDlg(HWND target, HDC hdc, int savedState);
    BOOL Create(CWnd* pParent);
    void SetPage(int page);
    BOOL Aborted() const { return m_bAborted; }
    // Handles the messages queued for the dialog (the printing loop runs on
    // the same thread); TRUE when the user has aborted.
    BOOL PumpAndCheckAbort();

protected:
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override {}

private:
    HWND m_hTarget;
    HDC m_hdc;
    int m_nSavedState;
    BOOL m_bAborted = FALSE;
};

// What the view does on WM_PRINT_ABORTED: ends the page, aborts the
// document and restores the device context's state.
void AbortPrintJob(HDC hdc, int savedState);
