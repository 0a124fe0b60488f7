// The "Results" grids of the classic ADSL records: line figures per
// direction and the two modems' identification and error counters. Types
// 23 to 63 (the line figures) and 76 to 112 (the chipset counters).
#pragma once

#include "../isdn/isdncommon.h"

#pragma GCC visibility push(default)

struct AdslResultsGrids {
    IsdnGrid line; // label, the tester's display name, down, up
    IsdnGrid atu;  // label, far end, near end
};

// Both grids with their headings; rows for types 23, 25, 29, 35, 41, 63
// (data from record byte 4, type byte first).
AdslResultsGrids BuildAdslLineFigureResults(IsdnBytes data, WORD type);
// Rows for types 76, 87 (data from record byte 4), 106 and 112 (the
// container body).
AdslResultsGrids BuildAdslChipsetResults(IsdnBytes data, WORD type);

// Whether the data of one of the types 23 to 63 reports a synchronised line
// (its synchronisation byte exactly 1).
bool AdslLineFiguresSynchronised(IsdnBytes data, WORD type);
// Whether an older protocol holds one of the types 23 to 63 with a
// synchronised line (the Results and Bits/Tone pages show only then).
bool AdslOldLineSynchronised(const CMeasureProtocol* protocol);

#pragma GCC visibility pop
