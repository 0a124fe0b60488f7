// CScrollView: a view larger than its window, scrolled with the window's
// scroll bars; CFormView: a view made from a dialog template.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/view_view.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)

public:
    static const SIZE sizeDefault;

    // The logical size of the whole view, the page and line steps (in the
    // map mode's units; sizeDefault: a tenth and a page of the total).
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const; // logical units
    CPoint GetDeviceScrollPosition() const;
    void ScrollToPosition(POINT pt); // logical units
    CSize GetTotalSize() const { return m_totalLog; }
    int GetMapMode() const { return m_nMapMode; }
    // Sizes the parent frame so that the whole view shows (bShrinkOnly:
    // never larger than it is).
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

protected:
    CScrollView();
    void UpdateBars();
    BOOL OnScrollBy(CSize sizeScroll);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

    int m_nMapMode;
    CSize m_totalLog, m_totalDev, m_pageDev, m_lineDev;
    CPoint m_pos; // device units

private:
    void OnScroll(int nBar, UINT nSBCode);
};

class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)

public:
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    LPCTSTR m_lpszTemplateName;

protected:
    explicit CFormView(LPCTSTR lpszTemplateName);
    explicit CFormView(UINT nIDTemplate);
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CCreateContext* m_pCreateContext;
    HWND m_hWndFocus; // the control that had the focus last
};

#pragma GCC visibility pop
