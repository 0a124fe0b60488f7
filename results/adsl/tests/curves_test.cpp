// The bits and SNR curve pages: minimum, current and maximum curves by the
// record's flags, the bits page's bands and attribute marks, readouts after
// real clicks and Ctrl+Left/Right through the group, the check boxes, and
// the three tone-table columns of each record.
#include "../../linequal/tests/linequal_host.h"
#include "adsl_host.h"

#include "adslresource.h"
#include "bandplan.h"
#include "curvepage.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace curves_test {
namespace {

namespace tk = qx::testkit;
using viewerhost::Bytes;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// A type-517 body: export flag, mode, split, flags; current bits 1 on even
// and 2 on odd tone indexes, maximum 3 and 4, minimum 0 and 1.
Bytes Bits517(BYTE exportFlag, BYTE mode, BYTE split, BYTE flags) {
    Bytes body(5 + 3 * 256, 0);
    body[1] = exportFlag;
    body[2] = mode;
    body[3] = split;
    body[4] = flags;
    for (size_t i = 0; i < 256; ++i) {
        body[5 + i] = 0x21;
        body[261 + i] = 0x43;
        body[517 + i] = 0x10;
    }
    return body;
}

// A type-518 body: current 65535 on index 0 and 12.34 dB elsewhere, maximum
// 50 dB, minimum 0 dB.
Bytes Snr518(BYTE exportFlag, BYTE mode, BYTE flags) {
    Bytes body(4 + 3 * 1024, 0);
    body[1] = exportFlag;
    body[2] = mode;
    body[3] = flags;
    for (size_t i = 0; i < 512; ++i) {
        PutLittleW(body, 4 + 2 * i, WORD(i == 0 ? 65535 : i == 1 ? 9600 : 1234));
        PutLittleW(body, 1028 + 2 * i, 5000);
    }
    return body;
}

// A type-485 body: current raw 63 (-0.5 dB), 64 (0 dB), 255 (no value) on
// the first three indexes and 100 (18 dB) after; maximum 255, minimum 0
// (-32 dB).
Bytes Snr485(BYTE exportFlag, BYTE mode, BYTE flags) {
    Bytes body(4 + 3 * 512, 0);
    body[1] = exportFlag;
    body[2] = mode;
    body[3] = flags;
    for (size_t i = 0; i < 512; ++i) {
        body[4 + i] = BYTE(i == 0 ? 63 : i == 1 ? 64 : i == 2 ? 255 : 100);
        body[516 + i] = 255;
    }
    return body;
}

class AdslCurvePages : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    CParLineResult* OpenGroup(const std::vector<Bytes>& records) {
        if (!OpenProtocol(GetParam(), records)) return nullptr;
        return dynamic_cast<CParLineResult*>(SelectTab(u"Line Result"));
    }
    Bytes Record(WORD type, const Bytes& body) const { return Rec(GetParam(), type, body); }
    // Clicks the graph on the bar of tone t.
    static void ClickTone(CAdslCurvePage* page, int tone) {
        CADSLGraphic& g = page->m_Graph;
        const int x = adsltest::PointOnPage(*page, g, g.m_nPlotLeft, g.m_fXStep, tone - 1);
        tk::ClickAt(page->GetSafeHwnd(), x, page->m_rcGraph.CenterPoint().y);
        tk::Pump();
    }
};

