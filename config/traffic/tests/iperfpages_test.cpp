// The iPerf pages in the editor's tree on files on disk: every block opens
// its page with its rows and saves unchanged; limits, lengths, passwords,
// the IP table entry and the choice of an iPerf profile as a user edits
// them, and the bytes that reach the file.
#include "hcfg_page_fixture.h"
#include "passwordscramble.h"

#include <string>
#include <vector>

namespace iperfpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Layout;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;
// kAccessProfile is the container whose sub blocks hold the client, server and choice pages. The
// other two are blocks of the main table: the profile has its own page, and the access-profile
// pages look up names and addresses in both.
constexpr WORD kAccessProfile = 0xA5, kIPerfProfile = 0x152, kIpTable = 0x14D;

// Builds a password field as it is stored: up to 40 characters and a closing zero, scrambled in
// place over all 41 bytes. The grid shows stars, so a stored password has to be compared through
// these bytes.
Bytes Scrambled(const std::string& password) {
    Bytes bytes = Padded(password, 41);
    HcfgScramblePassword(bytes.data(), 41);
    return bytes;
}

// An iPerf profile block from +4 on: destination 10.1.2.3, version 3,
// directions Send/Receive and Receive, UDP, 30 s, 4 streams, threshold,
// 100 MBit/s, user-defined 64 kByte window, an account, 60 s, ports 5001
// and 5201, one port in each list, and its name.
Bytes Profile(BYTE number, const std::string& name) {
    // Offsets count from the start of the whole block, header included, and so match the ones used
    // on SavedBlock(). The four header bytes are cut off on return, which leaves a payload of 370
    // bytes.
    Bytes block(374, 0);
    block = Patched(block, {{4, {number}},
                            {5, {0}},
                            {6, {3, 2, 1, 10}},
                            {26, Padded("iperf.example", 50)},
                            {76, {1, 2, 1, 1}},
                            {80, Le16(30)},
                            {82, {4, 1}},
                            {84, Le16(100)},
                            {86, {1}},
                            {87, Le16(64)},
                            {89, {1}},
                            {90, Scrambled("secret")},
                            {131, Padded("user", 5)},
                            {181, Le32(60)},
                            {185, Le16(5001)},
                            {187, Le16(5201)},
                            {189, Le16(5002)},
                            {229, {0, 1}},
                            {269, Le16(5202)},
                            {309, {0, 1}},
                            {349, Padded(name, 24, ' ')},
                            {373, {0}}});
    return Bytes(block.begin() + 4, block.end());
}

// An IP table entry of 71 bytes.
Bytes Entry(BYTE type, const Bytes& ipv4, const std::string& name = "") {
    // One type byte, 4 bytes of IPv4, 16 of IPv6 and 50 of name make up the 71. Type 0 is shown by
    // its IPv4 address, type 2 by its name.
    Bytes entry = Join({{type}, ipv4, Bytes(16, 0), Padded(name, 50)});
    return entry;
}
// An IP table of 15 entries: 10.0.0.1, a name, 10.0.0.1 again, then empty
// IPv4 entries.
Bytes IpTable() {
    // With the first and third entry equal, a test can tell which number is stored when two
    // entries show the same text.
    Bytes fields =
        Join({Entry(0, {1, 0, 0, 10}), Entry(2, {0, 0, 0, 0}, "server.lab"), Entry(0, {1, 0, 0, 10})});
    // Growth is by whole entries, so the loop stops exactly at 15 * 71 = 1065 bytes, after 12
    // empty ones.
    while (fields.size() < 15 * 71)
        fields = Join({fields, Entry(0, {0, 0, 0, 0})});
    return fields;
}

struct IPerfPages : HcfgPageFixture {
    // The callback adds further blocks to the same configuration, such as an IP table or iPerf
    // profiles, from which the page fills its choices. Without them the page shows numbers instead
    // of names.
    void ShowSub(WORD subId, const Bytes& payload, const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        ShowSubBlock(kAccessProfile, subId, payload, more);
    }
};

} // namespace

