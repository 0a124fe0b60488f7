// The ATM pages of an access profile: every edited range limited,
// VPI and VCI from their last characters, the BERT duration, user pattern,
// threshold, HRX and data rate, the scan's ranges.
#include "hcfg_page_fixture.h"

#include <string>
#include <vector>

namespace atmpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Layout;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Patches;
// Saved blocks carry this id at +2, behind their two-byte length, and the sub id at +5. The
// payload starts at +7.
constexpr WORD kAccess = 0xA5;

struct AtmPages : HcfgPageFixture {
    // Types or picks in a row, then saves: the block must be the shown one
    // with the patches, the row reading shown.
    void ExpectTyped(WORD subId, int row, const std::u16string& typed, const std::u16string& shown,
                     const Patches& patches) {
        // The expectation is built before typing, because the edit itself already changes the
        // page's block. Patch offsets count from the start of the block, header included, so {8,
        // {255}} replaces the second payload byte.
        const Bytes expected = hcfg_page_bytes::Patched(PageBlock(), patches);
        Type(row, typed);
        EXPECT_EQ(Value(row), shown);
        EXPECT_EQ(PageBlock(), expected); // stored at the end of the edit
        Save();
        // The second comparison reads the saved block, so a value that reaches the page but gets
        // lost or altered on the way to the file is noticed as well.
        EXPECT_EQ(SavedBlock(kAccess, subId), expected);
    }
};

// Layout takes offsets counted from the block's start but returns the payload alone, 19 bytes for
// a block of 26. The fields read as 12 minutes 30 seconds, threshold 1E-06, VCI 35, VPI 8, the
// user defined pattern 1010010111000011 (0xA5C3), 256 kBit/s at 1024 bits each, and an HRX value
// of 50 % kept in hundredths.
const Bytes kBert = Layout(26, {{8, {30}},
                                {9, Le16(12)},
                                {11, {6}},
                                {12, Le16(35)},
                                {14, {8}},
                                {15, {10}},
                                {16, Le16(0xA5C3)},
                                {20, Le32(256 * 1024)},
                                {24, Le16(5000)}});

} // namespace

