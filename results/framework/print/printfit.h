// A text fitted into a width on paper: whole, on as many lines as it needs,
// at a smaller font only as far as a floor, never cut short.
#pragma once

#include <afxwin.h>

#pragma GCC visibility push(default)

struct MpFittedText {
    CString text;       // the lines, separated by "\n"
    int lines = 1;      // how many
    double scale = 1.0; // the factor of the font they print at
};

// Fits the text into width (device units) in the font the DC has selected:
// as it is where every line fits; else broken after blanks and separators
// (",", ";", "/", "|", "-", ":"); where a piece is still wider, at a font of
// the height that makes it fit, but no smaller than minScale of it, and a
// piece wider still is broken between characters.
MpFittedText MpFitText(CDC* pDC, const CString& text, int width, double minScale);

// A font like the one the DC has selected, at factor of its height (and
// width), rounded and never 0 (which would mean the default height).
void MpScaledFont(CDC* pDC, double factor, CFont& font);

#pragma GCC visibility pop
