// The rich edit control ("RichEdit20W", "RICHEDIT50W"): formatted text
// streamed in as RTF or plain text, read back as plain text or RTF, word
// wrap to the window or none, selection by mouse and keys, find, copy,
// scrolling, and EM_FORMATRANGE printing into twip rectangles.
#include "ui/cc_richedit_layout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qx::ui::rich {

namespace {

// The text keeps this many pixels free on both sides. TextWidth and ViewWidth take it off twice,
// and Paint, CharFromPoint and PosFromChar start lines at kMargin - scrollX, so all of them must
// change together.
constexpr int kMargin = 1;
constexpr int kHScrollStep = 8; // pixels a scroll bar arrow moves the text

// The state of one control window: made in WM_NCCREATE, kept in the window's extra bytes, deleted
// in WM_NCDESTROY. Character positions index doc.text, and doc.fmt holds one format index for each
// character there.
struct Edit {
    Doc doc;
    // The anchor stays put while the caret moves, so either may be the larger. Equal values mean
    // no selection; use SelMin and SelMax where order matters.
    int selAnchor = 0, selCaret = 0;
    // Counted in characters of doc.text. ReplaceSel enforces it; lowering it does not cut text
    // already held.
    int limit = 32767;
    bool wrap = true;
    // An index into lines, so it depends on the current layout; Relayout clamps it after a change.
    int firstLine = 0;
    int scrollX = 0; // pixels the text is scrolled to the left
    // The bars the window was made with: each shows while there is something to scroll.
    bool vBar = false, hBar = false;
    DWORD eventMask = 0;
    bool hideSel = false;
    COLORREF bk = CLR_DEFAULT;
    bool tracking = false;
    HFONT font = nullptr;
    Fonts fonts;
    // Layout cache for the window.
    bool dirty = true;
    // Valid only while dirty is false, so call Relayout before reading. The window is laid out
    // from position 0, which lets widths be indexed by character position.
    std::vector<Line> lines;
    std::vector<int> widths;
    int widest = 0; // the widest line, in pixels
    // EM_FORMATRANGE's fonts (the printer's resolution).
    Fonts printFonts;
};

int SelMin(const Edit& e) {
    return std::min(e.selAnchor, e.selCaret);
}
int SelMax(const Edit& e) {
    return std::max(e.selAnchor, e.selCaret);
}
int Len(const Edit& e) {
    return (int)e.doc.text.size();
}

bool ReadOnly(HWND h) {
    return (GetWindowLongW(h, GWL_STYLE) & ES_READONLY) != 0;
}

// A result of 0 stands for no wrapping. The floor of 1 keeps a window with no client width from
// being taken for an unwrapped one.
int TextWidth(HWND h, const Edit& e) {
    if (!e.wrap) return 0;
    RECT c;
    GetClientRect(h, &c);
    return std::max(1, (int)c.right - 2 * kMargin);
}

// Builds the layout on demand and returns at once when nothing changed, so readers can call it
// freely. It neither repaints nor sets the bars; Changed does both.
void Relayout(HWND h, Edit& e) {
    if (!e.dirty) return;
    HDC dc = GetDC(h);
    e.lines = Layout(dc, e.doc, 0, Len(e), TextWidth(h, e), 96, e.fonts, &e.widths);
    ReleaseDC(h, dc);
    e.widest = 0;
    for (const Line& ln : e.lines)
        e.widest = std::max(e.widest, ln.width);
    e.dirty = false;
    // The new layout may have fewer lines than the old one, which would leave firstLine past the
    // end.
    e.firstLine = std::max(0, std::min(e.firstLine, (int)e.lines.size() - 1));
}

int VisibleLines(HWND h, Edit& e) {
    Relayout(h, e);
    RECT c;
    GetClientRect(h, &c);
    int n = 0;
    for (size_t i = (size_t)e.firstLine; i < e.lines.size(); ++i) {
        if (e.lines[i].y - e.lines[(size_t)e.firstLine].y + e.lines[i].height > c.bottom) break;
        ++n;
    }
    // A line taller than the window still counts as one. With 0, the page keys would not move and
    // ScrollCaret's line - vis + 1 would go past the caret's line.
    return std::max(n, 1);
}

// The width the text shows in, in pixels.
int ViewWidth(HWND h) {
    RECT c;
    GetClientRect(h, &c);
    return std::max(1, (int)c.right - 2 * kMargin);
}

// Reads widest without laying out, so the layout must be current. A widest line of 500 pixels in a
// view of 300 gives 200.
int MaxScrollX(HWND h, const Edit& e) {
    return std::max(0, e.widest - ViewWidth(h));
}

// The bars the window was made with follow the text: shown while lines lie
// below the window or beyond its right edge. Each bar taken away or brought
// back changes the room of the other, so the horizontal one is set again
// after the vertical one.
void UpdateScroll(HWND h, Edit& e) {
    Relayout(h, e);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    // A bar that comes or goes changes the client area, so the values set before it may be stale.
    // A second pass sets them again; a pass that leaves the style bits unchanged ends the loop.
    for (int pass = 0; pass < 2; ++pass) {
        const DWORD before = (DWORD)GetWindowLongW(h, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL);
        if (e.vBar) {
            // Windows hides a bar when the page covers the whole range. Ten lines give nMax 9: a
            // page of 10 hides the bar, a page of 9 shows it.
            si.nMax = (int)e.lines.size() - 1;
            si.nPage = (UINT)VisibleLines(h, e);
            si.nPos = e.firstLine;
            SetScrollInfo(h, SB_VERT, &si, TRUE);
        }
        // Done after the vertical bar is set, as that can change the view width, and before
        // scrollX is used as the bar's position.
        e.scrollX = std::clamp(e.scrollX, 0, MaxScrollX(h, e));
        if (e.hBar) {
            si.nMax = std::max(0, e.widest - 1);
            si.nPage = (UINT)ViewWidth(h);
            si.nPos = e.scrollX;
            SetScrollInfo(h, SB_HORZ, &si, TRUE);
        }
        if (((DWORD)GetWindowLongW(h, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == before) break;
    }
}

// Takes any x, since it is clamped here. The bars and the window are touched only when the clamped
// position differs from the old one.
void ScrollXTo(HWND h, Edit& e, int x) {
    Relayout(h, e);
    const int old = e.scrollX;
    e.scrollX = std::clamp(x, 0, MaxScrollX(h, e));
    if (old != e.scrollX) {
        UpdateScroll(h, e);
        InvalidateRect(h, nullptr, TRUE);
    }
}

// The common last step after a change to the text, formats, wrapping or window size. The layout
// must be marked stale first, or UpdateScroll would set the bars from the old lines.
void Changed(HWND h, Edit& e) {
    e.dirty = true;
    UpdateScroll(h, e);
    InvalidateRect(h, nullptr, TRUE);
}

int LineOf(HWND h, Edit& e, int cp) {
    Relayout(h, e);
    for (size_t i = 0; i < e.lines.size(); ++i)
        if (cp < e.lines[i].next || i + 1 == e.lines.size()) return (int)i;
    return 0;
}

// The clamp stops at the last line, not the last full page, so the text can be scrolled until its
// last line stands at the top.
void ScrollTo(HWND h, Edit& e, int line) {
    Relayout(h, e);
    int old = e.firstLine;
    e.firstLine = std::max(0, std::min(line, (int)e.lines.size() - 1));
    if (old != e.firstLine) {
        UpdateScroll(h, e);
        InvalidateRect(h, nullptr, TRUE);
    }
}

// Pixels from the start of its line to character cp (not scrolled).
int XInLine(HWND h, Edit& e, int cp) {
    const Line& ln = e.lines[(size_t)LineOf(h, e, cp)];
    int x = 0;
    // A cp past ln.end gives the x of the line's end, so characters between end and next add no
    // width.
    for (int k = ln.start; k < std::min(cp, ln.end); ++k)
        x += e.widths[(size_t)k];
    return x;
}

// Brings the caret into view, lines and columns; the selection too when it
// lies on the caret's line and fits in the width.
void ScrollCaret(HWND h, Edit& e) {
    int line = LineOf(h, e, e.selCaret);
    int vis = VisibleLines(h, e);
    if (line < e.firstLine)
        ScrollTo(h, e, line);
    else if (line >= e.firstLine + vis)
        ScrollTo(h, e, line - vis + 1);
    const int view = ViewWidth(h);
    const int caret = XInLine(h, e, e.selCaret);
    // The span to bring into view starts as the caret alone. It grows to the anchor only when both
    // fit, so a long selection cannot push the caret out of sight.
    int left = caret, right = caret;
    if (LineOf(h, e, e.selAnchor) == line) {
        const int anchor = XInLine(h, e, e.selAnchor);
        if (std::abs(anchor - caret) < view) left = std::min(left, anchor), right = std::max(right, anchor);
    }
    // One pixel more on the right for the caret itself.
    if (left < e.scrollX)
        ScrollXTo(h, e, left);
    else if (right + 1 > e.scrollX + view)
        ScrollXTo(h, e, right + 1 - view);
}

// EM_LINESCROLL's horizontal count is in characters of the default font.
int AverageCharWidth(HWND h, Edit& e) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, e.fonts.Get(e.doc.def, 96));
    TEXTMETRICW tm{};
    const bool ok = GetTextMetricsW(dc, &tm);
    // The font belongs to the cache in e.fonts, so it must be out of the DC before the DC is
    // released.
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return ok && tm.tmAveCharWidth > 0 ? (int)tm.tmAveCharWidth : kHScrollStep;
}

// Clamps both ends to the text and repaints, but does not scroll; callers that want the caret
// visible call ScrollCaret afterwards.
void SetSel(HWND h, Edit& e, int anchor, int caret) {
    int n = Len(e);
    e.selAnchor = std::clamp(anchor, 0, n);
    e.selCaret = std::clamp(caret, 0, n);
    InvalidateRect(h, nullptr, TRUE);
}

// EM_SETSEL's rules: (0, -1) all, start -1 removes the selection.
void SetSelMsg(HWND h, Edit& e, LONG start, LONG end) {
    int n = Len(e);
    if (start < 0) {
        SetSel(h, e, e.selCaret, e.selCaret);
        return;
    }
    // An end that is negative or too large means the end of the text: (5, -1) selects from 5 on.
    if (end < 0 || end > n) end = n;
    // The start becomes the anchor and the end the caret, so (7, 3) selects 3 to 7 with the caret
    // at 3.
    SetSel(h, e, start, end);
}

// Sends nothing unless the event mask shares a bit with mask; 0xFFFFFFFF is met by any bit.
// SendMessageW runs the parent's handler before it returns, so callers finish their own changes
// first.
void Notify(HWND h, Edit& e, WORD code, DWORD mask) {
    if (!(e.eventMask & mask)) return;
    HWND parent = GetParent(h);
    if (parent) SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), code), (LPARAM)h);
}

