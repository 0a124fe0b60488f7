// CGridCtrl: the window class, the cell store, item access and sizes.
#include "grid/GridCtrl.h"

#include <algorithm>
#include <cstring>

// Keeps the grid's cells as owned pointers in rows, next to the row heights, column widths, fixed
// counts, current cell and a single selection rectangle. A change of shape first ends in-place
// editing, then alters the store, then brings the dependent positions into line and finally
// repaints if a window exists and drawing is allowed. In virtual mode no cells are stored: GetCell
// fills one shared cell by asking a callback or the owner window, and the item setters refuse.
// Item access goes through GetCell, which answers null outside the grid.
IMPLEMENT_DYNCREATE(CGridCtrl, CWnd)

namespace {
// Registered when the library loads, so dialog templates can name the class
// before any grid object exists.
struct GridClassRegistrar {
    GridClassRegistrar() { CGridCtrl::RegisterWindowClass(); }
} g_gridClassRegistrar;
} // namespace

BOOL CGridCtrl::RegisterWindowClass() {
    static bool done = false;
    // Only success is remembered, so a failed registration is tried again when the next grid is
    // constructed.
    if (done) return TRUE;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = GRIDCTRL_CLASSNAME;
    done = qx::ui::RegisterSystemClass(wc) != 0;
    return done;
}

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) {
    RegisterWindowClass();
    // Needed before the counts are set: new cells are created from this class, and new rows and
    // columns take their size from m_cellDefault.
    m_pRtcDefault = RUNTIME_CLASS(CGridCell);
    m_crGridBkColour = GetSysColor(COLOR_BTNFACE);
    for (CGridDefaultCell* d : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef})
        d->SetGrid(this);
    m_cellFixedColDef.SetState(GVIS_FIXED | GVIS_FIXEDCOL);
    m_cellFixedRowDef.SetState(GVIS_FIXED | GVIS_FIXEDROW);
    m_cellFixedRowColDef.SetState(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
    m_cellVirtual.SetGrid(this);
    SetRowCount(nRows);
    SetColumnCount(nCols);
    // The fixed counts come last because a fixed count above the total enlarges the grid; set
    // earlier, they would add rows or columns of their own.
    SetFixedRowCount(nFixedRows);
    SetFixedColumnCount(nFixedCols);
}

CGridCtrl::~CGridCtrl() {
    // The store holds plain pointers, so the cells must be deleted through ResizeStore; destroying
    // the vectors alone would not free them.
    ResizeStore(0, 0);
    if (m_hWnd) DestroyWindow();
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT nID, DWORD dwStyle) {
    if (!CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle, rect, parent, nID)) return FALSE;
    ResetScrollBars();
    return TRUE;
}

void CGridCtrl::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    // A grid attached to a control of a dialog template gets here without passing through Create.
    ResetScrollBars();
}

// ---- the store ----------------------------------------------------------------------

