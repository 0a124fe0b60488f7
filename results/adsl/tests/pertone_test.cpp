// The per-tone records: value encodings, the bits nibbles, the tone-table
// column each record adds, the intake conversion of type 91; and the band
// plans with their mode derivations and tone counts.
#include "result_pages.h"

#include "bandplan.h"
#include "mptonetable.h"
#include "pertone_data.h"

#include <gtest/gtest.h>

namespace pertone_test {
namespace {

using viewerhost::Bytes;
using viewerhost::PutBigW;
using viewerhost::PutLittleW;
using viewerhost::Rec;

// Each row pins a raw value to its export text: Hlog reads as 6 minus raw / 10, so 1000 gives 6 -
// 100 = -94,0, and the word counts as signed, so 0xFFF6 is -10 and gives 7,0. Qln reads as -23
// minus raw / 2, so 254 gives -150,0. Snr8 reads as raw / 2 minus 32, so 64 gives 0,0.
TEST(AdslToneValues, EncodingsAndExportTexts) {
    struct Case {
        AdslToneEncoding encoding;
        unsigned raw;
        const char16_t* text;
    } cases[] = {
        {AdslToneEncoding::Hlog, 1023, u"-"},      {AdslToneEncoding::Hlog, 0, u"6,0"},
        {AdslToneEncoding::Hlog, 1000, u"-94,0"},  {AdslToneEncoding::Hlog, 0xFFF6, u"7,0"},
        {AdslToneEncoding::Qln, 255, u"-"},        {AdslToneEncoding::Qln, 0, u"-23,0"},
        {AdslToneEncoding::Qln, 254, u"-150,0"},   {AdslToneEncoding::Snr16, 65535, u"-"},
        {AdslToneEncoding::Snr16, 1234, u"12,34"}, {AdslToneEncoding::Snr8, 255, u"-"},
        {AdslToneEncoding::Snr8, 64, u"0,0"},      {AdslToneEncoding::Snr8, 0, u"-32,0"},
        {AdslToneEncoding::Bits, 15, u"15"},
    };
    // The text column serves both checks: "-" is the export text of an absent value, so presence
    // needs no column of its own.
    for (const Case& c : cases) {
        EXPECT_EQ(AdslToneExportText(c.encoding, c.raw), CString(c.text)) << int(c.encoding) << " " << c.raw;
        EXPECT_EQ(DecodeAdslTone(c.encoding, c.raw).present, c.text != std::u16string(u"-"));
    }
}

// The texts built from whole tenths and hundredths give the digits of the
// printf format of the decoded value for every raw value of each encoding.
TEST(AdslToneValues, ExportTextsMatchTheFormatOfTheValue) {
    // The last raw value is inclusive, and the format carries the number of decimals of the
    // encoding: two for Snr16, none for Bits, one for the rest.
    struct Encoding {
        AdslToneEncoding encoding;
        unsigned last;
        const char16_t* format;
    } encodings[] = {{AdslToneEncoding::Hlog, 0xFFFF, u"%.1f"},
                     {AdslToneEncoding::Qln, 0xFF, u"%.1f"},
                     {AdslToneEncoding::Snr16, 0xFFFF, u"%.2f"},
                     {AdslToneEncoding::Snr8, 0xFF, u"%.1f"},
                     {AdslToneEncoding::Bits, 0xFF, u"%.0f"}};
    // The counter is wider than the 16-bit raw values, so the inclusive bound 0xFFFF ends the loop
    // instead of wrapping to 0.
    for (const Encoding& e : encodings)
        for (unsigned raw = 0; raw <= e.last; ++raw) {
            const AdslToneValue v = DecodeAdslTone(e.encoding, raw);
            // An absent value exports as "-", which no number format can give; the table of the
            // test above covers those codes.
            if (!v.present) continue;
            CString expected;
            expected.Format(e.format, v.value);
            // Format writes a decimal point, the export texts a comma.
            expected.Replace(u'.', u',');
            // An assertion ends the test at the first difference; an expectation could report one
            // for each of 65536 raw values.
            ASSERT_EQ(AdslToneExportText(e.encoding, raw), expected) << int(e.encoding) << " " << raw;
        }
}

// The low nibble of a byte belongs to the lower tone index: 0x21 gives 1 for index 0 and 2 for
// index 1, and 0x0F gives 15 and then 0. Index 4 lies behind the two bytes and gives -1, which
// keeps a missing tone apart from a tone that carries 0 bits.
TEST(AdslToneValues, BitsNibblesAndBounds) {
    const Bytes block = {0x21, 0x0F};
    const IsdnBytes view{block.data(), block.size()};
    EXPECT_EQ(AdslBitsOfTone(view, 0), 1);
    EXPECT_EQ(AdslBitsOfTone(view, 1), 2);
    EXPECT_EQ(AdslBitsOfTone(view, 2), 15);
    EXPECT_EQ(AdslBitsOfTone(view, 3), 0);
    EXPECT_EQ(AdslBitsOfTone(view, 4), -1);
    // A short HLOG body holds two values.
    Bytes body(8, 0);
    // HLOG values start behind four bytes and take two bytes each, so the 8-byte body ends after
    // index 1.
    PutLittleW(body, 4, 1000);
    PutLittleW(body, 6, 1023);
    const AdslToneLayout* hlog = FindAdslToneLayout(147);
    ASSERT_NE(hlog, nullptr);
    EXPECT_EQ(AdslRawTone({body.data(), body.size()}, *hlog, 0), 1000);
    EXPECT_EQ(AdslRawTone({body.data(), body.size()}, *hlog, 1), 1023);
    EXPECT_EQ(AdslRawTone({body.data(), body.size()}, *hlog, 2), -1);
    EXPECT_EQ(AdslRawTone({body.data(), body.size()}, *hlog, 600), -1);
    // The lookup takes the plain type code; with the 0x8000 flag still set no layout is found.
    EXPECT_EQ(FindAdslToneLayout(0x8000 | 147), nullptr);
}

// One entry per text line, the heading first, so entry n is the line of tone n.
std::vector<std::u16string> Lines(const CMpToneTable& table) {
    return viewerhost::CsvLines(table.GetText());
}

// Columns of 256 and 512 tones in a 512-line table keep their places; a
// flagged record and a type without an export add no column.
TEST(AdslToneColumns, AlignedColumnsInTheToneTable) {
    CMpToneTable table(512);
    // Byte 1 stays 0, which means 256 tones. The column must therefore end at tone 256, although
    // 256 bytes of nibbles could hold 512.
    Bytes bits(260, 0);
    bits[4] = 0x21; // tones 1 and 2: 1 and 2 bits
    Bytes snr(3 + 1024, 0);
    snr[1] = 1; // 512 tones
    for (size_t i = 0; i < 512; ++i)
        PutLittleW(snr, 3 + 2 * i, WORD(i == 511 ? 65535 : 1234));
    Bytes hlog(4 + 1024, 0);
    hlog[0] = 0; // no values for the page; the column is still written
    hlog[1] = 1;
    PutLittleW(hlog, 4 + 2 * 511, 1000);
    // The result is true for the records that add no column as well, types 91 and 0x8000 | 147
    // below, so only the heading line tells which columns were added.
    ASSERT_TRUE(AppendAdslToneColumn(table, {bits.data(), bits.size()}, 115));
    ASSERT_TRUE(AppendAdslToneColumn(table, {snr.data(), snr.size()}, 121));
    ASSERT_TRUE(AppendAdslToneColumn(table, {snr.data(), snr.size()}, 91));
    ASSERT_TRUE(AppendAdslToneColumn(table, {hlog.data(), hlog.size()}, 0x8000 | 147));
    ASSERT_TRUE(AppendAdslToneColumn(table, {hlog.data(), hlog.size()}, 147));
    const auto lines = Lines(table);
    // One heading line and 512 tone lines.
    ASSERT_EQ(lines.size(), 513u);
    EXPECT_EQ(lines[0], u"Ton;Bits/Tone;SNR/Tone;HLOG/Tone;");
    EXPECT_EQ(lines[1], u"1;1;12,34;6,0;");
    EXPECT_EQ(lines[2], u"2;2;12,34;6,0;");
    // The bits column has ended but still writes its separator; without it the SNR values would
    // slide under the bits heading.
    EXPECT_EQ(lines[257], u"257;;12,34;6,0;");
    EXPECT_EQ(lines[512], u"512;;-;-94,0;");
}

// A table shorter than a record's tones takes the values it has room for.
TEST(AdslToneColumns, ShorterTableKeepsItsValues) {
    CMpToneTable table(256);
    // QLN takes one byte per tone behind four bytes. The fill value 7 gives -23 - 3.5 = -26,5 for
    // every tone, and byte 1 is then set to 1 for 512 tones, twice what the table holds.
    Bytes qln(4 + 512, 7);
    qln[1] = 1;
    ASSERT_TRUE(AppendAdslToneColumn(table, {qln.data(), qln.size()}, 150));
    const auto lines = Lines(table);
    ASSERT_EQ(lines.size(), 257u);
    EXPECT_EQ(lines[0], u"Ton;QLN/Tone;");
    EXPECT_EQ(lines[256], u"256;-26,5;");
}

// Type 91 is converted at intake from the body of either container
// version; a short body only as far as it holds words.
TEST(AdslToneIntake, Type91SnrValuesConvertedOnce) {
    // Both container versions run the same body, since only the length of the record header in
    // front of it differs.
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        Bytes body(2 + 1024, 0);
        body[1] = 1;
        // The words are written high byte first. 0x04D2 and 0x0102 change when their bytes are
        // swapped, so they show the conversion.
        PutBigW(body, 2, 0x04D2);
        PutBigW(body, 2 + 2 * 511, 0xFFFF);
        PutBigW(body, 2 + 2 * 100, 0x0102);
        Bytes rec = Rec(version, 0x8000 | 91, body);
        // Offset of the body in the record, behind a header of 6 bytes in version 6 and 4 bytes in
        // version 5.
        const size_t at = version == 6 ? 6 : 4;
        ASSERT_TRUE(MpRecordToHostOrder(rec.data(), rec.size(), at));
        // The conversion clears the 0x8000 flag in the type word, so the stored type tells whether
        // the values are already in host order.
        EXPECT_EQ(MpGetWord(rec.data() + 2), 91);
        EXPECT_EQ(MpGetWord(rec.data() + at + 2), 0x04D2);
        // Value index 100 lies 2 * 100 bytes behind the first value.
        EXPECT_EQ(MpGetWord(rec.data() + at + 2 + 200), 0x0102);
        // The two leading bytes are single bytes, not a word: swapping them would move the 1 to
        // byte 0.
        EXPECT_EQ(rec[at + 1], 1);

        // Two leading bytes, one whole word and one odd byte: the word is converted, and 0x56 has
        // no partner and must stay as it is.
        Bytes cut = Rec(version, 0x8000 | 91, Bytes{1, 1, 0x12, 0x34, 0x56});
        ASSERT_TRUE(MpRecordToHostOrder(cut.data(), cut.size(), at));
        EXPECT_EQ(MpGetWord(cut.data() + at + 2), 0x1234);
        EXPECT_EQ(cut[at + 4], 0x56);
    }
}

TEST(AdslBandPlans, ModesDerivationsAndTones) {
    // The inputs are the configured mode, the detected mode and the split tone, where 0 leaves the
    // plan its own split. A mark gives the tone from which its attribute applies, so {64, 2}, {65,
    // 1} sets off tone 64 alone. A band is a pair of first and last tone; neighbours may share the
    // edge, as {6, 60}, {60, 256} do.
    struct Case {
        int configured, detected, split;
        AdslModeDerivation how;
        int mode;
        std::vector<AdslToneMark> marks;
        std::vector<std::pair<int, int>> bands;
        const char16_t* name;
    } cases[] = {
        {6,
         13,
         0,
         AdslModeDerivation::FromConfigured,
         13,
         {{0, 0}, {33, 1}},
         {{6, 32}, {33, 512}},
         u"ADSL2+ ITU-T G.992.5 Annex A"},
        {6,
         0,
         0,
         AdslModeDerivation::FromConfigured,
         1,
         {{0, 0}, {33, 1}},
         {{6, 32}, {33, 256}},
         u"ADSL ITU-T G.992.1 Annex"},
        {0,
         22,
         64,
         AdslModeDerivation::FromConfigured,
         22,
         {{0, 0}, {64, 1}},
         {{6, 64}, {64, 256}},
         u"ADSL2 ITU-T G.992.3 Annex M"},
        {0,
         22,
         0,
         AdslModeDerivation::FromConfigured,
         22,
         {{0, 0}, {60, 1}},
         {{6, 60}, {60, 256}},
         u"ADSL2 ITU-T G.992.3 Annex M"},
        {16,
         0,
         0,
         AdslModeDerivation::FromConfigured,
         22,
         {{0, 0}, {60, 1}},
         {{6, 60}, {60, 256}},
         u"ADSL2 ITU-T G.992.3 Annex M"},
        {16,
         0,
         0,
         AdslModeDerivation::FromConfiguredGraphs,
         1,
         {{0, 0}, {33, 1}},
         {{6, 32}, {33, 256}},
         u"ADSL ITU-T G.992.1 Annex"},
        {8,
         4,
         0,
         AdslModeDerivation::AsOne,
         1,
         {{0, 0}, {33, 1}},
         {{6, 32}, {33, 256}},
         u"ADSL ITU-T G.992.1 Annex"},
        {0,
         0,
         0,
         AdslModeDerivation::FromConfigured,
         6,
         {{0, 0}, {60, 1}, {96, 2}, {97, 1}},
         {{25, 31}, {32, 59}, {60, 256}},
         u"ADSL ITU-T G.992.1 Annex B"},
        {0,
         3,
         0,
         AdslModeDerivation::FromConfigured,
         3,
         {{0, 0}, {16, 2}, {17, 0}, {33, 1}, {64, 2}, {65, 1}},
         {{6, 32}, {33, 256}},
         u"ANSI T1.413"},
        {0,
         27,
         40,
         AdslModeDerivation::FromConfigured,
         27,
         {{0, 0}, {40, 1}},
         {{1, 40}, {40, 512}},
         u"ADSL2+ ITU-T G.992.5 Annex J"},
        {0,
         40,
         0,
         AdslModeDerivation::FromConfigured,
         40,
         {{0, 0}, {33, 1}},
         {{6, 32}, {33, 256}},
         u"Not specified"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.configured << "/" << c.detected << "/" << int(c.how));
        // The plan and the name both follow from the derived mode, not from the inputs. Configured
        // 16 with nothing detected gives 22 by FromConfigured but 1 by FromConfiguredGraphs, and
        // AsOne turns 8/4 into 1.
        const int mode = DeriveAdslBandMode(c.configured, c.detected, c.how);
        EXPECT_EQ(mode, c.mode);
        const AdslBandPlan plan = AdslBandPlanOf(mode, c.split);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(plan.marks.size(), c.marks.size());
        for (size_t i = 0; i < c.marks.size(); ++i) {
            EXPECT_EQ(plan.marks[i].tone, c.marks[i].tone);
            EXPECT_EQ(plan.marks[i].attribute, c.marks[i].attribute);
        }
        // Counts the bands in use. The plan may hold unused entries of kind None, which the
        // expected list leaves out, so the two cannot share one index.
        size_t used = 0;
        for (const AdslBand& band : plan.bands) {
            if (band.kind == AdslBandKind::None) continue;
            ASSERT_LT(used, c.bands.size());
            EXPECT_EQ(std::make_pair(band.first, band.last), c.bands[used]);
            EXPECT_EQ(band.colour,
                      band.kind == AdslBandKind::Receive ? kAdslReceiveBlue : kAdslTransmissionGreen);
            ++used;
        }
        // The assertion in the loop catches a band too many, this one a band too few.
        EXPECT_EQ(used, c.bands.size());
        EXPECT_EQ(AdslBandModeName(mode), CString(c.name));
    }
    // The SNR page names codes 0 and 4 by their own texts.
    EXPECT_EQ(AdslBandModeName(0), CString(u"No mode transmitted"));
}

// In these cases the detected mode decides the count unless it is 0 or 4; then the configured one
// does. So 6/13 gives 512 and 8/3 gives 256, while 8/0 and 9/4 take 512 from modes 8 and 9.
TEST(AdslBandPlans, ToneCounts) {
    struct Case {
        int configured, detected, tones;
    } cases[] = {{6, 13, 512}, {6, 28, 512}, {6, 14, 256}, {8, 0, 512},
                 {9, 4, 512},  {6, 0, 256},  {8, 3, 256}};
    for (const Case& c : cases)
        EXPECT_EQ(AdslBitsToneCount(c.configured, c.detected), c.tones) << c.configured << "/" << c.detected;
    EXPECT_TRUE(AdslModeHas512Tones(19));
    EXPECT_FALSE(AdslModeHas512Tones(0));
}

} // namespace
} // namespace pertone_test

