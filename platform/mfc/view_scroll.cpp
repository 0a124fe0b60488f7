// CScrollView and CFormView.
#include "mfc/view_scroll.h"

#include "mfc/dialog.h"
#include "mfc/frame_wnd.h"
#include "mfc/gdiobj.h"
#include "mfc/module_state.h"
#include "mfc/wnd_state.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() : m_nMapMode(0) {}

namespace {
// Logical units of a map mode to pixels (96 per inch).
CSize ToDevice(int nMapMode, SIZE s) {
    auto conv = [&](LONG v, double perInch) { return (LONG)(v * 96.0 / perInch + (v >= 0 ? 0.5 : -0.5)); };
    switch (nMapMode) {
    case MM_LOMETRIC:
        return CSize(conv(s.cx, 254), conv(s.cy, 254));
    case MM_HIMETRIC:
        return CSize(conv(s.cx, 2540), conv(s.cy, 2540));
    case MM_LOENGLISH:
        return CSize(conv(s.cx, 100), conv(s.cy, 100));
    case MM_HIENGLISH:
        return CSize(conv(s.cx, 1000), conv(s.cy, 1000));
    case MM_TWIPS:
        return CSize(conv(s.cx, 1440), conv(s.cy, 1440));
    default:
        return CSize(s.cx, s.cy);
    }
}
// Moves the view's contents and child windows by (dx, dy) and has the strip
// the move brought into view drawn, the children's parts in it too: they
// moved with the pixels, and what of them lay outside the window before was
// never drawn.
void ScrollContents(HWND view, int dx, int dy) {
    RECT exposed{};
    ::ScrollWindowEx(view, dx, dy, nullptr, nullptr, nullptr, &exposed, SW_INVALIDATE | SW_ERASE | SW_SCROLLCHILDREN);
    if (!::IsRectEmpty(&exposed))
        ::RedrawWindow(view, &exposed, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
} // namespace

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = ToDevice(nMapMode, sizeTotal);
    m_pageDev = ToDevice(nMapMode, sizePage);
    m_lineDev = ToDevice(nMapMode, sizeLine);
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    return m_pos;
}

CPoint CScrollView::GetScrollPosition() const {
    // Back to logical units (y grows upward in the metric modes).
    CPoint pt = m_pos;
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0 && m_totalDev.cx && m_totalDev.cy) {
        pt.x = (LONG)((double)m_pos.x * m_totalLog.cx / m_totalDev.cx);
        pt.y = -(LONG)((double)m_pos.y * m_totalLog.cy / m_totalDev.cy);
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt) {
    CPoint dev(pt);
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0) {
        CSize s = ToDevice(m_nMapMode, CSize(pt.x, -pt.y));
        dev = CPoint(s.cx, s.cy);
    }
    OnScrollBy(CSize(dev.x - m_pos.x, dev.y - m_pos.y));
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    if (m_nMapMode > 0) pDC->SetMapMode(m_nMapMode);
    // Printed pages are not scrolled.
    if (!pInfo) pDC->SetViewportOrg(-m_pos.x, -m_pos.y);
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::UpdateBars() {
    if (!m_hWnd) return;
    CRect rc;
    GetClientRect(&rc);
    // Bars show only where the view is larger than the window.
    // A view that became smaller than its window (or a window that grew)
    // scrolls back so that no part of the view lies past the window's end;
    // the contents move with the position, as they do for a scroll.
    const CPoint before = m_pos;
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    for (int bar : {SB_HORZ, SB_VERT}) {
        int total = bar == SB_HORZ ? m_totalDev.cx : m_totalDev.cy;
        int client = bar == SB_HORZ ? rc.Width() : rc.Height();
        LONG& pos = bar == SB_HORZ ? m_pos.x : m_pos.y;
        int maxPos = std::max(0, total - client);
        if (pos > maxPos) pos = maxPos;
        if (pos < 0) pos = 0;
        si.nMin = 0;
        si.nMax = total > client ? total - 1 : 0;
        si.nPage = total > client ? (UINT)client : 0;
        si.nPos = pos;
        SetScrollInfo(bar, &si, TRUE);
    }
    if (m_pos != before) ScrollContents(m_hWnd, before.x - m_pos.x, before.y - m_pos.y);
}



BOOL CScrollView::OnScrollBy(CSize sizeScroll) {
    CRect rc;
    GetClientRect(&rc);
    CPoint pos = m_pos + sizeScroll;
    pos.x = std::max<LONG>(0, std::min<LONG>(pos.x, std::max<LONG>(0, m_totalDev.cx - rc.Width())));
    pos.y = std::max<LONG>(0, std::min<LONG>(pos.y, std::max<LONG>(0, m_totalDev.cy - rc.Height())));
    if (pos == m_pos) return FALSE;
    CSize delta = pos - m_pos;
    m_pos = pos;
    ScrollContents(m_hWnd, -delta.cx, -delta.cy);
    SetScrollPos(SB_HORZ, m_pos.x);
    SetScrollPos(SB_VERT, m_pos.y);
    return TRUE;
}

void CScrollView::OnScroll(int nBar, UINT nSBCode) {
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(nBar, &si);
    LONG cur = nBar == SB_HORZ ? m_pos.x : m_pos.y;
    LONG page = nBar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
    LONG line = nBar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
    LONG target = cur;
    switch (nSBCode) {
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = 0x3FFFFFFF;
        break;
    case SB_LINEUP:
        target = cur - line;
        break;
    case SB_LINEDOWN:
        target = cur + line;
        break;
    case SB_PAGEUP:
        target = cur - page;
        break;
    case SB_PAGEDOWN:
        target = cur + page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        target = si.nTrackPos;
        break;
    default:
        return;
    }
    OnScrollBy(nBar == SB_HORZ ? CSize(target - cur, 0) : CSize(0, target - cur));
}

void CScrollView::OnHScroll(UINT nSBCode, UINT, CScrollBar*) {
    OnScroll(SB_HORZ, nSBCode);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
    OnScroll(SB_VERT, nSBCode);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    int lines = -zDelta / WHEEL_DELTA * 3;
    return OnScrollBy(CSize(0, lines * m_lineDev.cy));
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly) {
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame || !m_hWnd) return;
    CRect client, frameRect;
    GetClientRect(&client);
    pFrame->GetWindowRect(&frameRect);
    int dx = m_totalDev.cx - client.Width(), dy = m_totalDev.cy - client.Height();
    if (bShrinkOnly) {
        dx = std::min(dx, 0);
        dy = std::min(dy, 0);
    }
    int cx = frameRect.Width() + dx, cy = frameRect.Height() + dy;
    // A child frame (an MDI child) grows no further than its parent's client
    // area shows from where it stands: past it, the user could not reach the
    // lower part; the view scrolls to it instead.
    if ((pFrame->GetStyle() & WS_CHILD) && ::GetParent(pFrame->m_hWnd)) {
        HWND parent = ::GetParent(pFrame->m_hWnd);
        RECT area{};
        ::GetClientRect(parent, &area);
        POINT origin{frameRect.left, frameRect.top};
        ::ScreenToClient(parent, &origin);
        const int maxCx = int(area.right - origin.x), maxCy = int(area.bottom - origin.y);
        if (cx > maxCx) cx = std::max(maxCx, std::min(cx, frameRect.Width()));
        if (cy > maxCy) cy = std::max(maxCy, std::min(cy, frameRect.Height()));
    }
    pFrame->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- CFormView -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_WM_PAINT()
END_MESSAGE_MAP()

CFormView::CFormView(LPCTSTR lpszTemplateName)
    : m_lpszTemplateName(lpszTemplateName), m_pCreateContext(nullptr), m_hWndFocus(nullptr) {}

CFormView::CFormView(UINT nIDTemplate) : CFormView(MAKEINTRESOURCEW(nIDTemplate)) {}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
    if (m_hWnd || !pParentWnd) return FALSE;
    // The dialog's WM_CREATE cannot carry the context: it waits here.
    m_pCreateContext = pContext;
    HWND hWnd;
    bool hooked;
    {
        qx::WindowCreateScope scope(this);
        HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        hWnd = ::CreateDialogParamW(hInst, m_lpszTemplateName, qx::SafeHwnd(pParentWnd), AfxDlgProc, 0);
        hooked = scope.Hooked();
    }
    m_pCreateContext = nullptr;
    if (!hooked) PostNcDestroy();
    if (!hWnd) return FALSE;
    // The template gives the size the form needs; the view sits where asked.
    CRect rcTemplate;
    ::GetWindowRect(hWnd, &rcTemplate);
    SetScrollSizes(MM_TEXT, CSize(rcTemplate.Width(), rcTemplate.Height()));
    ::SetWindowLongW(hWnd, GWL_STYLE,
                     (LONG)((GetStyle() & ~(DWORD)(WS_POPUP | WS_CAPTION)) | WS_CHILD |
                            (dwStyle & (WS_VISIBLE | WS_BORDER))));
    SetDlgCtrlID((int)nID);
    SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (dwStyle & WS_VISIBLE) ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpcs) {
    CREATESTRUCT cs = *lpcs;
    cs.lpCreateParams = m_pCreateContext;
    return CScrollView::OnCreate(&cs);
}

LRESULT CFormView::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CFormView::OnInitialUpdate() {
    // The controls show the document's data.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnPaint() {
    // The controls paint themselves; nothing of the view's own.
    Default();
}

void CFormView::OnSetFocus(CWnd*) {
    if (m_hWndFocus && ::IsWindow(m_hWndFocus) && ::IsChild(m_hWnd, m_hWndFocus)) {
        ::SetFocus(m_hWndFocus);
        return;
    }
    // The first tab stop.
    if (CWnd* pFirst = GetNextDlgTabItem(nullptr)) pFirst->SetFocus();
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
    if (CScrollView::PreTranslateMessage(pMsg)) return TRUE;
    // The frames' accelerators first, then the dialog keys (Tab, arrows).
    if (qx::TranslateInParentFrames(this, pMsg)) return TRUE;
    if (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) {
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(m_hWnd, focus)) m_hWndFocus = focus;
        }
        return PreTranslateInput(pMsg);
    }
    return FALSE;
}
