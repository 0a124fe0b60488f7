// The GPON physical-layer page of the first layouts (types 382, 417, 426,
// 445): configuration, result and VLAN grids and their CSV, the PON ID
// forms, the OLT values, the VLAN rows numbered by managed entity.
#include "optical_host.h"

#include "opticalresource.h"

namespace opticaltest {
namespace gponfirst_test {

// Byte positions of the blocks in a record body. They feed both the building of a body and the
// changes the test cases make to it.
struct Offsets {
    size_t ponId, olt, vlan, identity, config, arp, endCause, length; // 0: none
};

// The later layouts are type 382 with bytes inserted. The 7-byte PON ID of 417 moves the VLAN
// table from 3 to 10 and everything behind it by 7. The 11-byte OLT block of 426 moves it to 14.
// Type 445 adds the ARP byte at 507, which pushes the end cause to 508 and the length to 510.
Offsets For(WORD type) {
    switch (type) {
    case 382:
        return {0, 0, 3, 420, 458, 0, 496, 498};
    case 417:
        return {3, 0, 10, 427, 465, 0, 503, 505};
    case 426:
        return {0, 3, 14, 431, 469, 0, 507, 509};
    default:
        return {0, 3, 14, 431, 469, 507, 508, 510}; // 445
    }
}

// Builds a valid body of the given type that the cases then alter. Blocks with offset 0 are
// skipped, because writing them would overwrite the three state bytes at the start.
Bytes FirstBody(WORD type, const std::vector<ManagedEntity>& vlans) {
    const Offsets o = For(type);
    Bytes b(o.length, 0);
    b[0] = 2, b[1] = 11, b[2] = 251;
    if (o.ponId) PutBytes(b, o.ponId, {0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07});
    if (o.olt) {
        // The OLT block holds the ODN class at byte 1, the power in signed tenths of a dBm at 2
        // (-35 reads as -3.5 dBm) and the 7-byte PON ID at 4. It ends at 3 + 11 = 14, where the
        // VLAN table begins.
        b[o.olt + 1] = 6;
        PutLittleW(b, o.olt + 2, WORD(-35));
        PutBytes(b, o.olt + 4, {9, 8, 7, 6, 5, 4, 3});
    }
    PutBytes(b, o.vlan, VlanTable(vlans));
    // The identity block is 4 bytes of vendor, 20 of equipment ID and 14 of version, 38 in all, so
    // it ends at the configuration: 420 + 38 = 458 for type 382.
    PutBytes(b, o.identity, Ascii("VEND"));
    PutBytes(b, o.identity + 4, Ascii("EQUIPMENT-ID-20CHARS"));
    PutBytes(b, o.identity + 24, {0x01, 0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF});
    PutBytes(b, o.config, Ascii("FIRSTSERIAL"));
    // Four characters are written but five asterisks are expected, so the masked row doesn't give
    // away the length.
    PutBytes(b, o.config + 12, Ascii("pass"));
    if (o.arp) b[o.arp] = 1;
    return b;
}

// Entity 0x0101 shows as 257. The triple is PCP, CFI and VLAN; the zeros are real values here and
// bring up both the CFI and the PCP column.
const std::vector<ManagedEntity> kOneEntity = {{0x0101, 0x10, {{0, 0, 100}}}};

using GponFirst = OpticalPages;

TEST_P(GponFirst, Type382GridsAndCsv) {
    ASSERT_NE(Open({{382, FirstBody(382, kOneEntity)}}), nullptr);
    CMDlgView* page = ShowLineResult(382);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(
        GridRows(page, IDC_PON_PL_CONFIG_GRID),
        (Rows{{u"Parameter", u"Value"}, {u"Serial number:", u"FIRSTSERIAL"}, {u"Password/SLID:", u"*****"}}));
    const std::u16string version = u"01 A0 00 00 00 00 00 00 00 00 00 00 00 FF ";
    EXPECT_EQ(GridRows(page, IDC_PON_PL_RESULT_GRID), (Rows{{u"Parameter", u"Value"},
                                                            {u"Link state:", u"Link loss"},
                                                            {u"ONT state:", u"Popup, LOS or LOF alarm (O6)"},
                                                            {u"ONT-ID:", u"251"},
                                                            {u"Vendor ID:", u"VEND"},
                                                            {u"Equipment ID:", u"EQUIPMENT-ID-20CHARS"},
                                                            {u"Version:", version}}));
    EXPECT_EQ(GridRows(page, IDC_PON_PL_VLAN_GRID), (Rows{{u"No.", u"ME ID", u"FO", u"VLAN", u"CFI", u"PCP"},
                                                          {u"1", u"257", u"0x10", u"100", u"No", u"0"}}));
    // The CSV runs configuration, result and VLAN rows together under one heading. The "Parameter"
    // and "Value" titles are left out, while the VLAN column titles are written.
    EXPECT_EQ(Csv(u"GPON"),
              u"GPON;\n;Serial number:;FIRSTSERIAL;\n;Password/SLID:;*****;\n;Link state:;Link loss;\n"
              u";ONT state:;Popup, LOS or LOF alarm (O6);\n;ONT-ID:;251;\n;Vendor ID:;VEND;\n"
              u";Equipment ID:;EQUIPMENT-ID-20CHARS;\n;Version:;" +
                  version + u";\n;No.;ME ID;FO;VLAN;CFI;PCP;\n;1;257;0x10;100;No;0;\n");
}

// Each case builds the default body, applies its change and lists just the rows that differ by
// type: those after the password and those between ONT-ID and the vendor. An all-zero PON ID is
// still printed as bytes for 417 but reads as not received for 426.
TEST_P(GponFirst, PonIdOltValuesArpAndVendorByType) {
    const std::u16string nr = u"Not received (n/r)";
    const struct {
        WORD type;
        void (*change)(Bytes&, const Offsets&);
        Rows config, between; // between: the rows from ONT-ID to the vendor
        std::u16string vendor;
    } cases[] = {
        {417, [](Bytes&, const Offsets&) {}, {}, {{u"PON ID:", u"A1 B2 C3 D4 E5 F6 07 "}}, u"VEND"},
        {417,
         [](Bytes& b, const Offsets& o) { PutBytes(b, o.ponId, Bytes(7, 0)); },
         {},
         {{u"PON ID:", u"00 00 00 00 00 00 00 "}},
         u"VEND"},
        {426,
         [](Bytes&, const Offsets&) {},
         {},
         {{u"ODN class:", u"D"}, {u"OLT Tx power:", u"-3.5 dBm"}, {u"PON ID:", u"09 08 07 06 05 04 03 "}},
         u"VEND"},
        {426,
         [](Bytes& b, const Offsets& o) {
             // The special readings together: power 0x8000 and an all-zero PON ID count as not
             // received, class 14 is unknown, and a vendor of four 0xFF bytes shows as a dash.
             PutLittleW(b, o.olt + 2, 0x8000);
             PutBytes(b, o.olt + 4, Bytes(7, 0));
             b[o.olt + 1] = 14;
             PutBytes(b, o.identity, {0xFF, 0xFF, 0xFF, 0xFF});
         },
         {},
         {{u"ODN class:", u"!!! Unknown value !!!"}, {u"OLT Tx power:", nr}, {u"PON ID:", nr}},
         u"-"},
        {445,
         [](Bytes&, const Offsets&) {},
         {{u"Gratuitous ARP:", u"On"}},
         {{u"ODN class:", u"D"}, {u"OLT Tx power:", u"-3.5 dBm"}, {u"PON ID:", u"09 08 07 06 05 04 03 "}},
         u"VEND"},
        {445,
         [](Bytes& b, const Offsets& o) {
             // ARP 251 drops the row altogether, whereas the 7 of the last case keeps it with the
             // unknown text. A zero first vendor byte gives an empty value, not a dash.
             b[o.arp] = 251;
             b[o.identity] = 0;
             PutLittleW(b, o.olt + 2, 35);
         },
         {},
         {{u"ODN class:", u"D"}, {u"OLT Tx power:", u"3.5 dBm"}, {u"PON ID:", u"09 08 07 06 05 04 03 "}},
         u""},
        {445,
         [](Bytes& b, const Offsets& o) { b[o.arp] = 7; },
         {{u"Gratuitous ARP:", u"!!! Unknown value !!!"}},
         {{u"ODN class:", u"D"}, {u"OLT Tx power:", u"-3.5 dBm"}, {u"PON ID:", u"09 08 07 06 05 04 03 "}},
         u"VEND"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " case " << (&c - cases));
        Bytes body = FirstBody(c.type, {});
        // The change must use the offsets of the same type the body was built for, or it would
        // write into another block.
        c.change(body, For(c.type));
        ASSERT_NE(Open({{c.type, body}}), nullptr);
        CMDlgView* page = ShowLineResult(c.type);
        ASSERT_NE(page, nullptr);
        // Kept without the title row so that the same rows can serve the CSV comparison, where no
        // such line appears.
        Rows config = {{u"Serial number:", u"FIRSTSERIAL"}, {u"Password/SLID:", u"*****"}};
        config.insert(config.end(), c.config.begin(), c.config.end());
        Rows result = {{u"Link state:", u"Link loss"},
                       {u"ONT state:", u"Popup, LOS or LOF alarm (O6)"},
                       {u"ONT-ID:", u"251"}};
        result.insert(result.end(), c.between.begin(), c.between.end());
        result.push_back({u"Vendor ID:", c.vendor});
        result.push_back({u"Equipment ID:", u"EQUIPMENT-ID-20CHARS"});
        result.push_back({u"Version:", u"01 A0 00 00 00 00 00 00 00 00 00 00 00 FF "});
        Rows header = {{u"Parameter", u"Value"}};
        EXPECT_EQ(GridRows(page, IDC_PON_PL_CONFIG_GRID), [&] {
            Rows r = header;
            r.insert(r.end(), config.begin(), config.end());
            return r;
        }());
        EXPECT_EQ(GridRows(page, IDC_PON_PL_RESULT_GRID), [&] {
            Rows r = header;
            r.insert(r.end(), result.begin(), result.end());
            return r;
        }());
        // With no entities there is no CFI or PCP value, so both columns are missing and the title
        // row stands alone.
        EXPECT_EQ(GridRows(page, IDC_PON_PL_VLAN_GRID), (Rows{{u"No.", u"ME ID", u"FO", u"VLAN"}}));
        EXPECT_EQ(Csv(u"GPON"), u"GPON;\n" + CsvOf(config) + CsvOf(result) + u";No.;ME ID;FO;VLAN;\n");
    }
}

// Rows numbered by managed entity; the end-cause rows after the result
// rows and its lines after the VLAN lines; a flagged record keeps headers.
TEST_P(GponFirst, VlanRowsByEntityEndCauseAndFlaggedRecord) {
    // The second entity has no VLANs: it gives no row but still uses up its number, so the first
    // column goes from 1 to 3. A 251 stands for an absent PCP or CFI.
    Bytes body = FirstBody(426, {{1, 0x20, {{251, 251, 10}, {251, 251, 11}, {251, 251, 12}}},
                                 {2, 0x21, {}},
                                 {3, 0x22, {{251, 1, 30}, {251, 251, 31}}}});
    // The end cause takes two bytes, the cause (2, "Error") and then the origin (8, "Test").
    body[For(426).endCause] = 2;
    body[For(426).endCause + 1] = 8;
    // Both records sit in one group, so the export below covers the flagged one as well as the
    // full one.
    ASSERT_NE(Open({{WORD(382 | kFlagged), FirstBody(382, kOneEntity)}, {426, body}}), nullptr);
    CMDlgView* flagged = ShowLineResult(WORD(382 | kFlagged));
    ASSERT_NE(flagged, nullptr);
    EXPECT_EQ(GridRows(flagged, IDC_PON_PL_CONFIG_GRID), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(GridRows(flagged, IDC_PON_PL_RESULT_GRID), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(GridRows(flagged, IDC_PON_PL_VLAN_GRID), Rows{{}}); // the header row, no columns
    CMDlgView* page = ShowLineResult(426);
    ASSERT_NE(page, nullptr);
    // One CFI value, in the entity numbered 3, is enough to bring up the column for all rows; the
    // others stay blank there. No VLAN has a PCP, so that column is missing.
    EXPECT_EQ(GridRows(page, IDC_PON_PL_VLAN_GRID), (Rows{{u"No.", u"ME ID", u"FO", u"VLAN", u"CFI"},
                                                          {u"1", u"1", u"0x20", u"10", u""},
                                                          {u"1", u"1", u"0x20", u"11", u""},
                                                          {u"1", u"1", u"0x20", u"12", u""},
                                                          {u"3", u"3", u"0x22", u"30", u"Yes"},
                                                          {u"3", u"3", u"0x22", u"31", u""}}));
    const Rows result = GridRows(page, IDC_PON_PL_RESULT_GRID);
    // Stops the test before the iterator arithmetic below could step back past the start of a
    // short result.
    ASSERT_GE(result.size(), 2u);
    EXPECT_EQ(Rows(result.end() - 2, result.end()), (Rows{{u"Cause:", u"Error"}, {u"Origin:", u"Test"}}));
    const std::u16string csv = ExportCsv();
    // The first heading belongs to the flagged record, which writes nothing else; the second opens
    // the full record.
    EXPECT_NE(csv.find(u"GPON;\nGPON;\n;Serial number:;FIRSTSERIAL;\n"), std::u16string::npos);
    // A blank CFI cell at the end of a row is not written, so those lines end after the VLAN while
    // the one with "Yes" has a further column. The cause and origin lines come last, although the
    // grid shows them with the result rows.
    EXPECT_NE(csv.find(u";Version:;01 A0 00 00 00 00 00 00 00 00 00 00 00 FF ;\n;No.;ME ID;FO;VLAN;CFI;\n"
                       u";1;1;0x20;10;\n;1;1;0x20;11;\n;1;1;0x20;12;\n;3;3;0x22;30;Yes;\n;3;3;0x22;31;\n"
                       u";Cause:;Error;\n;Origin:;Test;\n"),
              std::u16string::npos);
}

// Runs every test of the suite once for each of the two version parameters.
INSTANTIATE_TEST_SUITE_P(Versions, GponFirst, ::testing::Values(5, 6));

} // namespace gponfirst_test
} // namespace opticaltest
