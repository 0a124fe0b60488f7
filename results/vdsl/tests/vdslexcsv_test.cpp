// The CSV block of the VDSL tab container's records: the common part with
// the tone count of its profile, then the line-result part.
#include "vdslex_fixture.h"

#include <gtest/gtest.h>

namespace vdslexcsv_test {
namespace {

using namespace vdslextest;
using viewerhost::CsvLines;
using viewerhost::CsvSectionLines;
using viewerhost::Rec;
using Lines = std::vector<std::u16string>;

class VdslExCsv : public vdsltest::VdslPages {
protected:
    // Records go in as pairs of type and body, in the order given, and get their version here. An
    // empty text comes back when the protocol does not open.
    std::u16string Export(const std::vector<std::pair<WORD, Bytes>>& records, int version = 6) {
        std::vector<Bytes> recs;
        for (const auto& [type, body] : records)
            recs.push_back(Rec(version, type, body));
        if (!OpenProtocol(version, recs)) return {};
        return ExportCsv();
    }
    // For tests of a single record: cuts the lines of its "VDSL" section out of the export, title
    // line included.
    Lines Block(WORD type, const Bytes& body, int version = 6) {
        return CsvSectionLines(Export({{type, body}}, version), u"VDSL");
    }
};

// The number of tone lines behind the "Ton;" line.
size_t ToneLines(const std::u16string& csv) {
    // Counts the lines that start with a digit from the "Ton;" line to the end of the text, so it
    // relies on no other numbered lines coming after the tone table. Without a "Ton;" line the
    // count is 0.
    const Lines lines = CsvLines(csv);
    const auto ton = std::find_if(lines.begin(), lines.end(),
                                  [](const std::u16string& l) { return l.rfind(u"Ton;", 0) == 0; });
    return ton == lines.end() ? 0 : size_t(std::count_if(ton + 1, lines.end(), [](const std::u16string& l) {
        return !l.empty() && l[0] >= u'0' && l[0] <= u'9';
    }));
}

// What the result part writes when no field has a value: the two headings and the provider code
// line stay, while the value lines are left out.
const Lines kEmptyResult = {u"; ;Down / Near end:; ;Up / Far end:;", u"; ;Near end:;Far end:;",
                            u";Provider code (vendor identification):;"};

TEST_F(VdslExCsv, TheCommonPartOfAVectoringRecordLineByLine) {
    const TypeLayout& s = LayoutOf(338);
    Bytes body = QuietBody(338);
    // These 19 bytes fill the head up to the line state: three carrier set pairs, MAC type 2, the
    // address, then the settings from byte 13 on, each set to 1. As a profile, 1 reads "17A", as a
    // feature set "10.4", as firmware "B".
    const BYTE head[] = {0, 1, 2, 1, 0, 0, 2, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 1, 1, 1, 1, 1, 1};
    std::copy(std::begin(head), std::end(head), body.begin());
    const BYTE open[] = {5, 4, 10, 0};
    std::copy(std::begin(open), std::end(open), body.begin() + s.lineState + 6);
    body[s.profile] = 6;
    PutW(body, *s.voltage, 523);
    // Both versions must export the same text, so one expected list serves for the two.
    for (int version : {5, 6}) {
        const std::u16string csv = Export({{338, body}}, version);
        Lines expected = {u"VDSL;",
                          u";VTU mode:;VTU-C;",
                          u";VTU-C profile:;17A;",
                          u";Carrier sets:;A43;V43;",
                          u";MAC address type:;User;",
                          u";MAC address:;0a:0b:0c:0d:0e:0f;",
                          u";Feature set:;10.4;",
                          u";Firmware:;B;",
                          u";Vectoring mode:;Friendly;",
                          u";Retransmission (G.INP):;On;",
                          u";Synchronisation:;Ok;",
                          u";Open time:;10:04:05;",
                          u";Showtime:;00:00:00;",
                          u";Profile:;G.993.2 17a;",
                          u";Voltage:;52.3  V;"};
        expected.insert(expected.end(), kEmptyResult.begin(), kEmptyResult.end());
        EXPECT_EQ(CsvSectionLines(csv, u"VDSL"), expected) << version;
        // The tone count comes from profile 6, which is 17a; the record itself holds no tone
        // values.
        EXPECT_EQ(ToneLines(csv), 4096u);
    }
}

TEST_F(VdslExCsv, LineStateAndHeadEdges) {
    // 167 without sync: carrier sets, then the cause; no tone table.
    Bytes b167 = QuietBody(167);
    // Profile 2 would give 1972 tones on a synchronised line. Here neither the profile nor a tone
    // table is written, because the line state is 0.
    b167[LayoutOf(167).lineState] = 0;
    b167[LayoutOf(167).lineState + 1] = 0x1F;
    b167[LayoutOf(167).profile] = 2;
    std::u16string csv = Export({{167, b167}});
    Lines lines = CsvSectionLines(csv, u"VDSL");
    ASSERT_GE(lines.size(), 4u);
    // The carrier set line is written even without a set, as the flags in the zeroed head are 0.
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
              (Lines{u"VDSL;", u";Carrier sets:;", u";Synchronisation:;Fail;", u";Cause:;0x1F;"}));
    EXPECT_EQ(ToneLines(csv), 0u);

