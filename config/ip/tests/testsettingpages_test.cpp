// The small IP test setting pages in the editor's tree on files on disk:
// every block opens its page, lengths are cut with the editor's box, numbers
// are clamped, choices come from the URL table and the server profiles, and
// edits reach the file byte for byte.
#include "hcfg_page_fixture.h"
#include "testsettingpages.h"

#include <string>
#include <vector>

namespace testsettingpages_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;
constexpr WORD kAccessProfile = 0xA5;

// An APN profile's fields from +4: profile, access point, phone, name.
Bytes Apn(const std::string& apn, const std::string& phone, const std::string& name) {
    return Join({{2}, Padded(apn, 80), Padded(phone, 25), Padded(name, 24, ' '), {0x7E}});
}
// The URL table: 20 entries of 80 bytes from offset 4.
Bytes UrlTable(const std::vector<std::string>& urls) {
    Bytes out;
    for (size_t i = 0; i < 20; ++i)
        out = Join({out, Padded(i < urls.size() ? urls[i] : "", 80)});
    return out;
}

struct SettingPages : HcfgPageFixture {};

} // namespace

TEST_F(SettingPages, EveryBlockOpensItsPageAndSavesUnchanged) {
    const std::vector<HcfgPageCase> main = {
        {0x11C,
         "CApnProfile01",
         Apn("internet", "*99#", "Mobile"),
         {{u"Access point:", u"internet"}, {u"Phone number:", u"*99#"}, {u"Profile name:", u"Mobile"}}},
        {0x146, "CXdslModemFinder", {30}, {{u"Running time:", u"30 s"}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0, main), 2u);
    const std::vector<HcfgPageCase> subs = {
        {0x8F, "CDorevProfile01", {3}, {{u"Serverprofile table entry:", u"[4]"}}},
        {0x95, "CWebBrowser", Padded("http://example.org", 80), {{u"URL:", u"http://example.org"}}},
        {0x98, "CWebBrowser02", {4}, {{u"URL:", u"5"}}},
        {0xA1, "CFtpServer", {0x15, 0}, {{u"Port:", u"21"}}},
        {0x96,
         "CNetscan",
         {1, 0, 1, 168, 192, 0, 255, 255, 255},
         {{u"Mode:", u"Automatic"}, {u"Net address:", u"192.168.1.0"}, {u"Net mask:", u"255.255.255.0"}}},
        {0xA2,
         "CPathMtuTest01",
         {4, 0xD0, 0x07, 5, 3},
         {{u"IP table entry:", u"5"},
          {u"Delay:", u"2000 ms"},
          {u"Timeout:", u"5 s"},
          {u"Number of pings:", u"3"}}},
        {0xB5, "CPortCheck01", {1}, {{u"iPerf profile:", u"[2]"}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(kAccessProfile, subs), 7u);
}

TEST_F(SettingPages, ApnRowsAreCutWithABoxWhenEdited) {
    // An access point of 80 characters without a NUL, as a block may hold:
    // untouched, it keeps every byte while other rows are edited.
    ShowMainBlock(0x11C, Apn(std::string(80, 'a'), "*99#", "Mobile"));
    EXPECT_EQ(Value(1), std::u16string(80, u'a'));
    const Bytes before = PageBlock();
    TypeSeeingBox(2, u"123", nullptr);
    EXPECT_EQ(Value(1), std::u16string(80, u'a'));
    TypeSeeingBox(3, u"Lab", nullptr);
    TypeSeeingBox(1, std::u16string(100, u'b'), u"Only the first 79 characters are used.");
    Save();
    Bytes expected = Patched(before, 5, Join({Bytes(79, 'b'), {0}}));
    expected = Patched(expected, 85, {'1', '2', '3', 0});
    expected = Patched(expected, 110, Padded("Lab", 24, ' ')); // offset 134 untouched
    EXPECT_EQ(SavedBlock(0x11C), expected);
}

TEST_F(SettingPages, NumbersAreClampedAndSaved) {
    const struct {
        WORD subId; // 0: the modem finder's main-table block
        std::u16string typed, shown;
        Bytes stored;
    } cases[] = {
        {0xA1, u"0", u"1", {1, 0}}, {0xA1, u"70000", u"65535", {0xFF, 0xFF}},
        {0xA1, u"", u"1", {1, 0}},  {0xA1, u"8021", u"8021", {0x55, 0x1F}},
        {0, u"90", u"60 s", {60}},  {0, u"2", u"5 s", {5}},
        {0, u"", u"5 s", {5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        if (c.subId)
            ShowSubBlock(kAccessProfile, c.subId, {0x15, 0});
        else
            ShowMainBlock(0x146, {30});
        Type(1, c.typed);
        EXPECT_EQ(Value(1), c.shown);
        Save();
        const Bytes saved = c.subId ? SavedBlock(kAccessProfile, c.subId) : SavedBlock(0x146);
        const size_t at = c.subId ? 7 : 4;
        ASSERT_EQ(saved.size(), at + c.stored.size());
        EXPECT_EQ(Bytes(saved.begin() + long(at), saved.end()), c.stored);
    }
}

TEST_F(SettingPages, TextBrowserUrlTypedOrChosenFromTheTable) {
    ShowSubBlock(kAccessProfile, 0x95, Padded("old", 80, 'x'));
    TypeSeeingBox(1, std::u16string(79, u'u'), nullptr);
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0x95),
              Join({Bytes{87, 0, 0xA5, 0, 0, 0x95, 0}, Bytes(79, 'u'), {0}}));
    ShowSubBlock(kAccessProfile, 0x95, Padded("old", 80, 'x'));
    TypeSeeingBox(1, std::u16string(80, u'v'), u"Only the first 79 characters are used.");
    EXPECT_EQ(Value(1), std::u16string(79, u'v'));

    const Bytes table = UrlTable({"a.example", "", "", "b.example"});
    const auto urls = [&](HcfgConfigBuilder& b) { AddMainBlock(b, 0x133, table); };
    Save();
    ShowSubBlock(kAccessProfile, 0x98, {3}, urls);
    EXPECT_EQ(Value(1), u"b.example");
    const Texts entries = Entries(1);
    ASSERT_EQ(entries.size(), 20u);
    EXPECT_EQ(entries[0], u"a.example");
    EXPECT_EQ(entries[19], u"");
    // Equal (empty) entries: the first one's position is stored.
    ASSERT_TRUE(Choose(1, u""));
    EXPECT_EQ(PageBlock()[7], 1);
    Save();
    // Without a URL table the position is a plain number from 1.
    ShowSubBlock(kAccessProfile, 0x98, {3});
    EXPECT_EQ(Value(1), u"4");
    TypeRefused(1, u"0");
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0x98).back(), 3);
}

TEST_F(SettingPages, DorevOffersTheTableOrTheSingleProfiles) {
    // A server-profile table of 3 profiles behind a single profile: only
    // the table's names are offered.
    Bytes tableBlock(973 - 4, 0);
    tableBlock[0] = 3;
    for (size_t j = 0; j < 3; ++j) {
        const Bytes name = Padded("Server " + std::to_string(j + 1), 24);
        std::copy(name.begin(), name.end(), tableBlock.begin() + long(303 - 4 + 323 * j));
    }
    const auto single = [](BYTE number, int nameOffset, const std::string& name) {
        return Join({{number}, Bytes(size_t(nameOffset - 5), 0), Padded(name, 24)});
    };
    ShowSubBlock(kAccessProfile, 0x8F, {2}, [&](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0x129, single(1, 303, "Single"));
        AddMainBlock(b, 0x112, tableBlock);
    });
    EXPECT_EQ(Entries(1), (Texts{u"Server 1", u"Server 2", u"Server 3"}));
    EXPECT_EQ(Value(1), u"Server 3");
    ASSERT_TRUE(Choose(1, u"Server 2"));
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0x8F).back(), 1);

    // Single profiles 0 and 14 of two versions: their names at 1 and 15.
    ShowSubBlock(kAccessProfile, 0x8F, {14}, [&](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0x129, single(0, 303, "First"));
        AddMainBlock(b, 0x14E, single(14, 307, "Last"));
    });
    Texts expected = {u"First"};
    for (int k = 2; k <= 14; ++k) {
        const std::string number = std::to_string(k);
        expected.push_back(u"[" + std::u16string(number.begin(), number.end()) + u"]");
    }
    expected.push_back(u"Last");
    EXPECT_EQ(Entries(1), expected);
    EXPECT_EQ(Value(1), u"Last");
    ASSERT_TRUE(Choose(1, u"[5]"));
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0x8F).back(), 4);
}

