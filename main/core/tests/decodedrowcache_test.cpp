// The row cache of the virtual trace table, with a row source that counts
// what it is asked: rows in the window are never decoded twice, moved
// slots keep their objects, a failing row empties itself and invalidates
// the window.
#include "decodedrowcache.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace decodedrowcache_test {
namespace {

struct CountingSource {
    std::vector<int> asked; // rows in the order they were asked
    std::set<int> failing;  // rows that cannot be read

    static BOOL Fill(void* ctx, int row, CDecodedRow& out) {
        auto* self = static_cast<CountingSource*>(ctx);
        self->asked.push_back(row);
        if (self->failing.count(row)) {
            out.SetCellA(0, "half-filled", 0, 0);
            return FALSE;
        }
        for (int c = 0; c < out.ColumnCount(); ++c)
            out.SetCellA(c, (std::to_string(row) + ":" + std::to_string(c)).c_str(), DT_LEFT,
                         RGB(0, 0, row & 0xFF));
        return TRUE;
    }
    std::vector<int> Take() { return std::exchange(asked, {}); }
};

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int r = from; r < to; ++r)
        out.push_back(r);
    return out;
}

class RowCacheTest : public ::testing::Test {
protected:
    // A table of total rows (one fixed) and a cache of size rows, 3 columns.
    void Make(int size, int total) {
        ASSERT_TRUE(cache.Setup(size, 3, &source, CountingSource::Fill));
        cache.SetFixedRows(1);
        cache.SetTotalRows(total);
    }
    CString Text(int row, int col) {
        GV_ITEM item;
        EXPECT_TRUE(cache.GetCell(row, col, item)) << row;
        return item.strText;
    }

    CountingSource source;
    CDecodedRowCache cache;
};

TEST_F(RowCacheTest, ASmallTableIsCachedOnceFromTheFirstRecordRow) {
    Make(10, 6); // 5 records
    EXPECT_EQ(Text(3, 1), u"3:1");
    EXPECT_EQ(source.Take(), Range(1, 6));
    for (int r = 1; r < 6; ++r)
        Text(r, 2);
    EXPECT_TRUE(source.Take().empty());
    EXPECT_EQ(cache.FirstCached(), 1);
    EXPECT_EQ(cache.EndCached(), 6);
}

TEST_F(RowCacheTest, MovingTheWindowDecodesOnlyTheRowsNewlyCovered) {
    Make(10, 101);
    Text(1, 0);
    EXPECT_EQ(source.Take(), Range(1, 11));
    const CDecodedRow* slotOf8 = cache.CachedRow(8);
    // One row past the window, forward: the window centres on it.
    Text(11, 0);
    EXPECT_EQ(cache.FirstCached(), 6);
    EXPECT_EQ(source.Take(), Range(11, 16));
    // The rows that stayed keep their slot objects.
    EXPECT_EQ(cache.CachedRow(8), slotOf8);
    EXPECT_EQ(Text(8, 2), u"8:2");
    // Backward over the front: rows before the window only.
    Text(5, 0);
    EXPECT_EQ(cache.FirstCached(), 1);
    EXPECT_EQ(source.Take(), Range(1, 6));
    EXPECT_EQ(cache.CachedRow(8), slotOf8);
}

TEST_F(RowCacheTest, AJumpDecodesAWholeWindowAlignedToTheTable) {
    struct Case {
        int row, first, end;
    } cases[] = {
        {50, 45, 55},   // centred
        {100, 91, 101}, // aligned to the end
        {3, 1, 11},     // aligned to the first record row
    };
    Make(10, 101);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        cache.Invalidate();
        source.Take();
        Text(c.row, 1);
        EXPECT_EQ(cache.FirstCached(), c.first);
        EXPECT_EQ(cache.EndCached(), c.end);
        EXPECT_EQ(source.Take(), Range(c.first, c.end));
    }
    // Far away from a valid window: nothing of it is reused.
    Text(50, 0);
    source.Take();
    Text(90, 0);
    EXPECT_EQ(source.Take(), Range(85, 95));
}

TEST_F(RowCacheTest, AnUnreadableRowEmptiesItsCellsAndForcesAFreshWindow) {
    Make(10, 101);
    source.failing = {4};
    GV_ITEM item;
    item.strText = u"old";
    EXPECT_FALSE(cache.GetCell(2, 0, item));
    EXPECT_EQ(cache.FirstCached(), -1);
    EXPECT_EQ(source.Take(), Range(1, 5));
    source.failing.clear();
    EXPECT_EQ(Text(2, 0), u"2:0");
    EXPECT_EQ(source.Take(), Range(1, 11));
}

TEST_F(RowCacheTest, FixedRowsLiveApartAndOnlyInsideTheirCounts) {
    Make(10, 101);
    EXPECT_TRUE(cache.SetFixedText(0, 2, "Heading", DT_CENTER, RGB(1, 2, 3)));
    EXPECT_FALSE(cache.SetFixedText(1, 0, "second fixed row", 0, 0));
    EXPECT_FALSE(cache.SetFixedText(0, 3, "column outside", 0, 0));
    GV_ITEM item;
    ASSERT_TRUE(cache.GetCell(0, 2, item));
    EXPECT_EQ(item.strText, u"Heading");
    EXPECT_EQ(item.nFormat, UINT(DT_CENTER));
    EXPECT_EQ(item.crFgClr, RGB(1, 2, 3));
    EXPECT_TRUE(source.Take().empty());
    // Set up once: other sizes are refused, the same ones accepted.
    EXPECT_FALSE(cache.Setup(20, 3, &source, CountingSource::Fill));
    EXPECT_TRUE(cache.Setup(10, 3, &source, CountingSource::Fill));
    cache.Reset();
    EXPECT_EQ(cache.CacheSize(), -1);
    EXPECT_FALSE(cache.GetCell(5, 0, item));
}

} // namespace
} // namespace decodedrowcache_test
