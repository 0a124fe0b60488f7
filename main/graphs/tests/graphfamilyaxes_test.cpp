// The counter graphs' own axes: the S2M and IPTV screen axes (pixels and
// labels), the printed axes of Sarnic, S2M and IPTV and the IPTV page
// (pdftotext and the recorded calls).
#include "graph_family_controls.h"
#include "graph_test_host.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace graphtest {
namespace graphfamilyaxes_test {
namespace {

// Checks how the axes of several control families differ on screen and on the printed page, and
// where the printed footer stays. A test calls Control() first, which builds and configures one
// family's control, then Show() or Print(), because layout values such as m_nBottom and
// m_nPrintLeft are read back after drawing. Screen checks use pixels and recorded text calls;
// print checks use recorded calls and the text of the PDF at path_. The fixture holds one control
// and one PDF path, so results are read before the next control is built.
const __time64_t kT0 = CTime(2026, 7, 14, 9, 0, 0).GetTime();

class FamilyAxes : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        // The process id keeps test processes that run at the same time from writing to the same
        // PDF.
        path_ =
            (std::filesystem::temp_directory_path() / ("mgraphaxes_" + std::to_string(::getpid()) + ".pdf"))
                .string();
    }
    void TearDown() override {
        // With an error code, remove() reports a failure here instead of throwing, so the base
        // TearDown still runs. Setting KEEP_PDF, even to an empty value, keeps the file.
        std::error_code ec;
        if (!getenv("KEEP_PDF")) std::filesystem::remove(path_, ec);
        GraphTest::TearDown();
    }
    // A family's control as the graph window configures it, with the series
    // a counter view builds: the CC error axis (tenths of a percent).
    CGraphCtrl& Control(Family f, unsigned span, int series = 1) {
        // This frees the control of the previous call; references to it and pointers to its series
        // must not be used afterwards.
        family_ = MakeControl(f);
        CGraphCtrl& c = *family_;
        c.SetTickLabelAngle(0);
        c.SetXAxisTitle(u"Time");
        c.SetYAxisTitle(u"Errors");
        c.SetGridLines(TRUE);
        c.m_nTimeSpan = span;
        c.m_nGraphCount = series;
        c.SetPrintTitle(u"Trace7");
        for (int i = 0; i < series; ++i) {
            // The first sample lies at kT0, which makes 09:00 the first time label; the second
            // lies at the end of the span.
            CGraphSeries* s = MakeSeries(0, 0, 100, 0, {{0, 20}, {(int)span, 40}}, kT0);
            s->m_strTitle = u"CC error (%)";
            // Divisor 10: where a family divides its labels, the tick at 20 reads 2.00, otherwise
            // 20.
            s->SetLabelScale(0, 10);
            s->m_nId = 12 + i;
            c.AddSeries(s);
        }
        return c;
    }
    void Show(CGraphCtrl& c) {
        Host(600, 400);
        // Must come before Repaint(), so that the window paints this control and not the fixture's
        // own ctrl.
        host.ctrl = &c;
        Repaint();
    }
    std::vector<tk::DrawCall> Print(CGraphCtrl& c) {
        std::vector<tk::DrawCall> calls;
        PrintPageToPdf(c, path_, calls);
        return calls;
    }
    // Escapement is in tenths of a degree: 900 reads upward, 2700 downward, 0 level. The result
    // points into calls, so the vector must outlive it; null means no such text.
    static const tk::DrawCall* TextCall(const std::vector<tk::DrawCall>& calls, const std::u16string& text,
                                        int escapement) {
        for (const auto& c : calls)
            if (c.op == tk::DrawOp::Text && c.text == text && c.font.lfEscapement == escapement) return &c;
        return nullptr;
    }
    static bool Has(const std::vector<std::u16string>& texts, const std::u16string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }

    std::unique_ptr<CGraphCtrl> family_;
    std::string path_;
};

TEST_F(FamilyAxes, S2mAndIpTvScreenAxesDifferInPenTitleAndLabels) {
    struct Case {
        Family family;
        int axisColumns;       // black pixels across the value axis
        const char16_t* title; // written upright at x = 7
        const char16_t* tick1; // the first tick's value label
        bool dates;            // time labels of a span beyond a day
    } cases[] = {
        {Family::Base, 1, u"Errors", u"2.00", true},
        {Family::L1, 2, u"Errors", u"20", true},
        {Family::IpTv, 1, u"CC error (%)", u"2.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.family);
        // 100000 s is more than the 86400 s of a day, the limit beyond which time labels can carry
        // the date.
        CGraphCtrl& ctrl = Control(c.family, 100000);
        if (c.family == Family::Base) ctrl.m_pSeriesList->GetHead()->m_strYTitle = u"Errors";
        Show(ctrl);
        const CGraphSeries& s = *ctrl.m_pSeriesList->GetHead();
        {
            Pixels px(host.m_hWnd);
            // Half way between the ticks of 0 and 20: only the axis is there.
            const int y = s.m_nBottom - (s.m_nPlotHeight - s.m_nPlotHeight / 20) / 10;
            // One pixel row across seven columns, so the black count is the pen width. For a plot
            // height of 360 the row lies (360 - 18) / 10 = 34 above the base line, half the tick
            // distance of 68.4.
            EXPECT_EQ(px.Count(s.m_nLeft - 3, y, s.m_nLeft + 4, y + 1, graphtools::kBlack), c.axisColumns);
        }
        const auto calls = tk::RecordPaint(host.m_hWnd);
        const tk::DrawCall* title = TextCall(calls, c.title, 900);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->points[0].x, 7);
        const auto texts = tk::TextsDrawn(calls);
        EXPECT_TRUE(Has(texts, c.tick1));
        EXPECT_TRUE(Has(texts, c.dates ? u"14.07.2026 09:00" : u"09:00"));
        // Has() compares whole strings, so the 09:00 inside a dated label does not count as a
        // match.
        EXPECT_FALSE(Has(texts, c.dates ? u"09:00" : u"14.07.2026 09:00"));
        // host.ctrl still points to this control, which the next Control() frees, so the window
        // goes first.
        host.DestroyWindow();
    }
}

