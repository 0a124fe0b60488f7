// The LACP and LLDP pages through the test host, inside the "Line Result"
// group: values, reserved codes, neighbours and capability colours, and
// their CSV lines.
#include "eth_host.h"

#include "ethresource.h"
#include "lldp_data.h"

#include <gtest/gtest.h>

namespace lacplldp_test {

using namespace ethtest;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;

// Fills all 13 bytes of the type: the valid flag, three little-endian words at 1, 3 and 5, and a
// fixed MAC address at 7 to 12 in the order it is displayed.
Bytes Lacp(BYTE valid, WORD aggregator, WORD actor, WORD partner) {
    Bytes b = ZeroBody(447);
    b[0] = valid;
    SetW(b, 1, aggregator);
    SetW(b, 3, actor);
    SetW(b, 5, partner);
    SetBytes(b, 7, {0x00, 0x1A, 0x3C, 0x4D, 0x5E, 0x6F});
    return b;
}

// An LldpValue: kind, then up to 16 value bytes.
Bytes Value(BYTE kind, const Bytes& value) {
    // One kind byte and 16 value bytes. A shorter value leaves zeros behind it, and a longer one
    // throws in SetBytes.
    Bytes v(17, 0);
    v[0] = kind;
    SetBytes(v, 1, value);
    return v;
}

// Texts start 30 bytes apart, at 0, 30 and 60, and nothing stops a longer one from running into
// the next field. The two capability bytes follow at 90 and 91, then three values of 17 bytes at
// 92, 109 and 126.
Bytes Neighbour(const char* port, const char* name, const char* description, BYTE supported, BYTE enabled,
                const Bytes& chassis, const Bytes& portId, const Bytes& address) {
    Bytes n(kLldpNeighbourSize, 0);
    SetText(n, 0, port);
    SetText(n, 30, name);
    SetText(n, 60, description);
    n[90] = supported;
    n[91] = enabled;
    SetBytes(n, 92, chassis);
    SetBytes(n, 109, portId);
    SetBytes(n, 126, address);
    return n;
}

// The count byte is given apart from the list, so that a test can announce more neighbours than
// the body holds.
Bytes Lldp(const std::vector<Bytes>& neighbours, BYTE count) {
    Bytes b = {count};
    for (const Bytes& n : neighbours)
        b.insert(b.end(), n.begin(), n.end());
    return b;
}

class LacpLldp : public EthPages, public ::testing::WithParamInterface<int> {
protected:
    // The version is used for both the container and its record. The result is null when the
    // protocol does not open, so tests assert the page before they read its grids.
    CMDlgView* Show(WORD type, const Bytes& body) {
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        return SelectInGroup(u"Line Result", type);
    }
};

TEST_P(LacpLldp, LacpValuesAndReservedKeys) {
    // One ordinary number and two reserved ones: 0xFFFF reads as not received and 0xFFFB as "---".
    // An ordinary number is shown with a blank after it, which the expected texts must keep.
    CMDlgView* page = Show(447, Lacp(1, 4660, 0xFFFF, 0xFFFB));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ETH_RESULT_GRID)),
              (Rows{{u"Parameter", u"Value"},
                    {u"Aggregator ID:", u"4660 "},
                    {u"Actor key:", u"Not received (n/r)"},
                    {u"Partner key:", u"---"},
                    {u"MAC address:", u"00:1a:3c:4d:5e:6f"}}));
    EXPECT_EQ(CsvSection(ExportCsv(), u"LACP"),
              u"LACP;\n;Aggregator ID:;4660 ;\n;Actor key:;Not received (n/r);\n"
              u";Partner key:;---;\n;MAC address:;00:1a:3c:4d:5e:6f;\n");
    // Zero is a plain value here, not a sign of a missing one.
    page = Show(447, Lacp(1, 0, 0, 0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ETH_RESULT_GRID))[1][1], u"0 ");
}

TEST_P(LacpLldp, LacpWithoutValidInformation) {
    // With the valid byte 0 a single message row replaces all the others, so the numbers 1, 2 and
    // 3 must not show up.
    CMDlgView* page = Show(447, Lacp(0, 1, 2, 3));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ETH_RESULT_GRID)),
              (Rows{{u"Parameter", u"Value"}, {u"", u"No valid information!"}}));
    EXPECT_EQ(CsvSection(ExportCsv(), u"LACP"), u"LACP;\n;No valid information!;\n");
    // The high bit of the type flags the record. Although the body says it is valid, the grid
    // keeps only its header row and the CSV only its caption line.
    page = Show(0x8000 | 447, Lacp(1, 1, 2, 3));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ETH_RESULT_GRID)).size(), 1u);
    EXPECT_EQ(CsvSection(ExportCsv(), u"LACP"), u"LACP;\n");
}

