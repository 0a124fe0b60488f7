// Print preview: a window in the frame's client area that draws the view's
// pages through its printing code, scaled to the window.
#include "mfc/view_print.h"

#include "mfc/frame_wnd.h"
#include "mfc/gdiobj.h"
#include "mfc/winapp.h"

IMPLEMENT_DYNAMIC(CPreviewView, CWnd)

BEGIN_MESSAGE_MAP(CPreviewView, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_COMMAND(AFX_ID_PREVIEW_NEXT, OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, OnZoom)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, OnPrint)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, OnClosePreview)
END_MESSAGE_MAP()

namespace {
// The buttons are 22 high and start at y = 4, so they end at 26, inside the strip. OnPaint keeps
// the page below it.
constexpr int kToolHeight = 30; // the button strip
struct ButtonDef {
    UINT id;
    const char16_t* text;
};
// The order matters: m_hWndButtons uses the same indexes, and SetCurrentPage and SetZoom reach
// Next, Prev and Zoom as 1, 2 and 3.
const ButtonDef kButtons[] = {
    {AFX_ID_PREVIEW_PRINT, u"&Print..."}, {AFX_ID_PREVIEW_NEXT, u"&Next Page"},
    {AFX_ID_PREVIEW_PREV, u"Pre&v Page"}, {AFX_ID_PREVIEW_ZOOMIN, u"Zoom &In"},
    {AFX_ID_PREVIEW_CLOSE, u"&Close"},
};
} // namespace

CPreviewView::CPreviewView(CView* pPrintView, CPrintInfo* pInfo)
    : m_pPrintView(pPrintView), m_pInfo(pInfo), m_pFrame(nullptr), m_hPrinterDC(nullptr), m_nPages(0),
      m_nZoom(0), m_hWndButtons{}, m_hWndHiddenView(nullptr) {}

CPreviewView::~CPreviewView() {
    // The printer DC goes with the print info, so m_hPrinterDC must not be used after this.
    delete m_pInfo;
}

BOOL CPreviewView::Create(CFrameWnd* pFrame) {
    m_pFrame = pFrame;
    m_hPrinterDC = m_pInfo->m_pPD->GetPrinterDC();
    if (!m_hPrinterDC) return FALSE;
    // The printable area in printer pixels, which DrawPage uses as its logical page size.
    m_sizePaper = CSize(::GetDeviceCaps(m_hPrinterDC, HORZRES), ::GetDeviceCaps(m_hPrinterDC, VERTRES));
    CDC dcPrinter;
    dcPrinter.Attach(m_hPrinterDC);
    dcPrinter.m_bPrinting = TRUE;
    // Comes before CountPages, because the view may set its last page here.
    m_pPrintView->OnBeginPrinting(&dcPrinter, m_pInfo);
    // The print info owns the DC; without Detach, the CDC destructor would delete it.
    dcPrinter.Detach();
    CountPages();

    // The frame's pane (views or splitter) steps aside for the preview.
    HWND hPane = ::GetDlgItem(pFrame->m_hWnd, AFX_IDW_PANE_FIRST);
    CRect rc;
    pFrame->GetClientRect(&rc);
    if (hPane) {
        ::GetWindowRect(hPane, &rc);
        pFrame->ScreenToClient(&rc);
        // The hidden pane gives up its id so that the preview can take AFX_IDW_PANE_FIRST and be
        // laid out by the frame in its place. Close gives the id back.
        m_hWndHiddenView = hPane;
        ::ShowWindow(hPane, SW_HIDE);
        ::SetWindowLongPtrW(hPane, GWLP_ID, (LONG_PTR)(AFX_IDW_PANE_FIRST + 0xFF));
    }
    if (!CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_APPWORKSPACE + 1)), nullptr,
                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, pFrame, AFX_IDW_PANE_FIRST)) {
        if (m_hWndHiddenView) {
            ::SetWindowLongPtrW(m_hWndHiddenView, GWLP_ID, (LONG_PTR)AFX_IDW_PANE_FIRST);
            ::ShowWindow(m_hWndHiddenView, SW_SHOW);
            m_hWndHiddenView = nullptr;
        }
        return FALSE;
    }
    for (size_t i = 0; i < std::size(kButtons); ++i)
        m_hWndButtons[i] =
            ::CreateWindowExW(0, u"Button", kButtons[i].text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 80,
                              22, m_hWnd, (HMENU)(UINT_PTR)kButtons[i].id, nullptr, nullptr);
    // A WM_SIZE during CreateEx comes before the buttons exist, so they are placed once more here.
    PlaceButtons();
    SetCurrentPage(m_pInfo->GetMinPage());
    pFrame->RecalcLayout();
    return TRUE;
}

