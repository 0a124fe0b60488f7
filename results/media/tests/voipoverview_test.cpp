// The VoIP call overview page: result label, rated values with their
// colours, QoS rows with mismatches, and the CSV section.
#include "media_host.h"

#include "formatters.h"
#include "mediaresource.h"
#include "voip/voipoverviewpage.h"

namespace mediatest {
namespace voipoverview_test {

// kNone stands for a cell that has no colour of its own, so that the grid's default applies.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kOrange = RGB(255, 150, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kNone = CLR_DEFAULT;

// In the arrays of rated values and ratings, index 0 is Rx and index 1 is Tx. The priorities and
// the marking bytes are stored the other way round, Tx first. Rating 1 colours a cell red, 2
// green, and 0 leaves it alone.
struct Values {
    BYTE result = 2;
    WORD mos[2] = {41, 38}, rfactor[2] = {80, 75}, loss[2] = {150, 0}, jitter[2] = {12, 7};
    BYTE ratings[4][2] = {{1, 2}, {0, 0}, {0, 0}, {0, 0}}; // MOS, R factor, RTP loss, jitter
    WORD vlanId = 100;
    BYTE priTx = 5, priRx = 5;
    // Two groups of three: a flag that enables the row, then the Tx and Rx values. The first group
    // is DSCP, the second ToS.
    BYTE marking[6] = {1, 0x2E, 0x2E, 1, 0xB8, 0xA0};
};

Bytes Body(const Values& v) {
    Bytes b(35, 0);
    b[0] = v.result;
    // Each rated value takes six bytes: the Rx and Tx ratings, then the Rx and Tx words. The four
    // groups fill bytes 1 to 24, so the VLAN ID starts at 25. RTP loss is stored before jitter,
    // but the grid shows jitter first.
    const size_t rated[4] = {1, 7, 13, 19};
    const WORD* values[4] = {v.mos, v.rfactor, v.loss, v.jitter};
    for (size_t k = 0; k < 4; ++k) {
        b[rated[k]] = v.ratings[k][0];
        b[rated[k] + 1] = v.ratings[k][1];
        PutLittleW(b, rated[k] + 2, values[k][0]);
        PutLittleW(b, rated[k] + 4, values[k][1]);
    }
    PutLittleW(b, 25, v.vlanId);
    b[27] = v.priTx;
    b[28] = v.priRx;
    for (size_t k = 0; k < 6; ++k)
        b[29 + k] = v.marking[k];
    return b;
}

class Overview : public MediaPages {
protected:
    CVoIPOverview* Show(int nth = 0, WORD type = 378) {
        return dynamic_cast<CVoIPOverview*>(MediaPages::Show(u"VoIP call", type, nth));
    }
    // Gives the tests the result label, whose colours cannot be read through Text. It is null
    // unless the current page is an overview.
    CVoIPOverview* Page() const { return dynamic_cast<CVoIPOverview*>(page); }
};

TEST_P(Overview, RatedValuesQosRowsAndTheirCsv) {
    ASSERT_NE(Open({{378, Body(Values{})}}), nullptr);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Text(IDC_VOIP_OVERVIEW_CAPTION), CString(u"Common result:"));
    EXPECT_EQ(Text(IDC_VOIP_OVERVIEW_RESULT), CString(u"OK"));
    EXPECT_EQ(Page()->m_wndResult.GetBkColor(), kGreen);
    CSpreadSheet* grid = Grid(IDC_VOIP_OVERVIEW_GRID);
    // The raw words are scaled per row: MOS 41 becomes 4.1 and loss 150 becomes 1.50 %. Values
    // without a unit keep a trailing space. The single VLAN ID appears in both columns.
    EXPECT_EQ(GridTexts(grid), (Rows{{u"", u"Rx", u"Tx"},
                                     {u"MOS:", u"4.1 ", u"3.8 "},
                                     {u"R factor:", u"80 ", u"75 "},
                                     {u"Jitter:", u"12 ms", u"7 ms"},
                                     {u"RTP Loss:", u"1.50 %", u"0.00 %"},
                                     {u"VLAN ID:", u"100 ", u"100 "},
                                     {u"VLAN priority:", u"5 ", u"5 "},
                                     {u"DSCP:", u"0x2E", u"0x2E"},
                                     {u"ToS:", u"0xA0", u"0xB8"}}));
    const auto backs = [&](int r, int c) { return CellColour(grid, r, c, true); };
    const auto fores = [&](int r, int c) { return CellColour(grid, r, c, false); };
    EXPECT_EQ(backs(1, 1), kRed);
    EXPECT_EQ(fores(1, 1), kWhite);
    EXPECT_EQ(backs(1, 2), kGreen);
    EXPECT_EQ(fores(1, 2), kBlack);
    EXPECT_EQ(backs(2, 1), kNone);
    EXPECT_EQ(backs(7, 1), kNone); // equal DSCPs
    // ToS 0xA0 and 0xB8 differ, and a mismatch marks both cells, not just one side.
    EXPECT_EQ(backs(8, 1), kOrange);
    EXPECT_EQ(backs(8, 2), kOrange);
    EXPECT_EQ(Csv(u"Overview"),
              u"Overview;\n;Result:;OK;\n;MOS:;4.1 ;3.8 ;\n;R factor:;80 ;75 ;\n;Jitter:;12 ms;7 ms;\n"
              u";RTP Loss:;1.50 %;0.00 %;\n;VLAN ID:;100 ;100 ;\n;VLAN priority:;5 ;5 ;\n"
              u";DSCP:;0x2E;0x2E;\n;ToS:;0xA0;0xB8;\n");
}

TEST_P(Overview, OverallResultsOnTheLabelAndInTheCsv) {
    // This colour depends on the Windows colour scheme, so it is read at run time rather than
    // fixed like the others.
    const COLORREF info = GetSysColor(COLOR_INFOBK);
    const struct {
        BYTE result;
        const char16_t* label;
        COLORREF bk;
        const char16_t* csvLine; // nullptr: no result line
    } cases[] = {
        {0, u"---", info, nullptr},
        {1, u"FAIL", kRed, u";Result:;FAIL;"},
        {2, u"OK", kGreen, u";Result:;OK;"},
        {3, u"Not possible", info, u";Result:;FAIL;"},
    };
    // One record per case, in the same order, so that the case index also serves as the record
    // number for Show and as the position of its CSV section.
    std::vector<std::pair<WORD, Bytes>> records;
    for (const auto& c : cases) {
        Values v;
        v.result = c.result;
        records.emplace_back(378, Body(v));
    }
    ASSERT_NE(Open(records), nullptr);
    const std::vector<std::u16string> lines = CsvLines(ExportCsv());
    size_t section = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(int(c.result));
        ASSERT_NE(Show(int(i)), nullptr);
        EXPECT_EQ(Text(IDC_VOIP_OVERVIEW_RESULT), CString(c.label));
        EXPECT_EQ(Page()->m_wndResult.GetBkColor(), c.bk);
        if (c.result == 1) {
            EXPECT_EQ(Page()->m_wndResult.GetTextColor(), kWhite);
        }
        // Moves on to this record's heading. The increment at the end of the loop steps past it;
        // without that, the next case would find the same section again.
        while (section < lines.size() && lines[section] != u"Overview;")
            ++section;
        ASSERT_LT(section + 1, lines.size());
        // Without a result line, the MOS row must follow the heading directly. This is how the
        // test proves that the line is absent.
        EXPECT_EQ(lines[section + 1],
                  c.csvLine ? std::u16string(c.csvLine) : std::u16string(u";MOS:;4.1 ;3.8 ;"));
        ++section;
    }
}

