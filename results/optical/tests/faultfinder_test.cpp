// The optical fault finder page (type 498): the event list, counts above
// 15, distances in km, a cut and a flagged record.
#include "optical_host.h"

#include "opticalresource.h"

namespace opticaltest {
namespace faultfinder_test {

// Builds the record body: the count byte, then 3-byte entries of event number and little-endian
// distance in metres. The count and the number of stored entries are separate, so a body can claim
// more than it holds. The third entry gets 1000 * 2 + 234 = 2234, shown as 2.234 km.
Bytes Events(BYTE count, size_t stored) {
    Bytes b = {count};
    for (size_t i = 0; i < stored; ++i) {
        b.push_back(BYTE(i + 1));
        b.push_back(0);
        b.push_back(0);
        PutLittleW(b, b.size() - 2, WORD(i == 0 ? 0 : i == 1 ? 65535 : 1000 * i + 234));
    }
    return b;
}

class FaultFinder : public OpticalPages {
protected:
    // A page that fails to open gives no rows, so the callers' comparisons fail instead of using a
    // null page.
    Rows Page(const Bytes& body, WORD type = 498) {
        if (!Open({{type, body}})) return {};
        CMDlgView* page = SelectTab(u"Opt. Fault Finder");
        return page ? GridRows(page, IDC_THREE_GRID_FIRST) : Rows{};
    }
};

TEST_P(FaultFinder, EventsInKmUpToFifteen) {
    const Rows first = {{u"1", u"0.000 km"}, {u"2", u"65.535 km"}, {u"3", u"2.234 km"}};
    // 200 counted with 20 stored stops at 15 rows; 5 counted with 3 stored stops at the data's
    // end.
    const struct {
        BYTE count;
        size_t stored, rows;
    } cases[] = {{0, 3, 0}, {3, 3, 3}, {15, 15, 15}, {200, 20, 15}, {5, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.count) << " events, " << c.stored << " stored");
        const Rows grid = Page(Events(c.count, c.stored));
        ASSERT_EQ(grid.size(), c.rows + 1);
        EXPECT_EQ(grid[0], (std::vector<std::u16string>{u"Event:", u"Distance:"}));
        for (size_t i = 1; i < grid.size() && i <= first.size(); ++i)
            EXPECT_EQ(grid[i], first[i - 1]);
        if (c.rows == 15) {
            EXPECT_EQ(grid[15], (std::vector<std::u16string>{u"15", u"14.234 km"}));
        }
        EXPECT_EQ(Csv(u"Ethernet"), u"Ethernet;\n" + CsvOf(grid));
    }
}

// The grid keeps its column titles, but the CSV has the heading line alone.
TEST_P(FaultFinder, FlaggedRecordShowsItsHeaderAndWritesItsHeading) {
    EXPECT_EQ(Page(Events(3, 3), WORD(498 | kFlagged)), (Rows{{u"Event:", u"Distance:"}}));
    EXPECT_EQ(Csv(u"Ethernet"), u"Ethernet;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, FaultFinder, ::testing::Values(5, 6));

} // namespace faultfinder_test
} // namespace opticaltest
