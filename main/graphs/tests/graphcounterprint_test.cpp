// The counter graphs' printed bars and state rows (Sarnic BERT, S2M layer 1,
// IPTV): the bars per device column against every bar drawn in twips on a
// 600-dpi page bitmap, their twips, the rows' time labels (recorded calls,
// pdftotext) and the rows' marks.
#include "graph_family_controls.h"
#include "graph_page_bitmap.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <unistd.h>

namespace graphtest {
namespace graphcounterprint_test {
namespace {

// Every x in these tests is in seconds after this time, so the expected labels count from 09:00.
const __time64_t kT0 = CTime(2026, 7, 14, 9, 0, 0).GetTime();

// Time and value are each passed as low and high 32-bit halves. A missing value such as 0xFFFFFFFB
// has a zero high half and so stays a large positive number. The point's index serves as its
// record number.
void AddPoint(CGraphSeries& s, int x, int64_t v) {
    const __time64_t t = kT0 + x;
    s.AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), (DWORD)v, (DWORD)((uint64_t)v >> 32), x, s.GetCount());
    s.m_nPoints = s.GetCount();
}

// Each test builds a control with Control(), adds series or signals, prints to path_ and then
// compares the recorded calls or the page's pixels with figures worked out from the layout the
// print used.
class CounterPrint : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        // All prints of a test share this path; the process id keeps test programs running side by
        // side apart.
        path_ = (std::filesystem::temp_directory_path() / ("mgraphcp_" + std::to_string(::getpid()) + ".pdf"))
                    .string();
    }
    void TearDown() override {
        std::error_code ec;
        // Setting KEEP_PDF in the environment leaves the last page on disk for inspection.
        if (!getenv("KEEP_PDF")) std::filesystem::remove(path_, ec);
        GraphTest::TearDown();
    }
    // Replaces the control of the call before, which destroys it: references to that control and
    // to its series must not be used afterwards.
    CGraphCtrl& Control(Family f, unsigned span) {
        family_ = MakeControl(f);
        CGraphCtrl& c = *family_;
        c.SetTickLabelAngle(0);
        c.SetXAxisTitle(u"Time");
        c.SetYAxisTitle(u"Errors");
        c.SetGridLines(TRUE);
        c.m_nTimeSpan = span;
        c.SetPrintTitle(u"Trace7");
        return c;
    }
    CGraphSeries& AddSeries(CGraphCtrl& c, int maximum, COLORREF colour, int threshold = 0) {
        auto* s = new CGraphSeries;
        s->SetScale(0, maximum, 5);
        s->m_crColor = colour;
        s->m_nThreshold = threshold;
        s->m_strTitle = u"CRC";
        // Taken before the series is added, so the first one gets id 5 and the next 6.
        s->m_nId = c.m_pSeriesList->GetCount() + 5;
        c.AddSeries(s);
        // The count is set by hand and must follow AddSeries to include the new series.
        c.m_nGraphCount = c.m_pSeriesList->GetCount();
        return *s;
    }
    // The pointers refer into calls, which must outlive the result and stay unchanged. Drawing
    // order is kept, and the tests compare by position.
    static std::vector<const tk::DrawCall*> Rectangles(const std::vector<tk::DrawCall>& calls) {
        std::vector<const tk::DrawCall*> out;
        for (const auto& c : calls)
            if (c.op == tk::DrawOp::Rectangle) out.push_back(&c);
        return out;
    }

    std::unique_ptr<CGraphCtrl> family_;
    std::string path_;
};

