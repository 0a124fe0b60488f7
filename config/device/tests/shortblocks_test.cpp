// Blocks shorter than their layouts, down to the bare head: every page of
// the network service, clock and printer blocks opens, saves, and changes
// no byte of its own block or of the block behind it.
#include "device_page_fixture.h"

#include <string>
#include <vector>

namespace shortblocks_test {

namespace {

struct Layout {
    WORD id;
    int length;    // of the whole layout
    int name = -1; // a profile name of 24 blanks (a save pads the name with blanks)
};
const Layout kLayouts[] = {
    {0x132, 201, 176}, {0x135, 202, 177}, {0x131, 6},        {0x13D, 7},        {0x122, 176},
    {0x130, 6},        {0x11A, 80},       {0x115, 124},      {0x134, 5},        {0xEB, 19},
    {0xEF, 20},        {0x140, 27},       {0x141, 184, 159}, {0x14A, 449, 424}, {0xEC, 125},
    {0x111, 140},      {0x119, 141},      {0x136, 141},      {0xC3, 9},         {0xC5, 86},
};

struct ShortBlocks : DevicePageFixture {};

} // namespace

TEST_F(ShortBlocks, PagesStayInsideTheirBlock) {
    const std::vector<BYTE> behind = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5};
    for (const Layout& l : kLayouts) {
        std::vector<int> lengths;
        for (int n = 4; n <= l.length + 1; n += n < 12 ? 1 : 13)
            lengths.push_back(n);
        lengths.push_back(l.length - 1);
        for (int n : lengths) {
            SCOPED_TRACE(testing::Message() << std::hex << l.id << std::dec << " of " << n << " bytes");
            // The clock's fields are valid dates, any other block is zero.
            std::vector<BYTE> block(size_t(n), l.id == 0xC3 ? 1 : 0);
            block[0] = BYTE(n);
            block[1] = BYTE(n >> 8);
            block[2] = BYTE(l.id);
            block[3] = BYTE(l.id >> 8);
            if (l.name >= 0 && n >= l.name + 24) std::fill_n(block.begin() + l.name, 24, ' ');
            std::error_code ec;
            std::filesystem::remove(file, ec);
            HcfgConfigBuilder b;
            b.blocks.push_back(block);
            b.Block(0xD2, behind); // VDC threshold
            WriteFile(b);
            const Bytes before = FileBytes();
            tree.Rescan();
            OpenPage(l.id);
            ASSERT_NE(tree.m_pCurPage, nullptr);
            tree.m_pCurPage->Transfer(TRUE);
            EXPECT_EQ(PageBlock(), block);
            Save();
            EXPECT_EQ(FileBytes(), before);
        }
    }
}

} // namespace shortblocks_test
