// The second-generation Kelvane auto tests on records built byte by byte,
// in both container versions: the CSV section, written by the library's
// exporter into a file on disk, the cable rows and the steps grid.
#include "copper_host.h"

#include "kelautotest2_data.h"
#include "kelresults_data.h"
#include "kelsteps_data.h"
#include "kelsymmetry_data.h"
#include "copperresource.h"

namespace coppertest {
namespace kelautotest2_test {

// Where the fields of a record type lie, as the record layouts give them.
struct Shape {
    // countAt and firstLine are offsets in the body; flagsAt, itemsAt, detailAt, minMaxAt and
    // errorAt count from the start of a test line; valueAt, markerAt, lengthAt and bzAt count from
    // the start of an item. A 0 in bzAt, minMaxAt or errorAt means the type has no such field.
    size_t countAt, firstLine, lineSize, flagsAt, itemsAt, itemSize, valueAt, markerAt, lengthAt, bzAt,
        detailAt, minMaxAt, errorAt;
    // When set, each pair slot holds two items next to each other, one per result row, so slot j,
    // row k is item 2 * j + k. Otherwise a slot is a single item.
    bool twoRows;
};
// The offsets check against each other. For type 213, ten items of 18 bytes from 107 end at 287,
// the detail block of 2 + 7 * 18 bytes ends at 415, and two min/max blocks of 37 bytes end at 489,
// the line size. An unlisted type fails the test and yields an all-zero shape.
Shape ShapeOf(WORD type) {
    switch (type) {
    case 204:
        return {8, 57, 187, 7, 9, 16, 2, 10, 11, 0, 89, 0, 0, false};
    case 207:
        return {8, 57, 193, 9, 11, 15, 2, 10, 11, 0, 86, 0, 0, false};
    case 209:
        return {8, 109, 271, 11, 13, 15, 2, 10, 11, 0, 163, 0, 0, true};
    case 208:
        return {8, 57, 269, 10, 12, 15, 2, 10, 11, 0, 162, 0, 0, true};
    case 210:
        return {9, 109, 276, 17, 19, 15, 2, 10, 11, 0, 169, 0, 0, true};
    case 211:
        return {9, 109, 338, 17, 19, 15, 2, 10, 11, 0, 169, 276, 0, true};
    case 212:
        return {9, 109, 339, 18, 20, 15, 2, 10, 11, 0, 170, 277, 0, true};
    case 213:
        return {9, 151, 489, 103, 107, 18, 4, 12, 14, 0, 287, 415, 0, true};
    case 206:
        return {8, 57, 191, 7, 9, 15, 2, 10, 11, 0, 84, 0, 0, false};
    case 217:
        return {9, 151, 531, 103, 107, 20, 4, 12, 14, 18, 307, 449, 0, true};
    case 220:
        return {9, 153, 531, 103, 107, 20, 4, 12, 14, 18, 307, 449, 0, true};
    case 222:
        return {9, 153, 619, 103, 111, 24, 4, 12, 18, 22, 351, 521, 107, true};
    }
    ADD_FAILURE() << "no shape for " << type;
    return {};
}

// The defaults describe a present item on pair 0 with no length or rating value given: the tests
// below expect no length remark for 0xFFFFFFFB, and "---" for a bz of 0xFFFB.
struct Item {
    BYTE present = 1, pair = 0;
    Bytes value; // TagValue
    BYTE marker = 0;
    // For an AC voltage the low word is the frequency in tenths of a hertz and the high word a
    // flag: 500 | (2u << 16) is expected as ">50.0 Hz" in type 211.
    DWORD length = 0xFFFFFFFB; // or frequency and its flag
    WORD bz = 0xFFFB;
};

// Overwrites in place and does not grow b, so the caller must have sized it to hold at +
// what.size() bytes.
void Put(Bytes& b, size_t at, const Bytes& what) {
    std::copy(what.begin(), what.end(), b.begin() + long(at));
}

// Writes just the fields that Shape locates. Other bytes of the item, such as the rating at offset
// 13 in type 213, keep their content and are poked by the tests themselves.
void PutItem(Bytes& b, size_t at, const Shape& s, const Item& item) {
    b[at] = item.present;
    b[at + 1] = item.pair;
    Put(b, at + s.valueAt, item.value);
    b[at + s.markerAt] = item.marker;
    PutLittleD(b, at + s.lengthAt, item.length);
    // Offset 0 is the present byte, so it can stand for "no such field". Without the check the
    // word would overwrite present and pair.
    if (s.bzAt) PutLittleW(b, at + s.bzAt, item.bz);
}

// One test line of a type; settings as the caller pokes them.
class Line {
public:
    // The line starts zeroed at the full size of its type, so whatever a test does not set reads
    // as 0, which is not the same as the "not set" patterns 0xFB and 0xFFFB.
    explicit Line(WORD type) : s(ShapeOf(type)), bytes(s.lineSize, 0) {}
    // Writes the values to consecutive bytes from the given offset, without a bounds check, and
    // returns the line so that calls can be chained. Later calls overwrite earlier ones.
    Line& At(size_t at, std::initializer_list<BYTE> values) {
        for (BYTE v : values)
            bytes[at++] = v;
        return *this;
    }
    Line& Word(size_t at, WORD v) {
        PutLittleW(bytes, at, v);
        return *this;
    }
    // In the tests below, bit 0x01 goes with line length output, 0x02 with the detail block of a
    // capacitance line and 0x04 with that of a resistance line.
    Line& Flags(BYTE f) { return At(s.flagsAt, {f}); }
    // j is the pair slot and k the result row. In type 213, slot 1 of row 0 is item 2, at 107 + 2
    // * 18 = 143. For types with one row per slot k is ignored.
    Line& ItemAt(size_t j, size_t k, const Item& item) {
        PutItem(bytes, s.itemsAt + (s.twoRows ? (2 * j + k) : j) * s.itemSize, s, item);
        return *this;
    }
    // Bit r of the presence byte announces row r: 0x41 stands for rows 0 and 6. It is passed
    // separately from the rows so that a test can fill a row without announcing it, or announce
    // one whose item is absent. The items start two bytes into the block.
    Line& Detail(BYTE presence, std::vector<std::pair<size_t, Item>> rows) {
        bytes[s.detailAt] = presence;
        for (const auto& [r, item] : rows)
            PutItem(bytes, s.detailAt + 2 + r * s.itemSize, s, item);
        return *this;
    }
    // Each result row k has a block of one presence byte, the minimum item and the maximum item.
    // In type 213 the block of row 1 starts at 415 + 37 = 452. Use it only for types with a
    // nonzero minMaxAt, otherwise it writes over the start of the line.
    Line& MinMax(size_t k, const Item& min, const Item& max) {
        const size_t at = s.minMaxAt + k * (1 + 2 * s.itemSize);
        bytes[at] = 1;
        PutItem(bytes, at + 1, s, min);
        PutItem(bytes, at + 1 + s.itemSize, s, max);
        return *this;
    }
    // Settings of types 210 on: flags, kind, wiring, pairs; nothing set.
    Line& Settings(BYTE flags, BYTE kind, BYTE wiring, BYTE pairs) {
        At(0, {flags, kind, wiring, pairs});
        // The word at 4 is the time between tests; 0xFFFB leaves it out of the steps, while 250
        // gives "250 ms".
        Word(4, 0xFFFB);
        // Only bytes 6 to 10 get the "not set" value. The range fields from 11 on and byte 17 stay
        // zero, so a test that depends on them has to set them after this call.
        return At(6, {0xFB, 0xFB, 0xFB, 0xFB, 0xFB});
    }
    // Must stay declared before bytes: members are initialised in declaration order, and the
    // constructor takes the size of bytes from s.
    Shape s;
    Bytes bytes;
};

// The count byte and the number of lines stored are independent, so a record can claim more lines
// than it holds. By default every given line is stored.
Bytes Body(WORD type, BYTE count, const std::vector<Line>& lines, size_t heldLines = size_t(-1)) {
    const Shape s = ShapeOf(type);
    const size_t held = std::min(heldLines, lines.size());
    Bytes b(s.firstLine + held * s.lineSize, 0);
    // Byte 0 says that the test ran. With 0 there, the exporter is expected to write only the
    // heading, or the heading and an error line.
    b[0] = 1;
    b[s.countAt] = count;
    for (size_t i = 0; i < held; ++i)
        Put(b, s.firstLine + i * s.lineSize, lines[i].bytes);
    return b;
}

// Shortens the calls for a plain value. decimals places the point and prefix is the unit prefix:
// V(3, 12345, 2, 'k') is expected as "123.45 kOhm". A qualifier other than 1 can change the text:
// 2 gives ">5 MOhm", and 6 gives "Earth ok?" in place of the number.
Bytes V(BYTE unit, LONG value, BYTE decimals, BYTE prefix = ' ', BYTE qualifier = 1) {
    return TagValue(unit, value, decimals, prefix, qualifier);
}

// The exporter's text for the record in one container version; the record
// is checked unchanged.
std::u16string ExportIn(int version, WORD type, const Bytes& body) {
    const Bytes record = Rec(version, type, body);
    // The exporter gets this copy, so that the comparison after the call shows any write into the
    // record.
    Bytes copy = record;
    // The process id keeps test processes running side by side from sharing a file. Within one
    // process the name is reused, which works because each call removes its file before it
    // returns.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kel2_" + std::to_string(::getpid()) + ".csv");
    HANDLE file = CreateFileW(CString(path.u16string().c_str()), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns the text.
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(
        ExportKelAutoTest2Csv(file, reinterpret_cast<const tagMpRecord*>(copy.data()), BYTE(version)));
    // The file was opened with share mode 0 and is read back by path below, so the handle has to
    // be closed first.
    CloseHandle(file);
    EXPECT_EQ(copy, record) << "the record was changed";
    const Bytes bytes = viewerhost::ReadFile(path);
    std::filesystem::remove(path);
    // The file is UTF-16 in little-endian order. The bytes are joined by hand, so the result does
    // not depend on the byte order of the host.
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

// The text of version 6, checked equal to that of version 5.
std::u16string Export(WORD type, const Bytes& body) {
    const std::u16string v6 = ExportIn(6, type, body);
    EXPECT_EQ(ExportIn(5, type, body), v6);
    return v6;
}

// Drops the colours and keeps the texts, so that a whole grid can be compared with literal rows.
// Colours are checked on single cells instead.
Rows TextsOf(const IsdnGrid& grid) {
    Rows rows;
    for (const auto& row : grid.rows) {
        std::vector<std::u16string> texts;
        for (const IsdnCell& cell : row)
            texts.emplace_back(cell.text.GetString());
        rows.push_back(texts);
    }
    return rows;
}

// A grid model of the record in version 6, checked to have the texts of
// version 5.
template <class Make> IsdnGrid GridOf(WORD type, const Bytes& body, Make make) {
    IsdnGrid grids[2];
    for (int version : {5, 6}) {
        const Bytes record = Rec(version, type, body);
        // Version 5 goes to index 0 and version 6 to index 1. The reader works on record's data,
        // so the grid is made while record is still in scope.
        grids[version - 5] = make(ReadKelAutoTest2(CMpRecordReader(record.data(), BYTE(version))));
    }
    EXPECT_EQ(TextsOf(grids[0]), TextsOf(grids[1]));
    return grids[1];
}

Rows StepsOf(WORD type, const Bytes& body) {
    return TextsOf(GridOf(type, body, KelStepsGrid));
}
// KelSymmetryGrid takes a second argument, so it is wrapped in a lambda to fit GridOf, which
// passes only the record.
IsdnGrid SymmetryOf(WORD type, const Bytes& body, bool showRating) {
    return GridOf(type, body,
                  [&](const KelAutoTest2Record& rec) { return KelSymmetryGrid(rec, showRating); });
}
IsdnGrid ResultsOf(WORD type, const Bytes& body) {
    return GridOf(type, body, KelResultsGrid);
}

// The search resumes one character after each match, so overlapping matches count too. That
// matters for a pattern that begins and ends with a line break, as two matches can share one.
size_t Count(const std::u16string& text, const std::u16string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(KelAutoTest2Csv, OtherTypesFlaggedRecordsAndTestsThatDidNotRunWriteTheHeadingOrTheErrorLines) {
    Bytes ran = Body(213, 0, {});
    // Types 205 and 221 are not among the types of ShapeOf. Even with the "ran" byte set they give
    // the heading alone, as does a known type with kFlagged in its type word.
    EXPECT_EQ(Export(205, ran), u"Kelvane;\n");
    EXPECT_EQ(Export(221, ran), u"Kelvane;\n");
    EXPECT_EQ(Export(kFlagged | 213, ran), u"Kelvane;\n");
    Bytes notRun = ran;
    notRun[0] = 0;
    EXPECT_EQ(Export(213, notRun), u"Kelvane;\n");
    // With the test not run, a nonzero byte 3 adds the error line to the heading.
    notRun[3] = 1;
    const std::u16string error = Export(222, notRun);
    // rfind from position 0 is a "starts with" check. The wording of the error after the label is
    // left open, and the count of two line breaks proves that nothing follows it.
    EXPECT_EQ(error.rfind(u"Kelvane;\n;Test Error:;", 0), 0u) << std::string(error.begin(), error.end());
    EXPECT_EQ(Count(error, u"\n"), 2u);
    // The body ends after the "ran" byte, so there is no count and no line to read, but the column
    // headings of both tables are still written.
    EXPECT_EQ(Export(213, Bytes(1, 1)), u"Kelvane;\n;;Min;Max;Remark:;\n\n\n;Test:;Lines:;Configuration:;\n");
}

TEST(KelAutoTest2Csv, Type204SettingsColumnsResultColumnsFrequencyRemarkAndUnsignedLineLength) {
    Line c(204), iso(204);
    c.At(0, {5, 2}).Word(2, 0xFFFB).At(4, {3, 0xFB, 0xFB}).Flags(0x03);
    // The absent item in slot 1 writes no value, yet its pair 0 is part of the record; pair 3
    // comes first in the heading because slot 0 is read first.
    c.ItemAt(0, 0, {1, 3, V(4, 47, 0, 'n')}).ItemAt(1, 0, {0, 0, V(4, 1, 0)});
    // This has to come after ItemAt, which writes four bytes from offset 11 of the item. Here byte
    // 11 is the frequency choice and the length lies in bytes 12 to 15. The top bit is set to
    // prove that the length is printed unsigned.
    PutLittleD(c.bytes, 9 + 12, 0x80000000u); // the first item's line length
    c.bytes[9 + 11] = 2;                      // measured at 20 Hz, the line at 100 Hz
    c.Detail(0x01, {{0, {1, 0, V(4, 10, 1, 'u', 13)}}});
    iso.At(0, {4, 1}).Word(2, 250).At(4, {0xFB, 2, 0}).Flags(0);
    iso.ItemAt(0, 0, {1, 0, V(3, 5, 0, 'M', 2)});
    EXPECT_EQ(Export(204, Body(204, 2, {c, iso})),
              u"Kelvane;\n"
              u";Test:;Time between tests:;Frequency:;Isolation resistance range:;Command:;\n"
              u";C;65531 ms;100 Hz;---;---;\n"
              u";ISO;250 ms;---;100 MOhm;Short circuit a/T-b/R;\n"
              u"\n"
              u";;b1/R1-GND;a1/T1-b1/R1;\n"
              u";C;47 nF (@20 Hz);\n"
              u";ISO;;>5 MOhm;\n"
              u";C a/T-b/R:;1.0 uF;\n"
              u";Line length:;2147483648 m;\n"
              u"\n");
}

TEST(KelAutoTest2Csv, Type208RowsPerHalfWithVoltageLabelsAndSusceptibility) {
    Line u(208), r(208);
    u.At(0, {15, 1, 1}).Word(3, 0xFFFB).At(5, {0xFB, 0xFB, 0xFB, 0xFB, 1}).Flags(0);
    // Unit 11 makes the row label "U=" instead of "U", and marker 2 adds "(U!)" after the value.
    Item dc{1, 0, V(11, 120, 0)};
    dc.marker = 2;
    u.ItemAt(0, 0, dc);
    r.At(0, {3, 0, 1}).Word(3, 0xFFFB).At(5, {0xFB, 0xFB, 0xFB, 0xFB, 4}).Flags(0);
    // Row 0 is absent and gets no line at all. Row 1 names pair 5, which adds no column to the
    // heading; its value stands in the first one.
    r.ItemAt(0, 0, {0, 0, V(3, 9, 0)}).ItemAt(0, 1, {1, 5, V(3, 1, 0, 'k')});
    EXPECT_EQ(Export(208, Body(208, 2, {u, r})), u"Kelvane;\n"
                                                 u";Test:;Lines:;Susceptibility:;\n"
                                                 u";U;a1/T1-GND;Insecure (fast);\n"
                                                 u";R;a1/T1-b1/R1;!!! Unknown value !!!;\n"
                                                 u"\n"
                                                 u";;a1/T1-b1/R1;\n"
                                                 u";U=;120 V (U!);\n"
                                                 u";R;1 kOhm;\n");
}

TEST(KelAutoTest2Csv, Type211ColumnsGapsMinMaxPolarityLengthDetailAndSettings) {
    Line iso(211), volts(211), cap(211);
    // Byte 7 gives the polarity step and byte 10 the input resistance. The two words of 0xFFFB are
    // the range limits: the lower one reads "Automatic" and the upper one "---".
    iso.Settings(0x03, 4, 3, 3).At(7, {1}).At(10, {1}).Word(11, 0xFFFB).Word(14, 0xFFFB).Flags(0x01);
    // Columns follow the order of the slots: pairs 2, 0, 1. The absent item in slot 1 still holds
    // its place with an empty cell between 100 and 200 MOhm.
    iso.ItemAt(0, 0, {1, 2, V(3, 100, 0, 'M')})
        .ItemAt(1, 0, {0, 0, V(3, 7, 0, 'M')})
        .ItemAt(2, 0, {1, 1, V(3, 200, 0, 'M')});
    // Row 1 of the same line. Pair 7 adds no column, the length 0xFFFFFFFE reads "Not available
    // (n/a)", and Min and Max stay empty because only the block of row 0 is filled.
    iso.ItemAt(0, 1, {1, 7, V(3, 50, 0, 'M'), 0, 0xFFFFFFFE});
    iso.MinMax(0, {1, 0, V(3, 1, 0, 'M')}, {1, 0, V(3, 300, 0, 'M')});
    // Command 14 is outside the known ones and must give the "unknown value" text. The range set
    // here must not show, as this is a voltage line.
    volts.Settings(0, 15, 0, 1).At(6, {14}).Word(11, 100).At(13, {'k'}).Word(14, 2).At(16, {'M'});
    volts.ItemAt(0, 0, {1, 0, V(11, 120, 0)}).ItemAt(0, 1, {1, 0, V(12, 2300, 1), 0, 500 | (2u << 16)});
    cap.Settings(0, 5, 7, 1).Flags(0x02);
    // No item of this line is present, so pair 9 adds no column and the line has no result row.
    // Its detail block is written all the same.
    cap.ItemAt(0, 0, {0, 9, V(4, 1, 0)});
    cap.MinMax(0, {1, 0, V(4, 1, 0)}, {1, 0, V(4, 2, 0)}); // no present item: left out
    // Qualifier 6 replaces the 3 nF by "Earth ok?", while the item's length of 1234 still supplies
    // the line length below it.
    Item cm{1, 0, V(4, 3, 0, 'n', 6), 0, 1234};
    cap.Detail(0x09, {{0, {1, 0, V(4, 470, 0, 'n')}}, {3, cm}});
    EXPECT_EQ(Export(211, Body(211, 3, {iso, volts, cap})),
              u"Kelvane;\n"
              u";;a1/T1-opt.;a1/T1-b1/R1;a1/T1-GND;Min;Max;Remark:;\n"
              u";ISO;100 MOhm;;200 MOhm;1 MOhm;300 MOhm;Polarity: Inverse;\n"
              u";ISO;50 MOhm;;;;;Line length: Not available (n/a);\n"
              u";U=;;120 V;\n"
              u";U~;;230.0 V (>50.0 Hz);\n"
              u"\n"
              u";C a/T-b/R:;470 nF;\n"
              u";Cm (mutual capacitance):;Earth ok?;\n"
              u";Line length:;1234 m;\n"
              u"\n"
              u"\n"
              u";Test:;Lines:;Configuration:;\n"
              u";ISO;a1/T1-b1/R1-GND;Range: Automatic (to --- Ohm);\n"
              u"; ; ;Polarity: Inverse;\n"
              u"; ; ;Input resistance: 167 kOhm load;\n"
              u";U;a1/T1-b1/R1;Command: !!! Unknown value !!!;\n"
              u";C;a1/T1-b1/R1-opt.;\n");
}

TEST(KelAutoTest2Csv, Type210WritesPolarityAndLengthInOneRowAndTheValueWithoutFrequency) {
    Line iso(210);
    // Flag 0x02 in byte 0 gives the inverse polarity remark, though byte 7 is not set. The lower
    // limit is 100 with the unprintable prefix 0x01, which must vanish from "100 Ohm"; the upper
    // limit is 2 with 'M'.
    iso.Settings(0x02, 4, 0, 1).Word(11, 100).At(13, {0x01}).Word(14, 2).At(16, {'M'}).Flags(0x01);
    iso.ItemAt(0, 0, {1, 0, V(3, 5, 0, 'M'), 0, 999})
        .ItemAt(0, 1, {1, 0, V(12, 2305, 1), 2, 500 | (1u << 16)});
    EXPECT_EQ(Export(210, Body(210, 1, {iso})), u"Kelvane;\n"
                                                u";;a1/T1-b1/R1;Remark:;\n"
                                                u";ISO;5 MOhm;Polarity: Inverse;Line length: 999 m;\n"
                                                u";ISO;230.5 V (U!);Polarity: Inverse;\n"
                                                u"\n\n"
                                                u";Test:;Lines:;Configuration:;\n"
                                                u";ISO;a1/T1-b1/R1;Range: 100 Ohm to 2 MOhm;\n");
}

TEST(KelAutoTest2Csv, Type222CableParamsTemperatureBzLinesAndInternalErrors) {
    Line r(222), rem(222);
    r.Settings(0, 3, 0, 2).Word(4, 250).At(8, {5}).Flags(0x05);
    r.ItemAt(0, 0, {1, 0, V(3, 12345, 2, 'k'), 0, 999}).ItemAt(1, 0, {1, 3, V(3, 5, 0, ' ', 4)});
    // A value in volts on a resistance line: here the marker's "(U!)" comes before the value, not
    // after it as in a voltage row.
    Item unstable{1, 5, V(1, 2305, 1)};
    unstable.marker = 2;
    r.ItemAt(0, 1, unstable);
    r.MinMax(0, {1, 0, V(3, 100, 0)}, {1, 0, V(3, 200, 0)});
    Item row0{1, 0, V(3, 50, 1)}, row1{0, 0, V(3, 0, 0)}, rs{1, 0, V(3, 2468, 1), 0, 1000};
    // BZ1 and BZ2 come from detail rows 0 and 1: 1234 reads 12.34, and the default 0xFFFB of row1
    // reads "---". Row 1 is not announced in the presence byte 0x41, so it has no resistance line
    // of its own.
    row0.bz = 1234;
    r.Detail(0x41, {{0, row0}, {1, row1}, {6, rs}});
    rem.Settings(0, 8, 1, 1).ItemAt(0, 0, {1, 1, V(1, 1, 0)});
    // Offset 107 is errorAt of type 222. The number is printed as eight lower-case hex digits, and
    // this line gives the error row instead of a result row.
    PutLittleD(rem.bytes, 107, 0x1A2B);
    Bytes body = Body(222, 2, {r, rem});
    // The block starts with a mask of the fields given. 6700 reads 67.0 %, and 1234 marked as loop
    // resistance reads 246 Ohm/km, doubled and with the tenths dropped. The fields take nine
    // bytes, so the name starts at 10 + 9 = 19.
    Put(body, 10, Fields({{1, 0x0F}, {1, 0}, {2, 6700}, {1, 1}, {2, 1234}, {2, 520}}));
    // The name fills its 40 bytes with no terminator, and the notice follows at once at 59. A
    // reader that looked for a zero would run on into "Hi".
    Put(body, 19, Bytes(40, 'P'));
    Put(body, 59, Bytes{'H', 'i'});
    // The temperature is a signed word between the notice and the first line at 153; read
    // unsigned, -7 would show as 65529.
    PutLittleW(body, 109, WORD(-7));
    const std::u16string profile(40, u'P');
    const std::u16string expected = u"Kelvane;\n"
                                    u";;a1/T1-b1/R1;b1/R1-GND;a1/T1-GND;Min;Max;Remark:;\n"
                                    u";R;123.45 kOhm;5 Ohm;;100 Ohm;200 Ohm;Line length: 999 m;\n"
                                    u";R;(U!)  230.5 V;\n"
                                    u"\n"
                                    u";R a/T:;5.0 Ohm;\n"
                                    u";Rs (Loop resistance):;246.8 Ohm;\n"
                                    u";Line length:;1000 m;\n"
                                    u";BZ1:;12.34 ;\n"
                                    u";BZ2:;---;\n"
                                    u"\n"
                                    u"Internal measurement error:;0x00001a2b;\n"
                                    u";VOP:;67.0 %;\n"
                                    u";Loop resistance:;246 Ohm/km;\n"
                                    u";Specific capacity:;52.0 nF/km;\n"
                                    u";Profile name:;" +
                                    profile +
                                    u";\n"
                                    u";Notice:;Hi;\n"
                                    u";Temperature;-7 \u00B0C;\n"
                                    u"\n"
                                    u";Test:;Lines:;Configuration:;\n"
                                    u";R;a1/T1-b1/R1;Time between tests: 250 ms;\n"
                                    u"; ; ;Voltage: 105 V;\n"
                                    u";Rem.;a1/T1-GND;\n";
    EXPECT_EQ(Export(222, body), expected);

    // Temperature not given, then not used.
    PutLittleW(body, 109, 0x8004);
    EXPECT_EQ(Count(Export(222, body), u"Temperature"), 0u);
    PutLittleW(body, 109, 0x8002);
    EXPECT_EQ(Count(Export(222, body), u";Temperature;Not used (n/u);\n"), 1u);
}

TEST(KelAutoTest2Csv, CountsPastTwentyAndShortRecordsReadOnlyTheLinesHeld) {
    Line volts(207);
    volts.At(0, {1, 0, 1}).Word(3, 0xFFFB).At(5, {0xFB, 0xFB, 0xFB, 0xFB}).ItemAt(0, 0, {1, 0, V(1, 1, 0)});
    const std::vector<Line> lines(21, volts);
    // The record claims 25 lines and holds 21, but only 20 may be read, so both limits lie above
    // the expected number of rows.
    const std::u16string full = Export(207, Body(207, 25, lines));
    EXPECT_EQ(Count(full, u";U~;a1/T1-b1/R1;\n"), 20u);
    EXPECT_EQ(Count(full, u";U~;1 V;\n"), 20u);
    // Here the count is 3 but the body ends after one line, at 57 + 193 = 250 bytes. The two
    // missing lines must leave no rows.
    const std::u16string shortRecord = Export(207, Body(207, 3, lines, 1));
    EXPECT_EQ(shortRecord, u"Kelvane;\n;Test:;Lines:;\n;U~;a1/T1-b1/R1;\n\n;;a1/T1-b1/R1;\n;U~;1 V;\n");
}

} // namespace kelautotest2_test
} // namespace coppertest

namespace coppertest {
namespace kelautotest2_test {

using CableRows = std::vector<std::pair<std::u16string, std::u16string>>;

// Returns the label and value pairs of version 6 after comparing them with those of version 5. A
// type without a layout gives no rows.
CableRows CableOf(WORD type, const Bytes& body) {
    CableRows rows;
    for (int version : {5, 6}) {
        const Bytes record = Rec(version, type, body);
        const KelRecordLayout* layout = KelLayoutOf(type);
        if (!layout) return {};
        CableRows these;
        for (const KelCableRow& row : KelCableRows(CMpRecordReader(record.data(), BYTE(version)), *layout))
            these.emplace_back(row.label.GetString(), row.value.GetString());
        // Version 5 comes first in the loop, so rows already holds its result when version 6 is
        // compared.
        if (version == 6) {
            EXPECT_EQ(these, rows);
        }
        rows = these;
    }
    return rows;
}

TEST(KelAutoTest2Cable, OldFormNoticeOfType209AndTemperatureRowsOfThePage) {
    // A body of 57 bytes is the header of type 204 without any test line, which is enough for the
    // cable rows.
    Bytes old(57, 0);
    // The old form has no byte for the kind of resistance: its fields take eight bytes, so the
    // name starts at 9 + 8 = 17. The velocity is given as V/2 in hundredths, 250 for 2.5, and the
    // capacity has no decimal.
    Put(old, 9, Fields({{1, 0x0F}, {1, 1}, {2, 250}, {2, 48}, {2, 50}}));
    Put(old, 17, Bytes{'C', 'a', 'b', 'l', 'e'});
    EXPECT_EQ(CableOf(204, old), (CableRows{{u"V/2:", u"2.5 m/\u00B5s"},
                                            {u"Specific resistor:", u"48 Ohm/km"},
                                            {u"Specific capacity:", u"50 nF/m"},
                                            {u"Profile name:", u"Cable"}}));
    Bytes b209(109, 0);
    // Mask 0x05 announces only velocity and capacity, so no resistance or profile row appears.
    // Velocity kind 2 is unknown, and the empty notice of this type still gets a row.
    Put(b209, 9, Fields({{1, 0x05}, {1, 2}, {2, 0}, {1, 0}, {2, 0}, {2, 520}}));
    EXPECT_EQ(CableOf(209, b209), (CableRows{{u"VOP:", u"!!! Unknown value !!!"},
                                             {u"Specific capacity:", u"52.0 nF/km"},
                                             {u"Notice:", u""}}));
    Bytes b220(153, 0);
    // Mask 0x02 leaves only the resistance. With kind 0 it is not doubled: 123 reads 12.3 Ohm/km.
    // The empty notice gives no row here, unlike in type 209.
    Put(b220, 10, Fields({{1, 0x02}, {1, 0}, {2, 0}, {1, 0}, {2, 123}}));
    PutLittleW(b220, 109, 0xFFF6);
    EXPECT_EQ(CableOf(220, b220),
              (CableRows{{u"Resistance:", u"12.3 Ohm/km"}, {u"Temperature", u"-10 \u00B0C"}}));
    // A body that ends inside the block shows no parameter rows.
    EXPECT_EQ(CableOf(220, Bytes(40, 0x0F)), CableRows{});
}

} // namespace kelautotest2_test
} // namespace coppertest

namespace coppertest {
namespace kelautotest2_test {

TEST(KelAutoTest2Steps, Type204HasAColumnPerSettingAnyLineSets) {
    Line c(204), iso(204);
    // The grid shows the time 0xFFFB as "---", whereas the CSV test of this type expects the raw
    // number, "65531 ms".
    c.At(0, {5, 2}).Word(2, 0xFFFB).At(4, {3, 0xFB, 0xFB});
    iso.At(0, {4, 1}).Word(2, 250).At(4, {0xFB, 2, 0});
    EXPECT_EQ(
        StepsOf(204, Body(204, 2, {c, iso})),
        (Rows{{u"Test:", u"Time between tests:", u"Frequency:", u"Isolation resistance range:", u"Command:"},
              {u"C", u"---", u"100 Hz", u"---", u"---"},
              {u"ISO", u"250 ms", u"---", u"100 MOhm", u"Short circuit a/T-b/R"}}));
}

TEST(KelAutoTest2Steps, Type209RowsPerSettingWithTheFlagsByteBeforeEachLine) {
    Line iso(209), r(209), bare(209);
    iso.At(0, {4, 3, 0}).Word(3, 0xFFFB).At(5, {1, 0xFB, 0xFB, 5, 0xFB, 1});
    iso.bytes[270] = 0x01; // the flags of the next line
    r.At(0, {3, 0, 0}).Word(3, 0xFFFB).At(5, {0xFB, 0xFB, 0xFB, 0xFB, 0xFB, 0});
    // A line that sets nothing gets no row in the grid of type 209, not even its name.
    bare.At(0, {1, 0, 0}).Word(3, 0xFFFB).At(5, {0xFB, 0xFB, 0xFB, 0xFB, 0xFB, 0xFB});
    Bytes body = Body(209, 3, {iso, r, bare});
    body[108] = 0x00; // line 0: no input resistance
    EXPECT_EQ(StepsOf(209, body), (Rows{{u"Test:", u"Lines:", u"Configuration:"},
                                        {u"ISO", u"a1/T1-b1/R1-GND", u"Isolation resistance range: 10 MOhm"},
                                        {u"", u"", u"Voltage: 105 V"},
                                        {u"R", u"a1/T1-b1/R1", u"Input resistance: High-resistance"}}));
}

TEST(KelAutoTest2Steps, Type213RemoteUnitAndThresholdsFollowTheSettingsFromTheLinesOwnRow) {
    Line sym(213), r(213);
    sym.Settings(0, 11, 0, 0).At(17, {0xFB, 1});
    // Seven threshold blocks of 12 bytes fill 19 to 102, up to the flags at 103. Each holds the OK
    // value, its decimals and prefix, then the FAIL value with its own. Block i gives grid rows 1
    // + 2i and 2 + 2i, so the special OK value of block 4 is in row 9.
    for (size_t i = 0; i < 7; ++i) {
        const size_t at = 19 + 12 * i;
        PutLittleD(sym.bytes, at, i == 4 ? 0xF0000000u : 1250);
        sym.At(at + 4, {2, 'k'});
        PutLittleD(sym.bytes, at + 6, DWORD(-3));
    }
    r.Settings(0, 3, 1, 0).Word(4, 250).At(17, {1, 1});
    // Wiring 1 takes its thresholds from the second block, at 19 + 12 = 31. The blocks on either
    // side hold -5 as OK value, so reading the wrong one would not give 5 Ohm.
    PutLittleD(r.bytes, 19, DWORD(-5));
    PutLittleD(r.bytes, 31, 5);
    r.At(31 + 4, {0, 0x01});
    PutLittleD(r.bytes, 31 + 6, 7);
    PutLittleD(r.bytes, 43, DWORD(-5));
    const Rows steps = StepsOf(213, Body(213, 2, {sym, r}));
    // One heading, 7 * 2 threshold rows for the first line and four rows for the second make 19.
    // This is an ASSERT because the checks below index into the rows.
    ASSERT_EQ(steps.size(), 19u);
    EXPECT_EQ(steps[1], (std::vector<std::u16string>{u"R (sym.)", u"a1/T1-b1/R1",
                                                     u"Threshold: R sym Rs OK value: 12.50 kOhm"}));
    EXPECT_EQ(steps[2], (std::vector<std::u16string>{u"", u"", u"Threshold: R sym Rs FAIL value: *"}));
    EXPECT_EQ(steps[9][2], u"Threshold: R sym delta R abs. OK value: #");
    EXPECT_EQ(steps[11][2], u"Threshold: R sym delta R rel. OK value: 12.50 %");
    EXPECT_EQ(steps[14][2], u"Threshold: R sym WUmax. FAIL value: *");
    EXPECT_EQ(Rows(steps.begin() + 15, steps.end()),
              (Rows{{u"R", u"a1/T1-GND", u"Time between tests: 250 ms"},
                    {u"", u"", u"Remote kit: Remote unit 1"},
                    {u"", u"", u"Threshold: R a1/T1-GND OK value: 5 Ohm"},
                    {u"", u"", u"Threshold: R a1/T1-GND FAIL value: 7 Ohm"}}));
}

} // namespace kelautotest2_test
} // namespace coppertest

namespace coppertest {
namespace kelautotest2_test {

// The results grid's pair ids and heading, checked alike in both versions.
std::pair<std::vector<BYTE>, std::vector<std::u16string>> ColumnsOf(WORD type, const Bytes& body) {
    std::pair<std::vector<BYTE>, std::vector<std::u16string>> result[2];
    for (int version : {5, 6}) {
        const Bytes record = Rec(version, type, body);
        const KelResultColumns columns =
            KelResultColumnsOf(ReadKelAutoTest2(CMpRecordReader(record.data(), BYTE(version))));
        result[version - 5].first = columns.pairIds;
        for (const CString& text : KelResultHeading(columns))
            result[version - 5].second.emplace_back(text.GetString());
    }
    EXPECT_EQ(result[0], result[1]);
    return result[1];
}

TEST(KelAutoTest2Results, PairColumnsByTheRuleOfEachType) {
    Line a(210), b(210);
    // The two absent items of this line give one column between them, so type 210 takes a pair
    // from an item that is not present.
    a.Settings(0, 3, 0, 1).ItemAt(0, 0, {0, 7, V(3, 1, 0)}).ItemAt(0, 1, {0, 8, V(3, 1, 0)});
    b.Settings(0, 3, 0, 1).ItemAt(0, 0, {1, 0, V(3, 1, 0)});
    EXPECT_EQ(ColumnsOf(210, Body(210, 2, {a, b})).second,
              (std::vector<std::u16string>{u"", u"a1/T1-opt.", u"a1/T1-b1/R1"}));

    Line r(213);
    Item plain{1, 0, V(3, 1, 0)}, rated{1, 6, V(3, 1, 0)};
    r.Settings(0, 3, 0, 2).ItemAt(0, 0, plain).ItemAt(1, 0, rated);
    // Slot 1, row 0 is item 2 of the line, as each slot has two rows. Only its pair gets a
    // "Rating:" column; the unrated pair 0 gets none.
    r.bytes[107 + 2 * 18 + 13] = 3; // the rating of slot 1, row 0
    EXPECT_EQ(ColumnsOf(213, Body(213, 1, {r})).second,
              (std::vector<std::u16string>{u"", u"a1/T1-b1/R1", u"a1/T1-GND", u"Rating:"}));

    // Every line is read to the largest pair count, at most five pairs.
    Line one(204), many(204);
    // The line claims one pair, but the other line claims 9, cut to 5, so slot 1 is read here too
    // and its pair 12 becomes a column although the item is absent.
    one.At(0, {3, 1}).ItemAt(0, 0, {1, 3, V(3, 1, 0)}).ItemAt(1, 0, {0, 12, V(3, 1, 0)});
    many.At(0, {3, 9});
    for (size_t j = 0; j < 5; ++j)
        many.ItemAt(j, 0, {1, BYTE(j), V(3, 1, 0)});
    const auto wide = ColumnsOf(204, Body(204, 2, {one, many}));
    // The first line gives 3 and 12, then 0, 1, 2 and 4 follow; pair 3 in the second line is
    // already there and is not repeated.
    EXPECT_EQ(wide.first, (std::vector<BYTE>{3, 12, 0, 1, 2, 4}));
    EXPECT_EQ(wide.second[2], u"!!! Unknown value !!!");
}

TEST(KelAutoTest2Results, PageColumnsAndCsvHeadingReadTheSamePairIdsOfType209) {
    // The page counts the steps of type 209 from the flags byte before each
    // line; the pair ids must come from the same bytes as the CSV's.
    Line line(209);
    line.At(0, {3, 0, 2}).Word(3, 0xFFFB).At(5, {0xFB, 0xFB, 0xFB, 0xFB, 0xFB, 0xFB});
    line.ItemAt(0, 0, {1, 3, V(3, 1, 0)}).ItemAt(1, 0, {1, 0, V(3, 2, 0)});
    const Bytes body = Body(209, 1, {line});
    EXPECT_EQ(ColumnsOf(209, body).first, (std::vector<BYTE>{3, 0}));
    EXPECT_EQ(Count(Export(209, body), u"\n;;b1/R1-GND;a1/T1-b1/R1;\n;R;1 Ohm;2 Ohm;\n"), 1u);
}

} // namespace kelautotest2_test
} // namespace coppertest

namespace coppertest {
namespace kelautotest2_test {

TEST(KelAutoTest2Symmetry, TwoTablesShareRowsInTheirOwnOrderWithLengthsInKilometres) {
    Line cap(213), res(213);
    cap.Settings(0, 5, 0, 1).Flags(0x02).ItemAt(0, 0, {1, 0, V(4, 1, 0, 'n')});
    // The table starts with row 3 (Cm) and then shows row 0. A length of 1000 reads "1.000 km",
    // while the 999 of the resistance line stays in metres.
    cap.Detail(0x09, {{0, {1, 0, V(4, 470, 0, 'p', 6)}}, {3, {1, 0, V(4, 50, 0, 'n'), 0, 1000}}});
    res.Settings(0, 3, 0, 1).Flags(0x04).ItemAt(0, 0, {1, 0, V(3, 1, 0)});
    // Presence 0x47 announces rows 0, 1, 2 and 6. Row 2 is announced but its item is absent, so it
    // shows "--- Ohm" instead of being dropped.
    res.Detail(0x47, {{0, {1, 0, V(3, 1, 0)}},
                      {1, {1, 0, V(3, 2, 0)}},
                      {2, {0, 0, V(3, 3, 0)}},
                      {6, {1, 0, V(3, 2468, 1), 0, 999}}});
    EXPECT_EQ(TextsOf(SymmetryOf(213, Body(213, 2, {cap, res}), true)),
              (Rows{{u"C-sym (capacitive symmetry):", u"", u"R-sym (resistance symmetry):", u""},
                    {u"Cm (mutual capacitance):", u"50 nF", u"Rs (Loop resistance):", u"246.8 Ohm"},
                    {u"C a/T-b/R:", u"Earth ok?", u"R a/T:", u"1 Ohm"},
                    {u"C line length:", u"1.000 km", u"R b/R:", u"2 Ohm"},
                    {u"", u"", u"R GND:", u"--- Ohm"},
                    {u"", u"", u"R line length:", u"999 m"}}));
}

TEST(KelAutoTest2Symmetry, Type222ErrorBeforeAnyTableWarningsAndRatingValuesBySetting) {
    Line volts(222), res(222);
    volts.Settings(0, 1, 0, 0);
    PutLittleD(volts.bytes, 107, 0x1234);
    res.Settings(0, 3, 0, 1).Flags(0x04).ItemAt(0, 0, {1, 0, V(3, 1, 0)});
    Item first{1, 0, V(3, 50, 1)}, second{1, 0, V(3, 60, 1)};
    first.bz = 1234;
    res.Detail(0x03, {{0, first}, {1, second}});
    // The detail block starts at 351, its items two bytes later, and item 1 is 24 bytes on; the
    // flags are at byte 2 of the item. They put "! " before the value and add a warning row, both
    // in the warning colour.
    PutLittleW(res.bytes, 351 + 2 + 24 + 2, 0x0002); // warning flags of item 1
    const Bytes body = Body(222, 2, {volts, res});
    const IsdnGrid on = SymmetryOf(222, body, true);
    EXPECT_EQ(TextsOf(on), (Rows{{u"", u"", u"R-sym (resistance symmetry):", u""},
                                 {u"Internal measurement error:", u"0x00001234", u"R a/T:", u"5.0 Ohm"},
                                 {u"", u"", u"R b/R:", u"! 6.0 Ohm"},
                                 {u"", u"", u"", u"Measurement may be inaccurate!"},
                                 {u"", u"", u"BZ1:", u"12.34 "},
                                 {u"", u"", u"BZ2:", u"--- (Rating value too big!)"}}));
    EXPECT_EQ(on.rows[1][3].textColor, COLORREF(CLR_DEFAULT));
    EXPECT_EQ(on.rows[2][3].textColor, kKelWarningText);
    EXPECT_EQ(on.rows[3][3].textColor, kKelWarningText);
    // Without the rating values the BZ1 and BZ2 rows go, which leaves 4 of the 6; the warning row
    // stays.
    EXPECT_EQ(SymmetryOf(222, body, false).rows.size(), 4u);
}

} // namespace kelautotest2_test
} // namespace coppertest

namespace coppertest {
namespace kelautotest2_test {

TEST(KelAutoTest2Results, Type213RatingsPolarityMinMaxAndLengthRemarksWithColours) {
    Line iso(213), r(213);
    iso.Settings(0, 4, 0, 2).At(8, {3});
    Item a{1, 0, V(3, 5, 0, 'M')}, b{1, 6, V(3, 7, 0, 'M')};
    // Marker 1 leaves the text as it is and colours the cell instead: white on red.
    a.marker = 1;
    iso.ItemAt(0, 0, a).ItemAt(1, 0, b);
    iso.bytes[107 + 13] = 3;          // rating of slot 0
    // Slot 1 of row 0 is item 2, hence 2 * 18. Rating 3 reads "OK" on green and 5 reads "FAIL" on
    // red; the value cell next to a rating keeps its own colour.
    iso.bytes[107 + 2 * 18 + 13] = 5; // rating of slot 1
    iso.MinMax(0, {1, 0, V(3, 1, 0, 'M')}, {1, 0, V(3, 9, 0, 'M')});
    r.Settings(0, 3, 0, 1).Flags(0x01).ItemAt(0, 0, {1, 0, V(3, 1, 0), 0, 1000});
    r.MinMax(1, {1, 0, V(3, 1, 0)}, {1, 0, V(3, 2, 0)}); // no present item in pass 1: left out
    const IsdnGrid grid = ResultsOf(213, Body(213, 2, {iso, r}));
    EXPECT_EQ(TextsOf(grid),
              (Rows{{u"", u"a1/T1-b1/R1", u"Rating:", u"a1/T1-GND", u"Rating:", u"Remark:", u"Min", u"Max"},
                    {u"ISO", u"5 MOhm", u"OK", u"7 MOhm", u"FAIL", u"Polarity: Standard [-10 V]", u"1 MOhm",
                     u"9 MOhm"},
                    {u"R", u"1 Ohm", u"", u"", u"", u"Line length: 1.000 km", u"", u""}}));
    EXPECT_EQ(grid.rows[1][1].bkColor, kKelStateRed213);
    EXPECT_EQ(grid.rows[1][1].textColor, kIsdnWhite);
    EXPECT_EQ(grid.rows[1][2].bkColor, kKelRatingGreen);
    EXPECT_EQ(grid.rows[1][3].bkColor, COLORREF(CLR_DEFAULT));
    EXPECT_EQ(grid.rows[1][4].bkColor, kKelStateRed213);
}

TEST(KelAutoTest2Results, Type212LoadRemarkAndAnItemWithoutColumnIsLeftOut) {
    Line u(212);
    u.Settings(0, 15, 0, 1).At(10, {1});
    // The AC row names pair 5, which has no column. The row stays with its label and remark, but
    // the value and its frequency appear nowhere.
    Item dc{1, 0, V(11, 12, 0)}, ac{1, 5, V(12, 2300, 1), 0, 500 | (1u << 16)};
    dc.marker = 1;
    u.ItemAt(0, 0, dc).ItemAt(0, 1, ac);
    const IsdnGrid grid = ResultsOf(212, Body(212, 1, {u}));
    EXPECT_EQ(TextsOf(grid), (Rows{{u"", u"a1/T1-b1/R1", u"Remark:"},
                                   {u"U=", u"12 V", u"Ri = 167 kOhm load"},
                                   {u"U~", u"", u"Ri = 167 kOhm load"}}));
    // Type 212 uses a different red from type 213 for the same marker.
    EXPECT_EQ(grid.rows[1][1].bkColor, kKelStateRed);
}

TEST(KelAutoTest2Results, Type204GivesEveryPresentItemARowOfItsOwn) {
    Line c(204), iso(204);
    c.At(0, {5, 2, 0, 0, 3}).ItemAt(0, 0, {1, 3, V(4, 47, 0, 'n')}).ItemAt(1, 0, {0, 0, V(4, 1, 0)});
    // Set after ItemAt, whose default length also covers byte 11 of the item. The value 2 selects
    // the "(@20 Hz)" suffix.
    c.bytes[9 + 11] = 2;
    iso.At(0, {4, 1}).ItemAt(0, 0, {1, 0, V(3, 5, 0, 'M', 2)});
    EXPECT_EQ(
        TextsOf(ResultsOf(204, Body(204, 2, {c, iso}))),
        (Rows{{u"", u"b1/R1-GND", u"a1/T1-b1/R1"}, {u"", u"47 nF (@20 Hz)", u""}, {u"", u"", u">5 MOhm"}}));
}

} // namespace kelautotest2_test
} // namespace coppertest

namespace coppertest {
namespace kelautotest2_test {

// The empty subclass gives these tests a suite name of their own, which the instantiation at the
// end runs with container versions 5 and 6.
class KelAutoTest2Types : public CopperPages {};

// One resistance line of 12 kOhm on pair 0, nothing set, in any type.
Bytes OneLineBody(WORD type) {
    Line line(type);
    if (type < 210) {
        // Types 204 and 206 have no wiring byte, so their pair count is at byte 1 and the settings
        // start at 2; in types 207 to 209 both lie one byte further on.
        const size_t wiring = (type == 204 || type == 206) ? 0 : 1;
        line.At(0, {3});
        line.bytes[1 + wiring] = 1;
        const size_t from = 2 + wiring;
        line.Word(from, 0xFFFB);
        // The bytes from after the time word up to the flags are marked as not set. In type 209
        // these are 5 to 10; left at zero they would count as real choices.
        for (size_t b = from + 2; b < line.s.flagsAt; ++b)
            line.bytes[b] = 0xFB;
    } else {
        line.Settings(0, 3, 0, 1);
        // From type 212 on there is one more setting at byte 17, which Settings does not reach.
        if (type >= 212) line.At(17, {0xFB});
    }
    line.ItemAt(0, 0, {1, 0, V(3, 12, 0, 'k')});
    return Body(type, 1, {line});
}

TEST_P(KelAutoTest2Types, EveryTypeShowsItsPageAndExportsItsSectionThroughTheView) {
    for (WORD type : {204, 206, 207, 208, 209, 210, 211, 212, 213, 217, 220, 222}) {
        SCOPED_TRACE(type);
        const Bytes body = OneLineBody(type);
        ASSERT_NE(Open({{type, body}}), nullptr);
        ASSERT_NE(SelectTab(u"Kelvane"), nullptr);
        const Rows results = GridTexts(Grid(IDC_KEL2_RESULTS_GRID));
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0][1], u"a1/T1-b1/R1");
        // Below type 208 the results grid leaves the row label empty; the test's name then shows
        // only in the steps grid, if at all.
        EXPECT_EQ(results[1][0], type < 208 ? u"" : u"R");
        EXPECT_EQ(results[1][1], u"12 kOhm");
        const Rows steps = GridTexts(Grid(IDC_KEL2_STEPS_GRID));
        // With nothing set, types 204 and 206 keep a row with just the test's name, 207 to 209
        // show only the heading, and from 210 on the line appears with an empty configuration.
        if (type <= 206)
            EXPECT_EQ(steps, (Rows{{u"Test:"}, {u"R"}}));
        else if (type < 210)
            EXPECT_EQ(steps, (Rows{{u"Test:", u"Lines:", u"Configuration:"}}));
        else
            EXPECT_EQ(steps, (Rows{{u"Test:", u"Lines:", u"Configuration:"}, {u"R", u"a1/T1-b1/R1", u""}}));
        // The section exported through the view must equal the text of the direct exporter call in
        // the same container version.
        EXPECT_EQ(Csv(u"Kelvane"), ExportIn(Version(), type, body));
    }
}

TEST_P(KelAutoTest2Types, TheViewsSettingSwitchesTheRatingValueRows) {
    Line res(222);
    res.Settings(0, 3, 0, 1).At(17, {0xFB}).Flags(0x04).ItemAt(0, 0, {1, 0, V(3, 1, 0)});
    Item first{1, 0, V(3, 50, 1)};
    first.bz = 1234;
    res.Detail(0x01, {{0, first}});
    ASSERT_NE(Open({{222, Body(222, 1, {res})}}), nullptr);
    for (BOOL on : {FALSE, TRUE}) {
        // Set before the tab is selected again, so that the grid read below reflects the new
        // setting. The same open record serves both passes.
        view->m_bShowKelRSymRating = on;
        ASSERT_NE(SelectTab(u"Kelvane"), nullptr);
        Rows expected{{u"R-sym (resistance symmetry):", u""}, {u"R a/T:", u"5.0 Ohm"}};
        if (on) {
            expected.push_back({u"BZ1:", u"12.34 "});
            expected.push_back({u"BZ2:", u"0.00 "}); // row 1 left zero
        }
        EXPECT_EQ(GridTexts(Grid(IDC_KEL2_SYMMETRY_GRID)), expected) << on;
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, KelAutoTest2Types, ::testing::Values(5, 6));

} // namespace kelautotest2_test
} // namespace coppertest
