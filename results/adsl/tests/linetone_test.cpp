// The HLOG and QLN per-tone pages through the test host: grid pairs, graph
// points and attributes, averages, a click on the graph and on a grid cell,
// and the records' columns of the CSV tone table.
#include "adsl_host.h"

#include "adslresource.h"
#include "linetonepage.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace linetone_test {
namespace {

namespace tk = qx::testkit;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Row = std::vector<std::u16string>;

// A type-147 body: tone index i holds raw 10 * (i % 50) (6.0 dB down to
// -43.0 dB), no value where noValue says so.
Bytes Hlog147(bool tones512, BYTE firstDs, const std::function<bool(size_t)>& noValue = nullptr) {
    Bytes body(4 + 1024, 0);
    body[0] = 1;
    body[1] = tones512 ? 1 : 0;
    body[3] = firstDs;
    for (size_t i = 0; i < 512; ++i)
        PutLittleW(body, 4 + 2 * i, (noValue && noValue(i)) ? 1023 : WORD(10 * (i % 50)));
    return body;
}

class AdslHlogPage : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    CAdslHlogGraph* Open(WORD type, const Bytes& body) {
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        return dynamic_cast<CAdslHlogGraph*>(SelectInGroup(u"Line Result", type));
    }
};

TEST_P(AdslHlogPage, GridPointsAndAverages) {
    CAdslHlogGraph* page = Open(147, Hlog147(true, 32, [](size_t i) { return i == 40; }));
    ASSERT_NE(page, nullptr);
    const auto rows = GridTexts(PageGrid(page, IDC_ADSL_LINE_TONE_GRID));
    ASSERT_EQ(rows.size(), 129u);
    EXPECT_EQ(rows[0], (Row{u"Tone", u"dB", u"Tone", u"dB", u"Tone", u"dB", u"Tone", u"dB"}));
    EXPECT_EQ(rows[1], (Row{u"1", u"6.0", u"129", u"-22.0", u"257", u"0.0", u"385", u"-28.0"}));
    EXPECT_EQ(rows[41][1], u"---");
    EXPECT_EQ(page->m_strDsLabel, CString(u"HLOG avg. value Downstream Tone  33 - 256:"));
    const GraphSeries& points = page->m_Graph.m_aLines[0];
    ASSERT_EQ(points.GetSize(), 512);
    EXPECT_EQ(points[31].nAttribute, 0u);
    EXPECT_EQ(points[32].nAttribute, 1u);
    EXPECT_EQ(points[0].nValue, 105u);
    EXPECT_EQ(points[13].nValue, 92u); // -7.0 dB
    EXPECT_EQ(points[40].nValue, 0xFFFFFFFFu);
    EXPECT_EQ(points[40].nAttribute, 4u);
    // Upstream 0 to 31: raws 0 to 310, mean 155: 6 - 15.5.
    EXPECT_EQ(page->m_strAvgUs, CString(u"-9.50 dB"));
    EXPECT_FALSE(page->m_strAvgDs1.IsEmpty());
    EXPECT_NE(page->m_strAvgDs2, CString(u"---"));
}

TEST_P(AdslHlogPage, MissingValuesAndForeignRecords) {
    // Every downstream tone of a 256-tone record without a value.
    CAdslHlogGraph* page = Open(147, Hlog147(false, 32, [](size_t i) { return i >= 32; }));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_LINE_TONE_GRID)).size(), 65u);
    EXPECT_EQ(page->m_strAvgDs1, CString(u"---"));
    EXPECT_EQ(page->m_strAvgDs2, CString(u"---"));
    EXPECT_NE(page->m_strAvgUs, CString(u"---"));

    // No values (bValid 0) and a flagged record: tone numbers only.
    Bytes invalid = Hlog147(true, 32);
    invalid[0] = 0;
    for (WORD type : {WORD(147), WORD(0x8000 | 147)}) {
        SCOPED_TRACE(type);
        page = Open(type, invalid);
        ASSERT_NE(page, nullptr);
        const auto rows = GridTexts(PageGrid(page, IDC_ADSL_LINE_TONE_GRID));
        ASSERT_EQ(rows.size(), type == 147 ? 129u : 65u);
        EXPECT_EQ(rows[1][1], u"");
        EXPECT_EQ(page->m_Graph.m_aLines[0].GetSize(), 0);
        EXPECT_TRUE(page->m_strDsLabel.IsEmpty());
        EXPECT_TRUE(page->m_strAvgUs.IsEmpty());
    }
}

