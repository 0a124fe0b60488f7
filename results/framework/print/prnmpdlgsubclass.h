// The selection panel placed inside the print dialog: the printable parts
// of the protocol to choose from, and whether the attachment is printed.
#pragma once

#include "print/mpprintparts.h"

#include <afxdlgs.h>

#include <vector>

#pragma GCC visibility push(default)

enum {
    IDD_MP_PRINT_PANEL = 7541,
    IDC_MP_PRINT_PARTS = 7436,
    IDC_MP_PRINT_PARTS_LABEL = 7437,
    IDC_MP_PRINT_ATTACHMENT = 7487,
};

class CPrnMPDlgSubclass : public CDialog {
public:
    CPrnMPDlgSubclass(CPrintDialog& printDialog, std::vector<tagPrintPart>& parts, BOOL& attachment);
    ~CPrnMPDlgSubclass() override;

    // Runs the application's print dialog with the panel inside; IDCANCEL
    // at once while another panel is open.
    static INT_PTR DoPrintDialog(CPrintDialog* pPD, std::vector<tagPrintPart>& parts, BOOL& attachment);
    BOOL CreateInside(HWND printDialog);
    void EnableSelection(BOOL enable);

    CListBox m_wndParts;
    CStatic m_wndLabel;
    CButton m_wndAttachment;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static UINT_PTR CALLBACK PrintDlgHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    CPrintDialog& m_printDialog;
    std::vector<tagPrintPart>& m_parts;
    BOOL& m_bAttachment;
    LPPRINTHOOKPROC m_pfnStoredHook = nullptr;
    static CPrnMPDlgSubclass* s_pOpen;
};

// Moves a dialog's control down by distance pixels, keeping its size.
void MoveControlDown(HWND dialog, int control, int distance);

#pragma GCC visibility pop
