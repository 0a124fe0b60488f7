// The BERT page of record type 37 through the test host.
#include "isdn_host.h"

#include "isdnresource.h"

namespace isdntest {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// Describes a BERT record with usable defaults, so that each test changes only the fields it is
// about, then checks the page and its CSV section against each other. Body turns the fields into
// the 104 record bytes in either byte order, and BertPage::Show opens that record, selects the tab
// and returns the exported section. Show leaves the page open, so the tests read its controls
// afterwards. The expected G.821 and G.826 blocks are shared constants written for the default
// statistics, which ties those defaults to the constants.
struct Bert {
    BYTE mode = 0, code = 0, cause = 0, seconds = 5, minutes = 4, hours = 1, threshold = 6, interfaceCode = 2;
    BYTE pattern = 10;
    // In binary this is 1010010111110000, the text expected in the pattern bits field. It is shown
    // for pattern 10, the user-defined one.
    WORD userPattern = 0xA5F0;
    // The interface code decides how these eight bytes are read: 1 takes a small channel mask, 2
    // two 32-bit masks for out and in, 3 a line rate in kbit/s, and 4 two channel counts followed
    // by bitmaps.
    Bytes channels = Bytes(8, 0); // 0x0C to 0x13
    DWORD amount = 3000000000u, bitErrors = 7;
    // The exponent is stored without its sign and the mantissa in hundredths: 7 and 123 show as
    // "1.23 E-7". The threshold has an exponent alone, so 6 shows as "1.00 E-6".
    BYTE rateExponent = 7;
    WORD rateMantissa = 123;
    BYTE rateVerdict = 0;
    DWORD lossOfSync = 4000000000u;
    // Values are hundredths of a percent, so 9999 shows as 99.99%. HRX is stored last but listed
    // first on the page and in the CSV.
    WORD g821[7] = {9999, 1, 2, 3,
                    4,    5, 0}; // error free, errored, severe, unavailable, available, degraded, HRX
    BYTE g821Verdict = 0;
    DWORD severelyDisturbed = 17;
    WORD g826[5] = {100, 200, 300, 400, 500}; // blocks, errored, severe, background, HRX
    BYTE g826Verdict = 1;

