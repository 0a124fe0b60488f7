// CCoolDialogBar: a control bar that hosts a modeless dialog. Docked it
// shows a gripper and its caption (above the dialog at the left and right
// sides, a gripper strip at its left edge at the top and bottom), floated it
// sits in a mini frame with the caption as title. It keeps its size per
// orientation, so docking again restores the size it had; the user changes
// it by dragging the edge that faces the frame's middle. Double-clicking the
// gripper floats a docked bar; DockAgain docks a floating one at its last
// side. Frames store its place as GetBarRect and GetDockBarID.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/bars_control.h"
#include "mfc/dialog.h"

class CCoolDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CCoolDialogBar)

public:
    static constexpr int kGripper = 16; // caption strip (vertical) or gripper strip (horizontal)
    static constexpr int kEdge = 5;     // the sizing edge

    CCoolDialogBar();
    ~CCoolDialogBar() override;

    // Creates the bar, then pDialog from its template as the bar's child.
    // dwStyle takes window and CBRS_* styles.
    BOOL Create(CWnd* pParentWnd, CDialog* pDialog, CString& pTitle, UINT nID,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);

    CDialog* GetDialog() const { return m_pDialog; }
    // The side it is docked at (AFX_IDW_DOCKBAR_TOP...) or AFX_IDW_DOCKBAR_FLOAT.
    UINT GetDockBarID() const;
    // Its rectangle in screen coordinates (the mini frame's when floating).
    void GetBarRect(CRect& rc) const;
    // The size it has docked at a horizontal (top, bottom) or vertical side.
    CSize GetDockedSize(BOOL bHorz) const { return bHorz ? m_sizeHorz : m_sizeVert; }
    void SetDockedSize(BOOL bHorz, CSize size);
    void DockAgain();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // Where the dialog goes inside the bar, client coordinates.
    CRect DialogRect() const;

protected:
    CDialog* m_pDialog;
    CSize m_sizeHorz, m_sizeVert, m_sizeFloat;
    UINT m_nLastDockBarID; // where double-click docks it again
    BOOL m_bTracking;
    CPoint m_ptTrack;
    CSize m_sizeTrack;

    BOOL OnEdge(CPoint pt) const;
    CRect GripperRect() const;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