TEST_P(AdslCurvePages, BitsCurvesMarksReadoutsAndSteps) {
    CParLineResult* group = OpenGroup({Record(517, Bits517(0, 3, 0, 3))});
    ASSERT_NE(group, nullptr);
    auto* page = adsltest::ShowGroupPage<CAdslBits>(group);
    ASSERT_NE(page, nullptr);
    const CADSLGraphic& graph = page->m_Graph;
    EXPECT_EQ(graph.m_nTones, 256u);
    EXPECT_EQ(graph.m_nSeriesCount, 3);
    EXPECT_FALSE(graph.m_bBars[2]);
    for (int s = 0; s < 3; ++s)
        ASSERT_EQ(graph.m_aSeries[s].GetSize(), 256) << s;
    // Mode 3: tones 16 and 64 carry attribute 2 on every curve; elsewhere
    // the current curve follows the marks, maximum and minimum keep 11, 8.
    struct Mark {
        int index;
        UINT max, cur, min;
    } marks[] = {{0, 11, 0, 8},  {16, 2, 2, 2}, {17, 11, 0, 8}, {32, 11, 0, 8},
                 {33, 11, 1, 8}, {64, 2, 2, 2}, {65, 11, 1, 8}, {255, 11, 1, 8}};
    for (const Mark& m : marks) {
        EXPECT_EQ(graph.m_aSeries[0][m.index].nAttribute, m.max) << m.index;
        EXPECT_EQ(graph.m_aSeries[1][m.index].nAttribute, m.cur) << m.index;
        EXPECT_EQ(graph.m_aSeries[2][m.index].nAttribute, m.min) << m.index;
    }
    EXPECT_EQ(graph.m_aSeries[0][1].nValue, 4u);
    EXPECT_EQ(graph.m_aSeries[1][1].nValue, 2u);
    EXPECT_EQ(graph.m_aSeries[2][1].nValue, 1u);
    EXPECT_EQ(graph.m_aBands[0].nFirst, 6u);
    EXPECT_EQ(graph.m_aBands[1].nFirst, 33u);
    EXPECT_EQ(graph.m_aBands[1].nLast, 256u);
    EXPECT_EQ(graph.m_aBands[1].crColour, kAdslReceiveBlue);
    EXPECT_EQ(PageText(page, IDC_ADSL_BAND_RECEIVE), CString(u"Receive range as ANSI T1.413"));
    EXPECT_EQ(PageText(page, IDC_ADSL_BAND_TRANSMISSION), CString(u"Transmission range as ANSI T1.413"));
    EXPECT_TRUE(PageVisible(page, IDC_ADSL_BAND_HANDSHAKE));
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_CUR_LABEL), CString(u"Cur. Bits:"));
    for (int id : {IDC_ADSL_CURVES_SHOW_CUR, IDC_ADSL_CURVES_SHOW_MAX, IDC_ADSL_CURVES_SHOW_MIN})
        EXPECT_EQ(tk::CheckState(page->GetDlgItem(id)->GetSafeHwnd()), BST_CHECKED) << id;

    ClickTone(page, 10);
    EXPECT_EQ(page->m_nCursor, 10u);
    EXPECT_EQ(PageText(page, IDC_ADSL_TONE), CString(u"10"));
    EXPECT_EQ(PageText(page, IDC_ADSL_TONE_KHZ), CString(u"43.1250"));
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_MAX), CString(u"4"));
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_CUR), CString(u"2"));
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_MIN), CString(u"1"));
    // Left of tone 1 and right of the last tone nothing changes.
    ClickTone(page, 0);
    ClickTone(page, 257);
    EXPECT_EQ(page->m_nCursor, 10u);

    group->StepCursorRight();
    EXPECT_EQ(page->m_nCursor, 11u);
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_CUR), CString(u"1"));
    group->StepCursorLeft();
    group->StepCursorLeft();
    EXPECT_EQ(page->m_nCursor, 9u);
    ClickTone(page, 1);
    page->StepCursorLeft();
    EXPECT_EQ(page->m_nCursor, 1u);
    ClickTone(page, 256);
    page->StepCursorRight();
    EXPECT_EQ(page->m_nCursor, 256u);

    // The check boxes hide and show their curves.
    CWnd* showMax = page->GetDlgItem(IDC_ADSL_CURVES_SHOW_MAX);
    ASSERT_TRUE(tk::Click(showMax->GetSafeHwnd()));
    tk::Pump();
    EXPECT_FALSE(graph.m_bShow[0]);
    EXPECT_TRUE(graph.m_bShow[1]);
    ASSERT_TRUE(tk::Click(page->GetDlgItem(IDC_ADSL_CURVES_SHOW_CUR)->GetSafeHwnd()));
    tk::Pump();
    EXPECT_FALSE(graph.m_bShow[1]);
    ASSERT_TRUE(tk::Click(showMax->GetSafeHwnd()));
    tk::Pump();
    EXPECT_TRUE(graph.m_bShow[0]);
}

