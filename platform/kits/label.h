// CLabel: a static that draws its own text with a colour, background and
// font set by its owner. Every setter takes bRedraw; pages that restyle a
// label before they are drawn pass FALSE.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/ctrl_static.h"
#include "mfc/gdiobj.h"

class CLabel : public CStatic {
public:
    CLabel();
    ~CLabel() override;

    CLabel& SetText(const CString& strText, BOOL bRedraw = TRUE);
    CLabel& SetTextColor(COLORREF crText, BOOL bRedraw = TRUE);
    CLabel& SetBkColor(COLORREF crBkgnd, BOOL bRedraw = TRUE);
    // Draws no background: the parent shows through.
    CLabel& SetTransparent(BOOL bSet, BOOL bRedraw = TRUE);
    CLabel& SetFontBold(BOOL bBold, BOOL bRedraw = TRUE);
    CLabel& SetFontWeight(int nWeight, BOOL bRedraw = TRUE);
    CLabel& SetFontItalic(BOOL bItalic, BOOL bRedraw = TRUE);
    CLabel& SetFontUnderline(BOOL bUnderline, BOOL bRedraw = TRUE);
    CLabel& SetFontName(const CString& strFont, BOOL bRedraw = TRUE);
    // Size in points (at the screen's 96 dots per inch).
    CLabel& SetFontSize(int nSize, BOOL bRedraw = TRUE);
    // Character height in logical units, as LOGFONT's lfHeight.
    CLabel& SetFontHeight(int nHeight, BOOL bRedraw = TRUE);

    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetBkColor() const { return m_crBkgnd; }
    const LOGFONT& GetLogFont() const { return m_lf; }

protected:
    void PreSubclassWindow() override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CLabel& Changed(BOOL bRedraw, bool font);

    LOGFONT m_lf{};
    CFont m_font;
    COLORREF m_crText;
    COLORREF m_crBkgnd;
    bool m_bTransparent = false;
    bool m_bFontFromWindow = true; // until a setter touches the font
};

#pragma GCC visibility pop
