// The wire type table pages on files on disk: one table of cases over the
// six block ids, edits typed and chosen as a user would, saved blocks
// compared byte for byte.
#include "copperpages.h"
#include "device_page_fixture.h"

#include <string>
#include <vector>

namespace copperwiretype_test {

namespace {

using Bytes = std::vector<BYTE>;

// One case per block id. The name comes last in an entry, so stride is name + field: 8 + 25 = 33
// for 0xdd. rows includes the header and equals firstRow + perEntry * entries, as in 1 + 6 * 20 =
// 121.
struct Layout {
    WORD id;
    int entries, first, stride, name, field, rows, perEntry, firstRow;
    bool comma; // 67,5 reads as 67.5
};
// Only 0xe2 starts its entries at byte 5 and their rows at 2, because byte 4 and grid row 1 belong
// to the selected profile.
const Layout kLayouts[] = {
    {0xe2, 10, 5, 18, 3, 15, 32, 3, 2, false}, {0xe5, 20, 4, 18, 3, 15, 61, 3, 1, false},
    {0xe8, 20, 4, 28, 3, 25, 61, 3, 1, true},  {0xe9, 20, 4, 32, 7, 25, 101, 5, 1, true},
    {0xdd, 20, 4, 33, 8, 25, 121, 6, 1, true}, {0x14f, 30, 4, 33, 8, 25, 181, 6, 1, true},
};

// The block's fields from +4: every entry VOP 6700 in VOP, named "Wire<n>"
// over blanks (the 25-byte names end in a zero byte).
Bytes Table(const Layout& l) {
    Bytes f(size_t(l.first - 4 + l.stride * l.entries), 0);
    for (int i = 0; i < l.entries; ++i) {
        const size_t e = size_t(l.first - 4 + l.stride * i);
        f[e] = BYTE(6700 & 0xff);
        f[e + 1] = BYTE(6700 >> 8);
        std::string name = "Wire" + std::to_string(i + 1);
        name.resize(size_t(l.field == 25 ? 24 : 15), ' ');
        std::copy(name.begin(), name.end(), f.begin() + long(e + size_t(l.name)));
    }
    return f;
}
// n counts from 1 as the labels do, and the result indexes the fields, which start at block offset
// 4: entry 2 of 0xe2 is at 5 - 4 + 18 = 19.
size_t Entry(const Layout& l, int n) {
    return size_t(l.first - 4 + l.stride * (n - 1));
}
WORD U16(const Bytes& f, size_t at) {
    return WORD(f[at] | f[at + 1] << 8);
}

struct CopperWireTypes : DevicePageFixture {
    // An entry opens with its velocity row, followed by the input type, and ends with the name.
    // Entry 2 of 0xdd begins at row 1 + 6 = 7.
    int VelocityRow(const Layout& l, int n) const { return l.firstRow + l.perEntry * (n - 1); }
};

} // namespace

TEST_F(CopperWireTypes, EveryLayoutShowsItsEntriesColoured) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.id);
        Bytes f = Table(l);
        // VOP is a share of the speed of light and V/2 is half the speed itself, so the same
        // stored 6700 shows as 0.67 * 299.79 / 2 = 100.4.
        f[Entry(l, 2) + 2] = 1; // entry 2 in V/2
        Show(l.id, f);
        ASSERT_EQ(Rows(), l.rows);
        EXPECT_EQ(Label(VelocityRow(l, 1)), u"1.  VOP:");
        EXPECT_EQ(Value(VelocityRow(l, 1)), u"67.0 %");
        EXPECT_EQ(Value(VelocityRow(l, 1) + 1), u"VOP");
        EXPECT_EQ(Label(VelocityRow(l, 2)), u"2.  V/2:");
        EXPECT_EQ(Value(VelocityRow(l, 2)), u"100.4 m/\u00b5s");
        EXPECT_EQ(Label(l.firstRow + l.perEntry - 1), u"1.  Profile name:");
        EXPECT_EQ(Value(l.firstRow + l.perEntry - 1), u"Wire1");
        // Builds "Wire10", "Wire20" or "Wire30", which works only while the entry counts are
        // multiples of ten below 100.
        const std::u16string last =
            std::u16string(u"Wire") + std::u16string(1, u'0' + char16_t(l.entries / 10)) + u"0";
        EXPECT_EQ(Value(l.rows - 1), last);
        EXPECT_EQ(Grid().GetItemBkColour(VelocityRow(l, 1), 1), RGB(225, 250, 225));
        EXPECT_EQ(Grid().GetItemBkColour(VelocityRow(l, 2) - 1, 1), RGB(225, 250, 225));
        EXPECT_EQ(Grid().GetItemBkColour(VelocityRow(l, 2), 1), RGB(225, 225, 250));
        if (l.firstRow == 2) {
            EXPECT_EQ(Label(1), u"Selected profile:");
            EXPECT_EQ(Value(1), u"Wire1          ");
            EXPECT_EQ(Grid().GetItemBkColour(1, 1), CLR_DEFAULT);
        }
    }
}

