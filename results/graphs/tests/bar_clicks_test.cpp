// A click selects the bar under the mouse: in every per-tone widget, with
// bars 1, 2 and 8 pixels wide and with columns of several tones, the pixel
// the hit test (PointAtX with the widget's bar width, as the pages call it)
// gives to a point is a pixel that point's bar covers in the rendered
// window, at each bar's first and last pixel; and each bar reaches the row
// of its value, no further.
#include "graph_test_support.h"

#include "graph_palette.h"
#include "graph_scaling.h"

namespace bar_clicks_test {
namespace {

using namespace graphtest;
namespace gp = graph_palette;

enum class Widget { Overview, Zoom, Line, ZoomLine };

struct ClickCase {
    Widget widget;
    const char* name;
    int step;     // whole pixels per point; 0: columns of several points
    int barWidth; // the bar width the widget draws at that step
};

// The per-tone widgets draw bars as wide as the step (at most 8); the line
// graphs' bars are never narrower than 2, so that at 1 pixel per point
// they overlap their neighbours by a pixel.
const ClickCase kCases[] = {{Widget::Zoom, "zoom", 1, 1},         {Widget::Zoom, "zoom", 2, 2},
                            {Widget::Zoom, "zoom", 8, 8},         {Widget::Zoom, "zoom", 11, 8},
                            {Widget::Overview, "overview", 1, 1}, {Widget::Overview, "overview", 2, 2},
                            {Widget::Overview, "overview", 8, 8}, {Widget::Overview, "overview", 0, 1},
                            {Widget::Line, "line", 1, 2},         {Widget::Line, "line", 2, 2},
                            {Widget::Line, "line", 8, 8},         {Widget::ZoomLine, "zoom line", 2, 2},
                            {Widget::ZoomLine, "zoom line", 8, 8}};

constexpr UINT kYMax = 95;

// Point k's value: three heights, none 0, so that every bar covers the row
// above the axis; neighbours alternate green and blue.
UINT ValueOf(UINT k) {
    return 20 + (k % 3) * 25;
}
DWORD AttributeOf(UINT k) {
    return k % 2 ? kGraphAttrDownstream : kGraphAttrUpstream;
}
COLORREF ColourOf(UINT k) {
    return k % 2 ? gp::kBlue : gp::kGreen;
}

class BarClicks : public GraphPageTest {
protected:
    // The widget laid out over `points` points with `step` whole pixels per
    // point (0: eight points per pixel), its series 0 in bars; the zoom
    // graphs show a window of them from `first`.
    void Fill(const ClickCase& c) {
        CWnd& w = Of(c.widget);
        CRect client;
        w.GetClientRect(&client);
        const int plotWidth = client.Width() - 10 - 65;
        ASSERT_GT(plotWidth, 256);
        count = c.step > 0 ? (UINT)(plotWidth / c.step) : (UINT)plotWidth * 8;
        const RECT rc{10, 0, client.right, client.bottom};
        const bool zoomed = c.widget == Widget::Zoom || c.widget == Widget::ZoomLine;
        // A zoom window of `count` points inside a longer record.
        first = zoomed ? 100 : 0;
        const UINT points = first + count + 50;
        switch (c.widget) {
        case Widget::Overview:
            page.m_overview.SetScale(0, kYMax, count, &rc, &page, 2, 1, 4.3125f);
            break;
        case Widget::Zoom:
            page.m_zoom.SetScale(points, count, 0, kYMax, &rc, 1, 4.3125f);
            break;
        case Widget::Line:
            page.m_line.SetScale(0, kYMax, 0, kYMax, 1, &rc, &page);
            page.m_line.SetXAxis(count, 0, 4.3125f);
            page.m_line.m_bLineBars[0] = 1;
            break;
        case Widget::ZoomLine:
            page.m_zoomLine.SetScale(0, kYMax, 0, kYMax, 1, &rc);
            page.m_zoomLine.SetXAxis(points, count, 0, 4.3125f);
            page.m_zoomLine.m_bLineBars[0] = 1;
            break;
        }
        const UINT total = zoomed ? points : count;
        for (UINT k = 0; k < total; ++k) {
            page.m_overview.AddValue(ValueOf(k), AttributeOf(k), 0);
            page.m_zoom.AddValue(ValueOf(k), AttributeOf(k), 0);
            page.m_line.AddLineValue(ValueOf(k), AttributeOf(k), 0);
            page.m_zoomLine.AddLineValue(ValueOf(k), AttributeOf(k), 0);
        }
        if (zoomed) {
            page.m_zoom.SetZoomRange(first, first + count - 1);
            page.m_zoomLine.SetZoomRange(first, first + count - 1);
        }
        w.Invalidate();
        tk::Pump();
    }
    CWnd& Of(Widget w) {
        switch (w) {
        case Widget::Overview:
            return page.m_overview;
        case Widget::Zoom:
            return page.m_zoom;
        case Widget::Line:
            return page.m_line;
        default:
            return page.m_zoomLine;
        }
    }
    // The layout the widget painted with.
    struct Geometry {
        int left, barWidth, bottom;
        float step;
        double yScale;
    };
    Geometry GeometryOf(Widget w) {
        if (w == Widget::Overview || w == Widget::Line) {
            const CADSLGraphic& g = w == Widget::Line ? page.m_line : page.m_overview;
            return {g.m_nPlotLeft, g.m_nBarWidth, g.m_nPlotBottom, g.m_fXStep, g.m_dYScale};
        }
        const CZoomGraph& g = w == Widget::ZoomLine ? page.m_zoomLine : page.m_zoom;
        return {g.m_nPlotLeft, g.m_nBarWidth, g.m_nPlotBottom, g.m_fXStep, g.m_dYScale};
    }

