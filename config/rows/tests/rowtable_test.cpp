// Pages as row tables: which rows a block shows, gated entries, prefixes,
// and a fill followed by a save that gives the block back unchanged.
#include "configarray.h"
#include "rowtable.h"

#include "grid/GridCellCombo.h"

#include <gtest/gtest.h>

#include <vector>

namespace rowtable_test {

namespace {

using Bytes = std::vector<BYTE>;

const HcfgOption kModes[] = {{u"Off", 0}, {u"On", 1}, {u"Extra", 2, 0x01}};
const HcfgRow kRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Mode:", .nOffset = 0, .options = kModes, .nGateFeature = 86},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Marked:",
     .nOffset = 1,
     .show = {.nOffset = 1, .bNotMarker = true}},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Bit 1:", .nOffset = 2, .show = {.nOffset = 5, .bMask = 0x02}},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Address:", .nOffset = 6},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Far:", .nOffset = 8, .show = {.nOffset = 30, .bMask = 0xFF}},
};

int Entries(CGridCtrl& grid, int row) {
    auto* combo = dynamic_cast<CGridCellCombo*>(grid.GetCell(row, 1));
    return combo ? int(combo->GetOptions().GetSize()) : -1;
}

} // namespace

TEST(RowTable, ShowsTheRowsTheBlockOffersAndSavesThemBack) {
    const struct {
        Bytes block;
        bool feature;
        std::vector<CString> labels;
        int entries;
    } cases[] = {
        {{2, 7, 9, 0, 0, 0x02, 1, 2, 3, 4}, true, {u"P Mode:", u"P Marked:", u"P Bit 1:", u"P Address:"}, 3},
        {{2, 251, 9, 0, 0, 0x01, 1, 2, 3, 4}, false, {u"P Mode:", u"P Address:"}, 2},
        // The address lies past the block: its row is there, grey and empty.
        {{1, 251, 9, 0, 0, 0x00, 1}, true, {u"P Mode:", u"P Address:"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.labels.size());
        CGridCtrl grid;
        grid.SetColumnCount(2);
        Bytes block = c.block;
        CONFIG_FEATURE_FLAGS flags{};
        flags[86] = c.feature;
        const HcfgRowContext ctx{
            grid, {block.data(), int(block.size())}, nullptr, u"P ", c.feature ? &flags : nullptr};
        HcfgFillGrid(ctx, kRows);
        ASSERT_EQ(grid.GetRowCount(), int(c.labels.size()) + 1);
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(grid.GetItemText(int(i) + 1, 0), c.labels[i]);
        EXPECT_EQ(Entries(grid, 1), c.entries);
        // A gated value shows only while its entry is offered.
        EXPECT_EQ(grid.GetItemText(1, 1), CString(c.block[0] == 2 && !c.feature ? u""
                                                  : c.block[0] == 1             ? u"On"
                                                                                : u"Extra"));
        int row = 1;
        HcfgSaveRows(ctx, kRows, &row);
        EXPECT_EQ(row, int(c.labels.size()) + 1);
        EXPECT_EQ(block, c.block);
    }
}

} // namespace rowtable_test