// The bits page as rendered: with every curve hidden the graph still shows
// its two hatched ranges in their colours, and the legend samples stand
// beside the check boxes in the curves' colours.
TEST_P(AdslCurvePages, BitsPageRendersBandsAndLegendSamples) {
    CParLineResult* group = OpenGroup({Record(517, Bits517(0, 3, 0, 3))});
    ASSERT_NE(group, nullptr);
    auto* page = adsltest::ShowGroupPage<CAdslBits>(group);
    ASSERT_NE(page, nullptr);
    for (int id : {IDC_ADSL_CURVES_SHOW_CUR, IDC_ADSL_CURVES_SHOW_MAX, IDC_ADSL_CURVES_SHOW_MIN})
        ::SendMessage(page->GetDlgItem(id)->GetSafeHwnd(), BM_CLICK, 0, 0);
    tk::Pump();
    ASSERT_FALSE(page->m_Graph.m_bShow[0] || page->m_Graph.m_bShow[1] || page->m_Graph.m_bShow[2]);
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const std::filesystem::path png = tmp / "adsl_bits.png";
    ASSERT_TRUE(tk::RenderToPng(page->GetSafeHwnd(), png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    const HWND graph = page->m_Graph.GetSafeHwnd();
    EXPECT_TRUE(lqtest::RendersColour(graph, kAdslTransmissionGreen)) << "transmission range";
    EXPECT_TRUE(lqtest::RendersColour(graph, kAdslReceiveBlue)) << "receive range";

    const HWND hwnd = page->GetSafeHwnd();
    const CRect& cur = page->m_rcCheck[0];
    const CRect& max = page->m_rcCheck[1];
    const CRect& min = page->m_rcCheck[2];
    struct Sample {
        int x, y;
        COLORREF colour;
    } samples[] = {{cur.right + 8, cur.bottom - 7, kAdslTransmissionGreen},
                   {cur.right + 20, cur.bottom - 7, kAdslReceiveBlue},
                   {max.right + 14, max.bottom - 7, RGB(226, 0, 116)},
                   {min.right + 16, min.bottom - 7, RGB(150, 150, 255)}};
    for (const Sample& s : samples)
        EXPECT_EQ(tk::PixelAt(hwnd, s.x, s.y), s.colour) << s.x << "," << s.y;
    EXPECT_NE(tk::PixelAt(hwnd, min.right + 40, min.bottom - 7), RGB(150, 150, 255)) << "line ends at +28";
}

// The band plan by mode code and split byte: 0 counts as 1, a split of 0
// as 60, codes above 32 take the last row; 512 tones for mode 13 whatever
// the export flag says. Without the optional curves their readouts show
// "---" and their boxes stay clear.
TEST_P(AdslCurvePages, BitsBandPlansByMode) {
    struct Case {
        BYTE mode, split;
        UINT tones, first0, last0, first1, last1;
        const char16_t* name;
        int markIndex; // where the current curve turns to attribute 1
    } cases[] = {
        {0, 0, 256, 6, 32, 33, 256, u"ADSL ITU-T G.992.1 Annex", 33},
        {22, 0, 256, 6, 60, 60, 256, u"ADSL2 ITU-T G.992.3 Annex M", 60},
        {27, 90, 512, 1, 90, 90, 512, u"ADSL2+ ITU-T G.992.5 Annex J", 90},
        {13, 0, 512, 6, 32, 33, 512, u"ADSL2+ ITU-T G.992.5 Annex A", 33},
        {40, 0, 256, 6, 32, 33, 256, u"Not specified", 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        CParLineResult* group = OpenGroup({Record(517, Bits517(0, c.mode, c.split, 0))});
        ASSERT_NE(group, nullptr);
        auto* page = adsltest::ShowGroupPage<CAdslBits>(group);
        ASSERT_NE(page, nullptr);
        const CADSLGraphic& graph = page->m_Graph;
        EXPECT_EQ(graph.m_nTones, c.tones);
        ASSERT_EQ(graph.m_aSeries[1].GetSize(), int(c.tones));
        EXPECT_EQ(graph.m_aSeries[0].GetSize(), 0);
        EXPECT_EQ(graph.m_aBands[0].nFirst, c.first0);
        EXPECT_EQ(graph.m_aBands[0].nLast, c.last0);
        EXPECT_EQ(graph.m_aBands[1].nFirst, c.first1);
        EXPECT_EQ(graph.m_aBands[1].nLast, c.last1);
        EXPECT_EQ(graph.m_aSeries[1][c.markIndex - 1].nAttribute, 0u);
        EXPECT_EQ(graph.m_aSeries[1][c.markIndex].nAttribute, 1u);
        EXPECT_EQ(PageText(page, IDC_ADSL_BAND_RECEIVE), CString(u"Receive range as ") + c.name);
        page->StepCursorRight();
        EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_MAX), CString(u"---"));
        EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_MIN), CString(u"---"));
        EXPECT_EQ(tk::CheckState(page->GetDlgItem(IDC_ADSL_CURVES_SHOW_MAX)->GetSafeHwnd()), BST_UNCHECKED);
    }
}

