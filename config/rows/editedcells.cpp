/*
 * Decides whether a cell still shows what its field holds by comparing fingerprints. Remembering a
 * cell puts the fingerprint in its item data and the text itself in a static map keyed by grid;
 * the edited test needs only the fingerprint, while HcfgRememberedText checks the map's text
 * against it. A list cell adds two positions, because equal names have equal fingerprints: Edit
 * clears the pick, OnEndEdit sets it, and remembering the cell makes it the shown entry.
 */
#include "editedcells.h"

#include <algorithm>
#include <map>
#include <vector>

IMPLEMENT_DYNCREATE(CHcfgListCell, CGridCellCombo)

namespace {

// FNV-1a over the text's UTF-16 units; the top bit marks a remembered cell
// (item data 0 is a cell never remembered).
LPARAM Fingerprint(const CString& text) {
    unsigned long long hash = 14695981039346656037ULL;
    for (int i = 0; i < text.GetLength(); ++i) {
        hash ^= unsigned(text[i]);
        hash *= 1099511628211ULL;
    }
    return LPARAM(hash | 1ULL << 63);
}

bool IsValueCell(CGridCtrl& grid, int row, int col) {
    return row >= grid.GetFixedRowCount() && row < grid.GetRowCount() && col >= grid.GetFixedColumnCount() &&
           col < grid.GetColumnCount() && grid.GetCell(row, col);
}

// The editor of a list cell: the in-place list, telling how its edit ended.
class CHcfgInPlaceList : public CInPlaceList {
public:
    using CInPlaceList::CInPlaceList;
    bool Cancelled() const { return m_nLastChar == VK_ESCAPE; }
};

// The remembered texts by grid, cell by cell (row times the column count
// plus the column). A cell laid out anew leaves an entry whose fingerprint
// no longer matches the cell's, so it is never taken for the cell's text.
std::map<const CGridCtrl*, std::vector<CString>>& RememberedTexts() {
    static std::map<const CGridCtrl*, std::vector<CString>> texts;
    return texts;
}
// With 3 columns, row 2 and column 1 give index 7. A changed column count moves the indexes, and
// the fingerprint check then rejects a text that differs from the cell's.
size_t CellIndex(CGridCtrl& grid, int row, int col) {
    return size_t(row) * size_t(grid.GetColumnCount()) + size_t(col);
}

} // namespace

void HcfgRememberCell(CGridCtrl& grid, int row, int col) {
    if (!IsValueCell(grid, row, col)) return;
    const CString text = grid.GetItemText(row, col);
    grid.SetItemData(row, col, Fingerprint(text));
    std::vector<CString>& texts = RememberedTexts()[&grid];
    const size_t at = CellIndex(grid, row, col);
    if (texts.size() <= at) texts.resize(at + 1);
    texts[at] = text;
    // The pick becomes the shown entry and is cleared; otherwise the cell would go on counting as
    // edited after its save.
    if (auto* list = dynamic_cast<CHcfgListCell*>(grid.GetCell(row, col)); list && list->Picked() >= 0)
        list->SetShown(list->Picked());
}

void HcfgRememberGrid(CGridCtrl& grid) {
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
        for (int col = grid.GetFixedColumnCount(); col < grid.GetColumnCount(); ++col)
            HcfgRememberCell(grid, row, col);
}

bool HcfgRememberedText(CGridCtrl& grid, int row, int col, CString* pText) {
    if (!IsValueCell(grid, row, col)) return false;
    const auto texts = RememberedTexts().find(&grid);
    const size_t at = CellIndex(grid, row, col);
    if (texts == RememberedTexts().end() || at >= texts->second.size()) return false;
    const CString& text = texts->second[at];
    if (grid.GetItemData(row, col) != Fingerprint(text)) return false;
    if (pText) *pText = text;
    return true;
}

void HcfgForgetGrid(const CGridCtrl& grid) {
    RememberedTexts().erase(&grid);
}

bool HcfgCellEdited(CGridCtrl& grid, int row, int col) {
    if (!IsValueCell(grid, row, col)) return false;
    // Item data 0 equals no fingerprint, so a cell never remembered counts as edited.
    if (grid.GetItemData(row, col) != Fingerprint(grid.GetItemText(row, col))) return true;
    const auto* list = dynamic_cast<const CHcfgListCell*>(grid.GetCell(row, col));
    // Entries 2 and 5 may have the same text: shown 2 and picked 5 is an edit the fingerprint
    // cannot see.
    return list && list->Picked() >= 0 && list->Picked() != list->Shown();
}

bool HcfgAnyCellEdited(CGridCtrl& grid, std::initializer_list<int> rows) {
    return std::any_of(rows.begin(), rows.end(), [&](int row) { return HcfgCellEdited(grid, row); });
}

bool HcfgAnyCellEdited(CGridCtrl& grid, int firstRow, int endRow) {
    for (int row = firstRow; row < endRow; ++row)
        if (HcfgCellEdited(grid, row)) return true;
    return false;
}

BOOL CHcfgListCell::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
    if (m_bEditing) return TRUE;
    if (!m_pGrid || !m_pGrid->GetSafeHwnd()) return FALSE;
    m_bEditing = TRUE;
    // OnEndEdit leaves the pick alone when it finds no list window, so an earlier one is dropped
    // here.
    m_nPicked = -1;
    auto* list = new CHcfgInPlaceList(m_pGrid, rect, m_dwStyle, nID, nRow, nCol, GetTextClr(), GetBackClr(),
                                      m_Strings, GetText(), nChar);
    m_pEditWnd = list;
    // The text must still match, since the strings or the cell's text may have changed after the
    // position was remembered.
    if (m_nShown >= 0 && m_nShown < m_Strings.GetSize() && m_Strings[m_nShown] == GetText() &&
        list->GetSafeHwnd())
        list->SetCurSel(m_nShown);
    return TRUE;
}

void CHcfgListCell::OnEndEdit() {
    // The selection is read before the base step, while the list window is still at hand. Escape
    // gives -1, and so does a list without a selection.
    if (const auto* list = dynamic_cast<const CHcfgInPlaceList*>(m_pEditWnd); list && list->GetSafeHwnd())
        m_nPicked = list->Cancelled() ? -1 : list->GetCurSel();
    CGridCellCombo::OnEndEdit();
}

void HcfgShownFields::Remember(const void* field, const CString& text) {
    m_Shown[field] = Fingerprint(text);
}

bool HcfgShownFields::Edited(const void* field, const CString& text) const {
    const auto it = m_Shown.find(field);
    // A field never remembered counts as edited, so a save does not skip it.
    return it == m_Shown.end() || it->second != Fingerprint(text);
}
