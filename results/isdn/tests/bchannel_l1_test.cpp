// The B-channel and layer-1 status pages through the test host.
#include "isdn_host.h"

#include "bchannelpage.h"
#include "isdnresource.h"
#include "measprot.h"

namespace isdntest {
namespace {

// Feeds hand-built B-channel and layer-1 records through the test host and compares the status
// pages with the matching sections of the exported CSV. The parameterised tests build a record
// body, open it as a protocol of the given version, select the tab and then read the controls, so
// a failed open or tab selection ends the test before a control is read. L1Body fixes the byte
// layout for the layer-1 tests, and NumbersLine gives the channel header that the S2M exports
// share. The old-protocol test needs no fixture and asks the page class directly whether it has
// data.
class ChannelPages : public IsdnPages, public ::testing::WithParamInterface<int> {};

// States 0 to 3 act as two bits: bit 0 puts the plus on channel 1, bit 1 on channel 2, so state 2
// shows "-" and "+". State 7 lies outside that pattern: the page says "on/off" for both channels,
// while the CSV row repeats the numbers 1 and 2.
TEST_P(ChannelPages, S0StatesShowAndExportTheirChannels) {
    const int version = GetParam();
    struct Case {
        BYTE state;
        const char16_t *channel1, *channel2;
        std::u16string csv;
    } cases[] = {
        {0, u"-", u"-", u";1;2;\n;-;-;\n"},           {1, u"+", u"-", u";1;2;\n;+;-;\n"},
        {2, u"-", u"+", u";1;2;\n;-;+;\n"},           {3, u"+", u"+", u";1;2;\n;+;+;\n"},
        {7, u"on/off", u"on/off", u";1;2;\n;1;2;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        ASSERT_NE(OpenProtocol(version, {Rec(version, 13, Body(13, {c.state}))}), nullptr);
        ASSERT_NE(SelectTab(u"B Channel"), nullptr);
        EXPECT_EQ(Text(IDC_BCH_CHANNEL1), CString(c.channel1));
        EXPECT_EQ(Text(IDC_BCH_CHANNEL2), CString(c.channel2));
        EXPECT_TRUE(Visible(IDC_BCH_LABEL1));
        // A basic-rate record uses the two text fields, so both S2M grids have to stay hidden; the
        // S2M test checks the opposite for the first text field.
        EXPECT_FALSE(Visible(IDC_BCH_GRID1));
        EXPECT_FALSE(Visible(IDC_BCH_GRID2));
        EXPECT_EQ(CsvSection(ExportCsv(), u"B Channel"), u"B Channel;\n" + c.csv);
    }
}

// Builds the header "; ;1;2;" up to "30;" plus a line feed. The first column holds a blank, not an
// empty field. The header runs to 30 whatever the record's count, so the in and out lines below it
// may be shorter. CString widens the narrow digits before they join the UTF-16 line.
std::u16string NumbersLine() {
    std::u16string line = u"; ;";
    for (int n = 1; n <= 30; ++n)
        line += std::u16string(CString(std::to_string(n).c_str()).GetString()) + u";";
    return line + u"\n";
}

// Byte 1 of the body is the channel count and byte 1 + n the state of channel n. Channel n up to
// 15 sits in column n of the first grid, a higher one in column n - 15 of the second: channel 20
// is column 5 there.
TEST_P(ChannelPages, S2mChannelsFillTwoGridsByStateAndCount) {
    const int version = GetParam();
    const COLORREF grey = RGB(150, 150, 150);
    // Channels 1 to 4 in the four states, 5 to 19 free (0), 20 in state 2;
    // the count says 20, so 21 to 30 carry no state.
    Bytes body(32, 0);
    body[0] = 4;
    body[1] = 20;
    const BYTE states[] = {0, 1, 2, 3};
    for (int n = 1; n <= 4; ++n)
        body[size_t(1 + n)] = states[n - 1];
    body[1 + 20] = 2;
    for (int n = 21; n <= 30; ++n)
        body[size_t(1 + n)] = 1; // beyond the count: not shown
    ASSERT_NE(OpenProtocol(version, {Rec(version, 4, body)}), nullptr);
    ASSERT_NE(SelectTab(u"B Channel"), nullptr);
    EXPECT_FALSE(Visible(IDC_BCH_CHANNEL1));
    CSpreadSheet* grid1 = Grid(IDC_BCH_GRID1);
    CSpreadSheet* grid2 = Grid(IDC_BCH_GRID2);
    ASSERT_TRUE(grid1 && grid2);
    // Three rows are the header, in and out; sixteen columns are the label and 15 channels.
    ASSERT_EQ(grid1->GetRowCount(), 3);
    ASSERT_EQ(grid1->GetColumnCount(), 16);
    EXPECT_EQ(grid1->GetCellText(0, 1), CString(u"in"));
    EXPECT_EQ(grid1->GetCellText(0, 2), CString(u"out"));
    const struct {
        CSpreadSheet* grid;
        int column;
        const char16_t *header, *in, *out;
        COLORREF colour;
    } cells[] = {
        {grid1, 1, u"01", u"X", u"X", RGB(0, 255, 0)},
        {grid1, 2, u"02", u"X", u"-", RGB(0, 255, 255)},
        {grid1, 3, u"03", u"-", u"X", RGB(255, 255, 0)},
        {grid1, 4, u"04", u"-", u"-", grey},
        {grid1, 15, u"15", u"X", u"X", RGB(0, 255, 0)},
        {grid2, 1, u"16", u"X", u"X", RGB(0, 255, 0)},
        {grid2, 5, u"20", u"-", u"X", RGB(255, 255, 0)},
        {grid2, 6, u"21", u"", u"", grey},
        {grid2, 15, u"30", u"", u"", grey},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(CStringA(c.header).GetString());
        // GetCellText takes the column first, whereas the colour and format getters below take the
        // row first. Swapped arguments would still compile, as both are plain integers.
        EXPECT_EQ(c.grid->GetCellText(c.column, 0), CString(c.header));
        EXPECT_EQ(c.grid->GetCellText(c.column, 1), CString(c.in));
        EXPECT_EQ(c.grid->GetCellText(c.column, 2), CString(c.out));
        EXPECT_EQ(c.grid->GetItemBkColour(1, c.column), c.colour);
        EXPECT_EQ(c.grid->GetItemBkColour(2, c.column), c.colour);
        EXPECT_TRUE(c.grid->GetItemFormat(1, c.column) & DT_CENTER);
    }
    // In is marked for states 0 and 1, out for states 0 and 2. Channel 2 has state 1 and so adds
    // "X;" to in and "-;" to out. The loop ends at the count of 20, so the states set to 1 beyond
    // it must not reach the file.
    std::u16string in = u";in;", out = u";out;";
    for (int n = 1; n <= 20; ++n) {
        const BYTE s = body[size_t(1 + n)];
        in += s <= 1 ? u"X;" : u"-;";
        out += s == 0 || s == 2 ? u"X;" : u"-;";
    }
    EXPECT_EQ(CsvSection(ExportCsv(), u"B Channel"),
              u"B Channel;\n" + NumbersLine() + in + u"\n" + out + u"\n");
}

// The number of channels shown is the smallest of the count byte, the states present in the record
// and 30. A count of 12 in a 10-byte body leaves 10 - 2 = 8 states, and a count of 200 stops at
// 30.
TEST_P(ChannelPages, S2mCountsOfZeroAndBeyondThirty) {
    const int version = GetParam();
    for (const auto& [count, size, marks] :
         {std::tuple{0, 32, 0}, std::tuple{200, 32, 30}, std::tuple{12, 10, 8}}) {
        SCOPED_TRACE(count);
        Bytes body(size_t(size), 0);
        body[0] = 4;
        body[1] = BYTE(count);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 4, body)}), nullptr);
        ASSERT_NE(SelectTab(u"B Channel"), nullptr);
        CSpreadSheet* grid1 = Grid(IDC_BCH_GRID1);
        CSpreadSheet* grid2 = Grid(IDC_BCH_GRID2);
        ASSERT_TRUE(grid1 && grid2);
        int shown = 0;
        // The zero-filled body puts each channel in state 0, which prints an X. A non-empty cell
        // in the in row therefore means that the channel was taken from the record.
        for (CSpreadSheet* g : {grid1, grid2})
            for (int c = 1; c < 16; ++c)
                shown += g->GetCellText(c, 1).IsEmpty() ? 0 : 1;
        EXPECT_EQ(shown, marks) << "channels held by the record, at most 30";
        std::u16string in = u";in;", out = u";out;";
        for (int n = 0; n < marks; ++n) {
            in += u"X;";
            out += u"X;";
        }
        // With a count of zero the section still holds the header and both labels, with nothing
        // after "in" and "out".
        EXPECT_EQ(CsvSection(ExportCsv(), u"B Channel"),
                  u"B Channel;\n" + NumbersLine() + in + u"\n" + out + u"\n");
    }
}

