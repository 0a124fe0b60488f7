// The routines other families call: the BGP rows on a grid of their own
// with a label prefix, the profile-name fill and save, the one-number saves.
#include "profilenames.h"
#include "vlbgp01.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sharedroutines_test {

namespace {

using Bytes = std::vector<BYTE>;

CGridCtrl& NewGrid(CGridCtrl& grid, int rows) {
    grid.SetColumnCount(2);
    grid.SetRowCount(rows);
    return grid;
}

} // namespace

TEST(BgpRows, RoundTripUnderAPrefixAndLimitByContainedLabel) {
    tagBGP_CFG_TYPE record{};
    record.bMode = 1;
    record.abIpv4[0] = 1;
    record.abIpv4[3] = 10;
    record.awIpv6[0] = 0x2001;
    record.dwOwnAs = 4000000000u;
    record.dwNeighbourAs = 7;
    record.bTtl = 64;
    record.wTimeout = 30;
    const tagBGP_CFG_TYPE before = record;
    CGridCtrl grid;
    NewGrid(grid, 12);
    int row = 3;
    CVLBgp01::FillBgpRows(&record, u"L3 - BGP - ", &row, &grid);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(grid.GetItemText(3, 0), CString(u"L3 - BGP - Mode:"));
    EXPECT_EQ(grid.GetItemText(4, 1), CString(u"4000000000"));
    EXPECT_EQ(grid.GetItemText(6, 1), CString(u"10.0.0.1"));
    EXPECT_EQ(grid.GetItemText(10, 1), CString(u"30 s"));
    row = 3;
    CVLBgp01::ReadBgpRows(&record, &row, &grid);
    EXPECT_EQ(row, 11);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);

    // A text that is no number is refused and the cell shows what the fill
    // showed.
    const struct {
        int row;
        const char16_t* typed;
        const char16_t* shown;
        bool refused;
    } limits[] = {
        {4, u"0", u"1", false},         {4, u"70000", u"65534", false}, {8, u"letters", u"7", true},
        {9, u"300", u"255", false},     {10, u"500", u"300 s", false},  {10, u"x", u"30 s", true},
        {10, u"12.5", u"30 s", true},   {3, u"On", u"On", false},
    };
    for (const auto& c : limits) {
        SCOPED_TRACE(c.row);
        grid.SetItemText(c.row, 1, c.typed);
        int r = c.row, col = 1;
        qx::testkit::MessageBoxSeen box;
        qx::testkit::AnswerMessageBox(IDOK, &box);
        CVLBgp01::LimitBgpRow(&r, &col, &grid);
        EXPECT_EQ(grid.GetItemText(c.row, 1), CString(c.shown));
        EXPECT_EQ(box.seen, c.refused);
        qx::testkit::Reset();
    }
    // A caller's own row whose label holds "TTL:" is limited too.
    grid.SetItemText(1, 0, u"Max TTL:");
    grid.SetItemText(1, 1, u"999");
    int r = 1, col = 1;
    CVLBgp01::LimitBgpRow(&r, &col, &grid);
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"255"));

    // A record cut by its block: the rows past it are grey and not written.
    Bytes cut(10, 0x55);
    row = 1;
    CVLBgp01::FillBgpRows(HcfgBytes{cut.data(), int(cut.size())}, u"", &row, &grid);
    EXPECT_EQ(grid.GetItemText(2, 1), CString());
    EXPECT_TRUE(grid.GetItemState(5, 1) & GVIS_READONLY);
    for (int i = 1; i < 9; ++i)
        grid.SetItemText(i, 1, u"1");
    row = 1;
    CVLBgp01::ReadBgpRows(HcfgBytes{cut.data(), int(cut.size())}, &row, &grid);
    // Only the IPv4 address takes the "1"; the choices match no entry.
    EXPECT_EQ(cut, (Bytes{0x55, 0x55, 1, 0, 0, 0, 0x55, 0x55, 0x55, 0x55}));
}

TEST(ProfileNames, FillTrimsAndSaveFillsWithBlanks) {
    const struct {
        int width;
        const char* stored;
        const char16_t* shown;
        const char16_t* typed;
        const char* saved;
    } cases[] = {
        {24, "abcdefghijklmnopqrstuvwx", u"abcdefghijklmnopqrstuvwx", u"abcdefghijklmnopqrstuvwxyz",
         "abcdefghijklmnopqrstuvwx"},
        {24, "  lead\0zzzzzzzzzzzzzzzzz", u"  lead", u"", "                        "},
        {15, "voip name      ", u"voip name", u"other", "other          "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Bytes block(7 + size_t(c.width) + 1, 0xAB);
        std::memcpy(block.data() + 7, c.stored, size_t(c.width));
        CGridCtrl grid;
        NewGrid(grid, 1);
        const HcfgBytes bytes{block.data(), int(block.size())};
        HcfgFillProfileName(grid, bytes, c.width);
        EXPECT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(grid.GetItemText(1, 0), CString(u"Profile name:"));
        EXPECT_EQ(grid.GetItemText(1, 1), CString(c.shown));
        grid.SetItemText(1, 1, c.typed);
        HcfgSaveProfileName(grid, bytes, c.width);
        EXPECT_EQ(Bytes(block.begin() + 7, block.end() - 1), Bytes(c.saved, c.saved + c.width));
        EXPECT_EQ(block.back(), 0xAB);
        EXPECT_EQ(block[6], 0xAB);
    }
}

TEST(OneNumberSaves, StoreWholeNumbersTheFieldHoldsAndRefuseOthers) {
    qx::testkit::Reset();
    Bytes block(9, 0xCC);
    CGridCtrl grid;
    NewGrid(grid, 2);
    const HcfgBytes bytes{block.data(), int(block.size())};
    grid.SetItemText(1, 1, u"4464");
    HcfgSaveOneNumberU16(grid, bytes);
    EXPECT_EQ(Bytes(block.begin() + 7, block.end()), (Bytes{0x70, 0x11}));
    grid.SetItemText(1, 1, u"44");
    HcfgSaveOneNumberU8(grid, bytes);
    EXPECT_EQ(block[4], 44);
    EXPECT_EQ(block[5], 0xCC);
    // Past what the field holds: refused, the field kept.
    for (const char16_t* typed : {u"70000", u"12ab", u"4464 s", u"1,000"}) {
        grid.SetItemText(1, 1, typed);
        qx::testkit::MessageBoxSeen box;
        qx::testkit::AnswerMessageBox(IDOK, &box);
        HcfgSaveOneNumberU16(grid, bytes);
        EXPECT_TRUE(box.seen);
        EXPECT_EQ(Bytes(block.begin() + 7, block.end()), (Bytes{0x70, 0x11}));
        EXPECT_EQ(grid.GetItemText(1, 1), CString(u"4464"));
    }
    // 300 is 44 in its low byte: the box and the cell show the refusal.
    grid.SetItemText(1, 1, u"300");
    qx::testkit::MessageBoxSeen box;
    qx::testkit::AnswerMessageBox(IDOK, &box);
    HcfgSaveOneNumberU8(grid, bytes);
    EXPECT_TRUE(box.seen);
    EXPECT_EQ(block[4], 44);
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"44"));
    EXPECT_TRUE(qx::testkit::TakeProblems().empty());
    // A block too short for the field is not written.
    Bytes head(8, 0xCC);
    HcfgSaveOneNumberU16(grid, HcfgBytes{head.data(), int(head.size())});
    EXPECT_EQ(head, Bytes(8, 0xCC));
}

} // namespace sharedroutines_test
