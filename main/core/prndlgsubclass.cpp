/*
 * Puts a child panel into the common print dialog and keeps what the user picks there. Run stores
 * its arguments and installs Hook, which calls Attach at WM_INITDIALOG; Attach creates the panel,
 * which OnInitDialog fills, and makes room for it. The button and slider handlers write m_nMode
 * and m_nPerPage at once, so both remain readable after Run has destroyed the panel.
 */
#include "prndlgsubclass.h"

#include "decoderesource.h"

#include <algorithm>

// The panel whose Run is in progress. The static hook has no object of its own and finds it here,
// which is why only one Run can be active.
CPrnDlgSubclass* CPrnDlgSubclass::s_pActive = nullptr;

BEGIN_MESSAGE_MAP(CPrnDlgSubclass, CDialog)
ON_BN_CLICKED(IDC_PRINT_TABLE_ONLY, OnTableOnly)
ON_BN_CLICKED(IDC_PRINT_WITH_DECODE, OnWithDecode)
ON_BN_CLICKED(IDC_PRINT_GRAPH, OnGraph)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CPrnDlgSubclass::CPrnDlgSubclass() : CDialog(IDD_PRINT_PANEL, nullptr) {
    ZodovMDIDecodeResourcesLinked();
}

CPrnDlgSubclass::~CPrnDlgSubclass() {
    if (s_pActive == this) s_pActive = nullptr;
}

int CPrnDlgSubclass::Run(CPrintDialog& dlg, int selectedCount, int first, int last, BOOL decodeAvailable,
                         BOOL graphAvailable) {
    if (s_pActive) return IDCANCEL;
    s_pActive = this;
    // Stored before the dialog opens, because OnInitDialog reads them while it is starting.
    m_nSelected = selectedCount;
    m_nFirst = first;
    m_nLast = last;
    m_bDecode = decodeAvailable;
    m_bGraph = graphAvailable;
    m_pfnSavedHook = dlg.m_pd.lpfnPrintHook;
    dlg.m_pd.lpfnPrintHook = &CPrnDlgSubclass::Hook;
    dlg.m_pd.nFromPage = 1;
    dlg.m_pd.nToPage = 0xFFFF;
    dlg.m_pd.nMinPage = 1;
    dlg.m_pd.nMaxPage = 0xFFFF;
    dlg.m_pd.Flags |= kFlags;
    CWinApp* app = AfxGetApp();
    const int result = app ? app->DoPrintDialog(&dlg) : int(dlg.DoModal());
    // Only the hook is put back; the page range and the added flags stay in dlg.m_pd.
    dlg.m_pd.lpfnPrintHook = m_pfnSavedHook;
    // Hook attaches a panel only when there is no window, so none may be left for the next Run.
    if (GetSafeHwnd()) DestroyWindow();
    s_pActive = nullptr;
    return result;
}

UINT_PTR CALLBACK CPrnDlgSubclass::Hook(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    CPrnDlgSubclass* self = s_pActive;
    UINT_PTR result = 0;
    if (self && self->m_pfnSavedHook) result = self->m_pfnSavedHook(hDlg, message, wParam, lParam);
    if (message == WM_INITDIALOG && self && !self->GetSafeHwnd()) self->Attach(hDlg);
    return result;
}

