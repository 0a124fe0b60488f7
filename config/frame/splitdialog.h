// A dialog whose client area is split into panes by draggable bars. The
// panes form a binary tree: a node lays its two children (windows or other
// nodes) out side by side or one above the other with a 5-pixel bar
// between them; every window keeps its minimum size, the dialog cannot be
// sized below the minimum of the whole tree, and a relayout keeps the first
// child's size and gives all growth to the second.
#pragma once

#include <afxwin.h>

#include "mfc/dialog.h"

class CSplitDialog : public CDialog {
public:
    enum : int { kBarThickness = 5 };
    enum : int { kStacked = 0, kSideBySide = 1 };
    enum : int { kNone = 0, kPane = 1, kWindow = 2 };

    struct CPane {
        void* pFirst = nullptr;
        void* pSecond = nullptr;
        int nFirstKind = kNone, nSecondKind = kNone;
        int nOrientation = kSideBySide;
        int nWidth = 0, nHeight = 0;
        int nFirstMinWidth = 0, nFirstMinHeight = 0;
        int nSecondMinWidth = 0, nSecondMinHeight = 0;
        int nLeft = 0, nTop = 0;
        int bVisible = 1;
        int bFirstVisible = 1, bSecondVisible = 1;
        CRect rcBar;
        int bBarEnabled = 0;
    };

    CSplitDialog(UINT nIDTemplate, CWnd* pParent);
    ~CSplitDialog() override;

    // A node under pParent at place 1 or 2, or (pParent null) the root laid
    // out over the whole client area.
    CPane* CreatePane(int nOrientation, CPane* pParent, int nPlace, BOOL bBarEnabled);
    // Puts a window at place 1 or 2 of a node with its minimum size; with
    // both cx and cy non-zero it is first sized to them.
    BOOL AttachWindow(CPane* pPane, CWnd* pWnd, int nPlace, int nMinWidth, int nMinHeight, int cx = 0,
                      int cy = 0);
    void SetPaneRect(int left, int top, int right, int bottom);
    void SetTopMargin(int height);
    void SetBottomMargin(int height);
    void Relayout();

    // Derived sizes of a node (for the layout and for tests).
    static int MinWidth(const CPane* pPane);
    static int MinHeight(const CPane* pPane);
    CPane* RootPane() const { return m_pRoot; }

protected:
    afx_msg void OnSizing(UINT fwSide, LPRECT pRect);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    void LayoutPane(CPane* pPane, int x, int y, int cx, int cy);
    void RelayoutPane(CPane* pPane, int cx, int cy);
    // The node whose active bar holds the point, and the cursor for it.
    CPane* HitTest(CPane* pPane, CPoint point, LPCWSTR& cursor) const;
    void DrawDragBar(CPoint point, int nMode);
    void MoveBar(CPane* pPane, CPoint point);
    static void DeletePane(CPane* pPane);

    CPane* m_pRoot = nullptr;
    BOOL m_bDragging = FALSE;
    CPane* m_pDragPane = nullptr;
    int m_nMarginLeft = 0, m_nMarginTop = 0, m_nMarginRight = 0, m_nMarginBottom = 0;
    CRect m_rcLastDrag, m_rcDrag;
};
