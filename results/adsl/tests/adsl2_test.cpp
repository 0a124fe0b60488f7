// The ADSL2/2+ counters page: the counters of the path its byte names, from
// a flagged or a host-order record in either container version.
#include "adsl_host.h"

#include "adsl2page.h"
#include "adslresource.h"

#include <gtest/gtest.h>

namespace adsl2_test {
namespace {

using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Row = std::vector<std::u16string>;

// A type-67 body: counter i of the near end holds 100 + i, of the far end
// 200 + i; far-end counter 9 holds 0xFFFFFFFF.
Bytes Record67(BYTE path, bool bigEndian) {
    Bytes data(144, 0);
    data[1] = path;
    auto put = [&](size_t at, DWORD v) {
        bigEndian ? viewerhost::PutBigD(data, at, v) : viewerhost::PutLittleD(data, at, v);
    };
    // Both ends hold 14 four-byte counters. The near end fills bytes 17 to 72, and the far end
    // starts at 88 and ends at 88 + 56 = 144, exactly the body size.
    for (size_t i = 0; i < 14; ++i) {
        put(17 + 4 * i, DWORD(100 + i));
        put(88 + 4 * i, i == 9 ? 0xFFFFFFFF : DWORD(200 + i));
    }
    return data;
}

// The parameter is the container version. It goes to both Rec and OpenProtocol, so record and file
// agree.
class Adsl2Page : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {};

// Paths 0x11 and 0x33 pick counters 0, 2 and 9, path 0x22 picks 1, 3 and 10, and 0x44 keeps the
// row labels with blank cells. The far-end counter holding 0xFFFFFFFF is expected as the plain
// number 4294967295, not as a text for a missing value.
TEST_P(Adsl2Page, CountersOfThePathByte) {
    const int version = GetParam();
    struct Case {
        BYTE path;
        std::vector<Row> rows;
    } cases[] = {
        {0x11,
         {{u"", u"Far end:", u"Near end:"},
          {u"FEC:", u"200", u"100"},
          {u"CRC:", u"202", u"102"},
          {u"HEC:", u"4294967295", u"109"}}},
        {0x33,
         {{u"", u"Far end:", u"Near end:"},
          {u"FEC:", u"200", u"100"},
          {u"CRC:", u"202", u"102"},
          {u"HEC:", u"4294967295", u"109"}}},
        {0x22,
         {{u"", u"Far end:", u"Near end:"},
          {u"FEC:", u"201", u"101"},
          {u"CRC:", u"203", u"103"},
          {u"HEC:", u"210", u"110"}}},
        {0x44,
         {{u"", u"Far end:", u"Near end:"}, {u"FEC:", u"", u""}, {u"CRC:", u"", u""}, {u"HEC:", u"", u""}}},
    };
    for (const Case& c : cases)
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(c.path) << " " << bigEndian);
            // Bit 0x8000 of the type word marks big-endian fields. The page is still looked up by
            // the plain type 67.
            const WORD type = bigEndian ? WORD(0x8000 | 67) : 67;
            ASSERT_NE(OpenProtocol(version, {Rec(version, type, Record67(c.path, bigEndian))}), nullptr);
            auto* page = dynamic_cast<CAdsl2*>(SelectInGroup(u"Line Result", 67));
            ASSERT_NE(page, nullptr);
            CSpreadSheet* grid = PageGrid(page, IDC_ADSL2_GRID);
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(GridTexts(grid), c.rows);
            EXPECT_EQ(grid->GetFixedRowCount(), 1);
            EXPECT_EQ(grid->GetColumnWidth(1), 200);
        }
}

// A body that ends inside the far-end counters shows only what it holds.
TEST_P(Adsl2Page, ShortRecordShowsWhatItHolds) {
    const int version = GetParam();
    Bytes data = Record67(0x11, false);
    // Leaves 98 bytes: far-end counters 0 and 1 fill bytes 88 to 95, and two bytes of counter 2
    // remain. That partial CRC counter must stay blank, as must HEC beyond the end, while the near
    // end is complete.
    data.resize(88 + 8 + 2);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 67, data)}), nullptr);
    auto* page = dynamic_cast<CAdsl2*>(SelectInGroup(u"Line Result", 67));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ADSL2_GRID)), (std::vector<Row>{{u"", u"Far end:", u"Near end:"},
                                                                           {u"FEC:", u"200", u"100"},
                                                                           {u"CRC:", u"", u"102"},
                                                                           {u"HEC:", u"", u"109"}}));
}

INSTANTIATE_TEST_SUITE_P(Versions, Adsl2Page, ::testing::Values(5, 6));

} // namespace
} // namespace adsl2_test
