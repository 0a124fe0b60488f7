// The XPON PON level check page (types 591, 607): the counted hexadecimal
// PON identifier, the access type, the optical power codes of the 607 ONT
// level, and the 607 CSV written as the grid's rows.
#include "optical_host.h"

namespace opticaltest {
namespace xponlevelcheck_test {

// Grids are expected to open with a header row that the CSV lacks, so it is added just for the
// grid comparisons. The rows come in by value, so the caller's list stays usable for the CSV.
Rows WithHeader(Rows rows) {
    rows.insert(rows.begin(), {u"Parameter", u"Value"});
    return rows;
}

// Raw stored numbers in tenths: olt 25 reads 2.5 mW and att 215 reads 21.5 dB. Negative values
// keep their two's complement bits, so WORD(-183) is stored as 65353 and reads -18.3 dBm. No row
// is expected for diff at 0x8004.
struct Body607Fields {
    BYTE refFlag = 0;
    WORD ref = 0;
    BYTE access = 0, format = 0;
    Bytes block = PonIdBlock(1, {4, 1, 2, 3, 4});
    WORD olt = 25, ont = WORD(-183);
    BYTE odn = 1;
    WORD att = 215, oltRef = WORD(-12), diff = 0x8004;
};

// Words go in low byte first at fixed offsets. The PON ID block starts at 5 and the next field at
// 23, which leaves it 18 bytes; the tail of a longer block would be overwritten by the writes that
// follow the copy.
Bytes Body607(const Body607Fields& f) {
    Bytes b(34, 0);
    b[0] = f.refFlag;
    PutLittleW(b, 1, f.ref);
    b[3] = f.access;
    b[4] = f.format;
    std::copy(f.block.begin(), f.block.end(), b.begin() + 5);
    PutLittleW(b, 23, f.olt);
    PutLittleW(b, 25, f.ont);
    b[27] = f.odn;
    PutLittleW(b, 28, f.att);
    PutLittleW(b, 30, f.oltRef);
    PutLittleW(b, 32, f.diff);
    return b;
}

using XponLevelCheck = OpticalPages;

TEST_P(XponLevelCheck, Type607AccessTypeOpticalPowerCodesAndCsvAsTheGrid) {
    // Fifteen characters, then board 3 and port 12, make 17 bytes. With the flag byte in front
    // they fill the 18-byte block exactly.
    Bytes kpn = Ascii("192.168.100.200");
    kpn.push_back(3);
    kpn.push_back(12);
    const std::u16string nr = u"Not received (n/r)";
    // The ONT word carries codes as well as readings: 8000 must read "< -30 dBm" and not 800.0,
    // 0x8000 is not received, and 0x8004 drops the row. Access type 2 covers the text for an
    // unknown code.
    const struct {
        BYTE access, refFlag;
        WORD ont;
        std::u16string accessText, ontText; // ontText empty: no row
    } cases[] = {
        {1, 1, 8000, u"XGS-PON (1577 nm)", u"< -30 dBm"},
        {2, 0, 0x8004, u"!!! Unknown value !!!", u""},
        {0, 0, 0x8000, u"GPON (1490 nm)", nr},
        {0, 0, WORD(-183), u"GPON (1490 nm)", u"-18.3 dBm"},
    };
    const Rows id = {{u"IP address:", u"192.168.100.200"}, {u"Board:", u"3"}, {u"Port:", u"12"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ont);
        Body607Fields f;
        f.access = c.access;
        f.refFlag = c.refFlag;
        f.ref = WORD(-150);
        f.format = 3;
        f.block = PonIdBlock(1, kpn);
        f.ont = c.ont;
        ASSERT_NE(Open({{607, Body607(f)}}), nullptr);
        CMDlgView* page = ShowLineResult(607);
        ASSERT_NE(page, nullptr);
        const Rows config = {{u"Access type:", c.accessText}, {u"PON ID Format:", u"KPN"}};
        Rows result = id;
        if (!c.ontText.empty()) result.push_back({u"ONT (Rx):", c.ontText});
        result.push_back({u"OLT (Tx):", u"2.5  mW"});
        result.push_back({u"Attenuation:", u"21.5  dB"});
        // The reference word is -150 in every case, so the flag alone decides whether this row
        // appears.
        if (c.refFlag) result.push_back({u"Reference (Rx):", u"-15.0  dBm"});
        result.push_back({u"OLT - Ref:", u"-1.2  dB"});
        result.push_back({u"ODN class:", u"A"});
        EXPECT_EQ(ConfigRows(page), WithHeader(config));
        EXPECT_EQ(ResultRows(page), WithHeader(result));
        Rows lines = config;
        lines.insert(lines.end(), result.begin(), result.end());
        EXPECT_EQ(Csv(u"GPON"), u"GPON;\n" + CsvOf(lines));
    }
}

TEST_P(XponLevelCheck, CountedHexIdentifierInGridAndCsv) {
    Bytes sixteen;
    for (BYTE i = 1; i <= 18; ++i)
        sixteen.push_back(i);
    // A count of 4 shows four bytes, 0 gives an empty value, and 20 is cut to the 16 bytes the
    // block can hold. Seven zero bytes after the count read as not received even though a 9
    // follows. With flag 0, format 2 is not applied and the bytes are shown as hexadecimal.
    const struct {
        BYTE flag, format;
        Bytes data; // byte 1 (the count) on
        std::u16string value;
    } cases[] = {
        {1, 0, {8, 0xA1, 0xB2, 3, 4, 5, 6, 7, 8}, u"A1 B2 03 04 05 06 07 08 "},
        {0, 2, {4, 9, 8, 7, 6}, u"09 08 07 06 "},
        {1, 0, {0, 1, 2}, u""},
        {1, 0, {20, 0, 0, 0, 0, 0, 0, 0, 9}, u"Not received (n/r)"},
        {1, 0,
         [&] {
             Bytes b{20};
             b.insert(b.end(), sixteen.begin(), sixteen.begin() + 16);
             return b;
         }(),
         u"01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 "},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        Body586Fields f;
        f.format = c.format;
        f.block = PonIdBlock(c.flag, c.data);
        ASSERT_NE(Open({{591, Body586(f)}}), nullptr);
        CMDlgView* page = ShowLineResult(591);
        ASSERT_NE(page, nullptr);
        const Rows rows = ResultRows(page);
        ASSERT_GE(rows.size(), 2u);
        EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"PON ID:", c.value}));
        const std::u16string csv = Csv(u"GPON");
        EXPECT_NE(csv.find(CsvOf({{u"PON ID:", c.value}})), std::u16string::npos);
    }
}

