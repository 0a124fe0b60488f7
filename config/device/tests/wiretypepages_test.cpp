// The Ethernet cable test and TDR pages on files on disk: the wire type
// row offers the names of the configuration's first wire type block, or
// numbered profiles without one.
#include "copperpages.h"
#include "device_page_fixture.h"

#include <string>
#include <vector>

namespace wiretypepages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;

constexpr WORD kCable = 0xe3;
constexpr WORD kTdr = 0xe6;

struct WireTypePages : DevicePageFixture {
    // A wire type block whose entry i is named nameOf(i): entries of
    // stride bytes from +first on, the name at +name in each, width bytes
    // padded with pad.
    static Bytes WireBlock(int entries, int first, int stride, int name, int width, char pad,
                           const std::string& stem) {
        Bytes payload(size_t(first - 5 + stride * entries), 0);
        for (int i = 0; i < entries; ++i) {
            std::string text = stem + std::to_string(i + 1);
            text.resize(size_t(width), pad);
            std::copy(text.begin(), text.end(), payload.begin() + (first - 5 + stride * i + name));
        }
        return payload;
    }
};

std::u16string Padded(const std::u16string& text, size_t width) {
    std::u16string padded = text;
    padded.resize(width, u' ');
    return padded;
}

} // namespace

TEST_F(WireTypePages, WithoutAWireTypeBlockTenProfilesAreOffered) {
    ShowWith(kTdr, {3}, {});
    EXPECT_EQ(Shown(), (Lines{{u"Wire type:", u"Profile 4"}}));
    EXPECT_FALSE(Choose(1, u"Profile 11"));
    EXPECT_TRUE(Choose(1, u"Profile 10"));
    Save();
    EXPECT_EQ(SavedFields(kTdr), Bytes{9});
}

TEST_F(WireTypePages, TheFirstWireTypeBlockNamesTheEntries) {
    const struct {
        const char* what;
        std::vector<std::pair<WORD, Bytes>> blocks;
        BYTE stored;
        std::u16string shown;
        std::u16string chosen; // absent from the list when empty
        BYTE saved;
    } cases[] = {
        // Short names keep the blanks that fill their field.
        {"ten blank-padded",
         {{0xe2, WireBlock(10, 5, 18, 3, 15, ' ', "Cat")}},
         9,
         Padded(u"Cat10", 15),
         Padded(u"Cat2", 15),
         1},
        {"thirty", {{0x14f, WireBlock(30, 4, 33, 8, 24, '\0', "W")}}, 29, u"W30", u"W17", 16},
        {"two blocks: the first",
         {{0xe5, WireBlock(20, 4, 18, 3, 15, ' ', "A")}, {0x14f, WireBlock(30, 4, 33, 8, 24, '\0', "B")}},
         0,
         Padded(u"A1", 15),
         Padded(u"A20", 15),
         19},
        {"a 24-byte layout", {{0xe9, WireBlock(20, 4, 32, 7, 24, '\0', "V")}}, 3, u"V4", u"V20", 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWith(kTdr, {c.stored}, c.blocks);
        EXPECT_EQ(Value(1), c.shown);
        EXPECT_FALSE(Choose(1, u"Profile 1"));
        EXPECT_TRUE(Choose(1, c.chosen));
        Save();
        EXPECT_EQ(SavedFields(kTdr), Bytes{c.saved});
    }
}

TEST_F(WireTypePages, CableTestOffersOnlyTheModesOfItsMask) {
    // Mask 0x05: "First peak" and "Plotter".
    ShowWith(kCable, {0x05, 2, 4}, {});
    EXPECT_EQ(Shown(), (Lines{{u"Mode:", u"Plotter"}, {u"Wire type:", u"Profile 5"}}));
    EXPECT_FALSE(Choose(1, u"Max peak"));
    EXPECT_TRUE(Choose(1, u"First peak"));
    EXPECT_TRUE(Choose(2, u"Profile 1"));
    Save();
    EXPECT_EQ(SavedFields(kCable), (Bytes{0x05, 0, 0}));

    // A mode not offered shows empty and stays; the mask is never written.
    ShowWith(kCable, {0x05, 1, 0}, {});
    EXPECT_EQ(Value(1), u"");
    EXPECT_TRUE(Choose(2, u"Profile 3"));
    Save();
    EXPECT_EQ(SavedFields(kCable), (Bytes{0x05, 1, 2}));
}

} // namespace wiretypepages_test