TEST_F(IPerfPages, EveryBlockOpensWithItsRowsAndSavesUnchanged) {
    // Layout() takes offsets from the block's start and returns what follows the seven header
    // bytes, here 66 - 7 = 59 bytes. Entry 2 at byte 7 is shown as 3, since there is no IP table
    // to give a text.
    const Bytes client = Layout(66, {{7, {2}},
                                     {8, {1}},
                                     {9, {2}},
                                     {10, {1}},
                                     {11, Le16(5001)},
                                     {13, Le16(5201)},
                                     {15, {1}},
                                     {16, Le16(10)},
                                     {21, {1}},
                                     {22, Le16(64)}});
    // Byte 24 is the account switch and bytes 25 to 65 the password, so the 50 bytes appended here
    // land at 66 as the username.
    const Bytes clientAccount = Join({client, Padded("user", 50)});
    // The switch lies at 13, the password at 14, the username at 55 and the time difference at
    // 105. Both server sub ids get these same bytes, but the account rows are expected for 0xac
    // alone.
    const Bytes server = Join({Layout(13, {{7, {1}}, {8, Le16(5001)}, {10, Le16(5201)}, {12, {0}}}),
                               {1},
                               Scrambled("x"),
                               Padded("admin", 50),
                               Le32(120)});
    const HcfgLines clientRows = {{u"IP table entry:", u"3"},
                                  {u"iPerf version:", u"3"},
                                  {u"Test direction v2:", u"Send/Receive"},
                                  {u"Test direction v3:", u"Receive"},
                                  {u"Port v2:", u"5001"},
                                  {u"Port v3:", u"5201"},
                                  {u"Protocol:", u"UDP"},
                                  {u"Test duration:", u"10 s"},
                                  {u"Bandwidth threshold:", u"No"},
                                  {u"Bandwidth limit per stream:", u"0 MBit/s"},
                                  {u"Window size type:", u"User defined"},
                                  {u"Window size:", u"64 kByte"}};
    HcfgLines clientAccountRows = clientRows;
    clientAccountRows.insert(
        clientAccountRows.end(),
        {{u"Use authentication:", u"No"}, {u"Username:", u"user"}, {u"Password:", u"*****"}});
    const HcfgLines serverRows = {
        {u"iPerf version:", u"3"}, {u"Port v2:", u"5001"}, {u"Port v3:", u"5201"}, {u"Protocol:", u"TCP"}};
    HcfgLines serverAccountRows = serverRows;
    serverAccountRows.insert(serverAccountRows.end(), {{u"Use authentication:", u"Yes"},
                                                       {u"Username:", u"admin"},
                                                       {u"Password:", u"*****"},
                                                       {u"Allowed server time differenz:", u"120 s"}});
    // Number 1 has no profile in the file, so it appears as its number plus one in brackets.
    const HcfgLines choiceRows = {{u"iPerf profile:", u"[2]"}};
    // An empty row list leaves the rows uncompared: for 0xae the case checks the page class and
    // the unchanged save.
    const std::vector<HcfgPageCase> subCases = {
        {0xa7, "CIPerfClient01", client, clientRows},
        {0xab, "CIPerfClient01", clientAccount, clientAccountRows},
        {0xae, "CIPerfClient03", Bytes(265, 0), {}},
        {0xa8, "CIPerfServer01", server, serverRows},
        {0xac, "CIPerfServer01", server, serverAccountRows},
        {0xb1, "CIPerfClient04", {1}, choiceRows},
        {0xb2, "CIPerfServer03", {1}, choiceRows},
    };
    // The result counts distinct page classes. Of the seven cases, CIPerfClient01 and
    // CIPerfServer01 each take two, which leaves 5.
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(kAccessProfile, subCases), 5u);

    // The name cell keeps the padding of its 24 bytes, hence 21 spaces behind "Lab". Each port
    // list ends with a dash row behind its one port.
    const std::vector<HcfgPageCase> mainCases = {
        {kIPerfProfile,
         "CIPerfProfile01",
         Profile(0, "Lab"),
         {{u"Profile name:", u"Lab" + std::u16string(21, u' ')},
          {u"Destination IP address type:", u"IPv4 number"},
          {u"Destination IPv4 address:", u"10.1.2.3"},
          {u"Destination IPv6 address:", u"0000:0000:0000:0000:0000:0000:0000:0000"},
          {u"Destination domain:", u"iperf.example"},
          {u"iPerf version:", u"3"},
          {u"Test direction v2:", u"Send/Receive"},
          {u"Test direction v3:", u"Receive"},
          {u"Protocol:", u"UDP"},
          {u"Test duration:", u"30 s"},
          {u"Number of parallel streams:", u"4"},
          {u"Server port v2:", u"5001"},
          {u"Server port v3:", u"5201"},
          {u"Bandwidth threshold:", u"Yes"},
          {u"Bandwidth limit per stream:", u"100 MBit/s"},
          {u"Window size type:", u"User defined"},
          {u"Window size:", u"64 kByte"},
          {u"Use authentication:", u"Yes"},
          {u"Username:", u"user"},
          {u"Password:", u"*****"},
          {u"Allowed server time differenz:", u"60 s"},
          {u"Port v2 No. 1:", u"5002"},
          {u"Port v2 No. 2:", u"-"},
          {u"Port v3 No. 1:", u"5202"},
          {u"Port v3 No. 2:", u"-"}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0, mainCases), 1u);
}

