// CDockBar: one side of a frame where control bars dock, in rows. A bar that
// DockControlBar placed keeps the frame as its parent; the side's dock bar
// (a hidden child of the frame with the side's id, AFX_IDW_DOCKBAR_TOP...)
// lays out its rows at its turn in RepositionBars, and the bar's m_pDockBar
// names it, so m_pDockBar->GetDlgCtrlID() tells the side. A floating bar's
// m_pDockBar is the frame's AFX_IDW_DOCKBAR_FLOAT dock bar, which holds no
// rows.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/bars_control.h"

#include <utility>
#include <vector>

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)

public:
    CDockBar();
    ~CDockBar() override;

    BOOL Create(CFrameWnd* pFrame, UINT nDockBarID);
    // The frame's dock bar with that id, made at first need; null for an id
    // that is not a side or the float bar.
    static CDockBar* PASCAL Of(CFrameWnd* pFrame, UINT nDockBarID);
    // The CBRS_ALIGN_ side of a dock bar id; 0 for the float bar or another id.
    static DWORD PASCAL AlignOf(UINT nDockBarID);

    // Puts pBar in the row that lpRect (screen) lies on, along at the
    // rectangle's start, or in a new row before or after the others; without
    // a rectangle, in a new row after the others.
    void Dock(CControlBar* pBar, LPCRECT lpRect);
    void Remove(CControlBar* pBar);
    // Lays out bars docked here as their rectangles show them (screen
    // coordinates, all taken at one moment, as a saved layout holds them):
    // rows in the order of their distance from the frame's top or left,
    // each row's bars in order along it, at their distance from the
    // nearest bar to the side's start. Where the frame stands now does not
    // matter. The rows come first; bars not listed keep their rows behind.
    void Arrange(const std::vector<std::pair<CControlBar*, CRect>>& bars);
    BOOL IsFloatBar() const;
    // Which row pBar is in (-1: none).
    int RowOf(const CControlBar* pBar) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    struct Slot {
        CControlBar* pBar;
        int offset; // wanted distance from the side's start, pixels
    };
    std::vector<std::vector<Slot>> m_rows; // from the frame's top or left on

protected:
    // Across-side extent of each row at the last layout, client coordinates
    // of the frame.
    struct Band {
        int start, end;
    };
    std::vector<Band> m_bands;
    int m_alongOrigin = 0;
    // The float side's bars: they have no row, but know this side until it
    // goes.
    std::vector<CControlBar*> m_floating;

    BOOL IsHorzSide() const;
    // Unhooks the bars still docked here, as this side goes.
    void ReleaseBars();
    // Places the visible docked bars row by row and takes their band from the
    // frame's layout rectangle.
    afx_msg LRESULT OnDockSizeParent(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
