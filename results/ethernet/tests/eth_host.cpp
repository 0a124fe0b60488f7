/*
 * Copies what a grid or bar graph holds at the moment into plain vectors, so a test can compare a
 * whole result with ==. Both colour readers share one loop and differ only in the colour they ask
 * for. The stream operator prints a bar's fields when a comparison fails.
 */
#include "eth_host.h"

namespace ethtest {

namespace {

std::vector<std::vector<COLORREF>> Colours(CSpreadSheet* grid, bool background) {
    std::vector<std::vector<COLORREF>> rows;
    // A null grid gives no rows, so a caller that indexes the result has to know that the grid
    // exists.
    for (int r = 0; grid && r < grid->GetRowCount(); ++r) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < grid->GetColumnCount(); ++c)
            row.push_back(background ? grid->GetItemBkColour(r, c) : grid->GetItemFgColour(r, c));
    }
    return rows;
}

} // namespace

std::vector<std::vector<COLORREF>> BkColours(CSpreadSheet* grid) {
    return Colours(grid, true);
}

std::vector<std::vector<COLORREF>> TextColours(CSpreadSheet* grid) {
    return Colours(grid, false);
}

std::ostream& operator<<(std::ostream& os, const GraphBar& b) {
    return os << "{" << b.value << ", " << b.label << ", " << b.colour << ", " << b.mark << ", " << b.second
              << "}";
}

std::vector<GraphBar> GraphBars(const CBarGraph& graph) {
    std::vector<GraphBar> bars;
    for (int i = 0; i < graph.m_aBars.GetSize(); ++i) {
        const tagGraphBar& b = graph.m_aBars[i];
        bars.push_back({b.value, b.label, b.colour, b.markSecond, b.secondValue});
    }
    return bars;
}

} // namespace ethtest
