/*
 * Runs the print dialog with an extra selection panel inside it. DoPrintDialog installs a hook,
 * the hook creates the panel when the print dialog initializes, and the user's choices go back
 * into the caller's parts and attachment flag when the panel's window is destroyed. The static
 * s_pOpen links the hook to the current panel, so it must be set before the dialog runs.
 */
#include "prnmpdlgsubclass.h"

#include <algorithm>

#include <afxwin.h>

CPrnMPDlgSubclass* CPrnMPDlgSubclass::s_pOpen = nullptr;

BEGIN_MESSAGE_MAP(CPrnMPDlgSubclass, CDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CPrnMPDlgSubclass::CPrnMPDlgSubclass(CPrintDialog& printDialog, std::vector<tagPrintPart>& parts,
                                     BOOL& attachment)
    : CDialog(IDD_MP_PRINT_PANEL), m_printDialog(printDialog), m_parts(parts), m_bAttachment(attachment) {}

CPrnMPDlgSubclass::~CPrnMPDlgSubclass() {
    if (s_pOpen == this) s_pOpen = nullptr;
}

// Window rectangles come in screen coordinates, but a child is positioned in its parent's client
// coordinates, hence the conversion.
void MoveControlDown(HWND dialog, int control, int distance) {
    HWND item = ::GetDlgItem(dialog, control);
    if (!item) return;
    RECT r{};
    ::GetWindowRect(item, &r);
    POINT topLeft{r.left, r.top};
    ::ScreenToClient(dialog, &topLeft);
    ::SetWindowPos(item, nullptr, topLeft.x, topLeft.y + distance, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

INT_PTR CPrnMPDlgSubclass::DoPrintDialog(CPrintDialog* pPD, std::vector<tagPrintPart>& parts,
                                         BOOL& attachment) {
    // The hook finds its panel through the one static pointer, so a second dialog at the same time
    // is refused.
    if (!pPD || s_pOpen) return IDCANCEL;
    CPrnMPDlgSubclass panel(*pPD, parts, attachment);
    s_pOpen = &panel;
    panel.m_pfnStoredHook = pPD->m_pd.lpfnPrintHook;
    pPD->m_pd.lpfnPrintHook = PrintDlgHookProc;
    pPD->m_pd.lCustData = reinterpret_cast<LPARAM>(&panel);
    pPD->m_pd.Flags |= PD_HIDEPRINTTOFILE | PD_USEDEVMODECOPIESANDCOLLATE | PD_ENABLESETUPHOOK |
                       PD_ENABLEPRINTHOOK | PD_RETURNDC | PD_NOPAGENUMS;
    CWinApp* app = AfxGetApp();
    const INT_PTR result = app ? app->DoPrintDialog(pPD) : pPD->DoModal();
    // The caller's dialog object outlives the local panel, so its earlier hook goes back and the
    // pointer to the panel is cleared.
    pPD->m_pd.lpfnPrintHook = panel.m_pfnStoredHook;
    pPD->m_pd.lCustData = 0;
    s_pOpen = nullptr;
    return result;
}

UINT_PTR CALLBACK CPrnMPDlgSubclass::PrintDlgHookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CPrnMPDlgSubclass* panel = s_pOpen;
    // The hook that was there before sees each message first, and its result is what the dialog
    // gets.
    const UINT_PTR result =
        panel && panel->m_pfnStoredHook ? panel->m_pfnStoredHook(hWnd, message, wParam, lParam) : 0;
    if (!panel) return result;
    if (message == WM_INITDIALOG) panel->CreateInside(hWnd);
    // A high word of 0 is a button click: rad2 is the dialog's Selection choice, rad1 is All.
    if (message == WM_COMMAND && HIWORD(wParam) == 0) {
        if (LOWORD(wParam) == rad2) panel->EnableSelection(TRUE);
        if (LOWORD(wParam) == rad1) panel->EnableSelection(FALSE);
    }
    return result;
}

BOOL CPrnMPDlgSubclass::CreateInside(HWND printDialog) {
    if (!printDialog || !Create(IDD_MP_PRINT_PANEL, CWnd::FromHandle(printDialog))) return FALSE;
    CRect own;
    GetWindowRect(&own);
    // With a panel 140 high, h is 150: a Cancel button at 300 moves to 450, and the panel's top
    // becomes 450 - 5 - 150 = 295. The buttons must therefore move before Cancel's position is
    // read.
    const int h = own.Height() + 10;
    CRect dialog, before;
    ::GetWindowRect(printDialog, &dialog);
    ::GetClientRect(printDialog, &before);
    // A panel wider than the dialog widens it, so that all of it shows.
    const int wider = std::max(0, own.Width() - before.Width());
    ::SetWindowPos(printDialog, nullptr, 0, 0, dialog.Width() + wider, dialog.Height() + h,
                   SWP_NOMOVE | SWP_NOZORDER);
    MoveControlDown(printDialog, IDOK, h);
    MoveControlDown(printDialog, IDCANCEL, h);
    CRect cancel;
    if (HWND button = ::GetDlgItem(printDialog, IDCANCEL)) {
        ::GetWindowRect(button, &cancel);
        ::ScreenToClient(printDialog, &cancel.TopLeft());
    }
    CRect client;
    ::GetClientRect(printDialog, &client);
    SetWindowPos(nullptr, 0, cancel.top - 5 - h, client.Width(), h, SWP_NOZORDER);
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPrnMPDlgSubclass::EnableSelection(BOOL enable) {
    if (m_wndParts.GetSafeHwnd()) m_wndParts.EnableWindow(enable);
    if (m_wndLabel.GetSafeHwnd()) m_wndLabel.EnableWindow(enable);
}

void CPrnMPDlgSubclass::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MP_PRINT_PARTS, m_wndParts);
    DDX_Control(pDX, IDC_MP_PRINT_PARTS_LABEL, m_wndLabel);
    DDX_Control(pDX, IDC_MP_PRINT_ATTACHMENT, m_wndAttachment);
}

BOOL CPrnMPDlgSubclass::OnInitDialog() {
    CDialog::OnInitDialog();
    for (size_t i = 0; i < m_parts.size(); ++i) {
        // Parts titled "0" are not offered, so list positions can differ from part indexes; the
        // item data keeps the part's index.
        if (m_parts[i].strTitle == u"0") continue;
        const int item = m_wndParts.AddString(m_parts[i].strTitle);
        if (item < 0) continue;
        m_wndParts.SetItemData(item, i);
        if (m_parts[i].bSelected) m_wndParts.SetSel(item, TRUE);
    }
    EnableSelection((m_printDialog.m_pd.Flags & PD_SELECTION) ? TRUE : FALSE);
    return TRUE;
}

void CPrnMPDlgSubclass::OnDestroy() {
    if (m_wndParts.GetSafeHwnd())
        for (int i = 0; i < m_wndParts.GetCount(); ++i) {
            // Runs while the child controls still exist. Parts that were not listed keep their
            // flag, and the bounds check also rejects an error value from GetItemData.
            const DWORD_PTR index = m_wndParts.GetItemData(i);
            if (index < m_parts.size()) m_parts[index].bSelected = m_wndParts.GetSel(i) > 0;
        }
    if (m_wndAttachment.GetSafeHwnd()) m_bAttachment = m_wndAttachment.GetCheck() == BST_CHECKED;
    CDialog::OnDestroy();
}
