/*
 * Turns a carrier-set list into grid rows, grid columns or a CSV line. Every writer first asks
 * CarrierSetCount how many leading entries are valid, then passes each code byte through
 * CarrierSetText. The public row and CSV functions differ just in the G.fast flag they hand to the
 * shared helpers; the column form always uses the default names.
 */
#include "carriersets.h"

#include "GridCtrl.h"
#include "csvline.h"

namespace {

CString EntryLabel(int index) {
    CString label;
    label.Format(u"CarrierSet %d", index + 1);
    return label;
}

// Rows are added at the grid's end but filled at *row, so *row must equal the row count on entry
// for the text to land in the new rows.
void AddCarrierSetRows(const BYTE* entries, int count, bool gfast, CGridCtrl* grid, int* row) {
    if (!grid || !row) return;
    const int valid = CarrierSetCount(entries, count);
    for (int i = 0; i < valid; ++i) {
        grid->SetRowCount(grid->GetRowCount() + 1);
        grid->SetItemText(*row, 0, EntryLabel(i));
        grid->SetItemText(*row, 1, CarrierSetText(entries[2 * i], gfast));
        ++*row;
    }
}

// The final call, with TRUE, ends the line; an early return leaves it open.
BOOL Export(const BYTE* entries, int count, bool gfast, HANDLE file) {
    const CString none;
    if (!WriteCsvLine(1, CString(u"Carrier sets:"), none, none, none, none, file, FALSE)) return FALSE;
    const int valid = CarrierSetCount(entries, count);
    for (int i = 0; i < valid; ++i)
        if (!WriteCsvLine(0, CarrierSetText(entries[2 * i], gfast), none, none, none, none, file, FALSE))
            return FALSE;
    return WriteCsvLine(0, none, none, none, none, none, file, TRUE);
}

} // namespace

CString CarrierSetText(BYTE code, bool gfast) {
    switch (code) {
    case 0:
        return u"A43";
    case 1:
        return u"B43";
    case 2:
        return gfast ? u"F43c" : u"V43";
    default:
        return u"!!! Unknown value !!!";
    }
}

// The bound is tested before the flag is read. Flags 1, 0, 1 give 1, as a later valid entry does
// not count.
int CarrierSetCount(const BYTE* entries, int count) {
    if (!entries) return 0;
    int valid = 0;
    while (valid < count && entries[2 * valid + 1] != 0)
        ++valid;
    return valid;
}

void AddCarrierSetRows(const BYTE* entries, int count, CGridCtrl* grid, int* row) {
    AddCarrierSetRows(entries, count, false, grid, row);
}

void AddGfastCarrierSetRows(const BYTE* entries, int count, CGridCtrl* grid, int* row) {
    AddCarrierSetRows(entries, count, true, grid, row);
}

BOOL ExportCarrierSets(const BYTE* entries, int count, HANDLE file) {
    return Export(entries, count, false, file);
}

BOOL ExportGfastCarrierSets(const BYTE* entries, int count, HANDLE file) {
    return Export(entries, count, true, file);
}

void AddCarrierSetColumns(CGridCtrl* grid, const BYTE* entries, int count) {
    if (!grid) return;
    // Taken before the grid grows, this is the new row's index; the header row must already exist,
    // or texts would overwrite labels in row 0.
    const int row = grid->GetRowCount();
    grid->SetRowCount(row + 1);
    const int valid = CarrierSetCount(entries, count);
    if (grid->GetColumnCount() < valid) grid->SetColumnCount(valid);
    for (int i = 0; i < valid; ++i) {
        grid->SetItemText(0, i, EntryLabel(i));
        grid->SetItemText(row, i, CarrierSetText(entries[2 * i]));
    }
}
