// CInPlaceEditIPv6: the grid's in-place editor for an IPv6 address written
// as eight groups of four hexadecimal digits separated by colons (39
// characters). It types over the text: each hexadecimal digit replaces the
// digit at the caret and the caret steps over the colons; no other
// character, Backspace or Delete changes the text. The page checks the
// finished text.
#pragma once

#include "grid/InPlaceEditorBase.h"

class CInPlaceEditIPv6 : public CGridInPlaceEditor {
    DECLARE_DYNAMIC(CInPlaceEditIPv6)

public:
    // Length of the full address text.
    enum : int { kAddressLength = 39 };

    CInPlaceEditIPv6(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                     CString sInitText, UINT nFirstChar);
    ~CInPlaceEditIPv6() override;

protected:
    bool AcceptsChar(UINT nChar) const override;
    bool TypeChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool DropsKeyDown(UINT nChar) const override { return nChar == VK_DELETE; }
    BOOL& EndingFlag() override { return m_bEnding; }

    static BOOL m_bEnding;
};
