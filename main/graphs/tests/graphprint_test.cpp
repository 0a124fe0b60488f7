// The printed page of the graph control on a PDF printer: layout in twips
// (recorded calls), the texts on paper (pdftotext) and the page that has no
// room.
#include "graph_page_bitmap.h"
#include "testkit/modal_audit.h"

#include "gdi/gdi_qx.h"

#include <afxext.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <unistd.h>

namespace graphtest {
namespace {

// Prints graph pages to a PDF and checks them three ways: the recorded drawing calls, the text
// read back from the file, and the pixels of a page bitmap. A test fills the control with series
// and signal rows, sets counts and time span, prints, and only then reads the layout members it
// compares. The bar tests print either the bars merged per device column or the literal ones in
// twips, chosen by m_bLiteralBars, so that one serves as the reference for the other. Sample times
// are seconds added to this start, 09:00 local time.
const __time64_t kPrintT0 = CTime(2026, 7, 14, 9, 0, 0).GetTime();

// PrintOnePage must run before Text and TextCall: the first reads the file at path_, the second
// searches the calls kept from printing.
class GraphPrint : public GraphTest {
protected:
    // The base class goes first, so that the span and title set here are not overwritten by its
    // own set-up.
    void SetUp() override {
        GraphTest::SetUp();
        // The process id keeps test processes running side by side from writing the same file.
        // Tests within one process reuse the path, one after the other.
        path_ = (std::filesystem::temp_directory_path() / ("mgraph_" + std::to_string(::getpid()) + ".pdf"))
                    .string();
        // One hour, which the samples of AddSeries cover from end to end (0, 1800 and 3600
        // seconds). The dense tests set their own span.
        ctrl.m_nTimeSpan = 3600;
        ctrl.SetPrintTitle(u"Trace7");
    }
    void TearDown() override {
        std::error_code ec;
        // Setting KEEP_PDF to any value, even an empty one, keeps the last page for viewing. The
        // error_code form of remove does not throw if no file was written.
        if (!getenv("KEEP_PDF")) std::filesystem::remove(path_, ec);
        GraphTest::TearDown();
    }
    // One page, as the graph window prints it; the calls are kept.
    void PrintOnePage() { PrintPageToPdf(ctrl, path_, calls); }
    std::string Text() const { return PdfText(path_); }
    // Gives the first call whose whole text matches, or null. The pointer leads into calls, so it
    // is good only until that vector is cleared or filled again.
    const tk::DrawCall* TextCall(const std::u16string& text) const {
        for (const auto& c : calls)
            if (c.op == tk::DrawOp::Text && c.text == text) return &c;
        return nullptr;
    }
    void AddSeries(const char16_t* title) {
        CGraphSeries* s = MakeSeries(0, 0, 100, 50, {{0, 20}, {1800, 80}, {3600, 0xFFFFFFFB}}, kPrintT0);
        s->m_strTitle = title;
        ctrl.AddSeries(s);
    }

