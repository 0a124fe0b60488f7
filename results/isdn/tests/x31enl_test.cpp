// The enlarged X.31 page through the test host.
#include "isdn_host.h"

#include "isdnresource.h"

namespace isdntest {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// A configuration part of the layout (1: short, 2: counted profile, 3: 40-byte profile).
Bytes Config(int kind, bool hexUserData, bool bigEndian) {
    // The kinds share their first 57 bytes. Kind 2 has the profile's length byte at 93 and 15
    // characters after it, ending at 109; kind 3 has no length byte and puts 40 characters at 93,
    // ending at 133.
    Bytes c(kind == 1 ? 57 : kind == 2 ? 109 : 133, 0);
    // Fields wider than a byte go through this pointer; single bytes are the same in either order.
    auto word = bigEndian ? PutBigW : PutLittleW;
    c[0] = 64;
    word(c, 1, 513);
    word(c, 3, 10);
    word(c, 5, 128);
    c[7] = 1;
    c[8] = 7;
    c[9] = 0;
    word(c, 10, 9600);
    c[12] = 1;
    c[13] = hexUserData;
    c[14] = 3;
    c[15] = 'a';
    c[16] = 'b';
    c[17] = 0x7F;
    c[31] = 30; // more than the 25-character field
    // The digits fill offsets 32 to 56, so the length of 30 must be cut to 25 rather than read on
    // into the bytes that follow.
    for (int i = 0; i < 25; ++i)
        c[32 + size_t(i)] = BYTE('0' + i % 10);
    if (kind == 1) return c;
    c[57] = 1;
    c[58] = 1;
    c[59] = 9;
    c[60] = 2;
    c[61] = 0xAB;
    c[62] = 0x01;
    if (kind == 2) {
        c[93] = 20; // cut to 15
        for (int i = 0; i < 15; ++i)
            c[94 + size_t(i)] = BYTE('A' + i);
    } else {
        for (int i = 0; i < 40; ++i)
            c[93 + size_t(i)] = BYTE('a' + i % 26);
    }
    return c;
}

// The first counter, 3000000000, does not fit a signed 32-bit number, so it shows that the
// counters are printed unsigned. The diagnostic is fixed at 66; whether it is shown depends on the
// cause.
Bytes Result(BYTE tei, BYTE packetType, WORD cause, bool bigEndian) {
    Bytes r(14, 0);
    r[0] = 1;
    r[1] = tei;
    r[2] = packetType;
    (bigEndian ? PutBigW : PutLittleW)(r, 3, cause);
    r[5] = 66;
    (bigEndian ? PutBigD : PutLittleD)(r, 6, 3000000000u);
    (bigEndian ? PutBigD : PutLittleD)(r, 10, 12);
    return r;
}

// Most counters hold a number derived from their own offset, so a value read from the wrong place
// shows up as a wrong number: the pair at 18 and 22 must read 18 and 22.
Bytes Stats(bool restarts, bool bigEndian) {
    Bytes s(restarts ? 139 : 131, 0);
    auto dword = bigEndian ? PutBigD : PutLittleD;
    for (size_t at : {0, 4, 8, 12})
        dword(s, at, DWORD(at + 1));
    s[16] = 5;
    s[17] = 6;
    for (size_t at = 18; at <= 90; at += 4)
        dword(s, at, DWORD(at));
    (bigEndian ? PutBigW : PutLittleW)(s, 94, 0xFFFF);
    (bigEndian ? PutBigW : PutLittleW)(s, 96, 64000);
    // Adding 0x80000000 puts these above the signed range: offset 98 must print as 2147483746, not
    // as a negative number.
    for (size_t at = 98; at <= 126; at += 4)
        dword(s, at, DWORD(at) + 0x80000000u);
    s[130] = 17;
    if (restarts) {
        dword(s, 131, 2);
        dword(s, 135, 3);
    }
    return s;
}

// The parts simply follow one another, so their lengths set the offsets the decoder must use. For
// type 61 a type byte and 109 bytes of configuration put the result at 110 and the statistics at
// 124. Type 197 has no leading type byte, which puts them at 133 and 147.
Bytes X31EnlBody(WORD type, BYTE tei, bool bigEndian = false, bool hex = false) {
    Bytes b;
    if (type != 197) b.push_back(BYTE(type));
    const int kind = type == 52 ? 1 : type == 197 ? 3 : 2;
    for (const Bytes& part : {Config(kind, hex, bigEndian), Result(tei, 0x42, 255, bigEndian),
                              Stats(type == 61 || type == 197, bigEndian)})
        b.insert(b.end(), part.begin(), part.end());
    return b;
}

// The values follow from Stats: 0xFFFF at offset 94 prints as "-", and the restarts row goes
// between the layer-3 and the layer-2 rows.
std::u16string StatsCsv(bool restarts) {
    std::u16string csv =
        u";;Tx;Rx;\n;L3 Bits per second:;-;64000;\n;L3 Bytes:;2147483746;2147483750;\n"
        u";L3 Packets:;2147483754;2147483758;\n;L3 Receiver not ready:;2147483762;2147483766;\n"
        u";L3 Resets:;2147483770;2147483774;\n;L3 Diagnostic:;-;17;\n";
    if (restarts) csv += u";L3 Restarts:;2;3;\n";
    return csv +
           u";L2 N(S) / N(R):;5;6;\n;L2 Receiver ready (RR):;18;22;\n;L2 Receiver not ready (RNR):;26;30;\n"
           u";L2 Frame reject response (FRMR):;34;38;\n;L2 Sabme:;42;46;\n;L2 Disconnect (DISC):;50;54;\n"
           u";L2 Retry receiver ready (RetryRR):;58;-;\n;L2 I-Frame:;62;66;\n;L2 Reject (REJ):;70;74;\n"
           u";L2 Unnumbered Acknowledgement (UA):;78;82;\n;L2 Disconnected mode (DM):;86;90;\n"
           u";L1 Frame abort:;-;1;\n;L1 Frame too long:;-;5;\n;L1 CRC Error:;-;9;\n";
}

// The profile row is left out because its text depends on the kind of configuration; the tests
// append it themselves.
const std::u16string kConfigCsv =
    u";TEI:;64;\n;LCN:;513;\n;Packet count:;10;\n;Packet size:;128 Byte;\n"
    u";Packet size negotiation:;Yes;\n;Window size:;7;\n;Window size negotiation:;No;\n"
    u";Through put:;9600 Bit/s;\n;Throughput class negotiation:;Yes;\n"
    u";User data:;ab\x7f;\n;Destination number:;0123456789012345678901234;\n"
    u";D-Bit:;End to end;\n;CUG:;Yes;\n;CUG index:;9;\n;Facility:;AB 01 ;\n";
const std::u16string kResultCsv =
    u";TEI:;64;\n;OK:;+;\n;Packet type:;Unknown [0x42];\n;Cause:;255;\n;Diagnostic:;66;\n"
    u";Send:;3000000000 Packets;\n;Received:;12 Packets;\n";

class X31EnlPage : public IsdnPages, public ::testing::WithParamInterface<int> {};

// The flagged pass writes the multi-byte fields big-endian and expects the same texts, so a shown
// field the converter misses would come out as a different number.
TEST_P(X31EnlPage, Type61FlaggedAndHostOrderShowAndExportTheSame) {
    const int version = GetParam();
    for (bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        ASSERT_NE(OpenProtocol(version,
                               {Rec(version, WORD(flagged ? 0x8000 | 61 : 61), X31EnlBody(61, 64, flagged))}),
                  nullptr);
        ASSERT_NE(SelectTab(u"X.31 enl."), nullptr);
        EXPECT_EQ(Text(IDC_X31_STATUS), CString());
        const Rows config = GridTexts(Grid(IDC_X31ENL_CONFIG));
        // A header, the eleven parameters of the short configuration and the five that only the
        // longer ones have.
        ASSERT_EQ(config.size(), 17u);
        EXPECT_EQ(config[0], (std::vector<std::u16string>{u"Parameter", u"Value"}));
        EXPECT_EQ(config[16], (std::vector<std::u16string>{u"Profile name:", u"ABCDEFGHIJKLMNO"}));
        EXPECT_EQ(
            GridTexts(Grid(IDC_X31ENL_RESULT)),
            (Rows{{u"TEI:", u"OK:", u"Packet type:", u"Cause:", u"Diagnostic:", u"Send:", u"Received:"},
                  {u"64", u"+", u"Unknown [0x42]", u"255", u"66", u"3000000000 Packets", u"12 Packets"}}));
        const Rows stats = GridTexts(Grid(IDC_X31ENL_STATISTICS));
        ASSERT_EQ(stats.size(), 22u);
        EXPECT_EQ(stats[7], (std::vector<std::u16string>{u"L3 Restarts:", u"2", u"3"}));
        EXPECT_EQ(Grid(IDC_X31ENL_RESULT)->GetColumnWidth(2), 108);
        EXPECT_EQ(Grid(IDC_X31ENL_STATISTICS)->GetRowHeight(3), 18);
        EXPECT_EQ(CsvSection(ExportCsv(), u"X.31 enl."), u"X.31 enl.;\n" + kConfigCsv +
                                                             u";Profile name:;ABCDEFGHIJKLMNO;\n" +
                                                             kResultCsv + StatsCsv(true));
    }
}

// A TEI of 255 marks a missing result. The result and statistics grids then keep only their header
// row, but the CSV has a "Not available" line in place of the result and the full statistics after
// it.
TEST_P(X31EnlPage, NoResultShowsNotAvailableAndExportsTheStatisticsAnyway) {
    const int version = GetParam();
    ASSERT_NE(OpenProtocol(version, {Rec(version, 61, X31EnlBody(61, 255, false, true))}), nullptr);
    ASSERT_NE(SelectTab(u"X.31 enl."), nullptr);
    EXPECT_EQ(Text(IDC_X31_STATUS), CString(u"Not available"));
    EXPECT_EQ(GridTexts(Grid(IDC_X31ENL_CONFIG))[10],
              (std::vector<std::u16string>{u"User data:", u"61 62 7F "}));
    EXPECT_EQ(Grid(IDC_X31ENL_RESULT)->GetRowCount(), 1);
    EXPECT_EQ(Grid(IDC_X31ENL_STATISTICS)->GetRowCount(), 1);
    std::u16string config = kConfigCsv;
    // With the hex flag set, the three characters become three hex pairs, each followed by a
    // space.
    config.replace(config.find(u"ab\x7f"), 3, u"61 62 7F ");
    EXPECT_EQ(CsvSection(ExportCsv(), u"X.31 enl."), u"X.31 enl.;\n" + config +
                                                         u";Profile name:;ABCDEFGHIJKLMNO;\n" +
                                                         u";Not available;\n" + StatsCsv(true));
}

TEST_P(X31EnlPage, Type52HasNoCsvAndType197ShiftsItsParts) {
    const int version = GetParam();
    ASSERT_NE(OpenProtocol(version, {Rec(version, 52, X31EnlBody(52, 64))}), nullptr);
    ASSERT_NE(SelectTab(u"X.31 enl."), nullptr);
    EXPECT_EQ(Grid(IDC_X31ENL_CONFIG)->GetRowCount(), 12);
    const Rows stats = GridTexts(Grid(IDC_X31ENL_STATISTICS));
    ASSERT_EQ(stats.size(), 21u) << "no layer-3 restarts";
    // Without the restarts row the first layer-2 row moves up to index 7.
    EXPECT_EQ(stats[7][0], u"L2 N(S) / N(R):");
    EXPECT_EQ(CsvSection(ExportCsv(), u"X.31 enl."), u"") << "type 52 has no exporter";

    ASSERT_NE(OpenProtocol(version, {Rec(version, 197, X31EnlBody(197, 64))}), nullptr);
    ASSERT_NE(SelectTab(u"X.31 enl."), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_X31ENL_CONFIG))[16],
              (std::vector<std::u16string>{u"Profile name:", u"abcdefghijklmnopqrstuvwxyzabcdefghijklmn"}));
    EXPECT_EQ(GridTexts(Grid(IDC_X31ENL_RESULT))[1][0], u"64");
    EXPECT_EQ(CsvSection(ExportCsv(), u"X.31 enl."),
              u"X.31 enl.;\n" + kConfigCsv + u";Profile name:;abcdefghijklmnopqrstuvwxyzabcdefghijklmn;\n" +
                  kResultCsv + StatsCsv(true));

    // A flagged 197 is never converted: nothing shows and the CSV has its title alone.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 197, X31EnlBody(197, 64, true))}), nullptr);
    ASSERT_NE(SelectTab(u"X.31 enl."), nullptr);
    EXPECT_EQ(Grid(IDC_X31ENL_CONFIG)->GetRowCount(), 1);
    EXPECT_EQ(Grid(IDC_X31ENL_RESULT)->GetRowCount(), 1);
    // The exporter writes its title before it looks at the type, so the section exists but has no
    // rows.
    EXPECT_EQ(CsvSection(ExportCsv(), u"X.31 enl."), u"X.31 enl.;\n");
}

