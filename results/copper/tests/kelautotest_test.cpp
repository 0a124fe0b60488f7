// The first-generation Kelvane auto-test page and its CSV section: settings
// rows, result columns, value texts of the three record types, the
// calculation grid and the CSV's own rules, in both container versions.
#include "copper_host.h"

#include "copperresource.h"

namespace coppertest {
namespace kelautotest_test {

// Opens records of types 200, 202 and 203 and compares what the viewer makes of them, in the
// page's three grids and in the exported CSV, with literal texts. Entry describes one test, its
// slots hold the measured elements, and KelAutoBody packs the tests into a record body. Grids are
// read after Open and then Show, which picks the tab; the CSV needs no selected tab. Page and CSV
// differ in columns, signs and missing values, so each has its own expectations, which hold for
// both container versions.
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0), kNone = CLR_DEFAULT;

class KelAutoTest : public CopperPages {
protected:
    bool Show(int nth = 0) { return SelectTab(u"Kelvane", nth) != nullptr; }
    Rows Configuration() const { return GridTexts(Grid(IDC_KEL_CONFIGURATION_GRID)); }
    Rows Results() const { return GridTexts(Grid(IDC_KEL_RESULT_GRID)); }
    Rows Calculations() const { return GridTexts(Grid(IDC_KEL_CALCULATION_GRID)); }
};

// Settings other than these three keep the defaults of KelTestEntry and are assigned afterwards
// where a case needs them. elements is independent of slots.size(), so a test can claim fewer or
// more elements than it fills, such as seven with one slot.
KelTestEntry Entry(BYTE kind, BYTE elements, std::vector<Bytes> slots) {
    KelTestEntry t;
    t.kind = kind;
    t.elements = elements;
    t.slots = std::move(slots);
    return t;
}

// The n-th section titled "Kelvane" of a CSV text.
std::u16string Section(const std::u16string& csv, size_t n) {
    size_t at = csv.find(u"\nKelvane;\n");
    // The search resumes one character on rather than behind the match, because the newline that
    // ends one title also opens the next when a section is its title alone.
    for (size_t k = 0; k < n && at != std::u16string::npos; ++k)
        at = csv.find(u"\nKelvane;\n", at + 1);
    if (at == std::u16string::npos) return {};
    const size_t next = csv.find(u"\nKelvane;\n", at + 1);
    // Drops the newline before the title but keeps the one at next: with at = 10 and next = 50 the
    // 40 characters 11 to 50 are taken. The last section runs to the end of the CSV.
    return csv.substr(at + 1, next == std::u16string::npos ? std::u16string::npos : next - at);
}

// Number and decimals are separate, so 2305 with one decimal reads 230.5. The test's kind supplies
// the unit, which is why currents and decibels are built with this helper too.
Bytes Volts(WORD value, BYTE decimals = 1, BYTE prefix = ' ', BYTE qualifier = 1) {
    return ShortValue(value, decimals, prefix, qualifier);
}

TEST_P(KelAutoTest, NoTestsShowOnlyTheFixedRows) {
    ASSERT_NE(Open({{200, KelAutoBody(200, 1, 0, {})}}), nullptr);
    ASSERT_TRUE(Show());
    EXPECT_EQ(Configuration(), (Rows{{u"Parameter"}, {u"Test:"}}));
    EXPECT_EQ(Results(), (Rows{{u""}}));
    EXPECT_EQ(Calculations(),
              (Rows{{u"Calculations:", u"Value"}, {u"Cap. unbalance:", u""}, {u"Length (@50 pF/m):", u""}}));
    EXPECT_EQ(Csv(u"Kelvane"), u"Kelvane;\n;Test:;\n\n;;\n\n");
}

// The first test claims two elements but fills four slots. The page gives both rows the larger
// count, so that row goes on with dashes for its invalid third slot and 7 mV for the fourth. The
// CSV ends the row after two cells and takes its heading from the first test, so the second row is
// wider than the heading.
TEST_P(KelAutoTest, ThePageShowsTheLargestElementCountTheCsvEachTestsOwn) {
    ASSERT_NE(Open({{200, KelAutoBody(200, 1, 2,
                                      {Entry(0, 2,
                                             {Slot(1, 0, Volts(2305)), Slot(1, 1, Volts(100, 0)),
                                              Slot(0, 3, Volts(5, 0)), Slot(1, 5, Volts(7, 0, 'm'))}),
                                       Entry(1, 4,
                                             {Slot(1, 0, Volts(1)), Slot(1, 1, Volts(2)),
                                              Slot(1, 3, Volts(3)), Slot(1, 5, Volts(4))})})}}),
              nullptr);
    ASSERT_TRUE(Show());
    EXPECT_EQ(Configuration(), (Rows{{u"Parameter", u"", u""}, {u"Test:", u"U=", u"U~"}}));
    EXPECT_EQ(Results(), (Rows{{u"", u"a1/T1-b1/R1", u"a1/T1-GND", u"b1/R1-GND", u"b1/R1-a1/T1"},
                               {u"U=", u"230.5 V", u"100 V", u"--- V", u"7 mV"},
                               {u"U~", u"0.1 V", u"0.2 V", u"0.3 V", u"0.4 V"}}));
    EXPECT_EQ(Csv(u"Kelvane"), u"Kelvane;\n;Test:;U=;U~;\n\n"
                               u";;a1/T1-b1/R1;a1/T1-GND;\n"
                               u";U=;230.5 V;100 V;\n"
                               u";U~;0.1 V;0.2 V;0.3 V;0.4 V;\n\n");
}

TEST_P(KelAutoTest, CsvColumnsFollowTheFirstTestAndRowsTheirOwnElements) {
    // Kinds 3 and 5 with one and three elements, no settings: the heading
    // has the first test's one column, the capacitance row three cells.
    const KelTestEntry r = Entry(3, 1, {Slot(1, 0, LongValue(470, 1, 'k', 1))});
    const KelTestEntry c =
        Entry(5, 3,
              {Slot(1, 2, LongValue(10, 0, 'n', 1, 0xFB)), Slot(1, 4, LongValue(20, 0, 'n', 1, 0xFB)),
               Slot(1, 6, LongValue(30, 0, 'n', 1, 5))});
    ASSERT_NE(Open({{200, KelAutoBody(200, 1, 2, {r, c})}}), nullptr);
    EXPECT_EQ(Csv(u"Kelvane"), u"Kelvane;\n;Test:;R;C;\n\n;;a1/T1-b1/R1;\n;R;47.0 kOhm;\n"
                               u";C;10 nF;20 nF;30 nF (@1000 Hz);\n\n");
}

// The kind chooses unit and signedness: the bits of -125 read -12.5 V for kind 0, while 0xFFFF
// reads 65535 V for kind 1. The qualifier chooses the form: 0 puts < before the number, 1 leaves
// it plain, 2 puts > before it, 3 gives dashes with the unit, and 4 replaces number and unit by
// U>>!. An invalid slot reads as dashes although it holds 2305.
TEST_P(KelAutoTest, ValueTextsOfType200) {
    const struct {
        BYTE kind;
        BYTE valid;
        Bytes value;
        const char16_t* text;
    } cases[] = {
        {0, 1, Volts(2305), u"230.5 V"},
        {0, 1, Volts(2305, 0), u"2305 V"},
        {0, 1, Volts(2305, 1, ' ', 0), u"<230.5 V"},
        {0, 1, Volts(2305, 1, ' ', 2), u">230.5 V"},
        {0, 1, Volts(2305, 1, ' ', 3), u"--- V"},
        {0, 0, Volts(2305), u"--- V"},
        {0, 1, Volts(2305, 1, ' ', 4), u"U>>!"},
        {0, 1, Volts(2305, 1, 'k'), u"230.5 kV"},
        {0, 1, Volts(2305, 1, 0x01), u"230.5 V"}, // a control character is no prefix
        {0, 1, Volts(WORD(-125)), u"-12.5 V"},
        {1, 1, Volts(0xFFFF, 0), u"65535 V"},
        {2, 1, Volts(WORD(-5), 3, 'm'), u"-0.005 mA"},
        {3, 1, LongValue(12345, 2, 'k', 1), u"123.45 kOhm"},
        {4, 1, LongValue(0xFFFFFFFF, 0, 'M', 1), u"4294967295 MOhm"},
        {6, 1, Volts(405, 1, 'd'), u"40.5 dB"},
        {7, 1, Volts(7, 4, 'd', 4), u"U>>!"},
        {9, 1, Volts(1, 0), u"---"},
    };
    std::vector<KelTestEntry> tests;
    for (const auto& c : cases)
        tests.push_back(Entry(c.kind, 1, {Slot(c.valid, 0, c.value)}));
    // A record shows at most ten tests, so the 17 cases are split into records of ten and seven.
    ASSERT_NE(Open({{200, KelAutoBody(200, 1, BYTE(tests.size()), {tests.begin(), tests.begin() + 10})},
                    {200, KelAutoBody(200, 1, BYTE(tests.size() - 10), {tests.begin() + 10, tests.end()})}}),
              nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The tab changes at case 10; case 12, for example, is row 3 of the second tab, as row 0
        // is the heading.
        if (i % 10 == 0) {
            ASSERT_TRUE(Show(int(i / 10)));
        }
        const Rows rows = Results();
        ASSERT_LT(i % 10 + 1, rows.size());
        EXPECT_EQ(rows[i % 10 + 1][1], cases[i].text) << i;
    }
}

// The unbalance is the capacitance of pair 3 minus that of pair 1, in microfarads: 1080 nF minus
// 1000 nF gives 0.080, shown green, while 0.100 and 0.200 are red. The length is pair 0 in
// picofarads divided by 50: 2500 with three decimals is 2.5 nF or 2500 pF, hence 50 m.
TEST_P(KelAutoTest, CapacitanceUnbalanceAndLengthOnThePageAndInTheCsv) {
    auto farad = [](BYTE pair, DWORD value, BYTE decimals = 0, BYTE prefix = 'n', BYTE frequency = 0) {
        return Slot(1, pair, LongValue(value, decimals, prefix, 1, frequency));
    };
    auto capacitance = [&](std::vector<Bytes> slots) {
        // Read before the move: as arguments of one call the two could be evaluated in either
        // order, and the count could come from an emptied vector.
        const BYTE count = BYTE(slots.size());
        KelTestEntry t = Entry(5, count, std::move(slots));
        t.frequency = 0;
        return t;
    };
    // unbalance and length are the page's cells, csv the closing lines of the section. A value
    // that cannot be formed is an empty cell on the page but a missing line in the CSV. 4294967295
    // nF are 4294967295000 pF, and a fiftieth of that is 85899345900 m.
    const struct {
        std::vector<KelTestEntry> tests;
        const char16_t *unbalance, *length;
        COLORREF bk, text;
        std::u16string csv;
    } cases[] = {
        {{capacitance({farad(1, 1000, 0, 'n', 1), farad(3, 1080), farad(0, 2500, 3)})},
         u"0.080",
         u"50 m",
         kGreen,
         kBlack,
         u";Cap. unbalance:;0.080;\n;Length (@50 pF/m):;50 m;\n"},
        {{capacitance({farad(1, 1000), farad(3, 1200), farad(0, 3)})},
         u"0.200",
         u"60 m",
         kRed,
         kWhite,
         u";Cap. unbalance:;0.200;\n;Length (@50 pF/m):;60 m;\n"},
        // The page shows the absolute value, the CSV keeps the sign.
        {{capacitance({farad(1, 1000), farad(3, 900), farad(0, 2500, 1, 'p')})},
         u"0.100",
         u"5 m",
         kRed,
         kWhite,
         u";Cap. unbalance:;-0.100;\n;Length (@50 pF/m):;5 m;\n"},
        // Picofarads past 32 bits.
        {{capacitance({farad(0, 0xFFFFFFFF)})},
         u"",
         u"85899345900 m",
         kNone,
         kNone,
         u";Length (@50 pF/m):;85899345900 m;\n"},
        // The CSV remembers values across tests; the page calculates per test.
        {{capacitance({farad(1, 1000)}), capacitance({farad(3, 1100)})},
         u"",
         u"",
         kNone,
         kNone,
         u";Cap. unbalance:;0.100;\n"},
    };
    std::vector<std::pair<WORD, Bytes>> records;
    // One record per case keeps the case index equal to the tab number and the section number.
    for (const auto& c : cases)
        records.emplace_back(200, KelAutoBody(200, 1, BYTE(c.tests.size()), c.tests));
    ASSERT_NE(Open(records), nullptr);
    const std::u16string csv = ExportCsv();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        ASSERT_TRUE(Show(int(i)));
        const Rows calc = Calculations();
        ASSERT_EQ(calc.size(), 3u);
        EXPECT_EQ(calc[1][1], c.unbalance);
        EXPECT_EQ(calc[2][1], c.length);
        EXPECT_EQ(GridBackgrounds(Grid(IDC_KEL_CALCULATION_GRID))[1][1], c.bk);
        EXPECT_EQ(GridTextColours(Grid(IDC_KEL_CALCULATION_GRID))[1][1], c.text);
        // The calculation lines close the record's section.
        EXPECT_TRUE(Section(csv, i).ends_with(u"\n\n" + c.csv)) << qx::ToUtf8(Section(csv, i));
    }
    // An element measured at another frequency than its test's says so.
    ASSERT_TRUE(Show(0));
    EXPECT_EQ(Results()[1][1], u"1000 nF (@10 Hz)");
}

