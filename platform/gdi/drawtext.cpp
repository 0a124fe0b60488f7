// DrawText and DrawTextEx: formatting text in a rectangle. Layout is done in
// device pixels with the realised font, then drawn line by line.
//
// The rules kept from Windows: top-left by default; DT_VCENTER and DT_BOTTOM
// act only with DT_SINGLELINE; '&' underlines the next character and "&&"
// is '&' unless DT_NOPREFIX; DT_CALCRECT draws nothing and fits the
// rectangle to the text (right edge to the widest line, bottom to the last
// line); the result is the text height, or with DT_VCENTER / DT_BOTTOM on a
// single line the offset from the rectangle's top to the bottom of the text.
#include "gdi/gdi_recorder.h"

namespace qx::gdi {
namespace {

constexpr char32_t kEllipsis[] = U"...";

// The two members run in step: ul[i] belongs to s[i], so code that adds, cuts or inserts
// characters must change both. The drawing loop indexes ul by positions in s without checking.
struct Text {
    std::u32string s;
    std::vector<bool> ul; // character is underlined (prefix)
};

struct Layout {
    DC& dc;
    FontInstance& f;
    int extra;
    bool expandTabs;
    int tabWidth;

    // A character without a glyph has no width and gets no extra spacing either, so it never
    // pushes a line over its limit.
    int Adv(char32_t c) {
        GlyphInfo g = f.Glyph(c);
        return g.index == kNoGlyph ? 0 : g.advance + extra;
    }
    // The pen position after character c drawn at x (tabs go to the next stop).
    int Advance(int x, char32_t c) {
        // A tab moves on even from a stop: with tabWidth 40, x = 25 gives 40 and x = 40 gives 80.
        // A zero tabWidth leaves x alone and avoids dividing by zero. The drawing loop repeats
        // this formula, and the two must agree or measured and drawn widths drift apart.
        if (c == U'\t' && expandTabs) return tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
        return x + Adv(c);
    }
    // Width of s[b, e) starting at x = 0.
    int Width(const std::u32string& s, size_t b, size_t e) {
        // Since x starts at 0, a piece containing an expanded tab can measure differently here
        // than at its place in the line.
        int x = 0;
        for (size_t i = b; i < e; ++i)
            x = Advance(x, s[i]);
        return x;
    }
    int Width(const std::u32string& s) { return Width(s, 0, s.size()); }
};

Text StripPrefixes(const std::u32string& in, UINT fmt) {
    Text t;
    if (fmt & DT_NOPREFIX) {
        t.s = in;
        t.ul.assign(in.size(), false);
        return t;
    }
    // Set by a single '&' and used up by the next character kept: "a&bc" becomes "abc" with b
    // underlined. A '&' at the very end is dropped.
    bool next = false;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == U'&') {
            if (i + 1 < in.size() && in[i + 1] == U'&') {
                t.s += U'&';
                t.ul.push_back(next);
                next = false;
                ++i;
            } else {
                next = true;
            }
            continue;
        }
        t.s += in[i];
        // DT_HIDEPREFIX suppresses only the underline; the '&' itself is still removed.
        t.ul.push_back(next && !(fmt & DT_HIDEPREFIX));
        next = false;
    }
    return t;
}

bool IsBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

size_t SkipSpaces(const std::u32string& s, size_t i, size_t e) {
    while (i < e && s[i] == U' ')
        ++i;
    return i;
}

