// The value axes of the line-qualification graphs as a user reads them, on
// screen and on paper, over a table of axis blocks: the plain dB axis, the
// limits of 16 and 32 signed bits, a tiny range, a zero span, a block
// without a step and axes that run down. Every axis is labelled from its
// bottom to its top at a readable step, each label at the height of its
// value, none over another, and the units stand outside the plot.
#include "linequal_host.h"

#include "../../graphs/tests/tone_axis_reading.h"
#include "../../graphs/tests/value_axis_reading.h"
#include "graph_resources.h"
#include "graphicline.h"
#include "zoomgraphline.h"

#include <gdi/gdi_qx.h>
#include <testkit/drawrecorder.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <sstream>

namespace axes_test {
namespace {

namespace fs = std::filesystem;
namespace tk = qx::testkit;
namespace va = value_axis_reading;
using qx::gdi::DrawCall;
using qx::gdi::DrawOp;
using viewerhost::Bytes;
using viewerhost::Rec;

struct YAxis {
    LONG min, max;
    WORD step, divisor;
};

const YAxis kAxes[] = {
    {-150, 0, 10, 1},             // a plain dB axis
    {0, 32767, 1000, 1},          // up to the 16-bit maximum
    {-32768, 32767, 1000, 1},     // over the signed 16 bits
    {INT_MIN, INT_MAX, 65535, 1}, // over the signed 32 bits
    {-15000, -2000, 0, 100},      // no step, hundredths
    {0, 3, 1, 100},               // a tiny range: 0 to 0.03
    {40, 40, 10, 1},              // a zero span
    {0, -150, 10, 1},             // running down
    {32767, -32768, 1000, 1},     // running down over the 16 bits
};

constexpr BYTE kYUnit = 13, kXUnit = 8; // "dB", "kHz"
constexpr RECT kPaper{200, 200, 4400, 1700};
constexpr double kPaperScale = 6.25; // 600 dots per inch for 96 pixels

// The page records: QLN (overview kind 8, zoom kind 6) and the receive
// graph (kinds 7 and 5), both with the axis block given.
Bytes QlnBody(const YAxis& y) {
    Bytes b = lqtest::LqWordBody(512, false, [](UINT t) { return WORD(SHORT(-14000 + 10 * int(t))); });
    lqtest::PutAxis(b, 0, 0, 2208, 100, 1, kXUnit);
    lqtest::PutAxis(b, 13, y.min, y.max, y.step, y.divisor, kYUnit);
    return b;
}
Bytes ReceiveBody(const YAxis& y) {
    Bytes b(4387, 0);
    lqtest::PutAxis(b, 2, 0, 2208, 100, 1, kXUnit);
    lqtest::PutAxis(b, 15, y.min, y.max, y.step, y.divisor, kYUnit);
    for (UINT t = 0; t < 512; ++t) {
        viewerhost::PutLittleW(b, 2076 + 2 * t, WORD(SHORT(-400 + int(t))));
        viewerhost::PutLittleW(b, 3100 + 2 * t, WORD(SHORT(60)));
    }
    b[4380] = 1;
    return b;
}

// The box a text call covers, as the DC placed it.
CRect TextBox(const DrawCall& c) {
    if (c.op == DrawOp::TextInRect) return CRect(c.points[0], c.points[1]);
    HDC screen = ::CreateCompatibleDC(nullptr);
    HFONT font = ::CreateFontIndirectW(&c.font);
    HGDIOBJ old = ::SelectObject(screen, font);
    SIZE size{};
    ::GetTextExtentPoint32W(screen, reinterpret_cast<LPCWSTR>(c.text.c_str()), int(c.text.size()), &size);
    ::SelectObject(screen, old);
    ::DeleteObject(font);
    ::DeleteDC(screen);
    int left = c.points[0].x, top = c.points[0].y;
    if ((c.textAlign & TA_CENTER) == TA_CENTER)
        left -= size.cx / 2;
    else if (c.textAlign & TA_RIGHT)
        left -= size.cx;
    if (c.textAlign & (TA_BOTTOM | TA_BASELINE)) top -= size.cy;
    return CRect(left, top, left + size.cx, top + size.cy);
}

// Where the plot of a drawing lies: the y axis's x and the extent of the
// lines drawn across from it (grid, baseline, the line across), between
// the rows of the axis's minimum and maximum.
CRect PlotOf(const std::vector<DrawCall>& calls, const va::ValueAxis& axis, int bottom) {
    int right = axis.x;
    for (const DrawCall& c : calls)
        if (va::BlackLine(c) && c.points[0].y == c.points[1].y &&
            std::min(c.points[0].x, c.points[1].x) < axis.x)
            right = std::max(right, int(std::max(c.points[0].x, c.points[1].x)));
    return CRect(axis.x, axis.top, right, bottom);
}

// What is wrong with a value axis drawn from `min` at row `bottom` to
// `max` at row `top`, or "".
std::string AxisFaults(const va::ValueAxis& axis, const YAxis& y, int bottom, int top, double tolerance) {
    std::ostringstream out;
    const auto& labels = axis.labels;
    if (labels.empty()) return "no value label";
    const int dir = y.max >= y.min ? 1 : -1;
    if (y.max != y.min && labels.size() < 2) out << "one label on an axis of two values; ";
    for (size_t i = 0; i < labels.size(); ++i) {
        const va::ValueLabel& l = labels[i];
        const std::string text = qx::ToUtf8(l.text);
        if (i > 0) {
            const va::ValueLabel& p = labels[i - 1];
            if (!((l.value - p.value) * dir > 0 && l.y < p.y)) out << "\"" << text << "\" out of order; ";
            // Apart by a label's height at least: neither over the other.
            if (p.y - l.y < std::min(l.bottom - l.top, p.bottom - p.top))
                out << "\"" << text << "\" over \"" << qx::ToUtf8(p.text) << "\"; ";
        }
        const double expected =
            y.max == y.min ? bottom : bottom - (l.value - y.min) / (double(y.max) - y.min) * (bottom - top);
        if (std::fabs(l.y - expected) > tolerance)
            out << "\"" << text << "\" at y " << l.y << ", its value at " << expected << "; ";
    }
    // The labels reach the axis's ends: the first within a step of the
    // bottom, the last within a step of the top.
    const double step =
        labels.size() > 1 ? double(labels.front().y - labels.back().y) / (labels.size() - 1) : 0;
    if (labels.front().y < bottom - step - tolerance)
        out << "first label " << qx::ToUtf8(labels.front().text) << " at " << labels.front().y
            << " of bottom " << bottom << "; ";
    if (y.max != y.min && labels.back().y > top + step + tolerance)
        out << "last label " << qx::ToUtf8(labels.back().text) << " at " << labels.back().y << " of top "
            << top << "; ";
    return out.str();
}

// The texts among the calls that meet the plot.
std::string TextsInThePlot(const std::vector<DrawCall>& calls, const CRect& plot,
                           std::initializer_list<CString> texts) {
    std::ostringstream out;
    for (const DrawCall& c : calls) {
        if ((c.op != DrawOp::Text && c.op != DrawOp::TextInRect) || c.text.empty()) continue;
        for (const CString& t : texts) {
            if (c.text != std::u16string(t.GetString())) continue;
            CRect both;
            const CRect box = TextBox(c);
            if (both.IntersectRect(&box, &plot))
                out << "\"" << qx::ToUtf8(c.text) << "\" at (" << box.left << "," << box.top << ")-("
                    << box.right << "," << box.bottom << ") in the plot (" << plot.left << "," << plot.top
                    << ")-(" << plot.right << "," << plot.bottom << "); ";
        }
    }
    return out.str();
}

// The texts drawn into a rectangle narrower or lower than they are: the
// DC cuts them to it.
std::string TextsCut(const std::vector<DrawCall>& calls) {
    std::ostringstream out;
    for (const DrawCall& c : calls) {
        if (c.op != DrawOp::TextInRect || c.text.empty() || (c.flags & DT_NOCLIP)) continue;
        DrawCall measured = c;
        measured.op = DrawOp::Text;
        const CRect text = TextBox(measured), box(c.points[0], c.points[1]);
        if (text.Width() > box.Width() + 1)
            out << "\"" << qx::ToUtf8(c.text) << "\" " << text.Width() << " wide in " << box.Width() << "; ";
    }
    return out.str();
}

// A printout of one graph on a PDF printer, its calls recorded.
std::vector<DrawCall> PrintGraph(const fs::path& pdf, const std::function<void(CDC*)>& print) {
    std::vector<DrawCall> calls;
    HDC hdc = qx::gdi::CreatePdfPrinterDC(pdf.string().c_str(), 2100, 2970, false);
    EXPECT_NE(hdc, nullptr);
    if (!hdc) return calls;
    DOCINFOW info{};
    info.cbSize = sizeof info;
    info.lpszDocName = u"axes";
    ::StartDocW(hdc, &info);
    ::StartPage(hdc);
    CDC dc;
    dc.Attach(hdc);
    {
        tk::DrawRecorder rec;
        print(&dc);
        rec.Stop();
        calls = rec.Calls();
    }
    dc.Detach();
    ::EndPage(hdc);
    ::EndDoc(hdc);
    ::DeleteDC(hdc);
    return calls;
}

class LqValueAxes : public lqtest::TonePages {};

TEST_F(LqValueAxes, EveryAxisReadsFromBottomToTopOnScreenAndPaper) {
    const CString units[] = {GraphUnitText(kYUnit), GraphUnitText(kXUnit)};
    const char* keep = std::getenv("QX_AXES_PICTURES"); // a folder to keep the pictures in
    int n = 0;
    for (const YAxis& y : kAxes)
        for (WORD type : {WORD(179), WORD(166)}) {
            std::ostringstream where;
            where << "type " << type << ", y axis " << y.min << " .. " << y.max << " step " << y.step << " / "
                  << y.divisor;
            SCOPED_TRACE(where.str());
            CToneGraphPage* page =
                type == 179 ? ShowTonePage(6, 179, QlnBody(y)) : ShowTonePage(5, 166, ReceiveBody(y));
            ASSERT_NE(page, nullptr);
            if (keep)
                tk::RenderToPng(page->GetSafeHwnd(),
                                std::string(keep) + "/axes" + std::to_string(n) + ".png");
            auto* overview = dynamic_cast<CGraphicLine*>(&page->Overview());
            auto* zoom = dynamic_cast<CZoomGraphLine*>(&page->Zoom());
            ASSERT_TRUE(overview && zoom);
            struct Graph {
                const char* name;
                CWnd* wnd;
                int bottom, top;
                std::function<void(CDC*)> print;
            } graphs[] = {
                {"overview", overview, overview->m_nPlotBottom, overview->m_nPlotTop,
                 [&](CDC* dc) { overview->Print(dc, &kPaper, kPaperScale, FALSE); }},
                {"zoom", zoom, zoom->m_nPlotBottom, zoom->m_nPlotTop,
                 [&](CDC* dc) {
                     zoom->Print(dc, &kPaper, zoom->m_nZoomFirst, zoom->m_nZoomLast, kPaperScale, FALSE);
                 }},
            };
            for (const Graph& g : graphs) {
                SCOPED_TRACE(g.name);
                const std::vector<DrawCall> screen = tk::RecordPaint(g.wnd->GetSafeHwnd());
                const va::ValueAxis onScreen = va::ReadValueAxis(screen, y.divisor);
                EXPECT_EQ(AxisFaults(onScreen, y, g.bottom, g.top, 2.0), "") << "on screen";
                EXPECT_EQ(TextsCut(screen), "") << "on screen";
                EXPECT_EQ(TextsInThePlot(screen, PlotOf(screen, onScreen, g.bottom), {units[0], units[1]}),
                          "")
                    << "on screen";

                const fs::path pdf =
                    keep ? fs::path(keep) / ("axes" + std::to_string(n) + g.name + ".pdf") : tmp / "axes.pdf";
                const std::vector<DrawCall> paper = PrintGraph(pdf, g.print);
                const va::ValueAxis onPaper = va::ReadValueAxis(paper, y.divisor);
                // The printed y axis reaches 25 units below the plot where
                // its minimum is not negative.
                const int bottom = onPaper.bottom - (y.min < 0 ? 0 : 25);
                EXPECT_EQ(AxisFaults(onPaper, y, bottom, onPaper.top, 2.0 * kPaperScale), "") << "on paper";
                EXPECT_EQ(TextsCut(paper), "") << "on paper";
                EXPECT_EQ(TextsInThePlot(paper, PlotOf(paper, onPaper, bottom), {units[0], units[1]}), "")
                    << "on paper";
            }
            ++n;
        }
}

// A bar page of four tones, each a quarter of the plot wide: its value
// axes read from bottom to top and "kHz/" and "Tone" stand right of the
// plot, not over its grid.
TEST_F(LqValueAxes, AFewTonesKeepTheToneTitlesOutsideThePlot) {
    Bytes body = lqtest::LqWordBody(4, false, [](UINT t) { return WORD(1000 + 1000 * t); });
    lqtest::PutAxis(body, 13, 0, 6000, 1000, 100, kYUnit);
    CToneGraphPage* page = ShowTonePage(6, 181, body);
    ASSERT_NE(page, nullptr);
    if (const char* keep = std::getenv("QX_AXES_PICTURES"))
        tk::RenderToPng(page->GetSafeHwnd(), std::string(keep) + "/tones4.png");
    CADSLGraphic& overview = page->Overview();
    CZoomGraph& zoom = page->Zoom();
    const YAxis fifths{0, 60, 0, 1}; // the bar graphs label 0 to 60 in fifths
    struct Graph {
        const char* name;
        CWnd* wnd;
        int bottom, top;
        std::function<void(CDC*)> print;
    } graphs[] = {
        {"overview", &overview, overview.m_nPlotBottom, overview.m_nPlotTop,
         [&](CDC* dc) { overview.Print(dc, &kPaper, kPaperScale, FALSE); }},
        {"zoom", &zoom, zoom.m_nPlotBottom, zoom.m_nPlotTop,
         [&](CDC* dc) { zoom.Print(dc, &kPaper, zoom.m_nZoomFirst, zoom.m_nZoomLast, kPaperScale, FALSE); }},
    };
    for (const Graph& g : graphs) {
        SCOPED_TRACE(g.name);
        const std::vector<DrawCall> screen = tk::RecordPaint(g.wnd->GetSafeHwnd());
        const va::ValueAxis onScreen = va::ReadValueAxis(screen);
        EXPECT_EQ(AxisFaults(onScreen, fifths, g.bottom, g.top, 2.0), "") << "on screen";
        EXPECT_EQ(TextsInThePlot(screen, PlotOf(screen, onScreen, g.bottom), {u"kHz/", u"Tone"}), "")
            << "on screen";
        const std::vector<DrawCall> paper = PrintGraph(tmp / "tones.pdf", g.print);
        const va::ValueAxis onPaper = va::ReadValueAxis(paper);
        EXPECT_EQ(TextsInThePlot(paper, PlotOf(paper, onPaper, onPaper.bottom - 25), {u"kHz/", u"Ton"}), "")
            << "on paper";
    }
}

// A page that counts tones from 0, of four tones, each a quarter of the
// plot wide: tone 0 stands at the plot's start, under its label "0", and
// tone t t steps right of it, on screen and on paper; a click on the plot's
// start selects tone 0.
TEST_F(LqValueAxes, ToneZeroStandsAtThePlotsStart) {
    Bytes body = lqtest::LqWordBody(4, false, [](UINT t) { return WORD(1000 + 1000 * t); });
    lqtest::PutAxis(body, 13, 0, 6000, 1000, 100, kYUnit);
    CToneGraphPage* page = ShowTonePage(6, 181, body);
    ASSERT_NE(page, nullptr);
    CADSLGraphic& overview = page->Overview();
    CZoomGraph& zoom = page->Zoom();
    struct Graph {
        const char* name;
        CWnd* wnd;
        std::function<void(CDC*)> print;
    } graphs[] = {
        {"overview", &overview, [&](CDC* dc) { overview.Print(dc, &kPaper, kPaperScale, FALSE); }},
        {"zoom", &zoom,
         [&](CDC* dc) { zoom.Print(dc, &kPaper, zoom.m_nZoomFirst, zoom.m_nZoomLast, kPaperScale, FALSE); }},
    };
    for (const Graph& g : graphs) {
        SCOPED_TRACE(g.name);
        const std::vector<DrawCall> screen = tk::RecordPaint(g.wnd->GetSafeHwnd());
        const std::vector<DrawCall> paper = PrintGraph(tmp / "start.pdf", g.print);
        for (const auto* calls : {&screen, &paper}) {
            SCOPED_TRACE(calls == &screen ? "on screen" : "on paper");
            const va::ValueAxis axis = va::ReadValueAxis(*calls);
            const int bottom = calls == &screen ? axis.bottom - 4 : axis.bottom - 25;
            const std::vector<tone_axis_reading::ToneNumber> numbers =
                tone_axis_reading::ToneNumbers(*calls, bottom);
            ASSERT_EQ(numbers.size(), 4u);
            const double step = (numbers[3].x - numbers[0].x) / 3.0;
            ASSERT_GT(step, 0);
            for (UINT t = 0; t < 4; ++t) {
                EXPECT_EQ(numbers[t].number, t);
                // The y axis stands a pixel (screen) or five units (paper)
                // left of the plot's start.
                EXPECT_NEAR(numbers[t].x, axis.x + t * step, calls == &screen ? 2 : 6) << "tone " << t;
            }
            // Bar 0 stands over its label.
            bool bar = false;
            for (const DrawCall& c : *calls)
                if (c.op == DrawOp::LineTo && c.points.size() == 2 && c.points[0].x == c.points[1].x &&
                    c.points[0].y == bottom && c.points[1].y < bottom && c.pen.lopnColor != RGB(0, 0, 0)) {
                    EXPECT_EQ(c.points[0].x, numbers[0].x) << "the first bar";
                    bar = true;
                    break;
                }
            EXPECT_TRUE(bar) << "no bar";
        }
    }
    // A click at the plot's start selects tone 0; one a step right, tone 1.
    ClickPage(page, overview, GraphLeft(page, overview) + overview.m_nPlotLeft);
    EXPECT_EQ(page->GetCursorTone(), 0u);
    ClickPage(page, zoom, GraphLeft(page, zoom) + zoom.m_nPlotLeft + TruncCoord(zoom.m_fXStep));
    EXPECT_EQ(page->GetCursorTone(), 1u);
}

// The ends of the per-tone axes: a nice step from a block that gives none
// or too fine a one, and the labels of an axis that runs down in the
// order it runs.
TEST(LqAxisSteps, NiceStepsFromTheBlockOrTheRoom) {
    const struct {
        long long bottom, top, step, maxSteps;
        long long first, labelStep, count;
    } cases[] = {
        {-150, 0, 10, 4, -150, 50, 3},    // the block's step too fine: 50
        {-150, 0, 50, 4, -150, 50, 3},    // the block's step, readable
        {0, 32767, 1000, 4, 0, 10000, 3}, // up to 30,000
        {-32768, 32767, 1000, 4, -20000, 20000, 2},
        {0, 1000, 0, 4, 0, 250, 4}, // no step: 2.5 x 100
        {0, 3, 1, 4, 0, 1, 3},
        {40, 40, 10, 4, 40, 1, 0},   // one label
        {0, 100, 1000, 4, 0, 25, 4}, // a step past the range
        {0, -150, 10, 4, 0, -50, 3}, // running down
        {INT_MIN, INT_MAX, 65535, 4, -2000000000, 2000000000, 2},
    };
    for (const auto& c : cases) {
        const ValueLabels v = ReadableValueLabels(c.bottom, c.top, c.step, c.maxSteps);
        EXPECT_EQ(v.first, c.first) << c.bottom << " .. " << c.top;
        EXPECT_EQ(v.step, c.labelStep) << c.bottom << " .. " << c.top;
        EXPECT_EQ(v.count, c.count) << c.bottom << " .. " << c.top;
    }
}

} // namespace
} // namespace axes_test