// The layer-1 tests further down run for both versions too, because GoogleTest expands the
// parameters only after all tests are registered.
INSTANTIATE_TEST_SUITE_P(Versions, ChannelPages, ::testing::Values(5, 6));

// The page wants both blocks: type 13 alone gives FALSE, type 3 alone gives FALSE, and only type 3
// followed by type 13 gives TRUE.
TEST(BChannelOldProtocol, OfferedOnlyWithAccessData) {
    // Header format 4: typed blocks behind four header bytes.
    for (const auto& [blocks, expected] :
         {std::pair{Bytes{13, 1}, FALSE}, std::pair{Bytes{3, 0, 1, 1, 1, 13, 1}, TRUE},
          std::pair{Bytes{3, 0, 1, 1, 1}, FALSE}}) {
        Bytes image = {4, 0, 0, 0};
        image.insert(image.end(), blocks.begin(), blocks.end());
        image.push_back(0); // end of blocks
        // Declared after the image, so the protocol is destroyed first and the buffer behind the
        // pointer it was given outlives it.
        CMeasureProtocol protocol;
        protocol.SetFirstBlock(image.data(), int(image.size()));
        CBChannelDlg page(nullptr);
        EXPECT_EQ(page.HasData(&protocol), expected) << testing::PrintToString(blocks);
    }
}

