// CInPlaceEdit: the edit control a grid cell opens over itself. It owns
// itself, ends when it loses the focus (Tab, Enter and Escape give the focus
// back to the grid; arrows and page keys too unless a click started it) and
// reports the end with GVN_ENDLABELEDIT, carrying the text and the last key.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctrl_edit.h"

class CInPlaceEdit : public CEdit {
    DECLARE_DYNAMIC(CInPlaceEdit)

public:
    CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, CString sInitText,
                 UINT nFirstChar);
    ~CInPlaceEdit() override;

    void EndEdit();
    UINT GetLastKey() const { return m_nLastChar; }

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

    // Widens the window to its text (not past the parent's client area).
    void Widen();

    int m_nRow;
    int m_nColumn;
    CString m_sInitText;
    UINT m_nLastChar = 0;
    BOOL m_bExitOnArrows;
    CRect m_Rect;
    static BOOL m_bEnding;
};

#pragma GCC visibility pop
