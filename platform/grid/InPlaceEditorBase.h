// CGridInPlaceEditor: what the grid's in-place text editors share (the
// kit's plain CInPlaceEdit and the programs' own special editors). An
// editor opens over a grid cell, owns itself (deleted when its window goes),
// ends when it loses the focus (Tab, Enter and Escape give the focus back to
// the grid; the arrow and page keys too, unless a mouse click started it and
// Ctrl is up) and reports the end to its owner with one GVN_ENDLABELEDIT
// carrying the text and the key that ended it. A concrete editor decides
// which characters it takes and how a character goes into the text.
#pragma once
#pragma GCC visibility push(default)

#include "afxwin.h"
#include "mfc/ctrl_edit.h"

// Sends an in-place editor's end notification (GVN_ENDLABELEDIT with the
// row, column, text and the key that ended it) to its owner, or to its
// parent when it has no owner; nothing when there is neither.
void NotifyEndOfInPlaceEdit(CWnd& editor, int nRow, int nColumn, const CString& text, UINT nLastKey);

class CGridInPlaceEditor : public CEdit {
    DECLARE_DYNAMIC(CGridInPlaceEditor)

public:
    ~CGridInPlaceEditor() override;

    // Reports the end of editing to the owner (the parent when there is no
    // owner) and closes the window; runs once even when closing the window
    // takes the focus again.
    void EndEdit();
    UINT GetLastKey() const { return m_nLastKey; }

protected:
    CGridInPlaceEditor(int nRow, int nColumn, const CString& sInitText, UINT nFirstChar, const CRect& rect);

    // Creates the window and starts editing by the first character. Called
    // by the concrete editor's constructor, so that the first character
    // reaches the concrete editor's rules.
    void Start(CWnd* pParent, DWORD dwStyle, UINT nID, UINT nFirstChar);

    // TRUE for a character the editor takes.
    virtual bool AcceptsChar(UINT nChar) const = 0;
    // Puts an accepted character into the text (by default the edit
    // control's own handling); false when the character was dropped.
    virtual bool TypeChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // TRUE for a key-down the editor drops.
    virtual bool DropsKeyDown(UINT) const { return false; }
    // The process-wide flag of the concrete class that guards EndEdit.
    virtual BOOL& EndingFlag() = 0;

    // Widens the window to its text and two blanks, up to the parent's right edge.
    void Widen();
    // Ends editing with this key: the focus goes to the parent.
    void Finish(UINT nKey);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PostNcDestroy() override;
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    DECLARE_MESSAGE_MAP()

    int m_nRow;
    int m_nColumn;
    CString m_sInitText;
    UINT m_nLastKey = 0;
    BOOL m_bExitOnArrows;
    CRect m_Rect;
};

#pragma GCC visibility pop
