// The PLOAM trace page (types 416 and 579): the ONT list with its serial
// numbers, counts above 20, the 579 ONT-ID's byte order, vendor bytes
// outside ASCII and zero, flagged and cut records.
#include "optical_host.h"

#include "opticalresource.h"

namespace opticaltest {
namespace ploam_test {

const Rows kHeader = {{u"ONT-ID", u"Serial number"}};

// An ONT entry: the ONT-ID (one byte in 416, two little-endian in 579),
// the vendor bytes and the serial's four bytes.
Bytes Entry(WORD type, WORD id, const Bytes& vendor, const Bytes& serial) {
    Bytes e;
    e.push_back(BYTE(id & 0xFF));
    if (type == 579) e.push_back(BYTE(id >> 8));
    e.insert(e.end(), vendor.begin(), vendor.end());
    e.insert(e.end(), serial.begin(), serial.end());
    return e;
}

Bytes Trace(BYTE count, const std::vector<Bytes>& entries) {
    Bytes b = {count};
    for (const Bytes& e : entries)
        b.insert(b.end(), e.begin(), e.end());
    return b;
}

class PloamTrace : public OpticalPages {
protected:
    CMDlgView* OpenOne(WORD type, const Bytes& body) {
        if (!Open({{type, body}})) return nullptr;
        return ShowLineResult(type);
    }
};

TEST_P(PloamTrace, SerialNumbersByteOrderAndVendorBytes) {
    const Bytes abcd = Ascii("ABCD");
    const struct {
        WORD type;
        Bytes body;
        Rows rows;
    } cases[] = {
        {416,
         Trace(2, {Entry(416, 7, abcd, {0x00, 0x12, 0xAB, 0xEF}),
                   Entry(416, 255, {0xC4, 'X', 0, 'Z'}, {1, 2, 3, 4})}),
         {{u"7", u"ABCD0012ABEF"}, {u"255", u"\u00C4X Z01020304"}}},
        {579, Trace(1, {Entry(579, 0x0105, abcd, {0xFF, 0xFF, 0xFF, 0xFE})}), {{u"261", u"ABCDFFFFFFFE"}}},
        {579, Trace(0, {Entry(579, 1, abcd, {1, 2, 3, 4})}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " rows " << c.rows.size());
        CMDlgView* page = OpenOne(c.type, c.body);
        ASSERT_NE(page, nullptr);
        Rows grid = kHeader;
        grid.insert(grid.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(GridRows(page, IDC_PLOAM_GRID), grid);
        EXPECT_EQ(Csv(u"PLOAM trace"), u"PLOAM trace;\n" + CsvOf(grid));
    }
}

// A count of 25 shows 20 entries; a record that ends inside its third entry
// shows two; a flagged record keeps its header and writes its heading.
TEST_P(PloamTrace, CountsAboveTwentyCutAndFlaggedRecords) {
    std::vector<Bytes> entries;
    for (WORD i = 0; i < 25; ++i)
        entries.push_back(Entry(579, WORD(1000 + i), Ascii("VEND"), {0, 0, 0, BYTE(i)}));
    CMDlgView* page = OpenOne(579, Trace(25, entries));
    ASSERT_NE(page, nullptr);
    const Rows rows = GridRows(page, IDC_PLOAM_GRID);
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[20], (std::vector<std::u16string>{u"1019", u"VEND00000013"}));
    EXPECT_EQ(CsvLines(Csv(u"PLOAM trace")).size(), 22u);

    Bytes cut = Trace(5, {entries[0], entries[1], entries[2]});
    cut.resize(cut.size() - 1);
    page = OpenOne(579, cut);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_PLOAM_GRID).size(), 3u);

    page = OpenOne(WORD(416 | kFlagged), Trace(1, {Entry(416, 1, Ascii("ABCD"), {1, 2, 3, 4})}));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridRows(page, IDC_PLOAM_GRID), kHeader);
    EXPECT_EQ(Csv(u"PLOAM trace"), u"PLOAM trace;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, PloamTrace, ::testing::Values(5, 6));

} // namespace ploam_test
} // namespace opticaltest
