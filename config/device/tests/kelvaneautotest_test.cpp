// The auto-test profile pages on files on disk: tables of profiles over
// the nine layouts, tests chosen and values typed as a user would, saved
// blocks compared byte for byte.
#include "copperpages.h"
#include "device_page_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelvaneautotest_test {

namespace {

using Bytes = std::vector<BYTE>;
using Labels = std::vector<std::u16string>;

// Offsets are in bytes from the start of the block, not from the fields at +4; length is the whole
// block. -1 means the layout has no such field. maskWidth is the number of bytes in one mask and
// size the number in one step record.
struct Layout {
    WORD id;
    int version, order, steps, size, name, notice, maskWidth, testMask, jackMasks, jacks, start, command,
        voltage, length;
};
// Kept in version order, because V indexes it. The rows can be checked by sum: 15 order entries of
// 2 bytes end where steps begins, and 15 step records end at name. Version 9: 6 + 30 = 0x24, and
// 0x24 + 15 * 82 = 0x4f2.
const Layout kLayouts[] = {
    {0x10f, 1, 5, 0x23, 8, 0x9b, -1, 2, 0xb4, 0xb6, 5, -1, 0xc5, -1, 0xc7},
    {0x110, 2, 5, 0x23, 9, 0xaa, -1, 2, 0xc3, 0xc5, 5, -1, 0xd3, -1, 0xd5},
    {0x114, 3, 5, 0x23, 10, 0xb9, -1, 2, 0xd2, 0xd4, 8, 0xe6, 0xe8, 0xea, 0xec},
    {0x118, 4, 5, 0x23, 10, 0xb9, -1, 2, 0xd2, 0xd4, 8, 0xe6, 0xe8, 0xea, 0xec},
    {0x11b, 5, 5, 0x23, 10, 0xb9, 0xd2, 2, 0x104, 0x106, 8, 0x118, 0x11a, 0x11c, 0x11e},
    {0x11e, 6, 5, 0x23, 11, 0xc8, 0xe1, 2, 0x113, 0x115, 8, 0x127, 0x129, 0x12b, 0x12d},
    {0x11f, 7, 6, 0x24, 11, 0xc9, 0xe2, 2, 0x114, 0x116, 8, 0x128, 0x12a, 0x12c, 0x12e},
    {0x138, 8, 6, 0x24, 11, 0xc9, 0xe2, 4, 0x114, 0x118, 8, 0x13a, 0x13c, 0x13e, 0x140},
    {0x139, 9, 6, 0x24, 82, 0x4f2, 0x50b, 4, 0x53d, 0x541, 8, 0x563, 0x565, 0x567, 0x569},
};
// Takes 1 to 9 without a check; version 9 is element 8.
const Layout& V(int version) {
    return kLayouts[version - 1];
}

// Kind codes as held in byte 0 of a step record. kFree marks a record without a test. Kinds 2 and
// 16 also occur in the tests, written there as plain numbers.
enum : BYTE { kR = 3, kIso = 4, kC = 5, kLcl = 6, kNext = 7, kRem = 8, kRSym = 11, kCSym = 12, kFree = 255 };

// A profile block's fields from +4: everything offered, the steps' kinds
// in records 0, 1, ... and the order list as given ({record, state}).
struct Profile {
    // A reference into the static table, so a copied Profile shares the layout but owns its bytes.
    // The tests rely on this: they copy p as expected and change the copy.
    const Layout& l;
    Bytes f;

