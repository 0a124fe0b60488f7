// CLabel: owner-set colours and font, drawn in OnPaint.
#include "kits/label.h"

#include "mfc/wnd_msgmap.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CLabel, CStatic)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CLabel::CLabel() : m_crText(::GetSysColor(COLOR_WINDOWTEXT)), m_crBkgnd(::GetSysColor(COLOR_3DFACE)) {
    // Defaults for a label whose window has no font of its own; PreSubclassWindow otherwise
    // overwrites them. A negative height means the character height.
    m_lf.lfHeight = -12;
    m_lf.lfWeight = FW_NORMAL;
    m_lf.lfCharSet = ANSI_CHARSET;
    // The size of the literal includes its terminating zero.
    std::memcpy(m_lf.lfFaceName, u"MS Sans Serif", sizeof(u"MS Sans Serif"));
}

CLabel::~CLabel() = default;

void CLabel::PreSubclassWindow() {
    CStatic::PreSubclassWindow();
    // Start from the font the dialog gave the control.
    if (CFont* f = GetFont()) f->GetLogFont(&m_lf);
}

// Common end of the setters, returning the label so that calls can be chained. A font change
// rebuilds m_font from the whole of m_lf, so attributes set earlier are kept.
CLabel& CLabel::Changed(BOOL bRedraw, bool font) {
    if (font) {
        // From here on OnPaint uses m_font instead of the window's font.
        m_bFontFromWindow = false;
        // The old font is released first, because the object holds one handle at a time.
        m_font.DeleteObject();
        m_font.CreateFontIndirect(&m_lf);
    }
    if (bRedraw && m_hWnd) Invalidate();
    return *this;
}

CLabel& CLabel::SetText(const CString& strText, BOOL bRedraw) {
    // The text lives in the window alone, so without a window the call has no effect.
    if (m_hWnd) {
        SetWindowText(strText);
        if (bRedraw) Invalidate();
    }
    return *this;
}

CLabel& CLabel::SetTextColor(COLORREF crText, BOOL bRedraw) {
    m_crText = crText;
    return Changed(bRedraw, false);
}

CLabel& CLabel::SetBkColor(COLORREF crBkgnd, BOOL bRedraw) {
    m_crBkgnd = crBkgnd;
    // Choosing a background colour ends transparency; otherwise the colour would not be painted.
    m_bTransparent = false;
    return Changed(bRedraw, false);
}

CLabel& CLabel::SetTransparent(BOOL bSet, BOOL bRedraw) {
    m_bTransparent = bSet != FALSE;
    return Changed(bRedraw, false);
}

CLabel& CLabel::SetFontBold(BOOL bBold, BOOL bRedraw) {
    // FALSE sets the normal weight, not the one in force before.
    m_lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
    return Changed(bRedraw, true);
}

CLabel& CLabel::SetFontWeight(int nWeight, BOOL bRedraw) {
    m_lf.lfWeight = nWeight;
    return Changed(bRedraw, true);
}

CLabel& CLabel::SetFontItalic(BOOL bItalic, BOOL bRedraw) {
    m_lf.lfItalic = bItalic ? TRUE : FALSE;
    return Changed(bRedraw, true);
}

CLabel& CLabel::SetFontUnderline(BOOL bUnderline, BOOL bRedraw) {
    m_lf.lfUnderline = bUnderline ? TRUE : FALSE;
    return Changed(bRedraw, true);
}

CLabel& CLabel::SetFontName(const CString& strFont, BOOL bRedraw) {
    int n = strFont.GetLength();
    // Longer names are cut to 31 characters, which leaves room for the terminating zero.
    if (n > LF_FACESIZE - 1) n = LF_FACESIZE - 1;
    std::memcpy(m_lf.lfFaceName, strFont.GetString(), n * sizeof(WCHAR));
    m_lf.lfFaceName[n] = 0;
    return Changed(bRedraw, true);
}

// Adding 36, half the divisor, rounds to the nearest pixel: 8 points give 804 / 72 = 11 and a
// height of -11, 9 points give -12.
CLabel& CLabel::SetFontSize(int nSize, BOOL bRedraw) {
    // Points to pixels at 96 dots per inch; negative: the character height.
    m_lf.lfHeight = -((nSize * 96 + 36) / 72);
    return Changed(bRedraw, true);
}

CLabel& CLabel::SetFontHeight(int nHeight, BOOL bRedraw) {
    // The sign matters: a negative value is the character height, a positive one the height of the
    // whole cell.
    m_lf.lfHeight = nHeight;
    return Changed(bRedraw, true);
}

BOOL CLabel::OnEraseBkgnd(CDC*) {
    return TRUE; // OnPaint fills the background
}

void CLabel::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (!m_bTransparent) dc.FillSolidRect(&rc, m_crBkgnd);
    CFont* font = m_bFontFromWindow ? GetFont() : &m_font;
    // With no font at all the device context keeps its own, and there is nothing to restore at the
    // end.
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    // A disabled label is grey whatever colour its owner has set.
    dc.SetTextColor(IsWindowEnabled() ? m_crText : ::GetSysColor(COLOR_GRAYTEXT));
    DWORD style = GetStyle();
    UINT fmt = DT_WORDBREAK | DT_EXPANDTABS;
    if ((style & SS_TYPEMASK) == SS_CENTER)
        fmt |= DT_CENTER;
    else if ((style & SS_TYPEMASK) == SS_RIGHT)
        fmt |= DT_RIGHT;
    // Unless the style forbids it, an ampersand marks the next character as the access key.
    if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
    // DT_VCENTER works only on a single line, so word wrapping is dropped for this style.
    if (style & SS_CENTERIMAGE) fmt = (fmt & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    CString text;
    GetWindowText(text);
    dc.DrawText(text, &rc, fmt);
    if (old) dc.SelectObject(old);
}
