// Drawing of the cable wire map on screen and in print. One routine draws
// both; the frame holds what differs (distances, pens, fonts, right and
// lower edges).
#include "cabletestgraph.h"

#include "graph_dc.h"
#include "graph_palette.h"
#include "graph_scaling.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The defaults are the screen's values, so OnPaint fills in only the edges, while Print replaces
// the widths and fonts and sets the flag that makes D scale.
struct CableFrame {
    bool print = false;
    double s = 1.0;
    int L = 0, T = 0, R = 0, B = 0; // B: lower edge of the caption band
    int labelFont = 120, dateFont = 100;
    int outlineWidth = 2, wireWidth = 3, stripeWidth = 6;
    // Screen distances, or trunc(k x scale) in print.
    int D(double k) const { return print ? PrintLen(s, k) : (int)k; }
};

struct PinStyle {
    bool striped;
    COLORREF fill;
    const TCHAR* label;
};

constexpr PinStyle kPinStyles[9] = {
    {true, graph_palette::kGreen, _T("1")},     {false, graph_palette::kGreen, _T("2")},
    {true, graph_palette::kOrange, _T("3")},    {false, graph_palette::kBlue, _T("4")},
    {true, graph_palette::kBlue, _T("5")},      {false, graph_palette::kOrange, _T("6")},
    {true, graph_palette::kBrown, _T("7")},     {false, graph_palette::kBrown, _T("8")},
    {false, graph_palette::kDarkGrey, _T("S")},
};

// Row k (1-based, any value) at y0 + (k - 1) p + trunc(fraction x p).
int RowY(int y0, UINT pitch, long long k, double fraction) {
    // With y0 = 44, pitch 30 and fraction 0.35, row 3 is 44 + 60 + 10 = 114. The pitch is made
    // signed before the product, so row 0 lands one pitch above row 1 instead of wrapping.
    return TruncCoord((double)y0 + (double)((k - 1) * (long long)pitch) +
                      TruncCoord(fraction * (double)(float)pitch));
}

