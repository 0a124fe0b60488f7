// VDSL firmware and carrier sets: options and rows by the block's own
// bits, carrier-set rows by each entry's number.
#include "hcfg_page_fixture.h"

#include <string>
#include <vector>

namespace vdslcfgpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Layout;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Patches;
// Block id that holds both sub-blocks tested here, 0x7A for the firmware and 0x57 for the carrier
// sets.
constexpr WORD kAccess = 0xA5;

// Adds nothing to the fixture. It gives the tests below their own suite name.
struct VdslPages : HcfgPageFixture {};

} // namespace

// Byte 7 has bit 1 for firmware A and bit 2 for B. Each available firmware gets a feature-set row,
// unless its word of offered sets is zero, as in the second case, where the 9 in byte 12 stays
// without a row.
TEST_F(VdslPages, FirmwareRowsFollowTheAvailabilityBits) {
    const struct {
        const char* what;
        // A stored feature set is the number of its bit in the word before it. With the word 6
        // bits 1 and 2 are offered, "FS 10.3" and "FS 10.4", and choosing the second stores 2.
        Patches fields; // +7 available, +9 firmware, +10/+12 and +13/+15 feature sets
        HcfgLines shown;
        Texts firmwares;
        int row;
        const char16_t* chosen;
        // The bytes that may differ after the choice. It is empty where the firmware already
        // stored is chosen again.
        Patches stored;
    } cases[] = {
        {"B only",
         {{7, {2}}, {9, {1}}, {10, Le16(7)}, {12, {0}}, {13, Le16(6)}, {15, {1}}},
         {{u"Firmware:", u"B"}, {u"Firmware B:", u"FS 10.3"}},
         {u"B"},
         2,
         u"FS 10.4",
         {{15, {2}}}},
        {"A without feature sets",
         {{7, {1}}, {9, {0}}, {10, Le16(0)}, {12, {9}}},
         {{u"Firmware:", u"A"}},
         {u"A"},
         1,
         u"A",
         {}},
        {"both",
         {{7, {3}}, {9, {0}}, {10, Le16(0x101)}, {12, {0}}, {13, Le16(4)}, {15, {2}}},
         {{u"Firmware:", u"A"}, {u"Firmware A:", u"FS 9"}, {u"Firmware B:", u"FS 10.4"}},
         {u"A", u"B"},
         1,
         u"B",
         {{9, {1}}}},
        {"stored set not offered",
         {{7, {1}}, {9, {0}}, {10, Le16(1)}, {12, {2}}},
         {{u"Firmware:", u"A"}, {u"Firmware A:", u""}},
         {u"A"},
         2,
         u"FS 9",
         {{12, {0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sixteen bytes reach just past offset 15, the last one a case sets.
        ShowSubBlock(kAccess, 0x7A, Layout(16, c.fields));
        EXPECT_EQ(PageClass(), "CVdslFirmware");
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Entries(1), c.firmwares);
        // Taken after the page has opened and used twice: the untouched edit must leave it equal,
        // and the saved block may differ from it by the stored bytes alone.
        const Bytes before = PageBlock();
        // Rows count from 1, so the number of rows is also the last row. In the last case that is
        // the set 2 that the word 1 does not offer.
        Touch(c.shown.size()); // an untouched stored set that is not offered stays
        EXPECT_EQ(PageBlock(), before);
        ASSERT_TRUE(Choose(c.row, c.chosen));
        Save();
        EXPECT_EQ(SavedBlock(kAccess, 0x7A), hcfg_page_bytes::Patched(before, c.stored));
    }
}

// An entry is a pair of number and value, and the number picks the row: 0 is A43, 1 is B43 and 2
// is V43. The order in the file does not matter, and a row without an entry stays empty.
TEST_F(VdslPages, CarrierSetRowsAreChosenByEachEntrysNumber) {
    const struct {
        const char* what;
        Bytes entries;
        HcfgLines shown;
        int row;
        const char16_t* chosen;
        // In the case of two entries numbered 1 the later one decides what is shown, "No", and
        // after "Yes" is chosen both hold 1.
        Bytes stored;
    } cases[] = {
        {"numbered 2, 0, 1",
         {2, 1, 0, 0, 1, 5},
         {{u"Carrier set A43:", u"No"}, {u"Carrier set B43:", u"Yes"}, {u"Carrier set V43:", u"Yes"}},
         3,
         u"No",
         {2, 0, 0, 0, 1, 5}}, // B43's 5, shown as "Yes" and not edited, stays
        {"one numbered 3 keeps its byte",
         {3, 7, 0, 1, 1, 0},
         {{u"Carrier set A43:", u"Yes"}, {u"Carrier set B43:", u"No"}, {u"Carrier set V43:", u""}},
         2,
         u"Yes",
         {3, 7, 0, 1, 1, 1}},
        {"two of one number share the row",
         {1, 1, 1, 0, 0, 1},
         {{u"Carrier set A43:", u"Yes"}, {u"Carrier set B43:", u"No"}, {u"Carrier set V43:", u""}},
         2,
         u"Yes",
         {1, 1, 1, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSubBlock(kAccess, 0x57, c.entries);
        EXPECT_EQ(PageClass(), "CVdslCarrierSet");
        EXPECT_EQ(Shown(), c.shown);
        ASSERT_TRUE(Choose(c.row, c.chosen));
        Save();
        const Bytes saved = SavedBlock(kAccess, 0x57);
        EXPECT_EQ(Bytes(saved.begin() + 7, saved.end()), c.stored);
    }
    // Applied without an edit, an entry of an unknown carrier set keeps its byte.
    ShowSubBlock(kAccess, 0x57, {3, 7, 4, 1, 0, 0});
    Apply();
    Save();
    const Bytes applied = SavedBlock(kAccess, 0x57);
    EXPECT_EQ(Bytes(applied.begin() + 7, applied.end()), (Bytes{3, 7, 4, 1, 0, 0}));

    // A block ending inside the second entry: only the first is shown and written.
    ShowSubBlock(kAccess, 0x57, {1, 1, 0});
    EXPECT_EQ(
        Shown(),
        (HcfgLines{{u"Carrier set A43:", u""}, {u"Carrier set B43:", u"Yes"}, {u"Carrier set V43:", u""}}));
    ASSERT_TRUE(Choose(2, u"No"));
    Save();
    const Bytes saved = SavedBlock(kAccess, 0x57);
    EXPECT_EQ(Bytes(saved.begin() + 7, saved.end()), (Bytes{1, 0, 0}));
}

} // namespace vdslcfgpages_test
