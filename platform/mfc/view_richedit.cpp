// CCtrlView and CRichEditView.
#include "mfc/view_richedit.h"

#include "mfc/frame_wnd.h"
#include "mfc/gdiobj.h"
#include "mfc/view_print.h"

// Hosts a system control's window as a view and, for the rich edit control, adds line wrapping and
// paginated printing. Printing runs on m_aPageStart, the first character of each page found so
// far: OnBeginPrinting seeds it and measures the paper, OnPrepareDC decides whether the current
// page exists, OnPrint draws it and records where the next one starts, and OnEndPrinting clears
// it. Pages are therefore discovered in order, each from the end of the one before.
IMPLEMENT_DYNAMIC(CCtrlView, CView)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNCREATE(CRichEditView, CCtrlView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(LPCTSTR lpszClass, DWORD dwStyle) : m_strClass(lpszClass), m_dwDefaultStyle(dwStyle) {}

// Goes straight to CWnd, past CView's version with its default window class and WS_CLIPSIBLINGS.
BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs) {
    // The control's class and styles; the view's own class is not used.
    cs.lpszClass = m_strClass;
    cs.style |= m_dwDefaultStyle;
    return CWnd::PreCreateWindow(cs);
}

// CView's handler would validate the area through its CPaintDC and then call the empty OnDraw,
// leaving the control undrawn.
void CCtrlView::OnPaint() {
    Default();
}

// ---- CRichEditView ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CRichEditView, CCtrlView)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {
constexpr int kTwipsPerInch = 1440;
int ToTwips(int pixels, int dpi) {
    // The product is taken in 64 bits so that large sizes don't overflow: 2480 pixels at 300 dpi
    // give 11904 twips. The lower bound of 1 avoids a division by zero.
    return (int)((long long)pixels * kTwipsPerInch / std::max(1, dpi));
}
} // namespace

// Until a print job measures the real paper, the size is A4, with margins of 1.25 inches at the
// sides and 1 inch at top and bottom.
CRichEditView::CRichEditView()
    : CCtrlView(u"RichEdit20W", AFX_WS_DEFAULT_VIEW | WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL |
                                    ES_AUTOVSCROLL | ES_MULTILINE | ES_NOHIDESEL),
      m_nWordWrap(WrapToWindow), m_rectMargin(1800, 1440, 1800, 1440), m_sizePaper(11906, 16838) {}

CRichEditView::~CRichEditView() = default;

int CRichEditView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CCtrlView::OnCreate(lpcs) != 0) return -1;
    GetRichEditCtrl().LimitText(0x7FFFFFFF);
    WrapChanged();
    return 0;
}

void CRichEditView::OnInitialUpdate() {
    CCtrlView::OnInitialUpdate();
    WrapChanged();
}

void CRichEditView::WrapChanged() {
    // Wrapping at the window (line width 0), never (a width that no line
    // reaches), or at the printable width of the paper.
    LONG width = 0;
    if (m_nWordWrap == WrapNone) width = 1;
    // With the initial values, 11906 - 1800 - 1800 gives 8306 twips.
    if (m_nWordWrap == WrapToTargetDevice) width = m_sizePaper.cx - m_rectMargin.left - m_rectMargin.right;
    GetRichEditCtrl().SetTargetDevice(nullptr, width);
}

BOOL CRichEditView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CRichEditView::OnBeginPrinting(CDC* pDC, CPrintInfo*) {
    m_aPageStart.clear();
    m_aPageStart.push_back(0);
    // The paper of the printer, in twips.
    int w = pDC->GetDeviceCaps(PHYSICALWIDTH), h = pDC->GetDeviceCaps(PHYSICALHEIGHT);
    // Devices without a physical page, such as a screen, report 0, so the drawable size stands in.
    if (w <= 0) w = pDC->GetDeviceCaps(HORZRES);
    if (h <= 0) h = pDC->GetDeviceCaps(VERTRES);
    m_sizePaper =
        CSize(ToTwips(w, pDC->GetDeviceCaps(LOGPIXELSX)), ToTwips(h, pDC->GetDeviceCaps(LOGPIXELSY)));
}

