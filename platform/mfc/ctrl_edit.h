// CEdit: single- and multi-line edit controls.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/wnd.h"

// Gives a C++ face to the system edit control, adding no data members of its own to CWnd. Line and
// character positions are zero-based, and several defaults of -1 mean the place of the caret or
// selection. The line, formatting-rectangle and tab-stop calls matter mainly for multi-line
// controls.
class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)

public:
    CEdit() = default;
    ~CEdit() override;

    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    BOOL CanUndo() const;
    int GetLineCount() const;
    BOOL GetModify() const;
    void SetModify(BOOL bModified = TRUE);
    void GetRect(LPRECT lpRect) const;
    DWORD GetSel() const;
    void GetSel(int& nStartChar, int& nEndChar) const;
    // Copies line nIndex; the buffer's first WORD gives its size (as EM_GETLINE).
    int GetLine(int nIndex, LPTSTR lpszBuffer) const;
    // Stores nMaxLength in the buffer for the caller; returns 0 for a null buffer or a length that
    // is not positive.
    int GetLine(int nIndex, LPTSTR lpszBuffer, int nMaxLength) const;
    UINT GetLimitText() const;
    void SetLimitText(UINT nMax);
    // Zero asks for the largest limit the control allows. The limit holds back typing, not text
    // set by the program.
    void LimitText(int nChars = 0);
    int GetFirstVisibleLine() const;
    TCHAR GetPasswordChar() const;
    void SetPasswordChar(TCHAR ch);
    DWORD GetMargins() const;
    void SetMargins(UINT nLeft, UINT nRight);
    CPoint PosFromChar(UINT nChar) const;
    int CharFromPos(CPoint pt) const;

    void EmptyUndoBuffer();
    BOOL FmtLines(BOOL bAddEOL);
    int LineFromChar(int nIndex = -1) const;
    int LineIndex(int nLine = -1) const;
    int LineLength(int nLine = -1) const;
    void LineScroll(int nLines, int nChars = 0);
    void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE);
    void SetRect(LPCRECT lpRect);
    // Like SetRect, but the control is not repainted.
    void SetRectNP(LPCRECT lpRect);
    // Selects and, unless bNoScroll, scrolls the caret into view.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE);
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops);
    void SetTabStops();
    BOOL SetTabStops(const int& cxEachStop);
    BOOL Undo();
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
};

#pragma GCC visibility pop
