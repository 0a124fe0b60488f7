// Decoding of the PLOAM traces (record types 416 and 579): one row per ONT,
// its ONT-ID and its serial number (vendor ID and the vendor-specific part
// in hex), and the CSV block ("PLOAM trace;", a column line, the rows).
#pragma once
#include "afx.h"
#include "mprecord.h"
#include "ponrows.h"

#pragma GCC visibility push(default)

// The ONT rows (label: the ONT-ID, value: the serial number), led by a
// CSV-only column line; none for another type word.
PonRows DecodePloamTrace(const CMpRecordReader& record);
BOOL ExportPloamTraceCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