// 8-bit SNR: a negative value draws 0 with the curve's attribute, no value
// 0 with attribute 4; the page names the raw mode 0 and shows only the
// receive label; type 485 has no cursor step of the group.
TEST_P(AdslCurvePages, Snr8BitCurves) {
    CParLineResult* group = OpenGroup({Record(485, Snr485(0, 0, 1))});
    ASSERT_NE(group, nullptr);
    auto* page = adsltest::ShowGroupPage<CAdslSnr>(group);
    ASSERT_NE(page, nullptr);
    const CADSLGraphic& graph = page->m_Graph;
    EXPECT_EQ(graph.m_nYMax, 95u);
    EXPECT_EQ(graph.m_nSeriesCount, 2);
    EXPECT_EQ(graph.m_aSeries[0].GetSize(), 0); // no maximum
    ASSERT_EQ(graph.m_aSeries[1].GetSize(), 256);
    ASSERT_EQ(graph.m_aSeries[2].GetSize(), 256);
    EXPECT_EQ(graph.m_aSeries[1][0].nValue, 0u);
    EXPECT_EQ(graph.m_aSeries[1][0].nAttribute, 1u);
    EXPECT_EQ(graph.m_aSeries[1][2].nAttribute, 4u);
    EXPECT_EQ(graph.m_aSeries[1][3].nValue, 18u);
    EXPECT_EQ(graph.m_aSeries[2][3].nAttribute, 8u);
    EXPECT_EQ(PageText(page, IDC_ADSL_BAND_RECEIVE), CString(u"Receive range as No mode transmitted"));
    for (int id : {IDC_ADSL_BAND_OPTIONAL, IDC_ADSL_BAND_TRANSMISSION, IDC_ADSL_BAND_HANDSHAKE})
        EXPECT_FALSE(PageVisible(page, id)) << id;
    EXPECT_TRUE(PageVisible(page, IDC_ADSL_BAND_RECEIVE));
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_MIN_LABEL), CString(u"Min SNR:"));
    EXPECT_EQ(tk::CheckState(page->GetDlgItem(IDC_ADSL_CURVES_SHOW_MIN)->GetSafeHwnd()), BST_CHECKED);

    ClickTone(page, 1);
    EXPECT_EQ(page->m_nCursor, 1u);
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_CUR), CString(u"0.0 dB"));
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_MAX), CString(u"---"));
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_MIN), CString(u"0.0 dB"));
    page->StepCursorRight();
    page->StepCursorRight();
    page->StepCursorRight();
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_CUR), CString(u"18.0 dB"));
    group->StepCursorRight();
    EXPECT_EQ(page->m_nCursor, 4u);
}