// Here a value carries its own unit tag, and the text follows that tag, not the test's kind: tag 3
// reads 123.45 kOhm in the U= row. Qualifier 4 leaves the number plain, where type 200 writes
// U>>!. The page fills the shorter test up to three columns; the CSV does not.
TEST_P(KelAutoTest, Type202MarksValuesOfAnotherKindInRed) {
    KelTestEntry volts =
        Entry(0, 3,
              {Slot(1, 0, TagValue(0, 2305, 1, ' ', 4)), Slot(1, 1, TagValue(3, 12345, 2, 'k', 1)),
               Slot(1, 3, TagValue(9, 5, 0, ' ', 1))});
    KelTestEntry cap = Entry(
        5, 2, {Slot(1, 1, TagValue(5, 1000, 0, 'n', 1), 2), Slot(1, 3, TagValue(5, 1080, 0, 'n', 1), 2)});
    // Equals the frequency code of both filled slots, so their texts get no frequency added.
    cap.frequency = 2;
    ASSERT_NE(Open({{202, KelAutoBody(202, 1, 2, {volts, cap})}}), nullptr);
    ASSERT_TRUE(Show());
    EXPECT_EQ(Configuration(),
              (Rows{{u"Parameter", u"", u""}, {u"Test:", u"U=", u"C"}, {u"Frequency:", u"---", u"20 Hz"}}));
    EXPECT_EQ(Results(), (Rows{{u"", u"a1/T1-b1/R1", u"a1/T1-GND", u"b1/R1-GND"},
                               {u"U=", u"230.5 V", u"123.45 kOhm", u"5 "},
                               {u"C", u"1000 nF", u"1080 nF", u"--- V"}}));
    const auto bk = GridBackgrounds(Grid(IDC_KEL_RESULT_GRID));
    const auto text = GridTextColours(Grid(IDC_KEL_RESULT_GRID));
    EXPECT_EQ(bk[1], (std::vector<COLORREF>{kNone, kNone, kRed, kRed}));
    EXPECT_EQ(text[1], (std::vector<COLORREF>{kNone, kNone, kWhite, kWhite}));
    // The empty third slot of the capacitance test is of kind 0.
    EXPECT_EQ(bk[2], (std::vector<COLORREF>{kNone, kNone, kNone, kRed}));
    EXPECT_EQ(Calculations()[1][1], u"0.080");
    EXPECT_EQ(Csv(u"Kelvane"), u"Kelvane;\n;Test:;U=;C;\n;Frequency:;---;20 Hz;\n\n"
                               u";;a1/T1-b1/R1;a1/T1-GND;b1/R1-GND;\n"
                               u";U=;230.5 V;123.45 kOhm;5 ;\n"
                               u";C;1000 nF;1080 nF;\n\n"
                               u";Cap. unbalance:;0.080;\n");
}

