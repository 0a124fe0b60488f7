// The WLAN pages in the editor's tree on files on disk: the four layouts'
// rows, the lengths of SSID and password, the DHCP range, the channel and
// the lease time.
#include "device_page_fixture.h"
#include "gridcelltypes.h"
#include "servicepages.h"

#include <functional>
#include <string>
#include <vector>

namespace wlanpages_test {

namespace tk = qx::testkit;
namespace {

using namespace device_page_bytes;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;
using Texts = std::vector<std::u16string>;

// The sizes hang together: start is 37 plus passwordWidth, plus one channel byte when startRow is
// 4, and length is start plus 62 (two addresses of 4 bytes, a domain of 50, a lease of 4). For
// 0x119 that is 37 + 41 + 1 = 79, and 79 + 62 = 141.
struct Layout {
    WORD id;
    size_t length; // the block's bytes
    size_t passwordWidth;
    size_t start; // the DHCP start address
    // Grid row of the start address. The tests also read it as the sign of a channel row: 4 with
    // one, 3 without.
    int startRow;
};
const Layout kLayouts[] = {
    {0xEC, 125, 26, 63, 3},
    {0x111, 140, 41, 78, 3},
    {0x119, 141, 41, 79, 4},
    {0x136, 141, 41, 79, 4},
};
const std::u16string kChannel = u"Channel (2,4 GHz = 1...11; 5 GHz = 52,56,60,64):";

// A WLAN block of the layout: SSID "net", password, channel 6, range
// 10.0.0.10 to 10.0.0.50, domain "lan", lease of 5400 s.
Bytes Wlan(const Layout& l, const std::string& ssid = "net") {
    Bytes f = Zeroed(l.length);
    Put(f, 4, Str(ssid));
    Put(f, 37, Scrambled("wlanpass", l.passwordWidth));
    // The vector begins at block offset 4, so a direct index subtracts 4, while Put is given block
    // offsets.
    if (l.startRow == 4) f[78 - 4] = 6;
    // Addresses lie with their last octet first: 50, 0, 0, 10 is 10.0.0.50.
    Put(f, l.start, {10, 0, 0, 10, 50, 0, 0, 10});
    Put(f, l.start + 8, Str("lan"));
    // 5400 s is one and a half hours and shows as "1 Hours", so a save that rebuilt the field from
    // its cell would lose 1800 s and be noticed.
    Put(f, l.start + 58, hcfg_page_bytes::Le32(5400));
    return f;
}

struct WlanPages : DevicePageFixture {};

} // namespace

TEST_F(WlanPages, EveryLayoutOpensItsPageWithItsRowsAndSavesUnchanged) {
    HcfgConfigBuilder b;
    for (const Layout& l : kLayouts) {
        const Bytes f = Wlan(l);
        // The block's first content byte is handed over apart from the rest, hence the split after
        // one byte.
        b.Block(l.id, Bytes(f.begin() + 1, f.end()), f.front());
    }
    WriteFile(b);
    const Bytes before = FileBytes();
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.id);
        ASSERT_NE(OpenPage(l.id), nullptr);
        Lines expected = {{u"SSID:", u"net"}, {u"Password:", u"********"}};
        if (l.startRow == 4) expected.push_back({kChannel, u"6"});
        expected.insert(expected.end(), {{u"Start IP:", u"10.0.0.10"},
                                         {u"End IP:", u"10.0.0.50"},
                                         {u"Domain name:", u"lan"},
                                         {u"Reserve time:", u"1 Hours"}});
        EXPECT_EQ(Shown(), expected);
        EXPECT_NE(dynamic_cast<CGridCellPassword*>(Grid().GetCell(2, 1)), nullptr);
        if (l.id == 0x136) {
            // The label's channels add up to this: eleven from 1 to 11, then 52, 56, 60 and 64.
            EXPECT_EQ(Entries(3).size(), 15u);
        }
        const Bytes block = PageBlock();
        // Ending an edit of the SSID runs the page's checks and its save with every cell as
        // loaded, so valid values must pass through both unaltered.
        Touch(1);
        Apply();
        EXPECT_EQ(PageBlock(), block) << "an edit without a change keeps every byte";
    }
    EXPECT_FALSE(tree.IsAnyModified());
    Save();
    EXPECT_EQ(FileBytes(), before);
}

