// The GPON PON level check page (types 550, 575, 586, 602): the PON
// identifier rows by flag and format, the not-measured markers per type, the
// CSV's own labels and OLT form, flagged and cut records.
#include "optical_host.h"

namespace opticaltest {
namespace levelcheck_test {

const std::u16string kHeader[] = {u"Parameter", u"Value"};
const Rows kHeaderOnly = {{u"Parameter", u"Value"}};

// The rows come in by value, so the header goes into a copy and the caller's list can still serve
// for the CSV, which has no header line.
Rows WithHeader(Rows rows) {
    rows.insert(rows.begin(), {kHeader[0], kHeader[1]});
    return rows;
}

// Type 550 (575 with the ODN class byte).
Bytes Body550(BYTE format, const Bytes& block, WORD att, WORD olt, WORD ont) {
    // The 18-byte identifier block fills bytes 1 to 18 and ends right before the attenuation word
    // at 19. std::copy does not grow the body, so a longer block would be partly overwritten by
    // the three words and, past 24 bytes, run out of the vector.
    Bytes b(25, 0);
    b[0] = format;
    std::copy(block.begin(), block.end(), b.begin() + 1);
    PutLittleW(b, 19, att);
    PutLittleW(b, 21, olt);
    PutLittleW(b, 23, ont);
    return b;
}

using LevelCheck = OpticalPages;

TEST_P(LevelCheck, Type550RowsAndItsCsvWithPowerAndLevelLabels) {
    // The stored values are tenths: 215 gives 21.5 dB, 25 gives 2.5 mW, and WORD(-183), read as
    // signed, gives -18.3 dBm.
    ASSERT_NE(Open({{550, Body550(0, PonIdBlock(1, {1, 2, 3, 4, 5, 6, 7}), 215, 25, WORD(-183))}}), nullptr);
    CMDlgView* page = ShowLineResult(550);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ConfigRows(page), WithHeader({{u"PON ID Format:", u"HEX"}}));
    EXPECT_EQ(ResultRows(page), WithHeader({{u"PON ID:", u"01 02 03 04 05 06 07 "},
                                            {u"Attenuation:", u"21.5  dB"},
                                            {u"OLT (Tx):", u"2.5  mW"},
                                            {u"ONT (Rx):", u"-18.3  dBm"}}));
    // The CSV names the last two rows Power and Level and writes the OLT value undivided, so the
    // same 25 reads 2.5 mW in the grid and 25 mW here.
    EXPECT_EQ(Csv(u"GPON"), u"GPON;\n;PON ID Format:;HEX;\n;PON ID:;01 02 03 04 05 06 07 ;\n"
                            u";Attenuation:;21.5  dB;\n;Power:;25  mW;\n;Level:;-18.3  dBm;\n");
}

TEST_P(LevelCheck, PonIdentifierByFlagAndFormatInGridAndCsv) {
    // This address has exactly 15 characters, so together with board and port it fills all 17 data
    // bytes of the identifier block.
    Bytes kpn = Ascii("192.168.100.200");
    kpn.push_back(3);
    kpn.push_back(12);
    Bytes kpnEdge = Ascii("10.0.0.1");
    // A shorter address is padded with zeros to 15 bytes, because board and port sit at fixed
    // places behind the text. The values 255 and 0 are plain numbers here, not markers.
    kpnEdge.resize(15, 0);
    kpnEdge.push_back(255);
    kpnEdge.push_back(0);
    // With flag 0 the page shows seven bytes in hex whatever the format, so ABCD12 becomes 41 42
    // 43 44 31 32 00. With flag 1 the format decides: ASCII stops after seven characters, Telekom
    // splits FSZ10512 into FSZ1, 05 and 12, and the unknown formats 4 and 5 give no identifier
    // row. Format 251 drops the format row under either flag.
    const struct {
        BYTE flag, format;
        Bytes data;
        Rows config, id;
    } cases[] = {
        {0, 2, Ascii("ABCD12"), {{u"PON ID Format:", u"Telekom"}}, {{u"PON ID:", u"41 42 43 44 31 32 00 "}}},
        {1, 0, {}, {{u"PON ID Format:", u"HEX"}}, {{u"PON ID:", u"Not received (n/r)"}}},
        {1, 1, {}, {{u"PON ID Format:", u"ASCII"}}, {{u"PON ID:", u""}}},
        {1, 1, Ascii("ABCDEFGH"), {{u"PON ID Format:", u"ASCII"}}, {{u"PON ID:", u"ABCDEFG"}}},
        {1,
         2,
         Ascii("FSZ10512"),
         {{u"PON ID Format:", u"Telekom"}},
         {{u"OLT-FSZ:", u"FSZ1"}, {u"Slot:", u"05"}, {u"Port:", u"12"}}},
        {1,
         3,
         kpn,
         {{u"PON ID Format:", u"KPN"}},
         {{u"IP address:", u"192.168.100.200"}, {u"Board:", u"3"}, {u"Port:", u"12"}}},
        {1,
         3,
         kpnEdge,
         {{u"PON ID Format:", u"KPN"}},
         {{u"IP address:", u"10.0.0.1"}, {u"Board:", u"255"}, {u"Port:", u"0"}}},
        {1, 4, {1, 2}, {{u"PON ID Format:", u"!!! Unknown value !!!"}}, {}},
        {1, 5, {1, 2}, {{u"PON ID Format:", u"!!! Unknown value !!!"}}, {}},
        {1, 251, {1, 2}, {}, {}},
        {0, 251, {1, 2}, {}, {{u"PON ID:", u"01 02 00 00 00 00 00 "}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.flag) << "/" << int(c.format));
        // The attenuation 0xFFFB and the ONT value 0x8004 remove their rows, so no case lists
        // them; the OLT value 0x8004 keeps its row and reads ---.
        ASSERT_NE(Open({{550, Body550(c.format, PonIdBlock(c.flag, c.data), 0xFFFB, 0x8004, 0x8004)}}),
                  nullptr);
        CMDlgView* page = ShowLineResult(550);
        ASSERT_NE(page, nullptr);
        Rows result = c.id;
        result.push_back({u"OLT (Tx):", u"---"});
        EXPECT_EQ(ConfigRows(page), WithHeader(c.config));
        EXPECT_EQ(ResultRows(page), WithHeader(result));
        Rows lines = c.config;
        lines.insert(lines.end(), c.id.begin(), c.id.end());
        // In the CSV the OLT value is not treated as a marker: 0x8004 comes out as the unsigned
        // number 32772.
        lines.push_back({u"Power:", u"32772  mW"});
        EXPECT_EQ(Csv(u"GPON"), u"GPON;\n" + CsvOf(lines));
    }
}

TEST_P(LevelCheck, Types586And602ReferenceMarkersAndOdnClass) {
    Body586Fields all;
    all.refFlag = 1;
    all.ref = WORD(-150);
    Body586Fields none;
    none.att = none.oltRef = none.diff = 0xFFFB;
    none.ont = 0x8004;
    none.odn = 13;
    // For type 602 the value 0x8004 hides attenuation, OLT - Ref and Difference. For type 586 it
    // is an ordinary unsigned number: 32772 tenths give 3277.2 dB.
    Body586Fields signedMarkers = none;
    signedMarkers.att = signedMarkers.oltRef = signedMarkers.diff = 0x8004;
    signedMarkers.odn = 14;
    Body586Fields sentinels;
    sentinels.att = 0xFFFF;
    sentinels.ont = 0x8003;
    sentinels.odn = 200;
    // The position passed to ShowLineResult counts within one type: the fifth record is number 2
    // of type 586, because two of the four before it are type 602.
    ASSERT_NE(Open({{586, Body586(all)},
                    {602, Body586(all)},
                    {586, Body586(none)},
                    {602, Body586(signedMarkers)},
                    {586, Body586(signedMarkers)},
                    {586, Body586(sentinels)}}),
              nullptr);
    const Rows id = {{u"PON ID:", u"01 02 03 04 05 06 07 "}};
    // The CSV writes the same rows, the OLT transmit value unsigned in mW.
    const struct {
        WORD type;
        int nth;
        Rows grid;
    } cases[] = {
        {586,
         0,
         {{u"ONT (Rx):", u"-18.3  dBm"},
          {u"OLT (Tx):", u"2.5  mW"},
          {u"Attenuation:", u"21.5  dB"},
          {u"Reference (Rx):", u"-15.0  dBm"},
          {u"OLT - Ref:", u"1.2  dB"},
          {u"Difference:", u"0.7  dB"},
          {u"ODN class:", u"B+"}}},
        {602,
         0,
         {{u"ONT (Rx):", u"-18.3  dBm"},
          {u"OLT (Tx):", u"2.5  dBm"},
          {u"Attenuation:", u"21.5  dB"},
          {u"Reference (Rx):", u"-15.0  dBm"},
          {u"OLT - Ref:", u"1.2  dB"},
          {u"Difference:", u"0.7  dB"},
          {u"ODN class:", u"B+"}}},
        {586, 1, {{u"OLT (Tx):", u"2.5  mW"}, {u"ODN class:", u"CP"}}},
        {602, 1, {{u"OLT (Tx):", u"2.5  dBm"}, {u"ODN class:", u"!!! Unknown value !!!"}}},
        {586,
         2,
         {{u"OLT (Tx):", u"2.5  mW"},
          {u"Attenuation:", u"3277.2  dB"},
          {u"OLT - Ref:", u"3277.2  dB"},
          {u"Difference:", u"3277.2  dB"},
          {u"ODN class:", u"!!! Unknown value !!!"}}},
        {586,
         3,
         {{u"ONT (Rx):", u"Overflow (>>>)"},
          {u"OLT (Tx):", u"2.5  mW"},
          {u"Attenuation:", u"Not received (n/r)"},
          {u"OLT - Ref:", u"1.2  dB"},
          {u"Difference:", u"0.7  dB"},
          {u"ODN class:", u"!!! Unknown value !!!"}}},
    };
    std::u16string csv;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.nth);
        CMDlgView* page = ShowLineResult(c.type, c.nth);
        ASSERT_NE(page, nullptr);
        Rows grid = id;
        grid.insert(grid.end(), c.grid.begin(), c.grid.end());
        EXPECT_EQ(ConfigRows(page), WithHeader({{u"PON ID Format:", u"HEX"}}));
        EXPECT_EQ(ResultRows(page), WithHeader(grid));
    }
    // The CSV follows the table's order: 586, 586, 586, 586, then 602, 602.
    for (int i : {0, 2, 4, 5, 1, 3}) {
        Rows lines = {{u"PON ID Format:", u"HEX"}};
        lines.insert(lines.end(), id.begin(), id.end());
        // The row is a copy because cases is const. The CSV writes 25 mW for type 602 as well,
        // although its grid reads 2.5 dBm.
        for (auto row : cases[i].grid) {
            if (row[0] == u"OLT (Tx):") row[1] = u"25  mW";
            lines.push_back(row);
        }
        csv += u"GPON;\n" + CsvOf(lines);
    }
    EXPECT_EQ(Csv(u"GPON"), csv);
}

