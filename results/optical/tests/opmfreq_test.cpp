// The optical power by wavelength page (type 554): entries without gaps,
// the reference mode's column, level codes and attenuation forms, the
// light source, the test-error rows and the CSV.
#include "optical_host.h"

#include "opticalresource.h"

namespace opticaltest {
namespace opmfreq_test {

// Only the wavelength lacks a default, so Entry{1310} is a complete ordinary entry. Levels and
// attenuations are hundredths: WORD(-1520) gives -15.20 dBm. The page shows tx and attU in
// reference mode 0, ref and attS in modes 1 and 7.
struct Entry {
    WORD nm, rx = WORD(-1520), tx = 300, attU = 1820, ref = WORD(-300), attS = WORD(-150);
};

// Bytes 8 and 9 are the same in every body, which is why kConfig fits all cases. The four entries
// of 12 bytes fill 11 to 58, right up to the device word at 59.
Bytes OpmBody(BYTE present, BYTE refMode, const std::vector<Entry>& entries, WORD device = 2) {
    Bytes b(65, 0);
    b[0] = present;
    b[8] = 4;
    b[9] = 1;
    b[10] = refMode;
    for (size_t k = 0; k < 4; ++k) {
        const size_t at = 11 + 12 * k;
        // Slots beyond the given list get the wavelength 0xFFFB, which marks an unused entry and
        // produces no row.
        const Entry e = k < entries.size() ? entries[k] : Entry{0xFFFB};
        PutLittleW(b, at, e.nm);
        PutLittleW(b, at + 2, e.rx);
        PutLittleW(b, at + 4, e.tx);
        PutLittleW(b, at + 6, e.attU);
        PutLittleW(b, at + 8, e.ref);
        PutLittleW(b, at + 10, e.attS);
    }
    PutLittleW(b, 59, device);
    // The words 2 and 5 together read as firmware 2.05.
    PutLittleW(b, 61, 2);
    PutLittleW(b, 63, 5);
    return b;
}

class OpmFreq : public OpticalPages {
protected:
    CMDlgView* OpenOne(const Bytes& body, WORD type = 554) {
        if (!Open({{type, body}})) return nullptr;
        return SelectTab(u"OPM Freq.");
    }
};

const Rows kConfig = {{u"Parameter", u"Value"}, {u"Fibre mode:", u"Installation"}, {u"Interface:", u"SFP"}};
const std::u16string kCsvStart =
    u"Ethernet;\nOpt. Power Meter;\n;Fibre mode:;Installation;\n;Interface:;SFP;\n";

TEST_P(OpmFreq, EntriesInUseByReferenceMode) {
    // Each special value reads as text: rx 8500 as < - 35 dBm, ref 8000 as < -30 dBm, 0x8000 and
    // 0xFFFF as not received, and 0x8003 as overflow.
    Entry special{1490, 8500, 0x8000, 0xFFFF, 8000, 0x8003};
    const struct {
        BYTE refMode;
        std::vector<Entry> entries;
        WORD device;
        Rows rows;
        std::u16string deviceText;
    } cases[] = {
        {0,
         {{1310}, special, {0xFFFB}, {1550}},
         1,
         {{u"Wavelength:", u"Rx", u"Tx", u"Attenuation:"},
          {u"1310 nm", u"-15.20 dBm", u"3.00 dBm", u"18.20 dB"},
          {u"1490 nm", u"< - 35 dBm", u"Not received (n/r)", u"Not received (n/r)"},
          {u"1550 nm", u"-15.20 dBm", u"3.00 dBm", u"18.20 dB"}},
         u"OLS model 1"},
        {1,
         {{1310}, special},
         0,
         {{u"Wavelength:", u"Rx", u"Reference:", u"Attenuation:"},
          {u"1310 nm", u"-15.20 dBm", u"-3.00 dBm", u"-1.50 dB"},
          {u"1490 nm", u"< - 35 dBm", u"< -30 dBm", u"Overflow (>>>)"}},
         u"!!! Unknown value !!!"},
        {7, {}, 3, {{u"Wavelength:", u"Rx", u"Reference:", u"Attenuation:"}}, u"OLS model 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << int(c.refMode) << ", " << c.entries.size() << " entries");
        CMDlgView* page = OpenOne(OpmBody(1, c.refMode, c.entries, c.device));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridRows(page, IDC_OPM_CONFIG_GRID), kConfig);
        EXPECT_EQ(GridRows(page, IDC_OPM_RESULT_GRID), c.rows);
        const Rows source = {{u"Parameter", u"Value"}, {u"Device:", c.deviceText}, {u"Firmware:", u"2.05"}};
        EXPECT_EQ(GridRows(page, IDC_OPM_SOURCE_GRID), source);
        // The wavelength header belongs to the CSV, but the Parameter and Value row of the light
        // source does not and is cut off here.
        EXPECT_EQ(Csv(u"Ethernet"),
                  kCsvStart + CsvOf(c.rows) + CsvOf(Rows(source.begin() + 1, source.end())));
    }
}

// Without a result: configuration, no light source, the test-error rows in
// the grid and as the CSV's last lines; with a result the CSV has none.
TEST_P(OpmFreq, TestErrorsAndFlaggedRecord) {
    Bytes failed = OpmBody(0, 0, {{1310}});
    // This byte carries the test error, which takes effect because the present byte is 0.
    failed[3] = 2;
    CMDlgView* page = OpenOne(failed);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_OPM_CONFIG_GRID), kConfig);
    const Rows result = GridRows(page, IDC_OPM_RESULT_GRID);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], (std::vector<std::u16string>{u"Wavelength:", u"Rx", u"", u"Attenuation:"}));
    EXPECT_EQ(result[1][0], u"Test Error:");
    EXPECT_EQ(GridRows(page, IDC_OPM_SOURCE_GRID), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Csv(u"Ethernet"), kCsvStart + u";Test Error:;" + result[1][1] + u";\n");

    // With the present byte set and the error byte kept, the grid has three rows: the header, the
    // wavelength and one more that the CSV does not write.
    failed[0] = 1;
    page = OpenOne(failed);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_OPM_RESULT_GRID).size(), 3u);
    EXPECT_EQ(Csv(u"Ethernet").find(u"Test Error:"), std::u16string::npos);

    // The body is complete, so the empty page comes from the flag bit alone.
    page = OpenOne(OpmBody(1, 0, {{1310}}), WORD(554 | kFlagged));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_OPM_CONFIG_GRID), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Csv(u"Ethernet"), u"Ethernet;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, OpmFreq, ::testing::Values(5, 6));

} // namespace opmfreq_test
} // namespace opticaltest