// Unit tags are numbered differently from type 202: volts are tag 1 instead of 0, capacitance 4
// instead of 5. Tag 8 holds a count and then termination codes, whose names are joined by
// semicolons; a count of 0 gives an empty text.
TEST_P(KelAutoTest, Type203CommandStatesTerminationsAndCommands) {
    KelTestEntry first =
        Entry(8, 2, {Slot(1, 0, TagValue(7, 1, 0, ' ', 1)), Slot(1, 1, Bytes{8, 2, 1, 3, 0, 0, 0, 0})});
    first.command = 1;
    KelTestEntry second =
        Entry(8, 3,
              {Slot(1, 2, Bytes{8, 0, 0, 0, 0, 0, 0, 0}), Slot(1, 12, TagValue(1, 2305, 1, ' ', 1)),
               Slot(1, 0, TagValue(4, 1000, 0, 'n', 1))});
    // The count of 9 exceeds the six codes in the field, so 4, 0, 1, 2, 3, 4 are named and no
    // more.
    KelTestEntry third = Entry(8, 1, {Slot(1, 0, Bytes{8, 9, 4, 0, 1, 2, 3, 4})});
    third.command = 13;
    ASSERT_NE(Open({{203, KelAutoBody(203, 1, 3, {first, second, third})}}), nullptr);
    ASSERT_TRUE(Show());
    EXPECT_EQ(Configuration(), (Rows{{u"Parameter", u"", u"", u""},
                                     {u"Test:", u"Rem.", u"Rem.", u"Rem."},
                                     {u"Command:", u"Exchange connect", u"---", u"Switch 600 Ohm"}}));
    // The columns are named by the test with the most elements.
    EXPECT_EQ(Results(),
              (Rows{{u"", u"a1/T1-opt.", u"!!! Unknown value !!!", u"a1/T1-b1/R1"},
                    {u"Rem.", u"Command sent", u"PPA detected; RC sig. detected", u"---  "},
                    {u"Rem.", u"", u"230.5 V", u"1000 nF (@Auto)"},
                    {u"Rem.",
                     u"Signature detected; No termination detected; PPA detected; Inv. PPA detected; RC sig. "
                     u"detected; Signature detected",
                     u"---  ", u"---  "}}));
    // The calculation follows the first slot, which is no capacitance here.
    EXPECT_EQ(Calculations()[2][1], u"");
    // The empty text of the second test's first slot is left out here, which moves its other cells
    // one column to the left. The length comes from that test's third slot, a capacitance on pair
    // 0: 1000 nF are 1000000 pF, divided by 50 gives 20000 m.
    EXPECT_EQ(Csv(u"Kelvane"),
              u"Kelvane;\n;Test:;Rem.;Rem.;Rem.;\n;Command:;Exchange connect;---;Switch 600 Ohm;\n\n"
              u";;a1/T1-opt.;!!! Unknown value !!!;a1/T1-b1/R1;\n"
              u";Rem.;Command sent;PPA detected; RC sig. detected;\n"
              u";Rem.;230.5 V;1000 nF (@Auto);\n"
              u";Rem.;Signature detected; No termination detected; PPA detected; Inv. PPA detected; RC sig. "
              u"detected; Signature detected;\n\n"
              u";Length (@50 pF/m):;20000 m;\n");
}

