// The line symmetry table page and its CSV lines, through the view.
#include "linequal_host.h"

#include "linequalresource.h"

#include <gtest/gtest.h>

namespace lqsymmetry_test {
namespace {

using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// A type-183 body: bandwidth 3, the band plan, impedance 4, send level 3.
Bytes Body(BYTE bandPlan, BYTE result, BYTE error, BYTE count) {
    // Four configuration bytes, then a block at 4 with result, error and count, 16 frequencies
    // from 7 and 16 values from 39; 39 + 2 * 16 gives the 71 bytes.
    Bytes b(71, 0);
    b[0] = 3;
    b[1] = bandPlan;
    b[2] = 4;
    b[3] = 3;
    b[4] = result;
    b[5] = error;
    b[6] = count;
    // All 16 points are filled whatever the count says, so tests can vary the count alone. Values
    // are tenths of a dB: point 0 is 100 kHz with 45.5 dB, point 15 is 115 kHz with 47.0 dB.
    for (size_t i = 0; i < 16; ++i) {
        PutLittleW(b, 4 + 3 + 2 * i, WORD(100 + i));
        PutLittleW(b, 4 + 35 + 2 * i, WORD(455 + i));
    }
    return b;
}

class LqSymmetryPage : public lqtest::TonePages {
protected:
    CMDlgView* Show(int version, const Bytes& body) {
        if (!OpenProtocol(version, {Rec(version, 183, body)})) return nullptr;
        return SelectInGroup(u"Line Result", 183);
    }
    Lines Csv() { return SectionLines(u"Line symmetry"); }
};

TEST_F(LqSymmetryPage, ConfigurationWithAndWithoutBandPlan) {
    // Band plan 0xFB means the row is left out altogether, giving four rows with the header. A
    // passed test with no points shows only the header of the result grid.
    CMDlgView* page = Show(5, Body(0xFB, 1, 0, 0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID)), (Rows{{u"Parameter", u"Value"},
                                                                   {u"Bandwidth:", u"12 MHz (VDSL)"},
                                                                   {u"Impedance:", u"!!! Unknown value !!!"},
                                                                   {u"Send level:", u"-6 dBm"}}));
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_RESULT_GRID)), (Rows{{u"Frequenzy", u"Line symmetry"}}));
    EXPECT_EQ(Csv(), (Lines{u"Line symmetry;", u";Bandwidth:;12 MHz (VDSL);",
                            u";Impedance:;!!! Unknown value !!!;", u";Send level:;-6 dBm;"}))
        << "no points: no result line";

    // Any other band plan adds a row at index 2, between bandwidth and impedance: 5 has a name,
    // and 30 still gets its row but with the unknown text.
    page = Show(6, Body(5, 1, 0, 0));
    ASSERT_NE(page, nullptr);
    const Rows config = GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID));
    ASSERT_EQ(config.size(), 5u);
    EXPECT_EQ(config[2], (std::vector<std::u16string>{u"Bandplan:", u"VDSL 997-M2x-A"}));
    page = Show(6, Body(30, 1, 0, 0));
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID))[2][1], u"!!! Unknown value !!!");
}

TEST_F(LqSymmetryPage, PointsAreBoundedToSixteenAndNoValueReadsAsOnThePage) {
    Bytes b = Body(0xFB, 1, 0, 20);
    // This is the value of the second point, at 39 + 2, so only grid row 2 and csv[5] turn into
    // dashes.
    PutLittleW(b, 4 + 35 + 2, 0x8004);
    CMDlgView* page = Show(6, b);
    ASSERT_NE(page, nullptr);
    const Rows rows = GridTexts(PageGrid(page, IDC_LQ_RESULT_GRID));
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(rows[1][0], u"100 kHz");
    EXPECT_NE(rows[1][1].find(u"45.5"), std::u16string::npos);
    EXPECT_EQ(rows[2][1], u"---");
    const Lines csv = Csv();
    // The caption and three configuration lines come first, so point i stands at csv[4 + i] and
    // the sixteenth at csv[19]. The claimed count of 20 must not add lines.
    ASSERT_EQ(csv.size(), 1u + 3u + 16u);
    EXPECT_EQ(csv[4], u";100 kHz;kHz;45,5 dB;dB;");
    EXPECT_EQ(csv[5], u";101 kHz;kHz;---;dB;");
    EXPECT_EQ(csv[19], u";115 kHz;kHz;47,0 dB;dB;");
}

TEST_F(LqSymmetryPage, AFailedTestShowsTheErrorText) {
    // The count of 5 must be ignored once the result is 0: the grid keeps its column header but
    // lists the result and error in place of points. Error 0 has a text of its own, which is shown
    // even though the test failed.
    CMDlgView* page = Show(6, Body(0xFB, 0, 0, 5));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_RESULT_GRID)), (Rows{{u"Frequenzy", u"Line symmetry"},
                                                                   {u"Result:", u"Not Ok"},
                                                                   {u"Error number:", u"No error occured"}}));
    const Lines csv = Csv();
    // Caption, three configuration lines, result and error; the error comes last because no points
    // follow.
    ASSERT_EQ(csv.size(), 6u);
    EXPECT_EQ(csv[5], u";Error number:;No error occured;");
}

} // namespace
} // namespace lqsymmetry_test
