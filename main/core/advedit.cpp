/*
 * An edit control with a font of its own, text updates that keep the scroll position and a filter
 * on typed characters. Both text methods note the first visible line, change the text and leave
 * the view to RestoreScroll.
 */
#include "advedit.h"

BEGIN_MESSAGE_MAP(CAdvEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

CAdvEdit::CAdvEdit() {
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_logFont, &m_logFont);
    m_font.CreateFontIndirect(&m_logFont);
}

CAdvEdit::~CAdvEdit() = default;

void CAdvEdit::SetFaceName(LPCWSTR pszFaceName) {
    if (!pszFaceName) return;
    lstrcpynW(m_logFont.lfFaceName, pszFaceName, LF_FACESIZE);
    ApplyFont();
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CAdvEdit::ApplyFont() {
    // The old font must go before the object can take a new one. Without a window only the font
    // object is rebuilt.
    m_font.DeleteObject();
    if (!m_font.CreateFontIndirect(&m_logFont) || !m_hWnd) return;
    SetFont(&m_font, TRUE);
}

void CAdvEdit::RestoreScroll(int firstLine) {
    if (m_bFollowEnd)
        LineScroll(GetLineCount());
    else
        LineScroll(firstLine - GetFirstVisibleLine());
}

void CAdvEdit::SetTextKeepScroll(LPCWSTR pszText) {
    if (!m_hWnd) return;
    const int first = GetFirstVisibleLine();
    SetWindowText(pszText ? pszText : u"");
    RestoreScroll(first);
}

void CAdvEdit::AppendTextKeepScroll(LPCWSTR pszText) {
    if (!m_hWnd || !pszText || !*pszText) return;
    const int first = GetFirstVisibleLine();
    int start = 0, end = 0;
    GetSel(start, end);
    const int length = GetWindowTextLength();
    // An empty selection at the end makes ReplaceSel insert there; the user's selection is put
    // back afterwards.
    SetSel(length, length, TRUE);
    ReplaceSel(pszText);
    SetSel(start, end, TRUE);
    RestoreScroll(first);
}

BOOL CAdvEdit::AcceptsCharacter(UINT ch) const {
    // A negative limit means none; with 8, a character is taken at length 7 and refused at 8.
    if (m_nLimit >= 0 && m_hWnd && GetWindowTextLength() >= m_nLimit) return FALSE;
    switch (m_nFilter) {
    case kAnyCharacter:
        return TRUE;
    case kHexDigits:
        return (ch >= u'0' && ch <= u'9') || (ch >= u'a' && ch <= u'f') || (ch >= u'A' && ch <= u'F');
    case kDecimalDigits:
        return ch >= u'0' && ch <= u'9';
    }
    return FALSE;
}

void CAdvEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Backspace, form feed and 16 always reach the control.
    if (nChar == 8 || nChar == 12 || nChar == 16 || AcceptsCharacter(nChar))
        CEdit::OnChar(nChar, nRepCnt, nFlags);
}