    UINT count = 0, first = 0;
};

TEST_F(BarClicks, AClickSelectsTheBarUnderTheMouseAndEachBarReachesItsValue) {
    for (const ClickCase& c : kCases) {
        page.m_overview.m_aSeries[0].RemoveAll();
        page.m_zoom.m_aSeries[0].RemoveAll();
        page.m_line.m_aLines[0].RemoveAll();
        page.m_zoomLine.m_aLines[0].RemoveAll();
        Fill(c);
        CWnd& w = Of(c.widget);
        ::UpdateWindow(w.m_hWnd);
        const Image image(w.m_hWnd);
        ASSERT_TRUE(image.Loaded());
        const Geometry g = GeometryOf(c.widget);
        const std::string where = std::string(c.name) + ", step " + std::to_string(c.step);
        ASSERT_EQ(g.barWidth, c.barWidth) << where;
        if (c.step > 0) {
            ASSERT_EQ(TruncCoord(g.step), c.step) << where;
        }
        const int w1 = g.barWidth;
        auto xOf = [&](long long k) { return PointX(g.left, g.step, k); };
        // The point the picture shows at pixel p: the last point whose bar
        // covers p (a later bar is drawn over an earlier one); the first of
        // a column of several points.
        auto shownAt = [&](int p) {
            long long shown = -1;
            for (UINT k = 0; k < count; ++k)
                if (BarFirstPixel(xOf(k), w1) <= p && p <= BarLastPixel(xOf(k), w1) &&
                    (shown < 0 || xOf(k) != xOf((UINT)shown)))
                    shown = k;
            return shown;
        };
        const int row = g.bottom - 1; // every bar covers the row above the axis
        int probes = 0;
        for (UINT k = 0; k < count; ++k) {
            const int x = xOf(k);
            if (k > 0 && xOf(k - 1) == x) continue; // one probe per column
            for (int p : {BarFirstPixel(x, w1), BarLastPixel(x, w1)}) {
                const long long hit = PointAtX(p, g.left, g.step, count, w1);
                ASSERT_EQ(hit, shownAt(p)) << where << ": pixel " << p << " of point " << k;
                // The column's bar is drawn at its highest point's colour.
                const GraphSeries& series = c.widget == Widget::Line       ? page.m_line.m_aLines[0]
                                            : c.widget == Widget::ZoomLine ? page.m_zoomLine.m_aLines[0]
                                            : c.widget == Widget::Zoom     ? page.m_zoom.m_aSeries[0]
                                                                           : page.m_overview.m_aSeries[0];
                const long long shown =
                    ColumnPeakPoint(series, hit + first,
                                    [&](long long j) { return xOf(j - (long long)first); }) -
                    first;
                EXPECT_EQ(image.At(p, row), ColourOf(UINT(shown + first)))
                    << where << ": pixel " << p << " selects point " << hit << " but shows another colour";
                ++probes;
            }
            // The bar's top row is its value's, on its first pixel (which no
            // later bar covers).
            if (c.step > 0) {
                const int top = g.bottom - TruncCoord(ValueOf(k + first) * g.yScale);
                const int p = BarFirstPixel(x, w1);
                EXPECT_EQ(image.At(p, top), ColourOf(k + first)) << where << ": bar " << k << " stops short";
                EXPECT_NE(image.At(p, top - 1), ColourOf(k + first)) << where << ": bar " << k << " too high";
            }
        }
        EXPECT_GT(probes, 64) << where;
        // Beside the first bar and past the last one, nothing.
        EXPECT_EQ(PointAtX(BarFirstPixel(xOf(0), w1) - std::max(2, c.step), g.left, g.step, count, w1), -1)
            << where;
        EXPECT_EQ(PointAtX(BarLastPixel(xOf(count - 1), w1) + std::max(2, c.step), g.left, g.step, count, w1),
                  -1)
            << where;
    }
}

// ">|" shows the end window, a point more than the width: its last bar
// stands whole, both of its pixels, in both zoom graphs.
TEST_F(BarClicks, TheEndWindowsLastBarStandsWhole) {
    for (Widget widget : {Widget::Zoom, Widget::ZoomLine}) {
        const ClickCase c{widget, widget == Widget::Zoom ? "zoom" : "zoom line", 2, 2};
        Fill(c);
        CZoomGraph& z = widget == Widget::Zoom ? page.m_zoom : page.m_zoomLine;
        ASSERT_TRUE(z.ZoomToEnd()) << c.name;
        ASSERT_EQ(z.m_nZoomLast - z.m_nZoomFirst, count) << c.name << ": width + 1 points";
        z.Invalidate();
        ::UpdateWindow(z.m_hWnd);
        const Image image(z.m_hWnd);
        ASSERT_TRUE(image.Loaded());
        const int x = PointX(z.m_nPlotLeft, z.m_fXStep, z.m_nZoomLast - z.m_nZoomFirst);
        for (int p = BarFirstPixel(x, z.m_nBarWidth); p <= BarLastPixel(x, z.m_nBarWidth); ++p)
            EXPECT_EQ(image.At(p, z.m_nPlotBottom - 1), ColourOf(z.m_nZoomLast)) << c.name << ": pixel " << p;
    }
}

} // namespace
} // namespace bar_clicks_test