// Breaks s[b, e) into lines of at most maxW pixels between words; a word
// wider than the line stays whole, unless editControl breaks it.
void Wrap(Layout& L, const std::u32string& s, size_t b, size_t e, int maxW, bool editControl,
          std::vector<std::pair<size_t, size_t>>& out) {
    // An empty paragraph must still give one line, or blank lines would lose their height.
    if (b == e) {
        out.push_back({b, e});
        return;
    }
    size_t pos = b;
    while (pos < e) {
        // lineEnd is where this line stops and next where the following one starts. Both stay at e
        // when the rest fits.
        size_t j = pos, breakAt = std::u32string::npos, lineEnd = e, next = e;
        bool overflow = false;
        int x = 0;
        for (; j < e; ++j) {
            if (s[j] == U' ') breakAt = j;
            x = L.Advance(x, s[j]);
            // Spaces may hang over the edge, since they are trimmed below. The test j > pos keeps
            // at least one character on each line, so the loop advances even when maxW is zero or
            // negative.
            if (s[j] != U' ' && j > pos && x > maxW) {
                overflow = true;
                break;
            }
        }
        if (overflow) {
            // With 10-pixel characters and maxW 50, "aaa bbb" overflows at j = 5 (x = 60) with
            // breakAt 3: the line is [0, 3) and the next starts at 4.
            if (breakAt != std::u32string::npos && breakAt > pos) {
                lineEnd = breakAt;
                next = SkipSpaces(s, breakAt, e);
            } else if (editControl) {
                lineEnd = j;
                next = j;
            } else {
                // There is no earlier space to break at, so the line runs on to the end of the
                // word and may be wider than maxW.
                size_t k = j;
                while (k < e && s[k] != U' ')
                    ++k;
                lineEnd = k;
                next = SkipSpaces(s, k, e);
            }
        }
        // Trailing spaces must not count in the line's width, or centred and right-aligned text
        // would sit too far left.
        size_t t = lineEnd;
        while (t > pos && s[t - 1] == U' ')
            --t;
        out.push_back({pos, t});
        pos = next;
    }
}

// Shortens a line that is wider than maxW with an ellipsis.
void Ellipsize(Layout& L, Text& line, int maxW, UINT fmt) {
    if (L.Width(line.s) <= maxW) return;
    std::u32string ell = kEllipsis;
    int ellW = L.Width(ell);
    auto build = [&](size_t headEnd, size_t tailStart) {
        Text t;
        t.s = line.s.substr(0, headEnd) + ell + line.s.substr(tailStart);
        t.ul.assign(line.ul.begin(), line.ul.begin() + (long)headEnd);
        t.ul.insert(t.ul.end(), ell.size(), false);
        t.ul.insert(t.ul.end(), line.ul.begin() + (long)tailStart, line.ul.end());
        return t;
    };
    if (fmt & DT_PATH_ELLIPSIS) {
        size_t sep = line.s.find_last_of(U"\\/");
        if (sep != std::u32string::npos && sep > 0) {
            // The tail keeps its separator and is never shortened. Only the head before it gives
            // way, down to nothing, so the result can still be wider than maxW.
            int tailW = L.Width(line.s, sep, line.s.size());
            size_t k = sep;
            while (k > 0 && L.Width(line.s, 0, k) + ellW + tailW > maxW)
                --k;
            line = build(k, sep);
            return;
        }
    }
    size_t k = line.s.size();
    while (k > 0 && L.Width(line.s, 0, k) + ellW > maxW)
        --k;
    if (fmt & DT_WORD_ELLIPSIS) {
        // Moves the cut back to a word boundary: in "one two three", k = 10 goes to 8, then over
        // the space to 7, giving "one two...". If that leaves nothing, the cut inside the first
        // word stands.
        size_t w = k;
        while (w > 0 && w < line.s.size() && line.s[w] != U' ' && line.s[w - 1] != U' ')
            --w;
        while (w > 0 && line.s[w - 1] == U' ')
            --w;
        if (w > 0) k = w;
    }
    line = build(k, line.s.size());
}

struct LineOut {
    Text t;
    int width = 0;
};

} // namespace
} // namespace qx::gdi