void CGridCtrl::SetupCell(CGridCellBase* cell, int nRow, int nCol) {
    cell->SetGrid(this);
    cell->SetCoords(nRow, nCol);
    // The fixed bits follow from the position alone, so they are cleared and worked out again
    // while the other bits stay. With one fixed row and one fixed column, cell (0,0) gets all
    // three bits, (0,3) gets GVIS_FIXED and GVIS_FIXEDROW, and (3,3) gets none.
    DWORD state = cell->GetState() & ~(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
    if (nRow < m_nFixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
    if (nCol < m_nFixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
    cell->SetState(state);
}

CGridCellBase* CGridCtrl::CreateCell(int nRow, int nCol) {
    CObject* obj = m_pRtcDefault ? m_pRtcDefault->CreateObject() : nullptr;
    auto* cell = dynamic_cast<CGridCellBase*>(obj);
    // With no class set, a class that cannot create objects, or an object that is not a cell, a
    // plain CGridCell is used, so the result is never null.
    if (!cell) {
        delete obj;
        cell = new CGridCell;
    }
    SetupCell(cell, nRow, nCol);
    return cell;
}

void CGridCtrl::DestroyCell(int nRow, int nCol) {
    // A virtual grid has no rows in m_RowData to index.
    if (m_bVirtualMode) return;
    delete m_RowData[nRow][nCol];
    m_RowData[nRow][nCol] = nullptr;
}

// Brings the store to the new shape and keeps the cells that lie in both. Going from 3 x 2 to 2 x
// 4 deletes row 2, then creates columns 2 and 3 in rows 0 and 1. Fixed counts, current cell and
// selection are not touched here; the callers must keep them within the new bounds.
void CGridCtrl::ResizeStore(int nRows, int nCols) {
    ++m_nCellGeneration;
    if (m_bVirtualMode) {
        // Nothing needs deleting, because SetVirtualMode empties the store before it switches the
        // flag.
        m_RowData.clear();
    } else {
        // Rows that go, then columns that go, then what is new.
        for (int r = nRows; r < (int)m_RowData.size(); ++r)
            for (CGridCellBase* c : m_RowData[r]) delete c;
        // This step only shrinks. Rows to be added wait until below, where they are filled with
        // cells as they appear.
        m_RowData.resize(std::min<size_t>(m_RowData.size(), nRows));
        for (int r = 0; r < (int)m_RowData.size(); ++r) {
            Row& row = m_RowData[r];
            for (int c = nCols; c < (int)row.size(); ++c) delete row[c];
            // Taken before the resize, since it marks where the new, still empty columns begin.
            size_t old = std::min<size_t>(row.size(), nCols);
            row.resize(nCols, nullptr);
            for (int c = (int)old; c < nCols; ++c) row[c] = CreateCell(r, c);
        }
        size_t oldRows = m_RowData.size();
        m_RowData.resize(nRows);
        for (int r = (int)oldRows; r < nRows; ++r) {
            m_RowData[r].resize(nCols);
            for (int c = 0; c < nCols; ++c) m_RowData[r][c] = CreateCell(r, c);
        }
    }
    // Rows and columns that remain keep their sizes; only added ones get the default.
    m_arRowHeights.resize(nRows, m_cellDefault.GetHeight());
    m_arColWidths.resize(nCols, m_cellDefault.GetWidth());
    m_nRows = nRows;
    m_nCols = nCols;
    InvalidateLayout();
}

void CGridCtrl::ApplyFixedStates() {
    if (m_bVirtualMode) return;
    // Existing cells carry the position and fixed bits of the time they were set up, so both are
    // renewed after a fixed count changes or an insertion shifts cells.
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (m_RowData[r][c]) SetupCell(m_RowData[r][c], r, c);
}

BOOL CGridCtrl::SetRowCount(int nRows) {
    if (nRows < 0) return FALSE;
    if (nRows == m_nRows) return TRUE;
    // Must come before the store shrinks, as the cell being edited may be among those deleted.
    EndEditing();
    if (nRows < m_nFixedRows) m_nFixedRows = nRows;
    if (m_idCurrentCell.row >= nRows) m_idCurrentCell = CCellID();
    ResizeStore(nRows, m_nCols);
    // A selection that reaches past the new end is dropped, not trimmed: with rows 2 to 6
    // selected, shrinking to 5 rows leaves no selection.
    if (m_Selection.IsValid() && m_Selection.GetMaxRow() >= nRows) m_Selection = CCellRange();
    // While drawing is off a caller can make many changes without a repaint for each; the store
    // itself is up to date all the same.
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int nCols) {
    if (nCols < 0) return FALSE;
    if (nCols == m_nCols) return TRUE;
    // Follows the same order as SetRowCount: end editing, lower the fixed count, resize, then drop
    // a selection that no longer fits.
    EndEditing();
    if (nCols < m_nFixedCols) m_nFixedCols = nCols;
    if (m_idCurrentCell.col >= nCols) m_idCurrentCell = CCellID();
    ResizeStore(m_nRows, nCols);
    if (m_Selection.IsValid() && m_Selection.GetMaxCol() >= nCols) m_Selection = CCellRange();
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
    if (nFixedRows < 0) return FALSE;
    // Asking for 5 fixed rows in a grid of 3 enlarges it to 5, so the fixed count does not exceed
    // the total.
    if (nFixedRows > m_nRows) SetRowCount(nFixedRows);
    m_nFixedRows = nFixedRows;
    ApplyFixedStates();
    // A fixed cell is not kept as the current cell.
    if (m_idCurrentCell.row >= 0 && m_idCurrentCell.row < nFixedRows) m_idCurrentCell = CCellID();
    if (GetSafeHwnd() && m_bAllowDraw) Invalidate();
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
    if (nFixedCols < 0) return FALSE;
    if (nFixedCols > m_nCols) SetColumnCount(nFixedCols);
    m_nFixedCols = nFixedCols;
    ApplyFixedStates();
    if (m_idCurrentCell.col >= 0 && m_idCurrentCell.col < nFixedCols) m_idCurrentCell = CCellID();
    if (GetSafeHwnd() && m_bAllowDraw) Invalidate();
    return TRUE;
}

int CGridCtrl::InsertRow(LPCTSTR strHeading, int nRow) {
    // -1 appends. An index equal to the row count is refused, so appending has to be asked for
    // with -1; the result is the new row's index, or -1 on failure.
    if (nRow >= m_nRows || nRow < -1) return -1;
    // Without a column the new row would hold no cells.
    if (m_nCols == 0 && !SetColumnCount(1)) return -1;
    EndEditing();
    if (nRow < 0) nRow = m_nRows;
    if (!m_bVirtualMode) {
        Row row(m_nCols);
        for (int c = 0; c < m_nCols; ++c) row[c] = CreateCell(nRow, c);
        m_RowData.insert(m_RowData.begin() + nRow, std::move(row));
    }
    m_arRowHeights.insert(m_arRowHeights.begin() + nRow, m_cellDefault.GetHeight());
    ++m_nCellGeneration;
    m_nRows++;
    // A row inserted among the fixed ones becomes fixed too: with 2 fixed rows, inserting at 1
    // makes 3, while inserting at 2 leaves 2.
    if (nRow < m_nFixedRows) m_nFixedRows++;
    ApplyFixedStates();
    // The current position moves along with its cell: with row 4 current, inserting at 2 makes it
    // 5. The selection is cleared instead of shifted.
    if (m_idCurrentCell.row >= nRow) m_idCurrentCell.row++;
    m_Selection = CCellRange();
    InvalidateLayout();
    // The heading goes into column 0, and only when that column is fixed; otherwise it would
    // overwrite data.
    if (!m_bVirtualMode && m_nFixedCols > 0 && strHeading) SetItemText(nRow, 0, strHeading);
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return nRow;
}

int CGridCtrl::InsertColumn(LPCTSTR strHeading, UINT nFormat, int nColumn) {
    if (nColumn >= m_nCols || nColumn < -1) return -1;
    EndEditing();
    // A column needs at least one row to hold its cell, so an empty grid gets one first.
    if (m_nRows == 0 && !SetRowCount(1)) return -1;
    if (nColumn < 0) nColumn = m_nCols;
    if (!m_bVirtualMode)
        for (int r = 0; r < m_nRows; ++r)
            m_RowData[r].insert(m_RowData[r].begin() + nColumn, CreateCell(r, nColumn));
    // Widths are stored by index beside the cells, so both must be inserted at the same place.
    m_arColWidths.insert(m_arColWidths.begin() + nColumn, m_cellDefault.GetWidth());
    ++m_nCellGeneration;
    m_nCols++;
    if (nColumn < m_nFixedCols) m_nFixedCols++;
    ApplyFixedStates();
    if (m_idCurrentCell.col >= nColumn) m_idCurrentCell.col++;
    m_Selection = CCellRange();
    InvalidateLayout();
    // The heading goes to row 0 and the format to the whole column, both only when the grid stores
    // cells and has a fixed row. Otherwise the two arguments have no effect.
    if (!m_bVirtualMode && m_nFixedRows > 0) {
        SetItemText(0, nColumn, strHeading);
        for (int r = 0; r < m_nRows; ++r) SetItemFormat(r, nColumn, nFormat);
    }
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return nColumn;
}

BOOL CGridCtrl::DeleteRow(int nRow) {
    if (nRow < 0 || nRow >= m_nRows) return FALSE;
    EndEditing();
    if (!m_bVirtualMode) {
        // Erasing the row frees only the pointers, so the cells are deleted first.
        for (CGridCellBase* c : m_RowData[nRow]) delete c;
        m_RowData.erase(m_RowData.begin() + nRow);
    }
    m_arRowHeights.erase(m_arRowHeights.begin() + nRow);
    ++m_nCellGeneration;
    m_nRows--;
    if (nRow < m_nFixedRows) m_nFixedRows--;
    // If the current cell was in the deleted row there is none afterwards; if it was below, it
    // moves up with its cell, so row 5 becomes 4 when row 2 goes.
    if (m_idCurrentCell.row == nRow) m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.row > nRow) m_idCurrentCell.row--;
    m_Selection = CCellRange();
    InvalidateLayout();
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

BOOL CGridCtrl::DeleteColumn(int nColumn) {
    if (nColumn < 0 || nColumn >= m_nCols) return FALSE;
    EndEditing();
    if (!m_bVirtualMode)
        for (Row& row : m_RowData) {
            // Each row gives up one cell, which keeps all rows at the same length.
            delete row[nColumn];
            row.erase(row.begin() + nColumn);
        }
    m_arColWidths.erase(m_arColWidths.begin() + nColumn);
    ++m_nCellGeneration;
    m_nCols--;
    if (nColumn < m_nFixedCols) m_nFixedCols--;
    // The same rule as for rows: a deleted current cell is forgotten, one to the right moves left
    // by one.
    if (m_idCurrentCell.col == nColumn) m_idCurrentCell = CCellID();
    else if (m_idCurrentCell.col > nColumn) m_idCurrentCell.col--;
    m_Selection = CCellRange();
    InvalidateLayout();
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

BOOL CGridCtrl::DeleteAllItems() {
    EndEditing();
    // Columns and fixed headings go as well; DeleteNonFixedRows is the call that keeps them.
    ResizeStore(0, 0);
    m_arRowHeights.clear();
    m_arColWidths.clear();
    m_nFixedRows = m_nFixedCols = 0;
    m_idCurrentCell = CCellID();
    m_Selection = CCellRange();
    m_nVScrollPos = m_nHScrollPos = 0;
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

BOOL CGridCtrl::DeleteNonFixedRows() {
    EndEditing();
    int fixed = m_nFixedRows;
    // Shrinking to the fixed rows leaves the headings, the columns and their widths in place. For
    // that reason only the vertical scroll position goes back to 0.
    ResizeStore(fixed, m_nCols);
    m_idCurrentCell = CCellID();
    m_Selection = CCellRange();
    m_nVScrollPos = 0;
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

// ---- cells ----------------------------------------------------------------------------

CGridCellBase* CGridCtrl::VirtualCell(int nRow, int nCol) const {
    // The result is the one shared m_cellVirtual, filled afresh on every call. A caller must
    // finish with one cell, or copy what it needs, before asking for the next.
    GV_DISPINFO di{};
    di.item.row = nRow;
    di.item.col = nCol;
    di.item.mask = GVIF_ALL;
    di.item.nFormat = m_cellVirtual.GetDefaultCell() ? m_cellVirtual.GetDefaultCell()->GetFormat() : 0;
    di.item.crFgClr = di.item.crBkClr = CLR_DEFAULT;
    di.item.nState = 0;
    CGridCell& cell = m_cellVirtual;
    // Clears what the previously requested cell left behind.
    cell.Reset();
    DWORD state = 0;
    if (nRow < m_nFixedRows) state |= GVIS_FIXED | GVIS_FIXEDROW;
    if (nCol < m_nFixedCols) state |= GVIS_FIXED | GVIS_FIXEDCOL;
    // The default format for this kind of cell is filled in before the request, so it stands when
    // the answer does not set one.
    di.item.nFormat = GetDefaultCell(nRow < m_nFixedRows, nCol < m_nFixedCols)->GetFormat();
    SendDisplayRequestToParent(&di);
    cell.SetText(di.item.strText);
    cell.SetFormat(di.item.nFormat);
    cell.SetTextClr(di.item.crFgClr);
    cell.SetBackClr(di.item.crBkClr);
    cell.SetData(di.item.lParam);
    cell.SetImage(di.item.iImage);
    if (IsCellSelected(nRow, nCol)) state |= GVIS_SELECTED;
    if (m_idCurrentCell.row == nRow && m_idCurrentCell.col == nCol) state |= GVIS_FOCUSED;
    // Fixed, selected and focused bits come from the grid and are removed from the answer. If the
    // answer holds GVIS_READONLY and GVIS_SELECTED for a cell outside the selection, only
    // GVIS_READONLY remains.
    cell.SetState(state | (di.item.nState & ~(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL | GVIS_SELECTED | GVIS_FOCUSED)));
    cell.SetCoords(nRow, nCol);
    return &cell;
}

CGridCellBase* CGridCtrl::GetCell(int nRow, int nCol) const {
    // The item functions rely on this null to ignore positions outside the grid.
    if (!IsValid(nRow, nCol)) return nullptr;
    if (m_bVirtualMode) return VirtualCell(nRow, nCol);
    return m_RowData[nRow][nCol];
}

CGridDefaultCell* CGridCtrl::GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const {
    // The cast lets const readers share this function with callers that change the defaults. The
    // result is never null, since it is a member of the grid.
    auto* self = const_cast<CGridCtrl*>(this);
    if (bFixedRow && bFixedCol) return &self->m_cellFixedRowColDef;
    if (bFixedRow) return &self->m_cellFixedRowDef;
    if (bFixedCol) return &self->m_cellFixedColDef;
    return &self->m_cellDefault;
}

BOOL CGridCtrl::SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass) {
    if (m_bVirtualMode || !IsValid(nRow, nCol) || !pRuntimeClass ||
        !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase)))
        return FALSE;
    CObject* obj = pRuntimeClass->CreateObject();
    auto* cell = dynamic_cast<CGridCellBase*>(obj);
    // A class may be derived from the cell base and still be unable to create objects; the old
    // cell then stays in place.
    if (!cell) {
        delete obj;
        return FALSE;
    }
    CGridCellBase* old = m_RowData[nRow][nCol];
    *cell = *old; // keeps text, colours, state of the cell it replaces
    // Runs after the copy, so the grid, position and fixed bits are those of this slot whatever
    // the copy brought along.
    SetupCell(cell, nRow, nCol);
    m_RowData[nRow][nCol] = cell;
    // Deleted last, when its content has been copied and the slot no longer points to it.
    delete old;
    return TRUE;
}

BOOL CGridCtrl::SetDefaultCellType(CRuntimeClass* pRuntimeClass) {
    if (!pRuntimeClass || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CGridCellBase))) return FALSE;
    // Affects only cells created from now on; existing ones keep their type, which SetCellType can
    // change one by one.
    m_pRtcDefault = pRuntimeClass;
    return TRUE;
}

BOOL CGridCtrl::IsValid(const CCellRange& range) const {
    // The bounds are inclusive, so in a grid of 5 rows the highest valid row is 4.
    return range.IsValid() && range.GetMaxRow() < m_nRows && range.GetMaxCol() < m_nCols;
}

BOOL CGridCtrl::SetItem(const GV_ITEM* pItem) {
    if (!pItem || m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(pItem->row, pItem->col);
    if (!cell) return FALSE;
    ++m_nCellGeneration;
    // Only the fields named in the mask are written; the others keep the cell's present values.
    if (pItem->mask & GVIF_TEXT) cell->SetText(pItem->strText);
    if (pItem->mask & GVIF_PARAM) cell->SetData(pItem->lParam);
    if (pItem->mask & GVIF_IMAGE) cell->SetImage(pItem->iImage);
    // State does not go straight to the cell, because selection and focus belong to the grid and
    // must be changed there too.
    if (pItem->mask & GVIF_STATE) SetItemState(pItem->row, pItem->col, pItem->nState);
    if (pItem->mask & GVIF_FORMAT) cell->SetFormat(pItem->nFormat);
    if (pItem->mask & GVIF_BKCLR) cell->SetBackClr(pItem->crBkClr);
    if (pItem->mask & GVIF_FGCLR) cell->SetTextClr(pItem->crFgClr);
    if (pItem->mask & GVIF_FONT) cell->SetFont(&pItem->lfFont);
    if (pItem->mask & GVIF_MARGIN) cell->SetMargin(pItem->nMargin);
    RedrawCell(pItem->row, pItem->col);
    return TRUE;
}

BOOL CGridCtrl::GetItem(GV_ITEM* pItem) {
    if (!pItem) return FALSE;
    CGridCellBase* cell = GetCell(pItem->row, pItem->col);
    if (!cell) return FALSE;
    // In virtual mode this requests the cell again, but for the same position, so the pointer held
    // here still refers to the right content.
    if (pItem->mask & GVIF_TEXT) pItem->strText = GetItemText(pItem->row, pItem->col);
    if (pItem->mask & GVIF_PARAM) pItem->lParam = cell->GetData();
    if (pItem->mask & GVIF_IMAGE) pItem->iImage = cell->GetImage();
    if (pItem->mask & GVIF_STATE) pItem->nState = cell->GetState();
    if (pItem->mask & GVIF_FORMAT) pItem->nFormat = cell->GetFormat();
    if (pItem->mask & GVIF_BKCLR) pItem->crBkClr = cell->GetBackClr();
    if (pItem->mask & GVIF_FGCLR) pItem->crFgClr = cell->GetTextClr();
    if (pItem->mask & GVIF_FONT) {
        // If the cell has no font to give, the caller's lfFont stays as it was.
        if (const LOGFONTW* lf = cell->GetFont()) std::memcpy(&pItem->lfFont, lf, sizeof(LOGFONTW));
    }
    if (pItem->mask & GVIF_MARGIN) pItem->nMargin = cell->GetMargin();
    return TRUE;
}

BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR str) {
    if (m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE; // a write outside the grid is ignored
    cell->SetText(str);
    ++m_nCellGeneration;
    RedrawCell(nRow, nCol);
    return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const {
    CGridCellBase* cell = GetCell(nRow, nCol);
    // The text is copied out at once, since in virtual mode the next request overwrites the shared
    // cell.
    return cell ? CString(cell->GetText()) : CString();
}

// Generates setters that share one pattern: refuse in virtual mode or outside the grid, write
// through the cell's own method, raise the generation and redraw that cell.
#define QX_GRID_CELL_SETTER(Name, Type, Method)                  \
    BOOL CGridCtrl::Name(int nRow, int nCol, Type value) {      \
        if (m_bVirtualMode) return FALSE;                       \
        CGridCellBase* cell = GetCell(nRow, nCol);              \
        if (!cell) return FALSE;                                \
        cell->Method(value);                                    \
        ++m_nCellGeneration;                                    \
        RedrawCell(nRow, nCol);                                 \
        return TRUE;                                            \
    }
QX_GRID_CELL_SETTER(SetItemData, LPARAM, SetData)
QX_GRID_CELL_SETTER(SetItemImage, int, SetImage)
QX_GRID_CELL_SETTER(SetItemFormat, UINT, SetFormat)
QX_GRID_CELL_SETTER(SetItemBkColour, COLORREF, SetBackClr)
QX_GRID_CELL_SETTER(SetItemFgColour, COLORREF, SetTextClr)
QX_GRID_CELL_SETTER(SetItemFont, const LOGFONTW*, SetFont)
#undef QX_GRID_CELL_SETTER

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const {
    CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetData() : 0;
}
int CGridCtrl::GetItemImage(int nRow, int nCol) const {
    CGridCellBase* cell = GetCell(nRow, nCol);
    // -1 is also what a cell without an image answers, so the result does not tell the two cases
    // apart.
    return cell ? cell->GetImage() : -1;
}
UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const {
    CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetFormat() : 0;
}
COLORREF CGridCtrl::GetItemBkColour(int nRow, int nCol) const {
    CGridCellBase* cell = GetCell(nRow, nCol);
    // Gives the cell's own setting: CLR_DEFAULT means that it has none, and is also the answer
    // outside the grid.
    return cell ? cell->GetBackClr() : CLR_DEFAULT;
}
COLORREF CGridCtrl::GetItemFgColour(int nRow, int nCol) const {
    CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetTextClr() : CLR_DEFAULT;
}
const LOGFONTW* CGridCtrl::GetItemFont(int nRow, int nCol) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    // Outside the grid the ordinary default font is returned in place of null.
    return cell ? cell->GetFont() : GetDefaultCell(FALSE, FALSE)->GetFont();
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state) {
    if (m_bVirtualMode) return FALSE;
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE;
    // Selection and focus live in the grid; the selection is one rectangle,
    // so selecting a cell grows it to take the cell in.
    const bool selected = (state & GVIS_SELECTED) != 0;
    if (selected && !IsCellSelected(nRow, nCol)) {
        // With (2,2) to (3,3) selected, selecting (5,1) gives (2,1) to (5,3), which also takes in
        // cells that nobody named.
        CCellRange r = m_Selection.IsValid()
                           ? CCellRange(std::min(m_Selection.GetMinRow(), nRow), std::min(m_Selection.GetMinCol(), nCol),
                                        std::max(m_Selection.GetMaxRow(), nRow), std::max(m_Selection.GetMaxCol(), nCol))
                           : CCellRange(nRow, nCol, nRow, nCol);
        SetSelectedRange(r);
    } else if (!selected && m_Selection == CCellRange(nRow, nCol, nRow, nCol)) {
        // Deselecting works only when this cell is the whole selection. Taking one cell out of a
        // larger rectangle would not leave a rectangle, so there the request changes nothing.
        SetSelectedRange(-1, -1, -1, -1);
    }
    if (state & GVIS_FOCUSED) SetFocusCell(nRow, nCol);
    else if (m_idCurrentCell == CCellID(nRow, nCol)) SetFocusCell(-1, -1);
    // Read after the selection and focus calls above, so that bits they change on the cell are
    // kept. Position, selection and focus bits stay as the cell has them and only the rest comes
    // from the argument: a fixed cell given GVIS_MODIFIED keeps its fixed bits and gains that one.
    DWORD keep = cell->GetState() & (GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL | GVIS_SELECTED | GVIS_FOCUSED);
    cell->SetState((state & ~(GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL | GVIS_SELECTED | GVIS_FOCUSED)) | keep);
    RedrawCell(nRow, nCol);
    return TRUE;
}

UINT CGridCtrl::GetItemState(int nRow, int nCol) const {
    CGridCellBase* cell = GetCell(nRow, nCol);
    return cell ? cell->GetState() : 0;
}

BOOL CGridCtrl::IsItemEditing(int nRow, int nCol) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    return cell && cell->IsEditing();
}

void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol) {
    // A negative row or column means the grid as a whole. Setting raises only the grid's flag,
    // while clearing also clears the mark on every stored cell.
    if (nRow < 0 || nCol < 0) {
        m_bModified = bModified;
        if (!bModified && !m_bVirtualMode)
            for (Row& row : m_RowData)
                for (CGridCellBase* c : row) c->SetState(c->GetState() & ~GVIS_MODIFIED);
        return;
    }
    CGridCellBase* cell = m_bVirtualMode ? nullptr : GetCell(nRow, nCol);
    if (!cell) return;
    cell->SetState(bModified ? cell->GetState() | GVIS_MODIFIED : cell->GetState() & ~GVIS_MODIFIED);
    // A modified cell makes the grid modified, but clearing one cell leaves the grid's flag, as
    // other cells may still be marked.
    if (bModified) m_bModified = TRUE;
}