TEST_P(LacpLldp, LldpNeighboursAndCapabilities) {
    // Kind 2 is shown as an IPv4 address with the last byte first, so 1, 1, 168, 192 reads
    // 192.168.1.1. Supported 0x14 sets bits 2 and 4, enabled 0x10 only bit 4; bit n belongs to
    // capability row n + 1, which makes Bridge (row 3) "Supported" and Router (row 5) "Enabled".
    const Bytes first = Neighbour("", "switch-a", "core", 0x14, 0x10, Value(2, {1, 1, 168, 192}),
                                  Value(10, {}), Value(1, {0x00, 0x1A, 0x3C, 0x4D, 0x5E, 0x6F}));
    // Kind 5 is shown as text. Kinds 10, 11 and 12 carry no value bytes here and give three
    // different messages: not in the frame, invalid, and unknown.
    const Bytes second = Neighbour("port 7", "phone", "desk", 0, 0, Value(5, {'c', 'h', 'a', 's'}),
                                   Value(12, {}), Value(11, {}));
    // A count of 3 over two entries shows the two.
    CMDlgView* page = Show(448, Lldp({first, second}, 3));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(
        GridTexts(PageGrid(page, IDC_ETH_RESULT_GRID)),
        (Rows{{u"Chassis ID", u"Port description", u"System name", u"System description", u"Port ID",
               u"Management address"},
              {u"192.168.1.1", u"", u"switch-a", u"core", u"Information is not in LLDP frame",
               u"00:1a:3c:4d:5e:6f"},
              {u"chas", u"port 7", u"phone", u"desk", u"!!! Unknown value !!!", u"Invalid information"}}));
    CSpreadSheet* caps = PageGrid(page, IDC_LLDP_CAPABILITY_GRID);
    const Rows capRows = GridTexts(caps);
    // The header row and one row for each of the eight capability bits.
    ASSERT_EQ(capRows.size(), 9u);
    EXPECT_EQ(capRows[0], (std::vector<std::u16string>{u"Capabilities", u"192.168.1.1", u"chas"}));
    EXPECT_EQ(capRows[3], (std::vector<std::u16string>{u"Bridge", u"Supported", u"Unsupported"}));
    EXPECT_EQ(capRows[5], (std::vector<std::u16string>{u"Router", u"Enabled", u"Unsupported"}));
    const auto colours = TextColours(caps);
    // Blue marks an enabled capability, black one that is only supported, and grey an unsupported
    // one.
    EXPECT_EQ(colours[5][1], RGB(50, 50, 220));
    EXPECT_EQ(colours[3][1], RGB(0, 0, 0));
    // The second neighbour has both capability bytes 0, so its whole column is grey.
    for (int b = 1; b <= 8; ++b)
        EXPECT_EQ(colours[b][2], RGB(102, 102, 102));
    EXPECT_EQ(
        CsvSection(ExportCsv(), u"LLDP"),
        u"LLDP;\n;Chassis ID;Port description;System name;System description;Port ID;Management address;\n"
        u";192.168.1.1;switch-a;core;Information is not in LLDP frame;00:1a:3c:4d:5e:6f;\n"
        u";chas;port 7;phone;desk;!!! Unknown value !!!;Invalid information;\n"
        u";Capabilities;192.168.1.1;chas;\n;Other;Unsupported;Unsupported;\n"
        u";Repeater;Unsupported;Unsupported;\n;Bridge;Supported;Unsupported;\n"
        u";WLAN access point;Unsupported;Unsupported;\n;Router;Enabled;Unsupported;\n"
        u";Telephone;Unsupported;Unsupported;\n;DOCSIS cable device;Unsupported;Unsupported;\n"
        u";Station;Unsupported;Unsupported;\n");
}

TEST_P(LacpLldp, LldpWithoutNeighbours) {
    // The body is the count byte alone, the length BodyLength gives for this type.
    CMDlgView* page = Show(448, Lldp({}, 0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ETH_RESULT_GRID)).size(), 1u);
    const Rows caps = GridTexts(PageGrid(page, IDC_LLDP_CAPABILITY_GRID));
    ASSERT_EQ(caps.size(), 9u);
    // Each neighbour adds a column, so without any a capability row is just its name.
    EXPECT_EQ(caps[8], std::vector<std::u16string>{u"Station"});
    EXPECT_EQ(
        CsvSection(ExportCsv(), u"LLDP"),
        u"LLDP;\n;Chassis ID;Port description;System name;System description;Port ID;Management address;\n"
        u";Capabilities;\n;Other;\n;Repeater;\n;Bridge;\n;WLAN access point;\n;Router;\n;Telephone;\n"
        u";DOCSIS cable device;\n;Station;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, LacpLldp, ::testing::Values(5, 6));

} // namespace lacplldp_test
