// The access profile's IPTV, scan and video-on-demand selections: slots by
// running number or by byte +4, "[%d]" for an empty slot, the number plus 1
// without profiles.
#include "hcfg_page_fixture.h"
#include "iptvpages.h"

#include <functional>
#include <string>
#include <vector>

namespace iptvselectionpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using namespace hcfg_page_bytes;
// The block id of the access profile. The three selection pages are sub-blocks of it, told apart
// by their sub id: 0x70, 0x69 and 0x67.
constexpr WORD kAccess = 0xA5;

// One profile block to place in the test file. Profiles writes the slot byte for every id, but in
// the cases below just the 0xda records take their place in the list from it: the 0xfd record
// carries slot 9 and is still offered first.
struct Profile {
    WORD id;
    BYTE slot; // byte +4
    std::string name;
};
// Record lengths and name offsets of the profile blocks.
size_t LengthOf(WORD id) {
    switch (id) {
    case 0xfd:
        return 63;
    case 0xda:
        return 72;
    case 0xbd:
        return 42;
    case 0xfc:
        return 222;
    case 0xd6:
        return 522;
    case 0xdb:
        return 532;
    case 0xf5:
        return 179;
    case 0xfe:
        return 171;
    default:
        return 181; // 0xd9
    }
}
// The name may run from here to the end of the record, so this switch and LengthOf must be changed
// together: 63 - 47 leaves 16 bytes for 0xfd, 181 - 156 leaves 25 for 0xd9. The 0xfb of the case
// without profiles falls to both defaults.
size_t NameAt(WORD id) {
    switch (id) {
    case 0xfd:
    case 0xda:
        return 47;
    case 0xbd:
        return 27;
    case 0xfc:
        return 207;
    case 0xd6:
    case 0xdb:
        return 507;
    case 0xf5:
        return 163;
    default:
        return 156;
    }
}
std::function<void(HcfgConfigBuilder&)> Profiles(std::vector<Profile> profiles) {
    return [profiles](HcfgConfigBuilder& b) {
        for (const Profile& p : profiles) {
            Bytes block(LengthOf(p.id), 0);
            block[4] = p.slot;
            // The copy does not check the length, so a test name has to fit between NameAt and the
            // end of its record.
            std::copy(p.name.begin(), p.name.end(), block.begin() + long(NameAt(p.id)));
            // Offsets here count from the start of the record, while the builder is handed the
            // bytes from +4 on, without the header.
            HcfgPageFixture::AddMainBlock(b, p.id, Bytes(block.begin() + 4, block.end()));
        }
    };
}

struct SelectionPages : HcfgPageFixture {};

} // namespace

// Stored slots count from 0 and the list has three places. With 0xda slots 2 and 1 nothing fills
// slot 0, which shows as "[1]". Slot 5 lies outside the list, yet its record still brings up the
// list instead of the number cell. Of the five scan records the first three in file order are
// offered.
TEST_F(SelectionPages, SlotsNamesAndNumbers) {
    const struct {
        const char* what;
        WORD sub;
        const char* cls;
        std::u16string label;
        std::vector<Profile> profiles;
        BYTE stored;
        std::vector<std::u16string> options; // empty: a number cell
        std::u16string shown, chosen;
        BYTE saved;
    } cases[] = {
        {"one 0xfd with its blanks",
         0x70,
         "CAdslIPTVFull",
         u"IPTV profile:",
         {{0xfd, 9, "Alpha   "}},
         0,
         {u"Alpha   ", u"[2]", u"[3]"},
         u"Alpha   ",
         u"[2]",
         1},
        {"0xda by byte +4",
         0x70,
         "CAdslIPTVFull",
         u"IPTV profile:",
         {{0xda, 2, "Two"}, {0xda, 1, "One"}},
         0,
         {u"[1]", u"One", u"Two"},
         u"[1]",
         u"Two",
         2},
        {"a 0xda of slot 5 alone",
         0x70,
         "CAdslIPTVFull",
         u"IPTV profile:",
         {{0xda, 5, "Five"}},
         1,
         {u"[1]", u"[2]", u"[3]"},
         u"[2]",
         u"[3]",
         2},
        {"five scan records",
         0x69,
         "CAdslIPTVScanSel",
         u"IPTV scan profile:",
         {{0xbd, 0, "bd1"}, {0xfc, 0, "fc"}, {0xbd, 0, "bd2"}, {0xd6, 0, "d6"}, {0xbd, 0, "bd3"}},
         2,
         {u"bd1", u"fc", u"bd2"},
         u"bd2",
         u"fc",
         1},
        {"stream, VoD and a 24-letter VoD",
         0x67,
         "CAdslIPTVSel",
         u"IPTV profile:",
         {{0xd9, 0, "Long"}, {0xfe, 0, "Vod"}, {0xf5, 0, "Stream"}},
         1,
         {u"Vod", u"Stream", u"[3]"},
         u"Stream",
         u"Vod",
         0},
        {"no profile: the number",
         0x67,
         "CAdslIPTVSel",
         u"IPTV profile:",
         {{0xfb, 0, ""}},
         4,
         {},
         u"5",
         u"2",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 0xEE behind the selection byte must come back unchanged, which shows that saving
        // writes one byte only.
        ShowSubBlock(kAccess, c.sub, {c.stored, 0xEE}, Profiles(c.profiles));
        EXPECT_EQ(PageClass(), c.cls);
        EXPECT_EQ(Shown(), (HcfgLines{{c.label, c.shown}}));
        EXPECT_EQ(Entries(1), c.options);
        // An empty list means a typed number, one above the stored slot: 4 shows as 5, and typing
        // 2 stores 1.
        if (c.options.empty())
            Type(1, c.chosen);
        else
            EXPECT_TRUE(Choose(1, c.chosen));
        Save();
        const Bytes saved = SavedBlock(kAccess, c.sub);
        // Seven header bytes and the two payload bytes. The check is fatal because the next line
        // reads from byte 7.
        ASSERT_EQ(saved.size(), 9u);
        EXPECT_EQ(Bytes(saved.begin() + 7, saved.end()), (Bytes{c.saved, 0xEE}));
    }
}

TEST_F(SelectionPages, UnchangedCellKeepsTheStoredSlot) {
    // Slot 0's name is empty: an untouched empty cell must not pick it.
    for (BYTE stored : {BYTE(3), BYTE(200)}) {
        // Slots 3 and 200 lie past the options 0 to 2, so the cell is empty, just like the text of
        // option 0. Finding the option by its text alone would store 0 here.
        ShowSubBlock(kAccess, 0x70, {stored}, Profiles({{0xfd, 0, ""}, {0xfd, 0, "B"}}));
        EXPECT_EQ(Entries(1), (std::vector<std::u16string>{u"", u"B", u"[3]"}));
        EXPECT_EQ(Value(1), u"");
        Touch(1);
        Save();
        EXPECT_EQ(SavedBlock(kAccess, 0x70).at(7), stored);
    }
}

} // namespace iptvselectionpages_test