extern "C" {

// The rectangle and margins come in logical units and are scaled to device pixels for layout;
// heights and the fitted rectangle are divided by the scale again on the way out.
int WINAPI DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rc, UINT fmt, LPDRAWTEXTPARAMS params) {
    using namespace qx::gdi;
    QX_GDI_LOCK();
    // Measuring (DT_CALCRECT) draws nothing and is not recorded.
    RecordScope rec(DrawOp::TextInRect, (fmt & DT_CALCRECT) ? nullptr : hdc);
    // This runs before the arguments are checked, so it has to cope with a null rc or text itself.
    // It also keeps fmt as passed, before the tab bits are cleared.
    if (rec.Call() && rc) {
        rec.AddPoints(reinterpret_cast<const POINT*>(rc), 2);
        rec.SetText(text, count < 0 && text ? std::char_traits<char16_t>::length(text) : size_t(std::max(count, 0)));
        rec.Call()->flags = fmt;
    }
    auto dcp = GetDC_(hdc);
    if (!dcp) return 0;
    if (!rc || (count != 0 && !text) || (params && params->cbSize != sizeof(DRAWTEXTPARAMS))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DC& dc = *dcp;
    if (count < 0) {
        count = 0;
        while (text[count])
            ++count;
    }
    int tabChars = 8;
    // Bits 8 to 15 hold the tab length here, but the same bits are flags otherwise: a length of 4
    // is 0x0400, which is DT_CALCRECT. They must be cleared before fmt is tested further.
    if (fmt & DT_TABSTOP) {
        tabChars = (int)((fmt >> 8) & 0xFF);
        fmt &= ~0xFF00u;
    }
    if (params && params->iTabLength > 0) tabChars = params->iTabLength;

    FontInstance& f = *DcFont(dc);
    Layout L{dc, f, Round(dc.st.charExtra * std::abs(ScaleX(dc.st))), (fmt & DT_EXPANDTABS) != 0,
             tabChars * f.aveCharWidth};
    double sx = std::abs(ScaleX(dc.st)), sy = std::abs(ScaleY(dc.st));
    RECT R = ToDeviceRect(dc.st, *rc);
    if (params) {
        R.left += Round(params->iLeftMargin * sx);
        R.right -= Round(params->iRightMargin * sx);
    }
    int maxW = R.right - R.left;
    bool single = (fmt & DT_SINGLELINE) != 0;

    // Prefixes go before the text is split, so that all later positions index s and ul alike.
    Text all = StripPrefixes(ToCodePoints(text, (size_t)count), fmt);
    std::vector<LineOut> lines;
    if (single) {
        LineOut lo;
        // Line breaks are dropped, not turned into spaces: "a\nb" is drawn as "ab".
        for (size_t i = 0; i < all.s.size(); ++i)
            if (!IsBreak(all.s[i])) lo.t.s += all.s[i], lo.t.ul.push_back(all.ul[i]);
        lines.push_back(std::move(lo));
    } else {
        size_t i = 0, n = all.s.size();
        while (true) {
            size_t e = i;
            while (e < n && !IsBreak(all.s[e]))
                ++e;
            std::vector<std::pair<size_t, size_t>> parts;
            if (fmt & DT_WORDBREAK)
                Wrap(L, all.s, i, e, maxW, (fmt & DT_EDITCONTROL) != 0, parts);
            else
                parts.push_back({i, e});
            for (auto& p : parts) {
                LineOut lo;
                lo.t.s = all.s.substr(p.first, p.second - p.first);
                lo.t.ul.assign(all.ul.begin() + (long)p.first, all.ul.begin() + (long)p.second);
                lines.push_back(std::move(lo));
            }
            if (e >= n) break;
            // CR LF counts as one break. "a\n\nb" gives three lines, the middle one empty, and
            // "a\n" gives one.
            i = e + ((all.s[e] == U'\r' && e + 1 < n && all.s[e + 1] == U'\n') ? 2 : 1);
            if (i >= n) break; // a final line break starts no new line
        }
    }
    bool modified = false;
    for (LineOut& lo : lines) {
        if (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
            size_t before = lo.t.s.size();
            std::u32string old = lo.t.s;
            Ellipsize(L, lo.t, maxW, fmt);
            modified |= lo.t.s != old || lo.t.s.size() != before;
        }
        lo.width = L.Width(lo.t.s);
    }
    if (modified && (fmt & DT_MODIFYSTRING) && (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS)) &&
        lines.size() == 1) {
        // The shown text goes back into the caller's buffer, which must hold
        // up to four more characters than it gave.
        const std::u32string& s = lines[0].t.s;
        // With count 10, at most 13 characters and the terminator at text[13] are written. Each
        // code point takes one unit, as those above 0xFFFF are replaced.
        size_t n = std::min<size_t>(s.size(), (size_t)count + 3);
        for (size_t k = 0; k < n; ++k)
            text[k] = (WCHAR)(s[k] > 0xFFFF ? 0xFFFD : s[k]);
        text[n] = 0;
    }

    int lineH = f.height + ((fmt & DT_EXTERNALLEADING) ? f.externalLeading : 0);
    int total = lineH * (int)lines.size();
    int maxLine = 0;
    for (auto& lo : lines)
        maxLine = std::max(maxLine, lo.width);
    if (params) params->uiLengthDrawn = (UINT)count;

    if (fmt & DT_CALCRECT) {
        int wDev = maxLine + (params ? Round((params->iLeftMargin + params->iRightMargin) * sx) : 0);
        // On a mirrored axis the far edge lies at smaller logical coordinates: a height of 16 then
        // puts bottom at top - 16.
        int dirX = ScaleX(dc.st) < 0 ? -1 : 1, dirY = ScaleY(dc.st) < 0 ? -1 : 1;
        rc->right = rc->left + dirX * Round(wDev / sx);
        rc->bottom = rc->top + dirY * Round(total / sy);
        return Round(total / sy);
    }

    int y = R.top;
    if (single && (fmt & DT_VCENTER))
        y = R.top + (R.bottom - R.top - lineH) / 2;
    else if (single && (fmt & DT_BOTTOM))
        y = R.bottom - lineH;
    const RECT* clip = (fmt & DT_NOCLIP) ? nullptr : &R;
    for (size_t k = 0; k < lines.size(); ++k, y += lineH) {
        // An edit control shows no partly visible last line, but the first line is drawn however
        // small the rectangle is.
        if ((fmt & DT_EDITCONTROL) && !single && k > 0 && y + lineH > R.bottom) break;
        const LineOut& lo = lines[k];
        int x = R.left;
        if (fmt & DT_CENTER)
            x = R.left + (maxW - lo.width) / 2;
        else if (fmt & DT_RIGHT)
            x = R.right - lo.width;
        // Runs between tabs, each at its own position.
        size_t b = 0;
        // Counted from the start of the line, not the rectangle, so tab stops fall where Width
        // measured them whatever the alignment.
        int pos = 0;
        while (b <= lo.t.s.size()) {
            size_t e = b;
            while (e < lo.t.s.size() && !(lo.t.s[e] == U'\t' && L.expandTabs))
                ++e;
            std::u32string seg = lo.t.s.substr(b, e - b);
            // The run is laid out even for DT_PREFIXONLY, because the underlines are placed by its
            // advances.
            GlyphRun run = LayoutRun(f, seg, L.extra, nullptr);
            PointF base{(double)(x + pos), (double)(y + f.ascent)};
            if (!(fmt & DT_PREFIXONLY)) {
                if (dc.st.bkMode == OPAQUE && run.width > 0)
                    FillDeviceRect(dc, RECT{x + pos, y, x + pos + run.width, y + f.height}, dc.st.bk, clip);
                DrawRun(dc, f, run, base, dc.st.text, clip);
            }
            // Prefix underlines.
            int cx = x + pos;
            for (size_t i = 0; i < seg.size(); ++i) {
                if (lo.t.ul[b + i] && run.advances[i] > 0)
                    FillDeviceRect(dc,
                                   RECT{cx, y + f.ascent + f.ulPos, cx + run.advances[i],
                                        y + f.ascent + f.ulPos + f.ulThick},
                                   dc.st.text, clip);
                cx += run.advances[i];
            }
            pos += run.width;
            if (e >= lo.t.s.size()) break;
            pos = L.tabWidth > 0 ? (pos / L.tabWidth + 1) * L.tabWidth : pos;
            b = e + 1;
        }
    }
    // The loop has already added lineH to y: in a rectangle 100 high with lineH 20, DT_VCENTER
    // starts at 40 and gives 60 at scale 1.
    if (single && (fmt & (DT_VCENTER | DT_BOTTOM))) return Round((y - R.top) / sy); // y: below the line
    return Round(total / sy);
}

// The cast holds only while DrawTextExW leaves the text alone; with DT_MODIFYSTRING and an
// ellipsis flag it may write to it, so the buffer must then be writable.
int WINAPI DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rc, UINT format) {
    return DrawTextExW(hdc, const_cast<LPWSTR>(text), count, rc, format, nullptr);
}

} // extern "C"