void CPreviewView::CountPages() {
    UINT minPage = m_pInfo->GetMinPage(), maxPage = m_pInfo->GetMaxPage();
    if (maxPage != 0xFFFF) {
        // Pages 1 to 5 give 5; a last page below the first gives 0.
        m_nPages = maxPage >= minPage ? maxPage - minPage + 1 : 0;
        return;
    }
    // Unknown length: ask the view page by page, as the print loop would.
    CDC dcPrinter;
    dcPrinter.Attach(m_hPrinterDC);
    dcPrinter.m_bPrinting = TRUE;
    m_nPages = 0;
    // The view ends the count by clearing m_bContinuePrinting in OnPrepareDC. With first page 1
    // and a stop at page 4, m_nPages is 3. The limit of 10000 ends the loop for a view that never
    // stops.
    for (UINT page = minPage; page < minPage + 10000; ++page) {
        m_pInfo->m_nCurPage = page;
        m_pInfo->m_bContinuePrinting = TRUE;
        // Saved and restored for each page, so the settings of one OnPrepareDC do not pile up on
        // the next.
        int saved = dcPrinter.SaveDC();
        m_pPrintView->OnPrepareDC(&dcPrinter, m_pInfo);
        dcPrinter.RestoreDC(saved);
        if (!m_pInfo->m_bContinuePrinting) break;
        ++m_nPages;
    }
    dcPrinter.Detach();
    m_pInfo->m_bContinuePrinting = TRUE;
}

void CPreviewView::SetCurrentPage(UINT nPage) {
    UINT minPage = m_pInfo->GetMinPage();
    if (m_nPages == 0) return;
    // Keeps the page in range, so OnNextPage need not check the end: with pages 1 to 3, a request
    // for 4 gives 3.
    nPage = std::max(minPage, std::min(nPage, minPage + m_nPages - 1));
    m_pInfo->m_nCurPage = nPage;
    m_pInfo->m_nNumPreviewPages = 1;
    if (m_hWnd) {
        ::EnableWindow(m_hWndButtons[1], nPage < minPage + m_nPages - 1);
        ::EnableWindow(m_hWndButtons[2], nPage > minPage);
        Invalidate();
    }
}

void CPreviewView::SetZoom(int nZoom) {
    m_nZoom = nZoom ? 1 : 0;
    ::SetWindowTextW(m_hWndButtons[3], m_nZoom ? u"Zoom &Out" : u"Zoom &In");
    Invalidate();
}

void CPreviewView::PlaceButtons() {
    int x = 4;
    for (HWND h : m_hWndButtons) {
        if (!h) continue;
        ::MoveWindow(h, x, 4, 80, 22, TRUE);
        x += 84;
    }
}

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    PlaceButtons();
}

void CPreviewView::DrawPage(CDC* pDC, const CRect& rcPage, UINT nPage) {
    // Printer coordinates scaled onto rcPage.
    int saved = pDC->SaveDC();
    // The fill and the clip use window pixels, so they come before the mapping below changes the
    // units.
    pDC->FillSolidRect(&rcPage, RGB(255, 255, 255));
    pDC->IntersectClipRect(&rcPage);
    // Must precede the extents, which GDI ignores in fixed mapping modes. With paper of 2400 x
    // 3200 and an rcPage of 600 x 800, printer x 1200 lands 300 pixels right of rcPage.left.
    pDC->SetMapMode(MM_ANISOTROPIC);
    pDC->SetWindowExt(m_sizePaper);
    pDC->SetViewportExt(rcPage.Size());
    pDC->SetViewportOrg(rcPage.left, rcPage.top);
    // A member of the CDC object and not part of what SaveDC keeps, so it is put back by hand.
    BOOL wasPrinting = pDC->m_bPrinting;
    pDC->m_bPrinting = TRUE;
    // Drawing a page must not change which page the preview is on.
    UINT current = m_pInfo->m_nCurPage;
    m_pInfo->m_nCurPage = nPage;
    m_pInfo->m_bContinuePrinting = TRUE;
    m_pInfo->m_rectDraw.SetRect(0, 0, m_sizePaper.cx, m_sizePaper.cy);
    m_pPrintView->OnPrepareDC(pDC, m_pInfo);
    m_pPrintView->OnPrint(pDC, m_pInfo);
    m_pInfo->m_nCurPage = current;
    pDC->m_bPrinting = wasPrinting;
    pDC->RestoreDC(saved);
}

