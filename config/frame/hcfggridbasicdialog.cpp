/*
 * Runs a single grid as a whole page and turns the end of each cell edit into a call to the
 * derived page. Creating the window binds the grid, then calls the derived InitGrid and
 * Transfer(FALSE), so the data that Transfer reads must be set before creation. WindowProc sees
 * the grid's notification ahead of the message map and hands the cell to EndEditCell, which
 * surrounds the page's handler with saving and restoring the view. Saving takes the same path,
 * because Transfer(TRUE) first ends an open edit.
 */
#include "hcfggridbasicdialog.h"

#include "hcfgeditorsettings.h"
#include "gridview.h"
#include "hcfgframeresource.h"

#include "mfc/ddx.h"

BEGIN_MESSAGE_MAP(CHcfgGridBasicDialog, CHcfgNodeDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

CHcfgGridBasicDialog::CHcfgGridBasicDialog(CWnd* pParent) : CHcfgRbrcNodeDialog(IDD, pParent) {
    m_pBlock = nullptr;
}

CHcfgGridBasicDialog::~CHcfgGridBasicDialog() {
    // The destructor body runs before the members are destroyed, so the grid's window goes while
    // m_Grid is still a complete object.
    if (m_Grid.GetSafeHwnd()) m_Grid.DestroyWindow();
}

void CHcfgGridBasicDialog::DoDataExchange(CDataExchange* pDX) {
    CHcfgRbrcNodeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_HCFG_GRID, m_Grid);
}

BOOL CHcfgGridBasicDialog::OnInitDialog() {
    CHcfgRbrcNodeDialog::OnInitDialog();
    InitGrid();
    Transfer(FALSE);
    // FALSE keeps Windows from moving the focus to the page's first control.
    return FALSE;
}

LRESULT CHcfgGridBasicDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Any grid's end of an in-place edit, whoever sends it.
    if (message == WM_NOTIFY && lParam) {
        // Other notifications may pass a plain NMHDR, so iRow and iColumn may be read only after
        // the code has matched.
        const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
        if (nm->hdr.code == GVN_ENDLABELEDIT) EndEditCell(nm->iRow, nm->iColumn);
    }
    return CHcfgRbrcNodeDialog::WindowProc(message, wParam, lParam);
}

void CHcfgGridBasicDialog::EndEditCell(int nRow, int nCol) {
    // Taken before the page's handler runs, since refilling the grid there can lose the focus
    // cell, selection and scroll position.
    const HcfgGridView view = HcfgGridView::Of(m_Grid);
    m_bStoredShown = false;
    OnEndEditCell(nRow, nCol);
    if (!m_bStoredShown) ShowStored();
    view.RestoreTo(m_Grid);
}

void CHcfgGridBasicDialog::OnSize(UINT nType, int cx, int cy) {
    SetPageSize(nType, cx, cy);
    // WM_SIZE can arrive while the dialog is still being created, before DoDataExchange has
    // attached the grid.
    if (m_Grid.GetSafeHwnd()) FitGridToPage();
}

void CHcfgGridBasicDialog::FocusFirstItem() {
    if (!m_Grid.GetSafeHwnd()) return;
    m_Grid.SetFocus();
    m_Grid.SetFocusCell(1, m_Grid.GetColumnCount() - 1);
}

void CHcfgGridBasicDialog::Transfer(BOOL bSave) {
    if (!bSave || !m_Grid.GetSafeHwnd()) return;
    const CCellID cell = m_Grid.GetFocusCell();
    if (cell.row < 0 || cell.col < 0 || !m_Grid.IsItemEditing(cell.row, cell.col)) return;
    m_Grid.EndEditing();
    // An editor that the grid cannot end (the password cell's) ends when it
    // loses the focus.
    if (m_Grid.IsItemEditing(cell.row, cell.col)) m_Grid.SetFocus();
}

void CHcfgGridBasicDialog::FitGridToPage() {
    if (!GetSafeHwnd() || !m_Grid.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    m_Grid.MoveWindow(&client);
    m_Grid.AutoSizeColumn(0, GVS_BOTH, TRUE);
    m_Grid.ExpandColumnsToFit(TRUE);
}

void CHcfgGridBasicDialog::InitStandardGrid() {
    m_Grid.SetEditable(TRUE);
    m_Grid.EnableDragAndDrop(FALSE);
    m_Grid.SetColumnCount(2);
    // Leaves just the header row; the page's own fill adds the data rows.
    m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(1);
    m_Grid.SetRowResize(FALSE);
    m_Grid.SetFixedColumnSelection(FALSE);
    m_Grid.SetFixedRowSelection(FALSE);
    m_Grid.SetListMode(TRUE);
    m_Grid.SetHandleTabKey(FALSE);
    m_Grid.SetSingleColSelection(FALSE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetDoubleBuffering(TRUE);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetTrackFocusCell(FALSE);
    CString text;
    text.LoadString(IDS_HCFG_GRID_NAME);
    m_Grid.SetItemText(0, 0, text);
    text.LoadString(IDS_HCFG_GRID_VALUE);
    m_Grid.SetItemText(0, 1, text);
    FitGridToPage();
}

BOOL CHcfgGridBasicDialog::KeepCellLength(int nRow, int nCol, int nMin, int nMax) {
    CString text = m_Grid.GetItemText(nRow, nCol);
    CString message, format;
    if (text.GetLength() < nMin) {
        format.LoadString(IDS_HCFG_TOO_SHORT);
        message.Format(format, nMin);
        AfxMessageBox(message, MB_ICONWARNING | MB_OK);
        const CString filler = HcfgPasswordFiller();
        text.Empty();
        // A short text is replaced as a whole, not padded: with nMin 10 and the default filler the
        // cell becomes 9081726390. The filler is never empty, as an empty registry value yields
        // the default, so the modulo cannot divide by zero.
        for (int i = 0; i < nMin; ++i)
            text += filler[i % filler.GetLength()];
    } else if (text.GetLength() > nMax) {
        format.LoadString(IDS_HCFG_ONLY_FIRST);
        message.Format(format, nMax);
        AfxMessageBox(message, MB_ICONWARNING | MB_OK);
        text = text.Left(nMax);
    } else {
        return FALSE;
    }
    m_Grid.SetItemText(nRow, nCol, text);
    m_Grid.RedrawCell(nRow, nCol);
    return TRUE;
}