// The bars built per device column paint the pixels of every bar drawn in
// twips, in the series' colour only: no red above the IPTV limit, no grey
// hatch for missing values, no threshold line.
TEST_F(CounterPrint, BarsPerDeviceColumnArePixelsOfEveryBarInTheSeriesColour) {
    struct Case {
        const char* name;
        Family family;
        unsigned span;
        std::function<void(CGraphSeries&)> fill;
    } cases[] = {
        {"dense, missing values, time running back", Family::L1, 200000,
         [](CGraphSeries& s) {
             // The fixed seed makes each run print the same page. Every 997th sample, starting
             // with the first, is a missing value, and sample 100000 jumps back to second 99000,
             // so the times are not in order throughout.
             std::mt19937 rng(3);
             for (int i = 0; i < 200000; ++i)
                 AddPoint(s, i == 100000 ? 99000 : i, i % 997 == 0 ? 0xFFFFFFFBLL : (int64_t)(rng() % 1001));
         }},
        {"wide bars of a short span, values at and just above the minimum", Family::Sarnic, 37,
         [](CGraphSeries& s) {
             // The eight values repeat over 38 seconds. On the 0 to 1000 axis, 0 sits at the
             // minimum, while 1 and 3 lie just above it, where rounding of the height matters
             // most.
             const int64_t values[] = {700, 0, 1, 1000, 3, 999, 0, 250};
             for (int x = 0; x <= 37; ++x)
                 AddPoint(s, x, values[x % 8]);
         }},
        {"above the limit, two samples a second", Family::IpTv, 30000,
         [](CGraphSeries& s) {
             // The values run from 60 to 959, all above the limit of 50 given below, so any
             // colouring by the limit would show. Samples 2k and 2k + 1 share second k.
             for (int i = 0; i < 60000; ++i)
                 AddPoint(s, i / 2, 60 + (i * 7919) % 900);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGraphCtrl& ctrl = Control(c.family, c.span);
        const COLORREF colour = c.family == Family::IpTv ? RGB(0, 255, 0) : RGB(0, 0, 255);
        CGraphSeries& s = AddSeries(ctrl, 1000, colour, 50);
        c.fill(s);
        PageBitmap page(path_);
        std::vector<tk::DrawCall> calls;
        // Only this first print is recorded; the fills counted further down are those of the bars
        // built per column.
        const std::vector<uint32_t> fast = page.Print(ctrl, &calls);
        // The same control is printed again with only this flag changed, so any difference in
        // pixels comes from the way the bars are built.
        ctrl.m_bLiteralBars = true;
        const std::vector<uint32_t> literal = page.Print(ctrl);
        // Only the first kAboveFooter pixels are compared, which leaves the footer out.
        const size_t above = PageBitmap::kAboveFooter;
        size_t differ = 0;
        for (size_t i = 0; i < above; ++i)
            differ += fast[i] != literal[i];
        EXPECT_EQ(differ, 0u);
        // Inside the plot only white, the series' colour and the grey grid.
        POINT corners[2] = {{s.m_nPrintLeft, s.m_nPrintBottom},
                            {s.m_nPrintLeft + s.m_nPrintPlotWidth, s.m_nPrintBottom + s.m_nPrintPlotHeight}};
        // A twip is 1/1440 inch, so 1440 twips make 600 pixels on this page.
        const double d = 600.0 / 1440.0;
        const int x0 = (int)(corners[0].x * d) + 3, x1 = (int)(corners[1].x * d) - 1;
        // Twips grow upwards and pixel rows downwards, hence the minus signs and the swap: the
        // upper corner gives the first row. The insets of a few pixels keep the plot's edges out
        // of the colour count.
        const int y0 = (int)(-corners[1].y * d) + 5, y1 = (int)(-corners[0].y * d) - 3;
        size_t coloured = 0, foreign = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const COLORREF p = PageBitmap::At(fast, x, y);
                coloured += p == colour;
                foreign += p != colour && p != graphtools::kWhite && p != graphtools::kGrey;
            }
        // Without this, two pages with no bars at all would pass the comparison.
        EXPECT_GT(coloured, 0u);
        EXPECT_EQ(foreign, 0u);
        // Few fills: bounded by the page's columns, not by the samples.
        size_t fills = 0;
        // Only calls in device pixels (MM_TEXT) count; whatever is drawn in twips is left out.
        for (const auto& call : calls)
            fills += call.mapMode == MM_TEXT &&
                     (call.op == tk::DrawOp::FillRect || call.op == tk::DrawOp::Rectangle);
        // One fill per column plus 16 to spare. With 3000 columns that is 3016, against 200000
        // samples in the first case.
        EXPECT_LE(fills, (size_t)(x1 - x0) + 16);
    }
}

// Every bar in twips: x = left + (int)(x offset × u), from x − max(u, 3) to
// x, (value − minimum) × (plot height − 100) / range high, at least (int)
// of that factor, at most the plot height; none at the minimum, at the
// left edge or beyond the right one.
TEST_F(CounterPrint, BarTwipsFollowTheSamples) {
    // At 100 seconds a bar is u twips wide; at 100000 u falls below 3 and the least width applies.
    for (unsigned span : {100u, 100000u}) {
        SCOPED_TRACE(span);
        CGraphCtrl& ctrl = Control(Family::L1, span);
        CGraphSeries& s = AddSeries(ctrl, 1000, RGB(0, 0, 255));
        const int64_t big = span == 100 ? 1000 : 3;
        // Two points give no bar for their own reasons: the first lies on the left edge and the
        // second at the minimum. The one at span lies on the right edge and still counts, while
        // the last, at 122 or 102020 seconds, is beyond it. In the long span, second 20 clears the
        // left edge only if the plot is at least 5000 twips wide.
        const std::pair<int, int64_t> points[] = {{0, 500},
                                                  {10, 0},
                                                  {20, big},
                                                  {30, 0xFFFFFFFBLL},
                                                  {40, 1},
                                                  {(int)span, 7},
                                                  {(int)(span + span / 50 + 20), 9}};
        for (auto [x, v] : points)
            AddPoint(s, x, v);
        // Drawn literally, each visible sample has its own rectangle, so rectangles and samples
        // can be matched one to one.
        ctrl.m_bLiteralBars = true;
        std::vector<tk::DrawCall> calls;
        PrintPageToPdf(ctrl, path_, calls);
        const int left = s.m_nPrintLeft, base = s.m_nPrintBottom, ph = s.m_nPrintPlotHeight,
                  pw = s.m_nPrintPlotWidth;
        // The maximum ends 100 twips below the top of the plot, and only larger values can fill
        // it. With ph 2100 the scale is 2: value 1000 is 2000 high, and a missing value is cut to
        // 2100.
        const double u = (double)pw / span, scale = (ph - 100) / 1000.0;
        std::vector<RECT> expected;
        for (auto [x, v] : points) {
            const int bx = left + (int)(x * u);
            if (v <= 0 || bx <= left || bx > left + pw) continue;
            // The comparison is made in double before the cast, because a missing value times the
            // scale can be too large for an int.
            int h = v * scale >= ph ? ph : (int)(v * scale);
            if (h < 1) h = (int)scale;
            // The cast comes after the subtraction, so a fractional width rounds up: bx 500 and u
            // 93.4 give 406.6, hence left 406 and a bar 94 wide.
            expected.push_back({(int)(bx - std::max(u, 3.0)), base + h, bx, base});
        }
        ASSERT_EQ(expected.size(), 4u) << "20, 30, 40 and the span's end";
        std::vector<RECT> drawn;
        // The series' blue picks its bars out of all the rectangles on the page.
        for (const tk::DrawCall* r : Rectangles(calls))
            if (r->brush.lbColor == RGB(0, 0, 255)) {
                EXPECT_EQ(r->pen.lopnColor, RGB(0, 0, 255));
                EXPECT_EQ(r->brush.lbStyle, (UINT)BS_SOLID);
                drawn.push_back({r->points[0].x, r->points[0].y, r->points[1].x, r->points[1].y});
            }
        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].left, expected[i].left) << i;
            EXPECT_EQ(drawn[i].top, expected[i].top) << i;
            EXPECT_EQ(drawn[i].right, expected[i].right) << i;
            EXPECT_EQ(drawn[i].bottom, expected[i].bottom) << i;
        }
        // Index 1 is the point at second 30, since the points at 0 and 10 left no bar.
        EXPECT_EQ(drawn[1].top, base + ph) << "a missing value is as high as the plot";
        if (span == 100) {
            // Adding 0.999 before the cast rounds u up as the left edge does: 93.4 becomes 94.
            EXPECT_EQ(drawn[0].right - drawn[0].left, (int)(u + 0.999)) << "u wide";
        } else {
            EXPECT_EQ(drawn[0].right - drawn[0].left, 3) << "3 twips at least";
        }
    }
}

