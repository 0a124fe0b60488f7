// The Ethernet pages in the framework's test host: pages of the groups
// "RFC Port1>2" and "Line Result" are reached through their group tab and
// the container's own tab, as a user clicks them.
#pragma once

#include "eth_records.h"
#include "result_pages.h"

#include "bargraph.h"

#include <ostream>

namespace ethtest {

// Cell colours of a grid, row by row.
std::vector<std::vector<COLORREF>> BkColours(CSpreadSheet* grid);
std::vector<std::vector<COLORREF>> TextColours(CSpreadSheet* grid);

// A bar of a bar graph, for comparisons.
struct GraphBar {
    double value;
    UINT label;
    int colour;
    int mark;
    double second;
    bool operator==(const GraphBar&) const = default;
};
std::ostream& operator<<(std::ostream& os, const GraphBar& b);
std::vector<GraphBar> GraphBars(const CBarGraph& graph);

// SelectInGroup and PageGrid are the shared fixture's.
class EthPages : public viewerhost::ResultPages {};

} // namespace ethtest