    Profile(const Layout& layout, const std::vector<std::pair<BYTE, BYTE>>& order,
            const std::vector<BYTE>& kinds)
        : l(layout), f(size_t(layout.length - 4), 0) {
        // The block has 15 order entries whatever the test gives. An entry left out names its own
        // record with state 2, which is not offered; state 1 is a dedicated position and 0 a free
        // one.
        for (int e = 0; e < 15; ++e) {
            const auto [record, state] =
                e < int(order.size()) ? order[size_t(e)] : std::pair<BYTE, BYTE>{BYTE(e), 2};
            At(l.order + 2 * e) = record;
            At(l.order + 2 * e + 1) = state;
        }
        for (int s = 0; s < 15; ++s) {
            Step(s, 0) = s < int(kinds.size()) ? kinds[size_t(s)] : BYTE(kFree);
            Step(s, 3) = 100; // wait 100 ms
        }
        // All bits set offers every test on every jack; a test that wants less clears masks
        // afterwards.
        Fill(l.testMask, l.maskWidth, 0xff);
        Fill(l.jackMasks, l.maskWidth * l.jacks, 0xff);
        // Versions 1 and 2 lack the start and voltage masks, and their -1 would write ahead of the
        // vector.
        for (int mask : {l.start, l.command, l.voltage})
            if (mask >= 0) Fill(mask, 2, 0xff);
        // The loops above do not reach this byte: the version 1 jack masks end at 0xbf and the
        // command mask starts at 0xc5.
        if (l.version == 1) At(0xc4) = 0x3f;
        const std::string name = "Profile";
        // The name is padded with blanks to 24 characters. The field has 25 bytes, and the last
        // one stays zero.
        std::fill_n(f.begin() + (l.name - 4), 24, BYTE(' '));
        std::copy(name.begin(), name.end(), f.begin() + (l.name - 4));
    }
    // Turns a block offset into an index of f, so At(5) is f[1]. Offsets below 4 are not allowed,
    // -1 included.
    BYTE& At(int offset) { return f[size_t(offset - 4)]; }
    // Step 1, field 3 in version 9 is offset 0x24 + 82 + 3 = 121, thus f[117].
    BYTE& Step(int s, int field) { return At(l.steps + l.size * s + field); }
    void Fill(int offset, int n, BYTE value) { std::fill_n(f.begin() + (offset - 4), n, value); }
    // Low byte first: 0xF0000000 is stored as 00 00 00 F0.
    void Set32(int offset, DWORD v) {
        for (int i = 0; i < 4; ++i)
            At(offset + i) = BYTE(v >> (8 * i));
    }
    // Threshold record k of step s (layout 09): OK and FAIL values, prefix.
    void Record(int s, int k, DWORD ok, DWORD fail, BYTE prefix) {
        // Twelve bytes of step data come first, then records of 10 bytes: OK value, prefix, FAIL
        // value, prefix. With 82 bytes a step has room for k from 0 to 6; in the shorter layouts
        // this would run into the steps behind it.
        const int at = l.steps + l.size * s + 12 + 10 * k;
        Set32(at, ok);
        At(at + 4) = prefix;
        Set32(at + 5, fail);
        At(at + 9) = prefix;
    }
};

struct AutoTests : DevicePageFixture {
    void ShowProfile(const Profile& p) { Show(p.l.id, p.f); }
    Labels AllLabels() {
        Labels labels;
        for (int r = 1; r < Rows(); ++r)
            labels.push_back(Label(r));
        return labels;
    }
    // Gives the first row with this label. Row numbers move when a choice refills the grid, so
    // look a row up again after Choose.
    int RowOf(const std::u16string& label) {
        for (int r = 1; r < Rows(); ++r)
            if (Label(r) == label) return r;
        // Not fatal: the test goes on with row 0, so later failures may only follow from this one.
        ADD_FAILURE() << "no row";
        return 0;
    }
    // Text set in the cell's editor opened with F2 (for characters that do
    // not open it themselves), then Enter.
    void Edit(int row, const std::u16string& text) {
        // F2 acts on the focused cell, so the grid and then the cell must have the focus before
        // the key is sent.
        Grid().SetFocus();
        Grid().SetFocusCell(row, 1);
        qx::testkit::PressKey(VK_F2);
        HWND edit = qx::testkit::FindByClass(u"Edit", Grid().m_hWnd);
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextW(edit, text.c_str());
        qx::testkit::PressKey(VK_RETURN);
        qx::testkit::Pump();
    }
    // The fields after a save of the page (the saved file).
    Bytes Saved(const Profile& p) {
        // Read back from the file rather than the page, and starting at +4 like Profile::f, so the
        // two compare directly.
        Save();
        return SavedFields(p.l.id);
    }
};

// The rows ahead of the first position: one up to version 4, two in versions 5 and 6, three from
// version 7. Row 0 is not counted, so the first test row is this count plus 1.
Labels FixedRows(int version) {
    Labels rows{u"Profile name:"};
    if (version >= 5) rows.push_back(u"Notice:");
    if (version >= 7) rows.push_back(u"Kelvane HW:");
    return rows;
}

} // namespace