TEST_P(LevelCheck, FlaggedRecordShowsHeadersOnlyAndCutRecordShowsNotReceived) {
    Body586Fields f;
    f.refFlag = 1;
    Bytes cut = Body586(f);
    // Twenty bytes end inside the identifier block, which spans 4 to 21. Its seven displayed
    // bytes, at 5 to 11, survive, as do the reference flag and value; the words from 22 on are
    // gone.
    cut.resize(20);
    ASSERT_NE(Open({{WORD(575 | kFlagged), Body550(0, PonIdBlock(1, {1}), 215, 25, 30)}, {586, cut}}),
              nullptr);
    CMDlgView* flagged = ShowLineResult(WORD(575 | kFlagged));
    ASSERT_NE(flagged, nullptr);
    EXPECT_EQ(ConfigRows(flagged), kHeaderOnly);
    EXPECT_EQ(ResultRows(flagged), kHeaderOnly);
    CMDlgView* page = ShowLineResult(586);
    ASSERT_NE(page, nullptr);
    const std::u16string nr = u"Not received (n/r)";
    // The lost words keep their rows and read as not received, while the ODN class row disappears.
    // The reference is a stored 0, hence 0.0 dBm.
    EXPECT_EQ(ResultRows(page), WithHeader({{u"PON ID:", u"01 02 03 04 05 06 07 "},
                                            {u"ONT (Rx):", nr},
                                            {u"OLT (Tx):", nr},
                                            {u"Attenuation:", nr},
                                            {u"Reference (Rx):", u"0.0  dBm"},
                                            {u"OLT - Ref:", nr},
                                            {u"Difference:", nr}}));
    EXPECT_EQ(Csv(u"GPON"),
              u"GPON;\nGPON;\n;PON ID Format:;HEX;\n;PON ID:;01 02 03 04 05 06 07 ;\n;ONT (Rx):;" + nr +
                  u";\n;OLT (Tx):;" + nr + u";\n;Attenuation:;" + nr +
                  u";\n;Reference (Rx):;0.0  dBm;\n"
                  u";OLT - Ref:;" +
                  nr + u";\n;Difference:;" + nr + u";\n");
}

// The parameter is the container version that Open passes on, so every test above runs once per
// version.
INSTANTIATE_TEST_SUITE_P(Versions, LevelCheck, ::testing::Values(5, 6));

} // namespace levelcheck_test
} // namespace opticaltest