// A setting row appears once a test uses it, and then has a cell for each test. Dashes stand where
// the setting does not apply, even if the field is filled: frequency 2 of the resistance test and
// range 1 of the capacitance test stay hidden. A time left at its default is printed as the number
// 65531.
TEST_P(KelAutoTest, SettingRowsAreChosenOverAllTests) {
    KelTestEntry r = Entry(3, 0, {});
    r.time = 100;
    r.frequency = 2;
    KelTestEntry c = Entry(5, 0, {});
    c.frequency = 3;
    c.isoRange = 1;
    KelTestEntry iso = Entry(4, 0, {});
    iso.isoRange = 9;
    ASSERT_NE(Open({{200, KelAutoBody(200, 1, 3, {r, c, iso})}}), nullptr);
    ASSERT_TRUE(Show());
    EXPECT_EQ(Configuration(),
              (Rows{{u"Parameter", u"", u"", u""},
                    {u"Test:", u"R", u"C", u"ISO"},
                    {u"Time between tests:", u"100 ms", u"65531 ms", u"65531 ms"},
                    {u"Frequency:", u"---", u"100 Hz", u"---"},
                    {u"Isolation resistance range:", u"---", u"---", u"!!! Unknown value !!!"}}));
    EXPECT_EQ(Results(), (Rows{{u""}, {u"R"}, {u"C"}, {u"ISO"}}));
    EXPECT_EQ(Csv(u"Kelvane"), u"Kelvane;\n;Test:;R;C;ISO;\n;Time between tests:;100 ms;65531 ms;65531 ms;\n"
                               u";Frequency:;---;100 Hz;---;\n"
                               u";Isolation resistance range:;---;---;!!! Unknown value !!!;\n\n"
                               u";;\n;R;\n;C;\n;ISO;\n\n");
}

