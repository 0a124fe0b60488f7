// CEdit.
#include "mfc/ctrl_edit.h"

#include <algorithm>

// Wraps the system edit control, for both single-line and multi-line use. The calls are thin: each
// packs its arguments into an EM_ or clipboard message to m_hWnd and unpacks the reply, so text,
// selection, limits and undo state live in the control and not in the object. What needs care is
// the packing, since some messages carry two 16-bit values in one parameter and others take
// pointers or full-width integers.
IMPLEMENT_DYNAMIC(CEdit, CWnd)

CEdit::~CEdit() {
    DestroyWindow();
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_EDIT, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::CanUndo() const {
    return (BOOL)::SendMessageW(m_hWnd, EM_CANUNDO, 0, 0);
}

int CEdit::GetLineCount() const {
    return (int)::SendMessageW(m_hWnd, EM_GETLINECOUNT, 0, 0);
}

BOOL CEdit::GetModify() const {
    return (BOOL)::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0);
}

void CEdit::SetModify(BOOL bModified) {
    ::SendMessageW(m_hWnd, EM_SETMODIFY, (WPARAM)bModified, 0);
}

void CEdit::GetRect(LPRECT lpRect) const {
    ::SendMessageW(m_hWnd, EM_GETRECT, 0, (LPARAM)lpRect);
}

// Packs the start into the low word and the end into the high word. Each keeps 16 bits, so a
// selection of 3 to 8 gives 0x00080003; for positions above 65535 use the overload with two ints.
DWORD CEdit::GetSel() const {
    DWORD start = 0, end = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    return MAKELONG((WORD)start, (WORD)end);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD start = 0, end = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
    nStartChar = (int)start;
    nEndChar = (int)end;
}

// The message writes no terminating null. The return value is the number of characters copied, and
// the caller must end the string with it.
int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer) const {
    return (int)::SendMessageW(m_hWnd, EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
}

int CEdit::GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const {
    // EM_GETLINE reads its capacity from the buffer's first WORD, so there must be a buffer to
    // write that into. The capacity counts characters and is capped at 0xFFFF, the largest value a
    // WORD holds.
    if (!lpszBuffer || nMaxLength <= 0) return 0;
    *(WORD*)lpszBuffer = (WORD)std::min(nMaxLength, 0xFFFF);
    return (int)::SendMessageW(m_hWnd, EM_GETLINE, (WPARAM)nIndex, (LPARAM)lpszBuffer);
}

UINT CEdit::GetLimitText() const {
    return (UINT)::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0);
}

void CEdit::SetLimitText(UINT nMax) {
    ::SendMessageW(m_hWnd, EM_SETLIMITTEXT, (WPARAM)nMax, 0);
}

void CEdit::LimitText(int nChars) {
    ::SendMessageW(m_hWnd, EM_LIMITTEXT, (WPARAM)nChars, 0);
}

int CEdit::GetFirstVisibleLine() const {
    return (int)::SendMessageW(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0);
}

TCHAR CEdit::GetPasswordChar() const {
    return (TCHAR)::SendMessageW(m_hWnd, EM_GETPASSWORDCHAR, 0, 0);
}

void CEdit::SetPasswordChar(TCHAR ch) {
    ::SendMessageW(m_hWnd, EM_SETPASSWORDCHAR, (WPARAM)ch, 0);
}

DWORD CEdit::GetMargins() const {
    return (DWORD)::SendMessageW(m_hWnd, EM_GETMARGINS, 0, 0);
}

// Both flags are passed, so both margins change in one message, left in the low word and right in
// the high word.
void CEdit::SetMargins(UINT nLeft, UINT nRight) {
    ::SendMessageW(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(nLeft, nRight));
}

CPoint CEdit::PosFromChar(UINT nChar) const {
    LRESULT r = ::SendMessageW(m_hWnd, EM_POSFROMCHAR, (WPARAM)nChar, 0);
    // The casts to short keep the sign: a character scrolled out above or to the left has negative
    // coordinates, and 0xFFF0 must become -16, not 65520.
    return CPoint((short)LOWORD(r), (short)HIWORD(r));
}

