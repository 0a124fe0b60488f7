// The channel-list pages over their five layouts: addresses, ports made 1
// when 0, names with their filling blanks, the count byte of 0xfb, the
// group colours.
#include "hcfg_page_fixture.h"
#include "iptvpages.h"
#include "testkit/testkit.h"

#include <string>
#include <vector>

namespace iptvchannelpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using namespace hcfg_page_bytes;

// The field first counts from the start of the block, portAt and nameAt from the start of an
// entry. An entry is size bytes long and takes per rows on the page.
struct Layout {
    WORD id;
    const char* cls;
    size_t first, size, portAt, nameAt, width;
    int per, channels;
};
// Entries start at 5 in 0xfb because its count byte sits at 4. A 15-letter entry is full at 6 + 15
// = 21 bytes; a 24-letter one has one more byte behind the name (6 + 24 + 1 = 31), and 0x137 adds
// four bytes for the source address in front of the port.
const Layout kLayouts[] = {
    {0xfb, "CIPTVChannels", 5, 21, 4, 6, 15, 3, 3},      {0xbe, "CIpTvScanChannels", 4, 21, 4, 6, 15, 3, 10},
    {0xd8, "CIptvChannels2", 4, 21, 4, 6, 15, 3, 250},   {0xdc, "CIptvChannels3", 4, 31, 4, 6, 24, 3, 250},
    {0x137, "CIptvChannels4", 4, 35, 8, 10, 24, 4, 250},
};

// The block from offset 0 (a blank head): channel 1 at 10.1.2.3 named
// "Alpha", every port 5000, every
// 25th name byte 0x77; a 0xfb list holds its count and a tail behind.
Bytes ListBlock(const Layout& l, int channels) {
    Bytes block(l.first + l.size * size_t(channels), 0);
    if (l.id == 0xfb) {
        block[4] = BYTE(channels);
        block.insert(block.end(), {0xEE, 0xEE, 0xEE});
    }
    for (int n = 0; n < channels; ++n) {
        const size_t e = l.first + l.size * size_t(n);
        std::fill(block.begin() + long(e + l.nameAt), block.begin() + long(e + l.nameAt + l.width), ' ');
        // The byte behind a 24-letter name is not part of it; a marker there shows up in the final
        // comparison if a name is written too long.
        if (l.width == 24) block[e + l.nameAt + 24] = 0x77;
        block = Patched(block, e + l.portAt, Le16(5000));
    }
    block = Patched(block, l.first, {3, 2, 1, 10});
    return Patched(block, l.first + l.nameAt, {'A', 'l', 'p', 'h', 'a'});
}

// A block's bytes behind its head.
Bytes Body(const Bytes& block) {
    return block.size() < 4 ? Bytes() : Bytes(block.begin() + 4, block.end());
}

struct ChannelPages : HcfgPageFixture {
    void ShowList(const Layout& l, const Bytes& block) {
        // The fixture takes the fields from offset 4 on, so the blank head is cut off here.
        ShowMainBlock(l.id, Bytes(block.begin() + 4, block.end()));
    }
};

// A name as the fill shows it: cut to the field, blanks behind it.
std::u16string Blanked(const std::u16string& name, int width) {
    std::u16string shown = name.substr(0, size_t(width));
    shown.resize(size_t(width), u' ');
    return shown;
}

} // namespace

TEST_F(ChannelPages, EditsOfEveryLayout) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.cls);
        const int channels = l.id == 0xfb ? 3 : l.channels;
        ShowList(l, ListBlock(l, channels));
        ASSERT_EQ(PageClass(), l.cls);
        // Row 0 belongs to no channel, hence the 1: three channels of three rows make 10, and 250
        // of four rows make 1001.
        ASSERT_EQ(Rows(), 1 + l.per * channels);
        const std::u16string name = u"Alpha" + std::u16string(l.width - 5, u' ');
        HcfgLines first = {{u"Channel 1  -  Multicast address:", u"10.1.2.3"}};
        if (l.per == 4) first.push_back({u"Channel 1  -  Source IP (SSM):", u"0.0.0.0"});
        first.push_back({u"Channel 1  -  Port:", u"5000"});
        first.push_back({u"Channel 1  -  Name:", name});
        const HcfgLines shown = Shown();
        EXPECT_EQ(HcfgLines(shown.begin(), shown.begin() + l.per), first);
        EXPECT_EQ(Label(l.per + 1), u"Channel 2  -  Multicast address:");

        // Channel 2's rows.
        const int address = l.per + 1, port = address + l.per - 2, nameRow = address + l.per - 1;
        // Channel 2's entry is one entry size behind the first: offset 26 in 0xfb, 25 in 0xbe.
        // Working on the second channel also shows that row numbers are turned into the right
        // entry.
        const size_t e = l.first + l.size;
        const std::u16string longName = u"abcdefghijklmnopqrstuvwxyz0123";
        // The steps build on each other: a refused one must show what the step before it left.
        // 70000 has to be refused and leave 1, not be cut to its low 16 bits, which are 4464; the
        // same 4464 typed directly is accepted. An address with three parts is filled with 0 in
        // front.
        const struct {
            int row;
            std::u16string typed, shown;
            bool refused = false;
        } edits[] = {
            {address, u"239.1.2", u"0.239.1.2"},
            {port, u"0", u"1"},
            {port, u"abc", u"1", true},
            {port, u"8080 x", u"1", true},
            {port, u"-1", u"1", true},
            {port, u"70000", u"1", true},
            {port, u"4464", u"4464"},
            {nameRow, u"Five5", Blanked(u"Five5", l.width)},
            {nameRow, longName, Blanked(longName, l.width)},
            {address, u"239.1.2.300", u"0.239.1.2", true},
            {address, u"239.1.2.44", u"239.1.2.44"},
        };
        for (const auto& edit : edits) {
            if (edit.refused)
                TypeRefused(edit.row, edit.typed);
            else
                Type(edit.row, edit.typed);
            EXPECT_EQ(Value(edit.row), edit.shown);
        }
        Save();
        // Built afresh from the block that was shown, so the other channels, the count, the 0xEE
        // tail and the 0x77 markers are compared as well as the three edited fields.
        Bytes expected = ListBlock(l, channels);
        expected = Patched(expected, e, {44, 2, 1, 239});
        expected = Patched(expected, e + l.portAt, Le16(4464));
        expected = Patched(expected, e + l.nameAt, Padded("abcdefghijklmnopqrstuvwxyz0123", l.width));
        EXPECT_EQ(Body(SavedBlock(l.id)), Body(expected));
    }
}

