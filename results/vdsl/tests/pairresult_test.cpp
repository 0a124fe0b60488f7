// The pair result page ("Line Pair1" / "Result") and its CSV over the seven
// record layouts, built field by field from an all-absent record.
#include "vdsl_host.h"

#include "pairresultpage.h"
#include "vdslresource.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pairresult_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// Where the record's parts lie, as the layouts are laid out.
struct Layout {
    WORD type;
    // Selects the column of offsets in AbsentLineValues. The downstream block starts at byte 13 in
    // all the layouts and so has no offset here.
    int line;   // line-values layout 1 to 4
    // Layout 1 has four counters ahead of the modem identity, layout 2 has ten. The identity
    // therefore starts at byte 16 or 40 of the block.
    int errors; // error-counter layout 1 or 2
    // Offsets from the start of the record body; size is its full length. The far-end block comes
    // before the near-end one, although the page shows the near end first.
    size_t up, farEnd, nearEnd, resync, lengthNear, lengthFar, vectoring, dslam, profile, flag, voltage, size;
};
// Zero can mark a missing part because none of the optional parts starts at byte 0 of the record.
// Inside a line-values block it is ambiguous, since the net rate does start there.
constexpr size_t kNo = 0;
const Layout kLayouts[] = {
    {343, 1, 1, 73, 133, 226, 319, 327, 329, 331, kNo, 348, kNo, 350, 352},
    {367, 2, 2, 103, 193, 310, 427, 435, 437, 439, kNo, 456, kNo, 458, 460},
    {385, 3, 2, 113, 213, 330, 447, 455, 457, 459, kNo, 476, kNo, 478, 480},
    {407, 4, 2, 117, 221, 338, 455, 463, 465, 467, kNo, 484, kNo, 486, 488},
    {408, 4, 2, 117, 221, 338, 455, 463, 465, 467, kNo, 484, 485, 487, 489},
    {509, 4, 2, 117, 221, 338, 455, 464, 466, 468, kNo, 485, 486, 488, 490},
    {587, 4, 2, 117, 221, 338, 455, 464, 466, 468, 485, 509, 510, 512, 514},
};

enum Kind { U8, U16, S16, U32, S32 };

// Writes the value that the page shows as "---". It lies four below the largest unsigned value
// (251, 0xFFFB) and four above the smallest signed one (0x8004), so the sign of a field matters
// here and not just its width.
void Absent(Bytes& b, size_t at, Kind kind) {
    switch (kind) {
    case U8:
        b[at] = 251;
        break;
    case U16:
        PutLittleW(b, at, 0xFFFB);
        break;
    case S16:
        PutLittleW(b, at, 0x8004);
        break;
    case U32:
        PutLittleD(b, at, 0xFFFFFFFB);
        break;
    case S32:
        PutLittleD(b, at, 0x80000004);
        break;
    }
}

// Every field of a line-values block of the layout set to "---".
void AbsentLineValues(Bytes& b, size_t at, int layout) {
    struct Field {
        size_t offset[4]; // layouts 1 to 4; kNo: not in the layout (0 only for the net rate)
        Kind kind;
        size_t count;
    };
    // One row for each field or run of equal fields, with its offset in the four layouts. In
    // layout 4, for example, 15 signed words from 54 reach up to 84, where the next run of three
    // begins. Bytes 4 to 7 belong to no row and stay as they were.
    const Field fields[] = {
        {{0, 0, 0, 0}, U32, 1},      {{kNo, 8, 8, 8}, U32, 1},      {{8, 12, 12, 12}, U32, 1},
        {{12, 16, 16, 16}, U32, 1},  {{kNo, 20, 20, 20}, U8, 1},    {{kNo, 21, 21, 21}, U8, 1},
        {{kNo, 22, 22, 22}, U32, 6}, {{kNo, kNo, kNo, 46}, U32, 1}, {{kNo, kNo, 46, 50}, U32, 1},
        {{16, 46, 50, 54}, S16, 15}, {{kNo, kNo, 80, 84}, S16, 3},  {{46, 76, 86, 90}, U32, 1},
        {{50, 80, 90, 94}, S32, 1},  {{54, 84, 94, 98}, S32, 1},    {{58, 88, 98, 102}, U16, 1},
    };
    for (const Field& f : fields) {
        const size_t offset = f.offset[layout - 1];
        // The first row is the net rate, whose true offset 0 equals kNo. It is recognised by its
        // address, so it has to stay first in the table.
        if (offset == kNo && &f != &fields[0]) continue;
        // The step matters only for runs. The single U16 field occurs once, so its step is never
        // applied.
        const size_t step = f.kind == S16 ? 2 : f.kind == U8 ? 1 : 4;
        for (size_t i = 0; i < f.count; ++i)
            Absent(b, at + offset + step * i, f.kind);
    }
}

