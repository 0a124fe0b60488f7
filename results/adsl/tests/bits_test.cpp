// The Bits/Tone page on a type-115 record and on the bits block of classic
// records: tone count, band plan, attributes, legends, grid, the tone-table
// column.
#include "adsl_host.h"

#include "adslresource.h"
#include "bitspage.h"

#include <gtest/gtest.h>

namespace bits_test {
namespace {

using adsltest::RecordFrom4;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Row = std::vector<std::u16string>;

// A type-115 body: tone index i loads i % 16 bits.
Bytes Bits115(BYTE detected, BYTE split, bool flag512) {
    // Four head bytes and 256 tone bytes, two tones to a byte, make room for 512 tones.
    Bytes body(260, 0);
    body[1] = flag512 ? 1 : 0;
    body[2] = detected;
    body[3] = split;
    // An even index fills the low nibble and an odd one the high nibble, so indices 2 and 3 share
    // body[5] as 0x32. The OR keeps the first nibble when the second arrives.
    for (size_t i = 0; i < 512; ++i)
        body[4 + i / 2] |= BYTE((i % 16) << (i % 2 ? 4 : 0));
    return body;
}

std::pair<DWORD, DWORD> Band(const CADSLTab* page, int index) {
    return {page->m_Graph.m_aBands[index].nFirst, page->m_Graph.m_aBands[index].nLast};
}

class AdslBitsPage : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    // Returns null both when the protocol does not open and when the selected page is no CADSLTab,
    // so each caller asserts the pointer before using it.
    CADSLTab* Open(WORD type, const Bytes& record, int nth = 0) {
        if (!OpenProtocol(GetParam(), {record})) return nullptr;
        return dynamic_cast<CADSLTab*>(SelectInGroup(u"Line Result", type, nth));
    }
};

TEST_P(AdslBitsPage, Type115BandsLegendsAndGrid) {
    const int version = GetParam();
    CADSLTab* page = Open(115, Rec(version, 115, Bits115(13, 0, false)));
    ASSERT_NE(page, nullptr);
    const auto rows = GridTexts(PageGrid(page, IDC_ADSL_BAR_TONE_GRID));
    // The grid sets tones side by side in eight Tone/Bit pairs: one caption row and 64 rows of
    // eight tones are 512.
    ASSERT_EQ(rows.size(), 65u); // 512 tones by the mode, whatever the flag
    EXPECT_EQ(rows[0][0], u"Tone");
    EXPECT_EQ(rows[0][1], u"Bit");
    // Tones 1, 65, 129 and so on have indices that are multiples of 64, and i % 16 is 0 for each
    // of them.
    EXPECT_EQ(rows[1], (Row{u"1", u"0", u"65", u"0", u"129", u"0", u"193", u"0", u"257", u"0", u"321", u"0",
                            u"385", u"0", u"449", u"0"}));
    EXPECT_EQ(rows[2][1], u"1");
    EXPECT_EQ(Band(page, 0), std::make_pair(DWORD(6), DWORD(32)));
    EXPECT_EQ(Band(page, 1), std::make_pair(DWORD(33), DWORD(512)));
    EXPECT_EQ(page->m_Graph.m_aBands[1].crColour, RGB(50, 50, 220));
    EXPECT_EQ(page->m_strTxLegend, CString(u"Transmission range as ADSL2+ ITU-T G.992.5 Annex A"));
    EXPECT_EQ(page->m_strRxLegend, CString(u"Receive range as ADSL2+ ITU-T G.992.5 Annex A"));
    const GraphSeries& bars = page->m_Graph.m_aSeries[0];
    ASSERT_EQ(bars.GetSize(), 512);
    // The attribute turns to 1 at the index equal to the second band's nFirst, here 33; the
    // classic records below switch at b in the same way.
    EXPECT_EQ(bars[32].nAttribute, 0u);
    EXPECT_EQ(bars[33].nAttribute, 1u);
    EXPECT_EQ(bars[15].nValue, 15u);
    EXPECT_TRUE(PageVisible(page, IDC_ADSL_BAND_HANDSHAKE));

    // Detected mode 0 with the configured mode taken as 6: mode 1.
    page = Open(115, Rec(version, 115, Bits115(0, 0, true)));
    ASSERT_NE(page, nullptr);
    // A caption and 32 rows of eight tones are 256, although the flag is set this time. With the
    // first half, this shows the mode deciding in both directions.
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL_BAR_TONE_GRID)).size(), 33u);
    EXPECT_EQ(Band(page, 1), std::make_pair(DWORD(33), DWORD(256)));
    EXPECT_EQ(page->m_strRxLegend, CString(u"Receive range as ADSL ITU-T G.992.1 Annex"));
}