// One edit on a freshly shown block. Without an expect function the block must stay as it was
// loaded; messages are compared in the order in which the boxes appear.
struct EditCase {
    const char* name;
    int layout; // index into kLayouts
    std::string ssid;
    std::function<void(WlanPages&, const Layout&)> edit;
    std::vector<std::u16string> messages;
    std::function<void(Bytes&, const Layout&)> expect; // block offsets
    std::vector<std::pair<int, std::u16string>> shown; // row, value after the edit
};

TEST_F(WlanPages, EditsReachTheFile) {
    // Makes an expect function that overwrites the block from the offset on. The bytes are
    // captured by value because the function runs long after the argument is gone.
    auto at = [](size_t offset, Bytes bytes) {
        return [offset, bytes](Bytes& block, const Layout&) {
            std::copy(bytes.begin(), bytes.end(), block.begin() + long(offset));
        };
    };
    const std::vector<EditCase> cases = {
        {"empty SSID, another row edited",
         1,
         "",
         [](WlanPages& t, const Layout&) { t.Type(5, u"corp"); },
         {u"String is too short! Please enter a minimum of 1 characters."},
         [](Bytes& b, const Layout& l) {
             // The domain is what gets edited, yet the empty SSID is filled up to its minimum of
             // one character, since the lengths are checked after an edit in any row.
             b[4] = '9';
             // Five characters take the terminating zero along.
             std::copy_n("corp", 5, b.begin() + long(l.start + 8));
         },
         {{1, u"9"}}},
        {"mask retyped", 0, "net", [](WlanPages& t, const Layout&) { t.Type(2, u"********"); }, {}, {}, {}},
        {"layout 01 password of 30",
         0,
         "net",
         [](WlanPages& t, const Layout&) { t.Type(2, std::u16string(30, u'p')); },
         {u"Only the first 25 characters are used."},
         at(37, Scrambled(std::string(25, 'p'), 26)),
         {}},
        {"layout 02 password of 45",
         1,
         "net",
         [](WlanPages& t, const Layout&) { t.Type(2, std::u16string(45, u'p')); },
         {u"Only the first 40 characters are used."},
         at(37, Scrambled(std::string(40, 'p'))),
         {}},
        {"password too short",
         2,
         "net",
         [](WlanPages& t, const Layout&) { t.Type(2, u"abc"); },
         {u"String is too short! Please enter a minimum of 8 characters."},
         at(37, Scrambled("90817263")),
         {}},
        {"DHCP end below start after any edit",
         3,
         "net",
         [](WlanPages& t, const Layout&) {
             // The new start already passes the stored end of 10.0.0.50.
             t.Type(4, u"10.0.0.60");
             // An end below the start is raised to the start, so the range ends up as the single
             // address 10.0.0.60.
             t.Type(5, u"10.0.0.9");
             t.Type(1, u"x");
         },
         {},
         [](Bytes& b, const Layout& l) {
             b[4] = 'x';
             // Only the text and its zero are written: the "t" of the old "net" stays at offset 6
             // and is expected there.
             b[5] = 0;
             const Bytes range = {60, 0, 0, 10, 60, 0, 0, 10};
             std::copy(range.begin(), range.end(), b.begin() + long(l.start));
         },
         {{5, u"10.0.0.60"}}},
        {"layout 03 channel 52",
         2,
         "net",
         [](WlanPages& t, const Layout&) { t.Type(3, u"52"); },
         {},
         at(78, {11}),
         {{3, u"11"}}},
        {"layout 03 channel 0",
         2,
         "net",
         [](WlanPages& t, const Layout&) { t.Type(3, u"0"); },
         {},
         at(78, {1}),
         {{3, u"1"}}},
        {"layout 03 channel as a word refused",
         2,
         "net",
         [](WlanPages& t, const Layout&) { t.Type(3, u"auto"); },
         {u"Channel (2,4 GHz = 1...11; 5 GHz = 52,56,60,64): \"auto\" is refused.\nEnter a whole number from 1 "
          u"to 11\nThe value stays: 6"},
         {},
         {{3, u"6"}}},
        {"layout 04 channel 9",
         3,
         "net",
         [](WlanPages& t, const Layout&) { ASSERT_TRUE(t.Choose(3, u"9")); },
         {},
         at(78, {9}),
         {{3, u"9"}}},
        {"lease 0 without limits",
         1,
         "net",
         [](WlanPages& t, const Layout&) { t.Type(6, u"0"); },
         {},
         [](Bytes& b, const Layout& l) { std::fill_n(b.begin() + long(l.start + 58), 4, 0); },
         {{6, u"0 Hours"}}},
        {"lease 3 hours",
         3,
         "net",
         [](WlanPages& t, const Layout&) { t.Type(7, u"3"); },
         {},
         [](Bytes& b, const Layout& l) {
             // 3 hours of 3600 s each.
             const Bytes v = hcfg_page_bytes::Le32(10800);
             std::copy(v.begin(), v.end(), b.begin() + long(l.start + 58));
         },
         {}},
        {"domain of 60 cut silently",
         0,
         "net",
         [](WlanPages& t, const Layout&) { t.Type(5, std::u16string(60, u'd')); },
         {},
         [](Bytes& b, const Layout& l) {
             // The field has 50 bytes, so 49 characters fit and the last byte stays zero. In this
             // layout they fill offsets 71 to 119, the zero is at 120 and the lease starts at 121.
             std::fill_n(b.begin() + long(l.start + 8), 49, 'd');
             b[l.start + 8 + 49] = 0;
         },
         {{5, std::u16string(49, u'd')}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout& l = kLayouts[c.layout];
        Show(l.id, Wlan(l, c.ssid));
        // Taken before the edit and then patched by the case, so a stray change to any other byte
        // of the block fails the comparison too.
        Bytes expected = PageBlock();
        // Sized in full before the loop below hands out pointers to its elements; growing it later
        // would leave them dangling.
        std::vector<tk::MessageBoxSeen> seen(c.messages.size());
        for (auto& s : seen)
            AnswerBox(IDOK, &s);
        // The answers have to be in place by now, as the boxes come up during the edit.
        c.edit(*this, l);
        for (size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_EQ(seen[i].text, c.messages[i]);
        for (const auto& [row, value] : c.shown)
            EXPECT_EQ(Value(row), value);
        if (c.expect) c.expect(expected, l);
        // Checked on the page's block first, then on the saved file, which tells a wrong edit from
        // a wrong save.
        EXPECT_EQ(PageBlock(), expected);
        Save();
        EXPECT_EQ(SavedBlock(l.id), expected);
    }
}

// Layout 03 limits its channel only when that row was edited.
TEST_F(WlanPages, ChannelLimitedOnlyWhenItsRowIsEdited) {
    Bytes f = Wlan(kLayouts[2]);
    // 52 is above the limit of 11 that a typed channel gets, so it shows whether the limit was
    // applied.
    f[78 - 4] = 52;
    Show(0x119, f);
    EXPECT_EQ(Value(3), u"52");
    // This edit runs the same handler, but for row 1, and must leave the channel alone.
    Type(1, u"other");
    EXPECT_EQ(Value(3), u"52");
    EXPECT_EQ(PageBlock()[78], 52);
}

} // namespace wlanpages_test
