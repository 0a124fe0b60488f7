// Filling a family's point store columns from its samples, in pieces on a
// few threads.
#pragma once

#include "graphpointstore.h"
#include "graphtasks.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Gives columns[0 .. n) of the store a value for each of its first rows,
// the rows read once, in pieces on a few threads: value(k, row, top) is
// column k's value of a row and may raise top, which starts at largest[k]
// and ends as the largest top over all the pieces.
template <class Value>
void FillGraphColumns(CGraphPointStore& store, size_t rows, const int* columns, size_t n, int64_t* largest,
                      const Value& value) {
    struct Fill {
        size_t k, from;
        uint32_t* values;
    };
    std::vector<Fill> fills;
    size_t from = rows;
    for (size_t k = 0; k < n; ++k) {
        const size_t filled = store.Filled(columns[k]);
        if (filled >= rows) continue;
        fills.push_back({k, filled, store.Grow(columns[k], rows)});
        from = std::min(from, filled);
    }
    if (fills.empty()) return;
    constexpr size_t kPiece = 65536;
    const size_t pieces = (rows - from + kPiece - 1) / kPiece;
    std::vector<int64_t> tops(pieces * fills.size());
    for (size_t p = 0; p < pieces; ++p)
        for (size_t f = 0; f < fills.size(); ++f)
            tops[p * fills.size() + f] = largest[fills[f].k];
    RunGraphTasks(pieces, GraphThreadsFor((int64_t)((rows - from) * fills.size()), pieces), [&](size_t p) {
        const size_t begin = from + p * kPiece, end = std::min(rows, begin + kPiece);
        for (size_t f = 0; f < fills.size(); ++f) {
            const Fill& fill = fills[f];
            int64_t& top = tops[p * fills.size() + f];
            for (size_t row = std::max(begin, fill.from); row < end; ++row)
                fill.values[row] = value(fill.k, row, top);
        }
    });
    for (size_t p = 0; p < pieces; ++p)
        for (size_t f = 0; f < fills.size(); ++f)
            largest[fills[f].k] = std::max(largest[fills[f].k], tops[p * fills.size() + f]);
}
