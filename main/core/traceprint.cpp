/*
 * Prints a trace table, or a chosen list of its grid rows, as one print job. PrintTraceTable opens
 * the job, hands the rows to TablePrinter and ends the job, or aborts it when the body fails.
 * TablePrinter scales the columns once, then works row by row, closing a page and opening the next
 * when a row would not fit. The layout is kept in twips and turned into device units only at the
 * drawing calls.
 */
#include "traceprint.h"

#include "utilities.h"

#include <algorithm>

namespace trace_print {
namespace {

// The product is formed in 64 bits so that it cannot overflow before the division, which drops the
// fraction.
int Scale(int value, int num, int den) {
    return int((long long)value * num / den);
}

// Twips to device units of the printer.
class TwipMapper {
public:
    explicit TwipMapper(HDC hdc)
        : m_dpiX(std::max(1, GetDeviceCaps(hdc, LOGPIXELSX))),
          m_dpiY(std::max(1, GetDeviceCaps(hdc, LOGPIXELSY))) {}
    // An inch is 1440 twips: at 600 dpi kLeft, 720 twips, becomes 300 units.
    int X(int twips) const { return Scale(twips, m_dpiX, 1440); }
    int Y(int twips) const { return Scale(twips, m_dpiY, 1440); }
    RECT Rect(int l, int t, int r, int b) const { return RECT{X(l), Y(t), X(r), Y(b)}; }

private:
    int m_dpiX, m_dpiY;
};

void Rule(HDC hdc, const TwipMapper& m, int x1, int y1, int x2, int y2) {
    MoveToEx(hdc, m.X(x1), m.Y(y1), nullptr);
    LineTo(hdc, m.X(x2), m.Y(y2));
}

void Text(HDC hdc, const CString& text, RECT rc, UINT format) {
    DrawTextW(hdc, text, text.GetLength(), &rc, format);
}

HFONT CreateTableFont(HDC hdc) {
    // A negative height asks for the character height without internal leading: 6 points at 600
    // dpi give -50. The caller deletes the font.
    const int height = -Scale(6, GetDeviceCaps(hdc, LOGPIXELSY), 72);
    for (LPCWSTR face : {u"SANSERIF", u"ARIAL"}) {
        HFONT font =
            CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
        if (font) return font;
    }
    return nullptr;
}

class TablePrinter {
public:
    TablePrinter(HDC hdc, CTraceRowSource& rows, const CString& title)
        : m_hdc(hdc), m_map(hdc), m_rows(rows), m_title(title) {}

    BOOL Body(const std::vector<int>* gridRows) {
        const int saved = SaveDC(m_hdc);
        HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
        HFONT font = CreateTableFont(m_hdc);
        if (!font) {
            DeleteObject(pen);
            RestoreDC(m_hdc, saved);
            return FALSE;
        }
        SelectObject(m_hdc, pen);
        SelectObject(m_hdc, font);
        SetBkMode(m_hdc, TRANSPARENT);
        ScaleColumns();
        const DWORD count = gridRows ? DWORD(gridRows->size()) : m_rows.RowCount();
        StartPage(m_hdc);
        DrawHeading();
        std::vector<CString> cells;
        for (DWORD i = 0; i < count; ++i) {
            // Without a list, record i stands in grid row i + 1, because row 0 is the heading.
            const int row = gridRows ? (*gridRows)[i] : int(i + 1);
            cells.clear();
            if (!m_rows.RowTexts(row, cells)) cells.clear();
            // Gives each row one cell per column, blank where a text is missing, so that DrawRow's
            // look at edge c + 1 stays in range.
            cells.resize(m_columns.size() - 1);
            DrawRow(cells);
        }
        // DrawRow closes only full pages, so the last page is closed here, even when there were no
        // rows.
        DrawPrintFooter(m_hdc, kLeft, kRight, kBottom + 100, kBottom + 820, m_page, m_title);
        EndPage(m_hdc);
        // Puts the old pen and font back first, since GDI objects should not be deleted while they
        // are selected.
        RestoreDC(m_hdc, saved);
        DeleteObject(font);
        DeleteObject(pen);
        return TRUE;
    }

private:
    // Column edges in twips, the widths scaled to fill the page.
    void ScaleColumns() {
        const int n = std::max(0, m_rows.ColumnCount());
        std::vector<long long> widths(size_t(n), 0);
        long long total = 0;
        for (int c = 0; c < n; ++c) {
            widths[size_t(c)] = std::max(0, m_rows.ColumnWidth(c));
            total += widths[size_t(c)];
        }
        m_columns.assign(1, kLeft);
        long long sum = 0;
        for (int c = 0; c < n; ++c) {
            sum += widths[size_t(c)];
            // Each edge comes from the running sum, so rounding does not add up and the last edge
            // is exactly kRight. Widths of 100 and 300 give the edges 720, 3170 and 10520.
            m_columns.push_back(total > 0 ? int(kLeft + sum * (kRight - kLeft) / total) : kLeft);
        }
    }

