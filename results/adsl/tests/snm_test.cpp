// The SNR margin per-tone page: values of type 121 and of type 91 (which
// arrives big-endian and is converted at intake), bars, the hidden band
// legends, a click on the graph, and the tone-table column of 121 only.
#include "adsl_host.h"

#include "../../graphs/tests/tone_axis_reading.h"

#include "adslresource.h"
#include "snmpage.h"
#include "testkit/drawrecorder.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace snm_test {
namespace {

namespace tk = qx::testkit;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Row = std::vector<std::u16string>;

// SNR values of tone index i: 100 * (i % 40), 65535 at index 5, 9600 at 6,
// at offset 2 (type 91, big-endian) or 3 (type 121).
Bytes Snr(WORD type, bool tones512) {
    // Type 121 has one more leading byte than type 91, so its values start one byte later.
    const size_t at = type == 91 ? 2 : 3;
    Bytes body(at + 1024, 0);
    body[0] = 1;
    body[1] = tones512 ? 1 : 0;
    for (size_t i = 0; i < 512; ++i) {
        // The values are hundredths of a dB. They climb by 1.00 dB per tone and start again every
        // 40, so a value shifted by a tone or a column shows. Index 5 holds the absent code, and
        // index 6 holds 96.00 dB, above the rest.
        const WORD v = i == 5 ? 65535 : i == 6 ? 9600 : WORD(100 * (i % 40));
        // Type 91 is written high byte first, as its record arrives, so the page shows the right
        // values only after the intake conversion.
        type == 91 ? viewerhost::PutBigW(body, at + 2 * i, v) : viewerhost::PutLittleW(body, at + 2 * i, v);
    }
    return body;
}

class AdslSnmPage : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {};

CString FormatNumber(unsigned n) {
    CString s;
    s.Format(u"%u", n);
    return s;
}

TEST_P(AdslSnmPage, ValuesBarsAndLegends) {
    const int version = GetParam();
    for (WORD type : {WORD(121), WORD(91)}) {
        SCOPED_TRACE(type);
        // Type 91 is stored with the 0x8000 flag that calls for the conversion; the page is then
        // found under the plain type.
        const WORD stored = type == 91 ? WORD(0x8000 | 91) : type;
        ASSERT_NE(OpenProtocol(version, {Rec(version, stored, Snr(type, true))}), nullptr);
        auto* page = dynamic_cast<CAdslSNMGraph*>(SelectInGroup(u"Line Result", type));
        ASSERT_NE(page, nullptr);
        const auto rows = GridTexts(PageGrid(page, IDC_ADSL_BAR_TONE_GRID));
        // 512 tones in four column pairs make 128 rows, and the heading is one more.
        ASSERT_EQ(rows.size(), 129u);
        EXPECT_EQ(rows[0], (Row{u"Tone", u"dB", u"Tone", u"dB", u"Tone", u"dB", u"Tone", u"dB"}));
        // Tone n holds index n - 1: tone 130 has 129 % 40 = 9, tone 258 has 257 % 40 = 17, tone
        // 386 has 385 % 40 = 25.
        EXPECT_EQ(rows[2], (Row{u"2", u"1.00", u"130", u"9.00", u"258", u"17.00", u"386", u"25.00"}));
        EXPECT_EQ(rows[6][1], u"-");
        EXPECT_EQ(rows[7][1], u"96.00");
        const GraphSeries& bars = page->m_Graph.m_aSeries[0];
        ASSERT_EQ(bars.GetSize(), 512);
        // A bar is whole dB at the value's index: 100 hundredths give 1.
        EXPECT_EQ(bars[1].nValue, 1u);
        EXPECT_EQ(bars[1].nAttribute, 1u);
        // An absent value keeps its place as a bar of height 0 with attribute 4, so the bars
        // behind it stay over their tones.
        EXPECT_EQ(bars[5].nValue, 0u);
        EXPECT_EQ(bars[5].nAttribute, 4u);
        // The bar stops at 95, while the grid above still prints the full 96.00.
        EXPECT_EQ(bars[6].nValue, 95u);
        for (int id : {IDC_ADSL_BAND_OPTIONAL, IDC_ADSL_BAND_TRANSMISSION, IDC_ADSL_BAND_RECEIVE,
                       IDC_ADSL_BAND_HANDSHAKE})
            EXPECT_FALSE(PageVisible(page, id)) << id;
    }
}

// Tone i + 1 stands over value index i: each label pair of the axis names
// the tone of the bar above it and that tone's kHz, and a click there reads
// the same tone and frequency, at 256 and 512 tones.
TEST_P(AdslSnmPage, EachAxisLabelNamesTheToneAClickOnItsBarReads) {
    // The labels are read from the recorded painting and then compared with the position of the
    // bars and with the answer to a click, so axis, bars and click are held to one mapping.
    const int version = GetParam();
    for (bool tones512 : {false, true}) {
        SCOPED_TRACE(tones512 ? "512 tones" : "256 tones");
        ASSERT_NE(OpenProtocol(version, {Rec(version, 121, Snr(121, tones512))}), nullptr);
        auto* page = dynamic_cast<CAdslSNMGraph*>(SelectInGroup(u"Line Result", 121));
        ASSERT_NE(page, nullptr);
        CADSLGraphic& graph = page->m_Graph;
        const auto calls = tk::RecordPaint(graph.m_hWnd);
        const auto labels = tone_axis_reading::ToneLabels(calls, tone_axis_reading::AxisY(calls));
        ASSERT_GE(labels.size(), 8u);
        const int y = MpChildRect(graph, page).CenterPoint().y;
        EXPECT_EQ(labels.back().number, tones512 ? 512u : 256u);
        for (const auto& l : labels) {
            // The frequency is the tone times 4.3125 kHz, rounded to whole kHz: tone 256 gives
            // 1104.
            EXPECT_EQ(l.khz, int(float(l.number) * 4.3125f + 0.5f)) << l.number;
            // Label 0 marks the left edge of the plot. No bar belongs to it, and number - 1 would
            // be negative, so it is not clicked.
            if (l.number == 0) {
                EXPECT_EQ(l.x, graph.m_nPlotLeft) << "the origin";
                continue;
            }
            EXPECT_EQ(PointX(graph.m_nPlotLeft, graph.m_fXStep, l.number - 1), l.x) << l.number;
            const int x =
                adsltest::PointOnPage(*page, graph, graph.m_nPlotLeft, graph.m_fXStep, l.number - 1);
            ASSERT_TRUE(tk::ClickAt(page->GetSafeHwnd(), x, y));
            // Lets pending messages run before the page's texts are read.
            tk::Pump();
            CString khz;
            khz.Format(u"%.4f", l.number * 4.3125);
            EXPECT_EQ(page->m_strTone, FormatNumber(l.number)) << l.number;
            EXPECT_EQ(page->m_strKHz, khz) << l.number;
        }
    }
}

TEST_P(AdslSnmPage, ClickSelectsTheToneUnderTheMouse) {
    const int version = GetParam();
    ASSERT_NE(OpenProtocol(version, {Rec(version, 121, Snr(121, false))}), nullptr);
    auto* page = dynamic_cast<CAdslSNMGraph*>(SelectInGroup(u"Line Result", 121));
    ASSERT_NE(page, nullptr);
    CADSLGraphic& graph = page->m_Graph;
    ASSERT_GT(graph.m_fXStep, 0.0f);
    // Tone 128 is value index 127.
    const int x = adsltest::PointOnPage(*page, graph, graph.m_nPlotLeft, graph.m_fXStep, 128 - 1);
    ASSERT_TRUE(tk::ClickAt(page->GetSafeHwnd(), x, 5));
    tk::Pump();
    EXPECT_EQ(page->m_strTone, CString(u"128"));
    // 128 * 4.3125 = 552.
    EXPECT_EQ(page->m_strKHz, CString(u"552.0000"));
    CSpreadSheet* grid = PageGrid(page, IDC_ADSL_BAR_TONE_GRID);
    ASSERT_NE(grid, nullptr);
    // With 64 rows per pair, tone 128 is the last row of the second pair, whose values stand in
    // column 3.
    EXPECT_EQ(grid->GetFocusCell().row, 64);
    EXPECT_EQ(grid->GetFocusCell().col, 3);
}

// Both SNR types are in the protocol, and the heading with a single SNR column shows that type 91
// adds none.
TEST_P(AdslSnmPage, OnlyType121ExportsItsColumn) {
    const int version = GetParam();
    ASSERT_NE(
        OpenProtocol(version, {Rec(version, 406, adsltest::ToneCountRecord(3)),
                               Rec(version, 0x8000 | 91, Snr(91, false)), Rec(version, 121, Snr(121, true))}),
        nullptr);
    // The 512 tones the record holds, past the count of 256 the ADSL record
    // sets.
    const auto ton = adsltest::ToneTable(ExportCsv(), u"Ton;SNR/Tone;");
    ASSERT_EQ(ton.size(), 513u);
    // Tone 2 is index 1, 1,00; tone 256 is index 255, 255 % 40 = 15; tone 512 is index 511, 511 %
    // 40 = 31.
    EXPECT_EQ(ton[2], u"2;1,00;");
    EXPECT_EQ(ton[6], u"6;-;");
    EXPECT_EQ(ton[256], u"256;15,00;");
    EXPECT_EQ(ton[512], u"512;31,00;");
}

INSTANTIATE_TEST_SUITE_P(Versions, AdslSnmPage, ::testing::Values(5, 6));

} // namespace
} // namespace snm_test