TEST_F(AtmPages, ConnectionRangesAndTheAutoStartRow) {
    // The VPI lies at +7 and the VCI from +8, low byte first, so 0xE8, 0x03 is 1000. The VPI limit
    // depends on the sub id: 255 for 0x07, but 127 for 0x17 and 0x40. The last case patches both
    // VCI bytes, since 255 with the old high byte 0x03 left in place would read as 1023.
    const struct {
        const char* what;
        WORD subId;
        Bytes payload;
        int row;
        const char16_t* typed;
        const char16_t* shown;
        Patches patches;
    } cases[] = {
        {"0x7 VCI 300", 0x07, {1, 40, 0}, 2, u"300", u"255", {{8, {255}}}},
        {"0x7 VPI 300", 0x07, {1, 40, 0}, 1, u"300", u"255", {{7, {255}}}},
        {"0x17 VPI 200", 0x17, {1, 40, 0, 1}, 1, u"200", u"127", {{7, {127}}}},
        {"0x40 VPI 200", 0x40, {1, 40, 0, 1, 0, 0}, 1, u"200", u"127", {{7, {127}}}},
        // Only the edited row is corrected: the VCI above the range keeps its bytes.
        {"0x17 stored VCI 1000", 0x17, {1, 0xE8, 0x03, 0}, 1, u"5", u"5", {{7, {5}}}},
        {"0x17 VCI 1000 edited", 0x17, {1, 0xE8, 0x03, 0}, 2, u"1001", u"255", {{8, {255, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSubBlock(kAccess, c.subId, c.payload);
        ExpectTyped(c.subId, c.row, c.typed, c.shown, c.patches);
    }
    // Letters are no VCI: refused, the VCI kept.
    const Bytes letters = {1, 40, 0, 1, 1, 1};
    ShowSubBlock(kAccess, 0x40, letters);
    // The copy is taken before the refused entry, so the final comparison covers the whole block
    // and not just the VCI.
    const Bytes before = PageBlock();
    TypeRefused(2, u"ab");
    EXPECT_EQ(Value(2), u"40");
    Save();
    EXPECT_EQ(SavedBlock(kAccess, 0x40), before);

    // With 0 at +11 the page has three rows and no auto start row. The 7 behind it at +12 is there
    // to show that changing the encapsulation at +10 leaves the undisplayed byte as it was.
    ShowSubBlock(kAccess, 0x40, {1, 40, 0, 1, 0, 7});
    EXPECT_EQ(PageClass(), "CAdslAtmParam03");
    EXPECT_EQ(Shown(), (HcfgLines{{u"VPI:", u"1"}, {u"VCI:", u"40"}, {u"Encapsulation:", u"VC-MUX"}}));
    ASSERT_TRUE(Choose(3, u"LLC"));
    Save();
    EXPECT_EQ(SavedBlock(kAccess, 0x40), (Bytes{13, 0, 0xA5, 0, 0, 0x40, 0, 1, 40, 0, 0, 0, 7}));

    // A 2 at +11 brings up the fourth row, whose value is the last byte of the block, at +12.
    ShowSubBlock(kAccess, 0x40, {1, 40, 0, 1, 2, 0});
    EXPECT_EQ(Label(4), u"ATM Auto Start:");
    EXPECT_EQ(Value(4), u"No");
    ASSERT_TRUE(Choose(4, u"Yes"));
    Save();
    EXPECT_EQ(SavedBlock(kAccess, 0x40).back(), 1);

    // Saved untouched, a VCI of four digits keeps its value.
    ShowSubBlock(kAccess, 0x17, {1, 0xE8, 0x03, 0});
    EXPECT_EQ(Value(2), u"1000");
    Save();
    EXPECT_EQ(SavedBlock(kAccess, 0x17), (Bytes{11, 0, 0xA5, 0, 0, 0x17, 0, 1, 0xE8, 0x03, 0}));
}

TEST_F(AtmPages, PingRangesWithTheirUnit) {
    // Timeout at +7, VPI at +9, VCI at +10, the number of pings in four bytes at +12 and the cell
    // type at +16; the rows show them in another order.
    const Bytes ping = Layout(17, {{7, Le16(500)}, {9, {8}}, {10, Le16(35)}, {12, Le32(5)}, {16, {1}}});
    // A timeout may be typed with or without its unit and is shown with it. Values are limited as
    // numbers, not cut as text: 12345 becomes 9999 rather than 1234. A VCI stays within 32 to
    // 65535, and a negative VPI becomes 0.
    const struct {
        int row;
        const char16_t* typed;
        const char16_t* shown;
        Patches patches;
    } cases[] = {
        {4, u"50", u"100 ms", {{7, Le16(100)}}},
        {4, u"250 ms", u"250 ms", {{7, Le16(250)}}},
        {4, u"12345", u"9999 ms", {{7, Le16(9999)}}},
        {3, u"123456", u"99999", {{12, Le32(99999)}}},
        {2, u"20", u"32", {{10, Le16(32)}}},
        {2, u"70000", u"65535", {{10, Le16(65535)}}},
        {1, u"-3", u"0", {{9, {0}}}},
    };
    for (const auto& c : cases) {
        // The trace number is ten times the row plus the length of the typed text, which differs
        // for each case here: "250 ms" in row 4 gives 46.
        SCOPED_TRACE(std::u16string(c.typed).size() + 10 * size_t(c.row));
        ShowSubBlock(kAccess, 0x16, ping);
        EXPECT_EQ(PageClass(), "CAdslAtmPing");
        EXPECT_EQ(Shown(), (HcfgLines{{u"VPI:", u"8"},
                                      {u"VCI:", u"35"},
                                      {u"Number of pings:", u"5"},
                                      {u"Timeout:", u"500 ms"},
                                      {u"OAM cell type:", u"F5 loopback end to end"}}));
        ExpectTyped(0x16, c.row, c.typed, c.shown, c.patches);
    }
}

TEST_F(AtmPages, BertRowsReadBack) {
    // A duration without a colon counts as seconds, so 45 gives 0 minutes and 45 seconds. In the
    // pattern each digit is weighted by its binary place and the sum is cut to 16 bits: 2 gives
    // binary 10, and a 9 at bit 15 gives 9 * 32768 = 0x48000, of which 0x8000 remains. A 9 at bit
    // 31 leaves nothing in the low 16 bits, so only the final 1 survives.
    const struct {
        const char* what;
        int row;
        const char16_t* typed;
        // A threshold is shown by its exponent: 7 alone is completed to 1E-07, while 00 or letters
        // fall back to 1E-01. HRX stops at 100 %, and the data rate stays between 32 and 640
        // kBit/s.
        const char16_t* shown;
        // Stored units differ from the shown ones: 37 % is kept as 3700, and 640 kBit/s as 640 *
        // 1024 = 655360.
        Patches patches;
    } cases[] = {
        {"duration", 1, u"12:30", u"12:30", {{8, {30}}, {9, Le16(12)}}},
        {"duration without colon", 1, u"45", u"00:45", {{8, {45}}, {9, Le16(0)}}},
        {"duration 300:7", 1, u"300:7", u"300:07", {{8, {7}}, {9, Le16(300)}}},
        {"pattern 101", 5, u"101", u"0000000000000101", {{16, Le16(5)}}},
        {"pattern empty", 5, u"", u"0000000000000000", {{16, Le16(0)}}},
        {"pattern 2", 5, u"2", u"0000000000000010", {{16, Le16(2)}}},
        {"pattern nine at bit 15", 5, u"9000000000000000", u"1000000000000000", {{16, Le16(0x8000)}}},
        {"pattern nine at bit 31",
         5,
         u"90000000000000000000000000000001",
         u"0000000000000001",
         {{16, Le16(1)}}},
        {"threshold 00", 6, u"1E-00", u"1E-01", {{11, {1}}}},
        {"threshold letters", 6, u"1E-ab", u"1E-01", {{11, {1}}}},
        {"threshold 7", 6, u"7", u"1E-07", {{11, {7}}}},
        {"threshold 1E-42", 6, u"1E-42", u"1E-42", {{11, {42}}}},
        {"HRX 150", 7, u"150", u"100 %", {{24, Le16(10000)}}},
        {"HRX 37", 7, u"37", u"37 %", {{24, Le16(3700)}}},
        {"data rate 1000", 8, u"1000", u"640 kBit/s", {{20, Le32(655360)}}},
        {"data rate 20", 8, u"20", u"32 kBit/s", {{20, Le32(32768)}}},
        {"VCI 20", 3, u"20", u"32", {{12, Le16(32)}}},
        {"VPI 256", 2, u"256", u"255", {{14, {255}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSubBlock(kAccess, 0x1D, kBert);
        ExpectTyped(0x1D, c.row, c.typed, c.shown, c.patches);
    }
}

TEST_F(AtmPages, BertShowsTheBlockAndKeepsWhatWasNotEdited) {
    // kBert is a payload without its header, so 7 is taken off the block offsets here. Both
    // patched values lie outside what an edit would leave: a threshold of 150, and 1500 bits,
    // shown as 1 kBit/s.
    ShowSubBlock(kAccess, 0x1D, hcfg_page_bytes::Patched(kBert, {{11 - 7, {150}}, {20 - 7, Le32(1500)}}));
    EXPECT_EQ(PageClass(), "CAdslAtmBert");
    EXPECT_EQ(Shown(), (HcfgLines{{u"Duration:", u"12:30"},
                                  {u"VPI:", u"8"},
                                  {u"VCI:", u"35"},
                                  {u"Pattern:", u"User defined"},
                                  {u"User defined pattern:", u"1010010111000011"},
                                  {u"Threshold:", u"1E-150"},
                                  {u"HRX value:", u"50 %"},
                                  {u"Data rate:", u"1 kBit/s"}}));
    const Bytes before = PageBlock();
    ASSERT_TRUE(Choose(4, u"Period 1"));
    // The threshold and the data rate below its range, not edited, stay.
    EXPECT_EQ(Value(6), u"1E-150");
    EXPECT_EQ(Value(8), u"1 kBit/s");
    Save();
    // The copy in before includes the header, so +15 needs no correction. The pattern choice is
    // the only byte that may differ.
    EXPECT_EQ(SavedBlock(kAccess, 0x1D), hcfg_page_bytes::Patched(before, {{15, {9}}}));
}

TEST_F(AtmPages, FieldsOutsideAShortBertBlockAreShownEmptyAndNeverWritten) {
    // The block ends behind the threshold (+11).
    ShowSubBlock(kAccess, 0x1D, {0, 30, 12, 0, 6});
    EXPECT_EQ(Shown(), (HcfgLines{{u"Duration:", u"12:30"},
                                  {u"VPI:", u""},
                                  {u"VCI:", u""},
                                  {u"Pattern:", u""},
                                  {u"User defined pattern:", u""},
                                  {u"Threshold:", u"1E-06"},
                                  {u"HRX value:", u""},
                                  {u"Data rate:", u""}}));
    Type(6, u"1E-09");
    // The data rate would lie at +20, beyond this block of 12 bytes. Touching its row must neither
    // write there nor make the block longer.
    Touch(8);
    Apply();
    Save();
    // The length stays 12, and only the threshold at +11 changes, from 6 to 9.
    EXPECT_EQ(SavedBlock(kAccess, 0x1D), (Bytes{12, 0, 0xA5, 0, 0, 0x1D, 0, 0, 30, 12, 0, 9}));
}

TEST_F(AtmPages, ScanEndsAreNotBelowTheirStarts) {
    const Bytes scan =
        Layout(19, {{7, {2}}, {8, {9}}, {9, Le16(40)}, {11, Le16(90)}, {13, Le16(300)}, {15, Le32(3)}});
    // A start typed above the end pulls the end up with it: VCI start 100 over an end of 90 stores
    // 100 in both fields. An end typed below the start becomes the start, so 35 under a start of
    // 40 turns into 40.
    const struct {
        int row;
        const char16_t* typed;
        HcfgLines shown;
        Patches patches;
    } cases[] = {
        {1, u"8", {{u"VPI start:", u"8"}, {u"VPI end:", u"9"}}, {{7, {8}}}},
        {2, u"1", {{u"VPI start:", u"2"}, {u"VPI end:", u"2"}}, {{8, {2}}}},
        {3, u"100", {{u"VCI start:", u"100"}, {u"VCI end:", u"100"}}, {{9, Le16(100)}, {11, Le16(100)}}},
        {4, u"35", {{u"VCI start:", u"40"}, {u"VCI end:", u"40"}}, {{11, Le16(40)}}},
        {5, u"150", {{u"Number of scans:", u"99"}}, {{15, Le32(99)}}},
        {6, u"50", {{u"Timeout:", u"100 ms"}}, {{13, Le16(100)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ShowSubBlock(kAccess, 0x15, scan);
        EXPECT_EQ(PageClass(), "CAdslVpiVciScan");
        const Bytes expected = hcfg_page_bytes::Patched(PageBlock(), c.patches);
        // ExpectTyped checks just the edited row, but one edit can change two rows here, so the
        // steps are spelled out and the affected rows are looked up by label.
        Type(c.row, c.typed);
        for (const auto& [label, value] : c.shown)
            for (int r = 1; r < Rows(); ++r) {
                if (Label(r) == label) {
                    EXPECT_EQ(Value(r), value) << r;
                }
            }
        Save();
        EXPECT_EQ(SavedBlock(kAccess, 0x15), expected);
    }
}

} // namespace atmpages_test
