// The LTE page (types 396 and 515) and the LTE scan page (398 and 522):
// the PIN masked in grid and CSV, error causes, sentinels of the network
// and signal values, the carrier rows, end causes; the scan's cell table,
// its limits, its test-error form and its CSV written in two calls a line.
#include "optical_host.h"

#include "opticalresource.h"

namespace opticaltest {
namespace lte_test {

using viewerhost::PutLittleD;

// Several defaults are markers: TAC 0xFFFF and SINR 0x8000 read as not received, cell 0xFFFFFFFE
// as not available, and the upstream rate 0xFFFFFFFB as ---. ResultOf has the matching texts
// written in, so a changed default needs a changed text there.
struct Lte {
    BYTE spectrum = 2, inUse = 1, errorCause = 0;
    std::string pin = "1234", provider = "Telco";
    WORD mcc = 262, mnc = 1, tac = 0xFFFF;
    DWORD cell = 0xFFFFFFFE;
    WORD rsrp = WORD(-98), rsrq = WORD(-105), sinr = 0x8000;
    DWORD downRate = 10240, upRate = 0xFFFFFFFB;
    WORD downFreq = 18150, upFreq = 17200, downEarfcn = 1300, upEarfcn = 19300;
    BYTE cause = 0, origin = 0;
};

// Type 515 has the error cause at byte 10, which moves the result block from 11 to 12, and a
// four-byte bitrate before each direction's frequency. The result block is 198 bytes long in both
// types, so the downstream part starts at 11 + 198 = 209 or 12 + 198 = 210.
Bytes LteBody(WORD type, const Lte& l) {
    const bool second = type == 515;
    const size_t result = second ? 12 : 11, down = second ? 210 : 209, up = second ? 218 : 213,
                 end = second ? 226 : 217;
    Bytes b(second ? 228 : 219, 0);
    b[0] = l.spectrum;
    PutBytes(b, 1, Ascii(l.pin));
    if (second) b[10] = l.errorCause;
    PutBytes(b, result, Ascii(l.provider));
    b[result + 21] = l.inUse;
    PutBytes(b, result + 22, Ascii("+4930123"));
    PutBytes(b, result + 43, Ascii("8949"));
    PutBytes(b, result + 64, Ascii("ModemCo"));
    PutBytes(b, result + 85, Ascii("1.0.7"));
    PutBytes(b, result + 106, Ascii("2020-01-02"));
    PutBytes(b, result + 119, Ascii("HW-X"));
    PutBytes(b, result + 140, Ascii("rev B"));
    PutBytes(b, result + 161, Ascii("356938035643809"));
    PutLittleW(b, result + 182, l.mcc);
    PutLittleW(b, result + 184, l.mnc);
    PutLittleW(b, result + 186, l.tac);
    PutLittleD(b, result + 188, l.cell);
    PutLittleW(b, result + 192, l.rsrp);
    PutLittleW(b, result + 194, l.rsrq);
    PutLittleW(b, result + 196, l.sinr);
    // Working copies step over the bitrates of type 515, so the frequency and EARFCN lines below
    // serve both layouts.
    size_t d = down, u = up;
    if (second) {
        PutLittleD(b, d, l.downRate);
        PutLittleD(b, u, l.upRate);
        d += 4, u += 4;
    }
    PutLittleW(b, d, l.downFreq);
    PutLittleW(b, d + 2, l.downEarfcn);
    PutLittleW(b, u, l.upFreq);
    PutLittleW(b, u + 2, l.upEarfcn);
    b[end] = l.cause;
    b[end + 1] = l.origin;
    return b;
}

// Only the provider is taken from the record; the other texts are fixed to the defaults of Lte.
// The leading rows come first, which lets a caller put the grid header or an error cause in front.
// The provider is widened character by character, so it must be plain ASCII.
Rows ResultOf(const Lte& l, const Rows& leading = {}) {
    Rows rows = leading;
    const std::u16string provider(l.provider.begin(), l.provider.end());
    const Rows rest = {{u"Provider name:", provider},
                       {u"Radio spectrum:", u"800 MHz"},
                       {u"Phone no.:", u"+4930123"},
                       {u"SIM no.:", u"8949"},
                       {u"Vendor name:", u"ModemCo"},
                       {u"SW version:", u"1.0.7"},
                       {u"SW release date:", u"2020-01-02"},
                       {u"HW name:", u"HW-X"},
                       {u"HW version:", u"rev B"},
                       {u"IMEI:", u"356938035643809"},
                       {u"MCC:", u"262 "},
                       {u"MNC:", u"1 "},
                       {u"TAC:", u"Not received (n/r)"},
                       {u"Global cell ID:", u"Not available (n/a)"},
                       {u"RSRP:", u"-98 dBm"},
                       {u"RSRQ:", u"-10.5 dB"},
                       {u"SINR:", u"Not received (n/r)"}};
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

class LtePages : public OpticalPages {
protected:
    // The scan page is found by its tab title, the LTE page by its type in the result group. The
    // mask removes the flag bit, without which a flagged 398 would not compare equal and would be
    // looked up as a line result.
    CMDlgView* OpenOne(WORD type, const Bytes& body) {
        if (!Open({{type, body}})) return nullptr;
        return type == 398 || type == 522 || (type & 0x7FFF) == 398 ? SelectTab(u"LTE scan")
                                                                    : ShowLineResult(type);
    }
};

TEST_P(LtePages, Type396GridsAndCsvWithThePinMasked) {
    Lte l;
    // Cause 2 adds the two end rows, Error and, from origin 1, Interface.
    l.cause = 2;
    l.origin = 1;
    CMDlgView* page = OpenOne(396, LteBody(396, l));
    ASSERT_NE(page, nullptr);
    const Rows config = {{u"Radio spectrum:", u"1800 MHz"}, {u"PIN:", u"*****"}};
    EXPECT_EQ(GridRows(page, IDC_LTE_CONFIG_GRID), Rows({{u"Parameter", u"Value"}, config[0], config[1]}));
    Rows result = ResultOf(l, {{u"Parameter", u"Value"}});
    result.push_back({u"Cause:", u"Error"});
    result.push_back({u"Origin:", u"Interface"});
    EXPECT_EQ(GridRows(page, IDC_LTE_RESULT_GRID), result);
    const Rows carrier = {{u"Frequency:", u"1815.0 MHz", u"1720.0 MHz"},
                          {u"EARFCN:", u"1300 MHz", u"19300 MHz"}};
    EXPECT_EQ(GridRows(page, IDC_LTE_CARRIER_GRID), Rows({{u"", u"Down", u"Up"}, carrier[0], carrier[1]}));
    // The end rows change place: the grid has them at the end of the result rows, while the CSV
    // writes them after the carrier rows.
    EXPECT_EQ(Csv(u"LTE"), u"LTE;\n" + CsvOf(config) + CsvOf(ResultOf(l)) + CsvOf(carrier) +
                               u";Cause:;Error;\n;Origin:;Interface;\n");
    // This searches the whole export from the LTE heading on, so no other text of the record may
    // contain the default PIN's digits in sequence.
    EXPECT_EQ(Csv(u"LTE").find(u"1234"), std::u16string::npos);
}

TEST_P(LtePages, Type515ErrorCausesBitratesAndEmptyTexts) {
    // Cause 0 gives no error row, and an unlisted cause such as 7 gives the unknown text. The
    // first case also leaves PIN and provider empty: the mask still has five stars, and the
    // provider row stays with an empty value.
    const struct {
        BYTE errorCause;
        std::string pin, provider;
        Rows leading;
    } cases[] = {
        {0, "", "", {}},
        {2, "0000", "Telco", {{u"Error cause:", u"Wrong PIN"}}},
        {1, "9", "Telco", {{u"Error cause:", u"No SIM card"}}},
        {7, "9", "Telco", {{u"Error cause:", u"!!! Unknown value !!!"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cause " << int(c.errorCause));
        Lte l;
        l.errorCause = c.errorCause;
        l.pin = c.pin;
        l.provider = c.provider;
        l.spectrum = 9;
        // End cause 1 adds no Cause or Origin row, so the expected rows end with SINR.
        l.cause = 1;
        CMDlgView* page = OpenOne(515, LteBody(515, l));
        ASSERT_NE(page, nullptr);
        const Rows config = {{u"Radio spectrum:", u"!!! Unknown value !!!"}, {u"PIN:", u"*****"}};
        const Rows result = ResultOf(l, c.leading);
        Rows grid = {{u"Parameter", u"Value"}};
        grid.insert(grid.end(), result.begin(), result.end());
        EXPECT_EQ(GridRows(page, IDC_LTE_RESULT_GRID), grid);
        const Rows carrier = {{u"Bitrate:", u"10240 kbit/s", u"---"},
                              {u"Frequency:", u"1815.0 MHz", u"1720.0 MHz"},
                              {u"EARFCN:", u"1300 MHz", u"19300 MHz"}};
        EXPECT_EQ(GridRows(page, IDC_LTE_CARRIER_GRID),
                  Rows({{u"", u"Down", u"Up"}, carrier[0], carrier[1], carrier[2]}));
        EXPECT_EQ(Csv(u"LTE"), u"LTE;\n" + CsvOf(config) + CsvOf(result) + CsvOf(carrier));
    }
}

// A scan cell: provider, spectrum, cell ID, RSRP, RSRQ, SINR.
Bytes Cell(const std::string& provider, BYTE spectrum, DWORD id, WORD rsrp, WORD rsrq, WORD sinr) {
    // The size must equal the 32-byte step with which ScanBody places the cells.
    Bytes c(32, 0);
    PutBytes(c, 0, Ascii(provider));
    c[21] = spectrum;
    PutLittleD(c, 22, id);
    PutLittleW(c, 26, rsrp);
    PutLittleW(c, 28, rsrq);
    PutLittleW(c, 30, sinr);
    return c;
}

// The count byte is passed separately from the cells, so a test can let the two disagree. Type 522
// is type 398 plus eight bytes, among them the result flag and the test error.
Bytes ScanBody(WORD type, BYTE count, const std::vector<Bytes>& cells, BYTE flag = 1, BYTE error = 0) {
    Bytes b(type == 522 ? 649 : 641, 0);
    b[0] = count;
    // Twenty cells fill bytes 1 to 640. A further one would make PutBytes overwrite the tail of
    // type 522 or lengthen a type 398 body.
    for (size_t i = 0; i < cells.size() && i < 20; ++i)
        PutBytes(b, 1 + 32 * i, cells[i]);
    if (type == 522) {
        b[641] = flag;
        b[644] = error;
    }
    return b;
}

const std::vector<std::u16string> kScanHeader = {u"Provider name:", u"Radio spectrum:", u"Global cell ID:",
                                                 u"RSRP:",          u"RSRQ:",           u"SINR:"};

TEST_P(LtePages, ScanTableLimitsAndValues) {
    const Rows cells = {
        {u"Telco", u"1800 MHz", u"12345", u"-95 dBm", u"-11.2 dB", u"8.5 dB"},
        {u"", u"!!! Unknown value !!!", u"Not received (n/r)", u"---", u"Not available (n/a)", u"0.0 dB"}};
    // RSRP is in whole dBm, RSRQ and SINR in tenths: WORD(-112) gives -11.2 dB and 85 gives 8.5
    // dB. The second cell holds an unknown spectrum and three different markers, while its SINR of
    // 0 is a real value and reads 0.0 dB.
    std::vector<Bytes> stored = {Cell("Telco", 2, 12345, WORD(-95), WORD(-112), 85),
                                 Cell("", 4, 0xFFFFFFFF, 0x8004, 0x8001, 0)};
    for (WORD type : {WORD(398), WORD(522)}) {
        SCOPED_TRACE(type);
        CMDlgView* page = OpenOne(type, ScanBody(type, 2, stored));
        ASSERT_NE(page, nullptr);
        Rows grid = {kScanHeader};
        grid.insert(grid.end(), cells.begin(), cells.end());
        EXPECT_EQ(GridRows(page, IDC_LTE_SCAN_GRID), grid);
        EXPECT_EQ(Csv(u"LTE scan"), u"LTE scan;\n" + CsvOf(grid));
        EXPECT_NE(Csv(u"LTE scan").find(u";Telco;1800 MHz;12345;-95 dBm;-11.2 dB;8.5 dB;\n"),
                  std::u16string::npos);
        // The second cell has no provider, and the CSV drops the empty cell with its separator, so
        // the line starts with the spectrum.
        EXPECT_NE(Csv(u"LTE scan").find(u"\n;!!! Unknown value !!!;"), std::u16string::npos);
    }

    // A count of 0 wins over the two stored cells. The grid then has a message row that the CSV
    // leaves out.
    CMDlgView* page = OpenOne(398, ScanBody(398, 0, stored));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_LTE_SCAN_GRID),
              (Rows{kScanHeader, {u"No cells found!", u"", u"", u"", u"", u""}}));
    EXPECT_EQ(Csv(u"LTE scan"), u"LTE scan;\n" + CsvOf({kScanHeader}));

    std::vector<Bytes> many(20, Cell("Many", 3, 1, 1, 1, 1));
    page = OpenOne(398, ScanBody(398, 25, many));
    ASSERT_NE(page, nullptr);
    // The count of 25 is held to the 20 cells that fit: 21 grid rows with the header, and 22 CSV
    // lines with heading and header.
    EXPECT_EQ(GridRows(page, IDC_LTE_SCAN_GRID).size(), 21u);
    EXPECT_EQ(CsvLines(Csv(u"LTE scan")).size(), 22u);
}

TEST_P(LtePages, ScanWithoutResultShowsTheTestErrorAndFlaggedRecordsShowNothing) {
    // The result flag is 0, so the one stored cell is not shown and the error code 5 decides the
    // content. The error text itself is not fixed here; the CSV must repeat what the grid shows.
    CMDlgView* page = OpenOne(522, ScanBody(522, 1, {Cell("Telco", 1, 1, 1, 1, 1)}, 0, 5));
    ASSERT_NE(page, nullptr);
    const Rows grid = GridRows(page, IDC_LTE_SCAN_GRID);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0], (std::vector<std::u16string>{u"", u""}));
    EXPECT_EQ(grid[1][0], u"Test Error:");
    EXPECT_EQ(Csv(u"LTE scan"), u"LTE scan;\n;Test Error:;" + grid[1][1] + u";\n");

    page = OpenOne(WORD(398 | kFlagged), ScanBody(398, 1, {Cell("Telco", 1, 1, 1, 1, 1)}));
    ASSERT_NE(page, nullptr);
    // Rows{{}} is one row without cells: a flagged scan record leaves even the column titles out.
    EXPECT_EQ(GridRows(page, IDC_LTE_SCAN_GRID), Rows{{}});
    EXPECT_EQ(Csv(u"LTE scan"), u"LTE scan;\n");

    // Unlike the scan page, the LTE page keeps its header rows for a flagged record.
    page = OpenOne(WORD(515 | kFlagged), LteBody(515, Lte{}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_LTE_CONFIG_GRID), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(GridRows(page, IDC_LTE_CARRIER_GRID), (Rows{{u"", u"Down", u"Up"}}));
    EXPECT_EQ(Csv(u"LTE"), u"LTE;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, LtePages, ::testing::Values(5, 6));

} // namespace lte_test
} // namespace opticaltest
