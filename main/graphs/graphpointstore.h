// The points of one family's sample list, kept once for all the series and
// state rows drawn from it: a row per sample (time, x, record) and a column
// of 32-bit values per item, filled when the item is first built and
// extended as samples come. Point lists (graphdata.h) view a column instead
// of holding copies, so building an item over a million samples, or
// building it again after a zoom window, copies nothing.
//
// Rows and values are only ever appended; Clear starts a new list and gives
// each column a new lineage, so that whatever was derived from the old
// points is not taken for the new ones.
#pragma once

#include "graphmemory.h"

#include <afxwin.h>

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

// A number no other list, column or state of one was given.
uint64_t NextGraphStamp();

// Leaves what a resize adds unset: the store writes every row and value it
// grows by before any is read, and zeroing a million of them first costs
// as much as writing them.
template <class T> struct GraphUnsetAllocator : GraphMemoryAllocator<T> {
    template <class U> struct rebind { using other = GraphUnsetAllocator<U>; };
    GraphUnsetAllocator() = default;
    template <class U> GraphUnsetAllocator(const GraphUnsetAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new ((void*)p) U; }
    template <class U, class... A> void construct(U* p, A&&... args) {
        ::new ((void*)p) U(std::forward<A>(args)...);
    }
};
template <class T> using GraphUnsetVector = std::vector<T, GraphUnsetAllocator<T>>;

class CGraphPointStore {
public:
    // Empties the store, or gives a new one in its place while a list still
    // views it (its points must stay as they are).
    static void Renew(std::shared_ptr<CGraphPointStore>& store);
    void Clear();
    void AppendRow(__time64_t time, int x, int record) {
        times_.push_back(time);
        xs_.push_back(x);
        records_.push_back(record);
    }
    // n rows, every new one to be set (each by one thread only) before
    // any is read.
    void ResizeRows(size_t n) {
        times_.resize(n);
        xs_.resize(n);
        records_.resize(n);
    }
    void SetRow(size_t row, __time64_t time, int x, int record) {
        times_[row] = time;
        xs_[row] = x;
        records_[row] = record;
    }
    size_t Rows() const { return times_.size(); }

    // The column of key, made (empty) when there is none; isSigned says how
    // its values widen to 64 bits (one kind for a key's values while they
    // are held).
    int Column(int key, bool isSigned);
    // The column of key, or -1.
    int FindColumn(int key) const;
    // Values held by a column: a prefix of the rows.
    size_t Filled(int column) const { return columns_[(size_t)column].values.size(); }
    void AppendValue(int column, uint32_t v) { columns_[(size_t)column].values.push_back(v); }
    // Grows a column to n values and gives them to be written (every new
    // one, before any is read).
    uint32_t* Grow(int column, size_t n) {
        GraphUnsetVector<uint32_t>& v = columns_[(size_t)column].values;
        if (v.size() < n) v.resize(n);
        return v.data();
    }
    uint64_t Lineage(int column) const { return columns_[(size_t)column].lineage; }
    // The largest figure the filler of a column reported for its values
    // (the family's axis maximum), 0 for an empty one.
    int64_t Largest(int column) const { return columns_[(size_t)column].largest; }
    void SetLargest(int column, int64_t v) { columns_[(size_t)column].largest = v; }

    // The rows' x and a column's values as arrays, for loops over many.
    const int* XData() const { return xs_.data(); }
    const uint32_t* ValueData(int column) const { return columns_[(size_t)column].values.data(); }
    bool IsSigned(int column) const { return columns_[(size_t)column].isSigned; }

    __time64_t Time(size_t row) const { return times_[row]; }
    int X(size_t row) const { return xs_[row]; }
    int Record(size_t row) const { return records_[row]; }
    int64_t Value(int column, size_t row) const {
        const Column_& c = columns_[(size_t)column];
        const uint32_t v = c.values[row];
        return c.isSigned ? (int64_t)(int32_t)v : (int64_t)v;
    }

    // The first row in [from, end) whose value is not 0, or end.
    size_t NextNonZero(int column, size_t from, size_t end) const;
    void Prefetch(int column, size_t row) const {
        __builtin_prefetch(&xs_[row]);
        __builtin_prefetch(&columns_[(size_t)column].values[row]);
    }

private:
    struct Column_ {
        int key = 0;
        bool isSigned = false;
        uint64_t lineage = 0;
        int64_t largest = 0;
        GraphUnsetVector<uint32_t> values;
    };
    GraphUnsetVector<__time64_t> times_;
    GraphUnsetVector<int> xs_;
    GraphUnsetVector<int> records_;
    std::vector<Column_> columns_;
};
