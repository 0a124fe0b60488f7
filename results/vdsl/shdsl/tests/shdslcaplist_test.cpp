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
    // Any type other than 73 gets the 125-byte lists. With byte 0 in front, the body comes to 223
    // bytes for type 73 and 251 for type 83.
    const size_t size = type == 73 ? 111 : 125;
    Bytes b(1 + 2 * size, 0);
    for (size_t i = 0; i < size; ++i)
        b[1 + i] = b[1 + size + i] = BYTE(i);
    // These writes have to follow the loop, because they replace the index pattern in list bytes 0
    // and 1. From list byte 2 on, a shown value still tells which byte it was read from.
    b[1] = downRevision, b[2] = downLength;
    b[1 + size] = upRevision, b[2 + size] = upLength;
    return b;
}

class ShdslCapLists : public shdsltest::ShdslPages {
protected:
    // The cast gives null when the selected page is of another class, so each caller asserts the
    // pointer before reading a grid.
    CShdslCapList* Page(WORD type) {
        return dynamic_cast<CShdslCapList*>(SelectInGroup(u"Line Result", type));
    }
};

TEST_F(ShdslCapLists, RowsByRevisionLengthAndLimit) {
    // The up list carries revision 3, which has no layout, so its claimed length of 40 must not
    // lead to 40 rows.
    Bytes five = CapBody(73, 1, 5, 3, 40);
    five[3] = 0xA0, five[4] = 0xB0, five[5] = 0xC0;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 73, five), Rec(6, 83, CapBody(83, 2, 120, 1, 120))}), nullptr);
    CShdslCapList* page = Page(73);
    ASSERT_NE(page, nullptr);
    // The length byte counts itself and the revision: 5 means list bytes 0 to 4, of which the last
    // three are the values set above. These grids have no header row, so row n is list byte n.
    EXPECT_EQ(GridTexts(&page->m_gridDown), (Rows{{u"Revision number:", u"0x01"},
                                                  {u"Number of bytes in list:", u"0x05"},
                                                  {u"Command byte 1:", u"0xA0"},
                                                  {u"Revision number for ITU-T G.994.1:", u"0xB0"},
                                                  {u"Country code 1:", u"0xC0"}}));
    EXPECT_EQ(GridTexts(&page->m_gridUp), (Rows{{u"Error:", u"Unknown capability list number [3]"}}));

    page = Page(83);
    ASSERT_NE(page, nullptr);
    // The two lists differ in revision, down 2 and up 1, so one row number can carry different
    // labels. "Net data rate up max:" is row 16 in the down list but row 14 in the up list, and
    // "Number of blocks:" is at 108 against 100.
    const Rows down = GridTexts(&page->m_gridDown), up = GridTexts(&page->m_gridUp);
    ASSERT_EQ(down.size(), 120u);
    ASSERT_EQ(up.size(), 120u);
    EXPECT_EQ(down[14][0], u"Ident field SPar 1 2:");
    EXPECT_EQ(down[16][0], u"Net data rate up max:");
    EXPECT_EQ(down[81][0], u"CC margin up:");
    EXPECT_EQ(down[108][0], u"Number of blocks:");
    // Value and label are checked together here: list byte 109 holds 109, which is 0x6D, so a
    // label shifted against its byte would show.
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
        // The length bytes 200 and 255 both exceed what their lists can show. Type 73 stops at 109
        // rows although its list takes 111 bytes in the record, while type 83 may use all 125.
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
    // The up list of type 83 starts at byte 126, so ten of its bytes are left, revision and length
    // among them. The length byte still claims 125, and the rows must stop at the end of the
    // record instead.
    cut.resize(126 + 10);
    ASSERT_NE(OpenProtocol(5, {Rec(5, 83, cut)}), nullptr);
    CShdslCapList* page = Page(83);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(&page->m_gridUp).size(), 10u);
}

// Three lists of the size, byte i of each holding i + 1, 2i + 1 and 3i + 1.
Bytes ExBody(size_t size) {
    // The values wrap at 256, which matters from the middle of the lists on. For i = 108 the three
    // lists hold 109, 217 and 325 - 256 = 69, shown as 0x6D, 0xD9 and 0x45.
    Bytes b(3 * size, 0);
    for (size_t i = 0; i < size; ++i) {
        b[i] = BYTE(i + 1);
        b[size + i] = BYTE(2 * i + 1);
        b[2 * size + i] = BYTE(3 * i + 1);
    }
    return b;
}

