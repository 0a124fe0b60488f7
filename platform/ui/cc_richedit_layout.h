// Line layout and drawing of rich edit text. Internal to platform/ui.
#pragma once

#include "ui/cc_richedit.h"

#include <climits>
#include <vector>

namespace qx::ui::rich {

// One laid-out line: characters [start, end) shown, next = where the next
// line starts (past a paragraph mark or the spaces of a wrap); y and height
// in device pixels from the top of the laid-out range, width the pixels of
// the characters shown.
struct Line {
    int start = 0, end = 0, next = 0;
    int y = 0, height = 0, ascent = 0;
    int width = 0;
};

// Fonts made for character formats at a resolution, kept until cleared.
struct Fonts {
    struct Entry {
        CharFmt fmt;
        int dpi;
        HFONT font;
    };
    std::vector<Entry> cache;
    ~Fonts();
    void Clear();
    HFONT Get(const CharFmt& f, int dpi);
};

// Lays out characters [from, to) of doc on dc in lines at most width pixels
// wide (0: only paragraph marks break); widths receives each character's
// advance, indexed from `from`.
std::vector<Line> Layout(HDC dc, const Doc& doc, int from, int to, int width, int dpi, Fonts& fonts,
                         std::vector<int>* widths);

// Draws one line with its top-left at (x0, y0); characters in
// [selMin, selMax) drawn selected when showSel.
void DrawLine(HDC dc, const Doc& doc, const Line& ln, int x0, int y0, int dpi, Fonts& fonts,
              const std::vector<int>& widths, int widthsFrom, int selMin, int selMax, bool showSel);

} // namespace qx::ui::rich
