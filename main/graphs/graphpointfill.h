// Filling a family's point store columns from its samples, in pieces on a
// few threads.
#pragma once

#include "graphpointstore.h"
#include "graphtasks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Gives columns[0 .. n) of the store a value for each of its first rows:
// value(k, row, top) is column k's value of a row and may raise top, which
// starts at the column's Largest and becomes it again. Many rows are read
// once, in pieces on a few threads; a few (a live record's) in place.
template <class Value>
void FillGraphColumns(CGraphPointStore& store, size_t rows, const int* columns, size_t n,
                      const Value& value) {
    size_t from = rows, missing = 0;
    for (size_t k = 0; k < n; ++k) {
        const size_t filled = store.Filled(columns[k]);
        if (filled >= rows) continue;
        from = std::min(from, filled);
        missing += rows - filled;
    }
    if (missing == 0) return;
    if (missing <= 4096) {
        // A live record or a few: in place, column by column.
        for (size_t k = 0; k < n; ++k) {
            const int c = columns[k];
            const size_t filled = store.Filled(c);
            if (filled >= rows) continue;
            uint32_t* values = store.Grow(c, rows);
            int64_t top = store.Largest(c);
            for (size_t row = filled; row < rows; ++row)
                values[row] = value(k, row, top);
            store.SetLargest(c, top);
        }
        return;
    }
    struct Fill {
        int column;
        size_t k, from;
        uint32_t* values;
    };
    std::vector<Fill> fills;
    for (size_t k = 0; k < n; ++k) {
        const size_t filled = store.Filled(columns[k]);
        if (filled < rows) fills.push_back({columns[k], k, filled, store.Grow(columns[k], rows)});
    }
    constexpr size_t kPiece = 65536;
    const size_t pieces = (rows - from + kPiece - 1) / kPiece;
    std::vector<int64_t> tops(pieces * fills.size());
    for (size_t p = 0; p < pieces; ++p)
        for (size_t f = 0; f < fills.size(); ++f)
            tops[p * fills.size() + f] = store.Largest(fills[f].column);
    RunGraphTasks(pieces, GraphThreadsFor((int64_t)((rows - from) * fills.size()), pieces), [&](size_t p) {
        const size_t begin = from + p * kPiece, end = std::min(rows, begin + kPiece);
        // A few rows at a time for every column, so that each row is
        // fetched from memory once.
        constexpr size_t kRun = 512;
        for (size_t run = begin; run < end; run += kRun) {
            const size_t runEnd = std::min(end, run + kRun);
            for (size_t f = 0; f < fills.size(); ++f) {
                const Fill& fill = fills[f];
                int64_t& top = tops[p * fills.size() + f];
                for (size_t row = std::max(run, fill.from); row < runEnd; ++row)
                    fill.values[row] = value(fill.k, row, top);
            }
        }
    });
    for (size_t p = 0; p < pieces; ++p)
        for (size_t f = 0; f < fills.size(); ++f)
            store.SetLargest(fills[f].column,
                             std::max(store.Largest(fills[f].column), tops[p * fills.size() + f]));
}