void AbsentErrors(Bytes& b, size_t at, int layout) {
    // The counters are four bytes each and end where the identity begins, at 16 or 40. The texts
    // of the identity are left at zero, which makes them empty.
    for (size_t c = 0; c < (layout == 1 ? 4u : 10u); ++c)
        Absent(b, at + 4 * c, U32);
    Absent(b, at + (layout == 1 ? 16 : 40) + 6, U16); // vendor version
}

// A record whose every value is absent, the times set, vectoring mask 0.
Bytes AbsentRecord(const Layout& l) {
    // Zero is a real value for most fields, so those are overwritten below. The pair number, the
    // flag and the texts stay zero on purpose: first pair, flag off, empty texts.
    Bytes b(l.size, 0);
    b[5] = 7, b[6] = 5;                          // open time 00:05:07
    b[9] = 5, b[10] = 4, PutLittleW(b, 11, 123); // showtime 123:04:05
    AbsentLineValues(b, 13, l.line);
    AbsentLineValues(b, l.up, l.line);
    AbsentErrors(b, l.farEnd, l.errors);
    AbsentErrors(b, l.nearEnd, l.errors);
    Absent(b, l.resync, U32);
    Absent(b, l.resync + 4, U32);
    // In some layouts a ninth byte, the long reach state, sits between the two counters and the
    // lengths. The distance tells whether it is there.
    if (l.lengthNear - l.resync == 9) Absent(b, l.resync + 8, U8);
    Absent(b, l.lengthNear, U16);
    Absent(b, l.lengthFar, U16);
    if (l.dslam != kNo) {
        // The block is two halves of 12 bytes, each with two double words and then two words.
        for (size_t at : {0, 4, 12, 16})
            Absent(b, l.dslam + at, U32);
        for (size_t at : {8, 10, 20, 22})
            Absent(b, l.dslam + at, U16);
    }
    Absent(b, l.profile, U8);
    Absent(b, l.voltage, S16);
    return b;
}

class PairResultPage : public vdsltest::VdslPages, public ::testing::WithParamInterface<Layout> {
protected:
    // The record type comes from the layout under test, so the body passed in has to be built for
    // that same layout.
    CMDlgView* OpenResult(const Bytes& body, int version = 6) {
        if (!OpenProtocol(version, {Rec(version, GetParam().type, body)})) return nullptr;
        return SelectPage(u"Line Pair1", u"Result");
    }
};

TEST_P(PairResultPage, AbsentValuesLeaveTheTimesAndTheIdentityRows) {
    const Layout& l = GetParam();
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        CMDlgView* page = OpenResult(AbsentRecord(l), version);
        ASSERT_NE(dynamic_cast<CVdslEx2PairResult*>(page), nullptr);
        Rows line{{u"Parameter", u"Down", u"Up"}};
        // The DSLAM heading appears as soon as the layout has the block, even if none of its
        // values is present.
        if (l.dslam != kNo) line.push_back({u"DSLAM settings", u"", u""});
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_LINE_GRID)), line);
        // The three text rows stay even when both ends are empty. The "Version:" row is numeric
        // and drops out, because both ends are absent.
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_ERROR_GRID)), (Rows{{u"Parameter", u"Near", u"Far"},
                                                                        {u"Vendor:", u"", u""},
                                                                        {u"Version number:", u"", u""},
                                                                        {u"Serial number:", u"", u""}}));
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_RESULT_GENERAL)),
                  (Rows{{u"Open time:", u"00:05:07"}, {u"Showtime:", u"123:04:05"}}));
    }
}

