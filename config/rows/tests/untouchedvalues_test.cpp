// Values a page cannot show back exactly, and corrections across fields:
// a visit keeps the stored bytes, an edit of the row stores what its save
// rule says, and an edit of another row leaves them alone.
#include "dialogpages.h"
#include "hcfg_page_fixture.h"
#include "offermarks.h"

namespace untouchedvalues_test {

using namespace hcfg_page_bytes;
using Bytes = std::vector<BYTE>;

struct UntouchedValues : HcfgPageFixture {
    // The block (a sub-block of container, or a main-table block with its
    // fields from +4 when container is 0) and more blocks in a file of its
    // own, its page shown (a grid page or one with its own template).
    void ShowBlock(WORD container, WORD id, const Bytes& payload,
                   const std::function<void(HcfgConfigBuilder&)>& more) {
        if (container) return ShowSubBlock(container, id, payload, more);
        WriteMainBlock(id, payload, more);
        OpenPage(id);
        ASSERT_NE(tree.m_pCurPage, nullptr);
    }
    int RowOf(std::u16string_view label) {
        for (int row = 1; row < Rows(); ++row)
            if (Label(row) == label) return row;
        // ASSERT macros cannot stand in a function that returns a value. The failure is recorded
        // here and 0, the header row, goes back, so the test fails whatever the edit then does.
        ADD_FAILURE() << "no row";
        return 0;
    }
};

namespace {

constexpr WORD kVirtualLine = 0xf9, kVoipProfile = 0xa0, kAccessProfile = 0xa5, kRfcProfile = 0x10d;

// Fields from +4 of a block of length blockLength with bytes at block offsets.
Bytes Fields(size_t blockLength, const Patches& at) {
    // The patches are laid on a whole block and its first four bytes cut afterwards, so callers
    // count offsets in the block: {4, {index}} becomes byte 0 of the result. blockLength must be
    // at least 4.
    const Bytes block = Patched(Bytes(blockLength, 0), at);
    return Bytes(block.begin() + 4, block.end());
}
Bytes Le16s(std::initializer_list<WORD> values) {
    Bytes out;
    for (WORD v : values) {
        const Bytes le = Le16(v);
        out.insert(out.end(), le.begin(), le.end());
    }
    return out;
}

// An auto-test profile of the first layout (0x10f): step 0 (R) at position
// 1, step 1 at position 2 whose order entry is free (state 0) though the
// step still holds a test, everything offered.
Bytes AutoTestProfile() {
    // 0xc7 is the length of the whole block. The order entries take offsets 5 to 0x22, the fifteen
    // steps of 8 bytes 0x23 to 0x9a, and the name starts at 0x9b.
    Bytes block(0xc7, 0);
    // An order entry is a step number and a state. The state of entry 1 is at 6 + 2 * 1 = 8, the
    // byte that must become 1 when a test is chosen at the free position.
    for (int e = 0; e < 15; ++e) {
        block[size_t(5 + 2 * e)] = BYTE(e);
        block[size_t(6 + 2 * e)] = e == 0 ? 1 : e == 1 ? 0 : 2;
    }
    for (int s = 0; s < 15; ++s) {
        const size_t step = 0x23 + 8 * size_t(s);
        block[step] = s < 2 ? 3 : 255;
        block[step + 3] = 100;
    }
    // Step 1 begins at 0x2b. Its 7, 1 and 0 differ from the 3, 0 and 100 expected after a new test
    // is chosen, so that case sees each of them replaced.
    const size_t step1 = 0x23 + 8;
    block[step1 + 1] = 7; // jack
    block[step1 + 2] = 1; // start
    block[step1 + 3] = 0; // wait
    std::fill_n(block.begin() + 0x9b, 24, BYTE(' '));
    std::fill_n(block.begin() + 0xb4, 2 + 10, BYTE(0xff)); // test and jack masks
    block[0xc4] = 0x3f;
    std::fill_n(block.begin() + 0xc5, 2, BYTE(0xff)); // commands
    return Bytes(block.begin() + 4, block.end());
}

// A cloud server profile (0x132) of an index and a name at 176 as given.
Bytes CloudProfile(BYTE index, const Bytes& name) {
    // The block has 201 bytes, so the name field from 176 has room for 25. With 24 given, the last
    // byte stays 0.
    return Fields(201, {{4, {index}}, {176, name}});
}
void ThreeCloudProfiles(HcfgConfigBuilder& b) {
    // Profiles 0 and 1 share a name and profile 2 has only zeros for one. A text could not tell
    // the first two apart, so the cases pick by position and expect that profile's index to be
    // stored.
    for (BYTE index = 0; index < 3; ++index) {
        const Bytes fields = CloudProfile(index, index < 2 ? Padded("Same", 24, ' ') : Bytes(24, 0));
        UntouchedValues::AddMainBlock(b, 0x132, fields);
    }
}

// RFC 2544 profiles 2 and 5 named, for a port selection by names.
void RfcNames(HcfgConfigBuilder& b) {
    // Profile 5 is added before profile 2. Choosing "Five" must store 0, which is neither its
    // number 5 nor its place by ascending number, 1.
    b.SubBlock(kRfcProfile, 5, 5, Padded("Five", 24));
    b.SubBlock(kRfcProfile, 2, 5, Padded("Two", 24));
}

} // namespace

// Each case writes a block, opens its page, makes one edit or none, and expects the saved file to
// differ from the original by the listed patches only. A visit lists none, so it fails as soon as
// a page writes back a value it could not show exactly.
TEST_F(UntouchedValues, VisitsKeepBytesAndEditsStoreTheRow) {
    HcfgOfferMarks::ResetAll();
    using Act = std::function<void(UntouchedValues&)>;
    // VPI 5 at offset 7, then the VCI 0x012C, which is 300, low byte first at 8 and 9. Typing a
    // VPI of 6 may change offset 7 only.
    const Bytes vci300 = {5, 0x2C, 0x01, 0, 251};
    // The minimum 300 is above the middle value 20. Typing 400 as the minimum must leave 20, 20,
    // 20: offsets 7 and 11 come down to the middle value, which stays as stored.
    const Bytes jitterOutOfOrder = Join({Le16(300), Le16(20), Le16(500)});
    // Seconds 255 at offset 7, minutes 5 at 8, repetitions 7 at 11. A typed 1:75 is 135 seconds
    // and must be stored as 15 seconds and 2 minutes.
    const Bytes duration255 = Layout(12, {{7, {255, 5}}, {11, {7}}});
    // Month 13 stands at offset 5. Typing 14 must store 12, while the other four bytes stay as
    // they are.
    const Bytes date = {26, 13, 0, 10, 75};
    // Printer HP, sequence 1 of length 12 holding 1 to 8.
    const Bytes printer = Fields(86, {{5, {12, 1, 2, 3, 4, 5, 6, 7, 8}}});
    // Firmware update: a server of 80 characters without a NUL; a user name
    // "ab" with bytes behind its NUL.
    const Bytes firmware =
        Fields(176, {{4, {1}}, {5, Bytes(80, 's')}, {85, Join({Padded("ab", 3), Bytes(47, 'x')})}});
    // The name fills all 25 bytes up to the block's end. The edit writes 24 of them, "cd" and
    // blanks, so the z at offset 200 must survive.
    const Bytes cloudName = CloudProfile(0, Join({Padded("ab", 3), Bytes(22, 'z')}));
    const Bytes port30 = Join({{30, 1, 1, 1}, Bytes(36, 0)});
    // A star typed over the number 30 stores 253. Typing "*x" over the stored 252 expects no
    // patch, so a star that was there already is not rewritten as 253. A typed 4.5 is stored in
    // tenths, as 45.
    const Bytes stars = {252, 30, 0xFE, 0xFF};
    // Ten entries of two bytes from offset 4. Setting entry 1 to "Not used" writes 255, 0 at
    // offsets 6 and 7 and must not touch the 4, 1 of entry 0.
    const Bytes providers = {4, 1, 1, 1, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0};
    // Rated values: value 4 (ATM bit rate down) 1000, value 5 2000.
    const Bytes rated = Le16s({50, 100,    0xFFE7, 20, 1000, 2000, 2000, 3000, 4000, 5000, 6000,
                               60, 0xFFFF, 10,     30, 500,  500,  600,  700,  800,  900,  1000});
    // Left empty on purpose: the loop tests for it, because calling an empty std::function throws.
    const Act visit;
    const struct {
        const char* name;
        WORD container, id;
        Bytes payload; // from block offset 7, or a main-table block's fields from +4
        std::function<void(HcfgConfigBuilder&)> more;
        Act act; // none: a visit
        // Counted from the block's start: payload byte 0 is offset 7 in a sub-block, 4 in a
        // main-table block. Rated value 4 is at 7 + 2 * 4 = 15; typing 1500 there patches four
        // bytes, because value 5 takes the same number and loses its 2000.
        Patches patches;
    } cases[] = {
        {"a VCI above 255, visited", kVirtualLine, 0x02, vci300, {}, visit, {}},
        {"a VCI above 255 while the VPI is edited",
         kVirtualLine,
         0x02,
         vci300,
         {},
         [](UntouchedValues& t) { t.Type(1, u"6"); },
         {{7, {6}}}},
        {"the VCI edited",
         kVirtualLine,
         0x02,
         vci300,
         {},
         [](UntouchedValues& t) { t.Type(2, u"200"); },
         {{8, Le16(200)}}},
        {"a jitter buffer out of order, visited", kVoipProfile, 0x1a, jitterOutOfOrder, {}, visit, {}},
        {"a jitter buffer out of order, its minimum edited",
         kVoipProfile,
         0x1a,
         jitterOutOfOrder,
         {},
         [](UntouchedValues& t) { t.Type(1, u"400"); },
         {{7, Le16(20)}, {11, Le16(20)}}},
        {"a duration of 255 s, visited", kRfcProfile, 0x03, duration255, {}, visit, {}},
        {"a duration of 255 s while the repetitions are edited",
         kRfcProfile,
         0x03,
         duration255,
         {},
         [](UntouchedValues& t) { t.Type(2, u"9"); },
         {{11, {9}}}},
        {"a duration of 255 s edited",
         kRfcProfile,
         0x03,
         duration255,
         {},
         [](UntouchedValues& t) { t.Type(1, u"1:75"); },
         {{7, {15, 2}}}},
        {"trace mode 0, visited", 0, 0xcc, {0}, {}, visit, {}},
        {"trace mode 0 edited",
         0,
         0xcc,
         {0},
         {},
         [](UntouchedValues& t) { ASSERT_TRUE(t.Choose(1, u"Always on")); },
         {{4, {1}}}},
        {"a date out of range, visited", 0, 0xc3, date, {}, visit, {}},
        {"a date out of range, its month edited",
         0,
         0xc3,
         date,
         {},
         [](UntouchedValues& t) { t.TypeInControl(CHlxDate2::IDC_MONTH, u"14"); },
         {{5, {12}}}},
        {"a printer sequence of length 12, visited", 0, 0xc5, printer, {}, visit, {}},
        {"a printer sequence of length 12 while another is edited",
         0,
         0xc5,
         printer,
         {},
         [](UntouchedValues& t) { t.TypeInControl(CHlxPrinter::ByteControlId(1, 0), u"27"); },
         {{14, {1, 27}}}},
        {"a printer sequence of length 12 edited",
         0,
         0xc5,
         printer,
         {},
         [](UntouchedValues& t) { t.TypeInControl(CHlxPrinter::ByteControlId(0, 1), u"20"); },
         {{5, {8}}, {7, {20}}}},
        {"an auto-test step at a free position, visited", 0, 0x10f, AutoTestProfile(), {}, visit, {}},
        {"an auto-test step at a free position while the name is edited",
         0,
         0x10f,
         AutoTestProfile(),
         {},
         [](UntouchedValues& t) { t.Type(1, u"Lab"); },
         {{0x9b, Padded("Lab", 24, ' ')}}},
        {"a test chosen at the free position",
         0,
         0x10f,
         AutoTestProfile(),
         {},
         [](UntouchedValues& t) { ASSERT_TRUE(t.Choose(t.RowOf(u"2. Test:"), u"LCL (Unbalance @1 MHz)")); },
         {{0x2b, {6, 3, 0, 100, 0}}, {8, {1}}}},
        {"texts without a NUL and bytes behind a NUL, visited", 0, 0x122, firmware, {}, visit, {}},
        {"a text without a NUL edited",
         0,
         0x122,
         firmware,
         {},
         [](UntouchedValues& t) { t.Type(2, u"host"); },
         {{5, Padded("host", 5)}}},
        {"a text with bytes behind its NUL edited",
         0,
         0x122,
         firmware,
         {},
         [](UntouchedValues& t) { t.Type(3, u"cd"); },
         {{85, Padded("cd", 3)}}},
        {"a name with bytes behind its NUL, visited", 0, 0x132, cloudName, {}, visit, {}},
        {"a name with bytes behind its NUL edited",
         0,
         0x132,
         cloudName,
         {},
         [](UntouchedValues& t) { t.Type(t.RowOf(u"Profile name:"), u"cd"); },
         {{176, Padded("cd", 24, ' ')}}},
        {"a port's profile without an entry, visited", kAccessProfile, 0x86, port30, RfcNames, visit, {}},
        {"a port's profile without an entry edited",
         kAccessProfile,
         0x86,
         port30,
         RfcNames,
         [](UntouchedValues& t) { ASSERT_TRUE(t.Choose(1, u"Five")); },
         {{7, {0}}}}, // by its place in the list
        {"the first of equal names, visited", 0, 0x130, {0, 1}, ThreeCloudProfiles, visit, {}},
        {"the second of equal names picked",
         0,
         0x130,
         {0, 1},
         ThreeCloudProfiles,
         [](UntouchedValues& t) { ASSERT_TRUE(t.ChooseAt(2, 1)); },
         {{4, {1}}}},
        {"an empty name, visited", 0, 0x130, {2, 1}, ThreeCloudProfiles, visit, {}},
        {"an empty name picked",
         0,
         0x130,
         {1, 1},
         ThreeCloudProfiles,
         [](UntouchedValues& t) { ASSERT_TRUE(t.ChooseAt(2, 2)); },
         {{4, {2}}}},
        {"star values above the marker, visited", kVoipProfile, 0x26, stars, {}, visit, {}},
        {"star values while the jitter is edited",
         kVoipProfile,
         0x26,
         stars,
         {},
         [](UntouchedValues& t) { t.Type(2, u"40"); },
         {{8, {40}}}},
        {"a star MOS edited",
         kVoipProfile,
         0x26,
         stars,
         {},
         [](UntouchedValues& t) { t.Type(1, u"4.5"); },
         {{7, {45}}}},
        {"a star typed over a star keeps the stored value",
         kVoipProfile,
         0x26,
         stars,
         {},
         [](UntouchedValues& t) { t.Type(1, u"*x"); },
         {}},
        {"a star typed into a number",
         kVoipProfile,
         0x26,
         {30, 30, 10, 0},
         {},
         [](UntouchedValues& t) { t.Type(1, u"*"); },
         {{7, {253}}}},
        {"provider entry 0 not manual, visited", 0, 0x12b, providers, {}, visit, {}},
        {"provider entry 0 not manual while entry 1 is edited",
         0,
         0x12b,
         providers,
         {},
         [](UntouchedValues& t) { ASSERT_TRUE(t.Choose(2, u"Not used")); },
         {{6, {255, 0}}}},
        {"value 5 apart from value 4, visited", kAccessProfile, 0x05, rated, {}, visit, {}},
        {"value 5 apart from value 4 while another value is edited",
         kAccessProfile,
         0x05,
         rated,
         {},
         [](UntouchedValues& t) { t.Type(1, u"60"); },
         {{7, Le16(60)}}},
        {"value 4 edited",
         kAccessProfile,
         0x05,
         rated,
         {},
         [](UntouchedValues& t) { t.Type(5, u"1500"); },
         {{15, Le16s({1500, 1500})}}},
        {"a type-of-service count past a short block, visited", kVoipProfile, 0x10, {1}, {}, visit, {}},
        {"a type-of-service byte typed into a short block",
         kVoipProfile,
         0x10,
         {1},
         {},
         [](UntouchedValues& t) { t.Type(1, u"B8"); },
         {{7, {0}}}},
    };
    // The last cases use a block that ends right behind its count of 1: the typed B8 has no byte
    // to go to, and the count must become 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBlock(c.container, c.id, c.payload, c.more);
        // A main-table block has no second id, so its own id moves to the first place and -1 fills
        // the second.
        ExpectEditSaved(
            [&] {
                if (c.act) c.act(*this);
            },
            {}, c.patches, c.container ? c.container : c.id, c.container ? c.id : -1);
    }
}

} // namespace untouchedvalues_test
