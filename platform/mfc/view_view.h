// CView: a window that shows a document, inside a frame.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/wnd.h"

class CDocument;
class CDC;
class CFrameWnd;
struct CPrintInfo;
class CPreviewView;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return CWnd::GetParentFrame(); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override; // views delete themselves
    // Routes to the view's map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    virtual void OnInitialUpdate();
    virtual void OnDraw(CDC* pDC) = 0;
    // Before drawing on pDC: the screen (pInfo null), a printer page or a
    // preview page. The default ends a print job of unknown length after
    // its first page.
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual BOOL IsSelected(const CObject* pDocItem) const;

    // ---- printing: OnPreparePrinting (DoPreparePrinting asks for the
    // printer), OnBeginPrinting, per page OnPrepareDC and OnPrint (default:
    // OnDraw), OnEndPrinting ----
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);

    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    // From the document's UpdateAllViews; the default repaints all.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

    CDocument* m_pDocument;

protected:
    CView();
    friend class CDocument;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg LRESULT OnInitialUpdateMsg(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