TEST_P(PairResultPage, RowsAndCsvLinesOfEveryBlock) {
    const Layout& l = GetParam();
    Bytes b = AbsentRecord(l);
    // The rate is in bit/s and is cut, not rounded, to 52 kbit/s. The DSLAM rate set further down
    // is already in kbit/s and is shown as it is.
    PutLittleD(b, 13, 52999);         // downstream net data rate
    PutLittleD(b, l.nearEnd, 12);     // near-end FEC
    PutLittleW(b, l.lengthNear, 123); // near-end electrical length
    const size_t identity = l.errors == 1 ? 16 : 40;
    for (size_t i = 0; i < 4; ++i) {
        b[l.nearEnd + identity + 2 + i] = BYTE('A' + i);
        // Bytes of 0xFF in the far vendor field show as "-", unlike an empty text, which shows
        // nothing.
        b[l.farEnd + identity + 2 + i] = 0xFF;
    }
    // All 16 bytes are used and no zero ends the text, so the reader must stop at the field's
    // length. The serial number starts right behind it.
    for (size_t i = 0; i < 16; ++i)
        b[l.nearEnd + identity + 16 + i] = BYTE('a' + i); // fills its field
    PutLittleD(b, l.resync, 3);
    if (l.lengthNear - l.resync == 9) b[l.resync + 8] = 3;
    b[l.vectoring] = 4; // MAC address only
    // Gives 0a, 1a up to 5a. The first byte shows that a leading zero is kept.
    for (size_t i = 0; i < 6; ++i)
        b[l.vectoring + 3 + i] = BYTE(0x10 * i + 0x0A);
    b[l.profile] = 9;
    if (l.flag != kNo) b[l.flag] = 1;
    PutLittleW(b, l.voltage, WORD(-123));
    if (l.dslam != kNo) PutLittleD(b, l.dslam + 4, 50000);

    CMDlgView* page = OpenResult(b);
    ASSERT_NE(page, nullptr);
    Rows line{{u"Parameter", u"Down", u"Up"}, {u"Net Data Rate:", u"52  kbit/s", u"---"}};
    if (l.dslam != kNo) {
        line.push_back({u"DSLAM settings", u"", u""});
        line.push_back({u"Max. Net data rate:", u"50000  kbit/s", u"---"});
    }
    CSpreadSheet* lineGrid = PageGrid(page, IDC_VDSL_LINE_GRID);
    EXPECT_EQ(GridTexts(lineGrid), line);
    if (l.dslam != kNo) {
        // Row 2 is the DSLAM heading, and its colour reaches the last column. The value row below
        // must not have it.
        EXPECT_EQ(lineGrid->GetItemBkColour(2, 2), RGB(203, 200, 196));
        EXPECT_NE(lineGrid->GetItemBkColour(3, 0), RGB(203, 200, 196));
    }
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_ERROR_GRID)),
              (Rows{{u"Parameter", u"Near", u"Far"},
                    {u"FEC:", u"12 ", u"---"},
                    {u"Electrical length @ 1MHz:", u"12.3  dB", u"---"},
                    {u"Vendor:", u"ABCD", u"-"},
                    {u"Version number:", u"abcdefghijklmnop", u""},
                    {u"Serial number:", u"", u""}}));
    // With the flag set the page names the profile after G.993.5. The CSV below keeps G.993.2 for
    // the same record.
    const bool vectoringNames = l.flag != kNo;
    Rows general{{u"Open time:", u"00:05:07"},
                 {u"Showtime:", u"123:04:05"},
                 {u"Profile:", vectoringNames ? u"G.993.5 35b" : u"G.993.2 35b"},
                 {u"Voltage:", u"-12.3  V"},
                 {u"Resync. counter:", u"3 "}};
    if (l.lengthNear - l.resync == 9) general.push_back({u"VDSL2 long reach:", u"Long loop"});
    general.push_back({u"MAC address:", u"0a:1a:2a:3a:4a:5a"});
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_RESULT_GENERAL)), general);

    // The CSV is not a copy of the grids. The resync counter comes after the error block, the long
    // reach state is not among these lines, and empty texts leave out their column. Rates and
    // lengths put the unit in its own column with a decimal comma, while the voltage keeps its
    // point and unit together.
    Lines csv{u"Result;",
              u";Open time:;00:05:07;",
              u";Showtime:;123:04:05;",
              u";Profile:;G.993.2 35b;",
              u";Voltage:;-12.3  V;",
              u"; ;Down / Near end:; ;Up / Far end:;",
              u";Net Data Rate:;52 ;kbit/s;---;kbit/s;",
              u"; ;Near end:;Far end:;",
              u";FEC:;12 ;---;",
              u";Electrical length @ 1MHz:;12,3 ;dB;---;dB;",
              u";Vendor:;ABCD;-;",
              u";Version number:;abcdefghijklmnop;",
              u";Serial number:;",
              u";Resync. counter:;3 ;",
              u";MAC address:;0a:1a:2a:3a:4a:5a;"};
    if (l.dslam != kNo) {
        csv.push_back(u";DSLAM settings;");
        csv.push_back(u";Max. Net data rate:;50000 ;kbit/s;---;kbit/s;");
    }
    Lines written = CsvLines(CsvSection(ExportCsv(), u"Result"));
    // Further lines may follow, so only the beginning is compared. The check of the size comes
    // first because resize would fill a short list with empty lines.
    ASSERT_GE(written.size(), csv.size());
    written.resize(csv.size());
    EXPECT_EQ(written, csv);
}

