// Line layout and drawing of rich edit text, shared by the window's own
// painting (screen pixels) and EM_FORMATRANGE (a printer's device pixels).
#include "ui/cc_richedit_layout.h"

#include <algorithm>

namespace qx::ui::rich {

namespace {

constexpr int kTabTwips = 720;

} // namespace

Fonts::~Fonts() {
    Clear();
}

void Fonts::Clear() {
    for (auto& f : cache)
        if (f.font) DeleteObject(f.font);
    cache.clear();
}

namespace {

// Formats that differ only in colour share a font (and its glyphs).
bool SameFont(const CharFmt& a, const CharFmt& b) {
    return a.height == b.height && a.effects == b.effects && a.pitchFamily == b.pitchFamily && a.face == b.face;
}

} // namespace

HFONT Fonts::Get(const CharFmt& f, int dpi) {
    for (auto& e : cache)
        if (e.dpi == dpi && SameFont(e.fmt, f)) return e.font;
    LOGFONTW lf{};
    lf.lfHeight = -(LONG)((f.height * dpi + 720) / 1440);
    lf.lfWeight = (f.effects & CFE_BOLD) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (f.effects & CFE_ITALIC) ? 1 : 0;
    lf.lfUnderline = (f.effects & CFE_UNDERLINE) ? 1 : 0;
    lf.lfStrikeOut = (f.effects & CFE_STRIKEOUT) ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = f.pitchFamily;
    size_t n = std::min<size_t>(f.face.size(), LF_FACESIZE - 1);
    std::copy(f.face.begin(), f.face.begin() + (ptrdiff_t)n, lf.lfFaceName);
    HFONT font = CreateFontIndirectW(&lf);
    cache.push_back({f, dpi, font});
    return font;
}

std::vector<Line> Layout(HDC dc, const Doc& doc, int from, int to, int width, int dpi, Fonts& fonts,
                         std::vector<int>* widthsOut) {
    std::vector<Line> lines;
    int n = to - from;
    std::vector<int> w((size_t)std::max(n, 0), 0);
    // Each format's font and metrics, looked up once per layout, not per run.
    struct FormatFont {
        HFONT font = nullptr;
        TEXTMETRICW tm{};
    };
    std::vector<FormatFont> byFormat(doc.fmts.size());
    // The format runs in order, each with its font's ascent and descent: a
    // line is as high as the runs it holds.
    struct Run {
        int start, ascent, descent;
    };
    std::vector<Run> runs;
    // Widths of every character, measured one format run at a time. A font
    // stays selected while runs use it (formats that differ only in colour
    // share one); the DC gets its own font back at the end.
    const HGDIOBJ dcFont = GetCurrentObject(dc, OBJ_FONT);
    HFONT selected = nullptr;
    int i = from;
    while (i < to) {
        int j = i;
        while (j < to && doc.fmt[(size_t)j] == doc.fmt[(size_t)i])
            ++j;
        FormatFont& ff = byFormat[doc.fmt[(size_t)i]];
        const bool known = ff.font != nullptr;
        if (!known) ff.font = fonts.Get(doc.At((size_t)i), dpi);
        if (ff.font != selected) {
            SelectObject(dc, ff.font);
            selected = ff.font;
        }
        if (!known) GetTextMetricsW(dc, &ff.tm);
        runs.push_back({i, (int)ff.tm.tmAscent, (int)ff.tm.tmDescent});
        int k = i;
        while (k < j) {
            int e = k;
            while (e < j && doc.text[(size_t)e] != u'\t' && doc.text[(size_t)e] != u'\r')
                ++e;
            if (e > k) {
                // The piece's cumulative extents, then each character's own.
                int* piece = w.data() + (k - from);
                SIZE sz{};
                GetTextExtentExPointW(dc, doc.text.c_str() + k, e - k, -1, nullptr, piece, &sz);
                for (int m = e - k - 1; m > 0; --m)
                    piece[m] -= piece[m - 1];
            }
            k = e < j ? e + 1 : e;
        }
        i = j;
    }
    int tab = std::max(1, kTabTwips * dpi / 1440);
    // The default font's height for empty lines.
    SelectObject(dc, fonts.Get(doc.def, dpi));
    TEXTMETRICW dtm{};
    GetTextMetricsW(dc, &dtm);
    SelectObject(dc, dcFont);

    int start = from;
    int y = 0;
    size_t run = 0; // the run that holds the line's first character
    while (true) {
        Line ln;
        ln.start = start;
        int x = 0, lastSpace = -1, k = start;
        int spaceEnd = 0; // x past the last space
        for (; k < to; ++k) {
            char16_t c = doc.text[(size_t)k];
            if (c == u'\r') break;
            int cw = c == u'\t' ? tab - (x % tab) : w[(size_t)(k - from)];
            if (c == u'\t') w[(size_t)(k - from)] = cw;
            if (width > 0 && x + cw > width && k > start) {
                if (c == u' ') break; // spaces hang past the edge
                if (lastSpace >= start) k = lastSpace + 1, x = spaceEnd;
                break;
            }
            x += cw;
            if (c == u' ') lastSpace = k, spaceEnd = x;
        }
        ln.end = k;
        ln.width = x;
        bool hardBreak = k < to && doc.text[(size_t)k] == u'\r';
        int next = hardBreak ? k + 1 : k;
        if (!hardBreak && width > 0)
            while (next < to && doc.text[(size_t)next] == u' ')
                ++next; // wrapped: skip the spaces
        ln.next = next;
        // The runs of its characters, or of its first one when it has none
        // but a paragraph mark.
        int a = 0, d = 0;
        const int lim = std::max(ln.end, std::min(ln.start + 1, to));
        while (run + 1 < runs.size() && runs[run + 1].start <= ln.start)
            ++run;
        for (size_t r = run; lim > ln.start && r < runs.size() && runs[r].start < lim; ++r) {
            a = std::max(a, runs[r].ascent);
            d = std::max(d, runs[r].descent);
        }
        if (a + d == 0) {
            a = dtm.tmAscent;
            d = dtm.tmDescent;
        }
        ln.ascent = a;
        ln.height = a + d;
        ln.y = y;
        y += ln.height;
        lines.push_back(ln);
        if (next >= to) {
            // A paragraph mark at the very end opens one more (empty) line.
            if (hardBreak && next == to) {
                Line e;
                e.start = e.end = e.next = to;
                e.ascent = dtm.tmAscent;
                e.height = dtm.tmAscent + dtm.tmDescent;
                e.y = y;
                lines.push_back(e);
            }
            break;
        }
        start = next;
    }
    if (widthsOut) *widthsOut = std::move(w);
    return lines;
}

void DrawLine(HDC dc, const Doc& doc, const Line& ln, int x0, int y0, int dpi, Fonts& fonts,
              const std::vector<int>& widths, int widthsFrom, int selMin, int selMax, bool showSel) {
    int x = x0;
    int k = ln.start;
    SetBkMode(dc, TRANSPARENT);
    while (k < ln.end) {
        bool sel = showSel && k >= selMin && k < selMax;
        int e = k;
        while (e < ln.end && doc.fmt[(size_t)e] == doc.fmt[(size_t)k] && doc.text[(size_t)e] != u'\t' &&
               ((showSel && e >= selMin && e < selMax) == sel))
            ++e;
        if (e == k) e = k + 1; // a tab
        int segW = 0;
        for (int m = k; m < e; ++m)
            segW += widths[(size_t)(m - widthsFrom)];
        const CharFmt& f = doc.At((size_t)k);
        if (sel) {
            RECT r{x, y0, x + segW, y0 + ln.height};
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        if (doc.text[(size_t)k] != u'\t') {
            HGDIOBJ old = SelectObject(dc, fonts.Get(f, dpi));
            TEXTMETRICW tm{};
            GetTextMetricsW(dc, &tm);
            SetTextColor(dc, sel ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                 : (f.autoColor ? GetSysColor(COLOR_WINDOWTEXT) : f.color));
            TextOutW(dc, x, y0 + ln.ascent - tm.tmAscent, doc.text.c_str() + k, e - k);
            SelectObject(dc, old);
        }
        x += segW;
        k = e;
    }
}

} // namespace qx::ui::rich
