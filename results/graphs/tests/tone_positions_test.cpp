// Where the per-tone graphs put each tone, over tone counts from 1 to 4,096,
// on screen and on paper: the highest value reaches its height in every
// widget however many tones share a pixel column, each tone label stands
// under the bar of the tone it names (value index i is tone i + 1; the
// origin carries the window's first number), and bars keep their width
// when a curve of the same colour shares the graph.
#include "graph_test_support.h"
#include "tone_axis_reading.h"

#include "graph_palette.h"
#include "graph_scaling.h"

#include <map>
#include <set>

namespace tone_positions_test {
namespace {

using namespace graphtest;
namespace gp = graph_palette;
namespace ax = tone_axis_reading;

// 1,000 tones fill no whole number of columns: its last column is partial.
const UINT kCounts[] = {1, 3, 12, 40, 512, 1000, 4096};
constexpr UINT kTop = 62; // the highest value, of a y range 0 to 95 (or 100)

enum class Widget { Overview, Zoom, Line, ZoomLine };
const struct {
    Widget widget;
    const char* name;
} kWidgets[] = {
    {Widget::Overview, "overview"}, {Widget::Zoom, "zoom"}, {Widget::Line, "line"}, {Widget::ZoomLine, "zoom line"}};

enum class Peak { First, Middle, Last };
UINT PeakTone(Peak p, UINT tones) {
    return p == Peak::First ? 0 : p == Peak::Middle ? tones / 2 : tones - 1;
}

// One peak; a quarter of the range from it a missing tone (apart, so that
// the printout read back at 100 dots per inch tells them apart); elsewhere
// values that alternate between an eighth and a quarter of the peak, so
// that a column's lowest value is far below it.
UINT ValueOf(UINT tone, UINT tones, UINT peak) {
    if (tone == peak) return kTop;
    if (tones > 1 && tone == (peak + std::max(1u, tones / 4)) % tones) return kGraphNoValue;
    return tone % 2 ? kTop / 4 : kTop / 8;
}

// The bars of the series colours standing on the axis, in drawing order;
// with `noValue`, the grey lines of points without a value too.
std::vector<DrawCall> Bars(const std::vector<DrawCall>& calls, int axis, bool noValue = false) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.op == DrawOp::LineTo && c.points.size() == 2 && c.points[0].x == c.points[1].x &&
            c.points[0].y == axis && c.points[1].y < axis &&
            (c.pen.lopnColor == gp::kGreen || c.pen.lopnColor == gp::kBlue ||
             (noValue && c.pen.lopnColor == gp::kGrey)))
            out.push_back(c);
    return out;
}

// The tone numbers of the x axis: centred texts of digits below the axis.
std::vector<std::pair<UINT, int>> ToneLabels(const std::vector<DrawCall>& calls, int axis) {
    std::vector<std::pair<UINT, int>> out;
    for (const ax::ToneNumber& n : ax::ToneNumbers(calls, axis)) {
        EXPECT_EQ(n.align & TA_CENTER, (UINT)TA_CENTER) << n.number << " is not centred";
        out.emplace_back(n.number, n.x);
    }
    return out;
}

// The top row of the curve pixels between x0 and x1.
int TopCurveRow(const Image& image, int x0, int x1) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = std::max(0, x0); x < std::min(image.Width(), x1); ++x)
            if (CurvePixel(image.At(x, y))) return y;
    return -1;
}

