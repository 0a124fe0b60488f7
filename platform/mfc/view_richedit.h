// CCtrlView (a view that is a control window) and CRichEditView (a view
// over the rich edit control, with word wrap modes and printing through
// EM_FORMATRANGE).
#pragma once
#pragma GCC visibility push(default)

#include "mfc/view_view.h"
#include "ui/commctrl_views.h"

#include <vector>

class CCtrlView : public CView {
    DECLARE_DYNAMIC(CCtrlView)

public:
    CCtrlView(LPCTSTR lpszClass, DWORD dwStyle);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC*) override {} // the control paints itself

    CString m_strClass;
    DWORD m_dwDefaultStyle;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The member forms of the rich edit messages the views use.
class CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)

public:
    LONG StreamIn(int nFormat, EDITSTREAM& es) {
        return (LONG)SendMessage(EM_STREAMIN, (WPARAM)nFormat, (LPARAM)&es);
    }
    LONG StreamOut(int nFormat, EDITSTREAM& es) {
        return (LONG)SendMessage(EM_STREAMOUT, (WPARAM)nFormat, (LPARAM)&es);
    }
    LONG FormatRange(FORMATRANGE* pfr, BOOL bDisplay = TRUE) {
        return (LONG)SendMessage(EM_FORMATRANGE, (WPARAM)bDisplay, (LPARAM)pfr);
    }
    BOOL SetTargetDevice(HDC hDC, LONG lLineWidth) {
        return (BOOL)SendMessage(EM_SETTARGETDEVICE, (WPARAM)hDC, (LPARAM)lLineWidth);
    }
    LONG GetTextLength() const { return (LONG)::SendMessageW(m_hWnd, WM_GETTEXTLENGTH, 0, 0); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, (WPARAM)bReadOnly); }
    void SetSel(LONG nStartChar, LONG nEndChar) {
        CHARRANGE cr{nStartChar, nEndChar};
        SendMessage(EM_EXSETSEL, 0, (LPARAM)&cr);
    }
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
        SendMessage(EM_REPLACESEL, (WPARAM)bCanUndo, (LPARAM)lpszNewText);
    }
    void LimitText(LONG nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, nChars); }
    int GetLineCount() const { return (int)::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0); }
};

class CRichEditView : public CCtrlView {
    DECLARE_DYNCREATE(CRichEditView)

public:
    enum WordWrapType { WrapNone = 0, WrapToWindow = 1, WrapToTargetDevice = 2 };

    CRichEditView();
    ~CRichEditView() override;

    // The view's window as a control: a wrapper over the same window (the
    // view is no CRichEditCtrl object, so it is not cast to one).
    CRichEditCtrl& GetRichEditCtrl() const {
        m_wndRichEdit.m_hWnd = m_hWnd;
        return m_wndRichEdit;
    }
    // Applies m_nWordWrap (after changing it).
    virtual void WrapChanged();

    void OnInitialUpdate() override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // Formats (and with bOutput draws) one page from nIndexStart; returns
    // the first character of the next page.
    LONG PrintPage(CDC* pDC, LONG nIndexStart, LONG nIndexStop);
    void PrintInsideRect(CDC* pDC, RECT& rectLayout, LONG nIndexStart, LONG nIndexStop, BOOL bOutput);

    int m_nWordWrap;
    CRect m_rectMargin; // twips
    CSize m_sizePaper;  // twips
    std::vector<LONG> m_aPageStart;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    DECLARE_MESSAGE_MAP()

private:
    mutable CRichEditCtrl m_wndRichEdit; // GetRichEditCtrl's wrapper
};

#pragma GCC visibility pop
