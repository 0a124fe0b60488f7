/*
 * Serves the cells of a large table from a small sliding window of decoded rows. A request for a
 * cell outside the window moves it around that row, reuses the overlapping rows and asks the row
 * source for the others. Heading rows are stored apart and never pass through the source. The
 * window is the half-open range from m_nFirst to m_nEnd, with slot i holding row m_nFirst + i; -1
 * marks it as empty.
 */
#include "decodedrowcache.h"

#include <algorithm>
#include <new>

// ---- CDecodedRow ------------------------------------------------------------------------------

void CDecodedRow::Clear(int nRow) {
    // Only the texts are emptied. A column the source does not set afterwards shows no text but
    // keeps its earlier format and colour.
    m_nRow = nRow;
    for (GV_ITEM& item : m_items)
        item.strText.Empty();
}

BOOL CDecodedRow::SetCell(int nCol, LPCTSTR pszText, UINT nFormat, COLORREF crText) {
    if (nCol < 0 || nCol >= ColumnCount()) return FALSE;
    GV_ITEM& item = m_items[nCol];
    item.strText = pszText ? pszText : u"";
    item.nFormat = nFormat;
    item.crFgClr = crText;
    return TRUE;
}

BOOL CDecodedRow::SetCellA(int nCol, const char* pszText, UINT nFormat, COLORREF crText) {
    if (nCol < 0 || nCol >= ColumnCount()) return FALSE;
    GV_ITEM& item = m_items[nCol];
    item.strText = CString(pszText ? pszText : "");
    item.nFormat = nFormat;
    item.crFgClr = crText;
    return TRUE;
}

// ---- CDecodedRowCache -------------------------------------------------------------------------

BOOL CDecodedRowCache::Setup(int nSize, int nColumns, void* pContext, PFN_ROW_SOURCE pfnSource) {
    // A repeated call also leaves the context and the row source as they were; Reset must come
    // first to change them.
    if (m_nCacheSize != -1 && m_nColumns != -1) return nSize == m_nCacheSize && nColumns == m_nColumns;
    m_pContext = pContext;
    m_pfnSource = pfnSource;
    m_slots.clear();
    m_slots.resize(size_t(std::max(nSize, 0)));
    int allocated = 0;
    for (auto& slot : m_slots) {
        // A failed allocation leaves a null slot, and the cache size counts only the slots that
        // exist, so windows are never wider than that.
        slot.reset(new (std::nothrow) CDecodedRow(nColumns));
        allocated += slot != nullptr;
    }
    m_nCacheSize = allocated;
    m_nColumns = nColumns;
    m_nFirst = m_nEnd = -1;
    return TRUE;
}

void CDecodedRowCache::Reset() {
    m_slots.clear();
    m_fixed.clear();
    m_nTotalRows = m_nFirst = m_nEnd = m_nCacheSize = m_nColumns = m_nFixedRows = -1;
}

BOOL CDecodedRowCache::SetFixedText(int nFixedRow, int nCol, const char* pszText, UINT nFormat,
                                    COLORREF crText) {
    // Both counts start at -1, so Setup and SetFixedRows must come before any heading text is
    // accepted.
    if (nFixedRow < 0 || nFixedRow >= m_nFixedRows || nCol < 0 || nCol >= m_nColumns) return FALSE;
    // Rows are added up to the one asked for, since the index in m_fixed is the grid row.
    while ((int)m_fixed.size() <= nFixedRow)
        m_fixed.push_back(std::make_unique<CDecodedRow>(m_nColumns));
    m_fixed[nFixedRow]->m_nRow = nFixedRow;
    return m_fixed[nFixedRow]->SetCellA(nCol, pszText, nFormat, crText);
}

const CDecodedRow* CDecodedRowCache::CachedRow(int nRow) const {
    if (m_nFirst == -1 || nRow < m_nFirst || nRow >= m_nEnd) return nullptr;
    return m_slots[size_t(nRow - m_nFirst)].get();
}