class TonePositions : public GraphPageTest {
protected:
    // All four widgets over `tones` tones with series 0 in bars; the zoom
    // windows (up to 256 tones) hold the peak.
    void Fill(UINT tones, UINT peak, bool missing = true) {
        for (int s = 0; s < 4; ++s) {
            page.m_overview.m_aSeries[s].RemoveAll();
            page.m_zoom.m_aSeries[s].RemoveAll();
            page.m_line.m_aLines[s].RemoveAll();
            page.m_zoomLine.m_aLines[s].RemoveAll();
        }
        window = std::min<UINT>(tones, 256);
        RECT rc = Indented(page.m_overview);
        page.m_overview.SetScale(0, 95, tones, &rc, &page, 5, 1, 4.3125f);
        rc = Indented(page.m_zoom);
        page.m_zoom.SetScale(tones, window, 0, 95, &rc, 1, 4.3125f);
        rc = Indented(page.m_line);
        page.m_line.SetScale(0, 100, 0, 100, 1, &rc, &page);
        page.m_line.SetXAxis(tones, 0, 4.3125f);
        page.m_line.m_bLineBars[0] = 1;
        rc = Indented(page.m_zoomLine);
        page.m_zoomLine.SetScale(0, 100, 0, 100, 1, &rc);
        page.m_zoomLine.SetXAxis(tones, window, 0, 4.3125f);
        page.m_zoomLine.m_bLineBars[0] = 1;
        // The line graphs mark a missing tone as the bar graphs do.
        page.m_line.m_bGapLines = page.m_zoomLine.m_bGapLines = TRUE;
        for (UINT t = 0; t < tones; ++t) {
            const UINT a = t % 2 ? kGraphAttrDownstream : kGraphAttrUpstream;
            const UINT v = missing ? ValueOf(t, tones, peak) : std::min(ValueOf(t, tones, peak), kTop);
            const UINT attribute = v == kGraphNoValue ? kGraphAttrNoData : a;
            page.m_overview.AddValue(v, attribute, 0);
            page.m_zoom.AddValue(v, attribute, 0);
            page.m_line.AddLineValue(v, attribute, 0);
            page.m_zoomLine.AddLineValue(v, attribute, 0);
        }
        // The zoom windows hold the peak.
        first = tones > window ? std::min(peak > window / 2 ? peak - window / 2 : 0, tones - window) : 0;
        if (tones >= 2) {
            page.m_zoom.SetZoomRange(first, first + window - 1);
            page.m_zoomLine.SetZoomRange(first, first + window - 1);
        }
        page.Invalidate();
        tk::Pump();
    }
    RECT Indented(CWnd& w) {
        RECT r = PageRect(w);
        r.left += 10; // room for the y labels, as the pages leave it
        return r;
    }
    CWnd& Of(Widget w) {
        switch (w) {
        case Widget::Overview: return page.m_overview;
        case Widget::Zoom: return page.m_zoom;
        case Widget::Line: return page.m_line;
        default: return page.m_zoomLine;
        }
    }
    bool Zoomed(Widget w) const { return w == Widget::Zoom || w == Widget::ZoomLine; }
    UINT YMax(Widget w) const { return w == Widget::Overview || w == Widget::Zoom ? 95 : 100; }
    int Print(Widget w, CDC* dc) {
        const UINT last = first + window - 1;
        switch (w) {
        case Widget::Overview: return page.m_overview.Print(dc, &kPrintRect, kScale, FALSE);
        case Widget::Zoom: return page.m_zoom.Print(dc, &kPrintRect, first, last, kScale, FALSE);
        case Widget::Line: return page.m_line.Print(dc, &kPrintRect, kScale, FALSE);
        default: return page.m_zoomLine.Print(dc, &kPrintRect, first, last, kScale, FALSE);
        }
    }

