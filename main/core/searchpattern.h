// Text search for the trace side: the filter chain's text criterion and the
// trace search dialog.
#pragma once

#include "mfc/cstring.h"

class CGenTxtSearch {
public:
    virtual ~CGenTxtSearch() = default;
    // Takes the text to look for; FALSE for a null text.
    virtual BOOL Set(LPCWSTR lpszText, BOOL bMatchCase, int nReserved = 0) = 0;
    // TRUE when the text occurs in the line.
    virtual BOOL Match(LPCWSTR lpszLine) = 0;
};

class CSearchPattern : public CGenTxtSearch {
public:
    // Without match case the letters a to z of the pattern are folded to
    // A to Z, and a line's letter matches in either case; no other
    // character is folded. The third argument is not used.
    BOOL Set(LPCWSTR lpszText, BOOL bMatchCase, int nReserved = 0) override;
    // An empty pattern matches nothing; nor does a null line.
    BOOL Match(LPCWSTR lpszLine) override;

private:
    CString m_strPattern;
    // The position of the first repetition of the pattern's first character
    // (the pattern's length when there is none): how far the start may move
    // after a mismatch.
    DWORD m_dwSkip = 0;
    BOOL m_bMatchCase = TRUE;
    BOOL (*m_pfnEqual)(WCHAR patternChar, WCHAR lineChar) = nullptr;
};