// A position's number counts the offered entries, while its kind comes from the record its entry
// names. Here positions 1, 2 and 3 are entries 0, 2 and 3, with records 0, 1 and 3.
TEST_F(AutoTests, PositionsFollowTheirOwnOrderEntries) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.version);
        // Entry 1 is not offered, so position 3 is entry 3, which is free
        // (entry 2 dedicated); entry 4 names record 20 and is not listed.
        Profile p(l, {{0, 1}, {5, 2}, {1, 1}, {3, 0}, {20, 1}}, {kR, kRem, kR, kR});
        ShowProfile(p);
        Labels expected = FixedRows(l.version);
        const Labels r = {u"1. Test:", u"1. Jack assignment:", u"1. Start function:",
                          u"1. Wait for the next test:"};
        expected.insert(expected.end(), r.begin(), r.end());
        if (l.version >= 2) expected.push_back(u"1. Susceptibility:");
        // Byte 11 of the step is 0 here, which leaves this single row. The threshold tests set it
        // to 1 and get rows for the values.
        if (l.version >= 9) expected.push_back(u"1. Threshold:");
        const Labels rem = {u"2. Test:", u"2. Jack assignment:", u"2. Wait for the next test:",
                            u"2. Command:", u"3. Test:"};
        expected.insert(expected.end(), rem.begin(), rem.end());
        EXPECT_EQ(AllLabels(), expected);
        const int fixed = int(FixedRows(l.version).size());
        EXPECT_EQ(Value(fixed + 1), u"R (Loop resistance measurement)");
        EXPECT_EQ(Value(fixed + 4), u"100 ms");
        EXPECT_EQ(Value(Rows() - 2), u"Exchange connect"); // command 0 shown and stored as 2
        // A free position behind a dedicated one is named from version 4 on and blank before.
        EXPECT_EQ(Value(Rows() - 1), l.version >= 4 ? u"Not dedicated" : u"");
        EXPECT_EQ(Grid().GetItemBkColour(fixed + 1, 1), RGB(225, 250, 225));
        EXPECT_EQ(Grid().GetItemBkColour(Rows() - 1, 1), RGB(225, 250, 225));
        EXPECT_EQ(Grid().GetItemBkColour(Rows() - 2, 1), RGB(225, 225, 250));
        EXPECT_EQ(Grid().GetItemBkColour(1, 1), CLR_DEFAULT);
        // Shown, not written: the command 0 shown as 2 and the kind of the
        // free position keep their bytes.
        {
            const Bytes saved = Saved(p);
            EXPECT_EQ(saved, p.f) << hcfg_page_bytes::Differences(saved, p.f);
        }
    }
}

// The list ends at the first free position: entry 1 is dedicated, yet no row of it appears.
TEST_F(AutoTests, PositionOneFreeShowsOnlyItsTestRow) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.version);
        Profile p(l, {{0, 0}, {1, 1}}, {kR, kR});
        ShowProfile(p);
        Labels expected = FixedRows(l.version);
        expected.push_back(u"1. Test:");
        EXPECT_EQ(AllLabels(), expected);
        // Blank in all versions, unlike a free position further down, and its list does not offer
        // "Not dedicated" either.
        EXPECT_EQ(Value(Rows() - 1), u"");
        const Labels entries = Entries(Rows() - 1);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), u"Not dedicated"), 0);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), u"Fast cable check"), l.version >= 8 ? 1 : 0);
        Save();
    }
}

