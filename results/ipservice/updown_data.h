// Decoding of the download and upload records with a rate graph: download
// 469, 476, 488, 609 and upload 470, 477, 489, 543, 610, in four
// generations of layout (five configuration blocks, four result blocks, two
// graph blocks) kept in one table. Records are read as stored; a type word
// with bit 15 set is none of them.
#pragma once

#include "../iptest/iptestcommon.h"

#include <vector>

#pragma GCC visibility push(default)

bool IsUpDownType(WORD wholeType);
bool IsUploadType(WORD wholeType);

// The configuration rows; the result rows with the page's or the export's
// rules: the screen shows results for any state but 0, the DNS lookup
// whatever the state and the test error always; the export results only in
// states 1 and 2 and the test error in states 0 and 1.
void DecodeUpDown(IpBytes body, WORD wholeType, IpItems& config, IpItems& result);
BOOL WriteUpDownCsv(HANDLE file, IpBytes body, WORD wholeType);

// The rate graph of a record with results, as the page draws it.
struct RateGraph {
    DWORD yMax = 0;       // thousandths of the prefixed unit
    UINT unit = 22;       // unit code of the y axis (22 Bit/s, 21 KBit/s, 20 MBit/s, 25 GBit/s)
    int xMax = 0;         // seconds, saturated to the axis' integer
    WORD xStep = 0;       // seconds between x labels, saturated to 16 bits
    DWORD yLabelStep = 0; // yMax / 5
    std::vector<BYTE> samples; // the samples the record holds (at most its count)
};
// Whether the record has results and a graph to show, and the graph.
bool DecodeRateGraph(IpBytes body, WORD wholeType, RateGraph& graph);

#pragma GCC visibility pop
