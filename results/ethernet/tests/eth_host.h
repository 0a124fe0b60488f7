// The Ethernet pages in the framework's test host: pages of the groups
// "RFC Port1>2" and "Line Result" are reached through their group tab and
// the container's own tab, as a user clicks them.
#pragma once

#include "eth_records.h"
#include "result_pages.h"

namespace ethtest {

// Cell colours of a grid, row by row.
std::vector<std::vector<COLORREF>> BkColours(CSpreadSheet* grid);
std::vector<std::vector<COLORREF>> TextColours(CSpreadSheet* grid);

// SelectInGroup and PageGrid are the shared fixture's.
class EthPages : public viewerhost::ResultPages {};

} // namespace ethtest