// The diagnostic byte is 66 in each body but shows only for causes below 256: 255 gives "66",
// 0x0100 gives "-".
TEST_P(X31EnlPage, PacketTypesAndTheDiagnosticOfLargeCauses) {
    const int version = GetParam();
    const struct {
        BYTE type;
        WORD cause;
        const char16_t *packet, *diagnostic;
    } cases[] = {{0x13, 0x0100, u"Clear", u"-"},
                 {0x1F, 255, u"Reset", u"66"},
                 {0xF1, 0, u"Diagnostic", u"66"},
                 {0xFB, 1000, u"Restart", u"-"}};
    for (const auto& c : cases) {
        Bytes body = X31EnlBody(61, 64);
        // In a type-61 body the result part starts at 110; the packet type is its byte 2 and the
        // cause its bytes 3 and 4.
        body[110 + 2] = c.type;
        PutLittleW(body, 110 + 3, c.cause);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 61, body)}), nullptr);
        ASSERT_NE(SelectTab(u"X.31 enl."), nullptr);
        const Rows result = GridTexts(Grid(IDC_X31ENL_RESULT));
        EXPECT_EQ(result[1][2], c.packet);
        EXPECT_EQ(result[1][4], c.diagnostic);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, X31EnlPage, ::testing::Values(5, 6));

} // namespace
} // namespace isdntest
