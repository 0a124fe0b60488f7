// The "Config" page of the modem configuration records: the row groups by
// type, mode, protocol and test; flagged records converted once at intake;
// addresses and texts as stored; short records.
#include "adsl_host.h"

#include "adslconfigpage.h"
#include "adslresource.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>

namespace config_test {
namespace {

using adsltest::RecordFrom4;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Row = std::vector<std::u16string>;
using Rows = std::vector<Row>;

const Row kHeader = {u"Parameter", u"Value"};

// Body length by type, counted from the mode block's first byte. Later types extend earlier ones:
// 90 adds three list entries of 5 bytes to the 359 of type 84, giving 374, and 94 adds two VLAN
// blocks of 4 bytes, giving 382. The default covers 117 and 135.
size_t BodySize(WORD type) {
    switch (type) {
    case 42:
        return 130;
    case 53:
        return 131;
    case 56:
        return 210;
    case 75:
        return 245;
    case 84:
        return 359;
    case 90:
        return 374;
    case 94:
        return 382;
    case 102:
        return 531;
    default:
        return 535;
    }
}

// Copies the characters without a terminator. The text ends at the zero bytes already in the body,
// or at the end of its field if it fills it. The caller must choose a position where the whole
// text fits into the body.
void PutText(Bytes& b, size_t at, const char* text) {
    std::memcpy(b.data() + at, text, std::strlen(text));
}

// A body with mode, protocol and test, the profile "Office", user "anna"
// and a six-character password.
Bytes ConfigBody(WORD type, BYTE mode, BYTE protocol, BYTE test) {
    Bytes b(BodySize(type), 0);
    b[1] = mode;
    b[2] = protocol;
    b[3] = test;
    PutText(b, 4, "Office");
    PutText(b, 19, "anna");
    // The page shows this six-character password as five stars, so the row tells neither the text
    // nor its length.
    PutText(b, 69, "secret");
    return b;
}

// The record of a configuration type: 42 to 102 keep their data from
// record byte 4, 117 and 135 are read by the container version.
Bytes ConfigRecord(int version, WORD typeWord, const Bytes& body) {
    // The flag is removed only to choose how the record is built. The record itself gets the full
    // type word, so 0x8000 | 56 is laid out like 56 and still arrives flagged.
    const WORD type = typeWord & 0x7FFF;
    return type == 117 || type == 135 ? Rec(version, typeWord, body) : RecordFrom4(version, typeWord, body);
}

// Fixture for the "Config" page, run per container version. Its two helpers return the grid as
// rows of text, and an empty result means that the protocol or page could not be opened. A page
// without data still has its heading row, so the two cases can be told apart.
class AdslConfigPage : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    Rows Show(const std::vector<Bytes>& records, WORD type, int nth = 0) {
        if (!OpenProtocol(GetParam(), records)) return {};
        return Current(type, nth);
    }
    // Reads the page of the protocol that is already open. Show ends here after opening a file;
    // calling this directly selects the page again without a new intake of the records.
    Rows Current(WORD type, int nth = 0) {
        // Version 6 reads the first two data bytes of the older types as a
        // line number: such records may stand in groups of their own.
        auto* page = dynamic_cast<CAdslConfig*>(SelectInGroup(u"Config", type, nth, kEveryGroup));
        if (!page) return {};
        CSpreadSheet* grid = PageGrid(page, IDC_ADSL_CONFIG_GRID);
        // The page's widths, widened within the grid's window where a text
        // needs more.
        EXPECT_GE(grid->GetColumnWidth(0), 150);
        EXPECT_GE(grid->GetColumnWidth(1), 402);
        CRect client;
        grid->GetClientRect(&client);
        // The bound of 552 is the sum of the base widths, 150 and 402. In a window narrower than
        // that the columns keep their base widths; in a wider one they may grow up to the client
        // width.
        EXPECT_LE(grid->GetColumnWidth(0) + grid->GetColumnWidth(1), std::max<long>(client.Width(), 552));
        return GridTexts(grid);
    }
};

TEST_P(AdslConfigPage, FlaggedType56ShowsTenRowsAndIsConvertedOnce) {
    const int version = GetParam();
    // Mode 14 reads as ADSL and protocol 0 as PPPoE. Test 255 means that no test is given, so no
    // "Test:" row is expected.
    Bytes body = ConfigBody(56, 14, 0, 255);
    body[94] = 8;    // VPI
    // High byte first, 0x0023 is 35. Left unconverted, or converted twice, the same bytes would
    // read as 0x2300, which is 8960.
    body[95] = 0x00; // VCI 35, big-endian
    body[96] = 0x23;
    body[97] = 1; // VC MUX
    // The address is stored last byte first and shown in reverse. Unflagged records have the same
    // order, so the conversion must leave these bytes alone.
    const BYTE mac[] = {0x66, 0x55, 0x44, 0x33, 0x22, 0x11};
    std::memcpy(body.data() + 196, mac, 6);
    const Rows expected = {kHeader,
                           {u"Mode:", u"ADSL"},
                           {u"Protocol:", u"PPPoE"},
                           {u"Profil name:", u"Office"},
                           {u"PPP User name:", u"anna"},
                           {u"PPP Password:", u"*****"},
                           {u"Set WAN IP:", u"No"},
                           {u"VPI:", u"8"},
                           {u"VCI:", u"35"},
                           {u"Encapsulation:", u"VC MUX"},
                           {u"WAN Mac address:", u"11:22:33:44:55:66"}};
    // The second record provides another page under "Config", which the test needs in order to
    // leave the first page and come back.
    const Bytes assigned = RecordFrom4(version, 55, Bytes(74, 0));
    EXPECT_EQ(Show({ConfigRecord(version, 0x8000 | 56, body), assigned}, 56), expected);
    // Another tab and back: the record is not turned a second time.
    ASSERT_NE(SelectInGroup(u"Config", 55, 0, kEveryGroup), nullptr);
    // A conversion done on each display instead of once at intake would turn the VCI back to 8960
    // here.
    EXPECT_EQ(Current(56), expected);
}

// Each case picks a type, mode, protocol and test that bring in certain row groups, then compares
// everything after the leading rows. Since the rest must match completely, a group that should
// stay hidden fails the case if it appears.
TEST_P(AdslConfigPage, RowGroupsFollowTypeModeProtocolAndTest) {
    struct Case {
        const char* what;
        WORD type;
        BYTE mode, protocol, test;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*edit)(Bytes&);
        Rows rows; // after the mode, protocol, test and profile rows
    };
    auto none = [](Bytes&) {};
    const Case cases[] = {
        {"LAN DHCP client shows its timeout and MAC only",
         56,
         32,
         3,
         255,
         [](Bytes& b) {
             // The LAN block starts at 98 with its IP mode, where 1 is a DHCP client. The timeout
             // is at +75 and the address at +77; its first stored byte, AA, is shown last.
             b[98] = 1;
             b[98 + 75] = 30;
             b[98 + 77] = 0xAA;
             b[181] = 0;
             // IP addresses are stored lowest byte first as well: 1, 1, 168, 192 is shown as
             // 192.168.1.1.
             const BYTE dns[] = {1, 1, 168, 192};
             std::memcpy(b.data() + 202, dns, 4);
         },
         {{u"LAN IP mode:", u"DHCP client"},
          {u"LAN DHCP Timeout:", u"30 s"},
          {u"LAN Mac address:", u"00:00:00:00:00:aa"},
          {u"WAN Mac address:", u"00:00:00:00:00:00"},
          {u"Name Server 1 IP:", u"192.168.1.1"},
          {u"Name Server 2 IP:", u"0.0.0.0"}}},
        {"DHCP vendor ID of bytes, the count beyond the field cut",
         84,
         32,
         3,
         18,
         [](Bytes& b) {
             b[98] = 3;
             // Each vendor field has a flag in front, a byte count at +41 and its data from +42.
             // The count of 3 gives the three bytes 01 AB FF.
             b[211] = 1;
             b[211 + 41] = 3;
             b[211 + 42] = 0x01;
             b[211 + 43] = 0xAB;
             b[211 + 44] = 0xFF;
             b[285] = 1;
             // The data field has 32 bytes, ending at 285 + 42 + 32 = 359, which is also the end
             // of the body. A count of 200 must be cut to 32, or the read would run past the
             // record.
             b[285 + 41] = 200;
             for (size_t i = 0; i < 32; ++i)
                 b[285 + 42 + i] = 0x10;
         },
         {{u"LAN IP mode:", u"Automatic"},
          {u"LAN Local IP:", u"0.0.0.0"},
          {u"LAN Net mask:", u"0.0.0.0"},
          {u"LAN Gateway IP:", u"0.0.0.0"},
          {u"LAN DHCP Start IP:", u"0.0.0.0"},
          {u"LAN DHCP End IP:", u"0.0.0.0"},
          {u"LAN DHCP Domain name:", u""},
          {u"LAN DHCP Lease time:", u"0 s"},
          {u"LAN DHCP Timeout:", u"0 s"},
          {u"LAN Mac address:", u"00:00:00:00:00:00"},
          {u"WAN Mac address:", u"00:00:00:00:00:00"},
          {u"Name Server 1 IP:", u"0.0.0.0"},
          {u"Name Server 2 IP:", u"0.0.0.0"},
          {u"DHCP Vendor ID Hex:", u"01 AB FF "},
          {u"DHCP vendor info Hex:", u"10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 10 "
                                     u"10 10 10 10 10 10 10 10 10 "}}},
        {"type 102 shows the LAN rows for PPPoE",
         102,
         14,
         0,
         255,
         none,
         {{u"PPP User name:", u"anna"},
          {u"PPP Password:", u"*****"},
          {u"Set WAN IP:", u"No"},
          {u"VPI:", u"0"},
          {u"VCI:", u"0"},
          {u"Encapsulation:", u"LLC"},
          {u"LAN IP mode:", u"Static IP"},
          {u"LAN Local IP:", u"0.0.0.0"},
          {u"LAN Net mask:", u"0.0.0.0"},
          {u"LAN Gateway IP:", u"0.0.0.0"},
          {u"LAN Mac address:", u"00:00:00:00:00:00"},
          {u"WAN Mac address:", u"00:00:00:00:00:00"}}},
        {"type 94: the same bytes without LAN rows, with its VLAN",
         94,
         14,
         0,
         255,
         [](Bytes& b) {
             // The WAN VLAN block takes the last four bytes of the body: flag, id as a word and
             // priority. This record is not flagged, so the id has its low byte first. The LAN
             // block before it, at 374, stays zero and gives no rows.
             b[378] = 1;
             b[379] = 7; // VLAN id 7
             b[381] = 5;
         },
         {{u"PPP User name:", u"anna"},
          {u"PPP Password:", u"*****"},
          {u"Set WAN IP:", u"No"},
          {u"VPI:", u"0"},
          {u"VCI:", u"0"},
          {u"Encapsulation:", u"LLC"},
          {u"WAN Mac address:", u"00:00:00:00:00:00"},
          {u"WAN VLAN ID:", u"7"},
          {u"WAN VLAN priority:", u"5"}}},
        {"type 135 router EFM with its Ethernet port",
         135,
         53,
         4,
         255,
         [](Bytes& b) {
             // Here 1 means NAT off; the type 75 record at the end of the file has 0 in the same
             // byte and shows NAT on.
             b[210] = 1;
             // The Ethernet port settings fill bytes 531 to 534, directly behind the length of a
             // type 102 body. The 7 in the last byte is no known flow control value.
             b[531] = 1;
             b[532] = 1;
             b[533] = 0;
             b[534] = 7;
         },
         {{u"LAN IP mode:", u"Static IP"},
          {u"LAN Local IP:", u"0.0.0.0"},
          {u"LAN Net mask:", u"0.0.0.0"},
          {u"LAN Gateway IP:", u"0.0.0.0"},
          {u"LAN Mac address:", u"00:00:00:00:00:00"},
          {u"WAN IP mode:", u"Static IP"},
          {u"WAN Local IP:", u"0.0.0.0"},
          {u"WAN Net mask:", u"0.0.0.0"},
          {u"WAN Gateway IP:", u"0.0.0.0"},
          {u"WAN Mac address:", u"00:00:00:00:00:00"},
          {u"Name Server 1 IP:", u"0.0.0.0"},
          {u"Name Server 2 IP:", u"0.0.0.0"},
          {u"Router:", u"NAT off"},
          {u"Autonegotiation:", u"Off"},
          {u"Ethernet speed:", u"10 MBit"},
          {u"Duplex mode:", u"Full duplex"},
          {u"Flow control:", u"!!! Unknown value !!!"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes body = ConfigBody(c.type, c.mode, c.protocol, c.test);
        c.edit(body);
        const Rows rows = Show({ConfigRecord(GetParam(), c.type, body)}, c.type);
        ASSERT_GE(rows.size(), 3u);
        // Skips the heading, mode, protocol and profile rows, and the test row where there is one.
        // Of the cases above only type 84 with test 18 has it: test 255 hides the row, and types
        // from 94 on do not show it.
        const size_t head = (c.test == 255 || c.type >= 94) ? 4 : 5;
        EXPECT_EQ(Rows(rows.begin() + std::ptrdiff_t(head), rows.end()), c.rows);
    }
}

// The same number can have a text in one type and none in another: mode 50 is unknown in type 117
// but known in 135, where the protocol row is also missing. Only the leading rows are compared, as
// many as the case lists.
TEST_P(AdslConfigPage, ModeTestAndProtocolTexts) {
    struct Case {
        WORD type;
        BYTE mode, test;
        Rows head;
    } cases[] = {
        {117, 50, 0, {kHeader, {u"Mode:", u"!!! Unknown value !!!"}, {u"Protocol:", u"No protocol needed"}}},
        {135, 50, 0, {kHeader, {u"Mode:", u"SHDSL STU-C bridge EFM"}, {u"Profil name:", u"Office"}}},
        {56,
         43,
         18,
         {kHeader,
          {u"Mode:", u"!!! Unknown value !!!"},
          {u"Protocol:", u"No protocol needed"},
          {u"Test:", u"!!! Unknown value !!!"}}},
        {42,
         25,
         1,
         {kHeader, {u"Mode:", u"Router"}, {u"Protocol:", u"No protocol needed"}, {u"Test:", u"Router"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Protocol 6 is used for all cases and reads as "No protocol needed" wherever the protocol
        // row is shown.
        const Rows rows =
            Show({ConfigRecord(GetParam(), c.type, ConfigBody(c.type, c.mode, 6, c.test))}, c.type);
        ASSERT_GE(rows.size(), c.head.size());
        EXPECT_EQ(Rows(rows.begin(), rows.begin() + std::ptrdiff_t(c.head.size())), c.head);
    }
}

TEST_P(AdslConfigPage, FlaggedType90TurnsEveryListEntryAndType94ItsVlans) {
    const int version = GetParam();
    Bytes b90 = ConfigBody(90, 32, 0, 255);
    // Three entries of five bytes from 359: a used flag, the VPI, the VCI as a word and the
    // encapsulation. They begin at 359, 364 and 369 and get the VCIs 100, 101 and 102, high byte
    // first.
    for (size_t e = 0; e < 3; ++e) {
        b90[359 + 5 * e] = e == 1 ? 0 : 1; // the second entry is empty
        b90[359 + 5 * e + 1] = BYTE(e + 1);
        viewerhost::PutBigW(b90, 359 + 5 * e + 2, WORD(100 + e));
    }
    const Rows rows90 = Show({ConfigRecord(version, 0x8000 | 90, b90)}, 90);
    const Rows list = {{u"1. VPI:", u"1"}, {u"1. VCI:", u"100"}, {u"1. Encapsulation:", u"LLC"},
                       {u"3. VPI:", u"3"}, {u"3. VCI:", u"102"}, {u"3. Encapsulation:", u"LLC"}};
    // Searching for the six rows as one unbroken run proves two things: the empty second entry
    // adds no rows, and the third keeps its number 3 instead of moving up to 2.
    EXPECT_NE(std::search(rows90.begin(), rows90.end(), list.begin(), list.end()), rows90.end());

    Bytes b94 = ConfigBody(94, 14, 0, 255);
    b94[374] = 1;
    // The LAN VLAN id 300 is 0x012C; without the conversion it would show as 0x2C01, which is
    // 11265.
    viewerhost::PutBigW(b94, 375, 300);
    b94[377] = 2;
    // The VCI at 95 is set as well, to check that type 94 still has its older words converted
    // along with the VLAN ids: 0x1234 is 4660.
    viewerhost::PutBigW(b94, 95, 0x1234);
    const Rows rows94 = Show({ConfigRecord(version, 0x8000 | 94, b94)}, 94);
    EXPECT_NE(std::find(rows94.begin(), rows94.end(), Row{u"LAN VLAN ID:", u"300"}), rows94.end());
    EXPECT_NE(std::find(rows94.begin(), rows94.end(), Row{u"VCI:", u"4660"}), rows94.end());
}

// Types without a converter keep their flag and show the heading only.
TEST_P(AdslConfigPage, FlaggedTypesWithoutConverterShowTheHeadingOnly) {
    for (WORD type : {42, 53, 117, 135}) {
        SCOPED_TRACE(type);
        // The page has to be looked up by the flagged word, for example 0x8000 | 42 = 32810,
        // because the record keeps its flag. The converted types 56, 90 and 94 are found by their
        // plain number instead.
        const WORD flagged = WORD(0x8000 | type);
        EXPECT_EQ(Show({ConfigRecord(GetParam(), flagged, ConfigBody(type, 14, 0, 255))}, flagged),
                  Rows{kHeader});
    }
}

TEST_P(AdslConfigPage, ShortRecordsShowTheFieldsTheyHold) {
    // A profile of 15 characters without terminator ends at its field; the
    // record ends inside the ATM block.
    Bytes body = ConfigBody(56, 14, 0, 1);
    // The 15 characters fill bytes 4 to 18 completely, and the user name follows at 19. A read
    // that looked for a terminator would run on and show "ABCDEFGHIJKLMNOanna".
    PutText(body, 4, "ABCDEFGHIJKLMNO");
    // Bytes 0 to 95 remain: the VPI at 94 is whole, but only one of the two VCI bytes is left. The
    // expected rows therefore stop after the VPI.
    body.resize(96);
    EXPECT_EQ(Show({ConfigRecord(GetParam(), 56, body)}, 56), (Rows{kHeader,
                                                                    {u"Mode:", u"ADSL"},
                                                                    {u"Protocol:", u"PPPoE"},
                                                                    {u"Test:", u"Router"},
                                                                    {u"Profil name:", u"ABCDEFGHIJKLMNO"},
                                                                    {u"PPP User name:", u"anna"},
                                                                    {u"PPP Password:", u"*****"},
                                                                    {u"Set WAN IP:", u"No"},
                                                                    {u"VPI:", u"0"}}));
}

// Runs the TEST_P cases above for container versions 5 and 6. The older protocol below has its own
// fixture without a version parameter.
INSTANTIATE_TEST_SUITE_P(Versions, AdslConfigPage, ::testing::Values(5, 6));

class AdslConfigOlder : public viewerhost::ResultPages {};

// An older protocol with blocks 53 and 75: each is read from its block.
TEST_F(AdslConfigOlder, BlocksOfTypes53And75) {
    // Both blocks take their data from body byte 1 on; the unused byte 0 is dropped when the block
    // is built below.
    Bytes b53 = ConfigBody(53, 14, 2, 255);
    // Type 53 has its VCI at 94, one byte earlier than type 56, and 0x0123 is shown as 291.
    viewerhost::PutLittleW(b53, 94, 0x0123);
    Bytes b75 = ConfigBody(75, 25, 2, 255);
    b75[210] = 0;
    ASSERT_NE(OpenFile(viewerhost::OldBlockProtocolFile(
                  {viewerhost::OldBlock(53, 131, Bytes(b53.begin() + 1, b53.end())),
                   viewerhost::OldBlock(75, 245, Bytes(b75.begin() + 1, b75.end()))})),
              nullptr);
    auto* first = SelectInGroup(u"Config", 53);
    ASSERT_NE(first, nullptr);
    const Rows rows53 = GridTexts(PageGrid(first, IDC_ADSL_CONFIG_GRID));
    EXPECT_NE(std::find(rows53.begin(), rows53.end(), Row{u"VCI:", u"291"}), rows53.end());
    EXPECT_NE(std::find(rows53.begin(), rows53.end(), Row{u"WAN IP mode:", u"Static IP"}), rows53.end());
    auto* second = SelectInGroup(u"Config", 75);
    ASSERT_NE(second, nullptr);
    const Rows rows75 = GridTexts(PageGrid(second, IDC_ADSL_CONFIG_GRID));
    // The router row comes from byte 210, which lies beyond the 131 bytes of block 53, so it shows
    // that the second page reads its own block.
    EXPECT_NE(std::find(rows75.begin(), rows75.end(), Row{u"Router:", u"NAT on"}), rows75.end());
}

} // namespace
} // namespace config_test