// Replaces the selection with s in format f (the selection's first
// character's format, or the default), within the text limit; lays the text
// out again unless the caller does so itself once it has set the caret and
// scroll position (relayout false).
void ReplaceSel(HWND h, Edit& e, std::u16string s, const Formatted* formatted, bool relayout = true) {
    int a = SelMin(e), b = SelMax(e);
    // The replaced characters count as free room: limit 10, length 8 and 3 selected leave 10 - (8
    // - 3) = 5.
    int room = e.limit - (Len(e) - (b - a));
    // The text can already be longer than the limit, if the limit was lowered later or the text
    // came with the window's creation.
    if (room < 0) room = 0;
    if ((int)s.size() > room) s.resize((size_t)room);
    if (a == 0 && b == Len(e)) {
        // The whole text goes: so do the formats only it used, so that the
        // table holds what the text uses however often it is replaced.
        const CharFmt keep = a < Len(e) ? e.doc.At(0) : e.doc.def;
        e.doc.fmts.clear();
        e.doc.fmt.clear();
        e.doc.text.clear();
        // The text is already empty, so the Replace below must insert at 0 instead of removing the
        // old range again.
        b = 0;
        if (!formatted) e.doc.Index(keep); // index 0: the plain text takes it below
    }
    // Sized after s was cut to the limit, so text and formats stay the same length.
    std::vector<uint16_t> f(s.size());
    if (formatted) {
        // Each format of the piece is looked up in the document's once, not
        // once per character: long texts stream in at the speed of short ones.
        std::vector<uint16_t> index(formatted->fmts.size());
        for (size_t k = 0; k < index.size(); ++k)
            index[k] = e.doc.Index(formatted->fmts[k]);
        for (size_t i = 0; i < s.size(); ++i)
            f[i] = index[formatted->fmt[i]];
    } else {
        // An empty text here was emptied above, its format kept at 0.
        uint16_t idx = a < Len(e) ? e.doc.fmt[(size_t)a] : a > 0 ? e.doc.fmt[(size_t)a - 1] : uint16_t(0);
        // New text takes the format of the character at its start, or at the end of the text that
        // of the one before: inserting at 3 in a text of 3 uses fmt[2].
        std::fill(f.begin(), f.end(), idx);
    }
    e.doc.Replace(a, b, s, f);
    // The caret goes behind the new text with nothing selected, so typing carries on from there.
    e.selAnchor = e.selCaret = a + (int)s.size();
    if (relayout)
        Changed(h, e);
    else
        e.dirty = true;
}

