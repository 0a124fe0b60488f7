// CHyperLink: a static shown as a link. A click opens its URL through the
// shell (ShellExecute "open"), after which it shows the visited colour; the
// cursor over it is the hand. The URL is the window text unless set.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctrl_static.h"
#include "mfc/gdiobj.h"

class CHyperLink : public CStatic {
public:
    CHyperLink();
    ~CHyperLink() override;

    void SetURL(CString strURL);
    CString GetURL() const { return m_strURL; }
    // crHover (CLR_INVALID: none) is the colour while the mouse is over it.
    void SetColours(COLORREF crLinkColour, COLORREF crVisitedColour, COLORREF crHoverColour = CLR_INVALID);
    COLORREF GetLinkColour() const { return m_crLink; }
    COLORREF GetVisitedColour() const { return m_crVisited; }
    void SetVisited(BOOL bVisited = TRUE);
    BOOL GetVisited() const { return m_bVisited; }
    void SetUnderline(BOOL bUnderline = TRUE);
    BOOL GetUnderline() const { return m_bUnderline; }
    void SetLinkCursor(HCURSOR hCursor);
    HCURSOR GetLinkCursor() const { return m_hCursor; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnClicked();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void Redraw();

    CString m_strURL;
    COLORREF m_crLink = RGB(0, 0, 238);
    COLORREF m_crVisited = RGB(85, 26, 139);
    COLORREF m_crHover = CLR_INVALID;
    BOOL m_bVisited = FALSE;
    BOOL m_bUnderline = TRUE;
    BOOL m_bOver = FALSE;
    HCURSOR m_hCursor = nullptr;
    CFont m_underlined;
};

#pragma GCC visibility pop