    void DrawHeading() {
        for (size_t c = 0; c + 1 < m_columns.size(); ++c) {
            Text(m_hdc, m_rows.Heading(int(c)),
                 m_map.Rect(m_columns[c] + 30, kTop - 170, m_columns[c + 1] - 35, kTop), 0);
            Rule(m_hdc, m_map, m_columns[c + 1], kTop - 180, m_columns[c + 1], kTop);
        }
        Rule(m_hdc, m_map, kLeft, kTop - 180, kLeft, kTop);
        Rule(m_hdc, m_map, kLeft, kTop - 180, kRight, kTop - 180);
        Rule(m_hdc, m_map, kLeft, kTop, kRight, kTop);
    }

    void DrawRow(const std::vector<CString>& cells) {
        const int lines = TraceRowLines(cells);
        // Checked for the whole row before any of it is drawn, so a row moves to the next page as
        // a block. 94 lines end at 15100 and fit below 15120; a 95th starts a new page.
        if (kTop + (m_linesUsed + lines) * kLineHeight >= kBottom) {
            DrawPrintFooter(m_hdc, kLeft, kRight, kBottom + 100, kBottom + 820, m_page, m_title);
            EndPage(m_hdc);
            ++m_page;
            StartPage(m_hdc);
            DrawHeading();
            m_linesUsed = 0;
        }
        const int top = kTop + m_linesUsed * kLineHeight;
        const int bottom = top + lines * kLineHeight;
        Rule(m_hdc, m_map, kLeft, top, kLeft, bottom);
        for (size_t c = 0; c < cells.size(); ++c) {
            const int right = m_columns[c + 1] - 35;
            Text(m_hdc, cells[c], m_map.Rect(m_columns[c] + 30, top + 10, right, bottom), 0);
            Rule(m_hdc, m_map, right + 2, top + 10 - 4, right + 2, bottom);
        }
        Rule(m_hdc, m_map, kLeft, bottom, kRight, bottom);
        m_linesUsed += lines;
    }

    HDC m_hdc;
    TwipMapper m_map;
    CTraceRowSource& m_rows;
    CString m_title;
    std::vector<int> m_columns;
    int m_page = 1;
    int m_linesUsed = 0;
};

} // namespace
} // namespace trace_print

int TraceRowLines(const std::vector<CString>& cells) {
    // A row without cells still takes one line, and back() must not be called on it.
    if (cells.empty()) return 1;
    const CString& last = cells.back();
    int lines = 1;
    for (int i = 0; i < last.GetLength(); ++i)
        if (last[i] == u'\n') ++lines;
    return lines;
}

void DrawPrintFooter(HDC hdc, int left, int right, int ruleY, int bandBottom, int page,
                     const CString& title) {
    using namespace trace_print;
    const TwipMapper m(hdc);
    Rule(hdc, m, left, ruleY, right, ruleY);
    int major = 0, minor = 0, build = 0;
    GetModuleFileVersion(&major, &minor, &build);
    CString version, number, quoted;
    // Version 2.5.137 is printed as 2.05.000137.
    version.Format(u"%s Ver.: %d.%.2d.%.6d", u"Quorix ", major, minor, build);
    number.Format(u"-%d-", page);
    quoted.Format(u"\"%s\"", (LPCWSTR)title);
    const RECT band = m.Rect(left, ruleY, right, bandBottom);
    // The footer's own 6-point font, whatever the body selected: the decode
    // print leaves the device context's default font, which on a printer is
    // a few device units high.
    HFONT font = CreateTableFont(hdc);
    // Without a font the footer is still drawn, in the font already selected.
    HGDIOBJ previous = font ? SelectObject(hdc, font) : nullptr;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    Text(hdc, version, band, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    Text(hdc, number, band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Text(hdc, quoted, band, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    SetBkMode(hdc, oldMode);
    if (previous) SelectObject(hdc, previous);
    if (font) DeleteObject(font);
}

BOOL BeginPrintDocument(HDC hdc, const CString& title) {
    if (!hdc) return FALSE;
    // One logical unit is then one device pixel, which is what TwipMapper yields.
    SetMapMode(hdc, MM_TEXT);
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = title;
    if (StartDocW(hdc, &info) > 0) return TRUE;
    AbortDoc(hdc);
    return FALSE;
}

BOOL PrintTraceTable(HDC hdc, CTraceRowSource& rows, const CString& title, const std::vector<int>* gridRows) {
    using namespace trace_print;
    if (!BeginPrintDocument(hdc, title)) return FALSE;
    TablePrinter printer(hdc, rows, title);
    // Body fails only when it gets no font, which is before its first page starts.
    if (!printer.Body(gridRows)) {
        AbortDoc(hdc);
        return FALSE;
    }
    EndDoc(hdc);
    return TRUE;
}
