// The SFP module pages (349: CSff8472; 511 and 552: CSff8472_02): identity,
// optics, link lengths, diagnostics and power, the flags that hide
// parts, the calibration date, level pairs and the CSV.
#include "optical_host.h"

#include "opticalresource.h"

namespace opticaltest {
namespace sff_test {

struct Module {
    // Day, month and two-digit year, shown as 05.03.2014.
    Bytes date = {5, 3, 14};
    Bytes oui = {0x00, 0x1B, 0x21};
    WORD nm = 1310;
    BYTE transceiver = 10, encoding = 3, medium = 1, speed = 1;
    // In order: cable, single mode, OM1, OM2 and two more lengths that stay absent here. 0xFFFB
    // drops a row. Single mode counts in tenths of a km, so 100 is 10.0 km, while OM1 and OM2 are
    // in metres.
    std::vector<WORD> links = {0xFFFB, 100, 300, 150, 0xFFFB, 0xFFFB};
    BYTE diagnostics = 1;
    // Raw values carry fixed scales: powers in hundredths of a mW (52 is 0.52), levels in
    // hundredths of a dBm, temperature in tenths of a degree, voltage in tenths of a mV and bias
    // in hundredths of a mA. Levels and temperature are signed.
    WORD txPower = 52, rxPower = 38, txLevel = WORD(-512), rxLevel = WORD(-2050), temperature = WORD(-55),
         voltage = 33000, bias = 655;
};

// The blocks from the identity block on (97 - 1 bytes).
Bytes Blocks(const Module& m) {
    // Offsets count from the vendor name, so the same bytes serve 349 behind one leading byte and
    // 511 or 552 behind six.
    Bytes b(96, 0);
    PutBytes(b, 0, Ascii("ACME OPTICS"));
    PutBytes(b, 17, m.oui);
    PutBytes(b, 20, Ascii("PN-1234"));
    PutBytes(b, 37, Ascii("A1"));
    // The date follows at 59 with no zero byte between, so a reader that ran past the field would
    // show date bytes in the serial number.
    PutBytes(b, 42, Ascii("SERIAL0001234567X")); // fills its 17 bytes
    PutBytes(b, 59, m.date);
    PutLittleW(b, 62, m.nm);
    b[64] = m.transceiver, b[65] = m.encoding, b[66] = m.medium, b[67] = m.speed;
    for (size_t i = 0; i < 6; ++i)
        PutLittleW(b, 68 + 2 * i, m.links[i]);
    b[80] = m.diagnostics;
    PutLittleW(b, 82, m.txPower);
    PutLittleW(b, 84, m.rxPower);
    PutLittleW(b, 86, m.txLevel);
    PutLittleW(b, 88, m.rxLevel);
    PutLittleW(b, 90, m.temperature);
    PutLittleW(b, 92, m.voltage);
    PutLittleW(b, 94, m.bias);
    return b;
}

// With result 0 the page has nothing to show; the default 1 gives a full module.
Bytes Body349(const Module& m, BYTE result = 1) {
    Bytes b = {result};
    const Bytes blocks = Blocks(m);
    b.insert(b.end(), blocks.begin(), blocks.end());
    return b;
}

// Flags fill bytes 1 to 4 and the result byte is at 5, so the blocks start at 6 and a 511 body has
// 102 bytes. Type 552 adds three date bytes for 105; for 511 the calibration argument is ignored.
Bytes Body02(WORD type, DWORD flags, const Module& m, const Bytes& calibration = {}, BYTE result = 1) {
    Bytes b(6, 0);
    viewerhost::PutLittleD(b, 1, flags);
    b[5] = result;
    const Bytes blocks = Blocks(m);
    b.insert(b.end(), blocks.begin(), blocks.end());
    if (type == 552) {
        Bytes date = calibration;
        // An empty argument becomes three zero bytes, which the page shows as "not calibrated".
        date.resize(3, 0);
        b.insert(b.end(), date.begin(), date.end());
    }
    return b;
}

// The rows here and in the tables below are what an unchanged Module produces. A change to its
// defaults has to be made in both places.
const Rows kIdentity = {{u"Vendor name:", u"ACME OPTICS"},
                        {u"Vendor OUI (HEX):", u"00 1b 21"},
                        {u"Vendor part number:", u"PN-1234"},
                        {u"Vendor revision:", u"A1"},
                        {u"Vendor serial number:", u"SERIAL0001234567X"},
                        {u"Vendor date code:", u"05.03.2014"}};
// Interface speed has to stay last, because the flags test removes it with pop_back.
const Rows kOptics = {{u"Wavelength:", u"1310 nm"},
                    {u"Transceiver type:", u"GPON"},
                    {u"Encoding:", u"NRZ"},
                    {u"Medium:", u"Optical"},
                    {u"Interface speed:", u"1 Gbit/s"}};
const Rows kLinks = {{u"Single mode:", u"10.0 km"}, {u"Mode OM1:", u"300 m"}, {u"Mode OM2:", u"150 m"}};
const Rows kDiagnostics = {
    {u"Temperature:", u"-5.5 \u00B0C"}, {u"Voltage:", u"3300.0 mV"}, {u"Tx bias:", u"6.55 mA"}};
const Rows kPower = {{u"Power:", u"0.52 mW", u"0.38 mW"}, {u"Level:", u"-5.12 dBm", u"-20.50 dBm"}};

// Keeps the order of the parts, which matters because grids and CSV are compared row by row.
Rows Join(std::initializer_list<Rows> parts) {
    Rows all;
    for (const Rows& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class Sff : public OpticalPages {
protected:
    CMDlgView* OpenOne(WORD type, const Bytes& body) {
        if (!Open({{type, body}})) return nullptr;
        return ShowLineResult(type);
    }
};

// Type 349 shows identity and optics in one grid, whereas 511 and 552 split them over two. The CSV
// holds the same rows in grid order without the headings.
TEST_P(Sff, Type349GridsAndCsv) {
    CMDlgView* page = OpenOne(349, Body349(Module{}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_SFF_MODULE_GRID), Join({{{u"Parameter", u"Value"}}, kIdentity, kOptics}));
    EXPECT_EQ(GridRows(page, IDC_SFF_LINK_GRID), kLinks);
    EXPECT_EQ(GridRows(page, IDC_SFF_DIAG_GRID), kDiagnostics);
    EXPECT_EQ(GridRows(page, IDC_SFF_POWER_GRID), Join({{{u"", u"Tx", u"Rx"}}, kPower}));
    EXPECT_TRUE(PageVisible(page, IDC_SFF_POWER_GRID));
    EXPECT_EQ(Csv(u"Ethernet"),
              u"Ethernet;\n" + CsvOf(Join({kIdentity, kOptics, kLinks, kDiagnostics, kPower})));
}

// The markers of the blocks, codes past their tables and level pairs.
TEST_P(Sff, MarkersCodesAndLevels) {
    // Every case starts from the default Module and alters a few fields. Rows in "changed" must
    // turn up in some grid, and labels in "gone" must be missing from all four grids and from the
    // CSV.
    const std::u16string na = u"Not available (n/a)";
    const struct {
        const char* what;
        void (*change)(Module&);
        Rows changed; // rows that replace or join the defaults, compared by label
        std::vector<std::u16string> gone;
    } cases[] = {
        {"no date code, no wavelength, unknown codes",
         [](Module& m) {
             // 0xFE in the first date byte is enough to drop the row, although month and year are
             // still valid.
             m.date = {0xFE, 3, 14};
             m.nm = 0xFFFB;
             m.transceiver = 0;
             m.encoding = 8;
             m.medium = 2;
             m.speed = 4;
         },
         {{u"Transceiver type:", u"!!! Unknown value !!!"},
          {u"Encoding:", u"!!! Unknown value !!!"},
          {u"Medium:", u"!!! Unknown value !!!"},
          {u"Interface speed:", u"!!! Unknown value !!!"}},
         {u"Vendor date code:", u"Wavelength:"}},
        {"speed absent, only OM1 and cable",
         [](Module& m) {
             // 251 hides the speed row, unlike 4 in the case above, which is an unknown code and
             // keeps the row with an error text.
             m.speed = 251;
             m.links = {7, 0xFFFB, 300, 0xFFFB, 0xFFFB, 0xFFFB};
         },
         {{u"Cable:", u"7 m"}},
         {u"Interface speed:", u"Single mode:", u"Mode OM2:"}},
        {"both levels not available", [](Module& m) { m.txLevel = m.rxLevel = 0x8001; }, {}, {u"Level:"}},
        {"one level not available",
         [](Module& m) { m.rxLevel = 0x8001; },
         {{u"Level:", u"-5.12 dBm", u"Not available (n/a)"}},
         {}},
        {"no diagnostics",
         [](Module& m) { m.diagnostics = 0; },
         {{u"Result:", u"No infos available."}},
         {u"Temperature:", u"Voltage:", u"Tx bias:", u"Power:", u"Level:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Module m;
        c.change(m);
        CMDlgView* page = OpenOne(349, Body349(m));
        ASSERT_NE(page, nullptr);
        Rows all;
        // The rows of the four grids are pooled, so a case need not say which grid its row belongs
        // to.
        for (int id : {IDC_SFF_MODULE_GRID, IDC_SFF_LINK_GRID, IDC_SFF_DIAG_GRID, IDC_SFF_POWER_GRID}) {
            const Rows grid = GridRows(page, id);
            all.insert(all.end(), grid.begin(), grid.end());
        }
        const std::u16string csv = Csv(u"Ethernet");
        for (const auto& row : c.changed) {
            EXPECT_NE(std::find(all.begin(), all.end(), row), all.end())
                << std::string(row[0].begin(), row[0].end());
            // This text appears in the grid only. The CSV words it as "No results available!",
            // which is checked after the loops.
            if (row[1] != u"No infos available.") {
                EXPECT_NE(csv.find(CsvOf({row})), std::u16string::npos);
            }
        }
        for (const auto& label : c.gone) {
            EXPECT_EQ(std::find_if(all.begin(), all.end(), [&](const auto& r) { return r[0] == label; }),
                      all.end());
            // The leading semicolon ties the match to the start of a cell, so a label that is
            // merely part of a longer text does not count.
            EXPECT_EQ(csv.find(u";" + label), std::u16string::npos);
        }
        if (m.diagnostics == 0) {
            // The result line comes straight after the link lengths, in place of the diagnostics
            // and power rows.
            EXPECT_TRUE(csv.ends_with(CsvOf(kLinks) + u";Result:;No results available!;\n"));
            // The export rebuilt the pages: the one shown now.
            EXPECT_EQ(GridRows(ShowLineResult(349), IDC_SFF_POWER_GRID), (Rows{{u"", u"Tx", u"Rx"}}));
        }
    }
}

// Flags: bits 0-3 hide the power grid, bit 4 the interface speed, bit 5 the
// link lengths, bit 6 shows 552's calibration date (last in the CSV).
TEST_P(Sff, FlagsAndCalibrationDate) {
    const struct {
        WORD type;
        DWORD flags;
        // Year, month, day: {21, 7, 9} reads 09.07.2021, the reverse of the vendor date's byte
        // order.
        Bytes calibration;
        bool power, speed, links;
        std::u16string calibrationText; // empty: no row
    } cases[] = {
        {511, 0x01, {}, false, true, true, u""},
        {511, 0x30, {}, true, false, false, u""},
        {552, 0x48, {}, false, true, true, u"not calibrated"},
        {552, 0x40, {21, 7, 9}, true, true, true, u"09.07.2021"},
        {552, 0x00, {21, 7, 9}, true, true, true, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " flags " << c.flags);
        Module m;
        // 0x8000 reads "Not received (n/r)", distinct from the "n/a" of 0x8001. The valid Tx level
        // keeps the row in place.
        m.rxLevel = 0x8000;
        CMDlgView* page = OpenOne(c.type, Body02(c.type, c.flags, m, c.calibration));
        ASSERT_NE(page, nullptr);
        Rows module = Join({{{u"Parameter", u"Value"}}, kIdentity});
        // In the grid the date follows the identity rows, but in the CSV it comes behind the power
        // rows, so it is added separately to each expectation.
        if (!c.calibrationText.empty()) module.push_back({u"Calibration date:", c.calibrationText});
        EXPECT_EQ(GridRows(page, IDC_SFF02_MODULE_GRID), module);
        Rows optics = kOptics;
        if (!c.speed) optics.pop_back();
        EXPECT_EQ(GridRows(page, IDC_SFF02_OPTICS_GRID), optics);
        const Rows links = c.links ? kLinks : Rows{};
        EXPECT_EQ(GridRows(page, IDC_SFF_LINK_GRID), links);
        EXPECT_EQ(PageVisible(page, IDC_SFF02_POWER_GRID), c.power);
        const Rows power = {{u"Power:", u"0.52 mW", u"0.38 mW"},
                            {u"Level:", u"-5.12 dBm", u"Not received (n/r)"}};
        // A hidden power grid is checked through its visibility and the CSV, not through its rows.
        if (c.power) {
            EXPECT_EQ(GridRows(page, IDC_SFF02_POWER_GRID), Join({{{u"", u"Tx", u"Rx"}}, power}));
        }
        Rows last;
        if (!c.calibrationText.empty()) last.push_back({u"Calibration date:", c.calibrationText});
        EXPECT_EQ(Csv(u"Ethernet"), u"Ethernet;\n" + CsvOf(Join({kIdentity, optics, links, kDiagnostics,
                                                                 c.power ? power : Rows{}, last})));
    }
}

TEST_P(Sff, NoResultFlaggedAndUnterminatedTexts) {
    // The calibration flag and a valid date are set on purpose: result 0 must suppress that row
    // too and leave the single Result line.
    CMDlgView* page = OpenOne(552, Body02(552, 0x40, Module{}, {1, 1, 1}, 0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_SFF02_MODULE_GRID),
              (Rows{{u"Parameter", u"Value"}, {u"Result:", u"No results available!"}}));
    EXPECT_EQ(GridRows(page, IDC_SFF_DIAG_GRID), Rows{});
    EXPECT_EQ(Csv(u"Ethernet"), u"Ethernet;\n;Result:;No results available!;\n");

    page = OpenOne(WORD(349 | kFlagged), Body349(Module{}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_SFF_MODULE_GRID), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Csv(u"Ethernet"), u"Ethernet;\n");

    // A record cut after the vendor name's 17 bytes (no zero byte in them).
    Bytes cut = Body349(Module{});
    PutBytes(cut, 1, Ascii("ABCDEFGHIJKLMNOPQ"));
    // Result byte plus 17 name bytes make 18, so the record ends exactly with the name and the
    // reader has to stop at the field's length.
    cut.resize(18);
    page = OpenOne(349, cut);
    ASSERT_NE(page, nullptr);
    const Rows module = GridRows(page, IDC_SFF_MODULE_GRID);
    // Guards the access to module[1]; the rows behind the name are left unchecked.
    ASSERT_GE(module.size(), 2u);
    EXPECT_EQ(module[1], (std::vector<std::u16string>{u"Vendor name:", u"ABCDEFGHIJKLMNOPQ"}));
}

INSTANTIATE_TEST_SUITE_P(Versions, Sff, ::testing::Values(5, 6));

} // namespace sff_test
} // namespace opticaltest
