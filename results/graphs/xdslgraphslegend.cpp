/*
 * Draws a heading and then the entries from top to bottom, opening a new column when the next row
 * would pass the area's lower edge. OnPaint and Print each fill a LegendFrame with their own
 * spacing and hand it to DrawEntries, so both share one layout loop. The colours come from the
 * same table as the time graph's. SetArea and AddEntry only store their arguments and don't ask
 * for a repaint.
 */
#include "xdslgraphslegend.h"

#include "graph_dc.h"
#include "graph_palette.h"
#include "graph_scaling.h"
#include "xdsl_colours.h"

IMPLEMENT_DYNCREATE(CXdslGraphsLegend, CWnd)

BEGIN_MESSAGE_MAP(CXdslGraphsLegend, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CXdslGraphsLegend::CXdslGraphsLegend() : m_nLeft(0), m_nRight(0), m_nHeight(0), m_nTop(0), m_pPage(nullptr) {}

CXdslGraphsLegend::~CXdslGraphsLegend() = default;

void CXdslGraphsLegend::SetArea(const RECT* area, CWnd* page) {
    const RECT rc = area ? *area : RECT{};
    m_nLeft = rc.left;
    m_nRight = rc.right;
    m_nHeight = rc.bottom - rc.top;
    // Vertical positions count from the window's own top, so only the area's height is kept.
    m_nTop = 0;
    m_pPage = page;
}

void CXdslGraphsLegend::AddEntry(UINT colour, CString text) {
    m_aEntries.Add(tagLegendEntry{colour, text});
}

namespace {

// Entry colours: the time graph's, index 4 its grey; indexes without a
// colour draw a black frame on the background.
void SelectEntryColour(CDC* dc, XdslColourObjects& o, CBrush& background, UINT colour) {
    if (colour < kXdslColourCount) {
        o.Select(dc, colour);
        return;
    }
    dc->SelectObject(&o.black);
    dc->SelectObject(&background);
}

// Spacing of the entries: screen pixels, or printer units.
struct LegendFrame {
    // Both callers initialise the frame by position, so a change in the field order has to be made
    // there too.
    int x0, top, bottomLimit; // the heading's top; entries end above bottomLimit
    int boxTop, pitch, box, textDx, textDy, textBottom, textWidth, column;
    bool print;
    double s, T;
};

void DrawEntries(CDC* dc, const CXdslGraphsLegend& g, XdslColourObjects& o, CBrush& background,
                 const LegendFrame& f) {
    int x = f.x0;
    // k is the index of the column's first entry, and r below is the row within that column.
    long long k = 0;
    for (INT_PTR i = 0; i < g.m_aEntries.GetSize(); ++i) {
        SelectEntryColour(dc, o, background, g.m_aEntries[i].colour);
        long long r = i - k;
        // The test is on the lower edge of the box. On screen with a height of 100, row 5 ends at
        // 25 + 70 = 95 and fits, while row 6 would end at 109 and opens a column. Print makes the
        // same test in unrounded units.
        const bool full = f.print ? r * 14 * f.s + 10 * f.s + f.T + 15 * f.s > f.bottomLimit
                                  : f.top + 25 + 14 * r > f.bottomLimit;
        if (full) {
            x = TruncCoord((double)x + f.column);
            k = i;
            r = 0;
        }
        const int y = TruncCoord((double)f.boxTop + (double)r * f.pitch);
        dc->Rectangle(x, y, x + f.box, y + f.box);
        const int textRight = TruncCoord((double)x + f.textDx + (double)f.textWidth * (double)(k + 1));
        DrawTextIn(dc, x + f.textDx, y + f.textDy, textRight, y + f.textBottom, g.m_aEntries[i].text,
                   DT_LEFT);
    }
}

} // namespace

void CXdslGraphsLegend::OnPaint() {
    CPaintDC paint(this);
    CDC* dc = &paint;
    CFont font8;
    MakeGraphFont(font8, 80, dc);
    CBrush background(::GetSysColor(COLOR_BTNFACE));
    XdslColourObjects o(1);
    // Destroyed before the font, brush and pens above it, so that none of them is deleted while
    // still selected.
    DcObjectsRestorer restore(dc);

    BeginScreenText(dc, font8, background);
    dc->SelectObject(&o.black);
    const int Y = m_nTop;
    DrawTextIn(dc, m_nLeft, Y, m_nRight, Y + 15, m_strTitle, DT_LEFT);
    // Box from Y + 15 + 14 r, 10 high; text from 2 above the box to 1 below.
    LegendFrame f{m_nLeft, Y, m_nHeight, Y + 15, 14, 10, 14, -2, 11, 155, 180, false, 1.0, 0.0};
    DrawEntries(dc, *this, o, background, f);
}

int CXdslGraphsLegend::Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly) {
    if (!area) return 0;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return MeasuredBottom(area->bottom, scale);
    CDC* dc = pDC;
    const double s = scale;
    auto d = [s](double k) { return PrintLen(s, k); };
    const int T0 = PrintTextTop(dc, area->top, s);
    CFont font8;
    MakeGraphFont(font8, 80, dc);
    XdslColourObjects o(1);
    // An entry without a colour has to look empty on paper too, so its brush takes the context's
    // own background colour.
    CBrush background(dc->GetBkColor());
    DcObjectsRestorer restore(dc);

    dc->SelectObject(&font8);
    dc->SelectObject(&o.brushes[2]);
    dc->SelectObject(&o.black);
    const int T = T0 + d(5);
    DrawTextIn(dc, area->left, T, area->right, TruncCoord(T + 15 * s), m_strTitle, DT_LEFT);
    LegendFrame f{area->left, T,     area->bottom, T + d(15), d(14), d(10), d(14),
                  d(2),       d(10), d(155),       d(180),    true,  s,     (double)T};
    DrawEntries(dc, *this, o, background, f);
    return area->bottom;
}
