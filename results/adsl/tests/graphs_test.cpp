// The group's combined pages: a bits record and an SNR margin record give
// the bits table, the SNR table and the combined graphs page, whose mode
// is derived in place and whose cursor follows clicks and Ctrl+Left/Right.
#include "adsl_host.h"

#include "adslresource.h"
#include "graphspage.h"
#include "pages/parcontainers.h"
#include "testkit/testkit.h"
#include "tonetablepages.h"

#include <gtest/gtest.h>

namespace graphs_test {
namespace {

namespace tk = qx::testkit;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::PutLittleW;
using viewerhost::Rec;

class AdslGraphsPages : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    // The line-result group of a protocol with a common record of the
    // configured mode, a bits record and a type-121 SNR record.
    CParLineResult* OpenGroup(BYTE configured, BYTE detected) {
        const int version = GetParam();
        Bytes common = adsltest::CommonBody(139);
        common[0] = configured;
        adsltest::SetCommonStatus(common, 139, 1, 0, 3, 0);
        Bytes bits(260, 0);
        bits[2] = detected;
        for (size_t i = 0; i < 256; ++i)
            bits[4 + i] = BYTE(0x21 + i % 3); // tones 2k+1: 1 to 3 bits, 2k+2: 2 bits
        Bytes snr(3 + 1024, 0);
        snr[0] = 1;
        snr[1] = 1;
        for (size_t i = 0; i < 512; ++i)
            PutLittleW(snr, 3 + 2 * i, WORD(i == 9 ? 65535 : 4000 + i));
        if (!OpenProtocol(version,
                          {Rec(version, 139, common), Rec(version, 115, bits), Rec(version, 121, snr)}))
            return nullptr;
        return dynamic_cast<CParLineResult*>(SelectTab(u"Line Result"));
    }
};

TEST_P(AdslGraphsPages, TablesAndGraphsWithTheDerivedMode) {
    CParLineResult* group = OpenGroup(16, 0);
    ASSERT_NE(group, nullptr);
    auto* graphs = adsltest::ShowGroupPage<CGraphs>(group);
    ASSERT_NE(graphs, nullptr);
    // Configured mode 16 with detected mode 0 gives mode 1 here (the bits
    // page would derive 22), written back into the group's block.
    EXPECT_EQ(group->m_graphRecord.abBitsInfo[0], 1);
    EXPECT_EQ(graphs->m_strRxLegend, CString(u"Receive range as ADSL ITU-T G.992.1 Annex"));
    EXPECT_EQ(graphs->m_BitsGraph.m_aBands[0].nFirst, 6u);
    EXPECT_EQ(graphs->m_BitsGraph.m_aBands[1].nLast, 256u);
    ASSERT_EQ(graphs->m_SnrGraph.m_aSeries[0].GetSize(), 256);
    EXPECT_EQ(graphs->m_SnrGraph.m_aSeries[0][9].nValue, 0u);
    EXPECT_EQ(graphs->m_SnrGraph.m_aSeries[0][9].nAttribute, 4u);
    EXPECT_EQ(graphs->m_SnrGraph.m_aSeries[0][0].nValue, 40u);

    // Steps: from no cursor to tone 1, not below 1.
    graphs->StepCursorLeft();
    EXPECT_EQ(graphs->m_nCursorTone, 0u);
    graphs->StepCursorRight();
    EXPECT_EQ(graphs->m_nCursorTone, 1u);
    EXPECT_EQ(graphs->m_strBits, CString(u"1"));
    EXPECT_EQ(graphs->m_strSnr, CString(u"40.0 dB"));
    graphs->StepCursorLeft();
    EXPECT_EQ(graphs->m_nCursorTone, 1u);
    // The group steps its shown graphs page by its class name.
    group->StepCursorRight();
    EXPECT_EQ(graphs->m_nCursorTone, 2u);
    EXPECT_EQ(graphs->m_strBits, CString(u"2"));

    // A click in the gap below the bits graph maps by the bits graph's x.
    CRect bitsRect;
    graphs->m_BitsGraph.GetClientRect(&bitsRect);
    CADSLGraphic& bits = graphs->m_BitsGraph;
    const int x = adsltest::PointOnPage(*graphs, bits, bits.m_nPlotLeft, bits.m_fXStep, 10 - 1);
    ASSERT_TRUE(tk::ClickAt(graphs->GetSafeHwnd(), x, bitsRect.bottom + 20));
    tk::Pump();
    EXPECT_EQ(graphs->m_nCursorTone, 10u);
    EXPECT_EQ(graphs->m_strTone, CString(u"10"));
    EXPECT_EQ(graphs->m_strSnr, CString(u"0.0 dB")); // no value

    auto* bitsTable = adsltest::ShowGroupPage<CBitsTab>(group);
    ASSERT_NE(bitsTable, nullptr);
    const auto bitsRows = GridTexts(PageGrid(bitsTable, IDC_ADSL_TONE_TABLE_GRID));
    ASSERT_EQ(bitsRows.size(), 33u); // the record's flag: 256 tones
    EXPECT_EQ(bitsRows[0][0], u"Ton");
    EXPECT_EQ(bitsRows[1][1], u"1");
    auto* snrTable = adsltest::ShowGroupPage<CSnmTab>(group);
    ASSERT_NE(snrTable, nullptr);
    const auto snrRows = GridTexts(PageGrid(snrTable, IDC_ADSL_TONE_TABLE_GRID));
    ASSERT_EQ(snrRows.size(), 129u);
    EXPECT_EQ(snrRows[10][1], u"-");
    EXPECT_EQ(snrRows[1][1], u"40.00");
}

// A 512-tone mode: the graphs count 512 tones.
TEST_P(AdslGraphsPages, Mode13Counts512Tones) {
    CParLineResult* group = OpenGroup(6, 13);
    ASSERT_NE(group, nullptr);
    auto* graphs = adsltest::ShowGroupPage<CGraphs>(group);
    ASSERT_NE(graphs, nullptr);
    EXPECT_TRUE(graphs->m_bTone512);
    EXPECT_EQ(graphs->m_BitsGraph.m_aSeries[0].GetSize(), 512);
    EXPECT_EQ(graphs->m_BitsGraph.m_aBands[1].nLast, 512u);
}

INSTANTIATE_TEST_SUITE_P(Versions, AdslGraphsPages, ::testing::Values(5, 6));

} // namespace
} // namespace graphs_test
