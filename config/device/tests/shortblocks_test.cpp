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

TEST_F(ShortBlocks, PasswordRowsEditWhatTheBlockHoldsOfTheirField) {
    using namespace device_page_bytes;
    const struct {
        const char* name;
        WORD id;
        int length;    // of the block
        int row;       // the password row
        int at, width; // the password field
    } cases[] = {
        {"web server one byte short", 0x13B, 96, 4, 56, 41},
        {"web server with 3 of 41 bytes", 0x13B, 59, 4, 56, 41},
        {"web server ending before the password", 0x13B, 56, 4, 56, 41},
        {"WLAN 01 one byte short", 0xEC, 62, 2, 37, 26},
        {"WLAN 02 ending inside the password", 0x111, 60, 2, 37, 41},
        {"VNC 04 with 5 of 9 bytes", 0x13A, 12, 4, 7, 9},
    };
    const Bytes behind = {0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5};
    const std::string typed = "secret12";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes fields = Zeroed(size_t(c.length));
        fields[0] = 'n'; // a WLAN's SSID long enough
        ShowAll({{c.id, fields}, {0xD2, hcfg_page_bytes::Join({{0}, behind})}}, c.id);
        ASSERT_GT(Rows(), c.row);
        EXPECT_EQ(Label(c.row), u"Password:");
        const int held = c.length - c.at;
        EXPECT_EQ(Grid().IsCellEditable(c.row, 1), held > 0);
        if (held <= 0) continue;
        EXPECT_EQ(Value(c.row), u"********");
        Type(c.row, u"secret12");
        Save();
        const Bytes saved = SavedBlock(c.id);
        ASSERT_EQ(saved.size(), size_t(c.length));
        const Bytes field = Scrambled(typed.substr(0, size_t(held - 1)), size_t(c.width));
        EXPECT_EQ(Bytes(saved.begin() + c.at, saved.end()), Bytes(field.begin(), field.begin() + held));
        const Bytes next = SavedBlock(0xD2);
        ASSERT_EQ(next.size(), 5 + behind.size());
        EXPECT_EQ(Bytes(next.begin() + 5, next.end()), behind);
    }
}

} // namespace shortblocks_test
