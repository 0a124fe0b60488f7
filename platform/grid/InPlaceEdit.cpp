// CInPlaceEdit: the grid's plain in-place text editor.
#include "grid/InPlaceEdit.h"

// Opens the plain editor in one step: the base constructor stores cell, text and rectangle, then
// the body calls Start, which creates the window.
IMPLEMENT_DYNAMIC(CInPlaceEdit, CGridInPlaceEditor)

BOOL CInPlaceEdit::m_bEnding = FALSE;

CInPlaceEdit::CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           CString sInitText, UINT nFirstChar)
    : CGridInPlaceEditor(nRow, nColumn, sInitText, nFirstChar, rect) {
    Start(pParent, dwStyle, nID, nFirstChar);
}

CInPlaceEdit::~CInPlaceEdit() = default;
