// The optical power meter page (types 219, 221, 226, 235): level codes per
// type, the reference rows, the CSV's unit columns and second heading, the
// test-error rows (grid always, CSV only without result), fibre mode and
// interface, flagged records.
#include "optical_host.h"

namespace opticaltest {
namespace powermeter_test {

// A body of the type: result present, the test-error fields, wavelength,
// level, reference present, reference level and attenuation.
struct Meter {
    BYTE present = 1;
    // The last two bytes are the error number, low byte first. With all five at zero the 219 page
    // shows no test-error rows.
    Bytes error = {0, 0, 0, 0, 0}; // code, exit present, exit code, number
    WORD wavelength = 1310;
    // Levels are signed hundredths of a dBm stored in a WORD, so -1234 shows as -12.34 dBm.
    WORD level = WORD(-1234);
    BYTE refPresent = 1;
    WORD ref = WORD(-1000), att = 234;
    // Written into a 235 body only, where mode 0 shows as "Optical Power Meter" and port 1 as
    // "SFP".
    BYTE mode = 0, port = 1;
};

// The layouts share the result byte at 0 and the error fields at 3 to 7. Type 235 has mode and
// port at 8 and 9, which moves the wavelength to 10 and the level to 12; the other types have them
// at 8 and 10. The reference fields take the five bytes behind the level, which gives 17 or 19
// bytes; 219 ends at 12 without them.
Bytes MeterBody(WORD type, const Meter& m) {
    const size_t config = 8, result = type == 235 ? 12 : 10;
    Bytes b(type == 219 ? 12 : type == 235 ? 19 : 17, 0);
    b[0] = m.present;
    PutBytes(b, 3, m.error);
    if (type == 235) {
        b[config] = m.mode;
        b[config + 1] = m.port;
        PutLittleW(b, config + 2, m.wavelength);
    } else {
        PutLittleW(b, config, m.wavelength);
    }
    PutLittleW(b, result, m.level);
    if (type != 219) {
        b[result + 2] = m.refPresent;
        PutLittleW(b, result + 3, m.ref);
        PutLittleW(b, result + 5, m.att);
    }
    return b;
}

class PowerMeter : public OpticalPages {
protected:
    // Null means that Open failed, so the tests assert on the page before they read its grids.
    // Type 235 sits under another tab than the other three.
    CMDlgView* OpenOne(WORD type, const Bytes& body) {
        if (!Open({{type, body}})) return nullptr;
        return SelectTab(type == 235 ? u"Optical" : u"Opt. Power Meter");
    }
};

// One number can be a code in one type and a measurement in another: 55000 is "> 10 dBm" in 221,
// but in 219 it reads as 55000 - 65536 = -10536, shown as -105.36. Grid and CSV have separate
// expectations because 8500 in 221 is a code in the grid and 85.00 in the CSV.
TEST_P(PowerMeter, LevelCodesByTypeInGridAndCsv) {
    const struct {
        WORD type, level;
        std::u16string grid, csv;
    } cases[] = {
        {219, 10000, u"< -50 dBm", u"< -50 dBm"},
        {226, 10000, u"< -50 dBm", u"< -50 dBm"},
        {219, 55000, u"-105.36 dBm", u"-105.36"},
        {221, 55000, u"> 10 dBm", u"> 10 dBm"},
        {235, 55000, u"> 10 dBm", u"> 10 dBm"},
        {221, 8500, u"< - 35 dBm", u"85.00"},
        {226, 8500, u"85.00 dBm", u"85.00"},
        {219, 9000, u"90.00 dBm", u"90.00"},
        {235, 9000, u"< -40 dBm", u"< -40 dBm"},
        {221, 0x8001, u"Not available (n/a)", u"Not available (n/a)"},
        {219, WORD(-1234), u"-12.34 dBm", u"-12.34"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " level " << c.level);
        Meter m;
        m.level = c.level;
        // Leaves Level as the one result row, so the types with reference fields share the
        // expectation of 219.
        m.refPresent = 0;
        CMDlgView* page = OpenOne(c.type, MeterBody(c.type, m));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ResultRows(page), (Rows{{u"Parameter", u"Value"}, {u"Level:", c.grid}}));
        const std::u16string config =
            c.type == 235 ? u";Fibre mode:;Optical Power Meter;\n;Interface:;SFP;\n" : u"";
        // The unit cell stays "dBm" even when the value cell holds a code text that already names
        // the unit.
        EXPECT_EQ(Csv(u"Ethernet"), u"Ethernet;\nOpt. Power Meter;\n" + config +
                                        u";Wavelength:;1310;nm;\n;Level:;" + c.csv + u";dBm;\n");
    }
}

// 0x8010 as a signed word is -32768 + 16 = -32752, so 226 shows -327.52 dB where 221 has a code
// for it.
TEST_P(PowerMeter, ReferenceLevelAndAttenuation) {
    const struct {
        WORD type, ref, att;
        std::u16string refText, attText;
    } cases[] = {
        {221, 8000, 0x8010, u"< -30 dBm", u"< 0.01 dB"},
        {226, 8000, 0x8010, u"< -30 dBm", u"-327.52 dB"},
        {235, WORD(-1000), 0x8000, u"-10.00 dBm", u"Not received (n/r)"},
        {226, 8500, 150, u"85.00 dBm", u"1.50 dB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " ref " << c.ref);
        Meter m;
        // A level code that reads the same in the three types used here.
        m.level = 10000;
        m.ref = c.ref;
        m.att = c.att;
        CMDlgView* page = OpenOne(c.type, MeterBody(c.type, m));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(ResultRows(page), (Rows{{u"Parameter", u"Value"},
                                          {u"Level:", u"< -50 dBm"},
                                          {u"Reference level:", c.refText},
                                          {u"Attenuation:", c.attText}}));
        // Only the tail is compared, because 235 writes extra configuration lines before it.
        EXPECT_TRUE(Csv(u"Ethernet")
                        .ends_with(u";Level:;< -50 dBm;dBm;\n;Reference level:;" + c.refText +
                                   u";dBm;\n;Attenuation:;" + c.attText + u";dB;\n"));
    }
    Meter none;
    none.refPresent = 0;
    CMDlgView* page = OpenOne(221, MeterBody(221, none));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ResultRows(page).size(), 2u);
}

// The grid shows the test-error rows behind any result; the CSV only when
// there is no result.
TEST_P(PowerMeter, TestErrorsResultPresentAndConfiguration) {
    Meter quiet;
    quiet.present = 0;
    CMDlgView* page = OpenOne(219, MeterBody(219, quiet));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ConfigRows(page), (Rows{{u"Parameter", u"Value"}, {u"Wavelength:", u"1310 nm"}}));
    EXPECT_EQ(ResultRows(page), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Csv(u"Ethernet"), u"Ethernet;\nOpt. Power Meter;\n;Wavelength:;1310;nm;\n");

