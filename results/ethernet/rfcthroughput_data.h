// The RFC 2544 throughput record (types 335, 351, 362, 402, 527, 499, 505,
// 510, 618): nine generations over seven set-up layouts and six entry
// layouts, read through offset tables. One fill places the set-up rows, the
// result table and the bars; one exporter writes the same values as CSV.
#pragma once

#include "ethrows.h"

#pragma GCC visibility push(default)

class CBarGraph;
class CSpreadSheet;
class CWnd;

// The y maximum of a throughput graph: ceil(maximum / 1000) raised to a
// multiple of 5; 5 for a maximum of 0, so the axis keeps a span.
UINT RfcThroughputYMax(DWORD maximum);

// Fills the set-up grid (set up with its "Parameter"/"Value" header), the
// result grid (one fixed row, two columns) and the graph from a record of a
// stored type word of the page; another type fills nothing. area and page
// are the graph's rectangle in the page's coordinates and the page.
// *hideGraph becomes true when the layout hides an empty graph.
void FillRfcThroughput(const tagMpRecord* record, BYTE version, CSpreadSheet& setup, CSpreadSheet& result,
                       CBarGraph& graph, const RECT& area, CWnd* page, bool* hideGraph);

// The record's caption, threshold, set-up and table lines; nothing for
// another stored type word. FALSE at the first failed write.
BOOL ExportRfcThroughputCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