TEST_F(IPerfPages, ProfileLimitsLengthsAndPasswordReachTheFile) {
    ShowMainBlock(kIPerfProfile, Profile(0, "Lab"));
    const Bytes before = PageBlock();
    // Row 0 is the header, so these are the row numbers of the profile page from 1 on. All edits
    // run on one page, and where a row comes twice the later one stays: streams end at 1, the
    // window size at 300.
    const struct {
        int row;
        const char16_t* typed;
        const char16_t* shown;
    } limits[] = {
        {11, u"50", u"20"},          {11, u"0", u"1"},
        {17, u"0", u"1 kByte"},      {17, u"999 kByte", u"300 kByte"},
        {12, u"70000", u"65535"},    {13, u"0", u"1"},
        {21, u"100000", u"86400 s"}, {10, u"7", u"7 s"},
    };
    for (const auto& l : limits) {
        SCOPED_TRACE(l.row);
        Type(l.row, l.typed);
        EXPECT_EQ(Value(l.row), l.shown);
    }
    Type(1, u"A name of thirty characters...");
    EXPECT_EQ(Value(1), u"A name of thirty charact");
    // The username has 50 bytes and the last is kept for the closing zero, so 60 typed characters
    // are cut to 49 and a box says so. The name above is cut to its 24 without one.
    TypeSeeingBox(19, std::u16string(60, u'u'), u"Only the first 49 characters are used.");
    // Ending the edit on the stars must not store them as a new password. The comparison below has
    // no patch for bytes 90 to 130, so a change there would fail it.
    Touch(20); // the password left at its stars
    // The edits are in the page's block before Save() is called. The name fills all its 24 bytes
    // and has no closing zero.
    EXPECT_EQ(PageBlock(), Patched(Patched(Patched(before, 82, {1}), 87, Le16(300)),
                                   {{80, Le16(7)},
                                    {131, Join({Bytes(49, 'u'), {0}})},
                                    {181, Le32(86400)},
                                    {185, Le16(65535)},
                                    {187, Le16(1)},
                                    {349, Padded("A name of thirty charact", 24)}}));
    TypeSeeingBox(20, std::u16string(45, u'p'), u"Only the first 40 characters are used.");
    EXPECT_EQ(Value(20), u"*****");
    // A short name over a long one: spaces have to fill the field, or the tail of the old name
    // would stay in the file.
    Type(1, u"Abc");
    Save();
    const Bytes saved = SavedBlock(kIPerfProfile);
    // The ranges below are taken at fixed offsets, so a block of another length must end the test
    // here.
    ASSERT_EQ(saved.size(), 374u);
    EXPECT_EQ(Bytes(saved.begin() + 90, saved.begin() + 131), Scrambled(std::string(40, 'p')));
    EXPECT_EQ(Bytes(saved.begin() + 349, saved.end()), Join({Padded("Abc", 24, ' '), {0}}));
}