// Lays out 29 bytes without padding: type, signal, line code, two duration bytes, four states,
// then the counters from offset 9. Each offset is the previous one plus its width (9 + 4 = 13, 13
// + 2 = 15), so multi-byte values sit at odd addresses and are written by the Put helpers.
Bytes L1Body(bool bigEndian, BYTE signal, BYTE lineCode, BYTE d1, BYTE d2, const BYTE states[4], DWORD crc,
             WORD b1, DWORD ebit, DWORD code, WORD b2, DWORD frame) {
    Bytes b(29, 0);
    b[0] = 12;
    b[1] = signal;
    b[2] = lineCode;
    b[3] = d1;
    b[4] = d2;
    for (int i = 0; i < 4; ++i)
        b[size_t(5 + i)] = states[i];
    auto dword = bigEndian ? PutBigD : PutLittleD;
    auto word = bigEndian ? PutBigW : PutLittleW;
    dword(b, 9, crc);
    word(b, 13, b1);
    dword(b, 15, ebit);
    dword(b, 19, code);
    word(b, 23, b2);
    dword(b, 25, frame);
    return b;
}

// The big-endian body and the type bit 0x8000 have to change together; both forms must then give
// the same texts and the same CSV.
TEST_P(ChannelPages, Layer1StatusTextsAndCsvFromHostOrderAndFlaggedRecords) {
    const int version = GetParam();
    const BYTE states[4] = {0, 1, 2, 3}; // CRC4, FAS, A bit, AIS
    for (bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        // The counters are chosen to exceed narrower types: 70000 does not fit in 16 bits, and
        // 3000000000 and 4294967295 do not fit in a signed 32-bit integer, so a signed conversion
        // would show up as a wrong text.
        const Bytes body = L1Body(flagged, 18, 1, 12, 5, states, 0xFFFFFFFFu, 1, 70000, 1024, 1, 3000000000u);
        ASSERT_NE(OpenProtocol(version, {Rec(version, WORD(flagged ? 0x8000 | 12 : 12), body)}), nullptr);
        ASSERT_NE(SelectTab(u"L1 Status"), nullptr);
        EXPECT_EQ(Text(IDC_L1_SIGNAL), CString(u"X+!"));
        EXPECT_EQ(Text(IDC_L1_LINE_CODE), CString(u"HDB3"));
        EXPECT_EQ(Text(IDC_L1_DURATION), CString(u"12 : 5"));
        EXPECT_EQ(Text(IDC_L1_CRC4), CString(u"+"));
        EXPECT_EQ(Text(IDC_L1_FAS), CString(u"-"));
        EXPECT_EQ(Text(IDC_L1_ABIT), CString(u"+!"));
        EXPECT_EQ(Text(IDC_L1_AIS), CString(u"-!"));
        // With both bases at 1 the bracketed rate matches 4294967295 / 1000, about 4.29e+006; the
        // code error below matches 1024 / 2048000 = 5.00e-004. The three-digit exponent is part of
        // the compared text.
        EXPECT_EQ(Text(IDC_L1_CRC_ERROR), CString(u"4294967295 (4.29e+006)"));
        EXPECT_EQ(Text(IDC_L1_CODE_ERROR), CString(u"1024 (5.00e-004)"));
        EXPECT_EQ(Text(IDC_L1_EBIT), CString(u"70000"));
        EXPECT_EQ(Text(IDC_L1_FRAME_ERROR), CString(u"3000000000"));
        // The CSV has its own order of lines, unlike the record's, and writes the duration as
        // "12:5" where the page puts spaces around the colon.
        EXPECT_EQ(CsvSection(ExportCsv(), u"L1 Status"),
                  u"L1 Status;\n;Code error:;1024 (5.00e-004);\n;CRC error:;4294967295 (4.29e+006);\n"
                  u";Frame error:;3000000000;\n;E-Bit counter:;70000;\n;Signal:;X+!;\n;CRC4:;+;\n"
                  u";Duration:;12:5;\n;Line code:;HDB3;\n;FAS:;-;\n;ABit:;+!;\n;AIS:;-!;\n");
    }
}

