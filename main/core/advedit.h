// CAdvEdit: the edit control of the terminal log: its own font, an optional
// input filter (hexadecimal or decimal digits) and length limit, and text
// setters that either keep the reader's first visible line or follow the
// end of the text.
#pragma once

#include <afxwin.h>

class CAdvEdit : public CEdit {
public:
    enum Filter { kAnyCharacter = 0, kHexDigits = 1, kDecimalDigits = 2 };

    CAdvEdit();
    ~CAdvEdit() override;

    // Takes the face name into the font description, applies the font and
    // redraws at once.
    void SetFaceName(LPCWSTR pszFaceName);
    // Creates the font again from the description and sets it.
    void ApplyFont();
    // Replaces the whole text, then shows the end (following the end) or
    // keeps the first visible line.
    void SetTextKeepScroll(LPCWSTR pszText);
    // Appends text at the end with the same scrolling; the selection is
    // kept.
    void AppendTextKeepScroll(LPCWSTR pszText);

    void SetFilter(int nFilter) { m_nFilter = nFilter; }
    // -1: no limit.
    void SetLengthLimit(int nLimit) { m_nLimit = nLimit; }
    void SetFollowEnd(BOOL bFollow) { m_bFollowEnd = bFollow; }
    BOOL IsFollowingEnd() const { return m_bFollowEnd; }
    // Whether typed character ch is taken, for the filter and limit.
    BOOL AcceptsCharacter(UINT ch) const;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    // After the text changed: the end shown, or firstLine at the top again.
    void RestoreScroll(int firstLine);

    LOGFONTW m_logFont{};
    CFont m_font;
    int m_nFilter = kAnyCharacter;
    int m_nLimit = -1;
    BOOL m_bFollowEnd = TRUE;
};
