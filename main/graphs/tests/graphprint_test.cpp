// The printed page of the graph control on a PDF printer: layout in twips
// (recorded calls), the texts on paper (pdftotext) and the page that has no
// room.
#include "graph_test_host.h"

#include "gdi/gdi_qx.h"

#include <afxext.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace graphtest {
namespace {

const __time64_t kPrintT0 = CTime(2026, 7, 14, 9, 0, 0).GetTime();

class GraphPrint : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        path_ = (std::filesystem::temp_directory_path() / ("mgraph_" + std::to_string(::getpid()) + ".pdf"))
                    .string();
        ctrl.m_nTimeSpan = 3600;
        ctrl.SetPrintTitle(u"Trace7");
    }
    void TearDown() override {
        std::error_code ec;
        if (!getenv("KEEP_PDF")) std::filesystem::remove(path_, ec);
        GraphTest::TearDown();
    }
    // One page, as the graph window prints it; the calls are kept.
    void PrintOnePage() { PrintPageToPdf(ctrl, path_, calls); }
    std::string Text() const { return PdfText(path_); }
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
    EXPECT_EQ(titleY[0] - titleY[1], 4780);
    EXPECT_EQ(titleY[1] - titleY[2], 4780);
    // The footer: version text at the left edge on the bottom, its line 50 above.
    const tk::DrawCall* version = nullptr;
    for (const auto& c : calls)
        if (c.op == tk::DrawOp::Text && c.text.find(u"Ver.:") != std::u16string::npos) version = &c;
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text.rfind(u"Quorix  Ver.: ", 0), 0u);
    EXPECT_EQ(version->points[0].x, 720);
    EXPECT_EQ(version->points[0].y, -15120);
    EXPECT_EQ(version->mapMode, MM_TWIPS);
    const CTime now = CTime::GetCurrentTime();
    CString right;
    right.Format(u"Trace7  /  %.2d.%.2d.%.2d, ", now.GetDay(), now.GetMonth(), now.GetYear());
    bool titled = false;
    for (const auto& c : calls)
        titled |= c.op == tk::DrawOp::Text && c.text.rfind((LPCWSTR)right, 0) == 0;
    EXPECT_TRUE(titled) << "print title and date, right";
    bool footerLine = false;
    for (const auto& c : calls)
        footerLine |= c.op == tk::DrawOp::LineTo && c.points[0].y == -15070 && c.points[1].y == -15070 &&
                      c.points[0].x == 720 && c.points[1].x == 10800;
    EXPECT_TRUE(footerLine);
    const std::string text = Text();
    for (const char* word : {"Alpha", "Beta", "Gamma", "-1-", "Trace7", "Ver.: 0.00.000000"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

TEST_F(GraphPrint, OneSeriesIsCappedAndRaisesTheBottom) {
    ctrl.m_nGraphCount = 1;
    AddSeries(u"Only");
    PrintOnePage();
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
    EXPECT_EQ(g.m_nPrintBottom, ctrl.m_rcPrint.bottom + 350);
    EXPECT_EQ(second->m_nPrintBottom, ctrl.m_rcPrint.bottom + 800);
    const std::string text = Text();
    EXPECT_NE(text.find("LOS"), std::string::npos);
    EXPECT_NE(text.find("AIS"), std::string::npos);
    EXPECT_NE(text.find("09:00"), std::string::npos) << "time labels under the last row";
    EXPECT_EQ(text.find("14.07.2026"), std::string::npos) << "state rows never show dates";
}

// A dense series (40 samples a device column at 600 dpi) prints as few
// column fills as the page has columns, at the heights and colours the bar
// of each sample had: 800 green in the first half, 200 red in the second.
TEST_F(GraphPrint, DenseSeriesPrintsPerDeviceColumn) {
    const int n = 150000;
    auto* s = new CGraphSeries;
    s->SetScale(0, 1000, 5);
    s->m_nThreshold = 300;
    s->m_strTitle = u"Dense";
    for (int i = 0; i < n; ++i) {
        const __time64_t t = kPrintT0 + i;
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
    auto barTop = [&](int v) { return deviceY(s->m_nPrintBottom + v * (ph - ph / 20) / 1000); };
    std::map<int, std::pair<int, COLORREF>> columns; // x → highest top, colour there
    size_t bars = 0;
    for (const auto& c : calls) {
        if (c.mapMode != MM_TEXT || (c.op != tk::DrawOp::FillRect && c.op != tk::DrawOp::Rectangle)) continue;
        ++bars;
        for (int x = c.points[0].x; x < c.points[1].x; ++x) {
            auto [it, added] = columns.try_emplace(x, c.points[0].y, c.brush.lbColor);
            if (!added && c.points[0].y < it->second.first) it->second = {c.points[0].y, c.brush.lbColor};
        }
    }
    const size_t pageColumns = (size_t)(right - left);
    EXPECT_LE(bars, 2 * pageColumns) << "bounded by the columns, not the " << n << " samples";
    EXPECT_GE(columns.size(), pageColumns - 2);
    const int middle = (left + right) / 2;
    for (const auto& [x, top] : columns) {
        ASSERT_GT(x, left);
        ASSERT_LE(x, right);
        if (std::abs(x - middle) < 2) continue;
        const bool first = x < middle;
        EXPECT_NEAR(top.first, barTop(first ? 800 : 200), 2) << "column " << x;
        EXPECT_EQ(top.second, first ? RGB(0, 255, 0) : RGB(255, 0, 0)) << "column " << x;
    }
}

TEST_F(GraphPrint, NoRoomAsksAndLeavesThePageEmpty) {
    ctrl.m_nGraphCount = 10;
    for (int i = 0; i < 10; ++i)
        AddSeries(u"S");
    tk::MessageBoxSeen seen;
    tk::AnswerMessageBox(IDOK, &seen);
    PrintOnePage();
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, u"Vous avez trop de graphes sélectionnés, plus de place pour l'impression!");
    EXPECT_EQ(seen.style & 0xF, (UINT)MB_OK);
    EXPECT_TRUE(tk::TextsDrawn(calls).empty()) << "no footer either";
}

} // namespace
} // namespace graphtest