// Classic records: 87 with a variable plan at its split byte, 23 without
// bands, both reached beside their line result page.
TEST_P(AdslBitsPage, ClassicRecordsBesideTheLinePage) {
    const int version = GetParam();
    // A split byte of 64 is used as it stands, while 0 falls back to a split at 60.
    for (BYTE split : {BYTE(64), BYTE(0)}) {
        SCOPED_TRACE(int(split));
        Bytes data(466, 0);
        data[36] = 22;
        data[167] = split;
        data[168] = 0x53; // tones 1 and 2: 3 and 5 bits
        CADSLTab* page = Open(87, RecordFrom4(version, 87, data), 2);
        ASSERT_NE(page, nullptr);
        const DWORD b = split ? split : 60;
        EXPECT_EQ(Band(page, 0), std::make_pair(DWORD(6), b));
        EXPECT_EQ(Band(page, 1), std::make_pair(b, DWORD(256)));
        const GraphSeries& bars = page->m_Graph.m_aSeries[0];
        ASSERT_EQ(bars.GetSize(), 256);
        EXPECT_EQ(bars[0].nValue, 3u);
        EXPECT_EQ(bars[1].nValue, 5u);
        EXPECT_EQ(bars[b - 1].nAttribute, 0u);
        EXPECT_EQ(bars[b].nAttribute, 1u);
    }
    Bytes data(197, 0);
    data[28] = 1;
    data[69] = 0xF7;
    CADSLTab* page = Open(23, RecordFrom4(version, 23, data), 2);
    ASSERT_NE(page, nullptr);
    // Without a band plan both ends stay 0, the legend is empty and, as the loop below checks, no
    // bar gets the second attribute.
    EXPECT_EQ(Band(page, 0), std::make_pair(DWORD(0), DWORD(0)));
    EXPECT_TRUE(page->m_strTxLegend.IsEmpty());
    const GraphSeries& bars = page->m_Graph.m_aSeries[0];
    ASSERT_EQ(bars.GetSize(), 256);
    EXPECT_EQ(bars[0].nValue, 7u);
    EXPECT_EQ(bars[1].nValue, 15u);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(bars[i].nAttribute, 0u) << i;
}

TEST_P(AdslBitsPage, ToneTableColumn) {
    const int version = GetParam();
    // Mode 13 in the type-406 record stretches the table to 512 tones, while the type-115 record's
    // clear flag ends its own column at 256.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 406, adsltest::ToneCountRecord(13)),
                                     Rec(version, 115, Bits115(13, 0, false))}),
              nullptr);
    const auto ton = adsltest::ToneTable(ExportCsv(), u"Ton;Bits/Tone;");
    // The caption takes entry 0, so ton[n] is the row of tone n. Tone 16 has index 15 and so
    // carries 15 bits.
    ASSERT_EQ(ton.size(), 513u);
    EXPECT_EQ(ton[1], u"1;0;");
    EXPECT_EQ(ton[16], u"16;15;");
    EXPECT_EQ(ton[257], u"257;;"); // the record's flag says 256 tones
}

INSTANTIATE_TEST_SUITE_P(Versions, AdslBitsPage, ::testing::Values(5, 6));

} // namespace
} // namespace bits_test
