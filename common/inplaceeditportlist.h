// CInPlaceEditPortList: the grid's in-place editor for a list of ports and
// port ranges such as "80,443,1000-2000". It takes digits, full stop, minus,
// comma and Backspace and inserts them as a plain edit control does; the page
// checks the finished text.
#pragma once

#include "grid/InPlaceEditorBase.h"

class CInPlaceEditPortList : public CGridInPlaceEditor {
    DECLARE_DYNAMIC(CInPlaceEditPortList)

public:
    CInPlaceEditPortList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                         CString sInitText, UINT nFirstChar);
    ~CInPlaceEditPortList() override;

protected:
    bool AcceptsChar(UINT nChar) const override;
    BOOL& EndingFlag() override { return m_bEnding; }

    static BOOL m_bEnding;
};
