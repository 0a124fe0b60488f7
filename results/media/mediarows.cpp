/*
 * Holds the steps shared by the media pages: checking a record, building grid rows and writing
 * them as CSV lines. Decoders build a grid once, and the page and the CSV both take their texts
 * from it.
 */
#include "mediarows.h"

#include "../copper/coppercsv.h"
#include "resultblocks.h"

#include <vector>

bool IsMediaRecord(const CMpRecordReader& r, WORD type, size_t size) {
    return r.IsValid() && !r.IsBigEndian() && r.GetType() == type && r.Has(0, size);
}

IsdnGrid MediaGrid(std::initializer_list<CString> header) {
    IsdnGrid grid;
    grid.columns = int(header.size());
    // The column count is set first, because AddMediaRow drops texts for which the row has no
    // cell.
    AddMediaRow(grid, header);
    return grid;
}

void AddMediaRow(IsdnGrid& grid, std::initializer_list<CString> texts) {
    auto& row = grid.AddRow();
    size_t column = 0;
    for (const CString& text : texts)
        if (column < row.size()) row[column++].text = text;
}

CString MediaHex(BYTE v) {
    CString s;
    s.Format(u"0x%.2X", unsigned(v));
    return s;
}

BOOL WriteMediaCsvRows(HANDLE file, const IsdnGrid& grid) {
    // Starts below the fixed rows, so column headers never reach the file.
    for (size_t r = size_t(grid.fixedRows); r < grid.rows.size(); ++r) {
        std::vector<CString> cells;
        for (const IsdnCell& cell : grid.rows[r])
            cells.push_back(cell.text);
        if (!WriteCopperCsvLine(file, 1, cells)) return FALSE;
    }
    return TRUE;
}

BOOL WriteMediaCsvGrids(HANDLE file, const CMpRecordReader& record, const MediaGrids& grids) {
    for (const IsdnGrid& grid : grids.grids)
        if (!WriteMediaCsvRows(file, grid)) return FALSE;
    // The test error lines follow the last grid, whichever grid shows them on the page.
    return grids.testErrorGrid < 0 || WriteCsvTestError(record, 0, file, 0);
}
