// CGridCtrl: a window of rows and columns of cells, with fixed (heading)
// rows and columns, selection, keyboard and mouse navigation, sorting,
// auto-sizing, a virtual mode that stores no cells and asks for each
// visible cell, clipboard copy and printing into any DC.
#pragma once
#pragma GCC visibility push(default)

#include "grid/GridAxis.h"
#include "grid/GridCell.h"
#include "grid/TitleTip.h"
#include "mfc/wnd.h"

#include <vector>

struct CPrintInfo;


// The control id of in-place editors.
#define IDC_INPLACE_CONTROL 8

// The window class dialog templates name.
#define GRIDCTRL_CLASSNAME _T("MFCGridCtrl")

// Grid lines.
#define GVL_NONE 0
#define GVL_HORZ 1
#define GVL_VERT 2
#define GVL_BOTH 3

// Auto-size modes: which rows take part.
#define GVS_DEFAULT 0
#define GVS_HEADER 1
#define GVS_DATA 2
#define GVS_BOTH 3

// Notifications (WM_NOTIFY codes): NM_CLICK, NM_DBLCLK, NM_RCLICK and
// NM_RDBLCLK of the common controls, and the list view's numbers.
#define GVN_SELCHANGING ((UINT)-100)
#define GVN_SELCHANGED ((UINT)-101)
#define GVN_COLUMNCLICK ((UINT)-108)
#define GVN_BEGINDRAG ((UINT)-109)
#define GVN_BEGINRDRAG ((UINT)-111)
#define GVN_ODCACHEHINT ((UINT)-113)
#define GVN_BEGINLABELEDIT ((UINT)-175)
#define GVN_ENDLABELEDIT ((UINT)-176)
#define GVN_GETDISPINFO ((UINT)-177)
#define GVN_SETDISPINFO ((UINT)-178)

struct NM_GRIDVIEW {
    NMHDR hdr;
    int iRow;
    int iColumn;
};
struct GV_DISPINFO {
    NMHDR hdr;
    GV_ITEM item;
};
struct GV_CACHEHINT {
    NMHDR hdr;
    CCellRange range;
};
using LPNM_GRIDVIEW = NM_GRIDVIEW*;
using LPGV_DISPINFO = GV_DISPINFO*;
using LPGV_CACHEHINT = GV_CACHEHINT*;

// The callback a virtual grid asks instead of its parent when one is set.
typedef BOOL(CALLBACK* GRIDCALLBACK)(GV_DISPINFO*, LPARAM);
// Compares two cells' LPARAMs (CGridCellBase*) for sorting.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

class CGridCtrl : public CWnd {
    DECLARE_DYNCREATE(CGridCtrl)

public:
    CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrl() override;

    // Registers "MFCGridCtrl" (done once, also at load time).
    static BOOL RegisterWindowClass();
    BOOL Create(const RECT& rect, CWnd* parent, UINT nID, DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    using CWnd::Create;

    // ---- structure ----
    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int nRows = 10);
    BOOL SetColumnCount(int nCols = 10);
    BOOL SetFixedRowCount(int nFixedRows = 1);
    BOOL SetFixedColumnCount(int nFixedCols = 1);
    int InsertRow(LPCTSTR strHeading, int nRow = -1);
    int InsertColumn(LPCTSTR strHeading, UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int nColumn = -1);
    BOOL DeleteRow(int nRow);
    BOOL DeleteColumn(int nColumn);
    BOOL DeleteAllItems();
    BOOL DeleteNonFixedRows();