// 16-bit SNR of a 512-tone mode: 65535 draws 0 with attribute 4 and reads
// 0.0 dB; the group steps type 518.
TEST_P(AdslCurvePages, Snr16BitCurves) {
    CParLineResult* group = OpenGroup({Record(518, Snr518(1, 13, 2))});
    ASSERT_NE(group, nullptr);
    auto* page = adsltest::ShowGroupPage<CAdslSnr>(group);
    ASSERT_NE(page, nullptr);
    const CADSLGraphic& graph = page->m_Graph;
    EXPECT_EQ(graph.m_nTones, 512u);
    ASSERT_EQ(graph.m_aSeries[0].GetSize(), 512);
    EXPECT_EQ(graph.m_aSeries[2].GetSize(), 0);
    EXPECT_EQ(graph.m_aSeries[1][0].nValue, 0u);
    EXPECT_EQ(graph.m_aSeries[1][0].nAttribute, 4u);
    EXPECT_EQ(graph.m_aSeries[1][1].nValue, 95u); // 96 dB on a 95 dB scale
    EXPECT_EQ(graph.m_aSeries[1][5].nValue, 12u);
    EXPECT_EQ(graph.m_aSeries[0][5].nAttribute, 11u);
    EXPECT_EQ(PageText(page, IDC_ADSL_BAND_RECEIVE),
              CString(u"Receive range as ADSL2+ ITU-T G.992.5 Annex A"));
    group->StepCursorRight();
    EXPECT_EQ(page->m_nCursor, 1u);
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_CUR), CString(u"0.0 dB"));
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_MAX), CString(u"50.0 dB"));
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_MIN), CString(u"---"));
    ClickTone(page, 300);
    EXPECT_EQ(page->m_nCursor, 300u);
    EXPECT_EQ(PageText(page, IDC_ADSL_CURVES_CUR), CString(u"12.3 dB"));
    EXPECT_EQ(PageText(page, IDC_ADSL_TONE_KHZ), CString(u"1293.7500"));
}

// The three columns of each record in a 512-line table: a 256-tone record
// keeps its place with empty fields, values of no value and negative 8-bit
// values read "-", a flagged record adds no column.
TEST_P(AdslCurvePages, ToneTableColumns) {
    ASSERT_NE(
        OpenProtocol(GetParam(), {Record(406, adsltest::ToneCountRecord(13)),
                                  Record(517, Bits517(0, 13, 0, 3)), Record(518, Snr518(1, 13, 3)),
                                  Record(485, Snr485(0, 0, 0)), Record(0x8000 | 518, Snr518(1, 13, 3))}),
        nullptr);
    const auto ton = adsltest::ToneTable(
        ExportCsv(),
        u"Ton;Bits - Min;Bits - Cur;Bits - Max;SNR - Min;SNR - Cur;SNR - Max;SNR - Min;SNR - Cur;SNR - "
        u"Max;");
    ASSERT_EQ(ton.size(), 513u);
    EXPECT_EQ(ton[1], u"1;0;1;3;0,00;-;50,00;-;-;-;");
    EXPECT_EQ(ton[2], u"2;1;2;4;0,00;96,00;50,00;-;0,00;-;");
    EXPECT_EQ(ton[3], u"3;0;1;3;0,00;12,34;50,00;-;-;-;");
    EXPECT_EQ(ton[4], u"4;1;2;4;0,00;12,34;50,00;-;18,00;-;");
    EXPECT_EQ(ton[300], u"300;;;;0,00;12,34;50,00;;;;");
    EXPECT_EQ(ton[512], u"512;;;;0,00;12,34;50,00;;;;");
}

INSTANTIATE_TEST_SUITE_P(Versions, AdslCurvePages, ::testing::Values(5, 6));

} // namespace
} // namespace curves_test
