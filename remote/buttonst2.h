// The remote program's owner-drawn push button: flat, with a raised border
// while the mouse is over it and a sunken one while it is pressed, an
// optional icon (a second one while the mouse is outside), its text
// centred and a dotted focus frame while it has the keys. Drawn off-screen
// and copied to the button in one step.
#pragma once

#include <afxwin.h>

class CButtonST2 : public CButton {
public:
    CButtonST2();

    // Icon in (mouse over or pressed) and icon out (0: the same) from the
    // program's resources, drawn at width x height.
    void SetIcon(int nIconIn, int nIconOut, BYTE cx, BYTE cy);

    void SetDefaultInactiveBgColor(BOOL bRepaint = FALSE);
    void SetDefaultInactiveFgColor(BOOL bRepaint = FALSE);
    void SetDefaultActiveBgColor(BOOL bRepaint = FALSE);
    void SetDefaultActiveFgColor(BOOL bRepaint = FALSE);
    COLORREF GetInactiveBgColor() const { return m_crInactiveBg; }
    COLORREF GetInactiveFgColor() const { return m_crInactiveFg; }
    COLORREF GetActiveBgColor() const { return m_crActiveBg; }
    COLORREF GetActiveFgColor() const { return m_crActiveFg; }

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    int m_nAlign = 0; // 0 icon left of the text, 1 icon above it
    BOOL m_bDrawBorder = TRUE;
    BOOL m_bIsFlat = TRUE;
    BOOL m_bMouseOnButton = FALSE;
    HICON m_hIconIn = nullptr;
    HICON m_hIconOut = nullptr;
    BYTE m_cyIcon = 0;
    BYTE m_cxIcon = 0;

protected:
    void PreSubclassWindow() override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

    void DrawTheIcon(CDC* pDC, const CString& text, const CRect& item, CRect* caption, BOOL pressed,
                     BOOL disabled);
    void DrawCaption(CDC* dc, const CString& text, CRect caption, BOOL pressed, BOOL disabled, BOOL active);

    COLORREF m_crInactiveBg, m_crInactiveFg, m_crActiveBg, m_crActiveFg;

private:
    void Repaint(BOOL bRepaint);
};