// A type that is not in the table gives the first layout, so callers must pass a listed one.
const Layout& Find(WORD type) {
    for (const Layout& l : kLayouts)
        if (l.type == type) return l;
    return kLayouts[0];
}

class PairResultRows : public vdsltest::VdslPages {};

TEST_F(PairResultRows, ModemIdentityOfBothEnds) {
    const Layout& l = Find(343);
    Bytes b = AbsentRecord(l);
    const size_t identity = 16;
    b[l.farEnd + identity + 2] = 'F', b[l.farEnd + identity + 3] = 'A'; // far vendor; near vendor empty
    PutLittleW(b, l.nearEnd + identity + 6, 7);                         // near version, far "---"
    // The serial takes all 33 bytes with no zero behind it, and the text must end there and not
    // run on into the rest of the block.
    for (size_t i = 0; i < 33; ++i)
        b[l.farEnd + identity + 32 + i] = BYTE('0' + i % 10); // the serial fills its field
    ASSERT_NE(OpenProtocol(6, {Rec(6, 343, b)}), nullptr);
    CMDlgView* page = SelectPage(u"Line Pair1", u"Result");
    ASSERT_NE(page, nullptr);
    const std::u16string serial = u"012345678901234567890123456789012";
    // One present value is enough for a row: the near version 7 brings up "Version:" with "---"
    // for the far end.
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_ERROR_GRID)), (Rows{{u"Parameter", u"Near", u"Far"},
                                                                    {u"Vendor:", u"", u"FA"},
                                                                    {u"Version:", u"7 ", u"---"},
                                                                    {u"Version number:", u"", u""},
                                                                    {u"Serial number:", u"", serial}}));
    const Lines csv = CsvLines(CsvSection(ExportCsv(), u"Result"));
    // An empty vendor text leaves its column out: the far end moves up.
    for (const std::u16string& line : {std::u16string(u";Vendor:;FA;"), std::u16string(u";Version:;7 ;---;"),
                                       u";Serial number:;" + serial + u";"})
        EXPECT_NE(std::find(csv.begin(), csv.end(), line), csv.end()) << CStringA(CString(line.c_str()));
}

