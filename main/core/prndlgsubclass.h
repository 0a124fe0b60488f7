// CPrnDlgSubclass: the panel added above the buttons of the print dialog
// when a trace is printed: print mode (table, table and decoding, graph)
// and records per page.
#pragma once

#include <afxdlgs.h>
#include <afxwin.h>

class CPrnDlgSubclass : public CDialog {
public:
    CPrnDlgSubclass();
    ~CPrnDlgSubclass() override;

    // Runs the print dialog with the panel; IDCANCEL at once while another
    // panel is active. The dialog's flags gain PD_NOPAGENUMS, PD_RETURNDC,
    // PD_ENABLEPRINTHOOK, PD_ENABLESETUPHOOK, PD_USEDEVMODECOPIES and
    // PD_HIDEPRINTTOFILE.
    int Run(CPrintDialog& dlg, int selectedCount, int first, int last, BOOL decodeAvailable,
            BOOL graphAvailable);
    int GetRecordsPerPage() const { return m_nPerPage; }
    int GetPrintMode() const { return m_nMode; }

    static constexpr DWORD kFlags = 0x143108;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnTableOnly();
    afx_msg void OnWithDecode();
    afx_msg void OnGraph();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    static UINT_PTR CALLBACK Hook(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
    void Attach(HWND printDialog);
    void EnableSlider(BOOL enable);

    static CPrnDlgSubclass* s_pActive;
    LPPRINTHOOKPROC m_pfnSavedHook = nullptr;
    int m_nMode = -1;
    int m_nPerPage = 3;
    int m_nSelected = 0;
    int m_nFirst = 0;
    int m_nLast = 0;
    BOOL m_bDecode = FALSE;
    BOOL m_bGraph = FALSE;
};