TEST_P(Overview, SentinelsMissingVlanIdUnavailableValuesAndClearFlags) {
    Values v;
    // Each special value has its own effect: the two rated ones go through the number formatter,
    // 0xFFFB removes the VLAN ID row, and 0xFE shows a priority as dashes. The cleared flags
    // remove the DSCP and ToS rows.
    v.mos[0] = 0xFFFF;
    v.jitter[1] = 0xFFFC;
    v.vlanId = 0xFFFB;
    v.priTx = 0xFE;
    v.priRx = 3;
    v.marking[0] = v.marking[3] = 0;
    ASSERT_NE(Open({{378, Body(v)}}), nullptr);
    ASSERT_NE(Show(), nullptr);
    CSpreadSheet* grid = Grid(IDC_VOIP_OVERVIEW_GRID);
    const Rows rows = GridTexts(grid);
    ASSERT_EQ(rows.size(), 6u); // header, four rated rows, VLAN priority
    // The expected text comes from the formatter itself, with the unit and decimals of that row,
    // so the test does not depend on its wording for special values.
    EXPECT_EQ(rows[1][1], FormatScaledU16(0xFFFF, CString(), 1).GetString());
    EXPECT_EQ(rows[3][2], FormatScaledU16(0xFFFC, CString(u"ms"), 0).GetString());
    EXPECT_EQ(rows[5], (std::vector<std::u16string>{u"VLAN priority:", u"3 ", u"---"}));
    EXPECT_EQ(CellColour(grid, 5, 1, true), kNone); // an unavailable value is no mismatch
    const std::vector<std::u16string> lines = CsvLines(Csv(u"Overview"));
    // The heading, the result, four rated rows and the VLAN priority. The check must stop the
    // test, because lines[6] is read next.
    ASSERT_EQ(lines.size(), 7u);
    // The CSV writes 0xFE through the number formatter, not as "---".
    EXPECT_EQ(lines[6],
              u";VLAN priority:;3 ;" + std::u16string(FormatScaledU8(0xFE, CString(), 0).GetString()) + u";");
}

TEST_P(Overview, OtherTypeWordsAndShortBodiesShowNothing) {
    Bytes shortBody = Body(Values{});
    // A full body has 35 bytes. Losing only the last one, the Rx ToS value, is enough for the page
    // to show nothing of the record.
    shortBody.resize(34);
    ASSERT_NE(Open({{kFlagged | 378, Body(Values{})}, {378, shortBody}}), nullptr);
    for (const WORD type : {WORD(kFlagged | 378), WORD(378)}) {
        SCOPED_TRACE(type);
        ASSERT_NE(Show(0, type), nullptr);
        EXPECT_EQ(Text(IDC_VOIP_OVERVIEW_RESULT), CString(u"---"));
        EXPECT_EQ(GridTexts(Grid(IDC_VOIP_OVERVIEW_GRID)), (Rows{{u"", u"Rx", u"Tx"}}));
    }
    // Each record still writes its heading, but no result or value lines.
    EXPECT_EQ(CsvLines(Csv(u"Overview")), (std::vector<std::u16string>{u"Overview;", u"Overview;"}));
}

// TEST_P bodies run only through such an instantiation; here each runs once with 5 and once with
// 6.
INSTANTIATE_TEST_SUITE_P(Versions, Overview, ::testing::Values(5, 6));

} // namespace voipoverview_test
} // namespace mediatest