TEST_F(CopperWireTypes, VelocitiesAreClampedAndConvertedPerLayout) {
    struct Step {
        const char16_t* typed;
        bool halfVelocity;         // typed into an entry stored in V/2
        std::u16string shownComma; // where the layout reads a decimal comma
        std::u16string shownPlain;
    };
    // An edit is held between 30.0 % and 99.9 %; in V/2 the upper limit is 0.999 * 299.79 / 2 =
    // 149.7.
    const Step steps[] = {
        {u"120", false, u"99.9 %", u"99.9 %"},
        {u"10", false, u"30.0 %", u"30.0 %"},
        {u"160", true, u"149.7 m/\u00b5s", u"149.7 m/\u00b5s"},
        // "," is a decimal sign in every layout.
        {u"67,5", false, u"67.5 %", u"67.5 %"},
    };
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.id);
        for (const Step& s : steps) {
            SCOPED_TRACE(std::u16string(s.typed).size());
            Bytes f = Table(l);
            f[Entry(l, 1) + 2] = s.halfVelocity ? 1 : 0;
            Show(l.id, f);
            Type(VelocityRow(l, 1), s.typed);
            EXPECT_EQ(Value(VelocityRow(l, 1)), l.comma ? s.shownComma : s.shownPlain);
            Save();
        }
        // 67,5 is stored; the other entries keep theirs.
        Show(l.id, Table(l));
        Type(VelocityRow(l, 1), u"67,5");
        Save();
        // Velocities are stored in hundredths of a percent, so 67,5 becomes 6750. Comparing all
        // the fields also catches a write to a neighbouring entry.
        Bytes expected = Table(l);
        expected[Entry(l, 1)] = BYTE(6750 & 0xff);
        expected[Entry(l, 1) + 1] = BYTE(6750 >> 8);
        EXPECT_EQ(SavedFields(l.id), expected);
    }
}

// The stored value follows the rounded text: 100.4 * 2 / 299.79 is 0.6698, so 6700 becomes 6698.
// Back in VOP that shows as 67.0 % and is stored as 6700 again, which is why the saved block
// equals the first one.
TEST_F(CopperWireTypes, SwitchingTheInputTypeConvertsTheVelocity) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.id);
        Show(l.id, Table(l));
        const int v = VelocityRow(l, 2);
        ASSERT_TRUE(Choose(v + 1, u"V/2"));
        EXPECT_EQ(Label(v), u"2.  V/2:");
        EXPECT_EQ(Value(v), u"100.4 m/\u00b5s");
        EXPECT_EQ(U16(Fields(), Entry(l, 2)), 6698);
        EXPECT_EQ(Fields()[Entry(l, 2) + 2], 1);
        ASSERT_TRUE(Choose(v + 1, u"VOP"));
        EXPECT_EQ(Label(v), u"2.  VOP:");
        EXPECT_EQ(Value(v), u"67.0 %");
        Save();
        EXPECT_EQ(SavedFields(l.id), Table(l));
    }
}