void DrawCable(CDC* dc, const CCableTestGraph& g, const CableFrame& f) {
    const int L = f.L, T = f.T, R = f.R, B = f.B, W = R - L;
    const UINT n = std::clamp<UINT>(g.m_nPins, 2, 9);
    CFont dateFont, labelFont, pinFont, captionFont;
    MakeGraphFont(dateFont, f.dateFont, dc);
    MakeGraphFont(labelFont, f.labelFont, dc);
    MakeGraphFont(pinFont, 120, dc);
    MakeGraphFont(captionFont, 140, dc);
    CPen outline, wire, stripe;
    MakeSolidPen(outline, graph_palette::kBlack, f.outlineWidth);
    MakeSolidPen(wire, graph_palette::kBlack, f.wireWidth);
    MakeSolidPen(stripe, graph_palette::kWhite, f.stripeWidth);
    CBrush green(graph_palette::kGreen), orange(graph_palette::kOrange), blue(graph_palette::kBlue),
        brown(graph_palette::kBrown), shield(graph_palette::kDarkGrey);
    // A fill other than these four falls through to the grey brush, so a new colour in the table
    // needs its own brush and test here.
    auto brushOf = [&](COLORREF c) -> CBrush& {
        if (c == graph_palette::kGreen) return green;
        if (c == graph_palette::kOrange) return orange;
        if (c == graph_palette::kBlue) return blue;
        if (c == graph_palette::kBrown) return brown;
        return shield;
    };
    // Made after the fonts, pens and brushes, so it is destroyed first and puts the old objects
    // back before these are deleted; GDI does not delete a pen or brush that is still selected.
    DcObjectsRestorer restore(dc);

    dc->SelectObject(&dateFont);
    if (!f.print) dc->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    DrawTextIn(dc, L, T, L + f.D(200), T + f.D(f.print ? 14 : 16), g.m_strDate, DT_LEFT);
    dc->SelectObject(&labelFont);
    const int labelTop = T + f.D(f.print ? 16 : 19), labelBottom = T + f.D(f.print ? 32 : 38);
    DrawTextIn(dc, L, labelTop, L + f.D(150), labelBottom, g.m_strNearLabel, DT_LEFT);
    DrawTextIn(dc, R - f.D(150), labelTop, R, labelBottom, g.m_strFarLabel, DT_RIGHT);
    dc->SelectObject(&outline);

    const int w4 = TruncCoord(0.04f * (float)W), w8 = TruncCoord(0.08f * (float)W);
    const int w12 = TruncCoord(0.12f * (float)W), w44 = TruncCoord(0.44f * (float)W);
    const int y0 = f.print ? T + f.D(32) + f.D(3) : T + 44;
    const int rowsEnd = B - f.D(30);
    // An area too low for the rows draws none.
    const UINT p = rowsEnd >= y0 ? (UINT)(rowsEnd - y0) / n : 0;
    const UINT rows = rowsEnd >= y0 ? n : 0;
    // Wires meet a row at 0.35 of the pitch, slightly above the middle of its box, which is 0.8 of
    // the pitch high.
    auto y = [&](long long k) { return RowY(y0, p, k, 0.35); };
    const UINT labelFormat = f.print ? DT_CENTER | DT_VCENTER | DT_SINGLELINE : DT_CENTER;

    dc->SelectObject(&pinFont);
    for (UINT k = 1; k <= rows; ++k) {
        const PinStyle& style = kPinStyles[k - 1];
        const int top = RowY(y0, p, k, 0.0), bottom = top + TruncCoord(0.8 * (double)(float)p);
        dc->SelectObject(&brushOf(style.fill));
        dc->Rectangle(L, top, L + w8, bottom);
        dc->Rectangle(R - w8, top, R, bottom);
        if (style.striped) {
            dc->SelectObject(&stripe);
            const int sb = bottom - f.D(f.print ? 3 : 5), st = top + f.D(3);
            for (int x : {L + w8 / 4, L + TruncCoord(w8 / 1.5), R - w8 / 4, R - TruncCoord(w8 / 1.5)})
                DrawLine(dc, x, sb, x, st);
            // Without the outline pen back, the next row's boxes would get white borders.
            dc->SelectObject(&outline);
        }
        DrawTextIn(dc, L + w8, top, L + w8 + w4, bottom, style.label, labelFormat);
        DrawTextIn(dc, R - w8 - w4, top, R - w8, bottom, style.label, labelFormat);
    }

    dc->SelectObject(&wire);
    // From the edge inwards come the pin box (w8), its label (w4) and a short stub (w4); the wires
    // start where the stubs end.
    const int x1 = L + w8 + 2 * w4, x2 = R - w8 - 2 * w4;
    for (UINT k = 1; k <= rows; ++k) {
        DrawLine(dc, L + w8 + w4, y(k), x1, y(k));
        DrawLine(dc, x2, y(k), R - w8 - w4, y(k));
    }
    // Sideways run of a slant for each pin row it crosses. At W = 510 with nine pins, w44 is 224
    // and step is 28. The int cast keeps the division signed when W is negative.
    const long long step = w44 / (int)(n - 1);
    for (INT_PTR i = 0; i < g.m_aWires.GetSize(); ++i) {
        const tagCableWire& c = g.m_aWires[i];
        // Widened first, because 1 - 3 in UINT would wrap to a huge distance.
        const long long d = std::llabs((long long)c.nFar - (long long)c.nNear);
        int from = x1 + w12, to = TruncCoord((double)from + (double)(d * step));
        // On paper the slant is centred; on screen it starts w12 past x1. For L = 0, W = 510, nine
        // pins and a wire from 1 to 3 (d = 2), the screen slant runs from 141 to 197 and the paper
        // one from 227 to 283.
        if (f.print) {
            const int xc = L + W / 2;
            const long long half = step / 2;
            from = TruncCoord((double)xc - (double)(d * half));
            to = TruncCoord((double)xc + (double)(d * half));
        }
        const POINT line[4] = {{x1, y(c.nNear)}, {from, y(c.nNear)}, {to, y(c.nFar)}, {x2, y(c.nFar)}};
        dc->Polyline(line, 4);
    }

    // Marker dots keep the fill of the last row drawn: the shield's grey for nine pins.
    dc->SelectObject(&brushOf(kPinStyles[n - 1].fill));
    // Four lanes share a stretch w12 wide beside the wire ends: with w12 = 61, q is 15 and the
    // near lanes stand 7, 22, 37 and 52 past x1. AddFault's limit on lanes keeps them there.
    const int q = w12 / 4, r = f.D(4);
    auto marker = [&](const tagCableMarker& m, int x, int edge) {
        const int ya = y(m.nPinA), yb = y(m.nPinB);
        dc->Ellipse(x - r, ya - r, x + r, ya + r);
        DrawLine(dc, x, ya, x, yb);
        DrawLine(dc, x, yb, edge, yb);
        dc->Ellipse(x - r, yb - r, x + r, yb + r);
    };
    for (INT_PTR i = 0; i < g.m_aFarMarkers.GetSize(); ++i) {
        const tagCableMarker& m = g.m_aFarMarkers[i];
        marker(m, x2 - TruncCoord(0.5 * q) - (int)m.nLane * q, x2);
    }
    for (INT_PTR i = 0; i < g.m_aNearMarkers.GetSize(); ++i) {
        const tagCableMarker& m = g.m_aNearMarkers[i];
        marker(m, x1 + TruncCoord(0.5 * q) + (int)m.nLane * q, x1);
    }

    dc->SelectObject(&captionFont);
    const int band = B - f.D(30);
    DrawTextIn(dc, L, band, L + W / 5, B, _T("TIA-568A"), DT_LEFT);
    if (g.m_bError) {
        dc->SetTextColor(graph_palette::kRed);
        DrawTextIn(dc, L + W / 5, band, R, B, g.m_strError, DT_RIGHT);
        // The restorer covers only font, pen and brush, so the caller's printer context needs its
        // text colour set back; the paint context ends with OnPaint.
        if (f.print) dc->SetTextColor(graph_palette::kBlack);
    }
}

} // namespace

void CCableTestGraph::OnPaint() {
    CPaintDC paint(this);
    CableFrame f;
    f.L = m_rcArea.left;
    f.T = m_rcArea.top;
    f.R = m_rcArea.right;
    f.B = m_rcArea.bottom;
    DrawCable(&paint, *this, f);
}

int CCableTestGraph::Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly) {
    if (!area) return 0;
    // For a bottom of 3000 this is 2450, and measuring at scale 4 returns 612.
    const int lower = area->bottom - 550;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return MeasuredBottom(lower, scale);
    CableFrame f;
    f.print = true;
    f.s = scale;
    f.L = area->left;
    // Measured with the font the caller left selected, since DrawCable selects its own only
    // afterwards.
    f.T = PrintTextTop(pDC, area->top, scale);
    f.R = area->right - 200;
    f.B = lower;
    f.labelFont = f.dateFont = 110;
    f.outlineWidth = 5;
    f.wireWidth = 10;
    f.stripeWidth = 30;
    DrawCable(pDC, *this, f);
    return lower;
}