    // Each tone label centred on the bar of its tone (bar k is the k-th
    // point of the range, tone first + k); the origin's label left of the
    // first bar. Where a pixel column holds several tones, on a column.
    void ExpectLabelsUnderBars(const std::vector<DrawCall>& calls, UINT first, UINT points, int tolerance,
                               const std::string& where) {
        const ax::AxisLines axis = ax::AxisLinesOf(calls);
        const auto bars = Bars(calls, axis.zero, true);
        const auto labels = ToneLabels(calls, axis.zero);
        if (bars.size() != points) {
            // Thinned: one bar per column (the missing tone's column drawn
            // at its neighbour's value), each label on one of them.
            ASSERT_LT(bars.size(), points) << where;
            std::set<int> columns;
            for (const DrawCall& b : bars)
                columns.insert(b.points[0].x);
            EXPECT_EQ(columns.size(), bars.size()) << where << ": a column drawn twice";
            EXPECT_FALSE(labels.empty()) << where;
            for (const auto& [tone, x] : labels) {
                if (tone == first) continue;
                const auto column = columns.lower_bound(x - tolerance);
                ASSERT_NE(column, columns.end()) << where << ": \"" << tone << "\" stands right of every column";
                EXPECT_LE(std::abs(*column - x), tolerance) << where << ": \"" << tone << "\" stands over no column";
            }
            return;
        }
        EXPECT_FALSE(labels.empty()) << where;
        for (const auto& [tone, x] : labels) {
            if (tone == first) {
                // Left of the first bar, where bars stand apart at all.
                if (bars.size() < 2 || bars[1].points[0].x - bars[0].points[0].x >= 2) {
                    EXPECT_LT(x, bars[0].points[0].x) << where << ": the origin's \"" << tone << "\" under a bar";
                }
                continue;
            }
            ASSERT_GT(tone, first) << where;
            ASSERT_LE(tone - first, bars.size()) << where << ": label \"" << tone << "\" past the last bar";
            EXPECT_NEAR(x, bars[tone - first - 1].points[0].x, tolerance)
                << where << ": \"" << tone << "\" is not under the bar of tone " << tone;
        }
    }

    UINT window = 0, first = 0;
};

// One test per tone count, so that each stays short (every round prints
// and rasterises a page).
class TonePositionsPerCount : public TonePositions, public ::testing::WithParamInterface<UINT> {};

INSTANTIATE_TEST_SUITE_P(Tones, TonePositionsPerCount, ::testing::ValuesIn(kCounts),
                         [](const ::testing::TestParamInfo<UINT>& info) {
                             return std::to_string(info.param);
                         });

TEST_P(TonePositionsPerCount, EveryValueReachesItsHeightAndEachLabelNamesTheToneAboveIt) {
    const UINT tones = GetParam();
    for (Peak p : {Peak::First, Peak::Middle, Peak::Last}) {
        Fill(tones, PeakTone(p, tones));
        for (const auto& w : kWidgets) {
            const std::string where = std::to_string(tones) + " tones, peak at " +
                                      std::to_string(PeakTone(p, tones)) + ", " + w.name;
            CWnd& widget = Of(w.widget);
            const UINT points = Zoomed(w.widget) ? window : tones;
            const UINT start = Zoomed(w.widget) ? first : 0;

            // Screen: the peak's row as the axis and the top grid line place it.
            const auto calls = tk::RecordPaint(widget.m_hWnd);
            const ax::AxisLines axis = ax::AxisLinesOf(calls);
            ASSERT_GT(axis.zero, axis.top) << where;
            ::UpdateWindow(widget.m_hWnd);
            Image screen(widget.m_hWnd);
            ASSERT_TRUE(screen.Loaded()) << where;
            const double expected = axis.zero - (axis.zero - axis.top) * (double)kTop / YMax(w.widget);
            // Within a pixel of truncation, and one more: a one-pixel line
            // leaves its end point undrawn.
            EXPECT_NEAR(TopCurveRow(screen, 0, screen.Width()), expected, 2.0) << where << " on screen";
            ExpectLabelsUnderBars(calls, start, points, 1, where + " on screen");

            // Paper, read back at 100 dots per inch.
            PdfPrintout pdf("positions_" + std::to_string(tones));
            pdf.Print([&](CDC* dc) { EXPECT_EQ(Print(w.widget, dc), kPrintRect.bottom) << where; });
            const ax::AxisLines paper = ax::AxisLinesOf(pdf.calls);
            ASSERT_GT(paper.zero, paper.top) << where;
            const auto rendered = Rasterise(pdf);
            const Image& raster = *rendered;
            ASSERT_TRUE(raster.Loaded()) << where;
            const double printed =
                (paper.zero - (paper.zero - paper.top) * (double)kTop / YMax(w.widget)) / kUnitsPerPixel;
            // The plot's columns only: the legends below show the colours too.
            EXPECT_NEAR(
                TopCurveRow(raster, kPrintRect.left / kUnitsPerPixel, kPrintRect.right / kUnitsPerPixel),
                printed, 1.0)
                << where << " printed";
            ExpectLabelsUnderBars(pdf.calls, start, points, PrintLen(kScale, 1), where + " printed");
        }
    }
}