// Codes without a table entry show "?", here signal 4, line code 0 and the states 4, 255 and 16.
// The third state is a valid 0, which the CSV at the end confirms as "+". A base of zero must give
// a rate of 0.00e+000 even when the counter is 7.
TEST_P(ChannelPages, Layer1CodesOutsideTheTablesAndZeroBases) {
    const int version = GetParam();
    const BYTE states[4] = {4, 255, 0, 16};
    const Bytes body = L1Body(false, 4, 0, 0, 0, states, 7, 0, 0, 0, 0, 0);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 12, body)}), nullptr);
    ASSERT_NE(SelectTab(u"L1 Status"), nullptr);
    EXPECT_EQ(Text(IDC_L1_SIGNAL), CString(u"?"));
    EXPECT_EQ(Text(IDC_L1_LINE_CODE), CString(u"?"));
    EXPECT_EQ(Text(IDC_L1_CRC4), CString(u"?"));
    EXPECT_EQ(Text(IDC_L1_FAS), CString(u"?"));
    EXPECT_EQ(Text(IDC_L1_AIS), CString(u"?"));
    EXPECT_EQ(Text(IDC_L1_CRC_ERROR), CString(u"7 (0.00e+000)"));
    EXPECT_EQ(Text(IDC_L1_CODE_ERROR), CString(u"0 (0.00e+000)"));
    // A record that ends after the states: the counters stay empty and
    // their CSV lines hold the label alone.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 12, Bytes(body.begin(), body.begin() + 9))}), nullptr);
    ASSERT_NE(SelectTab(u"L1 Status"), nullptr);
    EXPECT_EQ(Text(IDC_L1_CRC_ERROR), CString());
    EXPECT_EQ(Text(IDC_L1_FRAME_ERROR), CString());
    EXPECT_EQ(Text(IDC_L1_SIGNAL), CString(u"?"));
    // The nine bytes kept are offsets 0 to 8. The duration at 3 and 4 is therefore still present
    // and prints "0:0", while the first counter at offset 9 is gone.
    EXPECT_EQ(
        CsvSection(ExportCsv(), u"L1 Status"),
        u"L1 Status;\n;Code error:;\n;CRC error:;\n;Frame error:;\n;E-Bit counter:;\n;Signal:;?;\n;CRC4:;?;\n"
        u";Duration:;0:0;\n;Line code:;?;\n;FAS:;?;\n;ABit:;+;\n;AIS:;?;\n");
}

} // namespace
} // namespace isdntest
