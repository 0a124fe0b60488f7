// The carrier-set list of the xDSL configuration and VDSL common records:
// three entries of two bytes (band-plan code, valid flag; a flag of 0 ends
// the list). Written as one grid row per entry, as one grid column per
// entry, or as one CSV line; the G.fast list names code 2 "F43c".
#pragma once

#include "afx.h"

#pragma GCC visibility push(default)

class CGridCtrl;

// Entries a list holds and the bytes it takes in every record.
inline constexpr int kCarrierSetEntries = 3;
inline constexpr size_t kCarrierSetListSize = 2 * kCarrierSetEntries;

// "A43", "B43", "V43" (G.fast: "F43c") or the unknown-value text.
CString CarrierSetText(BYTE code, bool gfast = false);
// The leading valid entries, at most count (none when entries is null).
// Reads the entries' bytes only, 2 * count at most.
int CarrierSetCount(const BYTE* entries, int count);

// One row per valid entry at *row, "CarrierSet n" with its text; nothing
// when the first entry is not valid. *row moves on by the rows written.
void AddCarrierSetRows(const BYTE* entries, int count, CGridCtrl* grid, int* row);
void AddGfastCarrierSetRows(const BYTE* entries, int count, CGridCtrl* grid, int* row);

// ";Carrier sets:;" then each valid entry's text and ";", then a line feed;
// the label is written even without a valid entry. FALSE at the first
// failed write, nothing written after it.
BOOL ExportCarrierSets(const BYTE* entries, int count, HANDLE file);
BOOL ExportGfastCarrierSets(const BYTE* entries, int count, HANDLE file);

// The grid of carrier sets with one fixed header row: one more row (also
// without a valid entry); entry i's text in column i of that row under the
// header "CarrierSet i+1" in row 0. The grid has at least as many columns
// as entries written.
void AddCarrierSetColumns(CGridCtrl* grid, const BYTE* entries, int count);

#pragma GCC visibility pop
