// The decoded rows of a virtual trace table: a window of rows around the
// row the grid asks for, filled on demand through a row source, and the
// fixed heading rows apart from it. When the window moves, the rows that
// stay in it keep their slot objects (moved, never decoded again); only the
// rows newly covered are asked of the source.
#pragma once

#include <grid/GridCell.h>

#include <memory>
#include <vector>

// One decoded row: its grid row (-1 when empty) and one item per column, of
// which the text, the format and the text colour are used.
class CDecodedRow {
public:
    explicit CDecodedRow(int nColumns) : m_items(size_t(nColumns > 0 ? nColumns : 0)) {}
    // Empties every text; the row number becomes nRow.
    void Clear(int nRow = -1);
    // FALSE for a column outside the row.
    BOOL SetCell(int nCol, LPCTSTR pszText, UINT nFormat, COLORREF crText);
    BOOL SetCellA(int nCol, const char* pszText, UINT nFormat, COLORREF crText);
    int ColumnCount() const { return (int)m_items.size(); }
    const GV_ITEM* Item(int nCol) const {
        return nCol >= 0 && nCol < ColumnCount() ? &m_items[nCol] : nullptr;
    }

    int m_nRow = -1;

private:
    std::vector<GV_ITEM> m_items;
};

// Fills decoded row `row` for grid row nRow; FALSE when it cannot.
typedef BOOL (*PFN_ROW_SOURCE)(void* pContext, int nRow, CDecodedRow& row);

class CDecodedRowCache {
public:
    CDecodedRowCache() = default;
    CDecodedRowCache(const CDecodedRowCache&) = delete;
    CDecodedRowCache& operator=(const CDecodedRowCache&) = delete;

    // nSize slots of nColumns columns. Once set up, nothing is rebuilt and
    // the result says whether the sizes asked equal the earlier ones.
    BOOL Setup(int nSize, int nColumns, void* pContext, PFN_ROW_SOURCE pfnSource);
    // Forgets every row, fixed or cached, and every count.
    void Reset();
    // The grid's row count (fixed rows included) and its fixed row count.
    void SetTotalRows(int nRows) { m_nTotalRows = nRows; }
    void SetFixedRows(int nRows) { m_nFixedRows = nRows; }
    BOOL SetFixedText(int nFixedRow, int nCol, const char* pszText, UINT nFormat, COLORREF crText);
    // Text, format and text colour of a cell into item; FALSE when its row
    // cannot be decoded.
    BOOL GetCell(int nRow, int nCol, GV_ITEM& item);
    // Forgets the cached rows (not the fixed ones): they are decoded again.
    void Invalidate() { m_nFirst = m_nEnd = -1; }

    int TotalRows() const { return m_nTotalRows; }
    int FirstCached() const { return m_nFirst; }
    int EndCached() const { return m_nEnd; }
    int CacheSize() const { return m_nCacheSize; }
    int ColumnCount() const { return m_nColumns; }
    int FixedRows() const { return m_nFixedRows; }
    // The slot object holding row nRow, or none (for tests: slots move, rows
    // are not copied).
    const CDecodedRow* CachedRow(int nRow) const;

private:
    // Makes row nRow cached; FALSE when its window could not be filled.
    BOOL Cache(int nRow);
    BOOL Fill(int nRow, CDecodedRow* pSlot);

    int m_nTotalRows = -1;
    int m_nFirst = -1;
    int m_nEnd = -1;
    int m_nCacheSize = -1;
    int m_nColumns = -1;
    int m_nFixedRows = -1;
    std::vector<std::unique_ptr<CDecodedRow>> m_slots;
    std::vector<std::unique_ptr<CDecodedRow>> m_fixed;
    void* m_pContext = nullptr;
    PFN_ROW_SOURCE m_pfnSource = nullptr;
};