    std::vector<tk::DrawCall> calls;
    std::string path_;
};

TEST_F(GraphPrint, ThreeSeriesShareThePageAndTheFooterCloses) {
    ctrl.m_nGraphCount = 3;
    for (const char16_t* t : {u"Alpha", u"Beta", u"Gamma"})
        AddSeries(t);
    PrintOnePage();
    std::vector<int> titleY;
    for (const char16_t* t : {u"Alpha", u"Beta", u"Gamma"}) {
        const tk::DrawCall* c = TextCall(t);
        ASSERT_NE(c, nullptr);
        titleY.push_back(c->points[0].y);
    }
    for (POSITION pos = ctrl.m_pSeriesList->GetHeadPosition(); pos;)
        EXPECT_EQ(ctrl.m_pSeriesList->GetNext(pos)->m_nPrintAreaHeight, (14400 - 60) / 3);
    // In twips y grows upward, so a title further down the page has the smaller y. Each step is
    // one area height: (14400 - 60) / 3 = 4780.
    EXPECT_EQ(titleY[0] - titleY[1], 4780);
    EXPECT_EQ(titleY[1] - titleY[2], 4780);
    // The footer: version text at the left edge on the bottom, its line 50 above.
    const tk::DrawCall* version = nullptr;
    for (const auto& c : calls)
        if (c.op == tk::DrawOp::Text && c.text.find(u"Ver.:") != std::u16string::npos) version = &c;
    ASSERT_NE(version, nullptr);
    // A reverse search from position 0 can match only at the start, so a result of 0 means the
    // text begins with these words.
    EXPECT_EQ(version->text.rfind(u"Quorix  Ver.: ", 0), 0u);
    EXPECT_EQ(version->points[0].x, 720);
    EXPECT_EQ(version->points[0].y, -15120);
    EXPECT_EQ(version->mapMode, MM_TWIPS);
    const CTime now = CTime::GetCurrentTime();
    CString right;
    // The precision gives a minimum of two digits: day 5 prints as 05, the year keeps its four.
    // Only the part up to the comma is compared, as a prefix.
    right.Format(u"Trace7  /  %.2d.%.2d.%.2d, ", now.GetDay(), now.GetMonth(), now.GetYear());
    bool titled = false;
    for (const auto& c : calls)
        titled |= c.op == tk::DrawOp::Text && c.text.rfind((LPCWSTR)right, 0) == 0;
    EXPECT_TRUE(titled) << "print title and date, right";
    bool footerLine = false;
    // The line lies at -15120 + 50 = -15070 and runs from 720 to 10800, the same left edge as the
    // version text.
    for (const auto& c : calls)
        footerLine |= c.op == tk::DrawOp::LineTo && c.points[0].y == -15070 && c.points[1].y == -15070 &&
                      c.points[0].x == 720 && c.points[1].x == 10800;
    EXPECT_TRUE(footerLine);
    // The calls show that a text was drawn; reading the PDF back shows that it also arrived on
    // paper as readable characters.
    const std::string text = Text();
    for (const char* word : {"Alpha", "Beta", "Gamma", "-1-", "Trace7", "Ver.: 0.00.000000"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST_F(GraphPrint, OneSeriesIsCappedAndRaisesTheBottom) {
    ctrl.m_nGraphCount = 1;
    AddSeries(u"Only");
    PrintOnePage();
    // Shared out as in the test above, a lone series would get 14400 - 60 = 14340 twips; the cap
    // holds it to 5500. The bottom then follows the series: 5500 + 60 = 5560 below -720.
    EXPECT_EQ(ctrl.m_pSeriesList->GetHead()->m_nPrintAreaHeight, 5500);
    EXPECT_EQ(ctrl.m_rcPrint.bottom, -720 - 5560);
    EXPECT_EQ(ctrl.m_nPageBottom, -15120) << "the footer stays at the page's bottom";
    EXPECT_NE(Text().find("Only"), std::string::npos);
}

TEST_F(GraphPrint, SignalRowsPrintTheirNamesAndTimes) {
    ctrl.m_nGraphCount = 1;
    ctrl.m_nSignalCount = 2;
    AddSeries(u"Only");
    ctrl.AddSignal(MakeSignal(0, RGB(0, 0, 255), {{0, 0}, {600, 1}, {1200, 0xFB}}, kPrintT0));
    CGraphSignal* second = MakeSignal(0, RGB(255, 0, 255), {{0, 1}, {3600, 0}}, kPrintT0);
    second->SetName(u"AIS");
    second->m_nId = 1;
    ctrl.AddSignal(second);
    PrintOnePage();
    const CGraphSignal& g = *ctrl.m_pSignalList->GetHead();
    // Rows are placed from the raised bottom of the series, not from the page's. As y grows
    // upward, the second row lies 450 twips above the first.
    EXPECT_EQ(g.m_nPrintBottom, ctrl.m_rcPrint.bottom + 350);
    EXPECT_EQ(second->m_nPrintBottom, ctrl.m_rcPrint.bottom + 800);
    const std::string text = Text();
    EXPECT_NE(text.find("LOS"), std::string::npos);
    EXPECT_NE(text.find("AIS"), std::string::npos);
    EXPECT_NE(text.find("09:00"), std::string::npos) << "time labels under the last row";
    // The samples all fall on this day, so the string would be found if the rows printed dates.
    EXPECT_EQ(text.find("14.07.2026"), std::string::npos) << "state rows never show dates";
}

// A dense series (40 samples a device column at 600 dpi) prints as few
// column fills as the page has columns, at the heights and colours the bar
// of each sample had: 800 green in the first half, 200 red in the second.
TEST_F(GraphPrint, DenseSeriesPrintsPerDeviceColumn) {
    const int n = 150000;
    auto* s = new CGraphSeries;
    // With the threshold at 300, the value 800 comes out green and 200 red, which the colour check
    // at the end relies on.
    s->SetScale(0, 1000, 5);
    s->m_nThreshold = 300;
    s->m_strTitle = u"Dense";
    for (int i = 0; i < n; ++i) {
        const __time64_t t = kPrintT0 + i;
        // The 64-bit time is passed as its low and high halves. The value's high half is 0 here
        // because both values are small and positive.
        s->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), i < n / 2 ? 800 : 200, 0, i, i);
    }
    ctrl.AddSeries(s);
    ctrl.m_nGraphCount = 1;
    ctrl.m_nTimeSpan = n;
    PrintOnePage();
    // Twips to the printer's pixels (MM_TWIPS: y upward, origin unmoved).
    auto deviceX = [](int x) { return (int)std::lround(x * 600.0 / 1440.0); };
    auto deviceY = [](int y) { return (int)std::lround(-y * 600.0 / 1440.0); };
    const int left = deviceX(s->m_nPrintLeft), right = deviceX(s->m_nPrintLeft + s->m_nPrintPlotWidth);
    const int ph = s->m_nPrintPlotHeight;
    // The top of the scale, 1000, reaches only 19/20 of the plot height, so 800 stands at about 76
    // percent of it. The members used here are read after printing, which sets them.
    auto barTop = [&](int v) { return deviceY(s->m_nPrintBottom + v * (ph - ph / 20) / 1000); };
    std::map<int, std::pair<int, COLORREF>> columns; // x → highest top, colour there
    size_t bars = 0;
    for (const auto& c : calls) {
        // Merged columns are drawn in device pixels (MM_TEXT); whatever is drawn in twips is
        // passed over.
        if (c.mapMode != MM_TEXT || (c.op != tk::DrawOp::FillRect && c.op != tk::DrawOp::Rectangle)) continue;
        ++bars;
        // The right edge of a filled rectangle is not painted, hence the strict comparison.
        for (int x = c.points[0].x; x < c.points[1].x; ++x) {
            auto [it, added] = columns.try_emplace(x, c.points[0].y, c.brush.lbColor);
            // Device y grows downward, so the smaller y is the higher bar. Its colour is taken
            // along with it, because that is what shows at the top of the column.
            if (!added && c.points[0].y < it->second.first) it->second = {c.points[0].y, c.brush.lbColor};
        }
    }
    const size_t pageColumns = (size_t)(right - left);
    EXPECT_LE(bars, 2 * pageColumns) << "bounded by the columns, not the " << n << " samples";
    EXPECT_GE(columns.size(), pageColumns - 2);
    const int middle = (left + right) / 2;
    for (const auto& [x, top] : columns) {
        // The first bar, 3 twips wide, reaches 2 twips left of the plot.
        ASSERT_GE(x, deviceX(s->m_nPrintLeft - 2));
        ASSERT_LE(x, right);
        // Columns next to the middle may hold samples of both halves, so neither height nor colour
        // is certain there.
        if (std::abs(x - middle) < 2) continue;
        const bool first = x < middle;
        EXPECT_NEAR(top.first, barTop(first ? 800 : 200), 2) << "column " << x;
        EXPECT_EQ(top.second, first ? RGB(0, 255, 0) : RGB(255, 0, 0)) << "column " << x;
    }
}

// Passes v as two 32-bit halves, so the sign matters: -500 has a high half of 0xFFFFFFFF, while
// 0xFFFFFFFB given as a 64-bit number has 0 and stays positive. m_nPoints is kept equal to the
// number of points added.
void AddPoint(CGraphSeries& s, int x, int64_t v) {
    const __time64_t t = kPrintT0 + x;
    s.AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), (DWORD)v, (DWORD)((uint64_t)v >> 32), x, s.GetCount());
    s.m_nPoints = s.GetCount();
}

// The bars built per device column paint the pixels of every bar drawn in
// twips in order, whatever the kind, the colours, hatched missing values or
// wide bars among them.
TEST_F(GraphPrint, BarsPerDeviceColumnArePixelsOfEveryBarInOrder) {
    struct Case {
        const char* name;
        int kind;
        int minimum;
        unsigned span;
        std::function<void(CGraphSeries&)> fill;
    } cases[] = {
        {"kind 0 dense, missing values, time running back", 0, 0, 200000,
         [](CGraphSeries& s) {
             // A fixed seed gives the same samples on every run, so a difference in pixels can be
             // reproduced.
             std::mt19937 rng(5);
             // Sample 100000 is placed at second 99000, after one at 99999 and before one at
             // 100001: time runs back once and then forward again.
             for (int i = 0; i < 200000; ++i)
                 AddPoint(s, i == 100000 ? 99000 : i, i % 997 == 0 ? 0xFFFFFFFBLL : (int64_t)(rng() % 1001));
         }},
        {"kind 2 dense around the centre, 16- and 32-bit codes", 2, 0, 150000,
         [](CGraphSeries& s) {
             std::mt19937 rng(7);
             for (int i = 0; i < 300000; ++i) {
                 int64_t v = (int64_t)(rng() % 2001) - 1000;
                 // Gives -32768 to -32764. The next line is tested later and wins where both
                 // apply, which here is only at i = 0.
                 if (i % 499 == 0) v = -32768 + (int64_t)(rng() % 5);
                 if (i % 769 == 0) v = -2147483647;
                 // Two samples share each second, so 300000 samples fill the span of 150000.
                 AddPoint(s, i / 2, v);
             }
         }},
        {"kind 1, wide bars and wide hatched bars over dense ones", 1, 0, 3000,
         [](CGraphSeries& s) {
             std::mt19937 rng(9);
             for (int i = 0; i < 3000; ++i) {
                 // After the first 1000 samples, groups of 20 share one x and the groups lie 40
                 // seconds apart: i = 1019 is at 1000, i = 1020 at 1040. The last group is at
                 // 4960, past the span of 3000.
                 const int x = i < 1000 ? i : 1000 + (i - 1000) / 20 * 40;
                 // Before a jump a missing value makes a wide hatched bar.
                 const bool missing = i < 1000 ? i % 50 == 0 : i % 40 == 19;
                 AddPoint(s, x, missing ? 0xFFFFFFFFLL : (int64_t)(rng() % 1001));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctrl.m_pSeriesList->RemoveAll();
        auto* s = new CGraphSeries;
        s->m_nBarKind = c.kind;
        s->SetScale(c.minimum, 1000, 5);
        s->m_nThreshold = 400;
        s->m_strTitle = u"Dense";
        c.fill(*s);
        ctrl.AddSeries(s);
        ctrl.m_nGraphCount = 1;
        ctrl.m_nTimeSpan = c.span;
        // The same control and page are printed twice, with nothing changed but this flag, so a
        // differing pixel can come only from how the bars are built. Calls are recorded for the
        // first print alone, as only its number of fills is limited.
        ctrl.m_bLiteralBars = false;
        PageBitmap page(path_);
        std::vector<tk::DrawCall> fastCalls;
        const std::vector<uint32_t> fast = page.Print(ctrl, &fastCalls);
        ctrl.m_bLiteralBars = true;
        const std::vector<uint32_t> literal = page.Print(ctrl);
        // The comparison stops above the footer, whose text carries the current date.
        const size_t above = PageBitmap::kAboveFooter;
        size_t differ = 0, red = 0, green = 0, grey = 0;
        for (size_t i = 0; i < above; ++i) {
            differ += fast[i] != literal[i];
            const COLORREF p = PageBitmap::At(fast, (int)(i % PageBitmap::kW), (int)(i / PageBitmap::kW));
            red += p == graphtools::kRed;
            green += p == graphtools::kGreen;
            grey += p == graphtools::kGrey;
        }
        EXPECT_EQ(differ, 0u);
        // Two pages without bars would also be equal; these minimums make sure that each colour is
        // really on the page.
        EXPECT_GT(red, 1000u);
        EXPECT_GT(green, 1000u);
        EXPECT_GT(grey, 100u);
        size_t fills = 0;
        for (const auto& call : fastCalls)
            fills += call.mapMode == MM_TEXT &&
                     (call.op == tk::DrawOp::FillRect || call.op == tk::DrawOp::Rectangle);
        // For 200000 samples the limit is 29000 fills.
        EXPECT_LE(fills, (size_t)s->GetCount() / 8 + 4000) << "not a step per bar";
        // The series leaves the list before it is deleted, so the control holds no pointer to
        // freed memory.
        ctrl.m_pSeriesList->RemoveAll();
        delete s;
    }
}

// The printed bars in twips: x = left + (int)(offset × u) + 1, 3 wide below
// 3 twips of time, else (int)(d + 5.5); rising ones from base + h to base + 7
// and drawn up to x = left + plot width, hanging ones from base - 7 to
// base - h and drawn up to x - 1 = left + plot width; no same-x rule; on a
// two-sided series only the 16-bit codes are missing (hatched, upward).
TEST_F(GraphPrint, BarTwipsOfEachKind) {
    enum Look { Red, Green, Hatch };
    struct Bar {
        int second; // the sample whose x ends the bar
        int from;   // the sample it spans from (its x gives the width of kinds 1, 2)
        int height; // in value units above (>0) or below (<0) the minimum; 0: full plot height
        Look look;
    };
    struct Case {
        const char* name;
        int kind;
        unsigned span;
        std::vector<std::pair<int, int64_t>> points;
        std::vector<Bar> bars;
    } cases[] = {
        {"kind 0, wide seconds, two bars on one x",
         0,
         100,
         {{0, 0}, {10, 500}, {10, 300}, {20, 0xFFFFFFFBLL}, {99, 1000}},
         {{10, 10, 500, Green}, {10, 10, 300, Red}, {20, 20, 0, Hatch}, {99, 99, 1000, Green}}},
        {"kind 0, a second under 3 twips",
         0,
         100000,
         {{50, 700}, {99990, 20}, {100005, 30}},
         {{50, 50, 700, Green}, {99990, 99990, 20, Red}}},
        {"kind 1, the time since the sample before",
         1,
         100,
         {{0, 600}, {10, 200}, {30, 0}, {31, 5}},
         {{10, 0, 600, Green}, {30, 10, 200, Red}}},
        {"kind 2, both sides, codes, the right edge",
         2,
         100000,
         {{0, 300},
          {10, -500},
          {20, -32766},
          {30, -2147483646},
          {40, 0},
          {50, 700},
          {100005, -200},
          {100005, 0}},
         {{10, 0, 300, Red},
          {20, 10, -500, Red},
          {30, 20, -32766, Hatch},
          {40, 30, -1000000, Red},
          {100005, 100005, -200, Red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GetNext moves pos on before the series is deleted, and RemoveAll then drops the
        // pointers. Clearing at the start also covers a case that ended early.
        for (POSITION pos = ctrl.m_pSeriesList->GetHeadPosition(); pos;)
            delete ctrl.m_pSeriesList->GetNext(pos);
        ctrl.m_pSeriesList->RemoveAll();
        auto* s = new CGraphSeries;
        s->m_nBarKind = c.kind;
        s->SetScale(0, 1000, 5);
        s->m_nThreshold = 400;
        for (auto [x, v] : c.points)
            AddPoint(*s, x, v);
        ctrl.AddSeries(s);
        ctrl.m_nGraphCount = 1;
        ctrl.m_nTimeSpan = c.span;
        ctrl.m_bLiteralBars = true;
        // The number of bars is compared exactly, so no call of the case before may remain.
        calls.clear();
        PrintOnePage();
        const int left = s->m_nPrintLeft, base = s->m_nPrintBottom, ph = s->m_nPrintPlotHeight;
        const double u = (double)s->m_nPrintPlotWidth / c.span;
        // Twips per value unit. The two-sided kind leaves a tenth of the plot height free, the
        // others a twentieth.
        const double scale = (double)(ph - ph / (c.kind == 2 ? 10 : 20)) / 1000.0;
        std::vector<RECT> drawn;
        std::vector<Look> looks;
        for (const auto& call : calls) {
            if (call.op != tk::DrawOp::Rectangle || call.mapMode != MM_TWIPS) continue;
            const COLORREF b = call.brush.lbColor;
            // Other rectangles on the page are told apart from bars by their brush colour.
            if (b != graphtools::kRed && b != graphtools::kGreen && b != graphtools::kGrey) continue;
            drawn.push_back({call.points[0].x, call.points[0].y, call.points[1].x, call.points[1].y});
            // The hatch is tested first, since a hatched brush has a colour too.
            looks.push_back(call.brush.lbStyle == BS_HATCHED ? Hatch : b == graphtools::kRed ? Red : Green);
            EXPECT_EQ(call.pen.lopnColor, b);
        }
        // Must stop the test on a mismatch: the loop below uses one index for both lists.
        ASSERT_EQ(drawn.size(), c.bars.size());
        for (size_t i = 0; i < drawn.size(); ++i) {
            SCOPED_TRACE(i);
            const Bar& e = c.bars[i];
            const int x = left + (int)(e.second * u) + 1;
            const double d = (c.kind == 0 ? 1 : e.second - e.from) * u;
            // The width jumps at the limit: d = 2.9 gives 3, d = 3 gives (int)8.5 = 8. A bar
            // between two samples on one x has d = 0 and still gets 3.
            const int w = d < 3 ? 3 : (int)(d + 5.5);
            // A height of 0 stands for the full plot, and larger values are cut to it: -1000000
            // hangs down over the whole height. Rising bars are at least 4 twips high.
            int h = e.height == 0 ? ph : std::min(ph, (int)(std::abs(e.height) * scale));
            if (e.height > 0) h = std::max(h, 4);
            // The missing code -32766 is negative but drawn upward, and its size takes it to the
            // full height as well.
            const bool down = e.height < 0 && e.look != Hatch;
            EXPECT_EQ(looks[i], e.look);
            EXPECT_EQ(drawn[i].left, x - w);
            EXPECT_EQ(drawn[i].right, x);
            EXPECT_EQ(drawn[i].top, down ? base - 7 : base + h);
            EXPECT_EQ(drawn[i].bottom, down ? base - h : base + 7);
            // Second 100005 lies 5 seconds past the span, which is less than one twip on this
            // page. The cast drops that fraction, so x is left + plot width + 1: too far for a
            // rising bar, but still drawn for a hanging one.
            if (e.second >= 100000) {
                EXPECT_EQ(x - 1, left + s->m_nPrintPlotWidth) << "on the right edge";
            }
        }
    }
}

TEST_F(GraphPrint, NoRoomAsksAndLeavesThePageEmpty) {
    ctrl.m_nGraphCount = 10;
    for (int i = 0; i < 10; ++i)
        AddSeries(u"S");
    tk::MessageBoxSeen seen;
    // The answer has to be set before printing, because the message box opens during the print.
    // Its text and style are kept in seen.
    tk::AnswerMessageBox(IDOK, &seen);
    PrintOnePage();
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, u"Vous avez trop de graphes sélectionnés, plus de place pour l'impression!");
    // The low four bits of the style hold the button set; icon and other flags are left out.
    EXPECT_EQ(seen.style & 0xF, (UINT)MB_OK);
    EXPECT_TRUE(tk::TextsDrawn(calls).empty()) << "no footer either";
}

// The device map of a printed series holds each twip's device pixel, as
// converting the twip alone gives it, whatever the table's length.
TEST(GraphDeviceMap, EachTwipMapsAsItsOwnPointDoes) {
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    ::SetMapMode(mem, MM_TWIPS);
    ::SetViewportOrgEx(mem, 37, 1210, nullptr);
    CDC dc;
    // The CDC only borrows the handle. It is detached before DeleteDC, as the CDC would otherwise
    // delete it again when destroyed.
    dc.Attach(mem);
    struct Span {
        int from, to;
    };
    // The x tables have 1, 511, 512 and 7322 entries: a single twip, both sides of a power of two,
    // and a long one that crosses zero.
    for (const Span span : {Span{5, 5}, Span{-700, -190}, Span{-700, -189}, Span{-3000, 4321}}) {
        const GraphDeviceMap map = GraphDeviceMapOver(&dc, span.from, span.to, span.from - 11, span.to + 11, -900, 444);
        ASSERT_EQ(map.xs.size(), (size_t)(span.to - span.from + 1));
        // The y range is 11 twips longer at each end, so its table has 22 entries more than the x
        // table.
        ASSERT_EQ(map.ys.size(), (size_t)(span.to - span.from + 23));
        for (int x = span.from; x <= span.to; ++x) {
            // The other coordinate is the one given to GraphDeviceMapOver: y = -900 for the x
            // table, x = 444 for the y table.
            POINT p{x, -900};
            ::LPtoDP(mem, &p, 1);
            ASSERT_EQ(map.X(x), p.x) << "twip " << x;
        }
        for (int y = span.from - 11; y <= span.to + 11; ++y) {
            POINT p{444, y};
            ::LPtoDP(mem, &p, 1);
            ASSERT_EQ(map.Y(y), p.y) << "twip " << y;
        }
    }
    dc.Detach();
    ::DeleteDC(mem);
}

} // namespace
} // namespace graphtest