class ShdslExCapLists : public shdsltest::ShdslPages {
protected:
    // No page gives no rows at all, whereas an existing page without data still has its header
    // row, so the two cases stay apart in the size checks.
    Rows Grid(WORD type) {
        auto* page = dynamic_cast<CShdslExCapList*>(SelectInGroup(u"Line Result", type));
        return page ? GridTexts(&page->m_grid) : Rows{};
    }
};

TEST_F(ShdslExCapLists, ThreeListsOnThePageAndInTheCsv) {
    Bytes b160 = ExBody(421);
    // Byte 255 in the own list is shown as "n/r", not as a number. Row 115 is list byte 114
    // because the header takes row 0; the other two lists keep 229 (0xE5) and 343 - 256 = 87
    // (0x57).
    b160[114] = 255;
    for (bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        // The lists are single bytes, so the flagged record uses the same body as the plain one,
        // and both passes expect the same rows under type 89.
        ASSERT_NE(OpenProtocol(6, {Rec(6, WORD(flagged ? 0x8000 | 89 : 89), ExBody(109)), Rec(6, 160, b160)}),
                  nullptr);
        const Rows g89 = Grid(89);
        ASSERT_EQ(g89.size(), 110u);
        EXPECT_EQ(g89[0], (std::vector<std::u16string>{u"", u"Own", u"Remote", u"Working"}));
        EXPECT_EQ(g89[1], (std::vector<std::u16string>{u"Cap. list type:", u"0x01", u"0x01", u"0x01"}));
        EXPECT_EQ(g89[109], (std::vector<std::u16string>{u"Dual TPS 4 B:", u"0x6D", u"0xD9", u"0x45"}));
        const Rows g160 = Grid(160);
        ASSERT_EQ(g160.size(), 422u);
        EXPECT_EQ(g160[1][0], u"Country 1:");
        EXPECT_EQ(g160[115], (std::vector<std::u16string>{u"Multiple-Pair Operation parameters", u"n/r",
                                                          u"0xE5", u"0x57"}));
        EXPECT_EQ(g160[421][0], u"PMMS_Up_2BASE_TL 24:");
        EXPECT_EQ(g160[37][0], u"Training PBO down:");
        EXPECT_EQ(g160[94][0], u"TPS PTM:");
        EXPECT_EQ(g160[116][0], u"Anx F/G Ext. Downstr. tr. rates TC-PAM16 1:");
        EXPECT_EQ(g160[260][0], u"SI_NPAR2_1_2BASE_TL:");
        EXPECT_EQ(g160[392][0], u"PMMS_PAR_Up_2BASE_TL 1:");
        EXPECT_EQ(g160[255][1], u"n/r") << "own byte 254 + 1";

        const std::u16string csv = ExportCsv();
        // In the section the title line stands where the grid has its header, so line n of the
        // export matches row n of the page.
        const shdsltest::Lines l89 = viewerhost::CsvSectionLines(csv, u"Cap. List", 0);
        ASSERT_EQ(l89.size(), 110u);
        EXPECT_EQ(l89[1], u";Cap. list type:;0x01;0x01;0x01;");
        const shdsltest::Lines l160 = viewerhost::CsvSectionLines(csv, u"Cap. List", 1);
        ASSERT_EQ(l160.size(), 422u);
        EXPECT_EQ(l160[115], u";Multiple-Pair Operation parameters;n/r;0xE5;0x57;");
    }
}

TEST_F(ShdslExCapLists, FlaggedType160AndShortRecordsShowWhatTheyHold) {
    Bytes cut = ExBody(109);
    // Each list of type 89 is 109 bytes long and the working list begins at 218. Five of its bytes
    // remain, and a row needs its byte from all three lists.
    cut.resize(218 + 5);
    ASSERT_NE(OpenProtocol(5, {Rec(5, 0x8000 | 160, ExBody(421)), Rec(5, 89, cut)}), nullptr);
    // Type 160 keeps its flag, so it has to be selected with 0x8000 set, unlike type 89 above.
    EXPECT_EQ(Grid(0x8000 | 160), (Rows{{u"", u"Own", u"Remote", u"Working"}}));
    EXPECT_EQ(Grid(89).size(), 6u) << "five rows hold all three bytes";
    const std::u16string csv = ExportCsv();
    // Section 0 belongs to type 89 although the type-160 record comes first in the protocol. The
    // flagged record still writes its title line.
    EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"Cap. List", 0).size(), 6u);
    EXPECT_EQ(viewerhost::CsvSectionLines(csv, u"Cap. List", 1), (shdsltest::Lines{u"Cap. List;"}));
}

} // namespace
} // namespace shdslcaplist_test