TEST_F(IPerfPages, ClientTakesItsServerFromTheIpTable) {
    // The stored entry 2 is the second of the two showing 10.0.0.1. Byte 8 stays 0, which is
    // version 2.
    const Bytes client = Layout(24, {{7, {2}}, {9, {1}}, {22, Le16(64)}});
    ShowSub(0xa7, client, [](HcfgConfigBuilder& b) { AddMainBlock(b, kIpTable, IpTable()); });
    const Bytes before = PageBlock();
    Texts entries = Entries(1);
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(Texts(entries.begin(), entries.begin() + 4),
              (Texts{u"10.0.0.1", u"server.lab", u"10.0.0.1", u"0.0.0.0"}));
    EXPECT_EQ(Value(1), u"10.0.0.1");
    // A stored "Receive" is not offered to version 2: no selection, kept.
    EXPECT_EQ(Value(3), u"");
    EXPECT_FALSE(Choose(3, u"Receive"));
    // Equal texts: the lower entry; the ports take any number of 16 bits.
    ASSERT_TRUE(Choose(1, u"10.0.0.1"));
    // The block held 2 before this choice. A text alone cannot say which of two equal entries is
    // meant, so choosing the same text again moves the number to 0.
    EXPECT_EQ(PageBlock()[7], 0);
    ASSERT_TRUE(Choose(1, u"server.lab"));
    // 70000 does not fit 16 bits and the field keeps its 0. Cut to 16 bits it would be 70000 -
    // 65536 = 4464, a port that is accepted when typed itself.
    TypeRefused(5, u"70000");
    EXPECT_EQ(Value(5), u"0");
    Type(5, u"4464");
    EXPECT_EQ(Value(5), u"4464");
    Type(12, u"0");
    EXPECT_EQ(Value(12), u"1 kByte");
    Save();
    const Bytes saved = SavedBlock(kAccessProfile, 0xa7);
    // Byte 9 has no patch: the direction that could not be shown is still in the file after the
    // save.
    EXPECT_EQ(saved, Patched(before, {{7, {1}}, {11, Le16(4464)}, {22, Le16(1)}}));

    // Without a table: the entry number plus 1, from 1 to 256; "0" is refused.
    ShowSub(0xae, Bytes(265, 0));
    EXPECT_EQ(Value(1), u"1");
    EXPECT_TRUE(Entries(1).empty());
    TypeRefused(1, u"0");
    EXPECT_EQ(PageBlock()[7], 0);
    Type(1, u"256");
    // The byte holds the entry number less one, so 256 is the highest that fits.
    EXPECT_EQ(PageBlock()[7], 255);
}

TEST_F(IPerfPages, ServerLimitsItsPortsAndTimeDifference) {
    const Bytes server = Join(
        {Layout(13, {{8, Le16(5001)}, {10, Le16(5201)}}), {0}, Scrambled("x"), Padded("", 50), Le32(60)});
    ShowSub(0xac, server);
    const Bytes before = PageBlock();
    // The server page limits its ports to 1 to 65535, where the client page refuses a number that
    // is too large.
    Type(2, u"0");
    EXPECT_EQ(Value(2), u"1");
    Type(3, u"70000");
    EXPECT_EQ(Value(3), u"65535");
    Type(8, u"100000");
    EXPECT_EQ(Value(8), u"86400 s");
    ASSERT_TRUE(Choose(4, u"UDP"));
    Touch(7);
    Save();
    // No patch covers bytes 14 to 54, so the password touched at its stars has kept its stored
    // bytes.
    EXPECT_EQ(SavedBlock(kAccessProfile, 0xac),
              Patched(before, {{8, Le16(1)}, {10, Le16(65535)}, {12, {1}}, {105, Le32(86400)}}));
}

// The client's, the server's and the Truepace test's choice of an iPerf
// profile: names by number with placeholders for the gaps, the higher
// number of equal names.
TEST_F(IPerfPages, ProfileChoiceOffersNamesAndPlaceholders) {
    for (const WORD subId : {WORD(0xb1), WORD(0xb2), WORD(0xb3)}) {
        SCOPED_TRACE(subId);
        // The first byte is the choice. The 0x55 behind it is no part of it and must come through
        // the save as it was.
        ShowSub(subId, {7, 0x55}, [](HcfgConfigBuilder& b) {
            AddMainBlock(b, kIPerfProfile, Profile(0, "Lab"));
            AddMainBlock(b, kIPerfProfile, Profile(2, "Lab"));
            AddMainBlock(b, kIPerfProfile, Profile(9, "Outside"));
        });
        const std::u16string lab = u"Lab" + std::u16string(21, u' ');
        // The list has five places, for numbers 0 to 4. Profiles 0 and 2 give their names, and
        // profile 9 lies past the end and is not offered.
        EXPECT_EQ(Entries(1), (Texts{lab, u"[2]", lab, u"[4]", u"[5]"}));
        EXPECT_EQ(Value(1), u""); // 7 names no profile
        // A placeholder can be chosen although there is no profile 1; its number is stored all the
        // same.
        ASSERT_TRUE(Choose(1, u"[2]"));
        EXPECT_EQ(PageBlock()[7], 1);
        ASSERT_TRUE(ChooseAt(1, 2)); // the second "Lab", by its place
        Save();
        // The whole block is nine bytes: the length 9 and the container id low byte first, the
        // rest of the seven-byte header with the sub id, then the choice and the untouched 0x55.
        EXPECT_EQ(SavedBlock(kAccessProfile, subId), (Bytes{9, 0, 0xA5, 0, 0, BYTE(subId), 0, 2, 0x55}));
    }
}

} // namespace iperfpages_test
