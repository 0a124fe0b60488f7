// The XPON physical-layer page (type 594): the 16-bit ONT-ID, the 54-byte
// serial span, the counted hexadecimal PON ID and the operators' readings,
// the receive level's optical power codes and the "GPON" CSV heading.
#include "optical_host.h"

#include "opticalresource.h"

namespace opticaltest {
namespace xponphysical_test {

// The distance to the next offset is the room a block has: the PON ID gets 501 - 483 = 18 bytes,
// and the end cause takes the last two bytes of the 593-byte body.
constexpr size_t kOlt = 4, kVlan = 17, kIdentity = 434, kOnt = 472, kAtt = 481, kPonId = 483, kConfig = 501,
                 kEndCause = 591;

// Bytes not set here stay 0, among them the end cause, for which OntIdAndPonIdReadings expects no
// Cause or Origin row. Both tests compare against the fixed values below, so a change to one of
// them must be matched in the expected rows and CSV lines.
Bytes XponBody(WORD ontId, BYTE format, const Bytes& ponId) {
    Bytes b(593, 0);
    b[0] = 1, b[1] = 9;
    PutLittleW(b, 2, ontId);
    b[kOlt + 1] = 12;
    // The transmit power is in tenths here, so -7 reads "-0.7 mW"; the ONT powers below are in
    // hundredths, where 90 reads "0.90 mW".
    PutLittleW(b, kOlt + 2, WORD(-7));
    b[kOlt + 12] = 0;
    PutBytes(b, kVlan, VlanTable({{7, 1, {{251, 251, 42}}}}));
    // One run of characters feeds two rows: the first four give the vendor ID "VNDR", the rest the
    // equipment ID "EQ-X".
    PutBytes(b, kIdentity, Ascii("VNDREQ-X"));
    b[kOnt] = 1;
    // The number 11000 is stored three times on purpose. The receive level must treat it as a code
    // and show "< -60 dBm", while the transmit power and level must show it as a plain 110.00.
    PutLittleW(b, kOnt + 1, 11000);
    PutLittleW(b, kOnt + 3, 90);
    PutLittleW(b, kOnt + 5, 11000);
    PutLittleW(b, kOnt + 7, 11000);
    // This code suppresses the attenuation, so the cable grid is expected to hold its heading row
    // alone and the CSV has no line for it.
    PutLittleW(b, kAtt, 0x8004);
    PutBytes(b, kPonId, ponId);
    // With 44 characters the serial number ends one byte before the password at 45, and the zero
    // left between them keeps the two texts apart.
    PutBytes(b, kConfig, Ascii("XSERIAL-000000000000000000000000000000000001")); // 44 characters
    PutBytes(b, kConfig + 45, Ascii("slid"));
    PutBytes(b, kConfig + 54, Ascii("XEQ"));
    PutBytes(b, kConfig + 74, Ascii("SW-9"));
    b[kConfig + 88] = 251;
    b[kConfig + 89] = format;
    return b;
}

using XponPhysical = OpticalPages;

TEST_P(XponPhysical, Type594GridsAndCsvUnderTheGponHeading) {
    // The count of 4 must end the identifier before 0xEE, so that byte may not show up in the grid
    // or the CSV.
    Bytes body = XponBody(300, 0, PonIdBlock(1, {4, 0x0A, 0x0B, 0x0C, 0x0D, 0xEE}));
    body[kEndCause] = 2;
    body[kEndCause + 1] = 0;
    ASSERT_NE(Open({{594, body}}), nullptr);
    CMDlgView* page = ShowLineResult(594);
    ASSERT_NE(page, nullptr);
    const std::u16string serial = u"XSERIAL-000000000000000000000000000000000001";
    EXPECT_EQ(GridRows(page, IDC_PON_PL_CONFIG_GRID), (Rows{{u"Parameter", u"Value"},
                                                            {u"Serial number:", serial},
                                                            {u"Password/SLID:", u"*****"},
                                                            {u"SW version:", u"SW-9"},
                                                            {u"Equipment ID:", u"XEQ"},
                                                            {u"PON ID Format:", u"HEX"}}));
    EXPECT_EQ(GridRows(page, IDC_PON_PL_RESULT_GRID), (Rows{{u"Parameter", u"Value"},
                                                            {u"Link state:", u"Link initialized"},
                                                            {u"ONT state:", u"Ranging (O4)"},
                                                            {u"ONT-ID:", u"300"},
                                                            {u"Vendor ID:", u"VNDR"},
                                                            {u"Equipment ID:", u"EQ-X"},
                                                            {u"PON ID:", u"0A 0B 0C 0D "},
                                                            {u"Cause:", u"Error"},
                                                            {u"Origin:", u"Physical line"}}));
    EXPECT_EQ(GridRows(page, IDC_PON_PL_OLT_GRID),
              (Rows{{u"OLT", u"Tx"}, {u"Power:", u"-0.7 mW"}, {u"ODN class:", u"BP"}, {u"AES:", u"Off"}}));
    EXPECT_EQ(GridRows(page, IDC_PON_PL_ONT_GRID), (Rows{{u"ONT", u"Rx", u"Tx"},
                                                         {u"Power:", u"0.90 mW", u"110.00 mW"},
                                                         {u"Level:", u"< -60 dBm", u"110.00 dBm"}}));
    EXPECT_EQ(GridRows(page, IDC_PON_PL_CABLE_GRID), (Rows{{u"Cable", u""}}));
    EXPECT_EQ(GridRows(page, IDC_PON_PL_VLAN_GRID),
              (Rows{{u"No.", u"ME ID", u"FO", u"VLAN"}, {u"1", u"7", u"0x01", u"42"}}));
    // The CSV does not follow the grids in one respect: Cause and Origin close the result grid but
    // come last in the file, after the VLAN lines. The VLAN grid's heading row is exported, those
    // of the other grids are not.
    EXPECT_EQ(Csv(u"GPON"),
              u"GPON;\n;Serial number:;" + serial +
                  u";\n;Password/SLID:;*****;\n;SW version:;SW-9;\n;Equipment ID:;XEQ;\n"
                  u";PON ID Format:;HEX;\n;Link state:;Link initialized;\n;ONT state:;Ranging (O4);\n"
                  u";ONT-ID:;300;\n;Vendor ID:;VNDR;\n;Equipment ID:;EQ-X;\n;PON ID:;0A 0B 0C 0D ;\n"
                  u";Power:;-0.7 mW;\n;ODN class:;BP;\n;AES:;Off;\n;Power:;0.90 mW;110.00 mW;\n"
                  u";Level:;< -60 dBm;110.00 dBm;\n;No.;ME ID;FO;VLAN;\n;1;7;0x01;42;\n"
                  u";Cause:;Error;\n;Origin:;Physical line;\n");
}

TEST_P(XponPhysical, OntIdAndPonIdReadings) {
    // Constructor code 2, then the frame low byte first, 0x1234 = 4660, then card 7 and port 9.
    // The case with data {0} shows the same four rows with an unknown constructor and zeros.
    Bytes orange = {2, 0x34, 0x12, 7, 9};
    // Twelve name characters, then one byte each for constructor, slot and port.
    Bytes netcologne = Ascii("CologneOLT12");
    netcologne.insert(netcologne.end(), {7, 3, 4});
    // One count byte and 16 data bytes: the count of 20 exceeds the block, so exactly 16 values
    // are expected.
    Bytes many(17, 0xA5);
    many[0] = 20;
    const std::u16string nr = u"Not received (n/r)";
    // Grid and CSV treat the ONT-ID differently: 0xFFFF is a text in the grid but 65535 in the
    // file, and 0xFFFC likewise gives 65532, while 0xFFFB leaves both out. Flag 0 with format 4
    // falls back to the hexadecimal "PON ID:" row, and formats 251 and 6 give no identifier rows
    // at all.
    const struct {
        WORD ontId;
        BYTE flag, format;
        Bytes data;
        std::u16string gridOntId, csvOntId; // empty: no row, no line
        Rows id;
    } cases[] = {
        {0xFFFF,
         1,
         0,
         {8, 1, 2, 3, 4, 5, 6, 7, 8},
         nr,
         u"65535",
         {{u"PON ID:", u"01 02 03 04 05 06 07 08 "}}},
        {0xFFFB, 0, 4, {4, 0, 0, 0, 0, 0, 0, 0, 9}, u"", u"", {{u"PON ID:", nr}}},
        {0xFFFC, 1, 0, {0, 1}, u"Overflow (>>>)", u"65532", {{u"PON ID:", u""}}},
        {0, 1, 0, many, u"0", u"0", {{u"PON ID:", u"A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 A5 "}}},
        {1,
         1,
         4,
         orange,
         u"1",
         u"1",
         {{u"Constructor:", u"Nokia"}, {u"Frame:", u"4660"}, {u"Card:", u"7"}, {u"Port:", u"9"}}},
        {1,
         1,
         4,
         {0},
         u"1",
         u"1",
         {{u"Constructor:", u"!!! Unknown value !!!"},
          {u"Frame:", u"0"},
          {u"Card:", u"0"},
          {u"Port:", u"0"}}},
        {1,
         1,
         5,
         netcologne,
         u"1",
         u"1",
         {{u"Name:", u"CologneOLT12"}, {u"Constructor:", u"ZTE C650"}, {u"Slot:", u"3"}, {u"Port:", u"4"}}},
        {1,
         1,
         2,
         Ascii("FSZ10512"),
         u"1",
         u"1",
         {{u"OLT-FSZ:", u"FSZ1"}, {u"Slot:", u"05"}, {u"Port:", u"12"}}},
        {1, 1, 251, {1, 2}, u"1", u"1", {}},
        {1, 1, 6, {1, 2}, u"1", u"1", {}},
    };
    for (const auto& c : cases) {
        // The casts make the flag and format print as numbers; a BYTE would be streamed as a
        // character.
        SCOPED_TRACE(testing::Message() << c.ontId << " " << int(c.flag) << "/" << int(c.format));
        ASSERT_NE(Open({{594, XponBody(c.ontId, c.format, PonIdBlock(c.flag, c.data))}}), nullptr);
        CMDlgView* page = ShowLineResult(594);
        ASSERT_NE(page, nullptr);
        Rows result = {{u"Parameter", u"Value"},
                       {u"Link state:", u"Link initialized"},
                       {u"ONT state:", u"Ranging (O4)"}};
        Rows lines = {{u"Link state:", u"Link initialized"}, {u"ONT state:", u"Ranging (O4)"}};
        if (!c.gridOntId.empty()) result.push_back({u"ONT-ID:", c.gridOntId});
        if (!c.csvOntId.empty()) lines.push_back({u"ONT-ID:", c.csvOntId});
        // Just the ONT-ID differs between grid and CSV, so the rows after it are appended to both
        // lists alike.
        for (Rows* rows : {&result, &lines}) {
            rows->push_back({u"Vendor ID:", u"VNDR"});
            rows->push_back({u"Equipment ID:", u"EQ-X"});
            rows->insert(rows->end(), c.id.begin(), c.id.end());
        }
        EXPECT_EQ(GridRows(page, IDC_PON_PL_RESULT_GRID), result);
        const std::u16string csv = Csv(u"GPON");
        // Searching for the lines together with the Power line that follows proves that nothing
        // stands between them, which is what checks the cases without identifier rows.
        EXPECT_NE(csv.find(CsvOf(lines) + u";Power:;-0.7 mW;\n"), std::u16string::npos) << "result lines";
    }
}

// Each test above runs twice, once with parameter 5 and once with 6, and expects the same results.
INSTANTIATE_TEST_SUITE_P(Versions, XponPhysical, ::testing::Values(5, 6));

} // namespace xponphysical_test
} // namespace opticaltest
