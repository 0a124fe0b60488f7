// Docking and floating bars: the frame's side for each bar, mini frames
// for floating ones, showing and hiding bars.
#include "mfc/bars_control.h"
#include "mfc/bars_dockbar.h"
#include "mfc/wnd_state.h"

// Moves control bars between a frame's sides and floating mini frames, and shows, hides or looks
// them up. Docking and floating both update the bar's align and floating bits in m_dwStyle, hand
// the bar to a CDockBar and finish with RecalcLayout, which is when docked bars get their new
// places. Docking also records the frame in m_pDockSite, which the mini frame's close handler
// reads to route the closing through ShowControlBar. A bar already in a mini frame keeps that
// frame when it is floated again, and docking destroys it.
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() = default;

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID) {
    m_strTitle = lpWindowName ? lpWindowName : u"";
    // Our own MFS_* bits are not window styles.
    DWORD style = (dwStyle & ~(DWORD)(MFS_SYNCACTIVE | MFS_4THICKFRAME | MFS_THICKFRAME | MFS_MOVEFRAME |
                                      MFS_BLOCKSYSMENU)) |
                  WS_POPUP | WS_CAPTION;
    return CWnd::CreateEx(dwExStyle | WS_EX_TOOLWINDOW, lpClassName, lpWindowName, style, rect.left, rect.top,
                          qx::CreationWidth(rect), qx::CreationHeight(rect), qx::SafeHwnd(pParentWnd),
                          (HMENU)(UINT_PTR)nID, nullptr);
}

void CMiniFrameWnd::OnClose() {
    // Closing a floating bar's frame hides the bar, as its command would.
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (auto* pBar = dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(h))) {
            if (pBar->m_pDockSite) {
                pBar->m_pDockSite->ShowControlBar(pBar, FALSE, FALSE);
                return;
            }
        }
    // Reached when no child bar has a dock site. Hiding instead of destroying keeps the child
    // windows alive, so the frame can be shown again.
    ShowWindow(SW_HIDE);
}

// ---- the frame's side ------------------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    if (!pBar || !pBar->m_hWnd) return;
    // A side must be allowed by both the bar and the frame. The checks down to pDockBar come
    // before any change, so a refused request leaves the bar where it was.
    DWORD allowed = pBar->m_dwDockStyle & m_dwDockStyle;
    if (CDockBar::AlignOf(nDockBarID) == 0) {
        // The first side both allow, top, bottom, left, right.
        nDockBarID = 0;
        // With a bar that allows left and right in a frame that allows every side, top and bottom
        // fail the test and left is taken.
        for (UINT id :
             {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
            if (allowed & CDockBar::AlignOf(id)) {
                nDockBarID = id;
                break;
            }
    }
    DWORD align = CDockBar::AlignOf(nDockBarID);
    if (align == 0 || !(allowed & align)) return;
    CDockBar* pDockBar = CDockBar::Of(this, nDockBarID);
    if (!pDockBar) return;
    CWnd* pOldParent = pBar->GetParent();
    if (pOldParent != this) {
        // Back from a mini frame.
        pBar->SetParent(this);
        // Only after SetParent: destroying a window destroys its children, so the bar has to be
        // out of the mini frame first.
        if (auto* pMini = dynamic_cast<CMiniFrameWnd*>(pOldParent)) pMini->DestroyWindow();
    }
    // The border goes on the edge that faces the frame's middle: a top bar gets its line at the
    // bottom, a left bar at its right.
    DWORD borders = align == CBRS_ALIGN_TOP      ? CBRS_BORDER_BOTTOM
                    : align == CBRS_ALIGN_BOTTOM ? CBRS_BORDER_TOP
                    : align == CBRS_ALIGN_LEFT   ? CBRS_BORDER_RIGHT
                                                 : CBRS_BORDER_LEFT;
    pBar->m_dwStyle =
        (pBar->m_dwStyle & ~(DWORD)(CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_FLOATING)) | align | borders;
    pBar->m_pDockSite = this;
    // Dock clears the bar only from the side it is called on, so a different old side has to drop
    // it here.
    if (pBar->m_pDockBar && pBar->m_pDockBar != pDockBar) pBar->m_pDockBar->Remove(pBar);
    pDockBar->Dock(pBar, lpRect);
    // GetControlBar searches this list; the Find keeps a bar that is docked again from being
    // entered twice.
    if (!m_listControlBars.Find(pBar)) m_listControlBars.AddTail(pBar);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
    if (!pBar || !pBar->m_hWnd) return;
    CWnd* pParent = pBar->GetParent();
    auto* pMini = dynamic_cast<CMiniFrameWnd*>(pParent);
    DWORD align = dwStyle & CBRS_ALIGN_ANY;
    if (!align) align = CBRS_ALIGN_TOP;
    if (pBar->m_pDockBar) pBar->m_pDockBar->Remove(pBar);
    // The float dock bar gives the bar no row, but sets its m_pDockBar, so the bar still names a
    // side while it floats.
    if (CDockBar* pFloat = CDockBar::Of(this, AFX_IDW_DOCKBAR_FLOAT)) pFloat->Dock(pBar, nullptr);
    pBar->m_dwStyle = (pBar->m_dwStyle & ~(DWORD)(CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | align | CBRS_FLOATING;
    CSize size = pBar->CalcFixedLayout(FALSE, (align & CBRS_ORIENT_HORZ) != 0);
    CRect rc(point, size);
    if (!pMini) {
        pMini = new CMiniFrameWnd;
        CString title;
        pBar->GetWindowText(title);
        ::AdjustWindowRectEx(&rc, WS_POPUP | WS_CAPTION, FALSE, WS_EX_TOOLWINDOW);
        // AdjustWindowRectEx grows the rectangle outwards from the client area, so its corner
        // moves up and left. If a border of 3 pixels takes left from 100 to 97, this shifts it
        // back by 3, and the outer corner lands on point.
        rc.OffsetRect(point.x - rc.left, point.y - rc.top);
        if (!pMini->CreateEx(0, nullptr, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE, rc,
                             this))
            return;
        pBar->SetParent(pMini);
    } else {
        ::AdjustWindowRectEx(&rc, pMini->GetStyle(), FALSE, pMini->GetExStyle());
        // Here only the adjusted width and height are used; the position is point itself, so no
        // shift is needed.
        pMini->SetWindowPos(nullptr, point.x, point.y, rc.Width(), rc.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    pBar->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    pMini->ShowWindow((pBar->GetStyle() & WS_VISIBLE) ? SW_SHOWNOACTIVATE : SW_HIDE);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!pBar || !pBar->m_hWnd) return;
    pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                           (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // A floating bar's frame goes with it.
    if (pBar->IsFloating())
        if (CWnd* pMini = pBar->GetParent()) pMini->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    // With bDelay the bar is already shown or hidden on return, but its neighbours move only at
    // the later layout.
    if (bDelay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // The window test comes first because a listed bar may have no window, and then no control
        // id to compare.
        if (pBar->m_hWnd && (UINT)pBar->GetDlgCtrlID() == nID) return pBar;
    }
    return nullptr;
}
