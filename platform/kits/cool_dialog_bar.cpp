/*
 * Hosts a modeless dialog in a control bar that can dock at any side of a frame or float. Create
 * makes the bar window and the dialog inside it, and derives from the dialog's size one size each
 * for horizontal, vertical and floating use. The frame's layout reads these through
 * CalcFixedLayout, and the resulting WM_SIZE fits the dialog into the bar and notes the side it is
 * docked at. Dragging the inner edge changes the stored size and asks the frame for a new layout,
 * which closes the circle. The bar uses the dialog object but does not delete it.
 */
#include "kits/cool_dialog_bar.h"

#include "mfc/afxres.h"
#include "mfc/gdiobj.h"
#include "mfc/wnd_msgmap.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CCoolDialogBar, CControlBar)
BEGIN_MESSAGE_MAP(CCoolDialogBar, CControlBar)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CCoolDialogBar::CCoolDialogBar()
    : m_pDialog(nullptr), m_nLastDockBarID(AFX_IDW_DOCKBAR_TOP), m_bTracking(FALSE) {}

CCoolDialogBar::~CCoolDialogBar() {
    // The window must go while the object that handles its messages still exists.
    if (m_hWnd) DestroyWindow();
}

BOOL CCoolDialogBar::Create(CWnd* pParentWnd, CDialog* pDialog, CString& pTitle, UINT nID, DWORD dwStyle) {
    if (!pParentWnd || !pDialog) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD windowStyle, barStyle;
    SplitStyle(dwStyle, windowStyle, barStyle);
    m_dwStyle = barStyle;
    // The static initialiser registers the window class once, on the first call. CS_DBLCLKS is
    // needed for the double-click on the gripper to arrive at all.
    static const char16_t* const kClass = [] {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
        wc.lpszClassName = u"QxCoolDialogBar";
        ::RegisterClassW(&wc);
        return u"QxCoolDialogBar";
    }();
    // Created empty and hidden, even if the caller asked for WS_VISIBLE, so that nothing shows
    // before the dialog is in place; the wish is honoured near the end.
    if (!CWnd::Create(kClass, pTitle, (windowStyle | WS_CHILD | WS_CLIPCHILDREN) & ~WS_VISIBLE,
                      CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    // Null when the parent is not a frame window. The bar then still hosts its dialog, but
    // docking, floating and layout requests are skipped.
    m_pDockSite = dynamic_cast<CFrameWnd*>(pParentWnd);
    // The template name comes from the dialog object itself, so it must have been constructed with
    // one. On failure the bar window is removed again and m_pDialog stays null.
    if (!pDialog->Create(pDialog->m_lpszTemplateName, this)) {
        DestroyWindow();
        return FALSE;
    }
    m_pDialog = pDialog;
    // The dialog as a child without frame of its own.
    pDialog->ModifyStyle(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_SYSMENU, WS_CHILD);
    // The style change comes first because a window should already be WS_CHILD, not WS_POPUP, when
    // it gets a new parent.
    pDialog->SetParent(this);
    CRect rc;
    pDialog->GetWindowRect(&rc);
    m_sizeFloat = rc.Size();
    // Adds the edges and the gripper strip around the dialog. A 200 by 100 dialog gives 226 by 110
    // for top and bottom, and 210 by 126 for the left and right sides.
    m_sizeHorz = CSize(rc.Width() + kGripper + 2 * kEdge, rc.Height() + 2 * kEdge);
    m_sizeVert = CSize(rc.Width() + 2 * kEdge, rc.Height() + kGripper + 2 * kEdge);
    pDialog->ShowWindow(SW_SHOW);
    if (m_pDockSite && (m_dwStyle & CBRS_ALIGN_ANY)) {
        DWORD a = m_dwStyle & CBRS_ALIGN_ANY;
        m_nLastDockBarID = a & CBRS_ALIGN_TOP      ? AFX_IDW_DOCKBAR_TOP
                           : a & CBRS_ALIGN_BOTTOM ? AFX_IDW_DOCKBAR_BOTTOM
                           : a & CBRS_ALIGN_LEFT   ? AFX_IDW_DOCKBAR_LEFT
                                                   : AFX_IDW_DOCKBAR_RIGHT;
        // The check keeps the bar from being listed twice in the frame.
        if (!m_pDockSite->m_listControlBars.Find(this)) m_pDockSite->m_listControlBars.AddTail(this);
    }
    if (windowStyle & WS_VISIBLE) ShowWindow(SW_SHOWNOACTIVATE);
    if (m_pDockSite) m_pDockSite->RecalcLayout();
    return TRUE;
}

UINT CCoolDialogBar::GetDockBarID() const {
    if (IsFloating()) return AFX_IDW_DOCKBAR_FLOAT;
    DWORD a = m_dwStyle & CBRS_ALIGN_ANY;
    if (a & CBRS_ALIGN_TOP) return AFX_IDW_DOCKBAR_TOP;
    if (a & CBRS_ALIGN_BOTTOM) return AFX_IDW_DOCKBAR_BOTTOM;
    if (a & CBRS_ALIGN_LEFT) return AFX_IDW_DOCKBAR_LEFT;
    if (a & CBRS_ALIGN_RIGHT) return AFX_IDW_DOCKBAR_RIGHT;
    // No alignment bits: the bar is at no side.
    return 0;
}

void CCoolDialogBar::GetBarRect(CRect& rc) const {
    CWnd* parent = GetParent();
    if (IsFloating() && parent)
        parent->GetWindowRect(&rc);
    else
        GetWindowRect(&rc);
}

// Neither dimension goes below 26 pixels, two edges plus the gripper, so asking for a width of 10
// stores 26. While the bar floats the size is only kept for the next docking.
void CCoolDialogBar::SetDockedSize(BOOL bHorz, CSize size) {
    CSize& s = bHorz ? m_sizeHorz : m_sizeVert;
    s.cx = std::max<LONG>(size.cx, 2 * kEdge + kGripper);
    s.cy = std::max<LONG>(size.cy, 2 * kEdge + kGripper);
    if (m_pDockSite && !IsFloating()) m_pDockSite->RecalcLayout();
}

void CCoolDialogBar::DockAgain() {
    if (m_pDockSite && IsFloating()) m_pDockSite->DockControlBar(this, m_nLastDockBarID);
}

CSize CCoolDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (IsFloating()) return m_sizeFloat;
    // 32767 means as much length as the dock site has; the other dimension keeps its stored value.
    if (bHorz) return CSize(bStretch ? 32767 : m_sizeHorz.cx, m_sizeHorz.cy);
    return CSize(m_sizeVert.cx, bStretch ? 32767 : m_sizeVert.cy);
}

void CCoolDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // The hosted dialog's controls follow the frame's update handlers.
    if (m_pDialog && m_pDialog->m_hWnd) m_pDialog->UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---- geometry ------------------------------------------------------------------------------

CRect CCoolDialogBar::GripperRect() const {
    CRect rc;
    GetClientRect(&rc);
    // A floating bar has no gripper. Docked, the strip lies inside the edges, so a click on it is
    // never taken for a resize.
    if (IsFloating()) return CRect(0, 0, 0, 0);
    if (IsHorz()) return CRect(rc.left + kEdge, rc.top + kEdge, rc.left + kEdge + kGripper, rc.bottom - kEdge);
    return CRect(rc.left + kEdge, rc.top + kEdge, rc.right - kEdge, rc.top + kEdge + kGripper);
}

CRect CCoolDialogBar::DialogRect() const {
    CRect rc;
    GetClientRect(&rc);
    if (IsFloating()) return rc;
    // The reverse of the sums in Create: a 226 by 110 horizontal bar gives (21,5)-(221,105), which
    // is the dialog's 200 by 100 again.
    rc.DeflateRect(kEdge, kEdge);
    if (IsHorz())
        rc.left += kGripper;
    else
        rc.top += kGripper;
    return rc;
}

// The sizing edge is the one that faces the frame's middle.
BOOL CCoolDialogBar::OnEdge(CPoint pt) const {
    if (IsFloating()) return FALSE;
    CRect rc;
    GetClientRect(&rc);
    switch (GetDockBarID()) {
    // For a client height of 110 the edge covers y 105 to 109.
    case AFX_IDW_DOCKBAR_TOP: return pt.y >= rc.bottom - kEdge;
    case AFX_IDW_DOCKBAR_BOTTOM: return pt.y < rc.top + kEdge;
    case AFX_IDW_DOCKBAR_LEFT: return pt.x >= rc.right - kEdge;
    case AFX_IDW_DOCKBAR_RIGHT: return pt.x < rc.left + kEdge;
    default: return FALSE;
    }
}

void CCoolDialogBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    // Only docked sizes update the side, so a floating bar still knows where DockAgain should put
    // it.
    if (!IsFloating() && m_pDockSite) {
        UINT id = GetDockBarID();
        if (id) m_nLastDockBarID = id;
    }
    if (m_pDialog && m_pDialog->m_hWnd) {
        CRect rc = DialogRect();
        m_pDialog->SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---- painting ------------------------------------------------------------------------------

BOOL CCoolDialogBar::OnEraseBkgnd(CDC*) { return TRUE; }

void CCoolDialogBar::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // The background is filled here because the erase handler does nothing, which avoids flicker.
    // WS_CLIPCHILDREN keeps the fill off the dialog.
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    if (IsFloating()) return;
    CRect g = GripperRect();
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);
    if (IsHorz()) {
        // Two raised lines along the strip.
        for (int x : {g.left + 3, g.left + 7}) {
            dc.FillSolidRect(x, g.top, 1, g.Height(), light);
            dc.FillSolidRect(x + 1, g.top, 1, g.Height(), dark);
        }
        return;
    }
    // Caption text, then the gripper lines behind it.
    CString title;
    GetWindowText(title);
    CFont* old = (CFont*)dc.SelectStockObject(DEFAULT_GUI_FONT);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    CRect text = g;
    text.left += 2;
    dc.DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    // DT_CALCRECT measures the title without drawing it. The lines start 8 pixels past its width,
    // and a title that fills the strip leaves no room for them.
    CRect calc = g;
    dc.DrawText(title, &calc, DT_LEFT | DT_SINGLELINE | DT_CALCRECT);
    int x0 = g.left + calc.Width() + 8;
    for (int y : {g.top + 5, g.top + 9})
        if (x0 < g.right) {
            dc.FillSolidRect(x0, y, g.right - x0, 1, light);
            dc.FillSolidRect(x0, y + 1, g.right - x0, 1, dark);
        }
    if (old) dc.SelectObject(old);
}