// Selecting everything first makes ReplaceSel drop the old formats as well. Its own layout is put
// off until the caret and scroll position are reset, so the text is laid out once.
void SetAll(HWND h, Edit& e, const std::u16string& s, const Formatted* formatted) {
    e.selAnchor = 0;
    e.selCaret = Len(e);
    ReplaceSel(h, e, s, formatted, false);
    e.selAnchor = e.selCaret = 0;
    e.firstLine = 0;
    e.scrollX = 0;
    Changed(h, e);
}

// Collects the whole stream before touching the document, then inserts it as RTF or plain text.
// The result is the number of characters inserted after the limit, not the bytes read.
LRESULT StreamIn(HWND h, Edit& e, WPARAM fmt, EDITSTREAM* es) {
    if (!es || !es->pfnCallback) return 0;
    std::string bytes;
    es->dwError = 0;
    for (;;) {
        BYTE buf[4096];
        LONG got = 0;
        DWORD err = es->pfnCallback(es->dwCookie, buf, (LONG)sizeof buf, &got);
        // An error ends reading but does not undo it: the bytes gathered so far are still
        // inserted, and the caller learns of the error from dwError.
        if (err) {
            es->dwError = err;
            break;
        }
        if (got <= 0) break;
        // Caps the count the callback reports, so that no more than the buffer holds is copied.
        bytes.append((const char*)buf, (size_t)std::min<LONG>(got, (LONG)sizeof buf));
        // Stops once more than 64 MB are held; the test follows the append, so the total can pass
        // that by up to one buffer.
        if (bytes.size() > (size_t)64 << 20) break;
    }
    bool selection = (fmt & SFF_SELECTION) != 0;
    if (!selection) {
        e.selAnchor = 0;
        e.selCaret = Len(e);
    }
    // The characters that will stay, taken before the replacement. With 10 characters, 4 selected
    // and 7 streamed in, this is 6, the new length 13 and the result 7.
    size_t before = (size_t)Len(e) - (size_t)(SelMax(e) - SelMin(e));
    // Data without the RTF opening is read as plain text even when the caller asked for RTF.
    if ((fmt & SF_RTF) && bytes.rfind("{\\rtf", 0) == 0) {
        CharFmt base = e.doc.def;
        Formatted f = ReadRtf(bytes, base);
        ReplaceSel(h, e, f.text, &f, selection);
    } else {
        std::u16string s;
        if (fmt & SF_UNICODE) {
            // Joins byte pairs with the low byte first: 41 00 becomes U+0041. An odd byte at the
            // end is dropped.
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
                s += (char16_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8));
        } else {
            for (unsigned char c : bytes)
                s += FromCp1252(c);
        }
        // A replaced selection is laid out at once; a whole new text waits for the reset of caret
        // and scroll position below.
        ReplaceSel(h, e, Normalize(s), nullptr, selection);
    }
    if (!selection) {
        e.selAnchor = e.selCaret = 0;
        e.firstLine = 0;
        e.scrollX = 0;
        Changed(h, e);
    }
    return (LRESULT)((size_t)Len(e) - before);
}

