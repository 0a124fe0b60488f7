// CPathStatic: middle-ellipsis shortening of a path to the control's width.
#include "kits/path_static.h"

#include "mfc/gdiobj.h"
#include "mfc/wnd_msgmap.h"

#include "win/shown_path.h"

#include <vector>

namespace {
bool IsSeparator(WCHAR c) {
    return c == u'/' || c == u'\\';
}
// The path as the user reads it.
CString Shown(const CString& path) {
    return CString(qx::ShownPath(path.GetString()).c_str());
}
} // namespace

BEGIN_MESSAGE_MAP(CPathStatic, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

CPathStatic::CPathStatic() = default;
CPathStatic::~CPathStatic() = default;

void CPathStatic::SetPath(LPCTSTR lpszPath) {
    SetWindowText(lpszPath ? lpszPath : u"");
    Invalidate();
}

CString CPathStatic::GetPath() const {
    CString s;
    GetWindowText(s);
    return s;
}

CString CPathStatic::ShortenPath(CDC* pDC, const CString& path, int width) {
    auto fits = [&](const CString& s) { return pDC->GetTextExtent(s).cx <= width; };
    if (path.IsEmpty() || fits(path)) return path;
    const CString dots = u"...";
    int n = path.GetLength();

    // The root part kept in front: the leading separators and the first component.
    int head = 0;
    while (head < n && IsSeparator(path[head])) ++head;
    int firstSep = head;
    while (firstSep < n && !IsSeparator(path[firstSep])) ++firstSep;
    head = firstSep >= n ? 0 : firstSep + 1;

    // The start of each trailing run of whole components, longest first.
    std::vector<int> tails;
    for (int i = head; i < n; ++i)
        if (IsSeparator(path[i]) && i + 1 < n) tails.push_back(i);
    if (head > 0)
        for (int t : tails) {
            CString s = path.Left(head) + dots + path.Mid(t);
            if (t >= head && fits(s)) return s;
        }
    // Without the root part: the last components alone.
    for (int t : tails) {
        CString s = dots + path.Mid(t);
        if (fits(s)) return s;
    }
    // Not even the last component fits: as much of the end as fits.
    for (int k = n - 1; k > 0; --k) {
        CString s = dots + path.Right(k);
        if (fits(s)) return s;
    }
    return fits(dots) ? dots : CString();
}

CString CPathStatic::GetShownText() {
    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    CRect rc;
    GetClientRect(&rc);
    CString s = ShortenPath(&dc, Shown(GetPath()), rc.Width());
    if (old) dc.SelectObject(old);
    return s;
}

BOOL CPathStatic::OnEraseBkgnd(CDC*) {
    return TRUE; // OnPaint fills the background
}

void CPathStatic::OnSize(UINT nType, int cx, int cy) {
    CStatic::OnSize(nType, cx, cy);
    Invalidate();
}

void CPathStatic::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    HWND parent = ::GetParent(m_hWnd);
    HBRUSH br = parent ? (HBRUSH)::SendMessageW(parent, WM_CTLCOLORSTATIC, (WPARAM)dc.m_hDC, (LPARAM)m_hWnd) : nullptr;
    if (br)
        ::FillRect(dc.m_hDC, &rc, br);
    else
        dc.FillSolidRect(&rc, ::GetSysColor(COLOR_3DFACE));
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    if (!IsWindowEnabled()) dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
    CString s = ShortenPath(&dc, Shown(GetPath()), rc.Width());
    dc.DrawText(s, &rc, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_LEFT);
    if (old) dc.SelectObject(old);
}