BOOL CGridCtrl::GetModified(int nRow, int nCol) {
    if (nRow < 0 || nCol < 0) return m_bModified;
    CGridCellBase* cell = GetCell(nRow, nCol);
    return cell && cell->IsModified();
}

void CGridCtrl::SetVirtualMode(BOOL bVirtual) {
    if (bVirtual == m_bVirtualMode) return;
    EndEditing();
    // Saved because emptying the store sets both counts to 0.
    int rows = m_nRows, cols = m_nCols;
    // The store must be emptied before the flag changes: ResizeStore deletes cells only while the
    // grid is not virtual, so switching first would leak them. Row heights and column widths
    // return to their defaults on the way.
    ResizeStore(0, 0);
    m_bVirtualMode = bVirtual;
    ResizeStore(rows, cols);
    if (bVirtual) {
        // A virtual grid has no cells to edit or reorder.
        m_bEditable = FALSE;
        // Leaving virtual mode does not turn editing and sorting back on; the caller has to do
        // that.
        m_bSortOnClick = FALSE;
    }
    if (GetSafeHwnd()) {
        ResetScrollBars();
        Invalidate();
    }
}

void CGridCtrl::SetListMode(BOOL bEnableListMode) {
    m_bListMode = bEnableListMode;
    ClearSelection();
    if (GetSafeHwnd()) Invalidate();
}

