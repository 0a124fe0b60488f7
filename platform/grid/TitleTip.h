// CTitleTip: a small popup that shows a cell's whole text over the cell
// when the cell is too narrow for it; a text wider than the screen is
// wrapped onto lines, and the tip stays whole on the screen.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/gdiobj.h"
#include "mfc/wnd.h"

#include <vector>

class CTitleTip : public CWnd {
    DECLARE_DYNAMIC(CTitleTip)

public:
    CTitleTip();
    ~CTitleTip() override;

    BOOL Create(CWnd* pParentWnd);
    // Shows lpszTitleText over rectTitle (client coordinates of the parent)
    // when it is wider than the rectangle less xoffset on each side; the tip
    // stays while the mouse is in lpHoverRect (rectTitle when null).
    void Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset = 0, LPRECT lpHoverRect = nullptr,
              const LOGFONTW* lpLogFont = nullptr, COLORREF crTextClr = CLR_DEFAULT,
              COLORREF crBackClr = CLR_DEFAULT);
    void Hide();
    BOOL IsShown() const { return m_bShown; }
    const CString& GetTipText() const { return m_strTitle; }
    // The hover rectangle, in the parent's client coordinates.
    const CRect& GetHoverRect() const { return m_rectHover; }

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnCancelMode();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    // Passes a mouse message on to the parent at the same screen point.
    void Forward(UINT message, UINT nFlags, CPoint point);
    // Whether the cursor is still in the hover rectangle.
    bool CursorInHoverRect() const;

    CWnd* m_pParentWnd = nullptr;
    CRect m_rectHover;
    CString m_strTitle;
    std::vector<CString> m_lines;
    int m_nLineHeight = 0;
    CFont m_font;
    COLORREF m_crText = 0, m_crBack = 0;
    BOOL m_bShown = FALSE;
};

#pragma GCC visibility pop
