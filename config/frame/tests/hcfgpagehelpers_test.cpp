// The rows and texts that many pages share: VLAN rows in a grid, bytes as
// hexadecimal text and the integer power.
#include "hcfggridbasicdialog.h"
#include "hcfgpagehelpers.h"

#include "grid/GridCellCombo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A VLAN record inside its block, with the bytes that follow it.
struct VlanInBlock {
    tagL2_VLAN_TYPE vlan;
    // FillVlanRows looks at these as well: 251 in the last one hides VLAN 2's priority row. A
    // record passed to it must therefore have such bytes behind it.
    BYTE behind[3];
};

// Starting at 1 leaves out the header.
std::vector<std::u16string> Labels(CGridCtrl& grid, int from) {
    std::vector<std::u16string> labels;
    for (int r = from; r < grid.GetRowCount(); ++r)
        labels.emplace_back(grid.GetItemText(r, 0));
    return labels;
}

} // namespace

TEST(VlanRows, ShowTheEntriesOfTheMode) {
    // The record lists the mode, then ID, priority and TPID of VLAN 1 and the same for VLAN 2. A
    // TPID of 0 is shown as 8100 and 1 as 88A8; another value such as 5 leaves the cell empty. A
    // hidden priority takes its whole row away, so the rows behind it move up.
    const struct {
        const char* what;
        VlanInBlock record;
        std::vector<std::u16string> labels;
        std::vector<std::u16string> values;
    } cases[] = {
        {"mode 0", {{0, 5, 1, 0, 6, 2, 1}, {}}, {u"L2 - VLAN mode:"}, {u"No VLAN"}},
        {"mode 1",
         {{1, 300, 4, 1, 6, 2, 1}, {}},
         {u"L2 - VLAN mode:", u"L2 - VLAN1 ID:", u"L2 - VLAN1 priority:", u"L2 - VLAN1 TPID:"},
         {u"VLAN 1", u"300", u"4", u"88A8"}},
        {"mode 2, VLAN 2 priority 251 hides VLAN 1's",
         {{2, 10, 3, 0, 20, 251, 1}, {0, 0, 0}},
         {u"L2 - VLAN mode:", u"L2 - VLAN1 ID:", u"L2 - VLAN1 TPID:", u"L2 - VLAN2 ID:",
          u"L2 - VLAN2 priority:", u"L2 - VLAN2 TPID:"},
         {u"VLAN 1 & 2", u"10", u"8100", u"20", u"251", u"88A8"}},
        {"mode 2, marker behind the record hides VLAN 2's",
         {{2, 10, 3, 0, 20, 7, 0}, {0, 0, 251}},
         {u"L2 - VLAN mode:", u"L2 - VLAN1 ID:", u"L2 - VLAN1 priority:", u"L2 - VLAN1 TPID:",
          u"L2 - VLAN2 ID:", u"L2 - VLAN2 TPID:"},
         {u"VLAN 1 & 2", u"10", u"3", u"8100", u"20", u"8100"}},
        {"mode 9 shows the two entries, no mode text",
         {{9, 1, 0, 5, 2, 0, 0}, {}},
         {u"L2 - VLAN mode:", u"L2 - VLAN1 ID:", u"L2 - VLAN1 priority:", u"L2 - VLAN1 TPID:",
          u"L2 - VLAN2 ID:", u"L2 - VLAN2 priority:", u"L2 - VLAN2 TPID:"},
         {u"", u"1", u"0", u"", u"2", u"0", u"8100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGridCtrl grid(1, 2, 1, 1);
        grid.SetItemText(0, 0, u"Name");
        // The grid holds just its header, so the rows go in from 1.
        int row = grid.GetRowCount();
        CHcfgGridBasicDialog::FillVlanRows(&c.record.vlan, &grid, &row);
        // The row number comes back one past the last row, ready for the caller's next rows.
        EXPECT_EQ(row, grid.GetRowCount());
        EXPECT_EQ(Labels(grid, 1), c.labels);
        for (size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(std::u16string(grid.GetItemText(1 + (int)i, 1)), c.values[i]) << i;
        // The mode and TPID rows offer only their options.
        auto* mode = dynamic_cast<CGridCellCombo*>(grid.GetCell(1, 1));
        ASSERT_NE(mode, nullptr);
        // This style allows a choice from the list but no typed text. The three options are there
        // even for mode 9, which matches none of them.
        EXPECT_EQ(mode->GetStyle(), (DWORD)CBS_DROPDOWNLIST);
        EXPECT_EQ(mode->GetOptions().GetSize(), 3);
    }
}

TEST(VlanRows, ReadBackWhatTheGridSays) {
    VlanInBlock record{{2, 10, 3, 0, 20, 4, 1}, {0, 0, 0}};
    CGridCtrl grid(1, 2, 1, 1);
    int row = 1;
    CHcfgGridBasicDialog::FillVlanRows(&record.vlan, &grid, &row);
    // The header and the seven rows of mode 2.
    ASSERT_EQ(grid.GetRowCount(), 8);
    grid.SetItemText(1, 1, u"VLAN 1"); // mode: stored, its rows stay until the next fill
    grid.SetItemText(2, 1, u"70000");  // ID in 16 bits
    grid.SetItemText(3, 1, u"prio");   // no number: 0
    grid.SetItemText(4, 1, u"88A8");
    grid.SetItemText(5, 1, u"4094");
    grid.SetItemText(6, 1, u"263");     // priority in 8 bits
    grid.SetItemText(7, 1, u"neither"); // unchanged TPID
    row = 1;
    // All seven rows are read although the first now says "VLAN 1", so VLAN 2's ID still becomes
    // 4094.
    CHcfgGridBasicDialog::ReadVlanRows(&record.vlan, &grid, &row);
    EXPECT_EQ(row, 8);
    // The plus turns the field into an int, which a failure prints as a number and not as a
    // character.
    EXPECT_EQ(+record.vlan.bMode, 1);
    // 70000 - 65536 = 4464 is what remains in 16 bits.
    EXPECT_EQ(+record.vlan.wVlan1Id, (WORD)(70000 & 0xFFFF));
    EXPECT_EQ(+record.vlan.bVlan1Priority, 0);
    EXPECT_EQ(+record.vlan.bVlan1Tpid, 1);
    EXPECT_EQ(+record.vlan.wVlan2Id, 4094);
    // 263 - 256 = 7 is what remains in 8 bits.
    EXPECT_EQ(+record.vlan.bVlan2Priority, (BYTE)263);
    EXPECT_EQ(+record.vlan.bVlan2Tpid, 1);
    EXPECT_EQ(record.behind[2], 0);

    // A mode above 2 reads the two entries only.
    VlanInBlock wide{{7, 1, 1, 0, 2, 2, 0}, {0, 0, 0}};
    CGridCtrl grid2(1, 2, 1, 1);
    row = 1;
    CHcfgGridBasicDialog::FillVlanRows(&wide.vlan, &grid2, &row);
    row = 1;
    CHcfgGridBasicDialog::ReadVlanRows(&wide.vlan, &grid2, &row);
    EXPECT_EQ(row, grid2.GetRowCount());
    // The mode has no text in the grid, so reading must leave the stored 7 alone.
    EXPECT_EQ(+wide.vlan.bMode, 7);
}

TEST(HexBytes, FormatAndParse) {
    const BYTE bytes[] = {0x0A, 0xFF};
    EXPECT_EQ(FormatHexBytes(bytes, 2), CString(u"0A FF "));
    // A count of zero or below gives an empty text. Otherwise each byte, the last included, is
    // followed by a blank.
    EXPECT_EQ(FormatHexBytes(bytes, 0), CString());
    EXPECT_EQ(FormatHexBytes(bytes, -3), CString());

    // Two digits make a byte and a single digit at the end is dropped: "ABC" gives only AB. A pair
    // that is not hexadecimal still counts, as 0. A blank and a hyphen both work as separators,
    // and a negative maximum gives no bytes.
    const struct {
        const char16_t* text;
        int max;
        std::vector<BYTE> bytes;
    } cases[] = {
        {u"AB 01 FF", 255, {0xAB, 0x01, 0xFF}},
        {u"A", 255, {}},
        {u"ABC", 255, {0xAB}},
        {u"G1", 255, {0}},
        {u"ab-cd", 255, {0xAB, 0xCD}},
        {u"AB 01 FF", 2, {0xAB, 0x01}},
        {u"AB", -4, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        // Room for four while no case yields more than three bytes, so one untouched 0xEE remains
        // to be checked behind the result.
        BYTE out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        BYTE count = 0xEE;
        ParseHexBytes(c.text, out, &count, c.max);
        ASSERT_EQ(count, c.bytes.size());
        EXPECT_EQ(std::vector<BYTE>(out, out + count), c.bytes);
        EXPECT_EQ(out[count], 0xEE); // nothing written past the count
    }
    // A maximum above 255 is 255: 300 pairs give 255 bytes.
    CString many;
    for (int i = 0; i < 300; ++i)
        many += u"7F ";
    // Has room for all 300 pairs, so the zero at 255 shows that the parser stopped by its own
    // limit. The count is a BYTE and could not hold more than 255.
    std::vector<BYTE> out(300, 0);
    BYTE count = 0;
    ParseHexBytes(many, out.data(), &count, 1000);
    EXPECT_EQ(count, 255);
    EXPECT_EQ(out[254], 0x7F);
    EXPECT_EQ(out[255], 0);
}

TEST(IntPowerTest, WrapsIn32Bits) {
    // The result is what fits into 32 bits: 2^32 leaves 0, and 10^10 leaves 10000000000 - 2 *
    // 4294967296 = 1410065408. A negative exponent returns the base itself, so 3 to the -1 is 3.
    const struct {
        int base, exp, power;
    } cases[] = {{2, 11, 2048}, {2, 0, 1}, {2, 32, 0}, {3, -1, 3}, {-2, 3, -8}, {10, 10, 1410065408}};
    for (const auto& c : cases)
        EXPECT_EQ(IntPower(c.base, c.exp), c.power) << c.base << "^" << c.exp;
}