// Showing a block must not correct it. Input type 2 gets the V/2 label but an empty choice, and
// 60000, far above the limit of an edit, shows as 6 * 299.79 / 2 = 899.4.
TEST_F(CopperWireTypes, UnknownInputTypeAndLargeVelocityKeepTheirBytes) {
    const Layout& l = kLayouts[4]; // 0xdd
    Bytes f = Table(l);
    f[Entry(l, 1) + 2] = 2;
    f[Entry(l, 2)] = BYTE(60000 & 0xff);
    f[Entry(l, 2) + 1] = BYTE(60000 >> 8);
    f[Entry(l, 2) + 2] = 1;
    f[Entry(l, 3)] = BYTE(6698 & 0xff); // shown 67.0 %, kept while untouched
    f[Entry(l, 3) + 1] = BYTE(6698 >> 8);
    Show(l.id, f);
    EXPECT_EQ(Label(1), u"1.  V/2:");
    EXPECT_EQ(Value(1), u"100.4 m/\u00b5s");
    EXPECT_EQ(Value(2), u"");
    EXPECT_EQ(Value(7), u"899.4 m/\u00b5s"); // 64 bits: no wrap
    // Only the name of entry 1 is edited, so its type 2 and the velocities 60000 and 6698 must
    // survive the save; writing back the shown 67.0 % would turn 6698 into 6700.
    Type(6, u"Cable one");
    Save();
    Bytes expected = f;
    std::string name = "Cable one";
    name.resize(24, ' ');
    std::copy(name.begin(), name.end(), expected.begin() + long(Entry(l, 1) + 8));
    EXPECT_EQ(SavedFields(l.id), expected);
}

// Resistance is stored in tenths whichever kind is shown. The loop resistance is twice the value,
// cut to whole units: 2 * 123.4 = 246.8 shows as 246. Choosing it sets the byte at +5 and leaves
// 1234 alone, so switching loses no tenths.
TEST_F(CopperWireTypes, ResistanceSwitchesToLoopResistance) {
    const Layout& l = kLayouts[4]; // 0xdd
    Bytes f = Table(l);
    f[Entry(l, 1) + 3] = BYTE(1234 & 0xff);
    f[Entry(l, 1) + 4] = BYTE(1234 >> 8);
    f[Entry(l, 1) + 6] = 80; // 8.0 pF/m: below the limit, kept while untouched
    Show(l.id, f);
    EXPECT_EQ(Label(3), u"1. Resistance:");
    EXPECT_EQ(Value(3), u"123.4 Ohm/km");
    EXPECT_EQ(Value(5), u"8.0 pF/m");
    ASSERT_TRUE(Choose(4, u"Loop resistance"));
    EXPECT_EQ(Label(3), u"1. Loop resistance:");
    // Shown as a fill shows the stored loop resistance: whole units.
    EXPECT_EQ(Value(3), u"246 Ohm/km");
    EXPECT_EQ(U16(Fields(), Entry(l, 1) + 3), 1234);
    EXPECT_EQ(Fields()[Entry(l, 1) + 5], 1);
    EXPECT_EQ(Fields()[Entry(l, 1) + 6], 80);
    Save();

    // Filled again: the loop resistance in whole units; an edit elsewhere
    // keeps its tenths, typing it stores what it shows.
    Show(l.id, SavedFields(l.id));
    EXPECT_EQ(Value(3), u"246 Ohm/km");
    Type(7, u"70");
    EXPECT_EQ(U16(Fields(), Entry(l, 1) + 3), 1234);
    // The edit is limited to 400 as a loop value, then halved and stored in tenths: 400 / 2 * 10 =
    // 2000.
    Type(3, u"1000");
    EXPECT_EQ(Value(3), u"400 Ohm/km");
    EXPECT_EQ(U16(Fields(), Entry(l, 1) + 3), 2000);
    Type(5, u"12,5");
    EXPECT_EQ(Value(5), u"30.0 pF/m");
    Type(11, u"55,5");
    EXPECT_EQ(Value(11), u"55.5 pF/m");
    EXPECT_EQ(U16(Fields(), Entry(l, 2) + 6), 555);
}

