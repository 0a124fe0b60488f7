// The capability lists of types 73 and 83 through the test host: both
// revisions, the length, the limit, an unknown revision and flagged twins.
#include "shdsl_host.h"

#include "shdslcaplistpage.h"

#include <gtest/gtest.h>

namespace shdslcaplist_test {
namespace {

using shdsltest::Rows;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::Rec;

// A body of type 73 (lists of 111 bytes at 1 and 112) or 83 (125 bytes at
// 1 and 126), each list byte i holding i, the revision and length given.
Bytes CapBody(WORD type, BYTE downRevision, BYTE downLength, BYTE upRevision, BYTE upLength) {
    const size_t size = type == 73 ? 111 : 125;
    Bytes b(1 + 2 * size, 0);
    for (size_t i = 0; i < size; ++i)
        b[1 + i] = b[1 + size + i] = BYTE(i);
    b[1] = downRevision, b[2] = downLength;
    b[1 + size] = upRevision, b[2 + size] = upLength;
    return b;
}

class ShdslCapLists : public shdsltest::ShdslPages {
protected:
    CShdslCapList* Page(WORD type) {
        return dynamic_cast<CShdslCapList*>(SelectInGroup(u"Line Result", type));
    }
};

TEST_F(ShdslCapLists, RowsByRevisionLengthAndLimit) {
    Bytes five = CapBody(73, 1, 5, 3, 40);
    five[3] = 0xA0, five[4] = 0xB0, five[5] = 0xC0;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 73, five), Rec(6, 83, CapBody(83, 2, 120, 1, 120))}), nullptr);
    CShdslCapList* page = Page(73);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(&page->m_gridDown), (Rows{{u"Revision number:", u"0x01"},
                                                  {u"Number of bytes in list:", u"0x05"},
                                                  {u"Command byte 1:", u"0xA0"},
                                                  {u"Revision number for ITU-T G.994.1:", u"0xB0"},
                                                  {u"Country code 1:", u"0xC0"}}));
    EXPECT_EQ(GridTexts(&page->m_gridUp), (Rows{{u"Error:", u"Unknown capability list number [3]"}}));

    page = Page(83);
    ASSERT_NE(page, nullptr);
    const Rows down = GridTexts(&page->m_gridDown), up = GridTexts(&page->m_gridUp);
    ASSERT_EQ(down.size(), 120u);
    ASSERT_EQ(up.size(), 120u);
    EXPECT_EQ(down[14][0], u"Ident field SPar 1 2:");
    EXPECT_EQ(down[16][0], u"Net data rate up max:");
    EXPECT_EQ(down[81][0], u"CC margin up:");
    EXPECT_EQ(down[108][0], u"Number of blocks:");
    EXPECT_EQ(down[109], (std::vector<std::u16string>{u"Non standard info block 1:", u"0x6D"}));
    EXPECT_EQ(down[119][0], u"Non standard info block 11:");
    EXPECT_EQ(up[14][0], u"Net data rate up max:");
    EXPECT_EQ(up[100][0], u"Number of blocks:");
    EXPECT_EQ(up[109][0], u"Non standard info block 9:");
    EXPECT_EQ(up[119][0], u"Non standard info block 19:");
}

TEST_F(ShdslCapLists, LimitsEmptyListsAndFlaggedRecords) {
    for (int version : {5, 6}) {
        SCOPED_TRACE(version);
        // 200 bytes claimed: type 73 shows 109; a length of 0 shows nothing.
        const Bytes body = CapBody(73, 1, 200, 2, 0);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 73, body),
                                         Rec(version, 83, CapBody(83, 1, 255, 1, 2))}),
                  nullptr);
        CShdslCapList* page = Page(73);
        ASSERT_NE(page, nullptr) << "a flagged list only loses its flag";
        EXPECT_EQ(GridTexts(&page->m_gridDown).size(), 109u);
        EXPECT_EQ(GridTexts(&page->m_gridUp).size(), 0u);
        page = Page(83);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(&page->m_gridDown).size(), 125u);
        EXPECT_EQ(GridTexts(&page->m_gridUp).size(), 2u);
    }
    // A record cut inside its up list shows the bytes it holds.
    Bytes cut = CapBody(83, 1, 125, 1, 125);
    cut.resize(126 + 10);
    ASSERT_NE(OpenProtocol(5, {Rec(5, 83, cut)}), nullptr);
    CShdslCapList* page = Page(83);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(&page->m_gridUp).size(), 10u);
}

} // namespace
} // namespace shdslcaplist_test
