// CPrintDialog: the print and print setup dialogs with MFC's members. The
// object is attached to the dialog window while it runs (through the hook
// MFC installs; a caller's own hook may call HookProc first).
#pragma once
#pragma GCC visibility push(default)

#include "mfc/dialog.h"
#include "ui/commdlg.h"

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)

public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    INT_PTR DoModal() override;
    // The default printer without showing anything (PD_RETURNDEFAULT).
    BOOL GetDefaults();

    PRINTDLGW m_pd;

    HDC GetPrinterDC() const { return (m_pd.Flags & PD_RETURNDC) ? m_pd.hDC : nullptr; }
    // A new DC for the chosen printer (the caller deletes it); also kept in m_pd.hDC.
    HDC CreatePrinterDC();
    int GetCopies() const;
    BOOL PrintCollate() const;
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) ? TRUE : FALSE; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) ? TRUE : FALSE; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    LPDEVMODEW GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;

    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    CString DevName(int which) const;
};

#pragma GCC visibility pop