void CGridCtrl::EnableSelection(BOOL bEnable) {
    m_bEnableSelection = bEnable;
    if (!bEnable) ClearSelection();
    if (GetSafeHwnd()) Invalidate();
}

COLORREF CGridCtrl::GetTextColor() const {
    return GetDefaultCell(FALSE, FALSE)->GetTextClr();
}
COLORREF CGridCtrl::GetTextBkColor() const {
    return GetDefaultCell(FALSE, FALSE)->GetBackClr();
}
void CGridCtrl::SetFixedTextColor(COLORREF clr) {
    for (auto* d : {&m_cellFixedRowDef, &m_cellFixedColDef, &m_cellFixedRowColDef}) d->SetTextClr(clr);
}
COLORREF CGridCtrl::GetFixedTextColor() const {
    // The setter gives all three fixed defaults the same colour, so the fixed row's stands for
    // them; a colour set on just one of the others does not show here.
    return m_cellFixedRowDef.GetTextClr();
}
void CGridCtrl::SetFixedBkColor(COLORREF clr) {
    for (auto* d : {&m_cellFixedRowDef, &m_cellFixedColDef, &m_cellFixedRowColDef}) d->SetBackClr(clr);
}
COLORREF CGridCtrl::GetFixedBkColor() const {
    return m_cellFixedRowDef.GetBackClr();
}

