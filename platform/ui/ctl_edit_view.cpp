// The edit control's view: line layout (hard breaks, word wrap, tabs),
// positions, scrolling, its scroll bars and painting.
#include "ui/ctl_edit.h"

#include <algorithm>

namespace qx::ui::ctl {

namespace {

// Turns the text into a table of lines with the x of each character boundary, and answers
// position, scrolling and painting questions from that table. Layout builds it from the font, the
// formatting rectangle and the tab stops, so those must be current before it runs. PosOf and
// IndexFromPoint convert between indices and client points through LineOrigin, which applies
// alignment and xOffset. Scrolling changes only firstLine and xOffset, then repaints and updates
// the bars. Paint draws from the same x values, so hits and drawn text agree.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

} // namespace

// Counts whole lines only, and at least one: a height of 50 with 16-pixel lines gives 3.
int Edit::VisibleLines() const {
    if (!Multi()) return 1;
    return std::max(1, (int)(format.bottom - format.top) / LineHeight());
}

// The result has the same length as the text, so one index serves for both strings.
std::u16string Edit::Shown() const {
    if (passwordChar && !Multi()) return std::u16string(text.size(), passwordChar);
    return text;
}

// Updates only the font and its metrics. The format rectangle and the line table still hold the
// old sizes until UpdateFormatRect and Layout run.
void Edit::SetFont(HFONT f) {
    font = f;
    metrics = MeasureFont(f ? f : (HFONT)GetStockObject(DEFAULT_GUI_FONT));
}

void Edit::UpdateFormatRect() {
    if (customRect) return;
    RECT c = ClientRectOf(h);
    format = c;
    format.left += leftMargin;
    format.right -= rightMargin;
    if (format.right < format.left) format.right = format.left;
    if (!Multi()) {
        int lh = LineHeight();
        int room = c.bottom - c.top;
        // Centres the single line: a client height of 24 and a line height of 16 give top 4 and
        // bottom 20. A line taller than the client starts at its top.
        format.top = c.top + std::max(0, (room - lh) / 2);
        format.bottom = format.top + lh;
    }
}

// Gives the distance from x to the next stop, at least 1, because an x exactly on a stop moves on
// to the following one. With an average width of 6 and no stops set, the interval is 48 and x = 50
// gives 46.
int Edit::TabWidthAt(int x) const {
    int interval = std::max(1, 8 * metrics.aveWidth);
    if (tabStops.size() == 1) interval = std::max(1, tabStops[0]);
    if (tabStops.size() > 1) {
        for (int t : tabStops)
            if (t > x) return t - x;
        // Past the last stop, the gap between the last two repeats: stops 20 and 50 with x = 60
        // give 20, reaching 80. The stops must be in ascending order.
        interval = std::max(1, tabStops.back() - tabStops[tabStops.size() - 2]);
        int last = tabStops.back();
        return last + ((x - last) / interval + 1) * interval - x;
    }
    return (x / interval + 1) * interval - x;
}

void Edit::Layout() {
    lines.clear();
    std::u16string shown = Shown();
    MeasureDC m(font);
    std::vector<INT> dx;
    // Fills xs with boundaries relative to the line's start. Tab widths depend on that position,
    // so the rest of a wrapped line has to be measured again from its new start.
    auto measure = [&](int start, int len, std::vector<int>& xs) {
        xs.assign((size_t)len + 1, 0);
        int base = 0;
        int k = 0;
        while (k < len) {
            if (shown[(size_t)(start + k)] == u'\t') {
                base += TabWidthAt(base);
                xs[(size_t)++k] = base;
                continue;
            }
            int e = k;
            while (e < len && shown[(size_t)(start + e)] != u'\t')
                ++e;
            dx.assign((size_t)(e - k), 0);
            SIZE sz{};
            // The returned extents are cumulative from the start of this tab-free run, which is
            // why base is added to each below.
            GetTextExtentExPointW(m.dc(), shown.data() + start + k, e - k, 0, nullptr, dx.data(), &sz);
            for (int j = 0; j < e - k; ++j)
                xs[(size_t)(k + j + 1)] = base + dx[(size_t)j];
            base = xs[(size_t)e];
            k = e;
        }
    };
    int n = Len();
    if (!Multi()) {
        EditLine L;
        L.start = 0;
        L.len = n;
        measure(0, n, L.x);
        lines.push_back(std::move(L));
        return;
    }
    int width = std::max(1, (int)(format.right - format.left));
    bool wrap = Wraps();
    int i = 0;
    for (;;) {
        int e = i;
        while (e < n && text[(size_t)e] != u'\r' && text[(size_t)e] != u'\n')
            ++e;
        int brk = 0;
        // "\r\n" counts as one break of two characters, while a lone "\r" or "\n" is a break of
        // one.
        if (e < n) brk = (text[(size_t)e] == u'\r' && e + 1 < n && text[(size_t)e + 1] == u'\n') ? 2 : 1;
        int s = i;
        for (;;) {
            EditLine L;
            L.start = s;
            int len = e - s;
            measure(s, len, L.x);
            if (wrap && len > 1 && L.x.back() > width) {
                int fit = 0;
                while (fit < len && L.x[(size_t)fit + 1] <= width)
                    ++fit;
                // Takes at least one character even when none fits; otherwise s would not advance
                // and the loop would not end.
                int k = std::max(fit, 1);
                if (fit < len && IsBlank(text[(size_t)(s + fit)])) {
                    k = fit;
                } else {
                    // Breaks after the last blank that fits: if 12 characters of "hello big world"
                    // fit, k becomes 10 and "world" moves down. Without a blank, the word is split
                    // at fit.
                    for (int j = fit; j > 0; --j)
                        if (IsBlank(text[(size_t)(s + j - 1)])) {
                            k = j;
                            break;
                        }
                }
                // Blanks at the break stay on the upper line, even beyond the width, so that the
                // next line starts with a word.
                while (k < len && IsBlank(text[(size_t)(s + k)]))
                    ++k;
                // If only blanks overflowed, nothing is left to wrap and the line is finished
                // below with its hard break.
                if (k < len) {
                    L.len = k;
                    L.x.resize((size_t)k + 1);
                    lines.push_back(std::move(L));
                    s += k;
                    continue;
                }
            }
            L.len = len;
            L.brk = brk;
            lines.push_back(std::move(L));
            break;
        }
        // A break at the very end of the text runs the loop once more and adds an empty line, so
        // the caret has a line to stand on; "a\r\n" gives two lines.
        if (!brk) break;
        i = e + brk;
    }
}

int Edit::MaxLineWidth() const {
    int w = 0;
    for (auto& l : lines)
        w = std::max(w, l.Width());
    return w;
}

int Edit::LineOf(int index) const {
    if (lines.empty()) return 0;
    auto it = std::upper_bound(lines.begin(), lines.end(), index,
                               [](int v, const EditLine& l) { return v < l.start; });
    int li = (int)(it - lines.begin()) - 1;
    return std::clamp(li, 0, (int)lines.size() - 1);
}

int Edit::LineOrigin(int line) const {
    int width = format.right - format.left;
    int w = line >= 0 && line < (int)lines.size() ? lines[(size_t)line].Width() : 0;
    int align = 0;
    DWORD st = Style();
    // ES_RIGHT wins when both bits are set. Right alignment leaves one pixel free for the caret
    // after the last character.
    if (st & ES_CENTER && !(st & ES_RIGHT))
        align = std::max(0, (width - w) / 2);
    else if (st & ES_RIGHT)
        align = std::max(0, width - w - 1);
    return format.left - xOffset + align;
}

POINT Edit::PosOf(int index) const {
    int li = LineOf(index);
    const EditLine& l = lines[(size_t)li];
    // An index inside the hard break is clamped to the end of the line's shown text.
    int col = std::clamp(index - l.start, 0, l.len);
    int row = Multi() ? li - firstLine : 0;
    return POINT{LineOrigin(li) + l.x[(size_t)col], format.top + row * LineHeight()};
}

int Edit::IndexFromPoint(POINT p, bool clampToView) const {
    if (lines.empty()) return 0;
    int li = 0;
    if (Multi()) {
        // Points above the rectangle need their own case, because integer division would round -5
        // / 16 to row 0.
        int row = p.y >= format.top ? (p.y - format.top) / LineHeight() : -1;
        if (clampToView) row = std::clamp(row, 0, VisibleLines() - 1);
        li = std::clamp(firstLine + row, 0, (int)lines.size() - 1);
    }
    const EditLine& l = lines[(size_t)li];
    int x = p.x - LineOrigin(li);
    int col = 0;
    while (col < l.len && x > (l.x[(size_t)col] + l.x[(size_t)col + 1]) / 2)
        ++col;
    return l.start + col;
}

bool Edit::ScrollLines(int dy) {
    if (!Multi()) return false;
    int maxFirst = std::max(0, (int)lines.size() - VisibleLines());
    int nf = std::clamp(firstLine + dy, 0, maxFirst);
    if (nf == firstLine) return false;
    firstLine = nf;
    InvalidateRect(h, nullptr, TRUE);
    UpdateScrollBars();
    return true;
}

void Edit::ScrollPixels(int dx) {
    int width = format.right - format.left;
    int maxX = std::max(0, MaxLineWidth() - width + 1);
    // ScrollCaret may have scrolled past maxX, so the current offset is also allowed as the upper
    // limit and a small scroll does not jump back.
    int nx = std::clamp(xOffset + dx, 0, std::max(maxX, xOffset));
    if (nx < 0) nx = 0;
    if (nx == xOffset) return;
    xOffset = nx;
    InvalidateRect(h, nullptr, TRUE);
    UpdateScrollBars();
}

void Edit::ScrollCaret() {
    bool changed = false;
    int li = LineOf(caret);
    if (Multi()) {
        int vis = VisibleLines();
        if (li < firstLine) {
            firstLine = li;
            changed = true;
        } else if (li >= firstLine + vis) {
            firstLine = li - vis + 1;
            changed = true;
        }
    }
    if (!Wraps()) {
        int width = std::max(1, (int)(format.right - format.left));
        int cx = PosOf(caret).x + xOffset - format.left; // content coordinates
        int nx = xOffset;
        // Jumps a third of the width further than needed, so that the next few characters do not
        // scroll again: with width 90, offset 100 and cx 200, the new offset is 140.
        if (cx < xOffset)
            nx = std::max(0, cx - width / 3);
        else if (cx >= xOffset + width)
            nx = cx - width + width / 3;
        if (nx != xOffset) {
            xOffset = std::max(0, nx);
            changed = true;
        }
    }
    if (changed) {
        InvalidateRect(h, nullptr, TRUE);
        UpdateScrollBars();
    }
}

void Edit::UpdateScrollBars() {
    // Setting a bar can send messages back to this window, and a handler that comes here again
    // must not recurse.
    if (updatingBars) return;
    updatingBars = true;
    DWORD st = Style();
    if (Multi() && (st & WS_VSCROLL)) {
        SCROLLINFO si{sizeof(si),
                      SIF_ALL | SIF_DISABLENOSCROLL,
                      0,
                      std::max(0, (int)lines.size() - 1),
                      (UINT)VisibleLines(),
                      firstLine,
                      0};
        SetScrollInfo(h, SB_VERT, &si, TRUE);
    }
    // The range ends at the later of the widest line and the right edge of the view, so an offset
    // past the text still fits the bar.
    if (st & WS_HSCROLL) {
        int width = std::max(1, (int)(format.right - format.left));
        SCROLLINFO si{sizeof(si),
                      SIF_ALL | SIF_DISABLENOSCROLL,
                      0,
                      std::max(MaxLineWidth(), xOffset + width) - 1,
                      (UINT)width,
                      xOffset,
                      0};
        SetScrollInfo(h, SB_HORZ, &si, TRUE);
    }
    updatingBars = false;
}

void Edit::Paint(HDC dc) {
    bool enabled = IsWindowEnabled(h) != FALSE;
    UINT msg = (ReadOnly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH br = ControlColor(h, dc, msg);
    RECT client = ClientRectOf(h);
    FillRect(dc, &client, br);
    // Read after ControlColor, because the control-colour message is where the text colour of the
    // DC can be set.
    COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    FontScope fs(dc, font ? font : (HFONT)GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    RECT clip = format;
    if (!Multi()) {
        clip.top = client.top;
        clip.bottom = client.bottom;
    }
    IntersectRect(&clip, &clip, &client);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    std::u16string shown = Shown();
    bool focused = HasFocus(h);
    bool showSel = SelStart() != SelEnd() && (focused || (Style() & ES_NOHIDESEL));
    int lh = LineHeight();
    int first = Multi() ? firstLine : 0;
    // One line more than the whole visible ones, for the row cut off at the bottom.
    int last = std::min((int)lines.size(), first + VisibleLines() + 1);
    for (int li = first; li < last; ++li) {
        const EditLine& l = lines[(size_t)li];
        int y = format.top + (li - first) * lh;
        int origin = LineOrigin(li);
        int a = l.start, b = l.start + l.len;
        // Without a shown selection both ends sit at the line's end, so the first run draws
        // everything. For a line from 10 to 20 and a selection from 5 to 14, the runs are 10 to
        // 10, 10 to 14 and 14 to 20.
        int ss = b, se = b;
        if (showSel) {
            ss = std::clamp(SelStart(), a, b);
            se = std::clamp(SelEnd(), a, b);
        }
        auto run = [&](int i, int j, bool sel) {
            if (i >= j) return;
            int x0 = origin + l.x[(size_t)(i - a)], x1 = origin + l.x[(size_t)(j - a)];
            if (sel) {
                RECT hr{x0, y, x1, y + lh};
                FillRect(dc, &hr, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, textColor);
            }
            int k = i;
            while (k < j) {
                // Tabs have no glyph to draw; the text after one takes its x from the table, and
                // the highlight already fills the gap.
                if (shown[(size_t)k] == u'\t') {
                    ++k;
                    continue;
                }
                int m = k;
                while (m < j && shown[(size_t)m] != u'\t')
                    ++m;
                TextOutW(dc, origin + l.x[(size_t)(k - a)], y, shown.data() + k, m - k);
                k = m;
            }
        };
        run(a, ss, false);
        run(ss, se, true);
        run(se, b, false);
    }
    if (focused) {
        POINT p = PosOf(caret);
        RECT cr{p.x, p.y, p.x + 1, p.y + lh};
        HBRUSH cb = CreateSolidBrush(textColor);
        FillRect(dc, &cr, cb);
        DeleteObject(cb);
    }
}

} // namespace qx::ui::ctl