TEST_P(KelAutoTest, CountsAreLimitedToTenTestsAndToTheTestsTheRecordHolds) {
    std::vector<KelTestEntry> twelve(12, Entry(3, 1, {Slot(1, 0, LongValue(5, 0, ' ', 1))}));
    // Three tests are claimed and two built; the cut takes the end of the second, which leaves one
    // whole test to show.
    Bytes cut = KelAutoBody(200, 1, 3, {Entry(2, 7, {Slot(1, 0, Volts(15))}), Entry(2, 1, {})});
    cut.resize(cut.size() - 10); // the second test is not whole
    ASSERT_NE(Open({{200, KelAutoBody(200, 1, 12, twelve)}, {200, cut}}), nullptr);
    ASSERT_TRUE(Show(0));
    EXPECT_EQ(Configuration()[0].size(), 11u);
    EXPECT_EQ(Results().size(), 11u);
    ASSERT_TRUE(Show(1));
    // Seven elements count as the five slots.
    EXPECT_EQ(Results(),
              (Rows{{u"", u"a1/T1-b1/R1", u"a1/T1-b1/R1", u"a1/T1-b1/R1", u"a1/T1-b1/R1", u"a1/T1-b1/R1"},
                    {u"I", u"1.5 A", u"--- A", u"--- A", u"--- A", u"--- A"}}));
    const std::vector<std::u16string> lines = CsvLines(Csv(u"Kelvane"));
    // The twelve entries are equal, so counting equal lines counts the tests written; the other
    // record adds no R line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), u";R;5 Ohm;"), 10);
    EXPECT_NE(std::find(lines.begin(), lines.end(), u";I;1.5 A;--- A;--- A;--- A;--- A;"), lines.end());
}