// Builds the complete output first, then hands it to the callback in pieces. The result counts the
// bytes accepted, not characters.
LRESULT StreamOut(Edit& e, WPARAM fmt, EDITSTREAM* es) {
    if (!es || !es->pfnCallback) return 0;
    int a = 0, b = Len(e);
    if (fmt & SFF_SELECTION) a = SelMin(e), b = SelMax(e);
    std::string bytes;
    if (fmt & SF_RTF) {
        bytes = WriteRtf(e.doc, a, b);
    } else {
        std::u16string s = WithCrLf(e.doc.text.substr((size_t)a, (size_t)(b - a)));
        if (fmt & SF_UNICODE) {
            for (char16_t c : s) {
                bytes += (char)(c & 0xFF);
                bytes += (char)(c >> 8);
            }
        } else {
            for (char16_t c : s)
                bytes += (char)(ToCp1252(c) >= 0 ? ToCp1252(c) : '?');
        }
    }
    es->dwError = 0;
    size_t off = 0;
    // The callback may take less than it was offered; the next round begins at the first byte it
    // left. An error or a count of 0 ends the loop.
    while (off < bytes.size()) {
        LONG done = 0;
        LONG chunk = (LONG)std::min<size_t>(4096, bytes.size() - off);
        DWORD err = es->pfnCallback(es->dwCookie, (LPBYTE)bytes.data() + off, chunk, &done);
        if (err) {
            es->dwError = err;
            break;
        }
        if (done <= 0) break;
        off += (size_t)std::min(done, chunk);
    }
    return (LRESULT)off;
}

// Lays out the range and draws the lines that fit the rectangle. The result is the position of the
// first character left over, which a caller passes as cpMin for the next page. A null fr frees the
// fonts kept between pages.
LRESULT FormatRange(Edit& e, BOOL render, FORMATRANGE* fr) {
    if (!fr) {
        e.printFonts.Clear();
        return 0;
    }
    HDC dc = fr->hdc;
    if (!dc) return 0;
    int n = Len(e);
    int from = std::clamp((int)fr->chrg.cpMin, 0, n);
    int to = fr->chrg.cpMax < 0 ? n : std::clamp((int)fr->chrg.cpMax, from, n);
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX), dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    if (dpiX <= 0 || dpiY <= 0) return from;
    // A twip is 1/1440 inch: 720 twips at 600 dpi are 300 pixels. The 64-bit product keeps large
    // rectangles from overflowing.
    auto px = [](LONG twips, int dpi) { return (int)((int64_t)twips * dpi / 1440); };
    RECT r{px(fr->rc.left, dpiX), px(fr->rc.top, dpiY), px(fr->rc.right, dpiX), px(fr->rc.bottom, dpiY)};
    if (from >= to) {
        fr->rc.bottom = fr->rc.top;
        return to;
    }
    // The caller's DC state comes back with RestoreDC. In between, MM_TEXT makes one unit one
    // pixel, which is what r and the layout are measured in.
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    std::vector<int> widths;
    // Everything from here to the end of the range is laid out, though the loop below may use only
    // the first lines. The width is at least 1, as 0 would mean no wrapping.
    std::vector<Line> lines =
        Layout(dc, e.doc, from, to, std::max(1, (int)(r.right - r.left)), dpiY, e.printFonts, &widths);
    int used = 0, next = from;
    for (const Line& ln : lines) {
        // A line starting at the end of the range holds none of its characters, so it takes no
        // height.
        if (ln.start >= to) break;
        // A line that does not fit whole is left for the next rectangle, never cut.
        if (used + ln.height > r.bottom - r.top) break;
        // Without render the lines are only measured, with the same result and height. DrawLine
        // gets from because this layout starts there, where Paint's starts at 0.
        if (render)
            DrawLine(dc, e.doc, ln, r.left, r.top + used, dpiY, e.printFonts, widths, from, 0, 0, false);
        used += ln.height;
        next = std::min(ln.next, to);
    }
    RestoreDC(dc, saved);
    // Reports the height used, back in twips: 300 pixels at 600 dpi give 720.
    fr->rc.bottom = fr->rc.top + (LONG)((int64_t)used * 1440 / dpiY);
    return next;
}

// Turns client coordinates into a character position. Any point gives one: below the text it falls
// on the last line, and beyond a line's right edge on that line's end.
int CharFromPoint(HWND h, Edit& e, POINT p) {
    Relayout(h, e);
    if (e.lines.empty()) return 0;
    // Line positions count from the top of the text, so the first visible line's y is taken off to
    // get window coordinates.
    int y0 = e.lines[(size_t)e.firstLine].y;
    size_t li = e.lines.size() - 1;
    for (size_t i = (size_t)e.firstLine; i < e.lines.size(); ++i)
        if (p.y < e.lines[i].y - y0 + e.lines[i].height) {
            li = i;
            break;
        }
    if (p.y < 0) li = (size_t)e.firstLine;
    const Line& ln = e.lines[li];
    int x = kMargin - e.scrollX;
    for (int k = ln.start; k < ln.end; ++k) {
        int w = e.widths[(size_t)k];
        // The nearer edge wins. For a character 10 wide starting at 20, a click at 24 gives its
        // own position and one at 25 the next.
        if (p.x < x + w / 2) return k;
        x += w;
    }
    return ln.end;
}

// The result is in client coordinates and can lie outside the window, even be negative, when the
// text is scrolled.
POINT PosFromChar(HWND h, Edit& e, int cp) {
    int li = LineOf(h, e, cp);
    const Line& ln = e.lines[(size_t)li];
    int x = kMargin - e.scrollX;
    for (int k = ln.start; k < std::min(cp, ln.end); ++k)
        x += e.widths[(size_t)k];
    return POINT{x, ln.y - e.lines[(size_t)e.firstLine].y};
}

