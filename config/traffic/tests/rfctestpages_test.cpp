// The RFC 2544 test and profile-name pages in the editor's tree on files on
// disk: every sub-block opens its page with its rows, and edits typed or
// chosen in the grid are limited as a user sees them and reach the file
// byte for byte.
#include "hcfg_page_fixture.h"
#include "rfctestpages.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rfctestpages_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Lines = HcfgLines;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Patched;
using hcfg_page_bytes::Patches;
// Sub-blocks of this profile are the ones shown and read back in the tests below.
constexpr WORD kRfcProfile = 0x10D;

// The payload of a block ending at end, with fields given by their block
// offsets. Bytes 9 and 10, which no page shows, hold a pattern that must
// survive every save.
Bytes Layout(size_t end, const Patches& fields) {
    // The pattern covers bytes 9 and 10, so end has to be at least 11. A case's own fields follow
    // it in the list and start at 7 or from 11 on, which leaves the pattern intact.
    Patches all = {{9, {0xA9, 0x5A}}};
    all.insert(all.end(), fields.begin(), fields.end());
    return hcfg_page_bytes::Layout(end, all);
}
// Names are filled up with blanks, not zeros, as the page is expected to write them.
Bytes Padded(const std::string& text, size_t n) {
    return hcfg_page_bytes::Padded(text, n, ' ');
}

