#include "eth_host.h"

namespace ethtest {

namespace {

std::vector<std::vector<COLORREF>> Colours(CSpreadSheet* grid, bool background) {
    std::vector<std::vector<COLORREF>> rows;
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

} // namespace ethtest