#include "tonegrid_data.h"

namespace pertone_test {
namespace {

// The tones run down the rows of one column pair and go on in the next, with row 0 as the heading
// and the values in the odd columns. For 256 tones in 4 pairs a pair has 64 rows, so tone 100 is
// row 100 - 64 = 36 of the second pair, column 3.
TEST(AdslToneGrid, CellsOfTonesAndTonesOfCells) {
    struct Case {
        int tone, tones, pairs, row, column;
    } cases[] = {{100, 256, 4, 36, 3}, {128, 256, 4, 64, 3}, {1, 256, 4, 1, 1},
                 {64, 256, 4, 64, 1},  {129, 512, 4, 1, 3},  {512, 512, 8, 64, 15}};
    for (const Case& c : cases) {
        const AdslToneCell cell = AdslToneValueCell(c.tone, c.tones, c.pairs);
        EXPECT_EQ(cell.row, c.row) << c.tone;
        EXPECT_EQ(cell.column, c.column) << c.tone;
        // The way back from the cell must give the same tone, which keeps the two mappings in
        // step.
        EXPECT_EQ(AdslToneOfCell(cell.row, cell.column, c.tones, c.pairs), c.tone);
    }
    // The heading row stands for the first tone of its pair: column 5 lies in the third pair,
    // which starts at 2 * 64 + 1 = 129.
    EXPECT_EQ(AdslToneOfCell(0, 5, 256, 4), 129);
    // A graph without an x step maps no tone.
    EXPECT_EQ(AdslToneAtX(300, 26, 0.0f, 1, 256), 0);
    // Tone t's bar stands at 26 + trunc(t x step), a 2-pixel bar on that
    // pixel and the one left of it: a click names the bar under it, none
    // beside the first and the last.
    EXPECT_EQ(AdslToneAtX(26 + 2 * 5, 26, 2.0f, 2, 256), 5);
    // Tone 5 covers pixels 35 and 36, and pixel 37 is already the left half of tone 6, whose bar
    // stands at 38.
    EXPECT_EQ(AdslToneAtX(26 + 2 * 5 - 1, 26, 2.0f, 2, 256), 5);
    EXPECT_EQ(AdslToneAtX(26 + 2 * 5 + 1, 26, 2.0f, 2, 256), 6);
    EXPECT_EQ(AdslToneAtX(26 + 21, 26, 1.0f, 1, 512), 21);
    EXPECT_EQ(AdslToneAtX(26 + 2 * 256, 26, 2.0f, 2, 256), 256);
    // The last bar stands at 26 + 512 = 538; pixel 541 is clear of it and gives 0, the answer for
    // no tone.
    EXPECT_EQ(AdslToneAtX(26 + 2 * 256 + 3, 26, 2.0f, 2, 256), 0);
    EXPECT_EQ(AdslToneAtX(26 - 1, 26, 2.0f, 2, 256), 0);
    // The callback gets the value index from 0, one less than the tone number: tone 512 asks for
    // index 511, and 511 % 16 = 15.
    const IsdnGrid grid = AdslToneGrid(512, 8, u"Bit", [](size_t i) {
        CString text;
        text.Format(u"%d", int(i % 16));
        return text;
    });
    // 512 tones in 8 pairs make 64 rows, and the heading is one more.
    ASSERT_EQ(grid.rows.size(), 65u);
    EXPECT_EQ(grid.rows[0][1].text, CString(u"Bit"));
    EXPECT_EQ(grid.rows[64][14].text, CString(u"512"));
    EXPECT_EQ(grid.rows[64][15].text, CString(u"15"));
    EXPECT_TRUE(grid.rows[64][15].centred);
}

} // namespace
} // namespace pertone_test
