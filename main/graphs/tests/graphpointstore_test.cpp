// The point store a family's series and state rows view: widening by kind,
// lists that follow it and copy themselves when changed, lineages, the
// columns filled in pieces, and the search for states that are not 0.
#include "graphdata.h"
#include "graphpointfill.h"

#include <gtest/gtest.h>

#include <memory>

namespace graphpointstore_test {
namespace {

// A store of rows at times 100 + row, x 2 * row, record 10 + row.
std::shared_ptr<CGraphPointStore> StoreOf(int rows) {
    auto store = std::make_shared<CGraphPointStore>();
    for (int r = 0; r < rows; ++r)
        store->AppendRow(100 + r, 2 * r, 10 + r);
    return store;
}

std::vector<int64_t> Values(const CGraphPointList& list) {
    std::vector<int64_t> v;
    for (int n = 0; n < list.GetCount(); ++n)
        v.push_back(list[n].GetValue());
    return v;
}

TEST(GraphPointStore, SharedListsReadTheRowsAndWidenByTheColumnsKind) {
    auto store = StoreOf(3);
    const int counts = store->Column(1, false), power = store->Column(2, true);
    for (uint32_t v : {0u, 7u, 0xFFFFFFF1u}) {
        store->AppendValue(counts, v);
        store->AppendValue(power, v);
    }
    EXPECT_EQ(store->Column(1, false), counts) << "a key keeps its column";

    CGraphPointList a, b;
    a.Share(store, counts, 10); // no more than the column holds
    b.Share(store, power, 3);
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_EQ(Values(a), (std::vector<int64_t>{0, 7, 4294967281}));
    EXPECT_EQ(Values(b), (std::vector<int64_t>{0, 7, -15}));
    EXPECT_EQ(a[2].GetTime(), 102);
    EXPECT_EQ(a[2].GetX(), 4);
    EXPECT_EQ(a[2].GetRecord(), 12);
    EXPECT_EQ(a.Dropped(), 0);

    CGraphPointList again;
    again.Share(store, counts, 2);
    EXPECT_EQ(again.Lineage(), a.Lineage()) << "lists of one column are one lineage";
    EXPECT_NE(b.Lineage(), a.Lineage());
}

TEST(GraphPointStore, ListsFollowTheStoreAndCopyThemselvesWhenChanged) {
    auto store = StoreOf(2);
    const int c = store->Column(0, false);
    store->AppendValue(c, 5);
    CGraphPointList list;
    list.Share(store, c, 1);
    const uint64_t revision = list.Revision(), lineage = list.Lineage();

    EXPECT_FALSE(list.TakeSharedRow()) << "the store holds no second value yet";
    store->AppendValue(c, 6);
    EXPECT_TRUE(list.TakeSharedRow());
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_NE(list.Revision(), revision);
    EXPECT_EQ(list.Lineage(), lineage) << "taking rows only appends";

    // Changed otherwise, the list holds its own copy on a lineage of its own;
    // the store and the lists viewing it stay as they were.
    CGraphPointList sibling = list;
    CGraphDataSet extra;
    extra.SetTime(500, 0);
    extra.SetValue(9, 0);
    list.Append(extra);
    EXPECT_FALSE(list.IsShared());
    EXPECT_EQ(Values(list), (std::vector<int64_t>{5, 6, 9}));
    EXPECT_EQ(list[1].GetRecord(), 11);
    EXPECT_NE(list.Lineage(), lineage);
    EXPECT_FALSE(list.TakeSharedRow());
    EXPECT_TRUE(sibling.IsShared());
    EXPECT_EQ(Values(sibling), (std::vector<int64_t>{5, 6}));

    sibling.RemoveHead();
    EXPECT_EQ(Values(sibling), (std::vector<int64_t>{6}));
    CGraphPointList edited;
    edited.Share(store, c, 2);
    edited.PointToChange(0).SetValue(1, 0);
    EXPECT_EQ(Values(edited), (std::vector<int64_t>{1, 6}));
    EXPECT_EQ(store->Value(c, 0), 5);
}

TEST(GraphPointStore, RenewLeavesViewedPointsAloneAndGivesNewLineages) {
    auto store = StoreOf(1);
    const int c = store->Column(3, false);
    store->AppendValue(c, 42);
    {
        CGraphPointList viewer;
        viewer.Share(store, c, 1);
        CGraphPointStore* before = store.get();
        CGraphPointStore::Renew(store);
        EXPECT_NE(store.get(), before) << "a viewed store is replaced";
        EXPECT_EQ(viewer[0].GetValue(), 42);
        EXPECT_EQ(viewer[0].GetTime(), 100);
    }
    store->AppendRow(1, 1, 1);
    const int c2 = store->Column(3, false);
    store->AppendValue(c2, 1);
    store->SetLargest(c2, 1);
    const uint64_t lineage = store->Lineage(c2);
    CGraphPointStore* kept = store.get();
    CGraphPointStore::Renew(store);
    EXPECT_EQ(store.get(), kept) << "a store nobody views is emptied in place";
    EXPECT_EQ(store->Rows(), 0u);
    EXPECT_EQ(store->Filled(c2), 0u);
    EXPECT_EQ(store->Largest(c2), 0);
    EXPECT_NE(store->Lineage(c2), lineage);
}

TEST(GraphPointStore, ColumnsAreFilledInPiecesWithTheirLargestValues) {
    // More rows than one piece on one thread takes; one column half filled
    // already, whose largest so far is kept unless a later value is larger.
    const size_t rows = 300000;
    CGraphPointStore store;
    for (size_t r = 0; r < rows; ++r)
        store.AppendRow((__time64_t)r, (int)r, (int)r);
    const int columns[] = {store.Column(0, false), store.Column(1, false), store.Column(2, true)};
    for (size_t r = 0; r < rows / 2; ++r)
        store.AppendValue(columns[1], 1);
    store.SetLargest(columns[1], 500000);
    auto value = [](size_t k, size_t row, int64_t& top) -> uint32_t {
        const uint32_t v = k == 0   ? (uint32_t)(row % 1000)
                           : k == 1 ? (uint32_t)(row == 250001 ? 700000 : 3)
                                    : (uint32_t) - (int)(row % 7);
        top = std::max<int64_t>(top, k == 2 ? -(int64_t)(int32_t)v : v);
        return v;
    };
    FillGraphColumns(store, rows, columns, 3, value);
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(store.Filled(columns[k]), rows) << k;
    EXPECT_EQ(store.Largest(columns[0]), 999);
    EXPECT_EQ(store.Largest(columns[1]), 700000);
    EXPECT_EQ(store.Largest(columns[2]), 6);
    EXPECT_EQ(store.Value(columns[0], 123456), 456);
    EXPECT_EQ(store.Value(columns[1], 10), 1) << "values held are not written again";
    EXPECT_EQ(store.Value(columns[1], rows / 2), 3);
    EXPECT_EQ(store.Value(columns[2], 13), -6);
}

TEST(GraphPointStore, NextStateNotZeroInSharedAndOwnLists) {
    // Runs of zeros shorter and longer than the eight tested together.
    std::vector<uint32_t> states(40, 0);
    states[3] = 1;
    states[21] = 2;
    states[39] = 3;
    auto store = StoreOf((int)states.size());
    const int c = store->Column(0, false);
    for (uint32_t s : states)
        store->AppendValue(c, s);
    CGraphPointList shared, own;
    shared.Share(store, c, states.size());
    for (int n = 0; n < shared.GetCount(); ++n)
        own.Append(shared[n]);
    const struct {
        int from, end, expected;
    } cases[] = {{0, 40, 3}, {3, 40, 3}, {4, 40, 21}, {22, 40, 39}, {22, 39, 39}, {40, 40, 40}, {5, 10, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(shared.NextNonZero(c.from, c.end), c.expected) << c.from << ".." << c.end;
        EXPECT_EQ(own.NextNonZero(c.from, c.end), c.expected) << c.from << ".." << c.end;
    }
}

// Sample lists small and large (the large ones in blocks of whole huge
// pages): every element is there through growth and copies, zeroed when
// the list grows by value.
TEST(GraphPointStore, SampleListsSmallAndLargeHoldEveryElement) {
    struct Big {
        int64_t a = 0;
        int b[6] = {};
    };
    for (const size_t n : {size_t{10}, size_t{100000}, size_t{400000}}) {
        GraphSampleVector<Big> v;
        v.resize(n / 2);
        for (size_t i = 0; i < v.size(); ++i)
            v[i].a = (int64_t)i;
        v.resize(n);
        EXPECT_EQ(v[n - 1].a, 0) << n;
        EXPECT_EQ(v[n - 1].b[5], 0) << n;
        for (size_t i = n / 2; i < n; ++i)
            v[i].a = (int64_t)i * 3;
        const GraphSampleVector<Big> copy = v;
        size_t wrong = 0;
        for (size_t i = 0; i < n; ++i)
            wrong += copy[i].a != (int64_t)(i < n / 2 ? i : i * 3);
        EXPECT_EQ(wrong, 0u) << n;
        if (n * sizeof(Big) >= (size_t{4} << 20)) {
            EXPECT_EQ((uintptr_t)v.data() % (size_t{2} << 20), 0u) << "a large list starts on a huge page";
        }
    }
}

} // namespace
} // namespace graphpointstore_test
