// A dialog that may be made smaller than its template: it gets a sizable
// frame, scroll bars for the part of the template that no longer fits (one
// horizontal unit is 8 pixels, one vertical unit 4), and a size gripper in
// the bottom-right corner while nothing is hidden.
#pragma once

#include <afxwin.h>

// The size gripper: a size-box scroll bar whose client area sizes the
// dialog when dragged.
class CGripper : public CScrollBar {
public:
    CGripper() = default;
    ~CGripper() override = default;

protected:
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()
};

#define SCROLLDIALOG_GRIPPER_ID 59936
#define SCROLLDIALOG_UNIT_X 8
#define SCROLLDIALOG_UNIT_Y 4

class CScrollDialog : public CDialog {
public:
    CScrollDialog(UINT nIDTemplate, CWnd* pParent = nullptr);
    ~CScrollDialog() override;

    // Derived classes call it first in their own OnInitDialog.
    BOOL OnInitDialog() override;

    int m_nHorzOverflow = 0;
    int m_nVertOverflow = 0;
    int m_nVertRange = 0;
    int m_nHorzRange = 0;
    int m_nVertPos = 0;
    int m_nHorzPos = 0;
    CRect m_rcTemplateClient{0, 0, 0, 0};
    BOOL m_bInitialised = FALSE;
    CGripper m_gripper;

protected:
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    // Scrolls the contents back to the origin; both positions 0.
    void ResetScroll();
    // Ranges, positions and the gripper from the current client size.
    void UpdateScrollBars();

private:
    // Moves the position by step units within 0 to range and scrolls the
    // contents with it.
    void ScrollBy(int bar, int step, int& pos, int range, int unit);
};
