// The line-qualification summary page and its CSV lines, through the view.
#include "linequal_host.h"

#include "devtypenames.h"
#include "linequalresource.h"

#include <gtest/gtest.h>

namespace lqsummary_test {
namespace {

using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;

// A passed result block at the offset: rates 50000 / 10000 and the points
// (kHz, SNR, QLN, HLOG).
void PutPassed(Bytes& b, size_t block, const std::vector<std::array<WORD, 4>>& points, BYTE count) {
    // The block takes 139 bytes: result, error and count in the first three, then four tables of
    // 16 words at 3, 35, 67 and 99, and the two rates at 131 and 135. It therefore fits exactly
    // behind the 9 configuration bytes of a 148-byte type 187 body.
    b[block] = 1;
    // The count is independent of the points passed in, so a test can claim more points than the
    // tables hold, or none while older points remain in the body.
    b[block + 2] = count;
    // The bound of 16 keeps one table from running into the next. Each point lists HLOG last, yet
    // its table comes second, right after the frequencies.
    for (size_t i = 0; i < points.size() && i < 16; ++i) {
        PutLittleW(b, block + 3 + 2 * i, points[i][0]);
        PutLittleW(b, block + 67 + 2 * i, points[i][1]);
        PutLittleW(b, block + 99 + 2 * i, points[i][2]);
        PutLittleW(b, block + 35 + 2 * i, points[i][3]);
    }
    lqtest::PutLittleD(b, block + 131, 50000);
    lqtest::PutLittleD(b, block + 135, 10000);
}

class LqSummaryPage : public lqtest::TonePages {
protected:
    // The type is looked up unmasked, and the page comes back as a plain dialog view without the
    // repaint that tone pages get before they are clicked.
    CMDlgView* Show(int version, WORD type, const Bytes& body) {
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        return SelectInGroup(u"Line Result", type);
    }
    // The summary's lines, up to the blank line before the tone table.
    std::vector<std::u16string> Csv() { return SectionLines(u"Line qualification"); }
};

TEST_F(LqSummaryPage, Type178ConfigurationAndAFailedTest) {
    // Type 178 has 3 configuration bytes before the 139-byte result block, hence 142. The result
    // byte is then b[3] and the error byte b[4].
    Bytes b(142, 0);
    b[0] = 0;
    b[1] = 2;
    b[2] = 2;
    b[3] = 0; // failed
    b[4] = 1; // remote station lost
    CMDlgView* page = Show(5, 178, b);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID)), (Rows{{u"Parameter", u"Value"},
                                                                   {u"LQT mode:", u"ADSL2+ Annex A"},
                                                                   {u"Bandwidth:", u"8,8 MHz (VDSL)"},
                                                                   {u"Impedance:", u"135 Ohm"}}));
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_RESULT_GRID)),
              (Rows{{u"Parameter", u"Value"},
                    {u"Result:", u"Not Ok"},
                    {u"Error number:", u"Remote station lost"}}));
    // A failed test leaves the point grid with its header row alone, and the CSV below has no
    // point header at all.
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_POINT_GRID)), (Rows{{u"Frequency", u"SNR", u"QLN", u"HLOG"}}));
    EXPECT_EQ(Csv(),
              (std::vector<std::u16string>{u"Line qualification;", u";LQT mode:;ADSL2+ Annex A;",
                                           u";Bandwidth:;8,8 MHz (VDSL);", u";Impedance:;135 Ohm;",
                                           u";Result:;Not Ok;", u";Error number:;Remote station lost;"}))
        << "the CSV gives the error the page's text";

    // Row 2 of the configuration grid is the bandwidth and row 2 of the result grid the error. An
    // error outside the table keeps its number in the text, while a bandwidth outside it gives
    // only the general unknown text.
    b[1] = 3;
    b[4] = 7;
    page = Show(6, 178, b);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID))[2][1], u"17,6 MHz (VDSL)");
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_RESULT_GRID))[2][1], u"Unknown error (No.: 7)");
    b[1] = 5;
    page = Show(6, 178, b);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID))[2][1], u"!!! Unknown value !!!");
}