TEST_P(AdslHlogPage, ClickOnAGridCellAndOnTheGraph) {
    CAdslHlogGraph* page = Open(147, Hlog147(false, 32));
    ASSERT_NE(page, nullptr);
    auto shown = [page](int id) {
        CString text;
        if (CWnd* item = page->GetDlgItem(id)) item->GetWindowText(text);
        return text;
    };
    // The value cell of row 2 in the second pair: tone 66.
    CSpreadSheet* grid = PageGrid(page, IDC_ADSL_LINE_TONE_GRID);
    ASSERT_NE(grid, nullptr);
    CRect cell;
    ASSERT_TRUE(grid->GetCellRect(2, 3, &cell));
    ASSERT_TRUE(tk::ClickAt(grid->GetSafeHwnd(), cell.CenterPoint().x, cell.CenterPoint().y));
    tk::Pump();
    EXPECT_EQ(page->m_strTone, CString(u"66"));
    EXPECT_EQ(page->m_strKHz, CString(u"284.6250"));
    EXPECT_EQ(shown(IDC_ADSL_TONE), CString(u"66"));

    // The heading row counts as row 1: the third pair's heading gives 129.
    ASSERT_TRUE(grid->GetCellRect(0, 5, &cell));
    ASSERT_TRUE(tk::ClickAt(grid->GetSafeHwnd(), cell.CenterPoint().x, cell.CenterPoint().y));
    tk::Pump();
    EXPECT_EQ(page->m_strTone, CString(u"129"));

    // The graph lays its x step out when it paints.
    page->m_Graph.Invalidate();
    page->m_Graph.UpdateWindow();
    CGraphicLine& graph = page->m_Graph;
    ASSERT_GT(graph.m_fXStep, 0.0f);
    const int x = adsltest::PointOnPage(*page, graph, graph.m_nPlotLeft, graph.m_fXStep, 100 - 1);
    ASSERT_TRUE(tk::ClickAt(page->GetSafeHwnd(), x, 5));
    tk::Pump();
    EXPECT_EQ(page->m_strTone, CString(u"100"));
    EXPECT_EQ(page->m_strKHz, CString(u"431.2500"));
    EXPECT_EQ(shown(IDC_ADSL_TONE_KHZ), CString(u"431.2500"));
    EXPECT_EQ(grid->GetFocusCell().row, 36);
    EXPECT_EQ(grid->GetFocusCell().col, 3);

    // A click left of tone 1 changes nothing.
    ASSERT_TRUE(tk::ClickAt(page->GetSafeHwnd(),
                            adsltest::PointOnPage(*page, graph, graph.m_nPlotLeft, graph.m_fXStep, 0) -
                                int(graph.m_fXStep) - 2,
                            5));
    tk::Pump();
    EXPECT_EQ(page->m_strTone, CString(u"100"));
}

// The tone table of a protocol with a common record of 512 tones gets the
// HLOG column; a flagged HLOG record adds none.
TEST_P(AdslHlogPage, ToneTableColumn) {
    const int version = GetParam();
    ASSERT_NE(OpenProtocol(version, {Rec(version, 406, adsltest::ToneCountRecord(13)),
                                     Rec(version, 147, Hlog147(false, 32)),
                                     Rec(version, 0x8000 | 147, Hlog147(true, 32))}),
              nullptr);
    const auto ton = adsltest::ToneTable(ExportCsv(), u"Ton;HLOG/Tone;");
    ASSERT_EQ(ton.size(), 513u);
    EXPECT_EQ(ton[1], u"1;6,0;");
    EXPECT_EQ(ton[14], u"14;-7,0;");
    EXPECT_EQ(ton[257], u"257;;");
    EXPECT_EQ(ton[512], u"512;;");
}

// QLN: type 110 has no upstream tones and no export; 150 switches at its
// first downstream tone.
TEST_P(AdslHlogPage, QlnPages) {
    const int version = GetParam();
    struct Case {
        WORD type;
        UINT attribute0, attribute40;
    } cases[] = {{110, 1, 1}, {150, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes body(4 + 512, 0);
        body[0] = 1;
        body[1] = 0;
        const size_t values = c.type == 150 ? 4 : 3;
        for (size_t i = 0; i < 256; ++i)
            body[values + i] = i < 128 ? 1 : 255;
        if (c.type == 150) body[3] = 32; // first downstream tone
        ASSERT_NE(OpenProtocol(version, {Rec(version, c.type, body)}), nullptr);
        auto* page = dynamic_cast<CAdslQlnGraph*>(SelectInGroup(u"Line Result", c.type));
        ASSERT_NE(page, nullptr);
        const auto rows = GridTexts(PageGrid(page, IDC_ADSL_LINE_TONE_GRID));
        ASSERT_EQ(rows.size(), 65u);
        EXPECT_EQ(rows[0][1], u"dBm/Hz");
        EXPECT_EQ(rows[1][1], u"-23.5");
        EXPECT_EQ(rows[1][7], u"---"); // tone 193
        const GraphSeries& points = page->m_Graph.m_aLines[0];
        ASSERT_EQ(points.GetSize(), 256);
        EXPECT_EQ(points[0].nAttribute, c.attribute0);
        EXPECT_EQ(points[40].nAttribute, c.attribute40);
        EXPECT_EQ(points[200].nAttribute, 4u);
        EXPECT_EQ(points[1].nValue, 127u); // (255 - 1) / 2
        EXPECT_EQ(page->m_strAvgDs2, CString(u"---"));
        EXPECT_FALSE(page->m_strAvgDs1.IsEmpty());
        EXPECT_NE(page->m_strAvgDs1.Find(u"dBm/Hz"), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, AdslHlogPage, ::testing::Values(5, 6));

} // namespace
} // namespace linetone_test
