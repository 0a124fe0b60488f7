// CTitleTip: the cell text popup.
#include "grid/TitleTip.h"

#include "ui/wm.h"

#include <algorithm>

namespace {
// How often a shown tip looks whether the cursor left its cell: a cursor
// that jumps into another window sends the grid no move.
constexpr UINT_PTR kLeaveTimer = 1;
constexpr UINT kLeaveCheckMs = 100;

bool EndsALine(char16_t c) {
    return c == u' ' || c == u',' || c == u';';
}

// The text in lines no wider than width: a line ends after a blank, a comma
// or a semicolon where one fits, else after as many characters as fit (at
// least one); the blanks a line ends with are not shown.
std::vector<CString> WrapLines(CDC& dc, const CString& text, long width) {
    std::vector<CString> lines;
    const int n = text.GetLength();
    for (int start = 0; start < n;) {
        int fit = start + 1, wrap = -1;
        for (int end = start + 1; end <= n; ++end) {
            if (end > start + 1 && dc.GetTextExtent(text.Mid(start, end - start)).cx > width) break;
            fit = end;
            if (EndsALine(text[end - 1])) wrap = end;
        }
        const int end = fit == n || wrap < 0 ? fit : wrap;
        CString line = text.Mid(start, end - start);
        line.TrimRight(u' ');
        lines.push_back(line);
        start = end;
        while (start < n && text[start] == u' ')
            ++start;
    }
    return lines;
}
} // namespace

IMPLEMENT_DYNAMIC(CTitleTip, CWnd)

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_CANCELMODE()
ON_WM_TIMER()
END_MESSAGE_MAP()

CTitleTip::CTitleTip() = default;

CTitleTip::~CTitleTip() {
    if (m_hWnd) DestroyWindow();
}

BOOL CTitleTip::Create(CWnd* pParentWnd) {
    if (m_hWnd) return TRUE;
    m_pParentWnd = pParentWnd;
    LPCTSTR cls = AfxRegisterWndClass(CS_SAVEBITS | CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, nullptr, WS_POPUP | WS_BORDER, 0, 0, 10, 10,
                    pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, nullptr);
}

void CTitleTip::Show(CRect rectTitle, LPCTSTR lpszTitleText, int xoffset, LPRECT lpHoverRect,
                     const LOGFONTW* lpLogFont, COLORREF crTextClr, COLORREF crBackClr) {
    if (!m_hWnd || !m_pParentWnd || !lpszTitleText || !*lpszTitleText || rectTitle.IsRectEmpty()) {
        Hide();
        return;
    }
    m_rectHover = lpHoverRect ? CRect(*lpHoverRect) : rectTitle;
    m_strTitle = lpszTitleText;
    m_crText = crTextClr == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : crTextClr;
    m_crBack = crBackClr == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : crBackClr;
    m_font.DeleteObject();
    if (lpLogFont) m_font.CreateFontIndirect(lpLogFont);

    CClientDC dc(this);
    CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    CSize extent = dc.GetTextExtent(m_strTitle);
    // Only a text the cell cuts needs a tip.
    if (extent.cx <= rectTitle.Width() - 2 * xoffset) {
        if (old) dc.SelectObject(old);
        Hide();
        return;
    }
    // A text wider than the screen goes onto lines as wide as the screen.
    const long screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    const long frame = 2 * xoffset + 2;
    m_lines = extent.cx + frame > screenW ? WrapLines(dc, m_strTitle, std::max(1L, screenW - frame))
                                          : std::vector<CString>{m_strTitle};
    m_nLineHeight = extent.cy;
    long widest = 0;
    for (const CString& line : m_lines)
        widest = std::max<long>(widest, dc.GetTextExtent(line).cx);
    if (old) dc.SelectObject(old);
    CRect rect(rectTitle);
    m_pParentWnd->ClientToScreen(&rect);
    rect.right = rect.left + widest + frame;
    rect.bottom = std::max<long>(rect.bottom, rect.top + long(m_lines.size()) * extent.cy + 2);
    // Kept on the screen.
    rect.OffsetRect(std::clamp<long>(rect.left, 0, std::max(0L, screenW - rect.Width())) - rect.left,
                    std::clamp<long>(rect.top, 0, std::max(0L, screenH - rect.Height())) - rect.top);
    SetWindowPos(&wndTopMost, rect.left, rect.top, rect.Width(), rect.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
    m_bShown = TRUE;
    // The tip goes when the grid scrolls, moves, hides or loses activation,
    // and when the cursor leaves the cell.
    qx::ui::SetPopupAnchor(m_hWnd, m_pParentWnd->m_hWnd);
    SetTimer(kLeaveTimer, kLeaveCheckMs, nullptr);
}

void CTitleTip::Hide() {
    if (!m_hWnd || !m_bShown) return;
    KillTimer(kLeaveTimer);
    ShowWindow(SW_HIDE);
    m_bShown = FALSE;
}

bool CTitleTip::CursorInHoverRect() const {
    CPoint p;
    if (!m_pParentWnd || !::GetCursorPos(&p)) return false;
    m_pParentWnd->ScreenToClient(&p);
    return m_rectHover.PtInRect(p) != FALSE;
}

void CTitleTip::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kLeaveTimer && !CursorInHoverRect()) Hide();
}

void CTitleTip::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    dc.FillSolidRect(&rect, m_crBack);
    CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_crText);
    rect.left += 1;
    if (m_lines.size() == 1) {
        dc.DrawText(m_lines.front(), &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    } else {
        CRect line(rect.left, rect.top, rect.right, rect.top + m_nLineHeight);
        for (const CString& text : m_lines) {
            dc.DrawText(text, &line, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
            line.OffsetRect(0, m_nLineHeight);
        }
    }
    if (old) dc.SelectObject(old);
}

void CTitleTip::Forward(UINT message, UINT nFlags, CPoint point) {
    if (!m_pParentWnd) return;
    ClientToScreen(&point);
    m_pParentWnd->ScreenToClient(&point);
    m_pParentWnd->SendMessage(message, nFlags, MAKELPARAM(point.x, point.y));
}

void CTitleTip::OnMouseMove(UINT nFlags, CPoint point) {
    CPoint p(point);
    ClientToScreen(&p);
    if (m_pParentWnd) m_pParentWnd->ScreenToClient(&p);
    if (!m_rectHover.PtInRect(p)) Hide();
    Forward(WM_MOUSEMOVE, nFlags, point);
}

// A click on the tip is a click on the cell under it.
void CTitleTip::OnLButtonDown(UINT nFlags, CPoint point) {
    Hide();
    Forward(WM_LBUTTONDOWN, nFlags, point);
}
void CTitleTip::OnRButtonDown(UINT nFlags, CPoint point) {
    Hide();
    Forward(WM_RBUTTONDOWN, nFlags, point);
}
void CTitleTip::OnLButtonDblClk(UINT nFlags, CPoint point) {
    Hide();
    Forward(WM_LBUTTONDBLCLK, nFlags, point);
}

// Its grid's window lost activation: the tip goes with it.
void CTitleTip::OnCancelMode() {
    Hide();
}

BOOL CTitleTip::PreTranslateMessage(MSG* pMsg) {
    // Any key hides the tip and goes on to the window that has the focus.
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) Hide();
    return CWnd::PreTranslateMessage(pMsg);
}
