// CInPlaceEditPortList: the characters of a port list.
#include "inplaceeditportlist.h"

// Limits a grid cell's editor to the characters a port list needs; one static ending flag serves
// all editors of this class.
IMPLEMENT_DYNAMIC(CInPlaceEditPortList, CGridInPlaceEditor)

BOOL CInPlaceEditPortList::m_bEnding = FALSE;

CInPlaceEditPortList::CInPlaceEditPortList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow,
                                           int nColumn, CString sInitText, UINT nFirstChar)
    : CGridInPlaceEditor(nRow, nColumn, sInitText, nFirstChar, rect) {
    Start(pParent, dwStyle, nID, nFirstChar);
}

CInPlaceEditPortList::~CInPlaceEditPortList() = default;

bool CInPlaceEditPortList::AcceptsChar(UINT nChar) const {
    // Backspace arrives as a character message too, so it has to be in the list.
    return (nChar >= '0' && nChar <= '9') || nChar == VK_BACK || nChar == '.' || nChar == '-' || nChar == ',';
}