TEST_F(AutoTests, ChoosingATestAtTheFreePositionWritesItsDefaults) {
    const struct {
        int version;
        const char16_t* test;
        BYTE kind, jack;
        WORD wait;
        int prefixRecords; // records whose prefixes become prefix
        BYTE prefix;
    } cases[] = {
        {9, u"C SYM (Capacitive symmetry)", kCSym, 3, 100, 5, 1},
        {9, u"I= (DC current measurement)", 2, 0, 100, 3, 3},
        {9, u"C (Capacitance measurement)", kC, 0, 100, 3, 1},
        {9, u"Rem. (Remote control of loop assistance)", kRem, 0, 1000, 0, 0},
        {9, u"NEXT (Near-end crosstalk @1 MHz)", kNext, 4, 100, 0, 0},
        {9, u"Fast cable check", 16, 3, 100, 0, 0},
        {8, u"Fast cable check", 16, 3, 100, 0, 0},
        {7, u"R SYM (Resistance symmetry)", kRSym, 3, 100, 0, 0},
        {1, u"LCL (Unbalance @1 MHz)", kLcl, 3, 100, 0, 0},
        {1, u"R SYM (Resistance symmetry)", kRSym, 0, 100, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        SCOPED_TRACE(int(c.kind));
        const Layout& l = V(c.version);
        // Entry 2 is free as well, so that position 3 can appear once position 2 has its test.
        Profile p(l, {{0, 1}, {1, 0}, {2, 0}}, {kR});
        // Values that differ from the defaults, so that a default the page fails to write is
        // noticed. The constructor's wait of 100 ms, for one, would hide it.
        p.Step(1, 1) = 7;
        p.Step(1, 2) = 1;
        p.Step(1, 3) = 0;
        ShowProfile(p);
        const int test = RowOf(u"2. Test:");
        ASSERT_TRUE(Choose(test, c.test));
        // The refill shows the new step and the next free position.
        EXPECT_EQ(Value(test), c.test);
        EXPECT_EQ(Label(Rows() - 1), u"3. Test:");
        Profile expected = p;
        expected.Step(1, 0) = c.kind;
        expected.Step(1, 1) = c.jack;
        expected.Step(1, 2) = 0;
        // The wait takes two bytes, low byte first: 1000 becomes E8 03.
        expected.Step(1, 3) = BYTE(c.wait);
        expected.Step(1, 4) = BYTE(c.wait >> 8);
        // The state byte of entry 1: order + 2 * 1 + 1.
        expected.At(l.order + 3) = 1;
        // The prefix stands behind both values of a record, at bytes 4 and 9. The values stay
        // zero, and with a count of 0 the records are not touched at all.
        for (int k = 0; k < c.prefixRecords; ++k) {
            expected.Step(1, 12 + 10 * k + 4) = c.prefix;
            expected.Step(1, 12 + 10 * k + 9) = c.prefix;
        }
        {
            const Bytes saved = Saved(p);
            EXPECT_EQ(saved, expected.f) << hcfg_page_bytes::Differences(saved, expected.f);
        }
    }
}

// Freeing position 2 also frees the records of positions 3 and 4, but their order entries keep
// state 1. They are no longer listed because the list ends at position 2. The other bytes of the
// freed records, such as the wait, stay.
TEST_F(AutoTests, NotDedicatedRemovesTheLaterSteps) {
    for (int version : {4, 9}) {
        SCOPED_TRACE(version);
        const Layout& l = V(version);
        Profile p(l, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {kR, kLcl, kLcl, kC});
        ShowProfile(p);
        ASSERT_TRUE(Choose(RowOf(u"2. Test:"), u"Not dedicated"));
        EXPECT_EQ(Label(Rows() - 1), u"2. Test:");
        EXPECT_EQ(Value(Rows() - 1), u"Not dedicated");
        Profile expected = p;
        expected.Step(1, 0) = expected.Step(2, 0) = expected.Step(3, 0) = kFree;
        expected.At(l.order + 3) = 0; // only the freed position's entry
        {
            const Bytes saved = Saved(p);
            EXPECT_EQ(saved, expected.f) << hcfg_page_bytes::Differences(saved, expected.f);
        }
    }
}

// Changing the kind of a dedicated step differs from filling a free one: no defaults are written.
// The wait of 5000 ms typed before and byte 6 of the former kind both survive.
TEST_F(AutoTests, AKindChangedInTheMiddleKeepsTheRowsItWasShownWith) {
    const Layout& l = V(6);
    Profile p(l, {{0, 1}, {1, 1}, {2, 1}}, {kRem, kRem, kIso});
    p.Step(1, 6) = 5; // Tone mode
    p.Step(2, 5) = 3; // 1000 MOhm
    ShowProfile(p);
    const int wait = RowOf(u"2. Wait for the next test:");
    Type(wait, u"50");
    EXPECT_EQ(Value(wait), u"100 ms");
    Type(wait, u"99999");
    EXPECT_EQ(Value(wait), u"5000 ms");
    ASSERT_TRUE(Choose(RowOf(u"2. Test:"), u"R (Loop resistance measurement)"));
    // Remote control has no start function row; the loop resistance measurement brings one in,
    // ahead of the wait.
    EXPECT_EQ(Label(RowOf(u"2. Start function:") + 1), u"2. Wait for the next test:");
    EXPECT_EQ(Value(RowOf(u"3. Iso-R measure limit:")), u"1000 MOhm");
    TypeRefused(RowOf(u"1. Wait for the next test:"), u"abc");
    EXPECT_EQ(Value(RowOf(u"1. Wait for the next test:")), u"100 ms");
    Profile expected = p;
    expected.Step(1, 0) = kR;
    // 5000 is 0x1388, stored as 88 13.
    expected.Step(1, 3) = BYTE(5000 & 0xff);
    expected.Step(1, 4) = BYTE(5000 >> 8);
    {
        const Bytes saved = Saved(p);
        EXPECT_EQ(saved, expected.f) << hcfg_page_bytes::Differences(saved, expected.f);
    }
}

// OK and FAIL of a record are tied together: typing one past the other pulls the other along. For
// R, FAIL must be at least OK; for Iso-R it is the reverse. The edits below build on each other,
// so their order matters.
TEST_F(AutoTests, ThresholdsAreLimitedAndCoupled) {
    const Layout& l = V(9);
    Profile p(l, {{0, 1}, {1, 1}, {2, 1}}, {kR, kIso, kRSym});
    for (int s = 0; s < 3; ++s)
        p.Step(s, 11) = 1;
    p.Record(0, 0, 10, 50, 7);
    p.Record(1, 0, 100, 50, 7);
    for (int k = 0; k < 7; ++k)
        p.Record(2, k, k == 6 ? 0xFFFFFFFE : 10, 20, 6);
    ShowProfile(p);
    const int rOk = RowOf(u"1. Threshold: R a1/T1 - b1/R1 OK  value:");
    EXPECT_EQ(Value(rOk), u"10 MOhm");
    EXPECT_EQ(Grid().GetItemBkColour(rOk, 1), RGB(245, 200, 200));
    EXPECT_EQ(Label(rOk + 2), u"1. Threshold: R a1/T1 - b1/R1 unit prefix:");

    // Cut to six digits, and FAIL follows from 50 to 999999. Typing -5 as FAIL then gives 0 and
    // takes OK down with it.
    Type(rOk, u"1234567");
    EXPECT_EQ(Value(rOk), u"999999 MOhm");
    EXPECT_EQ(Value(rOk + 1), u"999999 MOhm"); // FAIL may not lie below OK for R
    Type(rOk + 1, u"-5");
    EXPECT_EQ(Value(rOk + 1), u"0 MOhm");
    EXPECT_EQ(Value(rOk), u"0 MOhm");
    Type(rOk, u"*");
    EXPECT_EQ(Value(rOk + 1), u"*");
    Type(rOk, u"20");
    EXPECT_EQ(Value(rOk + 1), u"20 MOhm");
    // R does not take "#" and falls back to 0. FAIL stays at 20, since 0 is below it, which gives
    // the 0 and 20 expected in the file.
    Edit(rOk, u"#");
    EXPECT_EQ(Value(rOk), u"0 MOhm");

    const int isoFail = RowOf(u"2. Threshold: Iso-R a1/T1 - b1/R1 FAIL value:");
    Type(isoFail, u"200");
    EXPECT_EQ(Value(isoFail - 1), u"200 MOhm"); // FAIL may not lie above OK for Iso-R

    // Here "#" is a valid value. It goes into both OK and FAIL and is stored as 0xF0000000.
    const int abs = RowOf(u"3. Threshold: R sym delta R abs. OK  value:");
    Edit(abs, u"#");
    EXPECT_EQ(Value(abs), u"#");
    EXPECT_EQ(Value(abs + 1), u"#");
    for (const std::u16string& label : AllLabels()) // record 6 is absent
        EXPECT_EQ(label.find(u"WUmax"), std::u16string::npos);

    // Records 1 and 2 of R and Iso-R hold prefix 0, shown as M: not edited,
    // they keep it.
    Profile expected = p;
    expected.Record(0, 0, 0, 20, 7);
    expected.Record(1, 0, 200, 200, 7);
    expected.Record(2, 4, 0xF0000000, 0xF0000000, 6);
    {
        const Bytes saved = Saved(p);
        EXPECT_EQ(saved, expected.f) << hcfg_page_bytes::Differences(saved, expected.f);
    }
}

// A prefix code that does not suit the kind is replaced on display at once, but in the block only
// when a value of that record is edited.
TEST_F(AutoTests, PrefixesAreCorrectedWhenShownAndStoredWithAnEditedValue) {
    const Layout& l = V(9);
    Profile p(l, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {2, kC, kCSym, kLcl});
    for (int s = 0; s < 4; ++s)
        p.Step(s, 11) = 1;
    for (int k = 0; k < 6; ++k) {
        p.Record(0, k, 5, 6, 0);
        p.Record(1, k, 5, 6, 0);
        p.Record(2, k, 5, 6, 9);
        p.Record(3, k, 5, 6, 9);
    }
    ShowProfile(p);
    EXPECT_EQ(Value(RowOf(u"1. Threshold: I a1/T1 - b1/R1 OK  value:")), u"5 mA");
    EXPECT_EQ(Value(RowOf(u"2. Threshold: C b1/R1 - GND FAIL value:")), u"6 nF");
    EXPECT_EQ(Value(RowOf(u"3. Threshold: C sym delta C rel. OK  value:")), u"5 %"); // code 9: no prefix text
    EXPECT_EQ(Value(RowOf(u"4. Threshold: LCL a1/T1 - b1/R1 - GND OK  value:")), u"5 dB");
    {
        const Bytes saved = Saved(p); // a visit writes nothing
        EXPECT_EQ(saved, p.f) << hcfg_page_bytes::Differences(saved, p.f);
    }
    // An edited value is stored in the prefix its row showed; the records
    // not edited keep theirs.
    ShowProfile(p);
    // The new values keep OK below FAIL, so the partner value does not move and the prefix is the
    // one further change.
    Type(RowOf(u"1. Threshold: I a1/T1 - b1/R1 OK  value:"), u"4");
    Type(RowOf(u"2. Threshold: C b1/R1 - GND FAIL value:"), u"8");
    Type(RowOf(u"3. Threshold: C sym C ab / TR FAIL value:"), u"7");
    Profile expected = p;
    // Typing one value rewrites both prefix bytes of the record: 0 becomes 3 for the current, 0 or
    // 9 becomes 1 for the capacitances.
    expected.Record(0, 0, 4, 6, 3);
    expected.Record(1, 2, 5, 8, 1);
    expected.Record(2, 1, 5, 7, 1);
    {
        const Bytes saved = Saved(p);
        EXPECT_EQ(saved, expected.f) << hcfg_page_bytes::Differences(saved, expected.f);
    }
}

// The texts depend on version and kind: NEXT names wire pairs in versions 4 and 9, but version 3
// shows the a1/T1 notation for it. The number offered is the number of jacks whose mask allows the
// kind.
TEST_F(AutoTests, JackAssignmentsByNotationAndMask) {
    const struct {
        int version;
        BYTE kind, stored;
        // Bit j stands for jack j: 0xc0 takes out jacks 6 and 7 and leaves six of eight. The
        // stored jack 6 is then not offered; version 9 shows jack 5 instead, version 7 nothing.
        DWORD jackBitsOff; // masks of these jacks lack the kind's bit
        std::u16string shown;
        size_t offered;
    } cases[] = {
        {9, kNext, 1, 0, u"T1 - T2", 8},
        {4, kNext, 7, 0, u"T1 - R1 - R2", 8},
        {3, kNext, 1, 0, u"a1/T1 - GND", 8},
        {9, kR, 6, 0xc0, u"a1/T1 - opt.", 6}, // not offered: the last offered
        {7, kR, 6, 0xc0, u"", 6},
        {1, kR, 2, 0, u"b1/R1 - GND", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const Layout& l = V(c.version);
        Profile p(l, {{0, 1}}, {c.kind});
        p.Step(0, 1) = c.stored;
        for (int j = 0; j < l.jacks; ++j)
            if (c.jackBitsOff & (1u << j))
                std::fill_n(p.f.begin() + (l.jackMasks + l.maskWidth * j - 4), l.maskWidth, 0);
        ShowProfile(p);
        const int jack = RowOf(u"1. Jack assignment:");
        EXPECT_EQ(Value(jack), c.shown);
        EXPECT_EQ(Entries(jack).size(), c.offered);
        Save();
    }
}

// The name takes 24 characters in a field of 25 bytes, the notice 49 in 50. The marks 0x5a and
// 0x5b in the last bytes show that a cut text does not write past its limit.
TEST_F(AutoTests, NameAndNoticeAreCut) {
    const Layout& l = V(9);
    Profile p(l, {{0, 1}}, {kR});
    p.At(l.name + 24) = 0x5a;
    p.At(l.notice + 49) = 0x5b;
    ShowProfile(p);
    AnswerBox(IDOK);
    Type(1, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(Value(1), u"ABCDEFGHIJKLMNOPQRSTUVWX");
    AnswerBox(IDOK);
    Type(2, std::u16string(60, u'n'));
    EXPECT_EQ(Value(2), std::u16string(49, u'n'));
    Profile expected = p;
    const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWX";
    std::copy(name.begin(), name.end(), expected.f.begin() + (l.name - 4));
    std::fill_n(expected.f.begin() + (l.notice - 4), 49, BYTE('n'));
    {
        const Bytes saved = Saved(p);
        EXPECT_EQ(saved, expected.f) << hcfg_page_bytes::Differences(saved, expected.f);
    }
}

} // namespace kelvaneautotest_test