    // The statistics are packed without gaps: seven words from 0x3C end at the verdict at 0x4A,
    // and five words from 0x5D end at 0x67, the last of the 104 bytes. Moving a field means moving
    // everything behind it.
    Bytes Body(bool bigEndian) const {
        Bytes b(104, 0);
        b[0] = 37;
        b[1] = mode;
        b[2] = code;
        b[3] = cause;
        b[4] = seconds;
        b[5] = minutes;
        b[6] = hours;
        b[7] = threshold;
        b[8] = interfaceCode;
        b[9] = pattern;
        auto word = bigEndian ? PutBigW : PutLittleW;
        auto dword = bigEndian ? PutBigD : PutLittleD;
        word(b, 0x0A, userPattern);
        // Copied as raw bytes in both forms, so a flagged record carries these eight bytes exactly
        // as an unflagged one does. The vector must not be longer than eight, or it would run into
        // the amount at 0x14.
        std::copy(channels.begin(), channels.end(), b.begin() + 0x0C);
        dword(b, 0x14, amount);
        dword(b, 0x18, bitErrors);
        b[0x1C] = rateExponent;
        word(b, 0x1D, rateMantissa);
        b[0x1F] = rateVerdict;
        dword(b, 0x20 + 24, lossOfSync);
        for (size_t i = 0; i < 7; ++i)
            word(b, 0x3C + 2 * i, g821[i]);
        b[0x4A] = g821Verdict;
        dword(b, 0x4B + 14, severelyDisturbed);
        for (size_t i = 0; i < 5; ++i)
            word(b, 0x5D + 2 * i, g826[i]);
        b[0x67] = g826Verdict;
        return b;
    }
};

// Little-endian whatever the order of the record, to match the raw copy in Body. Offset 0 takes
// the out mask and offset 4 the in mask.
void SetMask(Bytes& channels, size_t at, DWORD mask) {
    PutLittleD(channels, at, mask);
}

class BertPage : public IsdnPages, public ::testing::WithParamInterface<int> {
protected:
    // Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions need a function
    // returning void. After a failed open the function therefore carries on and still exports.
    std::u16string Show(const Bert& bert, bool flagged = false) {
        const int version = GetParam();
        EXPECT_NE(OpenProtocol(version, {Rec(version, WORD(flagged ? 0x8000 | 37 : 37), bert.Body(flagged))}),
                  nullptr);
        EXPECT_NE(SelectTab(u"BERT"), nullptr);
        return CsvSection(ExportCsv(), u"BERT");
    }
};

// The CSV writes a decimal comma and puts the percent sign in a column of its own, while the grid
// shows "99.99%". The spelling of the labels is compared too, so it must stay as the exporter
// writes it.
const std::u16string kG821Csv =
    u";G.821;\n;HRX:;0,00;%;\n;Error free seconds:;99,99;%;\n;Errored seconds:;0,01;%;\n"
    u";Severly errored sec.:;0,02;%;\n;Unavailable seconds:;0,03;%;\n"
    u";Available seconds:;0,04;%;\n;Degraded minutes:;0,05;%;\n;Loss of synch.:;4000000000;\n"
    u";Result:;OK;\n";
// The verdict byte 1 gives "Not OK" here, where the G.821 verdict 0 gives "OK". A verdict of 0xFF
// drops the whole block, as the line rate test shows.
const std::u16string kG826Csv =
    u";G.826;\n;HRX:;5,00;%;\n;Errored blocks:;1,00;%;\n;Errored seconds:;2,00;%;\n"
    u";Severly errored sec.:;3,00;%;\n;Backgr. block error:;4,00;%;\n"
    u";Severly dist. periods:;17;\n;Result:;Not OK;\n";

// Bit 0 of a mask is TS0, bits 1 to 15 are channels 01 to 15, bit 16 is D and bits 17 to 31 are
// channels 16 to 30. The upper grid shows bits 0 to 15 and the lower one the rest, so bit 31 of
// the in mask lands in column 16 of the lower grid.
TEST_P(BertPage, PrimaryRateRecordShowsAndExportsEveryPartAndItsFlaggedTwinTheSame) {
    Bert bert;
    SetMask(bert.channels, 0, 0x00010001); // TS0 and D out
    SetMask(bert.channels, 4, 0x80000002); // channel 01 and 30 in
    std::u16string csvs[2];
    for (bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        csvs[flagged] = Show(bert, flagged);
        EXPECT_EQ(Text(IDC_BERT_DURATION), CString(u"1 h 4 min 5 sec"));
        EXPECT_EQ(Text(IDC_BERT_AMOUNT), CString(u"3000000000 kbit "));
        EXPECT_EQ(Text(IDC_BERT_BIT_ERRORS), CString(u"7"));
        EXPECT_EQ(Text(IDC_BERT_RATE), CString(u"1.23 E-7"));
        EXPECT_EQ(Text(IDC_BERT_THRESHOLD), CString(u"1.00 E-6"));
        EXPECT_EQ(Text(IDC_BERT_PATTERN), CString(u"User defined"));
        EXPECT_EQ(Text(IDC_BERT_PATTERN_BITS), CString(u"1010010111110000"));
        EXPECT_EQ(Text(IDC_BERT_RESULT), CString(u"OK"));
        EXPECT_FALSE(Visible(IDC_BERT_SMALL_GRID));
        CSpreadSheet* upper = Grid(IDC_BERT_UPPER_GRID);
        CSpreadSheet* lower = Grid(IDC_BERT_LOWER_GRID);
        ASSERT_TRUE(upper && lower);
        // GridTexts is indexed by row and then column; row 1 is out and row 2 is in.
        const Rows upperRows = GridTexts(upper), lowerRows = GridTexts(lower);
        ASSERT_EQ(upperRows.size(), 3u);
        ASSERT_EQ(upperRows[0].size(), 17u);
        EXPECT_EQ(upperRows[0][1], u"TS0");
        EXPECT_EQ(upperRows[0][16], u"15");
        EXPECT_EQ(lowerRows[0][1], u"D");
        EXPECT_EQ(lowerRows[0][2], u"16");
        EXPECT_EQ(upperRows[2][0], u"in");
        EXPECT_EQ(upperRows[1][1], u"X");
        EXPECT_EQ(lowerRows[1][1], u"X");
        EXPECT_EQ(upper->GetItemBkColour(1, 1), RGB(0, 255, 0));
        EXPECT_EQ(lower->GetItemBkColour(1, 1), RGB(0, 255, 0));
        // Only column 1 is in use in the out row of both grids; all other columns must be red,
        // with the white text checked in the upper grid.
        for (int c = 2; c <= 16; ++c) {
            EXPECT_EQ(upperRows[1][size_t(c)], u"-") << c;
            EXPECT_EQ(upper->GetItemBkColour(1, c), RGB(255, 0, 0)) << c;
            EXPECT_EQ(upper->GetItemFgColour(1, c), RGB(255, 255, 255)) << c;
            EXPECT_EQ(lower->GetItemBkColour(1, c), RGB(255, 0, 0)) << c;
        }
        EXPECT_EQ(upperRows[2][2], u"X");
        EXPECT_EQ(lowerRows[2][16], u"X");
        EXPECT_EQ(upper->GetRowHeight(1), 18);

        CSpreadSheet* statistics = Grid(IDC_BERT_STATISTICS_GRID);
        const Rows stats = GridTexts(statistics);
        // Twelve rows hold the headings, the values and the verdicts in the last row. G.821 takes
        // columns 0 and 1, G.826 columns 2 and 3.
        ASSERT_EQ(stats.size(), 12u);
        ASSERT_EQ(stats[0].size(), 4u);
        EXPECT_EQ(stats[0][0], u"G.821");
        EXPECT_EQ(stats[0][2], u"G.826");
        EXPECT_EQ(stats[2][1], u"0.00%");
        EXPECT_EQ(stats[3][1], u"99.99%");
        EXPECT_EQ(stats[9][0], u"Loss of synch.:");
        EXPECT_EQ(stats[9][1], u"4000000000");
        EXPECT_EQ(stats[7][2], u"Severly dist. periods:");
        EXPECT_EQ(stats[7][3], u"17");
        EXPECT_EQ(stats[11][1], u"OK");
        EXPECT_EQ(stats[11][3], u"Not OK");
        EXPECT_EQ(statistics->GetItemBkColour(11, 1), RGB(0, 255, 0));
        EXPECT_EQ(statistics->GetItemBkColour(11, 3), RGB(255, 0, 0));
    }
    // Bit 0 is already in the literal, so the loop starts at 1. The in line below starts at 2 for
    // the same reason.
    std::u16string cells = u";out;X;";
    for (int bit = 1; bit < 32; ++bit)
        cells += bit == 16 ? u"X;" : u"-;";
    std::u16string in = u";in;-;X;";
    for (int bit = 2; bit < 32; ++bit)
        in += bit == 31 ? u"X;" : u"-;";
    std::u16string channels = u";Chan:;TS0;";
    // Adding 100 and cutting the first digit pads to two places: 5 becomes "105" and then "05".
    // Position 16 is D, so later positions are one ahead of their channel number, and 31 gives
    // "30".
    for (int c = 1; c <= 31; ++c)
        channels +=
            c <= 15 ? std::u16string(CString(std::to_string(100 + c).c_str()).Mid(1).GetString()) + u";"
            : c == 16
                ? std::u16string(u"D;")
                : std::u16string(CString(std::to_string(100 + c - 1).c_str()).Mid(1).GetString()) + u";";
    EXPECT_EQ(csvs[0],
              u"BERT;\n;Result:;Ok;\n;Duration of Test:;1 h 4 min 5 sec;\n;Bytes send:;3000000000;kbit;\n"
              u";Bit error:;7;\n;Threshold:;1.00 E-6;\n;Bit error rate:;1.23 E-7;\n"
              u";Pattern:;User defined;1010010111110000;\n" +
                  channels + u"\n" + cells + u"\n" + in + u"\n" + kG821Csv + kG826Csv);
    EXPECT_EQ(csvs[1], csvs[0]) << "the flagged record was converted at intake";
}

// The page shows the error text in place of results and hides the grids. The CSV ends after the
// cause line when the cause is not zero, but with cause 0 it goes on to the statistics. Code 9 has
// no text of its own: the page prints "Unknown (0x09)" without the cause, the CSV "Not Ok" with
// it.
TEST_P(BertPage, FailedTestsShowTheErrorAndTheCsvStopsAtACause) {
    struct Case {
        BYTE code, cause;
        const char16_t* page;
        std::u16string csvStart;
        bool full;
    } cases[] = {
        {1, 0x10, u"Canceled from\nremote user\n( ISDN Cause 0x10 )",
         u"BERT;\n;Result:;Canceled from remote user;\n;Cause:;( ISDN Cause 0x10 );\n", false},
        {2, 0, u"No connection\n( ISDN Cause 0x00 )", u"BERT;\n;Result:;No connection;\n;Duration of Test:;",
         true},
        {9, 3, u"Unknown (0x09)", u"BERT;\n;Result:;Not Ok;\n;Cause:;( ISDN Cause 0x03 );\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        Bert bert;
        bert.code = c.code;
        bert.cause = c.cause;
        const std::u16string csv = Show(bert);
        EXPECT_EQ(Text(IDC_BERT_RESULT), CString(c.page));
        EXPECT_EQ(Text(IDC_BERT_DURATION), CString());
        for (int id : {IDC_BERT_SMALL_GRID, IDC_BERT_UPPER_GRID, IDC_BERT_LOWER_GRID,
                       IDC_BERT_STATISTICS_GRID, IDC_BERT_CHANNEL_CAPTION})
            EXPECT_FALSE(Visible(id)) << id;
        // For the full export only the start and the end are compared; for the others the whole
        // section must match, which proves that nothing follows the cause.
        if (c.full) {
            EXPECT_EQ(csv.substr(0, c.csvStart.size()), c.csvStart);
            EXPECT_TRUE(csv.ends_with(kG821Csv + kG826Csv));
        } else {
            EXPECT_EQ(csv, c.csvStart);
        }
    }
}

// Mode 1 leaves out both statistics blocks although the record still carries their values and
// verdicts. The page takes its result from the rate verdict and shows "-" for the pattern, while
// the CSV is expected to say "Ok" and "2^15".
TEST_P(BertPage, BasicRateModeOneHasNoStatisticsAndRateVerdictsDifferFromTheCsv) {
    Bert bert;
    bert.interfaceCode = 1;
    bert.mode = 1;
    bert.pattern = 2;
    bert.rateVerdict = 1;
    // Bits 0 and 2 mark channel 01 and D; bit 1, channel 02, stays unused. This grid has an out
    // row and no in row.
    SetMask(bert.channels, 0, 0x5);
    const std::u16string csv = Show(bert);
    EXPECT_EQ(Text(IDC_BERT_RESULT), CString(u"NOT OK"));
    EXPECT_EQ(Text(IDC_BERT_PATTERN), CString(u"-"));
    EXPECT_EQ(Text(IDC_BERT_PATTERN_BITS), CString());
    EXPECT_FALSE(Visible(IDC_BERT_STATISTICS_GRID));
    EXPECT_FALSE(Visible(IDC_BERT_UPPER_GRID));
    EXPECT_TRUE(Visible(IDC_BERT_SMALL_GRID));
    EXPECT_EQ(GridTexts(Grid(IDC_BERT_SMALL_GRID)),
              (Rows{{u"Chan:", u"01", u"02", u"D"}, {u"out", u"X", u"-", u"X"}}));
    EXPECT_EQ(csv,
              u"BERT;\n;Result:;Ok;\n;Duration of Test:;1 h 4 min 5 sec;\n;Bytes send:;3000000000;kbit;\n"
              u";Bit error:;7;\n;Threshold:;1.00 E-6;\n;Bit error rate:;1.23 E-7;\n;Pattern:;2^15;\n"
              u";Chan:;01;02;D;\n;out;X;-;X;\n");
}

TEST_P(BertPage, LineRateAndBAndZChannels) {
    Bert rate;
    rate.interfaceCode = 3;
    rate.pattern = 0x33; // outside the table
    rate.g821Verdict = 0xFF;
    // The first four bytes are a plain number here, not a mask. 4096000000 exceeds the signed
    // 32-bit range, so it also checks that the rate is printed unsigned.
    SetMask(rate.channels, 0, 4096000000u);
    std::u16string csv = Show(rate);
    EXPECT_EQ(Text(IDC_BERT_PATTERN), CString());
    EXPECT_EQ(GridTexts(Grid(IDC_BERT_SMALL_GRID)),
              (Rows{{u"", u"Result"}, {u"Line rate:", u"4096000000 kbit/s"}}));
    const Rows stats = GridTexts(Grid(IDC_BERT_STATISTICS_GRID));
    ASSERT_EQ(stats[0].size(), 2u) << "G.826 alone in columns 0 and 1";
    EXPECT_EQ(stats[0][0], u"G.826");
    // A pattern outside the table leaves the page field empty and its CSV line out altogether.
    EXPECT_EQ(csv,
              u"BERT;\n;Result:;Ok;\n;Duration of Test:;1 h 4 min 5 sec;\n;Bytes send:;3000000000;kbit;\n"
              u";Bit error:;7;\n;Threshold:;1.00 E-6;\n;Bit error rate:;1.23 E-7;\n"
              u";;Result;\n;Line rate:;4096000000;kbit/s;\n" +
                  kG826Csv);

    // B and Z channels: 3 B channels, 2 Z channels; then none of either.
    Bert bz;
    bz.interfaceCode = 4;
    bz.g821Verdict = bz.g826Verdict = 0xFF;
    // Byte 0 is the number of B channels and byte 1 the number of Z channels. Bytes 2 to 6 are the
    // B bitmap and byte 7 the Z bitmap, lowest bit first: 0x05 marks B channels 01 and 03, and
    // 0x02 marks Z channel 02.
    bz.channels = {3, 2, 0x05, 0, 0, 0, 0, 0x02};
    csv = Show(bz);
    EXPECT_EQ(GridTexts(Grid(IDC_BERT_UPPER_GRID)),
              (Rows{{u"B-Chan:", u"01", u"02", u"03"}, {u"used:", u"X", u"-", u"X"}}));
    EXPECT_EQ(GridTexts(Grid(IDC_BERT_LOWER_GRID)),
              (Rows{{u"Z-Chan:", u"01", u"02"}, {u"used:", u"-", u"X"}}));
    EXPECT_EQ(Grid(IDC_BERT_STATISTICS_GRID)->GetColumnCount(), 0);
    EXPECT_TRUE(csv.ends_with(u";B-Chan:;01;02;03;\n;used:;X;-;X;\n;Z-Chan:;01;02;\n;used:;-;X;\n"));
    // More channels than the bitmaps hold: 40 and 8.
    bz.channels = {200, 9, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    Show(bz);
    // Five bitmap bytes hold 40 B channels and one byte holds 8 Z channels, so counts of 200 and 9
    // are cut to these. The label column makes it 41 and 9.
    EXPECT_EQ(Grid(IDC_BERT_UPPER_GRID)->GetColumnCount(), 41);
    EXPECT_EQ(Grid(IDC_BERT_LOWER_GRID)->GetColumnCount(), 9);
    bz.channels = {0, 0, 0, 0, 0, 0, 0, 0};
    csv = Show(bz);
    // Without any channel the B grid keeps its two labels, while the Z grid is hidden and its
    // lines are missing from the CSV.
    EXPECT_EQ(GridTexts(Grid(IDC_BERT_UPPER_GRID)), (Rows{{u"B-Chan:"}, {u"used:"}}));
    EXPECT_FALSE(Visible(IDC_BERT_LOWER_GRID));
    EXPECT_TRUE(csv.ends_with(u";B-Chan:;\n;used:;\n"));
}

INSTANTIATE_TEST_SUITE_P(Versions, BertPage, ::testing::Values(5, 6));

} // namespace
} // namespace isdntest