// Eight u32 from first on, each step higher.
Bytes Series(DWORD first, DWORD step) {
    // Series(500, 250) gives 500, 750 and so on up to 2250; a step of 0 gives eight equal values.
    // The result is 32 bytes, one little-endian u32 for each frame.
    Bytes out;
    for (DWORD i = 0; i < 8; ++i) {
        const Bytes v = Le32(first + i * step);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}
// The label must hold one %d, which receives the number counted from 1, so values[0] belongs to
// "frame 1".
Lines Numbered(const char16_t* label, const std::vector<std::u16string>& values) {
    Lines out;
    for (size_t i = 0; i < values.size(); ++i) {
        CString text;
        text.Format(label, int(i) + 1);
        out.emplace_back(std::u16string(static_cast<LPCWSTR>(text), size_t(text.GetLength())), values[i]);
    }
    return out;
}
Lines Join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct RfcPages : HcfgPageFixture {
    // One file holding the sub-block (profile 0); the tree built anew; its page shown.
    void Show(WORD subId, const Bytes& payload) { ShowSubBlock(kRfcProfile, subId, payload); }
    // The result begins with the 7-byte block header, whereas Show takes the payload without it.
    // Payload byte 0 is therefore found at index 7 here.
    Bytes Saved(WORD subId) { return SavedBlock(kRfcProfile, subId); }
};

// The texts for Series(1000, 1000): rates are stored in thousandths of a Mbit/s, so 1000 is shown
// as 1.000.
const std::vector<std::u16string> kRates1To8 = {u"1.000 Mbit/s", u"2.000 Mbit/s", u"3.000 Mbit/s",
                                                u"4.000 Mbit/s", u"5.000 Mbit/s", u"6.000 Mbit/s",
                                                u"7.000 Mbit/s", u"8.000 Mbit/s"};

// Each case pairs stored bytes with the rows they must produce. A duration is stored as seconds,
// then minutes, so {30, 2} reads 02:30. Percentages are hundredths: 1050 reads "10 %" on a page of
// whole percents, and 150 reads "1.50 %" on one with decimals. The absolute 1500 of sub id 0x04
// reads "1.5 Mbit/s", while 2500 in 0x0a reads "2.500 Mbit/s". Bytes a case does not name are zero
// and show the first choice, such as "Relative".
const std::vector<HcfgPageCase>& EveryPage() {
    static const std::vector<HcfgPageCase> cases = {
        {0x04,
         "CRfcFrameLoss",
         Layout(26, {{7, {30, 2}},
                     {11, {1}},
                     {12, Le32(1500)},
                     {16, Le16(1050)},
                     {20, Le32(100000)},
                     {24, Le16(5000)}}),
         {{u"Duration [mm:ss]:", u"02:30"},
          {u"Step width value type:", u"Absolute"},
          {u"Step width relative:", u"10 %"},
          {u"Step width absolute:", u"1.5 Mbit/s"},
          {u"Get max. data rate from:", u"Common data rate"},
          {u"User def. max. data rate value type:", u"Relative"},
          {u"User def. max. data rate relative:", u"50 %"},
          {u"User def. max. data rate absolute:", u"100.0 Mbit/s"}}},
        {0x0a, "CRfcFrameLoss02",
         Layout(63, {{7, {5, 0}},
                     {12, Le32(2500)},
                     {16, Le16(1000)},
                     {18, {2}},
                     {26, {1}},
                     {27, Le32(0xFFFFFFFD)},
                     {31, Series(1000, 1000)}}),
         Join({{{u"Duration [mm:ss]:", u"00:05"},
                {u"Step width value type:", u"Relative"},
                {u"Step width relative:", u"10 %"},
                {u"Step width absolute:", u"2.500 Mbit/s"},
                {u"Get max. data rate from:", u"User def. per frame"}},
               Numbered(u"Test data rate frame %d:", kRates1To8),
               {{u"Use threshold:", u"Yes"}, {u"Threshold value (* = not used):", u"*"}}})},
        {0x0f,
         "CRfcFrameLoss03",
         Layout(20, {{7, {0, 90}}, {12, Le32(100000)}, {16, Le16(100)}, {18, {1, 1}}}),
         {{u"Duration [mm:ss]:", u"90:00"},
          {u"Step width value type:", u"Relative"},
          {u"Step width relative:", u"1 %"},
          {u"Step width absolute:", u"100.000 Mbit/s"},
          {u"Threshold shortfall behavior:", u"Skip frame"},
          {u"Pause frame behavior:", u"Accept"}}},
        {0x03,
         "CRfcLatency",
         Layout(12, {{7, {1, 0}}, {11, {3}}}),
         {{u"Duration [mm:ss]:", u"00:01"}, {u"Repetitions:", u"3"}}},
        {0x09, "CRfcLatency02",
         Layout(89, {{7, {0, 1}},
                     {11, {50}},
                     {12, {1, 1}},
                     {14, Le32(12345)},
                     {18, Le16(2500)},
                     {20, {1}},
                     {25, Series(500, 250)}}),
         Join({{{u"Duration [mm:ss]:", u"01:00"},
                {u"Repetitions:", u"50"},
                {u"Get max. data rate from:", u"User def. for all frames"},
                {u"Max. data rate value type:", u"Absolute"},
                {u"Max. data rate relative:", u"25 %"},
                {u"Max. data rate absolute:", u"12.345 Mbit/s"},
                {u"Get threshold type:", u"Per frame"}},
               Numbered(u"Threshold value frame %d (* = not used):",
                        {u"0.500 ms", u"0.750 ms", u"1.000 ms", u"1.250 ms", u"1.500 ms", u"1.750 ms",
                         u"2.000 ms", u"2.250 ms"})})},
        {0x0e,
         "CRfcLatency03",
         Layout(13, {{7, {9, 9}}, {11, {1}}}),
         {{u"Duration [mm:ss]:", u"09:09"}, {u"Repetitions:", u"1"}, {u"Pause frame behavior:", u"Discard"}}},
        {0x02,
         "CRfcThroughPut",
         Layout(26, {{7, {0, 3}}, {12, Le32(1234)}, {16, Le16(150)}, {18, {1, 1}}, {24, Le16(10000)}}),
         {{u"Duration [mm:ss]:", u"03:00"},
          {u"Result accuracy value type:", u"Relative"},
          {u"Result accuracy relative:", u"1.50 %"},
          {u"Result accuracy absolute:", u"1.2 Mbit/s"},
          {u"Get max. data rate from:", u"User def. for all frames"},
          {u"User def. max. data rate value type:", u"Absolute"},
          {u"User def. max. data rate relative:", u"100.00 %"},
          {u"User def. max. data rate absolute:", u"0.0 Mbit/s"}}},
        {0x08,
         "CRfcThroughPut02",
         Layout(63, {{7, {10, 0}}, {11, {1}}, {16, Le16(1000)}, {27, Le32(0xFFFFFFFD)}}),
         {{u"Duration [mm:ss]:", u"00:10"},
          {u"Result accuracy value type:", u"Absolute"},
          {u"Result accuracy relative:", u"10.00 %"},
          {u"Result accuracy absolute:", u"0.000 Mbit/s"},
          {u"Get max. data rate from:", u"Common data rate"},
          {u"User def. max. data rate value type:", u"Relative"},
          {u"User def. max. data rate relative:", u"0.00 %"},
          {u"User def. max. data rate absolute:", u"0.000 Mbit/s"},
          {u"Get threshold type:", u"For all frames"},
          {u"Threshold value (* = not used):", u"*"}}},
        {0x0d,
         "CRfcThroughPut03",
         Layout(20, {{7, {1, 1}}, {12, Le32(999)}, {18, {0, 1}}}),
         {{u"Duration [mm:ss]:", u"01:01"},
          {u"Result accuracy value type:", u"Relative"},
          {u"Result accuracy relative:", u"0.00 %"},
          {u"Result accuracy absolute:", u"0.999 Mbit/s"},
          {u"Threshold shortfall behavior:", u"Continue frame"},
          {u"Pause frame behavior:", u"Accept"}}},
        {0x18,
         "CRfcThroughPut04",
         Layout(21, {{7, {1, 1}}, {18, {1, 1, 0}}}),
         {{u"Duration [mm:ss]:", u"01:01"},
          {u"Result accuracy value type:", u"Relative"},
          {u"Result accuracy relative:", u"0.00 %"},
          {u"Result accuracy absolute:", u"0.000 Mbit/s"},
          {u"Test method:", u"Optimised (fast)"},
          {u"Threshold shortfall behavior:", u"Skip frame"},
          {u"Pause frame behavior:", u"Discard"}}},
        {0x1a,
         "CRfcThroughPut05",
         Layout(22, {{7, {1, 1}}, {18, {0, 3, 1, 1}}}),
         {{u"Duration [mm:ss]:", u"01:01"},
          {u"Result accuracy value type:", u"Relative"},
          {u"Result accuracy relative:", u"0.00 %"},
          {u"Result accuracy absolute:", u"0.000 Mbit/s"},
          {u"Test method:", u"Standard"},
          {u"Optimized procedure:", u"Abort test"},
          {u"Threshold shortfall behavior:", u"Skip frame"},
          {u"Pause frame behavior:", u"Accept"}}},
        {0x05, "CRfcProfileName", Padded("Lab profile", 24), {{u"Profile name:", u"Lab profile"}}},
    };
    return cases;
}

} // namespace

