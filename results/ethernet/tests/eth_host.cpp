#include "eth_host.h"

#include "pages/parcontainers.h"

#include "testkit/testkit.h"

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

CMDlgView* EthPages::SelectInGroup(const std::u16string& group, WORD type, int nth, int groupNth) {
    auto* container = dynamic_cast<CMpTabContainer*>(SelectTab(group, groupNth));
    if (!container) return nullptr;
    for (int i = 0; i < container->m_arrPages.GetSize(); ++i) {
        CMDlgView* page = container->m_arrPages[i];
        if (!page->m_pRecord || page->m_pRecord->wType != type || nth-- > 0) continue;
        CRect item;
        if (!container->m_wndTabs.GetItemRect(i, &item)) return nullptr;
        qx::testkit::ClickAt(container->m_wndTabs.GetSafeHwnd(), item.CenterPoint().x, item.CenterPoint().y);
        qx::testkit::Pump();
        return container->m_pActivePage;
    }
    return nullptr;
}

CSpreadSheet* EthPages::PageGrid(CMDlgView* page, int id) const {
    return page ? dynamic_cast<CSpreadSheet*>(page->GetDlgItem(id)) : nullptr;
}

} // namespace ethtest
