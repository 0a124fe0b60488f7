// What a click on a family's graph does: the sample whose bar was clicked
// (the first later than the clicked time: a bar covers the second before
// its sample) selects its record in the trace table and the decode pane.
#pragma once

#include "graphtrace.h"

#include <algorithm>
#include <vector>

class CGraphWnd;

namespace graphclick {

template <typename Sample, typename Allocator>
const Sample* FirstLaterThan(const std::vector<Sample, Allocator>& samples, __time64_t t, bool timeOrdered) {
    if (timeOrdered) {
        auto it = std::upper_bound(samples.begin(), samples.end(), t,
                                   [](__time64_t v, const Sample& s) { return v < s.time; });
        return it == samples.end() ? nullptr : &*it;
    }
    for (const Sample& s : samples)
        if (s.time > t) return &s;
    return nullptr;
}

// Row record + 1 of the table (current and selected), the window repainted,
// the decode pane showing the record.
void SelectRecord(CGraphTableTarget* pTable, CGraphDecodeTarget* pDecode, CGraphWnd* pWnd, int record);

// The samples within [from, to] of a list in time order (all of them
// otherwise), as an index range.
template <typename Sample, typename Allocator>
std::pair<size_t, size_t> Within(const std::vector<Sample, Allocator>& samples, __time64_t from, __time64_t to,
                                 bool timeOrdered) {
    if (!timeOrdered) return {0, samples.size()};
    auto lo = std::lower_bound(samples.begin(), samples.end(), from,
                               [](const Sample& s, __time64_t t) { return s.time < t; });
    auto hi =
        std::upper_bound(lo, samples.end(), to, [](__time64_t t, const Sample& s) { return t < s.time; });
    return {(size_t)(lo - samples.begin()), (size_t)(hi - samples.begin())};
}

} // namespace graphclick