TEST_F(SettingPages, NetscanSavesAndFillsAgain) {
    ShowSubBlock(kAccessProfile, 0x96, {1, 0, 1, 168, 192, 0, 255, 255, 255});
    ASSERT_TRUE(Choose(1, u"Manual"));
    TypeRefused(2, u"10.0.300.0");
    EXPECT_EQ(Value(2), u"192.168.1.0");
    Type(2, u"10.0.44.0");
    EXPECT_EQ(Value(2), u"10.0.44.0");
    EXPECT_EQ(Rows(), 4);
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0x96),
              (Bytes{16, 0, 0xA5, 0, 0, 0x96, 0, 0, 0, 44, 0, 10, 0, 255, 255, 255}));
}

TEST_F(SettingPages, PathMtuClampsEditedNumbersAndChoosesFromTheFirstTable) {
    ShowSubBlock(kAccessProfile, 0xA2, {4, 0x20, 0x4E, 5, 0});
    EXPECT_EQ(Value(2), u"20000 ms");
    Type(3, u"20");
    EXPECT_EQ(Value(2), u"20000 ms"); // untouched: kept
    EXPECT_EQ(Value(3), u"10 s");
    EXPECT_EQ(Value(4), u"0");
    Type(2, u"500");
    EXPECT_EQ(Value(2), u"1000 ms");
    TypeRefused(1, u"0"); // no IP table: a plain number from 1
    Type(1, u"256");
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0xA2), (Bytes{12, 0, 0xA5, 0, 0, 0xA2, 0, 255, 0xE8, 0x03, 10, 0}));

    // The first IPv6 table in list order: the old one of 10 entries here.
    const auto tables = [](HcfgConfigBuilder& b) {
        Bytes old(10 * 71, 0);
        old[1] = 1; // entry 1: 10.0.0.1
        old[4] = 10;
        old[71] = 2; // entry 2: a name
        std::copy_n("lab", 3, old.begin() + 71 + 21);
        AddMainBlock(b, 0x123, old);
        AddMainBlock(b, 0x14D, Bytes(15 * 71, 0));
    };
    ShowSubBlock(kAccessProfile, 0xA2, {1, 0xD0, 0x07, 5, 3}, tables);
    EXPECT_EQ(Value(1), u"lab");
    ASSERT_EQ(Entries(1).size(), 10u);
    EXPECT_EQ(Entries(1)[0], u"10.0.0.1");
    ASSERT_TRUE(Choose(1, u"10.0.0.1"));
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0xA2)[7], 0);
}

TEST_F(SettingPages, PortCheckOffersFiveProfilesThePickedOneStored) {
    const auto profiles = [](HcfgConfigBuilder& b) {
        for (BYTE number : {1, 2}) {
            Bytes fields(368 + 25 - 4, 0);
            fields[0] = number;
            std::copy_n("Web", 3, fields.begin() + 368 - 4);
            AddMainBlock(b, 0x155, fields);
        }
    };
    ShowSubBlock(kAccessProfile, 0xB5, {0}, profiles);
    EXPECT_EQ(Entries(1), (Texts{u"[1]", u"Web", u"Web", u"[4]", u"[5]"}));
    ASSERT_TRUE(ChooseAt(1, 2)); // the second "Web", by its place
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0xB5).back(), 2);
    // Without any profile block: still the five placeholders.
    ShowSubBlock(kAccessProfile, 0xB5, {4});
    EXPECT_EQ(Entries(1), (Texts{u"[1]", u"[2]", u"[3]", u"[4]", u"[5]"}));
    EXPECT_EQ(Value(1), u"[5]");
}

} // namespace testsettingpages_test
