// Drawing of the PoE wires on screen and in print. One routine draws both;
// the frame holds the edges, the scale and the text background colour.
#include "poetestgraph.h"

#include "graph_dc.h"
#include "graph_palette.h"
#include "graph_scaling.h"

#include <algorithm>

namespace {

// D turns a layout length into device units: scaled through PrintLen in print, cut to a whole
// pixel on screen, where s is not used.
struct PoeFrame {
    bool print = false;
    double s = 1.0;
    int L = 0, T = 0, R = 0, B = 0;
    COLORREF textBack = 0;
    int D(double k) const { return print ? PrintLen(s, k) : (int)k; }
};

// Indexed by row, so rows 1 and 2 share green, 3 and 6 orange, 4 and 5 blue, 7 and 8 brown. Each
// pair has one odd row, drawn striped, and one even row, drawn solid.
constexpr COLORREF kRowColours[8] = {graph_palette::kGreen, graph_palette::kGreen, graph_palette::kOrange,
                                     graph_palette::kBlue,  graph_palette::kBlue,  graph_palette::kOrange,
                                     graph_palette::kBrown, graph_palette::kBrown};
constexpr UINT kNoDot = 3;

void DrawPoe(CDC* dc, const CPoeTestGraph& g, const PoeFrame& f) {
    const int L = f.L, T = f.T, R = f.R, B = f.B, W = R - L;
    // Each row indexes both the colour table and the wire list, so the count is held to the
    // smaller of the two; it also divides the row pitch, hence at least 1.
    const UINT n = std::clamp<UINT>(g.m_nWires, 1, (UINT)std::min<INT_PTR>(8, g.m_aWires.GetSize()));
    CFont header, labels, values, units, fitted;
    MakeGraphFont(header, 160, dc);
    MakeGraphFont(labels, 140, dc);
    MakeGraphFont(values, 800, dc);
    MakeGraphFont(units, 240, dc);
    CPen outline, sign;
    MakeSolidPen(outline, graph_palette::kBlack, f.print ? 5 : 2);
    MakeSolidPen(sign, graph_palette::kWhite, f.print ? 8 : 2);
    CBrush green(graph_palette::kGreen), blue(graph_palette::kBlue), orange(graph_palette::kOrange),
        brown(graph_palette::kBrown), grey(graph_palette::kGrey);
    CBrush hatch, red(graph_palette::kRed), black(graph_palette::kBlack);
    // One hatch serves all wires: its lines are white and the gaps take the device context's
    // background colour, which is set before each bar.
    hatch.CreateHatchBrush(HS_BDIAGONAL, graph_palette::kWhite);
    auto solidOf = [&](COLORREF c) -> CBrush& {
        if (c == graph_palette::kGreen) return green;
        if (c == graph_palette::kBlue) return blue;
        if (c == graph_palette::kOrange) return orange;
        return brown;
    };
    // Declared after the fonts, pens and brushes, so its destructor runs before theirs, while the
    // objects selected below still exist.
    DcObjectsRestorer restore(dc);

    dc->SelectObject(&header);
    dc->SetBkColor(f.textBack);
    DrawTextIn(dc, L, T, L + f.D(150), T + f.D(25), g.m_strNearLabel, DT_LEFT);
    DrawTextIn(dc, L + f.D(200), T, R - f.D(20), T + f.D(25), g.m_strClass + _T(" (") + g.m_strMode + _T(")"),
               DT_RIGHT);
    dc->SelectObject(&outline);
    dc->SelectObject(&hatch);

    const int y0 = f.print ? T + f.D(25) + f.D(8) : T + 33;
    // The strip from here down to B is kept free for the error text. On screen with T = 0, B = 283
    // and eight wires, rows run from 33 to 233 and the pitch is 25.
    const int rowsEnd = B - f.D(50);
    // An area too low for the rows draws none.
    const UINT p = rowsEnd >= y0 ? (UINT)(rowsEnd - y0) / n : 0;
    const UINT rows = rowsEnd >= y0 ? n : 0;
    const int wa = TruncCoord(0.1f * (float)W), wb = TruncCoord(0.05f * (float)W);
    const int wc = TruncCoord(0.0425f * (float)W);

    dc->SelectObject(&labels);
    for (UINT k = 1; k <= rows; ++k) {
        const int top = y0 + (int)((k - 1) * p), bottom = top + TruncCoord(0.7 * (double)(float)p);
        // States without a dot of their own draw as the unused wire.
        const UINT state = std::min<UINT>(g.m_aWires[k - 1].nState, kNoDot);
        const bool striped = k % 2 == 1;
        if (state != kNoDot) {
            // Must precede the Rectangle call, since a striped bar gets its wire colour from the
            // background and not from the brush.
            dc->SetBkColor(kRowColours[k - 1]);
            dc->SelectObject(striped ? &hatch : &solidOf(kRowColours[k - 1]));
        } else {
            dc->SetBkColor(graph_palette::kGrey);
            dc->SelectObject(striped ? &hatch : &grey);
        }
        dc->Rectangle(L, top, L + wa, bottom);
        // Back to the text background, or the wire number would stand on a patch of the bar's
        // colour.
        dc->SetBkColor(f.textBack);
        CString label;
        label.Format(_T("%u"), k);
        DrawTextIn(dc, L + wa, top, L + wa + wb, bottom, label, DT_CENTER);
        // Leaving here is possible because the outline pen is still selected; rows with a dot
        // switch to the sign pen and must put the outline back at the end.
        if (state == kNoDot) continue;
        dc->SelectObject(state == 0 ? &red : state == 1 ? &black : &grey);
        const int xl = L + wa + wb;
        dc->Ellipse(xl + 1, top + 1, xl + wc - 1, bottom - 1);
        dc->SelectObject(&sign);
        // The bar is 0.7 of the pitch high, so its middle lies near 0.35; with a pitch of 25 the
        // minus stroke is at about top + 8. A plus adds a vertical stroke from about top + 5 to
        // top + 12 across it.
        const int ym = top + 1 + TruncCoord(p / 3.2);
        if (f.print)
            DrawLine(dc, xl + 1 + f.D(4), ym, xl + wc - 1 - f.D(6), ym);
        else
            DrawLine(dc, xl + 5, ym, xl + wc - 7, ym);
        if (state == 0) {
            const int xp = xl + 1 + TruncCoord(wc / 2.2);
            DrawLine(dc, xp, top + 1 + (int)(p / 6), xp, top + 1 + TruncCoord(p / 2.1));
        }
        dc->SelectObject(&outline);
    }

    // The unit and value boxes are taller than their text: without
    // DT_SINGLELINE the texts stand at the top of the boxes.
    const UINT topAligned = DT_RIGHT | DT_BOTTOM;
    dc->SelectObject(&units);
    dc->SetBkColor(f.textBack);
    const int mid = f.print ? T + (rowsEnd - T) / 2 : (B - 50 - T) / 2;
    const int lowEdge = f.print ? rowsEnd - f.D(5) : B - 60;
    DrawTextIn(dc, R - f.D(35), mid - f.D(30), R, mid, _T("V"), topAligned);
    DrawTextIn(dc, R - f.D(35), f.print ? lowEdge - f.D(30) : B - 90, R, lowEdge, _T("W"), topAligned);
    const int valueLeft = W / 2 - f.D(50);
    const int valueRight = f.print ? R - f.D(35) - f.D(5) : R - 40;
    // A value wider than its box ("Not received (n/r)") is drawn smaller,
    // both values alike, so that it stands whole beside the wires.
    dc->SelectObject(&values);
    // Measured with the full-size value font, which therefore has to be selected already.
    const int widest = std::max(dc->GetTextExtent(g.m_strVoltage).cx, dc->GetTextExtent(g.m_strPower).cx);
    // The size shrinks in proportion: a text 400 wide in a box of 200 gets 400 instead of 800, but
    // never below 10. A box without width keeps the full size, which also keeps the ratio
    // positive.
    if (widest > valueRight - valueLeft && valueRight > valueLeft) {
        MakeGraphFont(fitted, std::max(10, TruncCoord(800.0 * (valueRight - valueLeft) / widest)), dc);
        dc->SelectObject(&fitted);
    }
    DrawTextIn(dc, valueLeft, f.print ? mid - f.D(83) : y0 + 12, valueRight, mid, g.m_strVoltage, topAligned);
    DrawTextIn(dc, valueLeft, f.print ? lowEdge - f.D(83) : mid + 35, valueRight, lowEdge, g.m_strPower,
               topAligned);
    if (g.m_bError) {
        dc->SelectObject(&units);
        dc->SetTextColor(graph_palette::kRed);
        DrawTextIn(dc, L, rowsEnd, R, B, g.m_strError, DT_LEFT);
        // The printer context outlives this call, so later output must not inherit the red; the
        // screen context ends with OnPaint.
        if (f.print) dc->SetTextColor(graph_palette::kBlack);
    }
}

} // namespace

// CPaintDC has to be created even if little is drawn, because it validates the update region and
// so stops further WM_PAINT messages.
void CPoeTestGraph::OnPaint() {
    CPaintDC paint(this);
    PoeFrame f;
    f.L = m_rcArea.left;
    f.T = m_rcArea.top;
    f.R = m_rcArea.right;
    f.B = m_rcArea.bottom;
    f.textBack = ::GetSysColor(COLOR_BTNFACE);
    DrawPoe(&paint, *this, f);
}

// Without a usable device context this measures instead of drawing, as if measureOnly were set.
int CPoeTestGraph::Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly) {
    if (!area) return 0;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return MeasuredBottom(area->bottom, scale);
    PoeFrame f;
    f.print = true;
    f.s = scale;
    f.L = area->left;
    f.T = PrintTextTop(pDC, area->top, scale);
    f.R = area->right - 200;
    f.B = area->bottom;
    // Read before DrawPoe starts changing the background colour, so that texts match what the
    // caller had set.
    f.textBack = pDC->GetBkColor();
    DrawPoe(pDC, *this, f);
    return area->bottom;
}