void Paint(HWND h, Edit& e, HDC dc) {
    Relayout(h, e);
    RECT c;
    GetClientRect(h, &c);
    HBRUSH bk = e.bk == CLR_DEFAULT ? GetSysColorBrush(COLOR_WINDOW) : CreateSolidBrush(e.bk);
    FillRect(dc, &c, bk);
    // The brush made for a set colour is ours to delete; the system colour brush is shared and
    // must be left alone.
    if (e.bk != CLR_DEFAULT) DeleteObject(bk);
    bool focused = GetFocus() == h;
    // Without focus the selection shows only with ES_NOHIDESEL, and EM_HIDESELECTION hides it in
    // either case.
    bool showSel = !e.hideSel && (focused || (GetWindowLongW(h, GWL_STYLE) & ES_NOHIDESEL));
    int y0 = e.lines.empty() ? 0 : e.lines[(size_t)e.firstLine].y;
    for (size_t i = (size_t)e.firstLine; i < e.lines.size(); ++i) {
        int y = e.lines[i].y - y0;
        if (y >= c.bottom) break;
        DrawLine(dc, e.doc, e.lines[i], kMargin - e.scrollX, y, 96, e.fonts, e.widths, 0, SelMin(e), SelMax(e),
                 showSel);
    }
    // The caret is painted as a bar one pixel wide, not a system caret, so moving it needs a
    // repaint, which SetSel asks for.
    if (focused && SelMin(e) == SelMax(e) && !ReadOnly(h)) {
        POINT p = PosFromChar(h, e, e.selCaret);
        const Line& ln = e.lines[(size_t)LineOf(h, e, e.selCaret)];
        RECT caret{p.x, p.y, p.x + 1, p.y + ln.height};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

void Copy(HWND h, Edit& e) {
    // With nothing selected the clipboard keeps what it holds.
    if (SelMin(e) == SelMax(e)) return;
    std::u16string s = WithCrLf(e.doc.text.substr((size_t)SelMin(e), (size_t)(SelMax(e) - SelMin(e))));
    if (!OpenClipboard(h)) return;
    EmptyClipboard();
    // The clipboard wants movable memory and a closing zero, hence the extra character.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, (s.size() + 1) * sizeof(WCHAR));
    if (mem) {
        auto* p = (WCHAR*)GlobalLock(mem);
        std::copy(s.begin(), s.end(), p);
        p[s.size()] = 0;
        GlobalUnlock(mem);
        // From here the system owns the memory, so it is not freed here.
        SetClipboardData(CF_UNICODETEXT, mem);
    }
    CloseClipboard();
}

// Movement keys work out a new caret and meet at the bottom, where Shift decides whether the
// selection grows. Keys that edit, copy or do nothing return earlier.
void Key(HWND h, Edit& e, UINT vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    int caret = e.selCaret, n = Len(e);
    int line = LineOf(h, e, caret);
    switch (vk) {
    case VK_LEFT:
        caret = std::max(0, caret - 1);
        break;
    case VK_RIGHT:
        caret = std::min(n, caret + 1);
        break;
    case VK_HOME:
        caret = ctrl ? 0 : e.lines[(size_t)line].start;
        break;
    case VK_END:
        caret = ctrl ? n : e.lines[(size_t)line].end;
        break;
    case VK_UP:
    case VK_DOWN: {
        int target = line + (vk == VK_UP ? -1 : 1);
        // Up on the first line and Down on the last leave both caret and selection as they are.
        if (target < 0 || target >= (int)e.lines.size()) return;
        POINT p = PosFromChar(h, e, caret);
        p.y = e.lines[(size_t)target].y - e.lines[(size_t)e.firstLine].y;
        caret = CharFromPoint(h, e, p);
        break;
    }
    case VK_PRIOR:
    case VK_NEXT: {
        int target =
            std::clamp(line + (vk == VK_PRIOR ? -1 : 1) * VisibleLines(h, e), 0, (int)e.lines.size() - 1);
        // Page keys put the caret at the start of the new line; the column is not kept.
        caret = e.lines[(size_t)target].start;
        break;
    }
    case VK_DELETE:
        if (ReadOnly(h)) return;
        // With nothing selected, the next character is selected so that ReplaceSel removes it. At
        // the end of the text the range stays empty.
        if (SelMin(e) == SelMax(e)) e.selCaret = std::min(n, e.selCaret + 1);
        ReplaceSel(h, e, u"", nullptr);
        Notify(h, e, EN_CHANGE, ENM_CHANGE);
        return;
    default:
        if (ctrl && vk == 'A')
            SetSel(h, e, 0, n);
        else if (ctrl && (vk == 'C' || vk == VK_INSERT))
            Copy(h, e);
        return;
    }
    SetSel(h, e, shift ? e.selAnchor : caret, caret);
    ScrollCaret(h, e);
}

void Char(HWND h, Edit& e, WCHAR ch) {
    // Ctrl+A and Ctrl+C were handled as key presses in Key; the characters they also produce must
    // not reach the text.
    if (ReadOnly(h) || GetKeyState(VK_CONTROL) < 0) return;
    if (ch == VK_BACK) {
        // Selects the character before the caret for removal; at position 0 the range stays empty.
        if (SelMin(e) == SelMax(e)) e.selAnchor = std::max(0, e.selCaret - 1);
        ReplaceSel(h, e, u"", nullptr);
    } else if (ch == u'\r') {
        if (!(GetWindowLongW(h, GWL_STYLE) & ES_MULTILINE)) return;
        // A paragraph break is a single \r in the text; WithCrLf turns it into the usual pair on
        // the way out.
        ReplaceSel(h, e, u"\r", nullptr);
    } else if (ch >= 0x20 || ch == u'\t') {
        // Selected characters make room, as typing replaces them: at limit 10 with 10 characters,
        // 2 of them selected, the key is accepted.
        if (Len(e) - (SelMax(e) - SelMin(e)) >= e.limit) {
            Notify(h, e, EN_MAXTEXT, 0xFFFFFFFF);
            return;
        }
        ReplaceSel(h, e, std::u16string(1, ch), nullptr);
    } else {
        return;
    }
    ScrollCaret(h, e);
    Notify(h, e, EN_CHANGE, ENM_CHANGE);
}

LRESULT CALLBACK RichProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Edit* e = cc::StateOf<Edit>(h);
    switch (msg) {
    case WM_NCCREATE: {
        auto* n = new Edit;
        // Puts the default format into the table first, so that index 0, given to the initial text
        // below, refers to it.
        n->doc.Index(n->doc.def);
        SetWindowLongPtrW(h, 0, (LONG_PTR)n);
        auto* cs = (const CREATESTRUCTW*)lp;
        if (cs) {
            // Remembered here because UpdateScroll shows and hides the bars, after which the
            // window's style no longer tells what was asked for.
            n->vBar = (cs->style & WS_VSCROLL) != 0;
            n->hBar = (cs->style & WS_HSCROLL) != 0;
        }
        // The name can be a resource number instead of a pointer and must not be read as text
        // then.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) {
            n->doc.text = Normalize(cs->lpszName);
            n->doc.fmt.assign(n->doc.text.size(), 0);
        }
        return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_NCDESTROY:
        delete e;
        SetWindowLongPtrW(h, 0, 0);
        return DefWindowProcW(h, msg, wp, lp);
    }
    // Messages can arrive before WM_NCCREATE has made the state or after WM_NCDESTROY has deleted
    // it.
    if (!e) return DefWindowProcW(h, msg, wp, lp);
    switch (msg) {
    case WM_SIZE:
        Changed(h, *e);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing first would only add flicker.
        return 1;
    case WM_PAINT:
        return PaintWith(h, [&](HDC dc) { Paint(h, *e, dc); });
    case WM_SETFONT: {
        // The font becomes the default character format of all the text.
        e->font = (HFONT)wp;
        LOGFONTW lf{};
        if (wp && GetObjectW((HFONT)wp, sizeof lf, &lf)) {
            CharFmt f = e->doc.def;
            f.face = lf.lfFaceName;
            f.pitchFamily = lf.lfPitchAndFamily;
            // Converts pixels at 96 dpi to twips: a height of -16 becomes 16 * 1440 / 96 = 240
            // twips, or 12 points.
            f.height = std::abs(lf.lfHeight) * 1440 / 96;
            e->doc.def = f;
            uint16_t idx = e->doc.Index(f);
            std::fill(e->doc.fmt.begin(), e->doc.fmt.end(), idx);
            Changed(h, *e);
        }
        return 0;
    }
    case WM_GETFONT:
        return (LRESULT)e->font;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        // Otherwise a dialog would keep Enter and Tab for its default button and for moving the
        // focus.
        if (GetWindowLongW(h, GWL_STYLE) & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, *e, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS, 0xFFFFFFFF);
        return 0;
    case WM_SETTEXT: {
        std::u16string s = cc::Str((LPCWSTR)lp);
        // A one-byte copy for the RTF test and reader; characters above 0xFF become '?' here,
        // while plain text below still uses the full string.
        std::string narrow;
        for (char16_t c : s)
            narrow += (char)(c < 0x100 ? c : '?');
        if (narrow.rfind("{\\rtf", 0) == 0) {
            Formatted f = ReadRtf(narrow, e->doc.def);
            SetAll(h, *e, f.text, &f);
        } else {
            SetAll(h, *e, Normalize(s), nullptr);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        std::u16string s = WithCrLf(e->doc.text);
        return cc::CopyOut(s, (LPWSTR)lp, (int)wp);
    }
    case WM_GETTEXTLENGTH:
        // Counts each break as two characters, to match what WM_GETTEXT copies out.
        return (LRESULT)CrLfLength(e->doc.text);
    case EM_GETTEXTLENGTHEX: {
        auto* gt = (const GETTEXTLENGTHEX*)wp;
        bool crlf = gt && (gt->flags & GTL_USECRLF);
        return crlf ? (LRESULT)CrLfLength(e->doc.text) : Len(*e);
    }
    case EM_STREAMIN:
        return StreamIn(h, *e, wp, (EDITSTREAM*)lp);
    case EM_STREAMOUT:
        return StreamOut(*e, wp, (EDITSTREAM*)lp);
    case EM_GETSEL: {
        if (wp) *(DWORD*)wp = (DWORD)SelMin(*e);
        if (lp) *(DWORD*)lp = (DWORD)SelMax(*e);
        // The result has 16 bits for each end, so larger positions show as 65535; the pointers
        // above receive the full values.
        return MAKELONG(std::min(SelMin(*e), 0xFFFF), std::min(SelMax(*e), 0xFFFF));
    }
    case EM_SETSEL:
        SetSelMsg(h, *e, (LONG)wp, (LONG)lp);
        ScrollCaret(h, *e);
        return 0;
    case EM_EXGETSEL:
        if (lp) *(CHARRANGE*)lp = CHARRANGE{SelMin(*e), SelMax(*e)};
        return 0;
    case EM_EXSETSEL:
        if (lp) SetSelMsg(h, *e, ((CHARRANGE*)lp)->cpMin, ((CHARRANGE*)lp)->cpMax);
        ScrollCaret(h, *e);
        return SelMax(*e);
    case EM_GETSELTEXT: {
        std::u16string s = e->doc.text.substr((size_t)SelMin(*e), (size_t)(SelMax(*e) - SelMin(*e)));
        if (lp) {
            // The message carries no buffer size: the caller must have room for the selection plus
            // a closing zero.
            std::copy(s.begin(), s.end(), (LPWSTR)lp);
            ((LPWSTR)lp)[s.size()] = 0;
        }
        return (LRESULT)s.size();
    }
    case EM_GETTEXTRANGE: {
        auto* tr = (TEXTRANGEW*)lp;
        if (!tr || !tr->lpstrText) return 0;
        int a = std::clamp((int)tr->chrg.cpMin, 0, Len(*e));
        int b = tr->chrg.cpMax < 0 ? Len(*e) : std::clamp((int)tr->chrg.cpMax, a, Len(*e));
        std::u16string s = e->doc.text.substr((size_t)a, (size_t)(b - a));
        std::copy(s.begin(), s.end(), tr->lpstrText);
        tr->lpstrText[s.size()] = 0;
        return (LRESULT)s.size();
    }
    case EM_REPLACESEL:
        ReplaceSel(h, *e, Normalize(cc::Str((LPCWSTR)lp)), nullptr);
        if (GetWindowLongW(h, GWL_STYLE) & ES_AUTOVSCROLL) ScrollCaret(h, *e);
        return 0;
    case EM_HIDESELECTION:
        e->hideSel = wp != 0;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case EM_SETREADONLY: {
        LONG style = GetWindowLongW(h, GWL_STYLE);
        SetWindowLongW(h, GWL_STYLE, wp ? (style | ES_READONLY) : (style & ~ES_READONLY));
        return TRUE;
    }
    case EM_EXLIMITTEXT:
        // Zero or less sets 65536, and larger values are capped to fit an int.
        e->limit = lp > 0 ? (int)std::min<LPARAM>(lp, 0x7FFFFFFF) : 65536;
        return 0;
    case EM_LIMITTEXT:
        e->limit = wp > 0 ? (int)std::min<WPARAM>(wp, 0x7FFFFFFF) : 65536;
        return 0;
    case EM_GETLIMITTEXT:
        return e->limit;
    case EM_SETEVENTMASK: {
        DWORD old = e->eventMask;
        e->eventMask = (DWORD)lp;
        return old;
    }
    case EM_GETEVENTMASK:
        return e->eventMask;
    case EM_SETBKGNDCOLOR: {
        COLORREF old = e->bk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : e->bk;
        e->bk = wp ? CLR_DEFAULT : (COLORREF)lp;
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case EM_SETCHARFORMAT: {
        auto* cf = (const CHARFORMATW*)lp;
        // A longer structure, such as CHARFORMAT2W, passes and is used through its common first
        // part.
        if (!cf || cf->cbSize < sizeof(CHARFORMATW)) return FALSE;
        // SCF_DEFAULT is 0, not a flag bit, so it has to be compared as a whole.
        if (wp == SCF_DEFAULT) {
            CharFmt old = e->doc.def;
            e->doc.def = FromCharFormat(old, *cf);
            // Text still in the old default takes the new one.
            uint16_t oldIdx = e->doc.Index(old), newIdx = e->doc.Index(e->doc.def);
            for (auto& f : e->doc.fmt)
                if (f == oldIdx) f = newIdx;
        } else {
            int a = (wp & SCF_ALL) ? 0 : SelMin(*e), b = (wp & SCF_ALL) ? Len(*e) : SelMax(*e);
            // Each character's own format is the base for the change, so a mixed selection is not
            // forced into one format.
            for (int i = a; i < b; ++i)
                e->doc.fmt[(size_t)i] = e->doc.Index(FromCharFormat(e->doc.At((size_t)i), *cf));
        }
        Changed(h, *e);
        return TRUE;
    }
    case EM_GETCHARFORMAT: {
        auto* cf = (CHARFORMATW*)lp;
        if (!cf || cf->cbSize < sizeof(CHARFORMATW)) return 0;
        const CharFmt& f =
            (wp == SCF_DEFAULT || SelMin(*e) >= Len(*e)) ? e->doc.def : e->doc.At((size_t)SelMin(*e));
        ToCharFormat(f, *cf);
        // Clears the mask bit of a property that differs within the selection. With 10 and 12
        // point text in one face, CFM_SIZE goes and CFM_FACE stays.
        if (wp != SCF_DEFAULT)
            for (int i = SelMin(*e) + 1; i < SelMax(*e); ++i) {
                const CharFmt& g = e->doc.At((size_t)i);
                if (g.face != f.face || g.pitchFamily != f.pitchFamily) cf->dwMask &= ~CFM_FACE;
                if (g.height != f.height) cf->dwMask &= ~CFM_SIZE;
                if (g.autoColor != f.autoColor || g.color != f.color) cf->dwMask &= ~CFM_COLOR;
            }
        return cf->dwMask;
    }
    case EM_SETTARGETDEVICE:
        // (null, 0): wrap to the window; (null, 1): no wrap.
        e->wrap = !(wp == 0 && lp == 1);
        Changed(h, *e);
        return TRUE;
    case EM_FINDTEXTW:
    case EM_FINDTEXTEXW: {
        if (!lp) return -1;
        auto* ft = (FINDTEXTEXW*)lp;
        if (!ft->lpstrText) return -1;
        CHARRANGE found{-1, -1};
        LONG at = Find(e->doc, (DWORD)wp, ft->chrg, ft->lpstrText, &found);
        // FINDTEXTW matches the start of FINDTEXTEXW but ends before chrgText, so that field may
        // be written only for the longer structure.
        if (msg == EM_FINDTEXTEXW) ft->chrgText = found;
        return at;
    }
    case EM_FORMATRANGE:
        return FormatRange(*e, (BOOL)wp, (FORMATRANGE*)lp);
    case EM_GETLINECOUNT:
        Relayout(h, *e);
        return (LRESULT)e->lines.size();
    case EM_LINEINDEX: {
        Relayout(h, *e);
        int line = (int)wp == -1 ? LineOf(h, *e, e->selCaret) : (int)wp;
        return line >= 0 && line < (int)e->lines.size() ? e->lines[(size_t)line].start : -1;
    }
    case EM_LINELENGTH: {
        // The parameter is a character position, not a line number; a negative one means the
        // caret's line.
        int line = LineOf(h, *e, (int)wp < 0 ? e->selCaret : (int)wp);
        return e->lines[(size_t)line].end - e->lines[(size_t)line].start;
    }
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        int cp = msg == EM_EXLINEFROMCHAR ? (int)lp : (int)wp;
        return LineOf(h, *e, cp < 0 ? e->selCaret : cp);
    }
    case EM_GETFIRSTVISIBLELINE:
        Relayout(h, *e);
        return e->firstLine;
    case EM_LINESCROLL:
        // Three characters at an average width of 7 move the text by 21 pixels; negative counts
        // move it back.
        if ((int)wp != 0) ScrollXTo(h, *e, e->scrollX + (int)wp * AverageCharWidth(h, *e));
        ScrollTo(h, *e, e->firstLine + (int)lp);
        return TRUE;
    case EM_SCROLLCARET:
        ScrollCaret(h, *e);
        return 0;
    case EM_POSFROMCHAR: {
        // The rich edit form of this message: wp points to the POINT to fill and lp is the
        // character position.
        if (!wp) return 0;
        *(POINT*)wp = PosFromChar(h, *e, (int)lp);
        return 0;
    }
    case EM_CHARFROMPOS:
        return lp ? CharFromPoint(h, *e, *(const POINT*)lp) : 0;
    case WM_COPY:
        Copy(h, *e);
        return 0;
    case WM_VSCROLL:
        if (int line; cc::VScrollTarget(wp, e->firstLine, VisibleLines(h, *e), 1 << 30, line))
            ScrollTo(h, *e, line);
        return 0;
    case WM_HSCROLL:
        // In pixels; an arrow moves a step.
        if (int x; cc::HScrollTarget(wp, e->scrollX, kHScrollStep, ViewWidth(h), 1 << 30, x))
            ScrollXTo(h, *e, x);
        return 0;
    case WM_MOUSEWHEEL:
        // One notch moves three lines: a delta of 240 is two notches, so firstLine drops by 6.
        ScrollTo(h, *e, e->firstLine - (GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA) * 3);
        return 0;
    case WM_LBUTTONDOWN: {
        if (GetFocus() != h) SetFocus(h);
        int cp = CharFromPoint(h, *e, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        SetSel(h, *e, (wp & MK_SHIFT) ? e->selAnchor : cp, cp);
        e->tracking = true;
        // With the mouse captured, moves outside the window still arrive, so a drag can go on past
        // its edge and scroll the text.
        SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e->tracking) {
            int cp = CharFromPoint(h, *e, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            SetSel(h, *e, e->selAnchor, cp);
            ScrollCaret(h, *e);
        }
        return 0;
    case WM_LBUTTONUP:
        if (e->tracking) {
            // Cleared before the release, as ReleaseCapture sends WM_CAPTURECHANGED back to this
            // window.
            e->tracking = false;
            if (GetCapture() == h) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Capture can also be taken away without a button release; later moves must not go on
        // selecting.
        e->tracking = false;
        return 0;
    case WM_LBUTTONDBLCLK: {
        int cp = CharFromPoint(h, *e, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        int a = cp, b = cp;
        // Grows in both directions from the click: in "one two", position 5 gives 4 to 7. Away
        // from word characters the selection stays empty.
        while (a > 0 && IsWordChar(e->doc.text[(size_t)a - 1]))
            --a;
        while (b < Len(*e) && IsWordChar(e->doc.text[(size_t)b]))
            ++b;
        SetSel(h, *e, a, b);
        return 0;
    }
    case WM_KEYDOWN:
        Key(h, *e, (UINT)wp);
        return 0;
    case WM_CHAR:
        Char(h, *e, (WCHAR)wp);
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// The static object below registers both class names during program start, so RegisterControlClass
// has to work before main. The two classes share RichProc and behave alike.
struct Registrar {
    Registrar() {
        HCURSOR ibeam = LoadCursorW(nullptr, IDC_IBEAM);
        // Without CS_DBLCLKS windows of the class get no WM_LBUTTONDBLCLK, and selecting a word by
        // double click would stop working.
        cc::RegisterControlClass(RICHEDIT_CLASSW, RichProc, CS_DBLCLKS, ibeam);
        cc::RegisterControlClass(MSFTEDIT_CLASS, RichProc, CS_DBLCLKS, ibeam);
    }
} registrar;

} // namespace

} // namespace qx::ui::rich