TEST_P(XponLevelCheck, Type591ReadsTextFormatsAs586) {
    Body586Fields f;
    f.refFlag = 1;
    f.format = 2;
    f.block = PonIdBlock(1, Ascii("FSZ10512"));
    ASSERT_NE(Open({{586, Body586(f)}, {591, Body586(f)}}), nullptr);
    CMDlgView* gpon = ShowLineResult(586);
    ASSERT_NE(gpon, nullptr);
    const Rows gponRows = ResultRows(gpon);
    CMDlgView* xpon = ShowLineResult(591);
    ASSERT_NE(xpon, nullptr);
    EXPECT_EQ(ResultRows(xpon), gponRows);
    EXPECT_EQ(gponRows[1], (std::vector<std::u16string>{u"OLT-FSZ:", u"FSZ1"}));
    const std::u16string csv = Csv(u"GPON");
    // The search starts at 1 to skip the heading at offset 0 and land on that of the second
    // record. The text before and after that point must match, so both types export the same
    // lines.
    const size_t second = csv.find(u"GPON;\n", 1);
    ASSERT_NE(second, std::u16string::npos);
    EXPECT_EQ(csv.substr(0, second), csv.substr(second));
}

INSTANTIATE_TEST_SUITE_P(Versions, XponLevelCheck, ::testing::Values(5, 6));

} // namespace xponlevelcheck_test
} // namespace opticaltest