TEST_F(LqSummaryPage, Type187ConfigurationRemoteTesterAndPoints) {
    Bytes b(148, 0);
    // Bytes 0 to 4 are bandwidth, band plan, impedance, send level and the index into
    // DevTypeNames. The serial number follows at 5 as a signed 32-bit value, which is why -5 is
    // expected back with its sign.
    b[0] = 3;
    b[1] = 21;
    b[2] = 3;
    b[3] = 3;
    b[4] = 13;
    lqtest::PutLittleD(b, 5, DWORD(-5));
    // The points mix ordinary and reserved words. In the first, 123 reads 12.3, -1405 reads -140.5
    // and HLOG 0x8000 reads as not received; in the second, SNR 0x8004 reads as dashes while 55
    // and 12 read 5.5 and 1.2.
    PutPassed(b, 9, {{138, 123, WORD(-1405), 0x8000}, {276, 0x8004, 55, 12}}, 2);
    CMDlgView* page = Show(6, 187, b);
    ASSERT_NE(page, nullptr);
    const std::u16string remote = u"ZODOV " + std::u16string(DevTypeNames[13].GetString());
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID)),
              (Rows{{u"Parameter", u"Value"},
                    {u"Bandwidth:", u"12 MHz (VDSL)"},
                    {u"Bandplan:", u"VDSL 998ADE30-M2x-NUS0-M"},
                    {u"Impedance:", u"Infinite"},
                    {u"Send level:", u"-6 dBm"},
                    {u"Remote Zodov:", remote},
                    {u"Remote serial number:", u"-5"}}));
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_RESULT_GRID)),
              (Rows{{u"Parameter", u"Value"},
                    {u"Attainable data rate downstream:", u"50000 kBit/s"},
                    {u"Attainable data rate upstream:", u"10000 kBit/s"}}));
    const Rows points = GridTexts(PageGrid(page, IDC_LQ_POINT_GRID));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1][0], u"138 kHz");
    EXPECT_NE(points[1][1].find(u"12.3"), std::u16string::npos);
    EXPECT_NE(points[1][2].find(u"-140.5"), std::u16string::npos);
    EXPECT_EQ(points[1][3], u"Not received (n/r)");
    EXPECT_EQ(points[2][1], u"---");

    const std::vector<std::u16string> csv = Csv();
    // One caption, six configuration lines, two rates, one point header and two points make 12, so
    // the rates start at index 7 and the points at index 10.
    ASSERT_EQ(csv.size(), 12u);
    EXPECT_EQ(csv[5], u";Remote Zodov:;" + remote + u";");
    EXPECT_EQ(csv[7], u";Attainable data rate downstream:;50000 kBit;");
    EXPECT_EQ(csv[9], u";Frequency; ;SNR; ;QLN; ;HLOG;");
    EXPECT_EQ(csv[10], u";138;kHz;12,3;dB;-140,5;dBm/Hz;Not received (n/r);dB;")
        << "reserved values read as on the page";
    EXPECT_EQ(csv[11], u";276;kHz;---;dB;5,5;dBm/Hz;1,2;dB;");
}

TEST_F(LqSummaryPage, PointCountsAboveSixteenShowSixteenAndZeroKeepsTheHeader) {
    Bytes b(148, 0);
    b[0] = 9; // bandwidth outside the table
    // One above the band plan 21 that has a name in the test for type 187, so this must give the
    // unknown text.
    b[1] = 22;
    std::vector<std::array<WORD, 4>> points(16, {100, 10, 10, 10});
    // The count claims 40 points where the tables hold 16; reading on would take words of the next
    // table as points. The grid must stop at 16 rows plus its header.
    PutPassed(b, 9, points, 40);
    CMDlgView* page = Show(6, 187, b);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_POINT_GRID)).size(), 17u);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID))[1][1], u"!!! Unknown value !!!");
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID))[2][1], u"!!! Unknown value !!!");
    EXPECT_EQ(Csv().size(), 1u + 6u + 2u + 1u + 16u) << "caption, configuration, result, header, points";

    // Only the count changes to 0 here: the 16 points written before are still in the body, so the
    // page must go by the count and not by the table contents.
    PutPassed(b, 9, {}, 0);
    page = Show(6, 187, b);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_POINT_GRID)).size(), 1u);
    const std::vector<std::u16string> csv = Csv();
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv.back(), u";Frequency; ;SNR; ;QLN; ;HLOG;");
}

TEST_F(LqSummaryPage, ARecordCutShortShowsWhatItHolds) {
    // The body ends with the result byte at 3, which is 0 for a failed test, so the error byte at
    // 4 and everything after it is absent. The configuration must still be read, and the result
    // grid still has three rows.
    Bytes b(4, 0);
    b[0] = 1;
    b[1] = 1;
    b[2] = 0;
    CMDlgView* page = Show(6, 178, b);
    ASSERT_NE(page, nullptr);
    const Rows config = GridTexts(PageGrid(page, IDC_LQ_CONFIG_GRID));
    EXPECT_EQ(config[1][1], u"ADSL2+ Annex B");
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_LQ_RESULT_GRID)).size(), 3u);
}

} // namespace
} // namespace lqsummary_test