TEST_F(FamilyAxes, S2mScreenTimeLabelsGiveWayToShownStateRows) {
    // A row in the list but none counted as shown leaves the labels to the
    // last value graph.
    for (int shown : {1, 0}) {
        SCOPED_TRACE(shown);
        CGraphCtrl& ctrl = Control(Family::L1, 600);
        ctrl.AddSignal(MakeSignal(0, RGB(0, 0, 255), {{0, 1}, {600, 0}}, kT0));
        ctrl.m_nSignalCount = shown;
        Show(ctrl);
        const int labelTop = ctrl.m_pSeriesList->GetHead()->m_nBottom + 4;
        int underSeries = 0;
        // Counts labels of the form 09:00:00, the format with seconds used for a span as short as
        // 600 s. The fixed y leaves out labels written under the state row.
        for (const auto& c : tk::RecordPaint(host.m_hWnd))
            underSeries += c.op == tk::DrawOp::Text && c.points[0].y == labelTop && c.text.size() == 8 &&
                           c.text[2] == u':' && c.text[5] == u':';
        if (shown)
            EXPECT_EQ(underSeries, 0);
        else
            EXPECT_GT(underSeries, 1);
        host.DestroyWindow();
    }
}

TEST_F(FamilyAxes, PrintedAxesLabelEveryValueGraphUndivided) {
    struct Case {
        Family family;
        bool timeTitle;
    } cases[] = {{Family::Sarnic, true}, {Family::L1, true}, {Family::IpTv, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.family);
        CGraphCtrl& ctrl = Control(c.family, 3600, 2);
        const auto calls = Print(ctrl);
        const std::u16string title = c.family == Family::IpTv ? u"CC error (%)" : u"Errors";
        int titles = 0;
        for (const auto& call : calls)
            if (call.op == tk::DrawOp::Text && call.text == title && call.font.lfEscapement == 2700) {
                ++titles;
                EXPECT_EQ(call.points[0].x, 730);
            }
        EXPECT_EQ(titles, 2) << "a vertical title at each value graph";
        const std::string text = PdfText(path_);
        EXPECT_EQ(text.find("Time") != std::string::npos, c.timeTitle);
        EXPECT_EQ(text.find("2.00"), std::string::npos) << "printed value labels are undivided";
        EXPECT_NE(TextCall(calls, u"20", 0), nullptr);
        EXPECT_NE(TextCall(calls, u"100", 0), nullptr);
        // 12 intervals under both value graphs: 09:00 ... 10:00 twice.
        int first = 0, last = 0;
        // Both graphs start at 09:00 and end 3600 s later; 12 intervals of 300 s put the second
        // label at 09:05.
        for (const auto& call : calls)
            if (call.op == tk::DrawOp::Text) {
                first += call.text == u"09:00";
                last += call.text == u"10:00";
            }
        EXPECT_EQ(first, 2);
        EXPECT_EQ(last, 2);
        EXPECT_NE(TextCall(calls, u"09:05", 0), nullptr) << "five minutes an interval";
    }
}

TEST_F(FamilyAxes, IpTvPageReservesTheUndividedMaximumAndKeepsItsFooterDown) {
    int left[2] = {};
    const Family families[] = {Family::Base, Family::IpTv};
    for (int i = 0; i < 2; ++i) {
        CGraphCtrl& ctrl = Control(families[i], 3600);
        const auto calls = Print(ctrl);
        // Copied now, because the next round frees this series.
        left[i] = ctrl.m_pSeriesList->GetHead()->m_nPrintLeft;
        // y falls down the page: the plot area ends at -6280, while the footer must stay at the
        // page bottom, -15120.
        EXPECT_EQ(ctrl.m_rcPrint.bottom, -720 - 5560) << "one graph raises the bottom";
        const tk::DrawCall* version = nullptr;
        for (const auto& c : calls)
            if (c.op == tk::DrawOp::Text && c.text.find(u"Ver.:") != std::u16string::npos) version = &c;
        ASSERT_NE(version, nullptr);
        EXPECT_EQ(version->points[0].y, -15120);
        EXPECT_EQ(ctrl.m_nPageBottom, -15120);
        const std::string text = PdfText(path_);
        for (const char* word : {"-1-", "Trace7", "Ver.:"})
            EXPECT_NE(text.find(word), std::string::npos) << word;
    }
    // "100.00" against "100": three characters less room.
    EXPECT_LT(left[1], left[0]);
}

} // namespace
} // namespace graphfamilyaxes_test
} // namespace graphtest
