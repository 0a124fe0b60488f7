/*
 * Lets a dialog be made smaller than its template by scrolling its contents, with a size grip in
 * the corner. OnInitDialog records the template's client size; each later OnSize first scrolls the
 * contents back to the origin and then works out from that size how far they overflow the window.
 * Positions, ranges and overflows count in scroll units, which ScrollBy turns into pixels when it
 * moves the contents.
 */
#include "scrolldialog.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CGripper, CScrollBar)
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

LRESULT CGripper::OnNcHitTest(CPoint point) {
    LRESULT hit = CScrollBar::OnNcHitTest(point);
    return hit == HTCLIENT ? HTBOTTOMRIGHT : hit;
}

BEGIN_MESSAGE_MAP(CScrollDialog, CDialog)
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_SIZE()
END_MESSAGE_MAP()

CScrollDialog::CScrollDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

CScrollDialog::~CScrollDialog() = default;

BOOL CScrollDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nHorzPos = m_nVertPos = 0;
    GetClientRect(&m_rcTemplateClient);
    // Set once the template size is known and before ModifyStyle, whose frame change can resize
    // the client area and so call OnSize.
    m_bInitialised = TRUE;
    CRect grip = m_rcTemplateClient;
    grip.left = grip.right - GetSystemMetrics(SM_CXHSCROLL);
    grip.top = grip.bottom - GetSystemMetrics(SM_CYVSCROLL);
    m_gripper.Create(WS_CHILD | WS_VISIBLE | SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN | SBS_SIZEGRIP, grip,
                     this, SCROLLDIALOG_GRIPPER_ID);
    ModifyStyle(WS_BORDER | DS_MODALFRAME,
                WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, SWP_FRAMECHANGED);
    return TRUE;
}

void CScrollDialog::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    if (!m_bInitialised) return;
    ResetScroll();
    UpdateScrollBars();
}

void CScrollDialog::ResetScroll() {
    // Must run while the positions still hold the old offset: a position of 3 moves the contents 3
    // units right or down, back to where the template put them.
    ScrollWindow(SCROLLDIALOG_UNIT_X * m_nHorzPos, SCROLLDIALOG_UNIT_Y * m_nVertPos);
    m_nHorzPos = m_nVertPos = 0;
    SetScrollPos(SB_HORZ, 0, TRUE);
    SetScrollPos(SB_VERT, 0, TRUE);
}

void CScrollDialog::UpdateScrollBars() {
    CRect client;
    GetClientRect(&client);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(&placement);
    const bool maximised = placement.showCmd == SW_SHOWMAXIMIZED;
    // Less than one unit of overflow counts as 0. A window larger than the template gives zero or
    // less, which the ranges below raise to 0.
    m_nHorzOverflow = (m_rcTemplateClient.Width() - client.Width()) / SCROLLDIALOG_UNIT_X;
    m_nVertOverflow = (m_rcTemplateClient.Height() - client.Height()) / SCROLLDIALOG_UNIT_Y;
    if (m_gripper.GetSafeHwnd())
        m_gripper.ShowWindow(m_nHorzOverflow > 0 || m_nVertOverflow > 0 || maximised ? SW_HIDE : SW_SHOW);
    m_nHorzRange = std::max(m_nHorzOverflow, 0);
    m_nHorzPos = std::min(m_nHorzRange, m_nHorzPos);
    SetScrollRange(SB_HORZ, 0, m_nHorzRange, FALSE);
    SetScrollPos(SB_HORZ, m_nHorzPos, TRUE);
    m_nVertRange = std::max(m_nVertOverflow, 0);
    m_nVertPos = std::min(m_nVertRange, m_nVertPos);
    SetScrollRange(SB_VERT, 0, m_nVertRange, FALSE);
    SetScrollPos(SB_VERT, m_nVertPos, TRUE);
    if (!maximised && m_gripper.GetSafeHwnd()) {
        CRect grip;
        m_gripper.GetWindowRect(&grip);
        m_gripper.SetWindowPos(nullptr, client.right - grip.Width(), client.bottom - grip.Height(), 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CScrollDialog::ScrollBy(int bar, int step, int& pos, int range, int unit) {
    // With position 3 and range 10, a step of 8 becomes 7 and a step of -8 becomes -3. The
    // position must already lie within 0 to range.
    step = std::clamp(step, -pos, range - pos);
    if (step == 0) return;
    pos += step;
    if (bar == SB_HORZ)
        ScrollWindow(-unit * step, 0);
    else
        ScrollWindow(0, -unit * step);
    SetScrollPos(bar, pos, TRUE);
}

namespace {

// The units a scroll-bar request moves the position by; the horizontal and
// vertical codes share their values (SB_LINELEFT is SB_LINEUP, and so on).
int ScrollStep(UINT nSBCode, UINT nPos, int pos, int range, int page) {
    switch (nSBCode) {
    case SB_LINEUP:
        return -1;
    case SB_LINEDOWN:
        return 1;
    case SB_PAGEUP:
        return -page;
    case SB_PAGEDOWN:
        return page;
    case SB_THUMBTRACK:
        // nPos is the absolute thumb position, so the difference is the step. Releasing the thumb
        // gives 0 by the default case, as tracking has already moved the contents.
        return int(nPos) - pos;
    case SB_TOP:
        return -pos;
    case SB_BOTTOM:
        return range - pos;
    default:
        return 0;
    }
}

} // namespace

void CScrollDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int step = ScrollStep(nSBCode, nPos, m_nHorzPos, m_nHorzRange, 8);
    ScrollBy(SB_HORZ, step, m_nHorzPos, m_nHorzRange, SCROLLDIALOG_UNIT_X);
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CScrollDialog::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // A page is the whole overflow, so one page request reaches the end, unlike the fixed 8 units
    // sideways.
    const int page = m_nVertOverflow > 0 ? m_nVertOverflow : 1;
    const int step = ScrollStep(nSBCode, nPos, m_nVertPos, m_nVertRange, page);
    ScrollBy(SB_VERT, step, m_nVertPos, m_nVertRange, SCROLLDIALOG_UNIT_Y);
    CDialog::OnVScroll(nSBCode, nPos, pScrollBar);
}