TEST_F(RfcPages, EveryBlockOpensItsPageWithItsRowsAndSavesUnchanged) {
    // Twelve sub ids open twelve different page classes, so a case added to or taken from the
    // table changes this number.
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(kRfcProfile, EveryPage()), 12u);
}

// What a user does on a page, what the grid shows after it, and the block
// as the file holds it after Save.
struct EditCase {
    const char* name;
    WORD subId;
    // Given without the block header, while the offsets in patches count from the start of the
    // block, 7 higher.
    Bytes payload;
    // Runs while the page is shown and may make checks of its own between the edits, since a later
    // edit can hide what an earlier one left.
    std::function<void(RfcPages&)> act;
    Lines shown; // after the edit; empty: not checked
    // The fields expected to differ from the block before the edit, by block offset. An empty list
    // demands that the edit changes no byte.
    Patches patches;
};

TEST_F(RfcPages, EditsAreLimitedAndReachTheFile) {
    // 1050 is not a whole percent and 1234 not a whole tenth. Both lose digits when shown, which
    // reveals a save that rebuilds untouched fields from their text.
    const Bytes frameLoss = Layout(26, {{16, Le16(1050)}, {12, Le32(1234)}});
    // Source 1 at 18 means one rate for all frames, so the page opens with the relative value from
    // 24, 30 %. The eight rates at 31 are in the block but have no rows yet.
    const Bytes frameLoss02 = Layout(63, {{18, {1}}, {24, Le16(3000)}, {31, Series(1000, 1000)}});
    // The common threshold at 21 is a marker shown as a star, and the eight thresholds per frame
    // at 25 are all 100, so each edited one stands out.
    const Bytes latency02 = Layout(89, {{12, {1}}, {21, Le32(0xFFFFFFFB)}, {25, Series(100, 0)}});
    const Bytes throughPut = Layout(26, {});
    // Builds one case for a typed duration. The start value 05:05 differs from the results
    // expected below, so the stored block must change with each text.
    const auto durations = [](std::u16string typed, std::u16string shown, BYTE seconds, BYTE minutes) {
        return EditCase{"duration",
                        0x03,
                        Layout(12, {{7, {5, 5}}, {11, {7}}}),
                        [typed, shown](RfcPages& t) {
                            const Bytes before = t.PageBlock();
                            t.Type(1, typed);
                            EXPECT_EQ(t.Value(1), shown);
                            EXPECT_NE(t.PageBlock(), before); // stored at once
                        },
                        {},
                        {{7, {seconds, minutes}}}};
    };
    // Surplus seconds carry over: 1:75 is 60 + 75 = 135 seconds, shown as 02:15. The range runs
    // from 00:01 to 90:00, so 90:01 and 0:00 move to its ends. A text without a colon gives
    // seconds, yet 130 becomes 00:13 and not 02:10.
    const std::vector<EditCase> cases = {
        durations(u"90:01", u"90:00", 0, 90),
        durations(u"0:00", u"00:01", 1, 0),
        durations(u"1:75", u"02:15", 15, 2),
        durations(u"7", u"00:07", 7, 0),
        durations(u"130", u"00:13", 13, 0),
        durations(u"99999999:00", u"90:00", 0, 90), // minutes past the integers clamp too
        {"repetitions",
         0x03,
         Layout(12, {{11, {7}}}),
         [](RfcPages& t) {
             // The lower limit is checked in the grid, the upper one through the shown lines and
             // the file, where 99 has become 50. The duration of zero in the payload stays 00:00,
             // as limits apply to what is typed.
             t.Type(2, u"0");
             EXPECT_EQ(t.Value(2), u"1");
             t.Type(2, u"99");
         },
         {{u"Duration [mm:ss]:", u"00:00"}, {u"Repetitions:", u"50"}},
         {{11, {50}}}},
        {"frame loss absolute and relative limited and stored at once",
         0x04,
         frameLoss,
         [](RfcPages& t) {
             const Bytes before = t.PageBlock();
             // This page works in tenths of a Mbit/s, so 0.05 is raised to 0.1, stored as 100. On
             // pages with three decimals the smallest step is 0.001.
             t.Type(4, u"0.05");
             EXPECT_EQ(t.Value(4), u"0.1 Mbit/s");
             EXPECT_NE(t.PageBlock(), before); // stored at once
             t.Type(7, u"150");
             EXPECT_EQ(t.Value(7), u"100 %");
             // 10000 is 0x2710, and its low byte comes first in the block. The value is looked up
             // before Save to show that the page has stored it.
             EXPECT_EQ(t.PageBlock()[24], 0x10); // 10000
         },
         {},
         // The untouched relative 1050 (shown "10 %") keeps its bytes.
         {{12, Le32(100)}, {16, Le16(1050)}, {24, Le16(10000)}}},
        {"frame loss relative star and comma",
         0x04,
         frameLoss,
         [](RfcPages& t) {
             // A relative value has no "not used" marker, so a star becomes the lowest percentage,
             // 1 %, stored as 100.
             t.Type(3, u"*");
             EXPECT_EQ(t.Value(3), u"1 %");
             t.Type(8, u"2,5");
         },
         {},
         {{16, Le16(100)}, {20, Le32(2500)}}},
        {"frame loss 02 takes whole percents and decimal rates",
         0x0a,
         frameLoss02,
         [](RfcPages& t) {
             t.TypeRefused(3, u"50.5"); // a whole percent takes no decimal sign
             t.Type(3, u"50");
             EXPECT_EQ(t.Value(3), u"50 %");
             // Row 10 is the threshold value as long as one rate applies to all frames; with a
             // rate per frame the same field would be in row 15.
             t.Type(10, u"1,5");
             EXPECT_EQ(t.Value(10), u"1.500 Mbit/s");
         },
         {},
         {{16, Le16(5000)}, {27, Le32(1500)}}},
        {"frame loss 02 per-frame rates come and go with the source",
         0x0a,
         frameLoss02,
         [](RfcPages& t) {
             // Five common rows, three for the maximum rate and two for the threshold make ten,
             // plus the header. With "User def. per frame" eight rates replace the three rows,
             // which gives 16.
             EXPECT_EQ(t.Rows(), 11);
             EXPECT_EQ(t.Value(7), u"30 %");
             ASSERT_TRUE(t.Choose(5, u"User def. per frame"));
             EXPECT_EQ(t.Rows(), 16);
             EXPECT_EQ(t.Value(6), u"1.000 Mbit/s");
             // In the other view row 6 is the value type with its drop-down list. After the change
             // it holds the rate of frame 1, so the old list must be gone or a rate could not be
             // typed.
             EXPECT_TRUE(t.Entries(6).empty()); // was a drop-down list
             // Row 8 is now frame 3, stored at 31 + 2 * 4 = 39. 1500.25 exceeds the limit and
             // becomes 1000000.
             t.Type(8, u"1500,25");
             EXPECT_EQ(t.Value(8), u"1000.000 Mbit/s");
             // Going back and forth must lose neither set of values: the 30 % returns in row 7,
             // and the limited rate of frame 3 is still expected in the lines after the last
             // change.
             ASSERT_TRUE(t.Choose(5, u"User def. for all frames"));
             EXPECT_EQ(t.Rows(), 11);
             EXPECT_EQ(t.Value(7), u"30 %");
             ASSERT_TRUE(t.Choose(5, u"User def. per frame"));
         },
         Join({{{u"Duration [mm:ss]:", u"00:00"},
                {u"Step width value type:", u"Relative"},
                {u"Step width relative:", u"0 %"},
                {u"Step width absolute:", u"0.000 Mbit/s"},
                {u"Get max. data rate from:", u"User def. per frame"}},
               Numbered(u"Test data rate frame %d:",
                        {u"1.000 Mbit/s", u"2.000 Mbit/s", u"1000.000 Mbit/s", u"4.000 Mbit/s",
                         u"5.000 Mbit/s", u"6.000 Mbit/s", u"7.000 Mbit/s", u"8.000 Mbit/s"}),
               {{u"Use threshold:", u"No"}, {u"Threshold value (* = not used):", u"0.000 Mbit/s"}}}),
         {{18, {2}}, {39, Le32(1000000)}}},
        {"latency 02 per-frame thresholds keep the marker",
         0x09,
         latency02,
         [](RfcPages& t) {
             // Before the change row 8 is the common threshold at 21, afterwards it is the
             // threshold of frame 1 at 25. The common one is missing from the patches, so its
             // 0xFFFFFFFB has to survive while hidden.
             EXPECT_EQ(t.Value(8), u"*");
             ASSERT_TRUE(t.Choose(7, u"Per frame"));
             EXPECT_EQ(t.Rows(), 16);
             // The typed star is stored as 0xFFFFFFFD, 2000 is limited to 1000000, and 0,0001 is
             // raised to 1, the smallest threshold that is not zero.
             t.Type(8, u"*");
             t.Type(9, u"2000");
             t.Type(10, u"0,0001");
         },
         {},
         {{20, {1}}, {25, Le32(0xFFFFFFFD)}, {29, Le32(1000000)}, {33, Le32(1)}}},
        {"latency 02 marker 0xFFFFFFFB kept while unchanged",
         0x09,
         latency02,
         [](RfcPages& t) {
             // Row 8 shows a star for 0xFFFFFFFB. Storing it again from its text would give
             // 0xFFFFFFFD, the value of a typed star, and the empty patch list rules that out.
             t.Touch(8);
             t.Touch(3);
         },
         {},
         {}},
        {"throughput relative limits and exact decimals",
         0x02,
         throughPut,
         [](RfcPages& t) {
             t.Type(3, u"150");
             EXPECT_EQ(t.Value(3), u"100.00 %");
             // 1.15 * 100 in doubles lies just below 115, so cutting off the fraction would store
             // 114. The expected 115 demands an exact decimal conversion.
             t.Type(7, u"1,15");
             EXPECT_EQ(t.Value(7), u"1.15 %");
         },
         {},
         {{16, Le16(10000)}, {24, Le16(115)}}},
        {"throughput 03 relative up to 10 %, absolute exact",
         0x0d,
         Layout(20, {}),
         [](RfcPages& t) {
             // The same text gives 100.00 % on page 0x02; here the limit is 10.00 %, stored as
             // 1000.
             t.Type(3, u"150");
             EXPECT_EQ(t.Value(3), u"10.00 %");
             t.Type(4, u"2,01");
             EXPECT_EQ(t.Value(4), u"2.010 Mbit/s");
             // Row 6 is the pause frame behaviour, stored at 19. The neighbouring byte at 18
             // belongs to row 5 and must stay zero.
             ASSERT_TRUE(t.Choose(6, u"Accept"));
         },
         {},
         {{16, Le16(1000)}, {12, Le32(2010)}, {19, {1}}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly built page and file, so no edit carries over into the next
        // case.
        Show(c.subId, c.payload);
        ExpectEditSaved([&] { c.act(*this); }, c.shown, c.patches, kRfcProfile, c.subId);
    }
}

TEST_F(RfcPages, ProfileNameIsCutToTwentyFourWithANote) {
    // The texts have 30, 24 and 5 characters. Exactly 24 still fits and must bring up no note.
    const struct {
        std::string typed;
        bool box;
    } cases[] = {
        {"abcdefghijklmnopqrstuvwxyz0123", true}, {"abcdefghijklmnopqrstuvwx", false}, {"short", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Show(0x05, Padded("old", 24));
        tk::MessageBoxSeen seen;
        // The answer has to be ready before the typing, as the note comes up while Type is still
        // running. Without an expected note none is prepared, and seen keeps its initial state.
        if (c.box) AnswerBox(IDOK, &seen);
        Type(1, std::u16string(c.typed.begin(), c.typed.end()));
        EXPECT_EQ(seen.seen, c.box);
        if (c.box) {
            EXPECT_EQ(seen.text, u"Only the first 24 characters are used.");
            EXPECT_EQ(seen.caption, u"Please note");
        }
        Save();
        const Bytes saved = Saved(0x05);
        // 7 header bytes and the 24 characters of the name. A shorter name is filled with blanks,
        // so "short" is followed by 19 of them and nothing of "old" remains.
        ASSERT_EQ(saved.size(), 31u);
        EXPECT_EQ(Bytes(saved.begin() + 7, saved.end()), Padded(c.typed.substr(0, 24), 24));
    }
}

// Blocks cut short of their layout: the fields that are there show and
// save, the others are empty grey cells and no byte past the block is
// written.
TEST_F(RfcPages, ShortBlocksKeepToTheirBytes) {
    // The six bytes take up block offsets 7 to 12: duration, two bytes without a row, repetitions
    // and the source of the maximum rate. The value type would be at 13, so it and the fields
    // behind it are missing.
    Show(0x09, {0, 2, 0, 0, 3, 1});
    EXPECT_EQ(Value(1), u"02:00");
    EXPECT_EQ(Value(2), u"3");
    EXPECT_EQ(Value(3), u"User def. for all frames");
    // The header and seven rows remain; the rows without stored bytes are still listed, as empty
    // cells.
    EXPECT_EQ(Rows(), 8); // no threshold type, so no threshold row
    EXPECT_EQ(Value(4), u"");
    EXPECT_TRUE(Grid().GetItemState(4, 1) & GVIS_READONLY);
    Type(2, u"9");
    // Row 5, the relative rate, belongs at offset 18, past the end of the block, so the typed 40
    // must leave no trace in the file.
    Type(5, u"40");
    Save();
    // The header gives the length 13, then 0x10D with its low byte first and the sub id 9 between
    // two zeros. In the payload the repetitions have gone from 3 to 9.
    EXPECT_EQ(Saved(0x09), Bytes({13, 0, 0x0D, 1, 0, 9, 0, 0, 2, 0, 0, 9, 1}));
}

} // namespace rfctestpages_test