BOOL CDecodedRowCache::GetCell(int nRow, int nCol, GV_ITEM& item) {
    const CDecodedRow* row = nullptr;
    if (nRow >= 0 && nRow < m_nFixedRows) {
        row = nRow < (int)m_fixed.size() ? m_fixed[nRow].get() : nullptr;
        // A heading row without any text yet is an empty cell, not a failure; the item's format
        // and colour stay untouched.
        if (!row) {
            item.strText.Empty();
            return TRUE;
        }
    } else {
        if (!Cache(nRow)) return FALSE;
        row = CachedRow(nRow);
    }
    const GV_ITEM* cell = row ? row->Item(nCol) : nullptr;
    if (!cell) return FALSE;
    item.strText = cell->strText;
    item.nFormat = cell->nFormat;
    item.crFgClr = cell->crFgClr;
    return TRUE;
}

// The second Clear removes texts the source may have written before it failed.
BOOL CDecodedRowCache::Fill(int nRow, CDecodedRow* pSlot) {
    pSlot->Clear(nRow);
    if (m_pfnSource(m_pContext, nRow, *pSlot)) return TRUE;
    pSlot->Clear(nRow);
    return FALSE;
}

BOOL CDecodedRowCache::Cache(int nRow) {
    if (m_nFirst != -1 && nRow >= m_nFirst && nRow < m_nEnd) return TRUE;
    if (m_nCacheSize <= 0 || !m_pfnSource || nRow < 0) return FALSE;
    const int fixed = std::max(m_nFixedRows, 0);
    int size = m_nCacheSize;
    int start = nRow;
    // With the total unknown, the window simply starts at the row asked for and runs forward.
    if (m_nTotalRows != -1) {
        if (nRow >= m_nTotalRows || nRow < fixed) return FALSE;
        const int half = size / 2;
        // Centres the window on the row and pushes it back inside at either end. With 4 slots, 100
        // rows and one heading, row 12 gives rows 10 to 13, row 2 gives 1 to 4 and row 99 gives 96
        // to 99.
        if (m_nTotalRows > size) {
            if (nRow <= half)
                start = fixed;
            else if (nRow + half > m_nTotalRows)
                start = m_nTotalRows - size;
            else
                start = nRow - half;
            // Never a heading row: it is no record.
            start = std::max(start, fixed);
        } else {
            start = fixed;
            size = m_nTotalRows - fixed;
        }
    }
    int newEnd = start + size;
    if (m_nTotalRows != -1) newEnd = std::min(newEnd, m_nTotalRows);

    // The rows that stay in the window keep their slot objects; the other
    // slot objects take the rows newly covered.
    std::vector<std::unique_ptr<CDecodedRow>> next(m_slots.size());
    std::vector<bool> kept(m_slots.size(), false);
    if (m_nFirst != -1) {
        // Walks the overlap of the old and new windows. Moving from rows 10-13 to 12-15, the slots
        // of rows 12 and 13 go from places 2 and 3 to 0 and 1.
        for (int row = std::max(m_nFirst, start); row < std::min(m_nEnd, newEnd); ++row) {
            next[size_t(row - start)] = std::move(m_slots[size_t(row - m_nFirst)]);
            kept[size_t(row - start)] = true;
        }
    }
    // Slots moved out above are null by now and are passed over, so each remaining one is handed
    // on once. In the same example the old slots of rows 10 and 11 become places 2 and 3.
    size_t spare = 0;
    for (size_t i = 0; i < next.size(); ++i) {
        if (kept[i]) continue;
        while (spare < m_slots.size() && !m_slots[spare])
            ++spare;
        if (spare == m_slots.size()) break;
        next[i] = std::move(m_slots[spare++]);
    }
    // Slots that could not be allocated stay empty at the back.
    m_slots.swap(next);
    m_nFirst = start;
    m_nEnd = newEnd;
    for (int row = start; row < newEnd; ++row) {
        const size_t slot = size_t(row - start);
        if (kept[slot] || !m_slots[slot]) continue;
        if (!Fill(row, m_slots[slot].get())) {
            // One row that fails empties the whole window, even if it is not the row asked for.
            // The slot objects remain for the next attempt.
            m_nFirst = m_nEnd = -1;
            return FALSE;
        }
    }
    return CachedRow(nRow) != nullptr;
}