// A page that numbers its points by index (the DMT analyse page): "0"
// under the first point, each number under its point, on screen and paper.
TEST_F(TonePositions, IndexAxisNamesThePointAboveEachNumber) {
    for (UINT tones : {3u, 12u, 40u}) {
        Fill(tones, tones / 2, false);
        page.m_line.m_nToneNumbering = page.m_zoomLine.m_nToneNumbering = kPointIndex;
        for (Widget w : {Widget::Line, Widget::ZoomLine}) {
            const std::string where = std::to_string(tones) + " points, " + (w == Widget::Line ? "line" : "zoom line");
            PdfPrintout pdf("index_axis");
            pdf.Print([&](CDC* dc) { Print(w, dc); });
            const std::vector<DrawCall> screen = tk::RecordPaint(Of(w).m_hWnd);
            const std::pair<const std::vector<DrawCall>*, int> drawings[] = {{&screen, 1},
                                                                             {&pdf.calls, PrintLen(kScale, 1)}};
            for (const auto& [calls, tolerance] : drawings) {
                const int axis = ax::AxisY(*calls);
                const auto bars = Bars(*calls, axis);
                ASSERT_EQ(bars.size(), tones) << where;
                const auto labels = ToneLabels(*calls, axis);
                ASSERT_FALSE(labels.empty()) << where;
                EXPECT_EQ(labels.front().first, 0u) << where;
                for (const auto& [index, x] : labels) {
                    ASSERT_LT(index, bars.size()) << where;
                    EXPECT_NEAR(x, bars[index].points[0].x, tolerance) << where << ": \"" << index << "\"";
                }
            }
        }
    }
}

// The bar pen of series 0 drawn alone and with a curve of the same colour
// in series 2, on screen and on paper.
TEST_F(TonePositions, BarsKeepTheirWidthBesideACurveOfTheirColour) {
    for (const auto& w : kWidgets) {
        for (int mixed = 0; mixed < 2; ++mixed) {
            Fill(40, 20, false);
            if (mixed) {
                for (UINT t = 0; t < 40; ++t) {
                    page.m_overview.AddValue(10, kGraphAttrUpstream, 2);
                    page.m_zoom.AddValue(10, kGraphAttrUpstream, 2);
                    page.m_line.AddLineValue(10, kGraphAttrUpstream, 2);
                    page.m_zoomLine.AddLineValue(10, kGraphAttrUpstream, 2);
                }
                page.m_overview.m_bBars[2] = page.m_zoom.m_bBars[2] = FALSE;
                page.m_line.m_bLineBars[2] = page.m_zoomLine.m_bLineBars[2] = FALSE;
            }
            const auto calls = tk::RecordPaint(Of(w.widget).m_hWnd);
            PdfPrintout pdf("bar_widths");
            pdf.Print([&](CDC* dc) { Print(w.widget, dc); });
            static std::map<std::pair<int, bool>, std::pair<int, int>> widths;
            const auto screenBars = Bars(calls, ax::AxisY(calls));
            const auto paperBars = Bars(pdf.calls, ax::AxisY(pdf.calls));
            ASSERT_EQ(screenBars.size(), 40u) << w.name;
            ASSERT_EQ(paperBars.size(), 40u) << w.name;
            const int screenWidth = screenBars[0].pen.lopnWidth.x, paperWidth = paperBars[0].pen.lopnWidth.x;
            if (!mixed) {
                // 40 tones leave each bar several pixels.
                EXPECT_GT(screenWidth, 2) << w.name;
                EXPECT_GT(paperWidth, PrintLen(kScale, 2)) << w.name;
                widths[{(int)w.widget, false}] = {screenWidth, paperWidth};
            } else {
                const auto [alone, alonePaper] = widths[{(int)w.widget, false}];
                EXPECT_EQ(screenWidth, alone) << w.name << ": bars beside a curve on screen";
                EXPECT_EQ(paperWidth, alonePaper) << w.name << ": bars beside a curve on paper";
            }
        }
    }
}

} // namespace
} // namespace tone_positions_test