TEST_F(PairResultRows, LineValuesInTheirOrderWithBandsEnumerationsAndGinp) {
    const Layout& l = Find(407);
    Bytes b = AbsentRecord(l);
    const size_t down = 13, up = l.up;
    // The first net rate, at offset 0, is still absent, so this one takes its place in the "Net
    // Data Rate:" row.
    PutLittleD(b, down + 8, 100000);      // second net data rate
    // The bands are words from offset 54 on, so two bytes further is band 1. Band 0 is absent in
    // both directions and must leave no row.
    PutLittleW(b, down + 54 + 2, 63);     // loop attenuation band 1 (band 0 absent)
    PutLittleW(b, up + 84, WORD(-15));    // loop attenuation all, upstream only
    PutLittleD(b, down + 98, DWORD(-15)); // output power
    PutLittleD(b, down + 12, 800);        // interleave delay
    // Both 0 and 254 read "Not available (n/a)" for this field, whereas 0 in the G.INP state below
    // means "Off".
    b[down + 20] = 0, b[up + 20] = 254;   // seamless rate adaption
    b[down + 21] = 255, b[up + 21] = 0;   // G.INP state
    PutLittleD(b, down + 22, 17);         // retransmitted DTUs
    PutLittleD(b, up + 46, 1200);         // ETR
    // All bits set is a code of its own, "Not received (n/r)", and differs from the 0xFFFFFFFB
    // that shows "---".
    PutLittleD(b, down + 50, 0xFFFFFFFF); // bit swaps
    PutLittleW(b, down + 102, 850);       // relative capacity
    ASSERT_NE(OpenProtocol(6, {Rec(6, 407, b)}), nullptr);
    CMDlgView* page = SelectPage(u"Line Pair1", u"Result");
    ASSERT_NE(page, nullptr);
    // The rows follow the page's order and not the offsets: the relative capacity lies last in the
    // block but comes second. The scales differ as well: 800 is 8.00 ms in hundredths, 850 is 85.0
    // % in tenths.
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_LINE_GRID)),
              (Rows{{u"Parameter", u"Down", u"Up"},
                    {u"Net Data Rate:", u"100  kbit/s", u"---"},
                    {u"Relative capacity:", u"85.0  %", u"---"},
                    {u"Loop attenuation band 1:", u"6.3  dB", u"---"},
                    {u"Loop attenuation all:", u"---", u"-1.5  dB"},
                    {u"Output power:", u"-1.5  dBm", u"---"},
                    {u"Interleave delay:", u"8.00  ms", u"---"},
                    {u"Seamless rate adaption:", u"Not available (n/a)", u"Not available (n/a)"},
                    {u"G.INP retransmission state:", u"!!! Unknown value !!!", u"Off"},
                    {u"Retransmitted DTU:", u"17 ", u"---"},
                    {u"Expected Throughput (ETR):", u"---", u"1200  kbit/s"},
                    {u"Bit swap events:", u"Not received (n/r)", u"---"}}));
    const Lines csv = CsvLines(CsvSection(ExportCsv(), u"Result"));
    const Lines expected{u";Loop attenuation band 1:;6,3 ;dB;---;dB;", u";Interleave delay:;8,00 ;ms;---;ms;",
                         u";Seamless rate adaption:;Not available (n/a);Not available (n/a);",
                         u";Expected Throughput (ETR):;---;kbit/s;1200 ;kbit/s;"};
    // Checks that the lines are there, not where they stand.
    for (const std::u16string& line : expected)
        EXPECT_NE(std::find(csv.begin(), csv.end(), line), csv.end()) << CStringA(CString(line.c_str()));
}

