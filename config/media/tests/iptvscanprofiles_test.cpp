// The IPTV scan profiles: channel names from the list each layout finds,
// the ranked slots, the limits and the profile name.
#include "iptv_page_fixture.h"
#include "iptvimport.h"
#include "iptvpages.h"

#include <string>
#include <vector>

namespace iptvscanprofiles_test {

namespace {

using Bytes = std::vector<BYTE>;
using namespace hcfg_page_bytes;
using iptv_page_bytes::List21;

// A profile's fields from offset 4: slot byte, IGMP 2, zapping 10 ms, every
// slot {0xAB, 0} unused, the name.
Bytes Profile(size_t slots, size_t nameWidth, const std::string& name) {
    Bytes out = {0, 2, 10};
    for (size_t k = 0; k < slots; ++k)
        out.insert(out.end(), {0xAB, 0});
    out = Join({out, Padded(name, nameWidth, ' ')});
    if (nameWidth == 24) out.push_back(0x77);
    return out;
}

std::vector<std::string> Numbered(const char* stem, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(stem + std::to_string(i));
    return out;
}

// A 0xdc list's fields from offset 4: 250 entries of 31 bytes, the first
// named with 24 characters, the last "Last".
Bytes Names31() {
    Bytes out;
    for (int n = 0; n < 250; ++n) {
        const std::string name = n == 0 ? "TwentyFourCharactersLong" : n == 249 ? "Last" : "x";
        out = Join({out, Bytes(6, 1), Padded(name, 24, ' '), {0}});
    }
    return out;
}

struct ScanProfiles : HcfgPageFixture {
    // The blocks in this order (id and fields from +4); the first of id shown.
    void ShowBlocks(const std::vector<std::pair<WORD, Bytes>>& blocks, WORD id) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        for (const auto& [blockId, fields] : blocks)
            AddMainBlock(b, blockId, fields);
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(id), nullptr);
    }
};

} // namespace