// ---- mouse ---------------------------------------------------------------------------------

BOOL CCoolDialogBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // WM_SETCURSOR carries no mouse position, so it is asked for.
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    if (OnEdge(pt)) {
        ::SetCursor(::LoadCursorW(nullptr, IsHorz() ? IDC_SIZENS : IDC_SIZEWE));
        return TRUE;
    }
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CCoolDialogBar::OnLButtonDown(UINT nFlags, CPoint point) {
    if (OnEdge(point)) {
        m_bTracking = TRUE;
        // Tracked in screen coordinates, because the bar's own origin can move as it is resized.
        ClientToScreen(&point);
        m_ptTrack = point;
        m_sizeTrack = IsHorz() ? m_sizeHorz : m_sizeVert;
        SetCapture();
        return;
    }
    CControlBar::OnLButtonDown(nFlags, point);
}

void CCoolDialogBar::OnMouseMove(UINT nFlags, CPoint point) {
    if (!m_bTracking) {
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    ClientToScreen(&point);
    CSize d = point - m_ptTrack;
    // Each move starts again from the size at the button press, so clamped steps do not add up to
    // an error.
    CSize s = m_sizeTrack;
    switch (GetDockBarID()) {
    case AFX_IDW_DOCKBAR_TOP: s.cy += d.cy; break;
    // At the bottom and right the inner edge is the top or left one: dragging it up by 20 gives a
    // d.cy of -20 and a bar 20 pixels taller.
    case AFX_IDW_DOCKBAR_BOTTOM: s.cy -= d.cy; break;
    case AFX_IDW_DOCKBAR_LEFT: s.cx += d.cx; break;
    case AFX_IDW_DOCKBAR_RIGHT: s.cx -= d.cx; break;
    default: break;
    }
    SetDockedSize(IsHorz(), s);
}

void CCoolDialogBar::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_bTracking) {
        m_bTracking = FALSE;
        ::ReleaseCapture();
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}

void CCoolDialogBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_pDockSite && !IsFloating() && GripperRect().PtInRect(point)) {
        CRect rc;
        GetWindowRect(&rc);
        m_pDockSite->FloatControlBar(this, rc.TopLeft());
        return;
    }
    CControlBar::OnLButtonDblClk(nFlags, point);
}