// The tone table's length: the lines after its "Ton;" line (which ends the
// file).
size_t ToneLines(const std::u16string& csv) {
    // The line break in the search makes sure that "Ton;" starts a line. The cut begins behind
    // that break, so the heading is the first line and is taken off the count. A file without the
    // table gives 0.
    const size_t at = csv.find(u"\nTon;");
    if (at == std::u16string::npos) return 0;
    return CsvLines(csv.substr(at + 1)).size() - 1;
}

// A profile raises the tone count, a code without one sets 4096, also
// below a larger count before; a QLN record (type 432) of 4096 tones raises
// it to those.
TEST_F(PairResultRows, ToneCountsOfTheProfiles) {
    struct Case {
        std::vector<BYTE> profiles;
        WORD columnTones; // 0: no tone column
        size_t tones;
    };
    // The order of the profiles counts. With 9 and then 16 the second sets the count back to 4096,
    // while 16 and then 9 ends at 8192. An absent profile (251) leaves the count at 0, so no table
    // is written.
    const Case cases[] = {{{9, 16}, 0, 4096}, {{9, 16}, 4096, 4096}, {{16}, 0, 4096},   {{2, 0}, 0, 2048},
                          {{251}, 0, 0},      {{7, 255}, 0, 4096},   {{16, 9}, 0, 8192}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.profiles.front()) << " column " << c.columnTones);
        std::vector<Bytes> records;
        for (size_t i = 0; i < c.profiles.size(); ++i) {
            Bytes b = AbsentRecord(Find(587));
            b[0] = BYTE(i); // the pair
            b[Find(587).profile] = c.profiles[i];
            records.push_back(Rec(6, 587, b));
        }
        if (c.columnTones) {
            // A header of 57 bytes and one byte a tone, all filled with 10. The header fields that
            // matter are therefore set one by one afterwards.
            Bytes qln(57 + c.columnTones, 10);
            PutLittleW(qln, 2, c.columnTones);
            qln[4] = 0;  // no bands
            qln[56] = 1; // one tone per value
            records.push_back(Rec(6, 432, qln));
        }
        ASSERT_NE(OpenProtocol(6, records), nullptr);
        EXPECT_EQ(ToneLines(ExportCsv()), c.tones);
    }
}

TEST_F(PairResultRows, ShortFlaggedAndForeignRecords) {
    // A record cut inside the near-end error block: no connection rows
    // beyond the times, no rows of fields it lacks.
    Bytes b = AbsentRecord(Find(587));
    PutLittleD(b, 13, 52999);
    // Zero volts would be shown if it were read, so a voltage row would betray a read past the
    // end.
    PutLittleW(b, Find(587).voltage, 0); // beyond the cut
    // The far-end block is still complete and the near-end one keeps just two counters. The error
    // grid must then show its heading alone, while the downstream rate, which lies before the cut,
    // still gets its row.
    b.resize(Find(587).nearEnd + 8);
    ASSERT_NE(OpenProtocol(6, {Rec(6, 587, b)}), nullptr);
    CMDlgView* page = SelectPage(u"Line Pair1", u"Result");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_LINE_GRID)).size(), 2u);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_ERROR_GRID)).size(), 1u);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_VDSL_RESULT_GENERAL)).size(), 2u);

    ASSERT_NE(OpenProtocol(6, {Rec(6, 0x8000 | 587, AbsentRecord(Find(587)))}), nullptr);
    // The high bit of the type marks the record, and none of its values may reach the CSV, not
    // even the times.
    EXPECT_EQ(CsvLines(CsvSection(ExportCsv(), u"Result")), (Lines{u"Result;"}));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PairResultPage, ::testing::ValuesIn(kLayouts),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             // Names the runs by record type, such as Type343. Test names must be
                             // unique, so a type may stand in the table only once.
                             return "Type" + std::to_string(info.param.type);
                         });

} // namespace
} // namespace pairresult_test