// Here the values are stored as shown, without tenths: the resistance at +3, limited to 300 in an
// edit, and the capacity at +5. A refused text leaves the cell's old value in place.
TEST_F(CopperWireTypes, WholeUnitResistanceAndCapacity) {
    const Layout& l = kLayouts[3]; // 0xe9
    Show(l.id, Table(l));
    EXPECT_EQ(Label(3), u"1. Resistance:");
    EXPECT_EQ(Value(3), u"0 Ohm/km");
    Type(3, u"350");
    EXPECT_EQ(Value(3), u"300 Ohm/km");
    // Whole units take no decimal sign.
    TypeRefused(4, u"40,7");
    EXPECT_EQ(Value(4), u"0 pF/m");
    Type(4, u"40");
    EXPECT_EQ(Value(4), u"40 pF/m");
    Save();
    Bytes expected = Table(l);
    expected[Entry(l, 1) + 3] = BYTE(300 & 0xff);
    expected[Entry(l, 1) + 4] = BYTE(300 >> 8);
    expected[Entry(l, 1) + 5] = 40;
    EXPECT_EQ(SavedFields(l.id), expected);
}

TEST_F(CopperWireTypes, LongNamesAreCutToTheirField) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.id);
        Bytes f = Table(l);
        // Entry 2's name ends in zero bytes: untouched, it stays so.
        std::fill(f.begin() + long(Entry(l, 2) + size_t(l.name) + 5),
                  f.begin() + long(Entry(l, 2) + size_t(l.name + l.field)), 0);
        Show(l.id, f);
        const int nameRow = l.firstRow + l.perEntry - 1;
        Type(nameRow, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
        Save();
        Bytes expected = f;
        // Thirty characters are typed. A 25-byte field takes 24 of them and a zero; a 15-byte
        // field takes 15 and has no closing zero.
        const std::string cut =
            l.field == 25 ? std::string("ABCDEFGHIJKLMNOPQRSTUVWX") + '\0' : std::string("ABCDEFGHIJKLMNO");
        std::copy(cut.begin(), cut.end(), expected.begin() + long(Entry(l, 1) + size_t(l.name)));
        EXPECT_EQ(SavedFields(l.id), expected);
    }
}

// The block holds the profile's place counted from 0, so 9 shows Wire10. Looking up the picked
// name would find entry 2 and store 1 instead of 6.
TEST_F(CopperWireTypes, PickedProfileOfEqualNamesIsStoredByItsPlace) {
    const Layout& l = kLayouts[0];
    Bytes f = Table(l);
    std::copy_n(f.begin() + long(Entry(l, 2) + 3), 15,
                f.begin() + long(Entry(l, 7) + 3)); // entry 7 named Wire2
    f[0] = 9;
    Show(l.id, f);
    EXPECT_EQ(Value(1), u"Wire10         ");
    ASSERT_TRUE(ChooseAt(1, 6)); // the second "Wire2"
    Save();
    f[0] = 6;
    EXPECT_EQ(SavedFields(l.id), f);
}

// Entry 2 starts at 33 and the fields stop after 37 bytes, which leaves its velocity, its type and
// one of two resistance bytes. A half field counts as absent: row 9 is empty and read-only. The
// grid keeps its full row count, and the saved block does not grow.
TEST_F(CopperWireTypes, ShortBlockShowsAbsentFields) {
    const Layout& l = kLayouts[5];
    Bytes f = Table(l);
    f.resize(Entry(l, 2) + 4); // entry 2 ends inside its resistance
    Show(l.id, f);
    ASSERT_EQ(Rows(), 181);
    EXPECT_EQ(Value(7), u"67.0 %");
    EXPECT_EQ(Value(9), u"");
    EXPECT_TRUE(Grid().GetItemState(9, 1) & GVIS_READONLY);
    Type(1, u"50");
    Save();
    f[Entry(l, 1)] = BYTE(5000 & 0xff);
    f[Entry(l, 1) + 1] = BYTE(5000 >> 8);
    EXPECT_EQ(SavedFields(l.id), f);
}

} // namespace copperwiretype_test
