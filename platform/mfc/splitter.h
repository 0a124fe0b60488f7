// CSplitterWnd: panes in rows and columns, separated by bars the user drags
// with the mouse. A static splitter has a fixed grid whose panes the
// program creates (CreateStatic, CreateView); a dynamic one starts with one
// pane and splits it on request (Create, SplitRow, SplitColumn). A pane may
// itself be a splitter (created with the parent splitter and the pane's id).
#pragma once
#pragma GCC visibility push(default)

#include "mfc/frame_wnd.h"

#include <vector>

#define SPLS_DYNAMIC_SPLIT 0x0001
#define SPLS_INVERT_TRACKER 0x0002

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)

public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | SPLS_DYNAMIC_SPLIT, UINT nID = AFX_IDW_PANE_FIRST);
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                            CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    // Current and minimum size of a row or column (pixels).
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);

    CWnd* GetPane(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
    int IdFromRowCol(int row, int col) const { return AFX_IDW_PANE_FIRST + row * 16 + col; }
    virtual void RecalcLayout();

    virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
    virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);

    // Dynamic splitters: a new row (column) of views on the same document
    // below (right of) cyBefore pixels; the last one goes again.
    virtual BOOL SplitRow(int cyBefore);
    virtual BOOL SplitColumn(int cxBefore);
    virtual void DeleteRow(int rowDelete);
    virtual void DeleteColumn(int colDelete);

    // Widths of a bar between panes and of the border around each pane.
    int m_cxSplitter, m_cySplitter, m_cxBorder, m_cyBorder;

protected:
    struct RowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = 0;
    };
    std::vector<RowColInfo> m_rowInfo, m_colInfo;
    int m_nMaxRows, m_nMaxCols, m_nRows, m_nCols;
    BOOL m_bHasHScroll, m_bHasVScroll;
    CRuntimeClass* m_pDynamicViewClass;
    CSize m_sizeMin;

    // Dragging a bar: which (row or column index before it), from where.
    enum HitBar { noHit = 0, hBar = 1, vBar = 2 };
    int m_htTrack;
    int m_nTrackIndex;
    BOOL m_bTracking;

    int HitTest(CPoint pt, int* pIndex) const;
    CRect PaneRect(int row, int col) const;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void OnCancelMode();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID);
    void TrackTo(CPoint pt);
};

#pragma GCC visibility pop
