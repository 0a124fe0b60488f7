#include "media_host.h"

namespace mediatest {

CMeasProtView* MediaPages::Open(const std::vector<std::pair<WORD, Bytes>>& records) {
    std::vector<Bytes> recs;
    for (const auto& [type, body] : records)
        recs.push_back(viewerhost::Rec(GetParam(), type, body));
    return OpenProtocol(GetParam(), recs);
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