    Meter failed;
    failed.error = {3, 1, 8, 0x39, 0x30}; // error number 12345
    failed.mode = 5;
    failed.port = 5;
    page = OpenOne(235, MeterBody(235, failed));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ConfigRows(page), (Rows{{u"Parameter", u"Value"},
                                      {u"Fibre mode:", u"Optical Loss Test"},
                                      {u"Interface:", u"!!! Unknown value !!!"},
                                      {u"Wavelength:", u"1310 nm"}}));
    const Rows withResult = ResultRows(page);
    // The heading, three measurement rows and then the three error rows from index 4.
    ASSERT_EQ(withResult.size(), 7u);
    EXPECT_EQ(withResult[1][0], u"Level:");
    EXPECT_EQ(withResult[4][0], u"Test Error:");
    EXPECT_EQ(withResult[5][0], u"Exit status:");
    EXPECT_EQ(withResult[6], (std::vector<std::u16string>{u"Error number:", u"12345"}));
    EXPECT_EQ(Csv(u"Ethernet").find(u"Test Error:"), std::u16string::npos);

    // Level and reference bytes stay filled in, yet without a result just the heading and the
    // error rows remain.
    failed.present = 0;
    page = OpenOne(235, MeterBody(235, failed));
    ASSERT_NE(page, nullptr);
    const Rows errorOnly = ResultRows(page);
    ASSERT_EQ(errorOnly.size(), 4u);
    // The grid's heading row is skipped because the CSV does not write it.
    EXPECT_TRUE(
        Csv(u"Ethernet")
            .ends_with(u";Wavelength:;1310;nm;\n" + CsvOf(Rows(errorOnly.begin() + 1, errorOnly.end()))));
}

// The body is a complete 226 record, so the empty grids and the missing second heading come from
// the flag alone.
TEST_P(PowerMeter, FlaggedRecordWritesTheFirstHeadingOnly) {
    CMDlgView* page = OpenOne(WORD(226 | kFlagged), MeterBody(226, Meter{}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ConfigRows(page), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(ResultRows(page), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Csv(u"Ethernet"), u"Ethernet;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, PowerMeter, ::testing::Values(5, 6));

} // namespace powermeter_test
} // namespace opticaltest