void CGridCtrl::SetGridLines(int nWhichLines) {
    m_nGridLines = nWhichLines;
    if (GetSafeHwnd()) Invalidate();
}

// ---- notifications ----------------------------------------------------------------

CWnd* CGridCtrl::NotifyTarget() const {
    if (!GetSafeHwnd()) return nullptr;
    CWnd* owner = GetOwner();
    // The parent stands in when the owner is missing or has no window; null means there is nobody
    // to notify.
    if (!owner || !owner->GetSafeHwnd()) owner = GetParent();
    return owner && owner->GetSafeHwnd() ? owner : nullptr;
}

LRESULT CGridCtrl::SendMessageToParent(int nRow, int nCol, int nMessage) const {
    if (!GetSafeHwnd()) return 0;
    NM_GRIDVIEW nm{};
    nm.iRow = nRow;
    nm.iColumn = nCol;
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
    nm.hdr.code = (UINT)nMessage;
    CWnd* owner = NotifyTarget();
    // The structure lives on the stack, which works because SendMessage returns only after the
    // receiver is done; the receiver must not keep the pointer.
    if (owner) return owner->SendMessage(WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
    return 0;
}

LRESULT CGridCtrl::SendDisplayRequestToParent(GV_DISPINFO* pDisplayInfo) const {
    pDisplayInfo->hdr.hwndFrom = m_hWnd;
    pDisplayInfo->hdr.idFrom = m_hWnd ? (UINT_PTR)GetDlgCtrlID() : 0;
    pDisplayInfo->hdr.code = GVN_GETDISPINFO;
    // A callback takes precedence over the message and works even before the grid has a window. If
    // nobody answers, the item keeps the values that VirtualCell put in.
    if (m_pfnCallback) return m_pfnCallback(pDisplayInfo, m_lParam);
    if (!GetSafeHwnd()) return 0;
    CWnd* owner = NotifyTarget();
    if (owner) return owner->SendMessage(WM_NOTIFY, pDisplayInfo->hdr.idFrom, (LPARAM)pDisplayInfo);
    return 0;
}

LRESULT CGridCtrl::SendCacheHintToParent(const CCellRange& range) const {
    GV_CACHEHINT hint{};
    hint.hdr.hwndFrom = m_hWnd;
    hint.hdr.idFrom = m_hWnd ? (UINT_PTR)GetDlgCtrlID() : 0;
    hint.hdr.code = GVN_ODCACHEHINT;
    hint.range = range;
    // The callback has one pointer type for both kinds of request, so it must look at hdr.code
    // before reading past the header: here a range follows, not an item.
    if (m_pfnCallback) return m_pfnCallback(reinterpret_cast<GV_DISPINFO*>(&hint), m_lParam);
    if (!GetSafeHwnd()) return 0;
    CWnd* owner = NotifyTarget();
    if (owner) return owner->SendMessage(WM_NOTIFY, hint.hdr.idFrom, (LPARAM)&hint);
    return 0;
}