void CPreviewView::OnPaint() {
    // Made before the early return below, because its BeginPaint validates the window; otherwise
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    client.top += kToolHeight;
    if (client.Height() <= 20 || m_sizePaper.cx <= 0 || m_sizePaper.cy <= 0) return;
    // The whole page fits the window; zoomed in, the page is as wide as it.
    CRect area = client;
    area.DeflateRect(10, 10);
    // With an area of 600 x 700 and paper of 2400 x 3200, the factors are 0.25 and 0.21875. The
    // whole page is drawn at 525 x 700; zoomed in, it is 600 x 800.
    double scale =
        m_nZoom ? (double)area.Width() / m_sizePaper.cx
                : std::min((double)area.Width() / m_sizePaper.cx, (double)area.Height() / m_sizePaper.cy);
    CSize size((int)(m_sizePaper.cx * scale), (int)(m_sizePaper.cy * scale));
    CRect page(CPoint(area.left + (area.Width() - size.cx) / 2, area.top), size);
    dc.FillSolidRect(page.left + 3, page.top + 3, size.cx, size.cy, RGB(0, 0, 0)); // shadow
    DrawPage(&dc, page, m_pInfo->m_nCurPage);
}

void CPreviewView::OnNextPage() {
    SetCurrentPage(m_pInfo->m_nCurPage + 1);
}

void CPreviewView::OnPrevPage() {
    // The page number is unsigned: with first page 0, going back from it would wrap to a huge
    // value, which SetCurrentPage would turn into the last page.
    if (m_pInfo->m_nCurPage > m_pInfo->GetMinPage()) SetCurrentPage(m_pInfo->m_nCurPage - 1);
}

void CPreviewView::OnZoom() {
    SetZoom(!m_nZoom);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pInfo->m_nCurPage + 1 < m_pInfo->GetMinPage() + m_nPages);
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pInfo->m_nCurPage > m_pInfo->GetMinPage());
}

void CPreviewView::Close() {
    CDC dcPrinter;
    if (m_hPrinterDC) {
        dcPrinter.Attach(m_hPrinterDC);
        dcPrinter.m_bPrinting = TRUE;
        // The DC is still valid here, since the print info is deleted only with this object at the
        // end.
        m_pPrintView->OnEndPrinting(&dcPrinter, m_pInfo);
        dcPrinter.Detach();
    }
    if (m_hWndHiddenView) {
        ::SetWindowLongPtrW(m_hWndHiddenView, GWLP_ID, (LONG_PTR)AFX_IDW_PANE_FIRST);
        ::ShowWindow(m_hWndHiddenView, SW_SHOW);
        m_hWndHiddenView = nullptr;
    }
    CFrameWnd* pFrame = m_pFrame;
    if (m_hWnd) {
        // The window goes now; the object with it.
        HWND h = m_hWnd;
        // Detached first, so the messages of the window's destruction no longer reach this object.
        // Detach clears m_hWnd, hence the copy.
        Detach();
        ::DestroyWindow(h);
    }
    // Done once the preview window is gone, so the restored pane is the one laid out.
    if (pFrame) pFrame->RecalcLayout();
    // Each caller must treat the preview as gone once Close returns.
    delete this;
}

void CPreviewView::OnClosePreview() {
    Close();
}

void CPreviewView::PrintFromPreview() {
    // Copied because Close deletes this object. Closing first also lets the view finish the
    // preview's OnEndPrinting before the print command arrives.
    CView* pView = m_pPrintView;
    Close();
    pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnPrint() {
    PrintFromPreview();
}

void CView::OnEndPrintPreview(CDC*, CPrintInfo*, POINT, CPreviewView* pView) {
    pView->Close();
}

void CView::OnFilePrintPreview() {
    auto* pInfo = new CPrintInfo;
    // Set before OnPreparePrinting, because DoPreparePrinting reads it to go without the print
    // dialog.
    pInfo->m_bPreview = TRUE;
    if (!OnPreparePrinting(pInfo)) {
        delete pInfo;
        return;
    }
    CFrameWnd* pFrame = GetParentFrame();
    // On success no pointer is kept here; the preview lives until Close deletes it.
    auto* pPreview = new CPreviewView(this, pInfo); // owns pInfo
    if (!pFrame || !pPreview->Create(pFrame)) {
        AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
        delete pPreview;
    }
}