TEST_F(ScanProfiles, ListsFoundByEachLayout) {
    const Bytes list12 = List21(Numbered("Chan", 12), 12);
    const Bytes be = List21(Numbered("Scan", 10));
    const Bytes d8 = List21(Numbered("Big", 250));
    const struct {
        const char* what;
        WORD id;
        std::vector<std::pair<WORD, Bytes>> others; // behind the profile
        std::vector<std::pair<WORD, Bytes>> before; // in front of it
        size_t slots, width;
        int rows;
        size_t options;
        std::u16string first, last;
    } cases[] = {
        {"0xbd, the list behind it",
         0xbd,
         {{0xbe, be}},
         {{0xbe, List21(Numbered("Old", 10))}},
         10,
         15,
         14,
         11,
         u"Scan1",
         u"Scan10"},
        {"0xbd, a list only in front", 0xbd, {}, {{0xbe, be}}, 10, 15, 14, 11, u"Channel 1:", u"Channel 10:"},
        {"0xfc, 100 entries whatever the count",
         0xfc,
         {{0xfb, List21(Numbered("F", 5), 3)}},
         {},
         100,
         15,
         104,
         101,
         u"F1",
         u"Channel 100:"},
        {"0xd6, count byte 12", 0xd6, {{0xd8, d8}}, {{0xfb, list12}}, 250, 15, 254, 13, u"Chan1", u"Chan12"},
        {"0xd6, a 0xd8", 0xd6, {{0xd8, d8}}, {}, 250, 15, 254, 251, u"Big1", u"Big250"},
        {"0xdb, no list", 0xdb, {}, {}, 250, 24, 254, 101, u"Channel 1:", u"Channel 100:"},
        {"0xdb, a 0xdc list read to 24 bytes",
         0xdb,
         {{0xdc, Names31()}},
         {},
         250,
         24,
         254,
         251,
         u"TwentyFourCharactersLong",
         u"Last"},
        {"0xdb, count byte above the slots",
         0xdb,
         {{0xfb, List21(Numbered("Z", 3), 255)}},
         {},
         250,
         24,
         254,
         251,
         u"Z1",
         u"Channel 250:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<WORD, Bytes>> blocks = c.before;
        blocks.push_back({c.id, Profile(c.slots, c.width, "Prof")});
        blocks.insert(blocks.end(), c.others.begin(), c.others.end());
        ShowBlocks(blocks, c.id);
        EXPECT_EQ(Rows(), c.rows);
        const auto entries = Entries(3);
        ASSERT_EQ(entries.size(), c.options);
        EXPECT_EQ(entries.front(), c.first);
        EXPECT_EQ(entries[c.options - 2], c.last);
        EXPECT_EQ(entries.back(), u"-");
        EXPECT_EQ(Value(3), u"-");
        EXPECT_EQ(Label(int(c.options) + 2), u"Profile name:");
        EXPECT_EQ(Value(int(c.options) + 2), u"Prof");
        // Choosing the last channel stores its index and the used flag.
        ASSERT_TRUE(Choose(3, c.last));
        Save();
        const Bytes saved = SavedBlock(c.id);
        EXPECT_EQ(saved.at(7), BYTE(c.options - 2));
        EXPECT_EQ(saved.at(8), 1);
    }
}

TEST_F(ScanProfiles, RankedSlotsAndUntouchedTail) {
    Bytes profile = Profile(250, 24, "Ranked");
    // Slot 13 in use: behind the 12 rows shown, it stays as it was.
    profile = Patched(profile, 5 + 2 * 13 - 4, {4, 1});
    std::vector<std::string> names = Numbered("Chan", 12);
    names[10] = "FifteenLetters!";
    names[11] = "Twin";
    names[1] = "Twin";
    ShowBlocks({{0xfb, List21(names, 12)}, {0xdb, profile}}, 0xdb);
    EXPECT_EQ(Rows(), 254);
    EXPECT_EQ(Label(15), u"Profile name:");
    EXPECT_EQ(Label(16), u"");
    const auto entries = Entries(3);
    EXPECT_EQ(entries[10], u"FifteenLetters");
    ASSERT_TRUE(Choose(3, u"FifteenLetters"));
    ASSERT_TRUE(Choose(4, u"Chan3"));
    ASSERT_TRUE(Choose(5, u"Twin"));
    ASSERT_TRUE(Choose(6, u"Chan5"));
    ASSERT_TRUE(Choose(7, u"Chan6"));
    // A repeat of row 3 in row 6 clears it and every row behind it.
    ASSERT_TRUE(Choose(6, u"FifteenLetters"));
    EXPECT_EQ(Value(5), u"Twin");
    EXPECT_EQ(Value(6), u"-");
    EXPECT_EQ(Value(7), u"-");
    Save();
    const Bytes saved = SavedBlock(0xdb);
    // Slot k at 5 + 2k: the later "Twin" (index 11) is stored.
    EXPECT_EQ(Bytes(saved.begin() + 7, saved.begin() + 17), (Bytes{10, 1, 2, 1, 11, 1, 4, 0, 5, 0}));
    EXPECT_EQ(Bytes(saved.begin() + 31, saved.begin() + 33), (Bytes{4, 1}));
    EXPECT_EQ(saved.at(531), 0x77);

    // Row 4 set to "-" empties the rows behind it; row 3 stays.
    ASSERT_NE(OpenPage(0xdb), nullptr);
    EXPECT_EQ(Value(5), u"Twin");
    ASSERT_TRUE(Choose(4, u"-"));
    EXPECT_EQ(Value(3), u"FifteenLetters");
    EXPECT_EQ(Value(5), u"-");
    Save();
    const Bytes cleared = SavedBlock(0xdb);
    EXPECT_EQ(Bytes(cleared.begin() + 7, cleared.begin() + 13), (Bytes{10, 1, 2, 0, 11, 0}));
}

TEST_F(ScanProfiles, LimitsAndNameLengths) {
    ShowBlocks({{0xbd, Profile(10, 15, "Short")}}, 0xbd);
    const struct {
        int row;
        const char16_t* typed;
        std::u16string igmp, zapping;
    } limits[] = {
        {1, u"0", u"1", u"10 ms"},  {1, u"abc", u"1", u"10 ms"}, {1, u"7", u"3", u"10 ms"},
        {2, u"40", u"3", u"25 ms"}, {2, u"0", u"3", u"1 ms"},
    };
    for (const auto& l : limits) {
        // "abc" is no number: refused, the row keeps its value.
        if (std::u16string_view(l.typed) == u"abc")
            TypeRefused(l.row, l.typed);
        else
            Type(l.row, l.typed);
        EXPECT_EQ(Value(1), l.igmp);
        EXPECT_EQ(Value(2), l.zapping);
    }
    // The limits run after an edit of another row too.
    Grid().SetItemText(1, 1, u"9");
    Type(13, u"Profile");
    EXPECT_EQ(Value(1), u"3");
    TypeSeeingBox(13, u"TwentyCharactersLong", u"Only the first 15 characters are used.");
    EXPECT_EQ(Value(13), u"TwentyCharacter");
    Save();
    const Bytes saved = SavedBlock(0xbd);
    EXPECT_EQ(Bytes(saved.begin() + 5, saved.begin() + 7), (Bytes{3, 1}));
    EXPECT_EQ(Bytes(saved.begin() + 27, saved.begin() + 42), Padded("TwentyCharacter", 15));

    ShowBlocks({{0xdb, Profile(250, 24, "Long")}}, 0xdb);
    TypeSeeingBox(103, u"TwentyCharactersLong", nullptr);
    TypeSeeingBox(103, u"abcdefghijklmnopqrstuvwxyz0123", u"Only the first 24 characters are used.");
    Save();
    const Bytes longName = SavedBlock(0xdb);
    EXPECT_EQ(Bytes(longName.begin() + 507, longName.end()),
              Join({Padded("abcdefghijklmnopqrstuvwx", 24), {0x77}}));
}

TEST_F(ScanProfiles, ImportedChannelsAreListedAndOffered) {
    // An image with an empty 0xd8 list and a 0xdb profile; the CSV imported
    // by the frame's import into the image, the image written to the file.
    HcfgConfigBuilder b;
    AddMainBlock(b, 0xd8, Bytes(250 * 21, ' '));
    AddMainBlock(b, 0xdb, Profile(250, 24, "Imported"));
    CHxcfgConfigWrap image;
    ASSERT_TRUE(b.Build(image));
    IPTV_CHANNEL_TABLE table;
    ASSERT_TRUE(FindIptvChannelTable(image, table));
    int imported = 0;
    EXPECT_EQ(ImportIptvChannels(table,
                                 "Address;Port;Name\r\n239.0.0.1;5000;One\r\n239.0.0.2;5002;Two\r\n"
                                 "239.0.0.3;0;Three\r\n",
                                 &imported),
              IptvImportEnd::Imported);
    EXPECT_EQ(imported, 3);
    file = dir / "imported.hcf";
    ASSERT_TRUE(image.Save(CString(file.u16string().c_str())));
    tree.Rescan();

    ASSERT_NE(OpenPage(0xd8), nullptr);
    EXPECT_EQ(PageClass(), "CIptvChannels2");
    const HcfgLines shown = Shown();
    EXPECT_EQ(HcfgLines(shown.begin() + 3, shown.begin() + 6),
              (HcfgLines{{u"Channel 2  -  Multicast address:", u"239.0.0.2"},
                         {u"Channel 2  -  Port:", u"5002"},
                         {u"Channel 2  -  Name:", u"Two            "}}));
    ASSERT_NE(OpenPage(0xdb), nullptr);
    const auto entries = Entries(3);
    ASSERT_EQ(entries.size(), 251u);
    EXPECT_EQ(std::vector<std::u16string>(entries.begin(), entries.begin() + 4),
              (std::vector<std::u16string>{u"One", u"Two", u"Three", u""}));
    ASSERT_TRUE(Choose(3, u"Three"));
    Save();
    const Bytes saved = SavedBlock(0xdb);
    EXPECT_EQ(Bytes(saved.begin() + 7, saved.begin() + 9), (Bytes{2, 1}));
}

} // namespace iptvscanprofiles_test
