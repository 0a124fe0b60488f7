// CView: joins its document when created, paints through OnDraw, tells its
// frame when it becomes active.
#include "mfc/view_view.h"

#include "mfc/doc_document.h"
#include "mfc/frame_wnd.h"
#include "mfc/gdiobj.h"
#include "mfc/view_print.h"

// Ties a window to a document and a frame. Creation adds the view to the document named in the
// create context, and the destructor removes it again. Painting prepares the DC and then calls
// OnDraw, while updates only invalidate, so drawing happens at the next WM_PAINT. Mouse clicks and
// focus changes both lead to the parent frame's record of its active view.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_WM_SETFOCUS()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass)
        cs.lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1));
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

// The object dies with its window, so a view must be allocated with new and not be touched
// afterwards.
void CView::PostNcDestroy() {
    delete this;
}

// The view's own handlers win; the document sees only commands they leave unhandled.
BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    // Without a context or a document the view is still created, just not attached.
    if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* pFrame = GetParentFrame();
    // Clears the frame's pointer while the view still exists, so it does not outlive it.
    if (pFrame && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // A maximum of 0xFFFF counts as unknown, so only page 1 goes ahead; with a maximum of 5 this
    // is TRUE on any page. Overrides that paginate, such as CRichEditView's, call this first and
    // then set their own answer.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

BOOL CView::IsSelected(const CObject*) const {
    return FALSE;
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
    // The sender is skipped, as the view that made the change; the initial update passes null and
    // so always repaints.
    if (pSender != this) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    if (bActivate && pActivateView == this) {
        // The view takes the focus unless it already has it (or a child).
        CWnd* pFocus = GetFocus();
        if (pFocus != this && !IsChild(pFocus)) SetFocus();
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
    // A click makes this view the frame's active one.
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame) {
        CView* pView = pParentFrame->GetActiveView();
        CWnd* pFocus = GetFocus();
        if (pView == this && this != pFocus && !IsChild(pFocus)) {
            // The view is already the active one but lost the focus, so it is activated directly
            // to take the focus back.
            OnActivateView(TRUE, this, this);
        } else {
            pParentFrame->SetActiveView(this);
        }
    }
    return nResult;
}

void CView::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // Focus reached by the keyboard makes the view active as well.
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pFrame->GetActiveView() != this) pFrame->SetActiveView(this, FALSE);
}
