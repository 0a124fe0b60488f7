/*
 * Breaks a text into lines that fit a width, measured in whatever font the DC has selected at that
 * moment. MpFitText splits the text into paragraphs and these into pieces, and returns early when
 * every paragraph fits. Otherwise the widest piece sets the font scale, and FillLines fills the
 * lines with that font selected, so the font must be chosen before filling and put back after it.
 */
#include "printfit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace printfit {
namespace {

bool BreaksAfter(WCHAR c) {
    return c == u' ' || c == u',' || c == u';' || c == u'/' || c == u'|' || c == u'-' || c == u':';
}

int WidthOf(CDC* dc, const CString& s) {
    return s.IsEmpty() ? 0 : static_cast<int>(dc->GetTextExtent(s).cx);
}

// The text's lines as it gives them ("\r\n", "\n" or "\r").
std::vector<CString> Paragraphs(const CString& text) {
    // Starting with one empty line means that an empty text still counts as one line.
    std::vector<CString> out(1);
    for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR c = text[i];
        if (c == u'\r' || c == u'\n') {
            // "\r\n" is one break: "a\r\nb" gives two lines, not three.
            if (c == u'\r' && i + 1 < text.GetLength() && text[i + 1] == u'\n') ++i;
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

// The pieces of a line: each ends after a blank or a separator.
std::vector<CString> Pieces(const CString& line) {
    std::vector<CString> out(1);
    for (int i = 0; i < line.GetLength(); ++i) {
        out.back() += line[i];
        // No piece is opened after the last character, so "a/b-" gives "a/" and "b-" without an
        // empty third.
        if (BreaksAfter(line[i]) && i + 1 < line.GetLength()) out.emplace_back();
    }
    return out;
}

CString TrimmedEnd(CString s) {
    s.TrimRight(u' ');
    return s;
}

// The pieces of a line filled into lines of at most width, in the selected
// font; a piece wider than a line is broken between characters.
void FillLines(CDC* dc, const CString& line, int width, std::vector<CString>& out) {
    CString current;
    auto flush = [&] {
        out.push_back(TrimmedEnd(current));
        current.Empty();
    };
    for (const CString& piece : Pieces(line)) {
        // Trailing blanks are left out of the measure because flush trims them too.
        if (WidthOf(dc, TrimmedEnd(current + piece)) <= width) {
            current += piece;
            continue;
        }
        if (!current.IsEmpty()) flush();
        if (WidthOf(dc, TrimmedEnd(piece)) <= width) {
            current = piece;
            continue;
        }
        // At least one character goes on each line, even when it is wider than width. The
        // remainder stays in current, so the next piece can join it.
        for (int i = 0; i < piece.GetLength(); ++i) {
            const CString longer = current + piece[i];
            if (!current.IsEmpty() && WidthOf(dc, TrimmedEnd(longer)) > width) flush();
            current += piece[i];
        }
    }
    out.push_back(TrimmedEnd(current));
}

} // namespace
} // namespace printfit

void MpScaledFont(CDC* pDC, double factor, CFont& font) {
    LOGFONTW lf{};
    if (CFont* current = pDC->GetCurrentFont()) current->GetLogFont(&lf);
    auto scaled = [factor](LONG v) -> LONG {
        if (v == 0 || !std::isfinite(factor) || factor <= 0) return v;
        const double s = std::clamp(std::round(v * factor), -1e6, 1e6);
        // The sign survives rounding to zero: -3 at 0.1 becomes -1, still a character height
        // rather than a cell height.
        return s == 0 ? (v < 0 ? -1 : 1) : static_cast<LONG>(s);
    };
    lf.lfHeight = scaled(lf.lfHeight);
    lf.lfWidth = scaled(lf.lfWidth);
    font.CreateFontIndirect(&lf);
}

MpFittedText MpFitText(CDC* pDC, const CString& text, int width, double minScale) {
    using namespace printfit;
    MpFittedText fit;
    fit.text = text;
    const std::vector<CString> paragraphs = Paragraphs(text);
    fit.lines = static_cast<int>(paragraphs.size());
    int widest = 0, widestPiece = 0;
    for (const CString& p : paragraphs) {
        widest = std::max(widest, WidthOf(pDC, p));
        for (const CString& piece : Pieces(p))
            widestPiece = std::max(widestPiece, WidthOf(pDC, TrimmedEnd(piece)));
    }
    if (widest <= width || width <= 0) return fit;
    // A piece wider than the line: a smaller font, down to the floor.
    if (widestPiece > width)
        fit.scale = std::clamp(static_cast<double>(width) / widestPiece, std::min(minScale, 1.0), 1.0);
    CFont smaller;
    CFont* before = nullptr;
    if (fit.scale < 1.0) {
        MpScaledFont(pDC, fit.scale, smaller);
        before = pDC->SelectObject(&smaller);
    }
    std::vector<CString> lines;
    for (const CString& p : paragraphs)
        FillLines(pDC, p, width, lines);
    // Deselected before smaller goes out of scope and deletes its font.
    if (before) pDC->SelectObject(before);
    fit.lines = static_cast<int>(lines.size());
    fit.text.Empty();
    for (size_t i = 0; i < lines.size(); ++i)
        fit.text += (i ? CString(u"\n") : CString()) + lines[i];
    return fit;
}
