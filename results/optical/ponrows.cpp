/*
 * Collects label and value rows in a PonRows and sends them to a grid or a CSV file. The Add
 * methods fill both sets of texts and the two side flags through MakeRow, and the drawing and
 * writing loops skip rows that are not for their side. A grid goes through SetUpPonGrid or
 * SetUpPonGridColumns first, which leaves row 0 as the header, then DrawPonRows from row 1, then
 * SizePonGrid.
 */
#include "ponrows.h"

#include "csvline.h"
#include "poncodes.h"
#include "spreadsheet.h"

namespace {

PonRow MakeRow(const CString& label, const CString& value, const CString& csvLabel, const CString& csvValue,
               bool inGrid, bool inCsv) {
    PonRow row;
    row.label = label;
    row.value = value;
    row.csvLabel = csvLabel;
    row.csvValue = csvValue;
    row.inGrid = inGrid;
    row.inCsv = inCsv;
    return row;
}

} // namespace

void PonRows::Add(const CString& label, const CString& value) {
    rows.push_back(MakeRow(label, value, label, value, true, true));
}

void PonRows::AddSplit(const CString& label, const CString& value, const CString& csvLabel,
                       const CString& csvValue) {
    rows.push_back(MakeRow(label, value, csvLabel, csvValue, true, true));
}

void PonRows::AddGridOnly(const CString& label, const CString& value) {
    rows.push_back(MakeRow(label, value, CString(), CString(), true, false));
}

void PonRows::AddCsvOnly(const CString& label, const CString& value) {
    rows.push_back(MakeRow(CString(), CString(), label, value, false, true));
}

void PonRows::AddPair(const CString& label, const CString& value, const CString& value2) {
    PonRow row = MakeRow(label, value, label, value, true, true);
    // MakeRow leaves the second values empty, so both sides are filled here before the row is
    // copied into the vector.
    row.value2 = row.csvValue2 = value2;
    rows.push_back(row);
}

void DrawPonRows(CSpreadSheet& grid, const PonRows& rows, int* row) {
    if (!grid.GetSafeHwnd()) return;
    for (const PonRow& r : rows.rows) {
        if (!r.inGrid) continue;
        // The row must exist before its cells are set. With *row at 1 the count becomes 2, which
        // also makes the new row the last one.
        grid.SetRowCount(*row + 1);
        grid.SetItemText(*row, 0, r.label);
        grid.SetItemText(*row, 1, r.value);
        if (!r.value2.IsEmpty()) grid.SetItemText(*row, 2, r.value2);
        ++*row;
    }
}

// Lines written before a failure stay in the file.
BOOL WritePonRowsCsv(HANDLE file, const PonRows& rows) {
    const CString none;
    for (const PonRow& r : rows.rows)
        if (r.inCsv && !WriteCsvLine(1, r.csvLabel, r.csvValue, r.csvValue2, none, none, file, TRUE))
            return FALSE;
    return TRUE;
}

BOOL WritePonCsvHeading(HANDLE file, UINT textId) {
    const CString line = OpticalText(textId) + u";\n";
    return WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()));
}

void SetUpPonGrid(CSpreadSheet& grid) {
    SetUpPonGridColumns(grid, 2, {59466, 59467});
}

void SetUpPonGridColumns(CSpreadSheet& grid, int columns, std::initializer_list<UINT> headers) {
    if (!grid.GetSafeHwnd()) return;
    grid.SetListMode(TRUE);
    grid.SetColumnCount(columns);
    // Cuts the grid back to the header row, so that a second set-up does not keep old rows.
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
    int col = 0;
    // Headers fill row 0 from the left; the caller must not pass more of them than columns.
    for (UINT id : headers)
        grid.SetItemText(0, col++, OpticalText(id));
}

void SizePonGrid(CSpreadSheet& grid, PonGridWidths widths) {
    if (!grid.GetSafeHwnd()) return;
    grid.SetRowHeights(18);
    grid.SetColWidth(0, widths.label);
    grid.SetColWidth(1, widths.value);
}
