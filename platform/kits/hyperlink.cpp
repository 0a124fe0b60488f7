// CHyperLink: drawing in the link colours and opening the URL on a click.
#include "kits/hyperlink.h"

#include "mfc/wnd_msgmap.h"
#include "ui/shell_api.h"

namespace {
// Timer id that OnTimer uses to tell the hover timer from those it hands to the base class.
constexpr UINT_PTR kHoverTimer = 0x484C;
}

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETCURSOR()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
END_MESSAGE_MAP()

CHyperLink::CHyperLink() = default;
CHyperLink::~CHyperLink() = default;

void CHyperLink::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    // Clicks reach the parent (and come back reflected) only with SS_NOTIFY.
    ModifyStyle(0, SS_NOTIFY);
    CString text;
    GetWindowText(text);
    // A URL set before the window was attached wins over the window text; without one the text
    // becomes the URL.
    if (m_strURL.IsEmpty()) m_strURL = text;
    if (text.IsEmpty() && !m_strURL.IsEmpty()) SetWindowText(m_strURL);
}

void CHyperLink::Redraw() {
    // The setters may be called before there is a window; the first paint then uses the stored
    // values.
    if (m_hWnd) Invalidate();
}

void CHyperLink::SetURL(CString strURL) {
    m_strURL = strURL;
    // A caption already there stays, so the link can show other text than its URL.
    if (m_hWnd && GetWindowTextLength() == 0) SetWindowText(strURL);
}

void CHyperLink::SetColours(COLORREF crLinkColour, COLORREF crVisitedColour, COLORREF crHoverColour) {
    m_crLink = crLinkColour;
    m_crVisited = crVisitedColour;
    m_crHover = crHoverColour;
    Redraw();
}

void CHyperLink::SetVisited(BOOL bVisited) {
    m_bVisited = bVisited;
    Redraw();
}

void CHyperLink::SetUnderline(BOOL bUnderline) {
    m_bUnderline = bUnderline;
    Redraw();
}

void CHyperLink::SetLinkCursor(HCURSOR hCursor) {
    m_hCursor = hCursor;
}

void CHyperLink::OnClicked() {
    if (m_strURL.IsEmpty()) return;
    HINSTANCE r = ::ShellExecuteW(nullptr, u"open", m_strURL, nullptr, nullptr, SW_SHOW);
    // ShellExecute reports success by a value above 32, so a failed start leaves the link
    // unvisited and beeps.
    if ((INT_PTR)r > 32)
        SetVisited(TRUE);
    else
        ::MessageBeep(MB_ICONEXCLAMATION);
}

BOOL CHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
    HCURSOR c = m_hCursor ? m_hCursor : ::LoadCursorW(nullptr, IDC_HAND);
    if (!c) return FALSE;
    ::SetCursor(c);
    // TRUE ends the cursor handling; otherwise the default processing could set the class cursor
    // again.
    return TRUE;
}

void CHyperLink::OnMouseMove(UINT nFlags, CPoint point) {
    CStatic::OnMouseMove(nFlags, point);
    // Without a hover colour no timer is needed. The flag keeps further moves from starting it
    // again.
    if (!m_bOver && m_crHover != CLR_INVALID) {
        m_bOver = TRUE;
        SetTimer(kHoverTimer, 100, nullptr);
        Redraw();
    }
}

void CHyperLink::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kHoverTimer) {
        CStatic::OnTimer(nIDEvent);
        return;
    }
    POINT p;
    ::GetCursorPos(&p);
    // No mouse moves arrive once the pointer has left, so the timer polls its position. Another
    // window covering the link also ends the hover state.
    if (::WindowFromPoint(p) != m_hWnd) {
        m_bOver = FALSE;
        KillTimer(kHoverTimer);
        Redraw();
    }
}

BOOL CHyperLink::OnEraseBkgnd(CDC*) {
    return TRUE; // OnPaint fills the background
}

void CHyperLink::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // The parent's static background and brush, as a plain static gets.
    HWND parent = ::GetParent(m_hWnd);
    // The parent may also set colours in the device context while answering, so the link's text
    // colour is selected afterwards. The brush remains the parent's and is not deleted here.
    HBRUSH br = parent ? (HBRUSH)::SendMessageW(parent, WM_CTLCOLORSTATIC, (WPARAM)dc.m_hDC, (LPARAM)m_hWnd) : nullptr;
    if (br)
        ::FillRect(dc.m_hDC, &rc, br);
    else
        dc.FillSolidRect(&rc, ::GetSysColor(COLOR_3DFACE));

    CFont* font = GetFont();
    // Made at the first underlined paint from the window's font, then kept for later paints.
    if (m_bUnderline && font && !m_underlined.GetSafeHandle()) {
        LOGFONT lf{};
        font->GetLogFont(&lf);
        lf.lfUnderline = TRUE;
        m_underlined.CreateFontIndirect(&lf);
    }
    // If the underlined font could not be made, the plain one is used.
    CFont* use = m_bUnderline && m_underlined.GetSafeHandle() ? &m_underlined : font;
    CFont* old = use ? dc.SelectObject(use) : nullptr;
    COLORREF c = m_bVisited ? m_crVisited : m_crLink;
    // The hover colour takes precedence over both the link and the visited colour.
    if (m_bOver && m_crHover != CLR_INVALID) c = m_crHover;
    dc.SetTextColor(c);
    dc.SetBkMode(TRANSPARENT);
    DWORD style = GetStyle();
    // Without DT_NOPREFIX an ampersand in a URL would vanish and underline the next character.
    UINT fmt = DT_NOPREFIX | DT_WORDBREAK;
    if ((style & SS_TYPEMASK) == SS_CENTER)
        fmt |= DT_CENTER;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        fmt |= DT_RIGHT;
    CString text;
    GetWindowText(text);
    dc.DrawText(text, &rc, fmt);
    if (old) dc.SelectObject(old);
}