    // ---- cells ----
    CGridCellBase* GetCell(int nRow, int nCol) const;
    CGridDefaultCell* GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const;
    BOOL SetCellType(int nRow, int nCol, CRuntimeClass* pRuntimeClass);
    BOOL SetDefaultCellType(CRuntimeClass* pRuntimeClass);
    BOOL SetItem(const GV_ITEM* pItem);
    BOOL GetItem(GV_ITEM* pItem);
    BOOL SetItemText(int nRow, int nCol, LPCTSTR str);
    virtual CString GetItemText(int nRow, int nCol) const;
    BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
    LPARAM GetItemData(int nRow, int nCol) const;
    BOOL SetItemImage(int nRow, int nCol, int iImage);
    int GetItemImage(int nRow, int nCol) const;
    BOOL SetItemState(int nRow, int nCol, UINT state);
    UINT GetItemState(int nRow, int nCol) const;
    BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
    UINT GetItemFormat(int nRow, int nCol) const;
    BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemBkColour(int nRow, int nCol) const;
    BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
    COLORREF GetItemFgColour(int nRow, int nCol) const;
    BOOL SetItemFont(int nRow, int nCol, const LOGFONTW* lf);
    const LOGFONTW* GetItemFont(int nRow, int nCol);
    BOOL IsItemEditing(int nRow, int nCol);
    BOOL IsValid(int nRow, int nCol) const { return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols; }
    BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    BOOL IsValid(const CCellRange& range) const;

