#include "ponrows.h"

#include "csvline.h"
#include "poncodes.h"
#include "spreadsheet.h"

void PonRows::Add(const CString& label, const CString& value) {
    rows.push_back(PonRow{label, value, label, value});
}

void PonRows::AddSplit(const CString& label, const CString& value, const CString& csvLabel,
                       const CString& csvValue) {
    rows.push_back(PonRow{label, value, csvLabel, csvValue});
}

void PonRows::AddGridOnly(const CString& label, const CString& value) {
    rows.push_back(PonRow{label, value, CString(), CString(), true, false});
}

void PonRows::AddCsvOnly(const CString& label, const CString& value) {
    rows.push_back(PonRow{CString(), CString(), label, value, false, true});
}

void DrawPonRows(CSpreadSheet& grid, const PonRows& rows, int* row) {
    if (!grid.GetSafeHwnd()) return;
    for (const PonRow& r : rows.rows) {
        if (!r.inGrid) continue;
        grid.SetRowCount(*row + 1);
        grid.SetItemText(*row, 0, r.label);
        grid.SetItemText(*row, 1, r.value);
        ++*row;
    }
}

BOOL WritePonRowsCsv(HANDLE file, const PonRows& rows) {
    const CString none;
    for (const PonRow& r : rows.rows)
        if (r.inCsv && !WriteCsvLine(1, r.csvLabel, r.csvValue, none, none, none, file, TRUE)) return FALSE;
    return TRUE;
}

BOOL WritePonCsvHeading(HANDLE file, UINT textId) {
    const CString line = OpticalText(textId) + u";\n";
    return WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()));
}

void SetUpPonGrid(CSpreadSheet& grid) {
    if (!grid.GetSafeHwnd()) return;
    grid.SetListMode(TRUE);
    grid.SetColumnCount(2);
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
    grid.SetItemText(0, 0, OpticalText(59466));
    grid.SetItemText(0, 1, OpticalText(59467));
}