void CRichEditView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CCtrlView::OnPrepareDC(pDC, pInfo);
    if (!pInfo) return;
    // Paginated as it prints: a page exists while the previous one left
    // text over.
    pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= m_aPageStart.size() &&
                                 m_aPageStart[pInfo->m_nCurPage - 1] < GetRichEditCtrl().GetTextLength();
    // An empty text fails the test above (0 < 0) but still gets one page.
    if (pInfo->m_nCurPage == 1 && GetRichEditCtrl().GetTextLength() == 0) pInfo->m_bContinuePrinting = TRUE;
    // The page count without printing (the preview): format the pages
    // before this one.
    if (pInfo->m_bContinuePrinting == FALSE && pInfo->m_nCurPage > m_aPageStart.size() &&
        !m_aPageStart.empty()) {
        // With starts {0}, page 3 wanted, and pages ending at 2000 and 4100 of 5000 characters,
        // two rounds give {0, 2000, 4100}; 4100 < 5000, so page 3 exists.
        while (m_aPageStart.size() < pInfo->m_nCurPage) {
            LONG start = m_aPageStart.back();
            if (start >= GetRichEditCtrl().GetTextLength()) break;
            CRect rc(m_rectMargin.left, m_rectMargin.top, m_sizePaper.cx - m_rectMargin.right,
                     m_sizePaper.cy - m_rectMargin.bottom);
            FORMATRANGE fr{pDC->m_hDC, pDC->m_hAttribDC, rc, CRect(0, 0, m_sizePaper.cx, m_sizePaper.cy),
                           CHARRANGE{start, -1}};
            LONG next = GetRichEditCtrl().FormatRange(&fr, FALSE);
            GetRichEditCtrl().FormatRange(nullptr, FALSE);
            // Without progress the same start would be measured forever.
            if (next <= start) break;
            m_aPageStart.push_back(next);
        }
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage <= m_aPageStart.size() &&
                                     m_aPageStart[pInfo->m_nCurPage - 1] < GetRichEditCtrl().GetTextLength();
    }
}

void CRichEditView::PrintInsideRect(CDC* pDC, RECT& rectLayout, LONG nIndexStart, LONG nIndexStop,
                                    BOOL bOutput) {
    FORMATRANGE fr{pDC->m_hDC, pDC->m_hAttribDC, rectLayout, CRect(0, 0, m_sizePaper.cx, m_sizePaper.cy),
                   CHARRANGE{nIndexStart, nIndexStop}};
    GetRichEditCtrl().FormatRange(&fr, bOutput);
}

LONG CRichEditView::PrintPage(CDC* pDC, LONG nIndexStart, LONG nIndexStop) {
    CRect rc(m_rectMargin.left, m_rectMargin.top, m_sizePaper.cx - m_rectMargin.right,
             m_sizePaper.cy - m_rectMargin.bottom);
    FORMATRANGE fr{pDC->m_hDC, pDC->m_hAttribDC, rc, CRect(0, 0, m_sizePaper.cx, m_sizePaper.cy),
                   CHARRANGE{nIndexStart, nIndexStop}};
    return GetRichEditCtrl().FormatRange(&fr, TRUE);
}

void CRichEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    UINT page = pInfo->m_nCurPage;
    if (page == 0 || page > m_aPageStart.size()) return;
    LONG next = PrintPage(pDC, m_aPageStart[page - 1], -1);
    // Redrawing an earlier page adds nothing. After the final page the stored start is no longer
    // below the text length, which makes OnPrepareDC stop the job.
    if (page == m_aPageStart.size() && next > m_aPageStart.back()) m_aPageStart.push_back(next);
}

void CRichEditView::OnEndPrinting(CDC*, CPrintInfo*) {
    GetRichEditCtrl().FormatRange(nullptr, FALSE); // frees the formatting state
    m_aPageStart.clear();
}
