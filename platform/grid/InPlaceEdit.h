// CInPlaceEdit: the edit control a grid cell opens over itself. It owns
// itself, ends when it loses the focus (Tab, Enter and Escape give the focus
// back to the grid; arrows and page keys too unless a click started it) and
// reports the end with GVN_ENDLABELEDIT, carrying the text and the last key.
// It takes every character.
#pragma once
#pragma GCC visibility push(default)

#include "grid/InPlaceEditorBase.h"

class CInPlaceEdit : public CGridInPlaceEditor {
    DECLARE_DYNAMIC(CInPlaceEdit)

public:
    CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                 CString sInitText, UINT nFirstChar);
    ~CInPlaceEdit() override;

protected:
    bool AcceptsChar(UINT) const override { return true; }
    BOOL& EndingFlag() override { return m_bEnding; }

    static BOOL m_bEnding;
};

#pragma GCC visibility pop