    // ---- sizes ----
    int GetRowHeight(int nRow) const;
    BOOL SetRowHeight(int row, int height);
    // Heights of nCount rows from nFirstRow at once (a negative height keeps
    // that row's); one layout update for all, so that setting the heights of
    // many rows costs one walk, not one per row. FALSE when the rows are not
    // all in the grid.
    BOOL SetRowHeights(int nFirstRow, const int* pHeights, int nCount);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int col, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    long GetVirtualWidth() const;
    long GetVirtualHeight() const;
    void SetDefCellHeight(int nHeight);
    int GetDefCellHeight() const;
    void SetDefCellWidth(int nWidth);
    int GetDefCellWidth() const;
    void SetDefCellMargin(int nMargin);
    int GetDefCellMargin() const;
    CSize GetTextExtent(int nRow, int nCol, LPCTSTR str);
    // Counts the changes of cells through the grid (texts, fonts, formats,
    // rows and columns): what depends on the cells' extents knows when to
    // measure them again.
    unsigned GetCellGeneration() const { return m_nCellGeneration; }
    CSize GetCellTextExtent(int nRow, int nCol) { return GetTextExtent(nRow, nCol, GetItemText(nRow, nCol)); }
    BOOL AutoSizeRow(int nRow, BOOL bResetScroll = TRUE);
    BOOL AutoSizeColumn(int nCol, UINT nAutoSizeStyle = GVS_DEFAULT, BOOL bResetScroll = TRUE);
    void AutoSizeRows();
    void AutoSizeColumns(UINT nAutoSizeStyle = GVS_DEFAULT);
    void AutoSize(UINT nAutoSizeStyle = GVS_DEFAULT);
    void SetAutoSizeStyle(UINT nStyle = GVS_BOTH) { m_nAutoSizeColumnStyle = nStyle; }
    UINT GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
    void ExpandColumnsToFit(BOOL bExpandFixed = TRUE);
    void ExpandLastColumn();
    void ExpandRowsToFit(BOOL bExpandFixed = TRUE);
    void ExpandToFit(BOOL bExpandFixed = TRUE);
    BOOL GetCellRect(int nRow, int nCol, LPRECT pRect);
    BOOL GetCellRect(const CCellID& cell, LPRECT pRect) { return GetCellRect(cell.row, cell.col, pRect); }
    BOOL GetCellOrigin(int nRow, int nCol, LPPOINT p);
    CCellID GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck = TRUE);
    void SetRowResize(BOOL bResize = TRUE) { m_bAllowRowResize = bResize; }
    BOOL GetRowResize() const { return m_bAllowRowResize; }
    void SetColumnResize(BOOL bResize = TRUE) { m_bAllowColumnResize = bResize; }
    BOOL GetColumnResize() const { return m_bAllowColumnResize; }

    // ---- appearance and behaviour ----
    void SetGridLines(int nWhichLines = GVL_BOTH);
    int GetGridLines() const { return m_nGridLines; }
    void SetGridLineColor(COLORREF clr) { m_crGridLineColour = clr; }
    COLORREF GetGridLineColor() const { return m_crGridLineColour; }
    void SetGridBkColor(COLORREF clr) { m_crGridBkColour = clr; }
    COLORREF GetGridBkColor() const { return m_crGridBkColour; }
    void SetTextColor(COLORREF clr) { GetDefaultCell(FALSE, FALSE)->SetTextClr(clr); }
    COLORREF GetTextColor() const;
    void SetTextBkColor(COLORREF clr) { GetDefaultCell(FALSE, FALSE)->SetBackClr(clr); }
    COLORREF GetTextBkColor() const;
    void SetFixedTextColor(COLORREF clr);
    COLORREF GetFixedTextColor() const;
    void SetFixedBkColor(COLORREF clr);
    COLORREF GetFixedBkColor() const;
    void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }
    void SetListMode(BOOL bEnableListMode = TRUE);
    BOOL GetListMode() const { return m_bListMode; }
    void SetSingleRowSelection(BOOL bSing = TRUE) { m_bSingleRowSelection = bSing; }
    BOOL GetSingleRowSelection() const { return m_bSingleRowSelection; }
    void SetSingleColSelection(BOOL bSing = TRUE) { m_bSingleColSelection = bSing; }
    BOOL GetSingleColSelection() const { return m_bSingleColSelection; }
    void EnableSelection(BOOL bEnable = TRUE);
    BOOL IsSelectable() const { return m_bEnableSelection; }
    void SetFixedColumnSelection(BOOL bSelect) { m_bFixedColumnSelection = bSelect; }
    BOOL GetFixedColumnSelection() const { return m_bFixedColumnSelection; }
    void SetFixedRowSelection(BOOL bSelect) { m_bFixedRowSelection = bSelect; }
    BOOL GetFixedRowSelection() const { return m_bFixedRowSelection; }
    void SetHeaderSort(BOOL bSortOnClick = TRUE) { m_bSortOnClick = bSortOnClick; }
    BOOL GetHeaderSort() const { return m_bSortOnClick; }
    void SetSortColumn(int nCol) { m_nSortColumn = nCol; }
    int GetSortColumn() const { return m_nSortColumn; }
    void SetSortAscending(BOOL bAscending) { m_bAscending = bAscending; }
    BOOL GetSortAscending() const { return m_bAscending; }
    void SetCompareFunction(PFNLVCOMPARE pfnCompare) { m_pfnCompare = pfnCompare; }
    void SetDoubleBuffering(BOOL bBuffer = TRUE) { m_bDoubleBuffer = bBuffer; }
    BOOL GetDoubleBuffering() const { return m_bDoubleBuffer; }
    void SetFrameFocusCell(BOOL bFrame = TRUE) { m_bFrameFocus = bFrame; }
    BOOL GetFrameFocusCell() const { return m_bFrameFocus; }
    void EnableTitleTips(BOOL bEnable = TRUE);
    CTitleTip* GetTitleTip() { return &m_TitleTip; }
    BOOL GetTitleTips() const { return m_bTitleTips; }
    void SetTrackFocusCell(BOOL bTrack = TRUE) { m_bTrackFocusCell = bTrack; }
    BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
    void SetHandleTabKey(BOOL bHandleTab = TRUE) { m_bHandleTabKey = bHandleTab; }
    BOOL GetHandleTabKey() const { return m_bHandleTabKey; }
    void EnableDragAndDrop(BOOL bAllow = TRUE) { m_bAllowDragAndDrop = bAllow; }
    BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
    void EnableHiddenColUnhide(BOOL bEnable = TRUE) { m_bHiddenColUnhide = bEnable; }
    void EnableHiddenRowUnhide(BOOL bEnable = TRUE) { m_bHiddenRowUnhide = bEnable; }
    void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
    BOOL GetModified(int nRow = -1, int nCol = -1);

    // ---- virtual mode ----
    void SetVirtualMode(BOOL bVirtual);
    BOOL GetVirtualMode() const { return m_bVirtualMode; }
    void SetCallbackFunc(GRIDCALLBACK pCallback, LPARAM lParam) {
        m_pfnCallback = pCallback;
        m_lParam = lParam;
    }
    GRIDCALLBACK GetCallbackFunc() const { return m_pfnCallback; }

    // ---- redraw and scrolling ----
    void SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars = FALSE);
    BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
    BOOL RedrawRow(int row);
    BOOL RedrawColumn(int col);
    void Refresh();
    void EnableScrollBars(int nBar, BOOL bEnable = TRUE);
    void ResetScrollBars();
    int GetScrollPos32(int nBar, BOOL bGetTrackPos = FALSE);
    BOOL SetScrollPos32(int nBar, int nPos, BOOL bRedraw = TRUE);
    void EnsureVisible(CCellID& cell) { EnsureVisible(cell.row, cell.col); }
    void EnsureVisible(int nRow, int nCol);
    BOOL IsCellVisible(int nRow, int nCol);
    BOOL IsCellVisible(const CCellID& cell) { return IsCellVisible(cell.row, cell.col); }
    CCellID GetTopleftNonFixedCell(BOOL bForceRecalculation = FALSE);
    CCellRange GetVisibleNonFixedCellRange(LPRECT pRect = nullptr, BOOL bForceRecalculation = FALSE);
    CCellRange GetCellRange() const;

    // ---- selection and focus ----
    CCellID SetFocusCell(CCellID cell);
    CCellID SetFocusCell(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    CCellRange GetSelectedCellRange() const;
    void SetSelectedRange(const CCellRange& Range, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE);
    void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                          BOOL bSelectCells = TRUE);
    BOOL IsCellSelected(int nRow, int nCol) const;
    BOOL IsCellSelected(CCellID& cell) const { return IsCellSelected(cell.row, cell.col); }
    int GetSelectedCount() const;
    void SelectAllCells();
    void SelectColumns(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
    void SelectRows(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
    void SelectCells(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
    BOOL IsCellEditable(int nRow, int nCol) const;
    BOOL IsCellEditable(CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
    // Whether an in-place editor opens on the cell: it is editable and shown
    // (its row and column have a size). Editing starts only on such a cell.
    BOOL CanEditCell(int nRow, int nCol) const;
    // The grid whose open in-place editor hWnd is or lies in; null when
    // hWnd is no part of an open editor.
    static CGridCtrl* FromInPlaceEditor(HWND hWnd);
    BOOL IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }
    virtual void EndEditing();

    // ---- sorting ----
    BOOL SortItems(int nCol, BOOL bAscending, LPARAM data = 0);
    BOOL SortTextItems(int nCol, BOOL bAscending, LPARAM data = 0);
    BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
    static int CALLBACK pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    static int CALLBACK pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

    // ---- clipboard ----
    // The selected cells as text: columns separated by tabs, a line per row.
    CString CopyTextFromGrid();
    virtual void OnEditCopy();
    // Writes tab-separated lines of text into the cells from cell on (only
    // cells inside the grid that are not fixed); FALSE when nothing was written.
    BOOL PasteTextToGrid(CCellID cell, LPCTSTR text);
    // Text dragged here from a grid (through its CGridDropTarget): pasted at
    // the cell under point when the grid is editable.
    virtual BOOL OnDrop(LPCTSTR text, CPoint point);

    // ---- drawing and printing ----
    // Draws the cells of range into rect of pDC (scaled to fit its width when
    // bFitWidth), fixed rows first when bWithFixedRows.
    void DrawRange(CDC* pDC, const CCellRange& range, CRect rect, BOOL bWithFixedRows = TRUE, BOOL bFitWidth = FALSE);
    // Prints the whole grid into a printer DC, pages of rows, the fixed rows
    // on every page, the header and footer; returns the page count.
    int PrintToDC(CDC* pDC, LPCTSTR lpszTitle = nullptr);
    // Asks for a printer with the print dialog and prints the grid there;
    // FALSE when the user cancels or the printer fails.
    BOOL Print();
    void SetPrintTitle(LPCTSTR lpszTitle) { m_strPrintTitle = lpszTitle; }
    // Printing from a view's printing steps: pages counted at the beginning,
    // one page per OnPrint (pInfo->m_nCurPage, from 1).
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    void SetPrintMarginInfo(int nHeaderHeight, int nFooterHeight, int nLeftMargin, int nRightMargin, int nTopMargin,
                            int nBottomMargin, int nGap);

    // Sends a grid notification (NM_GRIDVIEW) to the owner.
    LRESULT SendMessageToParent(int nRow, int nCol, int nMessage) const;
    // Asks the owner (or the callback) for a virtual cell.
    LRESULT SendDisplayRequestToParent(GV_DISPINFO* pDisplayInfo) const;
    LRESULT SendCacheHintToParent(const CCellRange& range) const;

protected:
    virtual void OnDraw(CDC* pDC);
    virtual void OnFixedRowClick(CCellID& cell);
    virtual void OnFixedColumnClick(CCellID& cell);
    virtual void OnEditCell(int nRow, int nCol, CPoint point, UINT nChar);
    virtual void OnEndEditCell(int nRow, int nCol, CString str);
    virtual CSize GetTextExtent(LPCTSTR str, CDC* pDC);
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnEditCopyCmd() { OnEditCopy(); }
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnSetFont(WPARAM hFont, LPARAM lParam);
    // Starts editing the next cell after an edit ended by a moving key.
    static constexpr UINT WM_GRID_EDITNEXT = WM_USER + 0x7A01;
    afx_msg LRESULT OnEditNext(WPARAM key, LPARAM cell);
    // Tab or Shift+Tab (wParam TRUE) left the grid's first or last editor:
    // the dialog around the grid moves the focus on (WM_NEXTDLGCTL).
    static constexpr UINT WM_GRID_TABOUT = WM_USER + 0x7A02;
    afx_msg LRESULT OnTabOut(WPARAM back, LPARAM);
    afx_msg LRESULT OnGetFont(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // ---- internals ----
    // Where notifications go: the owner, else the parent.
    CWnd* NotifyTarget() const;
    using Row = std::vector<CGridCellBase*>;
    CGridCellBase* CreateCell(int nRow, int nCol);
    void DestroyCell(int nRow, int nCol);
    void SetupCell(CGridCellBase* cell, int nRow, int nCol);
    // The virtual-mode cell for (row, col), filled through the display request.
    CGridCellBase* VirtualCell(int nRow, int nCol) const;
    void InvalidateLayout() {
        m_rowAxis.Invalidate();
        m_colAxis.Invalidate();
    }
    // Row at pixel offset y of the whole grid (rows 0..), or m_nRows.
    int RowAtOffset(long y) const;
    int ColAtOffset(long x) const;
    long RowOffset(int nRow) const;
    long ColOffset(int nCol) const;
    void DrawCellAt(CDC* pDC, int nRow, int nCol, const CRect& rect, BOOL bPrinting);
    void DrawGridLines(CDC* pDC, const CRect& rect, int r0, int r1, int c0, int c1, const std::vector<int>& ys,
                       const std::vector<int>& xs);
    void ScrollTo(int nBar, int nPos);
    CRect NonFixedClientRect() const;
    int NextVisibleRow(int nRow, int step) const;
    int NextVisibleCol(int nCol, int step) const;
    void MoveFocus(CCellID next, BOOL bShift);
    // To the next cell (the previous with bBack), on to the next row's first.
    void MoveByTab(BOOL bBack);
    // The next cell after from (the previous with bBack) in Tab's order
    // where an editor opens; invalid when there is none.
    CCellID NextEditorCell(CCellID from, BOOL bBack) const;
    // The first cell where an editor opens; invalid when there is none.
    CCellID FirstEditorCell() const;
    // Where Tab (Shift+Tab with bBack) with no editor open goes on editing
    // in a grid that leaves Tab to the dialog; invalid past the grid's ends
    // and while an editor is open.
    CCellID TabTarget(BOOL bBack) const;
    // Tab or Shift+Tab ended the editor of cell: editing goes on in the
    // next (previous) cell where an editor opens; past the grid's ends the
    // dialog around the grid moves the focus on.
    void TabFromEditor(CCellID cell, BOOL bBack);
    void SetSelectedFlags(const CCellRange& range, BOOL bSelect);
    void ClearSelection();
    // The column (row) whose right (bottom) heading edge is under point, or -1.
    int ColumnEdgeAt(CPoint point);
    int RowEdgeAt(CPoint point);
    void NotifySelChange();
    void ResizeStore(int nRows, int nCols);
    void ApplyFixedStates();
    void ShowTitleTip(int nRow, int nCol, CPoint point);

    int m_nRows = 0, m_nCols = 0, m_nFixedRows = 0, m_nFixedCols = 0;
    std::vector<Row> m_RowData;
    std::vector<int> m_arRowHeights;
    std::vector<int> m_arColWidths;
    mutable CGridAxis m_rowAxis; // where the rows and columns start
    mutable CGridAxis m_colAxis;

    CGridDefaultCell m_cellDefault, m_cellFixedColDef, m_cellFixedRowDef, m_cellFixedRowColDef;
    CRuntimeClass* m_pRtcDefault;
    mutable CGridCell m_cellVirtual; // what a virtual grid hands out

    int m_nGridLines = GVL_BOTH;
    COLORREF m_crGridLineColour = RGB(192, 192, 192);
    COLORREF m_crGridBkColour;
    BOOL m_bEditable = TRUE, m_bListMode = FALSE, m_bSingleRowSelection = FALSE, m_bSingleColSelection = FALSE;
    BOOL m_bEnableSelection = TRUE, m_bFixedColumnSelection = TRUE, m_bFixedRowSelection = TRUE;
    BOOL m_bSortOnClick = FALSE, m_bAscending = TRUE, m_bDoubleBuffer = TRUE, m_bFrameFocus = TRUE;
    BOOL m_bTitleTips = TRUE, m_bTrackFocusCell = TRUE, m_bHandleTabKey = TRUE, m_bAllowDragAndDrop = FALSE;
    BOOL m_bHiddenColUnhide = TRUE, m_bHiddenRowUnhide = TRUE, m_bAllowRowResize = TRUE, m_bAllowColumnResize = TRUE;
    BOOL m_bVirtualMode = FALSE, m_bAllowDraw = TRUE, m_bModified = FALSE;
    int m_nSortColumn = -1;
    unsigned m_nCellGeneration = 0;
    PFNLVCOMPARE m_pfnCompare = nullptr;
    GRIDCALLBACK m_pfnCallback = nullptr;
    LPARAM m_lParam = 0;
    UINT m_nAutoSizeColumnStyle = GVS_BOTH;
    int m_nBarState = SB_BOTH; // which scroll bars may show

    CCellID m_idCurrentCell, m_SelectionStartCell;
    CCellRange m_Selection;           // the selected range (one rectangle)
    CCellRange m_PrevSelection;
    int m_nVScrollPos = 0, m_nHScrollPos = 0;
    int m_nVScrollMax = 0, m_nHScrollMax = 0;
    mutable CCellRange m_lastHint;

    // Mouse state.
    enum MouseMode { MOUSE_NOTHING, MOUSE_SELECT_CELLS, MOUSE_SELECT_ROW, MOUSE_SELECT_COL, MOUSE_SIZING_COL, MOUSE_SIZING_ROW, MOUSE_DRAGGING };
    MouseMode m_MouseMode = MOUSE_NOTHING;
    CPoint m_LeftClickDownPoint;
    bool m_bDragPending = false; // a press on a selected cell that may become a drag
    int m_nResizeIndex = -1;
    int m_nResizeStartSize = 0;
    CCellID m_LeftClickDownCell;
    bool m_bDownOnFocus = false;

    // Editing.
    CCellID m_idEditCell;
    UINT m_nLastEditKey = 0;

    CTitleTip m_TitleTip;

    // Printing.
    int m_nHeaderHeight = 1, m_nFooterHeight = 1, m_nLeftMargin = 10, m_nRightMargin = 10, m_nTopMargin = 10,
        m_nBottomMargin = 10, m_nGap = 1;
    CString m_strPrintTitle;
    std::vector<int> m_arPageFirstRow;
    CRect m_rectPrintPage, m_rectPrintBody;
    int m_nPrintLine = 1;
    // Lays out the pages for pDC; the page count.
    int BeginPrint(CDC* pDC);
    void PrintPage(CDC* pDC, int nPage, const CString& title);

    friend class CGridCell;
    friend class CInPlaceEdit;
};

#pragma GCC visibility pop