// The 0 as second argument of KelAutoBody makes an error record, and its trailing bytes select the
// error text. The flagged record has an ordinary body with one test, yet its CSV section is the
// title line alone.
TEST_P(KelAutoTest, AnErrorRecordShowsTheTestErrorAndAFlaggedOneItsFixedTextsOnly) {
    ASSERT_NE(Open({{202, KelAutoBody(202, 0, 2, {Entry(0, 1, {})}, {1, 0, 0, 0, 0})},
                    {kFlagged | 203, KelAutoBody(203, 1, 1, {Entry(0, 1, {})})}}),
              nullptr);
    ASSERT_TRUE(Show(0));
    EXPECT_EQ(Configuration(), (Rows{{u"Parameter", u""}}));
    EXPECT_EQ(Results(), (Rows{{u"", u""}, {u"Test Error:", u"Test aborted by user"}}));
    EXPECT_EQ(Calculations(), (Rows{{u"Calculations:", u"Value"}}));
    ASSERT_TRUE(Show(1));
    EXPECT_EQ(Configuration(), (Rows{{u"Parameter", u""}}));
    EXPECT_EQ(Results(), (Rows{{u"", u""}}));
    EXPECT_EQ(Calculations(), (Rows{{u"Calculations:", u"Value"}}));
    EXPECT_EQ(Csv(u"Kelvane"), u"Kelvane;\n;Test Error:;Test aborted by user;\nKelvane;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, KelAutoTest, ::testing::Values(5, 6));

} // namespace kelautotest_test
} // namespace coppertest