    // 313 always writes its feature set; 318 leaves 251 out; voltage codes.
    Bytes b313 = QuietBody(313);
    b313[15] = 251;
    // 0x8001 has a text and so gets a line, unlike the 0x8004 of a quiet body, which leaves the
    // voltage line out, as the 318 record shows.
    PutW(b313, *LayoutOf(313).voltage, 0x8001);
    lines = Block(313, b313);
    EXPECT_NE(std::find(lines.begin(), lines.end(), u";Feature set:;!!! Unknown value !!!;"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), u";Voltage:;Not available (n/a);"), lines.end());
    Bytes b318 = QuietBody(318);
    b318[15] = 251;
    b318[16] = 251;
    lines = Block(318, b318);
    for (const std::u16string& line : lines) {
        EXPECT_EQ(line.find(u"Feature set:"), std::u16string::npos);
        EXPECT_EQ(line.find(u"Firmware:"), std::u16string::npos);
        EXPECT_EQ(line.find(u"Voltage:"), std::u16string::npos);
    }
}

// A QLN per-tone record (type 432) with values on its first tones.
Bytes QlnTones(WORD tones) {
    // The fill value 10 also lands in the 57 header bytes, so the count and the two fields below
    // it have to be set explicitly afterwards. One byte per tone follows the header; a 10 there is
    // exported as -28,0.
    Bytes b(57 + tones, 10);
    PutW(b, 2, tones);
    b[4] = 0;  // no bands
    b[56] = 1; // one tone per value
    return b;
}

TEST_F(VdslExCsv, ToneCountsOfProfiles) {
    auto body = [](WORD type, BYTE profile) {
        Bytes b = QuietBody(type);
        b[LayoutOf(type).profile] = profile;
        return b;
    };
    // Three outcomes: profile 2 has 1972 tones, profile 13 has 2048, and 251, meaning no profile,
    // leaves the table without tone lines.
    EXPECT_EQ(ToneLines(Export({{173, body(173, 2)}})), 1972u);
    EXPECT_EQ(ToneLines(Export({{173, body(173, 13)}})), 2048u);
    EXPECT_EQ(ToneLines(Export({{173, body(173, 251)}})), 0u);
    // A later record of a smaller profile sets its count; a tone column
    // raises it to the tones it holds.
    struct Case {
        const char* name;
        WORD columnTones; // 0: no tone column
        size_t lines;
    } cases[] = {{"no tone column", 0, 1972},
                 {"a column within 1972 tones", 1972, 1972},
                 {"a column of 4096 tones", 4096, 4096}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Profile 9 comes first and profile 2 last, so the expected 1972 shows that the last
        // record decides. A column of 4096 tones then has to raise that count, while one of 1972
        // leaves it as it is.
        std::vector<std::pair<WORD, Bytes>> records = {{283, body(283, 9)}, {338, body(338, 2)}};
        if (c.columnTones) records.push_back({432, QlnTones(c.columnTones)});
        for (int version : {5, 6}) {
            const std::u16string csv = Export(records, version);
            EXPECT_EQ(ToneLines(csv), c.lines) << version;
            // The column's last value stands on its tone's line.
            const Lines lines = CsvLines(csv);
            if (c.columnTones) {
                // The tone table closes the export, so its first line is at size - c.lines and the
                // column's last tone is columnTones - 1 further on. With 4096 lines and 4096 tones
                // that is the very last line.
                const std::u16string& last = lines[lines.size() - 1 - c.lines + c.columnTones];
                // Compares from the first semicolon on, which leaves the tone number out.
                EXPECT_EQ(last.substr(last.find(u';')), u";-28,0;") << version;
            }
        }
    }
}

