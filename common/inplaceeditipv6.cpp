// CInPlaceEditIPv6: overwrite typing on the fixed address text.
#include "inplaceeditipv6.h"

IMPLEMENT_DYNAMIC(CInPlaceEditIPv6, CGridInPlaceEditor)

BOOL CInPlaceEditIPv6::m_bEnding = FALSE;

CInPlaceEditIPv6::CInPlaceEditIPv6(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                                   CString sInitText, UINT nFirstChar)
    : CGridInPlaceEditor(nRow, nColumn, sInitText, nFirstChar, rect) {
    Start(pParent, dwStyle, nID, nFirstChar);
}

CInPlaceEditIPv6::~CInPlaceEditIPv6() = default;

bool CInPlaceEditIPv6::AcceptsChar(UINT nChar) const {
    return (nChar >= '0' && nChar <= '9') || (nChar >= 'a' && nChar <= 'f') || (nChar >= 'A' && nChar <= 'F');
}

namespace {
// Caret positions in front of a colon of the address text.
bool BeforeColon(int pos) {
    return pos >= 4 && pos <= 34 && (pos - 4) % 5 == 0;
}
} // namespace

bool CInPlaceEditIPv6::TypeChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    int start = 0, end = 0;
    GetSel(start, end);
    // A selection only places the caret at its start; nothing is deleted.
    if (start != end) SetSel(start, start);
    if (start == kAddressLength) return false;
    if (BeforeColon(start)) SetSel(start + 1, start + 1);
    CEdit::OnChar(nChar, nRepCnt, nFlags);
    // Overwrite: the character after the new one goes.
    GetSel(start, end);
    SetSel(start, start + 1);
    Clear();
    CString text;
    GetWindowText(text);
    GetSel(start, end);
    if (start < text.GetLength() && text[start] == u':') SetSel(start + 1, start + 1);
    return true;
}
