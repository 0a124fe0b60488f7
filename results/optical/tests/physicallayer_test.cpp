// The GPON physical-layer page (types 539, 542, 567, 582, 601): six grids
// and their CSV block, the ONT-ID, AES and attenuation rules per layout, the
// serial number span, the VLAN filter table, end causes, flagged and cut
// records.
#include "optical_host.h"

#include "opticalresource.h"

namespace opticaltest {
namespace physicallayer_test {

// Where a layout keeps its blocks (0: none).
struct Offsets {
    // The equipment and sw offsets tell whether a layout has these texts; length is the size of
    // the whole body, behind the two end cause bytes.
    size_t aes, vlan, identity, ont, att, ponId, config, arp, format, equipment, sw, endCause, length;
};

// The layouts grow from type to type. Type 542 adds the PON ID block and the format byte, type 567
// an AES byte at 14 that moves everything behind it by one, and types 582 and 601 add equipment ID
// and software version, 34 bytes that push ARP from 537 to 571.
Offsets For(WORD type) {
    switch (type) {
    case 539:
        return {0, 14, 431, 469, 478, 0, 480, 518, 0, 0, 0, 519, 521};
    case 542:
        return {0, 14, 431, 469, 478, 480, 498, 536, 537, 0, 0, 538, 540};
    case 567:
        return {14, 15, 432, 470, 479, 481, 499, 537, 538, 0, 0, 539, 541};
    // Any type not listed above also gets this layout.
    default:
        return {14, 15, 432, 470, 479, 481, 499, 571, 572, 537, 557, 573, 575}; // 582, 601
    }
}

// A record of every block filled: link active, operation, ONT-ID 5, ODN
// class B+, OLT power 2.5 mW, AES on, vendor ABCD, ONT values present,
// attenuation 12.34 dB, PON ID in hex, serial SN0001 with a password
// behind it, ARP on, format HEX, one managed entity with three VLANs.
Bytes GponBody(WORD type) {
    const Offsets o = For(type);
    // The zero fill matters: it ends the texts written below, and it leaves the end cause at 0,
    // which adds no Cause or Origin row.
    Bytes b(o.length, 0);
    b[0] = 3, b[1] = 10, b[2] = 5;
    b[4] = 3;
    PutLittleW(b, 5, 25);
    // An offset of 0 means that the layout lacks the field. Without the test the 1 would overwrite
    // byte 0, which holds the link state; the PON ID and format writes below are guarded for the
    // same reason.
    if (o.aes) b[o.aes] = 1;
    // The value 251 stands for an absent PCP or CFI: the second entry has no PCP and the third no
    // CFI.
    PutBytes(b, o.vlan, VlanTable({{0x0101, 0x10, {{0, 0, 100}, {251, 1, 200}, {5, 251, 300}}}}));
    // The first four characters are the vendor ID, and the equipment ID follows without a
    // separator.
    PutBytes(b, o.identity, Ascii("ABCDEQUIP-7"));
    b[o.ont] = 1;
    // The transmit value comes before the receive value here, while the grid shows Rx first: 150
    // is Tx 1.50 mW, 120 is Rx 1.20 mW. The two levels below keep the same order, -2.50 dBm for Tx
    // and -20.50 dBm for Rx.
    PutLittleW(b, o.ont + 1, 150);
    PutLittleW(b, o.ont + 3, 120);
    PutLittleW(b, o.ont + 5, WORD(-250));
    PutLittleW(b, o.ont + 7, WORD(-2050));
    PutLittleW(b, o.att, 1234);
    if (o.ponId) PutBytes(b, o.ponId, PonIdBlock(1, {1, 2, 3, 4, 5, 6, 7}));
    // Six characters plus a zero byte take up offsets 0 to 6 of the block, so the password starts
    // at 7.
    PutBytes(b, o.config, Ascii("SN0001"));
    PutBytes(b, o.config + 7, Ascii("secret"));
    if (o.equipment) {
        // Offsets 38 and 58 from the start of the config block are the same places as the
        // equipment and sw offsets: 499 + 38 = 537 and 499 + 58 = 557.
        PutBytes(b, o.config + 38, Ascii("EQ-LONG"));
        PutBytes(b, o.config + 58, Ascii("V1.2"));
    }
    b[o.arp] = 1;
    if (o.format) b[o.format] = 0;
    return b;
}

// The PCP of the third entry takes column 4 and names it.
const Rows kVlanGrid = {{u"No.", u"ME ID", u"FO", u"VLAN", u"PCP", u"PCP"},
                        {u"1", u"257", u"0x10", u"100", u"No", u"0"},
                        {u"2", u"257", u"0x10", u"200", u"Yes", u""},
                        {u"3", u"257", u"0x10", u"300", u"5", u""}};
// The CSV titles the columns CFI and PCP, although the grid ends with PCP over both. In the third
// line the PCP 5 directly follows the VLAN, because the absent CFI leaves no empty field.
const std::u16string kVlanCsv = u";No.;ME ID;FO;VLAN;CFI;PCP;\n;1;257;0x10;100;No;0;\n;2;257;0x10;200;Yes;\n"
                                u";3;257;0x10;300;5;\n";

class GponPhysical : public OpticalPages {
protected:
    CMDlgView* OpenOne(WORD type, const Bytes& body) {
        if (!Open({{type, body}})) return nullptr;
        return ShowLineResult(type);
    }
    Rows Grid(CMDlgView* page, int id) const { return GridRows(page, id); }
};

TEST_P(GponPhysical, Type582ShowsEveryGridAndWritesTheSameRowsAsCsv) {
    CMDlgView* page = OpenOne(582, GponBody(582));
    ASSERT_NE(page, nullptr);
    // SW version is shown before Equipment ID, the reverse of their order in the record. This
    // equipment ID comes from the config block; the one in the result grid comes from the identity
    // block, and the two texts differ so that a mix-up shows.
    EXPECT_EQ(Grid(page, IDC_PON_PL_CONFIG_GRID), (Rows{{u"Parameter", u"Value"},
                                                        {u"Serial number:", u"SN0001"},
                                                        {u"Password/SLID:", u"*****"},
                                                        {u"SW version:", u"V1.2"},
                                                        {u"Equipment ID:", u"EQ-LONG"},
                                                        {u"Gratuitous ARP:", u"On"},
                                                        {u"PON ID Format:", u"HEX"}}));
    EXPECT_EQ(Grid(page, IDC_PON_PL_RESULT_GRID), (Rows{{u"Parameter", u"Value"},
                                                        {u"Link state:", u"Link active"},
                                                        {u"ONT state:", u"Operation (O5)"},
                                                        {u"ONT-ID:", u"5"},
                                                        {u"Vendor ID:", u"ABCD"},
                                                        {u"Equipment ID:", u"EQUIP-7"},
                                                        {u"PON ID:", u"01 02 03 04 05 06 07 "}}));
    EXPECT_EQ(Grid(page, IDC_PON_PL_OLT_GRID),
              (Rows{{u"OLT", u"Tx"}, {u"Power:", u"2.5 mW"}, {u"ODN class:", u"B+"}, {u"AES:", u"On"}}));
    EXPECT_EQ(Grid(page, IDC_PON_PL_ONT_GRID), (Rows{{u"ONT", u"Rx", u"Tx"},
                                                     {u"Power:", u"1.20 mW", u"1.50 mW"},
                                                     {u"Level:", u"-20.50 dBm", u"-2.50 dBm"}}));
    EXPECT_EQ(Grid(page, IDC_PON_PL_CABLE_GRID), (Rows{{u"Cable", u""}, {u"Attenuation:", u"12.34  dB"}}));
    EXPECT_EQ(Grid(page, IDC_PON_PL_VLAN_GRID), kVlanGrid);
    // The grids follow one another in the order checked above without their header rows; only the
    // VLAN table brings its titles along. Two Power lines appear, first the OLT value and then the
    // ONT pair.
    EXPECT_EQ(Csv(u"GPON"), u"GPON;\n;Serial number:;SN0001;\n;Password/SLID:;*****;\n;SW version:;V1.2;\n"
                            u";Equipment ID:;EQ-LONG;\n;Gratuitous ARP:;On;\n;PON ID Format:;HEX;\n"
                            u";Link state:;Link active;\n;ONT state:;Operation (O5);\n;ONT-ID:;5;\n"
                            u";Vendor ID:;ABCD;\n;Equipment ID:;EQUIP-7;\n;PON ID:;01 02 03 04 05 06 07 ;\n"
                            u";Power:;2.5 mW;\n;ODN class:;B+;\n;AES:;On;\n;Power:;1.20 mW;1.50 mW;\n"
                            u";Level:;-20.50 dBm;-2.50 dBm;\n;Attenuation:;12.34  dB;\n" +
                                kVlanCsv);
}

// ONT-ID, PON ID, AES and the attenuation's marker by layout: the grid
// tests the markers, the CSV writes the ONT-ID as it is.
TEST_P(GponPhysical, LayoutRulesForOntIdAesAndAttenuation) {
    // Type 539 shows ONT-ID 251 as a number, while type 542 drops the row for 251 and reads 255 as
    // not received. The attenuation marker also depends on the type: 0xFFFB hides the row for 542
    // and 582 but is the signed value -0.05 dB for 601, whereas 0x8004 hides it for 601 but is the
    // unsigned value 327.72 dB for 542.
    const std::u16string nr = u"Not received (n/r)";
    const struct {
        WORD type;
        BYTE ontId;
        WORD att;
        std::u16string gridOntId; // empty: no row
        bool ponId, aes;
        std::u16string attText; // empty: no row
    } cases[] = {
        {539, 251, 0xFFFC, u"251", false, false, u"Overflow (>>>)"},
        {542, 251, 0xFFFB, u"", true, false, u""},
        {542, 255, 0x8004, nr, true, false, u"327.72  dB"},
        {567, 252, 0xFFFF, u"Overflow (>>>)", true, true, nr},
        {582, 0, 0xFFFB, u"0", true, true, u""},
        {601, 250, 0x8004, u"250", true, true, u""},
        {601, 7, 0xFFFB, u"7", true, true, u"-0.05  dB"},
        {601, 7, 0x8000, u"7", true, true, nr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " ONT-ID " << int(c.ontId) << " att " << c.att);
        Bytes body = GponBody(c.type);
        body[2] = c.ontId;
        // The offset is looked up by type, since the attenuation lies at 478 or 479.
        PutLittleW(body, For(c.type).att, c.att);
        CMDlgView* page = OpenOne(c.type, body);
        ASSERT_NE(page, nullptr);
        Rows result = {
            {u"Parameter", u"Value"}, {u"Link state:", u"Link active"}, {u"ONT state:", u"Operation (O5)"}};
        if (!c.gridOntId.empty()) result.push_back({u"ONT-ID:", c.gridOntId});
        result.push_back({u"Vendor ID:", u"ABCD"});
        result.push_back({u"Equipment ID:", u"EQUIP-7"});
        if (c.ponId) result.push_back({u"PON ID:", u"01 02 03 04 05 06 07 "});
        EXPECT_EQ(Grid(page, IDC_PON_PL_RESULT_GRID), result);
        // Four rows are the header, Power, ODN class and AES; the layouts without an AES byte have
        // three.
        EXPECT_EQ(Grid(page, IDC_PON_PL_OLT_GRID).size(), c.aes ? 4u : 3u);
        Rows cable = {{u"Cable", u""}};
        if (!c.attText.empty()) cable.push_back({u"Attenuation:", c.attText});
        EXPECT_EQ(Grid(page, IDC_PON_PL_CABLE_GRID), cable);
        const std::u16string csv = Csv(u"GPON");
        // to_string promotes the byte to int and gives its digits, so 255 is expected in the CSV
        // as 255 even where the grid shows a text or no row.
        const std::string id = std::to_string(c.ontId);
        EXPECT_NE(csv.find(u";ONT-ID:;" + std::u16string(id.begin(), id.end()) + u";\n"),
                  std::u16string::npos);
        // The attenuation, unlike the ONT-ID, follows the same marker rule in both outputs: where
        // the grid has no row, the CSV has no line.
        EXPECT_EQ(csv.find(u"Attenuation:") != std::u16string::npos, !c.attText.empty());
        EXPECT_EQ(csv.find(u";PON ID Format:;") != std::u16string::npos, c.type != 539);
    }
}

TEST_P(GponPhysical, SerialSpanArpFormatVendorOntAndEndCause) {
    const struct {
        const char* what;
        // The changes are plain function pointers, so the lambdas must not capture anything; the
        // offsets are handed in instead.
        void (*change)(Bytes&, const Offsets&);
        Rows config;
        std::u16string vendor;
        size_t ontRows;
        Rows endRows;
    } cases[] = {
        {"span without zero byte, ARP and format absent",
         [](Bytes& b, const Offsets& o) {
             // The text fills all 38 bytes of the config block, so no zero byte separates serial
             // number and password. The page then shows an empty serial number instead of the run
             // of characters.
             PutBytes(b, o.config, Bytes(38, 'P'));
             // For both ARP and format the value 251 removes the row, whereas the undefined values
             // 2 and 6 in the next case keep it with the unknown text.
             b[o.arp] = 251;
             b[o.format] = 251;
         },
         {{u"Serial number:", u""}, {u"Password/SLID:", u"*****"}},
         u"ABCD",
         3,
         {}},
        {"unknown ARP, vendor 0xFF, ONT block empty, end cause error",
         [](Bytes& b, const Offsets& o) {
             b[o.arp] = 2;
             b[o.format] = 6;
             // Four 0xFF bytes read as a dash, which differs from the empty vendor in the last
             // case, where the first byte is 0.
             PutBytes(b, o.identity, {0xFF, 0xFF, 0xFF, 0xFF});
             // The presence byte alone decides: the four ONT values behind it are still stored,
             // but the grid keeps just its header row.
             b[o.ont] = 0;
             b[o.endCause] = 2;
             b[o.endCause + 1] = 4;
         },
         {{u"Serial number:", u"SN0001"},
          {u"Password/SLID:", u"*****"},
          {u"Gratuitous ARP:", u"!!! Unknown value !!!"},
          {u"PON ID Format:", u"!!! Unknown value !!!"}},
         u"-",
         1,
         {{u"Cause:", u"Error"}, {u"Origin:", u"IP"}}},
        {"empty serial and vendor, user end",
         [](Bytes& b, const Offsets& o) {
             // The remaining characters of SN0001 stay behind the zero byte and must not be
             // displayed.
             b[o.config] = 0;
             b[o.identity] = 0;
             // Cause 1 is a normal end and gives no rows, unlike cause 2 above, which shows Error
             // together with the origin.
             b[o.endCause] = 1;
             b[o.format] = 5;
         },
         {{u"Serial number:", u""},
          {u"Password/SLID:", u"*****"},
          {u"Gratuitous ARP:", u"On"},
          {u"PON ID Format:", u"Netcologne"}},
         u"",
         3,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Type 567 has ARP and format bytes but no equipment ID or software version, so four
        // config rows are the most a case can expect.
        Bytes body = GponBody(567);
        c.change(body, For(567));
        CMDlgView* page = OpenOne(567, body);
        ASSERT_NE(page, nullptr);
        Rows config = c.config;
        config.insert(config.begin(), {u"Parameter", u"Value"});
        EXPECT_EQ(Grid(page, IDC_PON_PL_CONFIG_GRID), config);
        const Rows result = Grid(page, IDC_PON_PL_RESULT_GRID);
        // The vendor row has index 4, behind the header, Link state, ONT state and ONT-ID; the
        // assertion guards the access below.
        ASSERT_GE(result.size(), 5u);
        EXPECT_EQ(result[4], (std::vector<std::u16string>{u"Vendor ID:", c.vendor}));
        // The end rows are the last of the result grid, so they are compared from its end, as many
        // as the case lists.
        EXPECT_EQ(Rows(result.end() - long(c.endRows.size()), result.end()), c.endRows);
        EXPECT_EQ(Grid(page, IDC_PON_PL_ONT_GRID).size(), c.ontRows);
        const std::u16string csv = Csv(u"GPON");
        // The password must not appear in any form. This covers the ordinary record, and the next
        // check the block without a zero byte, where password and serial number run together.
        EXPECT_EQ(csv.find(u"secret"), std::u16string::npos);
        EXPECT_EQ(csv.find(u"PPPP"), std::u16string::npos);
        EXPECT_NE(csv.find(CsvOf(c.config)), std::u16string::npos) << "config lines";
        // An empty vendor leaves the label alone on its line, with no empty field behind it.
        EXPECT_NE(csv.find(c.vendor.empty() ? u";Vendor ID:;\n" : u";Vendor ID:;" + c.vendor + u";\n"),
                  std::u16string::npos);
        EXPECT_EQ(csv.find(u";Level:;") != std::u16string::npos, c.ontRows == 3);
        // The end causes come after the VLAN table in the CSV, although the grid shows them with
        // the results.
        EXPECT_EQ(csv.ends_with(CsvOf(c.endRows)), true) << "end cause lines last";
    }
}

// Counts above 8 entities and 12 VLANs count as 8 and 12 (96 rows numbered
// over the table); an empty table keeps the header alone; the columns of CFI
// and PCP follow each row's values.
TEST_P(GponPhysical, VlanTableLimitsAndColumns) {
    Bytes full = GponBody(601);
    // The table is built by hand, since its count bytes claim 200 entities and 99 VLANs while it
    // has room for 8 and 12.
    Bytes table(417, 0);
    table[0] = 200;
    for (size_t i = 0; i < 8; ++i) {
        PutLittleW(table, 1 + i * 52, WORD(i + 1));
        table[1 + i * 52 + 3] = 99;
        for (size_t j = 0; j < 12; ++j) {
            // With PCP and CFI both absent in every entry, the table keeps its four basic columns.
            table[1 + i * 52 + 4 + j * 4] = table[1 + i * 52 + 5 + j * 4] = 251;
            // The IDs tell entity and entry apart: the last one is 7 * 100 + 11 = 711.
            PutLittleW(table, 1 + i * 52 + 6 + j * 4, WORD(i * 100 + j));
        }
    }
    PutBytes(full, For(601).vlan, table);
    Bytes empty = GponBody(601);
    // Two entities are counted, but rows come from VLAN entries, so the table has none.
    PutBytes(empty, For(601).vlan, VlanTable({{1, 2, {}}, {3, 4, {}}}));
    Bytes columns = GponBody(601);
    // The first entry puts its PCP 3 into the fifth column and titles it PCP. The second has a
    // CFI, which takes that column and retitles it CFI, and its PCP 4 opens a sixth. The third has
    // neither and leaves both cells empty. The 3 therefore ends up under CFI.
    PutBytes(columns, For(601).vlan, VlanTable({{9, 0xAB, {{3, 251, 10}, {4, 0, 11}, {251, 251, 12}}}}));
    const struct {
        const char* what;
        Bytes body;
        size_t rows, columns;
        Rows first;
        std::u16string csvHeader;
    } cases[] = {
        {"counts above the limits",
         full,
         97,
         4,
         {{u"No.", u"ME ID", u"FO", u"VLAN"}, {u"1", u"1", u"0x00", u"0"}},
         u";No.;ME ID;FO;VLAN;\n"},
        {"entities without VLANs",
         empty,
         1,
         4,
         {{u"No.", u"ME ID", u"FO", u"VLAN"}},
         u";No.;ME ID;FO;VLAN;\n"},
        {"PCP alone, then CFI and PCP",
         columns,
         4,
         6,
         {{u"No.", u"ME ID", u"FO", u"VLAN", u"CFI", u"PCP"},
          {u"1", u"9", u"0xab", u"10", u"3", u""},
          {u"2", u"9", u"0xab", u"11", u"No", u"4"},
          {u"3", u"9", u"0xab", u"12", u"", u""}},
         u";No.;ME ID;FO;VLAN;CFI;PCP;\n;1;9;0xab;10;3;\n;2;9;0xab;11;No;4;\n;3;9;0xab;12;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMDlgView* page = OpenOne(601, c.body);
        ASSERT_NE(page, nullptr);
        const Rows vlan = Grid(page, IDC_PON_PL_VLAN_GRID);
        ASSERT_EQ(vlan.size(), c.rows);
        EXPECT_EQ(vlan[0].size(), c.columns);
        // The case lists only the first rows, which keeps the 97-row table out of the
        // expectations; the last row is checked below.
        EXPECT_EQ(Rows(vlan.begin(), vlan.begin() + long(c.first.size())), c.first);
        const std::u16string csv = Csv(u"GPON");
        EXPECT_NE(csv.find(c.csvHeader), std::u16string::npos);
        if (c.rows == 97) {
            // Row 96 is entry 12 of entity 8, which shows that the numbering does not restart with
            // each entity.
            EXPECT_EQ(vlan[96], (std::vector<std::u16string>{u"96", u"8", u"0x00", u"711"}));
            EXPECT_TRUE(csv.ends_with(u";96;8;0x00;711;\n"));
        }
    }
}

TEST_P(GponPhysical, FlaggedRecordShowsHeadersAndCutRecordReadsNoFurther) {
    Bytes cut = GponBody(601);
    // The identity block starts at 432, so eight bytes remain: ABCD for the vendor and EQUI of
    // EQUIP-7. The VLAN table ends at 431 and is complete.
    cut.resize(440); // inside the identity block
    ASSERT_NE(Open({{WORD(582 | kFlagged), GponBody(582)}, {601, cut}}), nullptr);
    CMDlgView* flagged = ShowLineResult(WORD(582 | kFlagged));
    ASSERT_NE(flagged, nullptr);
    EXPECT_EQ(Grid(flagged, IDC_PON_PL_CONFIG_GRID), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Grid(flagged, IDC_PON_PL_RESULT_GRID), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Grid(flagged, IDC_PON_PL_ONT_GRID), (Rows{{u"ONT", u"Rx", u"Tx"}}));
    CMDlgView* page = ShowLineResult(601);
    ASSERT_NE(page, nullptr);
    const std::u16string nr = u"Not received (n/r)";
    // The texts of the cut part keep their rows with empty values and the mask stays, whereas ARP
    // and PON ID format lose their rows.
    EXPECT_EQ(Grid(page, IDC_PON_PL_CONFIG_GRID), (Rows{{u"Parameter", u"Value"},
                                                        {u"Serial number:", u""},
                                                        {u"Password/SLID:", u"*****"},
                                                        {u"SW version:", u""},
                                                        {u"Equipment ID:", u""}}));
    EXPECT_EQ(Grid(page, IDC_PON_PL_RESULT_GRID), (Rows{{u"Parameter", u"Value"},
                                                        {u"Link state:", u"Link active"},
                                                        {u"ONT state:", u"Operation (O5)"},
                                                        {u"ONT-ID:", u"5"},
                                                        {u"Vendor ID:", u"ABCD"},
                                                        {u"Equipment ID:", u"EQUI"}}));
    // Past the cut the pages differ by field: the ONT block counts as absent and leaves a header,
    // while the attenuation keeps its row and reads as not received.
    EXPECT_EQ(Grid(page, IDC_PON_PL_ONT_GRID), (Rows{{u"ONT", u"Rx", u"Tx"}}));
    EXPECT_EQ(Grid(page, IDC_PON_PL_CABLE_GRID), (Rows{{u"Cable", u""}, {u"Attenuation:", nr}}));
    EXPECT_EQ(Grid(page, IDC_PON_PL_VLAN_GRID), kVlanGrid);
    // The first heading stands alone because it belongs to the flagged record; the second opens
    // the section of the cut one.
    EXPECT_EQ(Csv(u"GPON"), u"GPON;\nGPON;\n;Serial number:;\n;Password/SLID:;*****;\n;SW version:;\n"
                            u";Equipment ID:;\n;Link state:;Link active;\n;ONT state:;Operation (O5);\n"
                            u";ONT-ID:;5;\n;Vendor ID:;ABCD;\n;Equipment ID:;EQUI;\n;Power:;2.5 mW;\n"
                            u";ODN class:;B+;\n;AES:;On;\n;Attenuation:;Not received (n/r);\n" +
                                kVlanCsv);
}

INSTANTIATE_TEST_SUITE_P(Versions, GponPhysical, ::testing::Values(5, 6));

} // namespace physicallayer_test
} // namespace opticaltest
