#include "searchpattern.h"

#include <algorithm>

namespace {

BOOL SameChar(WCHAR p, WCHAR c) {
    return p == c;
}

// The pattern is folded to upper case; a line's letter a to z matches its
// upper-case form.
BOOL SameLetter(WCHAR p, WCHAR c) {
    return p == c || (c >= u'a' && c <= u'z' && p == WCHAR(c - u'a' + u'A'));
}

} // namespace

BOOL CSearchPattern::Set(LPCWSTR lpszText, BOOL bMatchCase, int) {
    if (!lpszText) return FALSE;
    m_strPattern = lpszText;
    m_bMatchCase = bMatchCase;
    if (bMatchCase) {
        m_pfnEqual = SameChar;
    } else {
        for (int i = 0; i < m_strPattern.GetLength(); ++i) {
            WCHAR c = m_strPattern[i];
            if (c >= u'a' && c <= u'z') m_strPattern.SetAt(i, WCHAR(c - u'a' + u'A'));
        }
        m_pfnEqual = SameLetter;
    }
    const int n = m_strPattern.GetLength();
    m_dwSkip = DWORD(n);
    for (int i = 1; i < n; ++i) {
        if (m_strPattern[i] == m_strPattern[0]) {
            m_dwSkip = DWORD(i);
            break;
        }
    }
    return TRUE;
}

BOOL CSearchPattern::Match(LPCWSTR lpszLine) {
    const int n = m_strPattern.GetLength();
    if (!lpszLine || n == 0 || !m_pfnEqual) return FALSE;
    LPCWSTR p = m_strPattern.GetString();
    // The characters that match the pattern's first one: itself and, without
    // match case, the lower-case form of a folded letter.
    const WCHAR first = p[0];
    const WCHAR firstOther =
        !m_bMatchCase && first >= u'A' && first <= u'Z' ? WCHAR(first - u'A' + u'a') : first;
    for (LPCWSTR start = lpszLine; *start;) {
        if (*start != first && *start != firstOther) {
            ++start;
            continue;
        }
        int i = 1;
        // The line's terminating NUL never matches a pattern character.
        while (i < n && start[i] && m_pfnEqual(p[i], start[i]))
            ++i;
        if (i == n) return TRUE;
        if (!start[i]) return FALSE; // the line ends inside a partial match
        start += std::min<DWORD>(DWORD(i), m_dwSkip);
    }
    return FALSE;
}