TEST_F(ChannelPages, AddressWithThreePartsAndShortNameAreStoredAsShown) {
    const Layout& l = kLayouts[1];
    ShowList(l, ListBlock(l, 10));
    Type(4, u"239.1.2");
    Type(6, u"Five5");
    Save();
    Bytes expected = Patched(ListBlock(l, 10), 25, {2, 1, 239, 0});
    expected = Patched(expected, 25 + 6, Padded("Five5", 15, ' '));
    EXPECT_EQ(Body(SavedBlock(0xbe)), Body(expected));
    // Opening the page again reads the saved bytes, so the two values below no longer come from
    // the edited cells.
    ASSERT_NE(OpenPage(0xbe), nullptr);
    EXPECT_EQ(Value(4), u"0.239.1.2");
    EXPECT_EQ(Value(6), u"Five5          ");
}

TEST_F(ChannelPages, PortRowsRewrittenOnEditedRowOrOnAll) {
    for (const Layout* l : {&kLayouts[0], &kLayouts[2]}) {
        SCOPED_TRACE(l->cls);
        Bytes block = ListBlock(*l, l->id == 0xfb ? 3 : 250);
        // Channel 3 gets port 0, shown in row 2 * 3 + 2 = 8; in the long list channel 250 gets it
        // too, in row 249 * 3 + 2 = 749.
        block = Patched(block, l->first + 2 * l->size + l->portAt, Le16(0));
        if (l->id != 0xfb) block = Patched(block, l->first + 249 * l->size + l->portAt, Le16(0));
        ShowList(*l, block);
        // A name is edited, not a port, to see whether zero ports elsewhere are rewritten: 0xd8
        // turns them into 1, 0xfb leaves them.
        Type(3, u"Renamed");
        const bool all = l->id != 0xfb;
        EXPECT_EQ(Value(8), all ? u"1" : u"0");
        EXPECT_EQ(Value(5), u"5000");
        if (all) {
            EXPECT_EQ(Value(749), u"1");
        } else {
            // Even an edit of another port row leaves channel 3's zero alone in 0xfb.
            Type(2, u"7");
            EXPECT_EQ(Value(8), u"0");
        }
        Save();
        EXPECT_EQ(SavedBlock(l->id).at(l->first + 2 * l->size + l->portAt), all ? 1 : 0);
    }
}

TEST_F(ChannelPages, CountByteIsBoundedByTheRecordAndNeverWritten) {
    const Layout& l = kLayouts[0];
    // The count says 5, the record holds two entries.
    Bytes block = ListBlock(l, 2);
    // Cuts the 0xEE tail as well, so that the record ends exactly behind its second entry, at 5 +
    // 42 = 47 bytes.
    block.resize(l.first + 2 * l.size);
    block[4] = 5;
    block = Patched(block, l.first + l.size + l.portAt, Le16(0));
    ShowList(l, block);
    EXPECT_EQ(Rows(), 7);
    Type(5, u"0");
    EXPECT_EQ(Value(5), u"1");
    Save();
    // Port 0 became 1, while byte 4 still holds 5 although two entries were shown.
    EXPECT_EQ(Body(SavedBlock(0xfb)), Body(Patched(block, l.first + l.size + l.portAt, Le16(1))));

    block[4] = 0;
    ShowList(l, block);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(ChannelPages, ValueCellsAlternateByChannel) {
    const Layout& l = kLayouts[4];
    ShowList(l, ListBlock(l, 250));
    const auto path = dir / "channels.png";
    ASSERT_TRUE(qx::testkit::RenderToPng(Grid().m_hWnd, path.string()));
    for (int row = 1; row <= 12; ++row) {
        CRect rect;
        ASSERT_TRUE(Grid().GetCellRect(row, 1, &rect));
        // Rows 1 to 4 belong to channel 1 and are greenish, 5 to 8 to channel 2 and bluish, 9 to
        // 12 greenish again.
        const COLORREF expected = ((row - 1) / 4) % 2 == 0 ? RGB(225, 250, 225) : RGB(225, 225, 250);
        EXPECT_EQ(qx::testkit::PixelAt(Grid().m_hWnd, rect.right - 4, rect.top + 3), expected) << row;
        CRect label;
        ASSERT_TRUE(Grid().GetCellRect(row, 0, &label));
        EXPECT_NE(qx::testkit::PixelAt(Grid().m_hWnd, label.right - 4, label.top + 3), expected) << row;
    }
}

} // namespace iptvchannelpages_test
