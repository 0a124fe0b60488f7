#include "media_host.h"

#include "pages/parcontainers.h"

namespace mediatest {

CMeasProtView* MediaPages::Open(const std::vector<std::pair<WORD, Bytes>>& records) {
    std::vector<Bytes> recs;
    for (const auto& [type, body] : records)
        recs.push_back(viewerhost::Rec(GetParam(), type, body));
    return OpenProtocol(GetParam(), recs);
}

CMDlgView* MediaPages::ShowInGroup(const std::u16string& group, WORD type, int nth) {
    page = nullptr;
    for (int g = 0;; ++g) {
        auto* container = dynamic_cast<CMpTabContainer*>(SelectTab(group, g));
        if (!container) return nullptr;
        int count = 0;
        for (int i = 0; i < container->m_arrPages.GetSize(); ++i) {
            const CMDlgView* p = container->m_arrPages[i];
            count += p->m_pRecord && p->m_pRecord->wType == type;
        }
        if (nth < count) return page = SelectInGroup(group, type, nth, g);
        nth -= count;
    }
}

CString MediaPages::Text(int id) const {
    CString text;
    if (page) page->GetDlgItemText(id, text);
    return text;
}

COLORREF CellColour(CSpreadSheet* grid, int row, int column, bool background) {
    const CGridCellBase* cell = grid ? grid->GetCell(row, column) : nullptr;
    return !cell ? CLR_DEFAULT : background ? cell->GetBackClr() : cell->GetTextClr();
}

} // namespace mediatest