TEST_F(VdslExCsv, LineResultValuesCodesAndTexts) {
    const TypeLayout& s = LayoutOf(338);
    Bytes body = QuietBody(338);
    const size_t down = s.part, up = s.part + 60, far = s.part + 120, near = s.part + 213;
    // Rates are cut down to whole kbit/s, not rounded: 1500 gives 1 and 999 gives 0. A rate of 0
    // still counts as a value and keeps its line.
    PutD(body, up, 1500);
    PutD(body, down + 46, 999);
    PutD(body, up + 46, 999);
    // Hundredths for the delay, so 1234 reads 12,34; tenths for the margin, so -5 reads -0,5. The
    // result part writes a decimal comma, whereas the voltage in the common part has a point.
    PutD(body, down + 8, 1234);
    PutW(body, down + 36, WORD(-5));
    PutD(body, down + 54, 0x80000000);
    PutD(body, near + 4, 0xFFFFFFFE);
    PutD(body, far + 4, 12);
    for (size_t i = 0; i < 4; ++i)
        body[far + 18 + i] = BYTE('A' + i);
    PutW(body, s.part + 322, 15); // electrical length near
    const size_t vectoring = s.part + 326;
    // 0x1F sets the five lowest validity bits, so mode, state, MAC address and sent status all get
    // a line. Mode 6 has no name and reads as unknown; state 7 is written as a plain number.
    body[vectoring] = 0x1F;
    body[vectoring + 1] = 6;
    body[vectoring + 2] = 7;
    PutD(body, vectoring + 9, 3);
    Lines lines = Block(338, body);
    // The result part is the last 14 lines of the block, and the range needs at least that many.
    // The common part ahead of it is not compared here.
    const Lines result(lines.end() - 14, lines.end());
    EXPECT_EQ(
        result,
        (Lines{u"; ;Down / Near end:; ;Up / Far end:;", u";Net Data Rate:;---;kbit/s;1 ;kbit/s;",
               u";Attainable Data Rate:;0 ;kbit/s;0 ;kbit/s;", u";SNR margin band 0:;-0,5 ;dB;---;dB;",
               u";Output power:;Not received (n/r);dBm;---;dBm;", u";Interleave delay:;12,34 ;ms;---;ms;",
               u"; ;Near end:;Far end:;", u";CRC:;Not available (n/a);12 ;",
               u";Electrical length @ 1MHz:;1,5 ;dB;---;dB;",
               u";Provider code (vendor identification):;ABCD;", u";Vectoring mode:;!!! Unknown value !!!;",
               u";Vectoring state:;7;", u";MAC address:;00:00:00:00:00:00;", u";Status sent:;3 ;"}));

    // The two reserved codes differ: 252 keeps its line and gives the overflow text, while 251
    // removes the line although its validity bit is still set.
    body[vectoring + 1] = 252;
    body[vectoring + 2] = 251;
    lines = Block(338, body);
    EXPECT_NE(std::find(lines.begin(), lines.end(), u";Vectoring mode:;Overflow (>>>);"), lines.end());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::u16string& l) { return l.find(u"Vectoring state:") != l.npos; }),
              0);
}

TEST_F(VdslExCsv, WhichTypesExportAndWhichLinesTheyHave) {
    // 131 to 144 and a flagged record write nothing.
    for (WORD type : {WORD(131), WORD(133), WORD(144), WORD(0x8000 | 338)})
        EXPECT_TRUE(CsvSectionLines(Export({{type, QuietBody(type & 0x7FFF)}}), u"VDSL").empty()) << type;
    // The 133 layout of 167 writes no relative capacity; 173 does.
    for (WORD type : {WORD(167), WORD(173)}) {
        Bytes body = QuietBody(type);
        // The word is in tenths of a percent, so 500 reads 50,0. The same bytes are set in both
        // records, so the type alone decides whether the line is written.
        PutW(body, LayoutOf(type).part + 58, 500);
        const Lines lines = Block(type, body);
        EXPECT_EQ(std::count(lines.begin(), lines.end(), u";Relative capacity:;50,0 ;%;---;%;"), type == 173)
            << type;
        ASSERT_GE(lines.size(), 4u);
        // The first heading is left out of this comparison because the capacity line of type 173
        // comes between it and the last two lines.
        EXPECT_EQ(Lines(lines.end() - 2, lines.end()), Lines(kEmptyResult.begin() + 1, kEmptyResult.end()))
            << type;
    }
}

} // namespace
} // namespace vdslexcsv_test
