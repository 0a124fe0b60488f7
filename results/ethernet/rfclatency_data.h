// The RFC 2544 latency record (types 336, 352, 363, 403, 483, 506, 619):
// seven generations read through one offset table. One fill places the
// set-up rows, the result table and the bars; one exporter writes the same
// values as CSV.
#pragma once

#include "ethrows.h"

#pragma GCC visibility push(default)

class CBarGraph;
class CSpreadSheet;
class CWnd;

// Fills the set-up grid (set up with its "Parameter"/"Value" header), the
// result grid (one fixed row, two columns) and the graph from a record of a
// stored type word of the page; another type fills nothing. *hideGraph
// becomes true for a record without entries.
void FillRfcLatency(const tagMpRecord* record, BYTE version, CSpreadSheet& setup, CSpreadSheet& result,
                    CBarGraph& graph, const RECT& area, CWnd* page, bool* hideGraph);

// The record's caption, threshold, set-up and table lines; nothing for
// another stored type word. FALSE at the first failed write.
BOOL ExportRfcLatencyCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