// The reply is passed on packed: the character index is in the low word and the line index in the
// high word.
int CEdit::CharFromPos(CPoint pt) const {
    return (int)::SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(pt.x, pt.y));
}

void CEdit::EmptyUndoBuffer() {
    ::SendMessageW(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0);
}

BOOL CEdit::FmtLines(BOOL bAddEOL) {
    return (BOOL)::SendMessageW(m_hWnd, EM_FMTLINES, (WPARAM)bAddEOL, 0);
}

int CEdit::LineFromChar(int nIndex) const {
    return (int)::SendMessageW(m_hWnd, EM_LINEFROMCHAR, (WPARAM)nIndex, 0);
}

int CEdit::LineIndex(int nLine) const {
    return (int)::SendMessageW(m_hWnd, EM_LINEINDEX, (WPARAM)nLine, 0);
}

int CEdit::LineLength(int nLine) const {
    return (int)::SendMessageW(m_hWnd, EM_LINELENGTH, (WPARAM)nLine, 0);
}

// The message wants the horizontal amount first, so the arguments swap places here.
void CEdit::LineScroll(int nLines, int nChars) {
    ::SendMessageW(m_hWnd, EM_LINESCROLL, (WPARAM)nChars, (LPARAM)nLines);
}

void CEdit::ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo) {
    ::SendMessageW(m_hWnd, EM_REPLACESEL, (WPARAM)bCanUndo, (LPARAM)lpszNewText);
}

void CEdit::SetRect(LPCRECT lpRect) {
    ::SendMessageW(m_hWnd, EM_SETRECT, 0, (LPARAM)lpRect);
}

void CEdit::SetRectNP(LPCRECT lpRect) {
    ::SendMessageW(m_hWnd, EM_SETRECTNP, 0, (LPARAM)lpRect);
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
    // The casts to short turn a word of 0xFFFF into -1, which EM_SETSEL treats specially:
    // MAKELONG(0, 0xFFFF) becomes 0, -1 and selects all the text. Positions above 32767 need the
    // int overload.
    SetSel((int)(short)LOWORD(dwSelection), (int)(short)HIWORD(dwSelection), bNoScroll);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    ::SendMessageW(m_hWnd, EM_SETSEL, (WPARAM)nStartChar, (LPARAM)nEndChar);
    // EM_SETSEL does not scroll by itself, so the caret is brought into view by a second message.
    if (!bNoScroll) ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}

BOOL CEdit::SetTabStops(int nTabStops, LPINT rgTabStops) {
    return (BOOL)::SendMessageW(m_hWnd, EM_SETTABSTOPS, (WPARAM)nTabStops, (LPARAM)rgTabStops);
}

void CEdit::SetTabStops() {
    ::SendMessageW(m_hWnd, EM_SETTABSTOPS, 0, 0);
}

// A count of 1 makes the control repeat this one distance for all tab stops, measured in dialog
// units.
BOOL CEdit::SetTabStops(const int& cxEachStop) {
    return (BOOL)::SendMessageW(m_hWnd, EM_SETTABSTOPS, 1, (LPARAM)&cxEachStop);
}

BOOL CEdit::Undo() {
    return (BOOL)::SendMessageW(m_hWnd, EM_UNDO, 0, 0);
}

void CEdit::Clear() {
    ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
}

void CEdit::Copy() {
    ::SendMessageW(m_hWnd, WM_COPY, 0, 0);
}

void CEdit::Cut() {
    ::SendMessageW(m_hWnd, WM_CUT, 0, 0);
}

void CEdit::Paste() {
    ::SendMessageW(m_hWnd, WM_PASTE, 0, 0);
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    return (BOOL)::SendMessageW(m_hWnd, EM_SETREADONLY, (WPARAM)bReadOnly, 0);
}