// Under every printed row its own time labels: Sarnic with 12 intervals
// and a black pen of width 2, S2M and IPTV with 10 and the page's pen; no
// dates on the rows.
TEST_F(CounterPrint, EveryRowHasItsOwnTimeLabels) {
    struct Case {
        Family family;
        unsigned span;
        int intervals;
        // One interval after 09:00: 3600 / 12 is 5 minutes, 3600 / 10 is 6, 600 / 10 is 1 minute
        // (shown with seconds), and 172800 / 12 is 4 hours, hence 13:00.
        const char16_t* second; // the second label of a row
        bool widePen;
    } cases[] = {
        {Family::Sarnic, 3600, 12, u"09:05", true},   {Family::L1, 3600, 10, u"09:06", false},
        {Family::IpTv, 3600, 10, u"09:06", false},    {Family::L1, 600, 10, u"09:01:00", false},
        {Family::Sarnic, 172800, 12, u"13:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.family << " " << c.span);
        CGraphCtrl& ctrl = Control(c.family, c.span);
        CGraphSeries& s = AddSeries(ctrl, 100, RGB(0, 0, 255));
        AddPoint(s, 0, 20);
        AddPoint(s, (int)c.span, 40);
        // Two rows, so that labels drawn under just one of them would fail the check.
        for (int k = 0; k < 2; ++k)
            ctrl.AddSignal(
                MakeSignal(0, RGB(0, 0, 255), {{0, 0}, {(int)c.span / 2, 1}, {(int)c.span, 0}}, kT0));
        ctrl.m_nSignalCount = 2;
        std::vector<tk::DrawCall> calls;
        PrintPageToPdf(ctrl, path_, calls);
        for (POSITION pos = ctrl.m_pSignalList->GetHeadPosition(); pos;) {
            const CGraphSignal& g = *ctrl.m_pSignalList->GetNext(pos);
            std::vector<std::u16string> labels;
            // A row's labels are recognised by their height alone, 80 twips below the row's
            // bottom.
            for (const auto& call : calls)
                if (call.op == tk::DrawOp::Text && call.points[0].y == g.m_nPrintBottom - 80)
                    labels.push_back(call.text);
            // Both ends are labelled, so 12 intervals have 13 labels.
            ASSERT_EQ(labels.size(), (size_t)c.intervals + 1);
            EXPECT_EQ(labels[1], c.second);
            for (const auto& l : labels)
                EXPECT_EQ(l.find(u'.'), std::u16string::npos) << "no date on a row";
            // The row's vertical axis line and its pen.
            bool axis = false;
            for (const auto& call : calls)
                if (call.op == tk::DrawOp::LineTo && call.points[0].x == g.m_nPrintLeft &&
                    call.points[1].x == g.m_nPrintLeft && call.points[0].y == g.m_nPrintBottom &&
                    call.points[1].y == g.m_nPrintBottom + g.m_nPrintPlotHeight) {
                    axis = true;
                    // Checked both ways: Sarnic must have width 2 and the others must not.
                    EXPECT_EQ(call.pen.lopnWidth.x == 2, c.widePen);
                }
            EXPECT_TRUE(axis);
        }
        if (c.span == 3600) {
            const std::string text = PdfText(path_);
            // Counts the second label in the text pdftotext reads from the page. The check is a
            // lower bound, as the same time printed elsewhere on the page counts too.
            size_t rows = 0;
            for (size_t at = 0;
                 (at = text.find(c.family == Family::Sarnic ? "09:05" : "09:06", at)) != std::string::npos;
                 ++at)
                ++rows;
            EXPECT_GE(rows, 2u) << "on paper under both rows";
        }
    }
}

// The marks of a printed row, in twips at u twips a second: IPTV a block
// over the second before every report that is not 0 (red for 2); S2M a
// solid band while the state was exactly 1 and a block from x − u to
// x − u / 2 for an event; Sarnic an alarm solid and an event hatched.
TEST_F(CounterPrint, RowMarksOfEachFamily) {
    const COLORREF own = RGB(24, 114, 40);
    struct Case {
        Family family;
        std::vector<std::pair<int, int>> states; // (second, state)
        // The expected blocks are computed after the print, when left and u are known. Top and
        // bottom stay 0 because only left and right are compared; the height is checked when the
        // blocks are picked out.
        std::function<std::vector<RECT>(int left, double u)> expected;
        std::vector<COLORREF> colours;
        std::vector<UINT> styles;
    } cases[] = {
        {Family::IpTv,
         {{0, 1}, {10, 1}, {20, 2}, {30, 0}, {40, 1}, {41, 1}, {42, 1}},
         [](int left, double u) {
             // The report at second 0 has no second before it on the row and leaves no mark. Those
             // at 40, 41 and 42 touch and share the colour, so they join into one block from 39 to
             // 42.
             auto x = [&](int t) { return left + (int)(t * u); };
             return std::vector<RECT>{{(int)(x(10) - u), 0, x(10), 0},
                                      {(int)(x(20) - u), 0, x(20), 0},
                                      {(int)(x(40) - u), 0, x(42), 0}};
         },
         {own, RGB(255, 0, 0), own},
         {BS_SOLID, BS_SOLID, BS_SOLID}},
        {Family::L1,
         {{0, 0}, {10, 1}, {20, 1}, {30, 0}, {40, 2}, {50, 3}},
         [](int left, double u) {
             // State 1 at 10 and 20 makes a single band that ends with the 0 at 30. States 2 and 3
             // are events: with u at 93 their blocks run from x - 93 to x - 46.
             auto x = [&](int t) { return left + (int)(t * u); };
             const int w = (int)u, half = (int)(u / 2);
             return std::vector<RECT>{
                 {x(10), 0, x(30), 0}, {x(40) - w, 0, x(40) - half, 0}, {x(50) - w, 0, x(50) - half, 0}};
         },
         {own, own, own},
         {BS_SOLID, BS_SOLID, BS_SOLID}},
        {Family::Sarnic,
         {{0, 0}, {10, 1}, {20, 0}, {30, 2}, {40, 3}, {50, 0}},
         [](int left, double u) {
             // State 1 is an alarm from 10 to 20 and state 2 an event at 30. State 3 is both at
             // once: hatched over the second before 40, then solid until the 0 at 50.
             auto x = [&](int t) { return left + (int)(t * u); };
             const int w = (int)u;
             return std::vector<RECT>{{x(10), 0, x(20), 0},
                                      {x(30) - w, 0, x(30), 0},
                                      {x(40) - w, 0, x(40), 0},
                                      {x(40), 0, x(50), 0}};
         },
         {own, own, own, own},
         {BS_SOLID, BS_HATCHED, BS_HATCHED, BS_SOLID}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.family);
        CGraphCtrl& ctrl = Control(c.family, 100);
        auto* g = new CGraphSignal;
        g->m_crColor = own;
        g->SetName(u"Signal");
        for (auto [t, state] : c.states)
            g->AddPoint((DWORD)(kT0 + t), 0, state, t);
        g->m_nPoints = g->GetCount();
        ctrl.AddSignal(g);
        ctrl.m_nSignalCount = 1;
        std::vector<tk::DrawCall> calls;
        PrintPageToPdf(ctrl, path_, calls);
        const int left = g->m_nPrintLeft, base = g->m_nPrintBottom, ph = g->m_nPrintPlotHeight;
        const double u = (double)g->m_nPrintPlotWidth / 100;
        const std::vector<RECT> expected = c.expected(left, u);
        std::vector<const tk::DrawCall*> blocks;
        // A mark reaches from the row's bottom to its full height; rectangles of another extent
        // are not marks and are skipped.
        for (const tk::DrawCall* r : Rectangles(calls))
            if (r->points[0].y == base && r->points[1].y == base + ph) blocks.push_back(r);
        ASSERT_EQ(blocks.size(), expected.size());
        for (size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(i);
            // A rectangle may be recorded with its corners in either order, so the smaller x is
            // taken as the left.
            EXPECT_EQ(std::min(blocks[i]->points[0].x, blocks[i]->points[1].x), expected[i].left);
            EXPECT_EQ(std::max(blocks[i]->points[0].x, blocks[i]->points[1].x), expected[i].right);
            EXPECT_EQ(blocks[i]->brush.lbColor, c.colours[i]);
            EXPECT_EQ(blocks[i]->brush.lbStyle, c.styles[i]);
            EXPECT_EQ(blocks[i]->pen.lopnColor, c.colours[i]);
        }
    }
}

} // namespace
} // namespace graphcounterprint_test
} // namespace graphtest