void CPrnDlgSubclass::Attach(HWND printDialog) {
    CWnd* parent = CWnd::FromHandle(printDialog);
    if (!CDialog::Create(IDD_PRINT_PANEL, parent)) return;
    CRect panel;
    GetWindowRect(&panel);
    const int grow = panel.Height() + 10;
    CRect outer, inner;
    parent->GetWindowRect(&outer);
    parent->GetClientRect(&inner);
    // The dialog widens to hold the whole panel (its "Option:" group) with
    // a margin on either side.
    const int margin = 5;
    // The dialog never shrinks: a 400 wide panel in a 380 wide client area adds 400 + 10 - 380 =
    // 30, in a 500 wide one 0.
    const int wider = std::max(0, panel.Width() + 2 * margin - inner.Width());
    parent->SetWindowPos(nullptr, 0, 0, outer.Width() + wider, outer.Height() + grow,
                         SWP_NOMOVE | SWP_NOZORDER);
    CRect cancel;
    // OK and Cancel move down by the added height, which opens the gap for the panel.
    for (int id : {IDOK, IDCANCEL}) {
        CWnd* button = parent->GetDlgItem(id);
        if (!button) continue;
        CRect r;
        button->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, while MoveWindow takes the parent's client
        // coordinates.
        parent->ScreenToClient(&r);
        r.OffsetRect(0, grow);
        button->MoveWindow(&r);
        if (id == IDCANCEL) cancel = r;
    }
    CRect client;
    parent->GetClientRect(&client);
    // The panel ends a margin above the moved Cancel button. With a height of 100, grow is 110:
    // Cancel goes from 300 to 410 and the panel fills 305 to 405. Without the button the client
    // area's bottom is used.
    const int bottom = cancel.IsRectEmpty() ? client.bottom - margin : cancel.top - margin;
    SetWindowPos(nullptr, margin, bottom - panel.Height(), client.Width() - 2 * margin, panel.Height(),
                 SWP_NOZORDER);
    ShowWindow(SW_SHOW);
}

BOOL CPrnDlgSubclass::OnInitDialog() {
    CDialog::OnInitDialog();
    CString text;
    SendDlgItemMessage(IDC_PRINT_PER_PAGE, TBM_SETRANGE, TRUE, MAKELPARAM(1, 5));
    // Starts at 3, or at the value left by an earlier Run of the same object.
    SendDlgItemMessage(IDC_PRINT_PER_PAGE, TBM_SETPOS, TRUE, m_nPerPage);
    text.Format(u"%d", m_nSelected);
    SetDlgItemText(IDC_PRINT_COUNT, text);
    text.Format(u"%d", m_nFirst);
    SetDlgItemText(IDC_PRINT_FIRST, text);
    text.Format(u"%d", m_nLast);
    SetDlgItemText(IDC_PRINT_LAST, text);
    m_nMode = m_bDecode ? 1 : 0;
    // Clears every button whose id lies from the first to the second, so the three ids must stay
    // in one range.
    CheckRadioButton(IDC_PRINT_TABLE_ONLY, IDC_PRINT_GRAPH,
                     m_bDecode ? IDC_PRINT_WITH_DECODE : IDC_PRINT_TABLE_ONLY);
    if (CWnd* w = GetDlgItem(IDC_PRINT_WITH_DECODE)) w->EnableWindow(m_bDecode);
    EnableSlider(m_bDecode);
    if (CWnd* w = GetDlgItem(IDC_PRINT_GRAPH)) w->EnableWindow(m_bGraph);
    return TRUE;
}

// The slider and its label are usable only in mode 1, table with decoding.
void CPrnDlgSubclass::EnableSlider(BOOL enable) {
    for (int id : {IDC_PRINT_PER_PAGE, IDC_PRINT_PER_PAGE_LABEL})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

void CPrnDlgSubclass::OnTableOnly() {
    m_nMode = 0;
    EnableSlider(FALSE);
}

void CPrnDlgSubclass::OnWithDecode() {
    m_nMode = 1;
    EnableSlider(TRUE);
}

void CPrnDlgSubclass::OnGraph() {
    m_nMode = 2;
    EnableSlider(FALSE);
}

void CPrnDlgSubclass::OnHScroll(UINT nSBCode, UINT, CScrollBar*) {
    // The position is asked of the slider itself, since TB_ENDTRACK does not carry it.
    if (nSBCode == TB_ENDTRACK || nSBCode == TB_THUMBPOSITION)
        m_nPerPage = int(SendDlgItemMessage(IDC_PRINT_PER_PAGE, TBM_GETPOS, 0, 0));
}
