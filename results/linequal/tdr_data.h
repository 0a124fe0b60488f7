// TDR records (types 164, 176, 186, 198, 413, 216, 194, 199, 414) apart from
// any window: the header's settings texts, the axes, the Cur and Ref traces
// as points, the x values of the display and of the CSV, and the CSV lines.
#pragma once

#include "graph_types.h"
#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

struct TdrLayout;

struct TdrRecord {
    bool filled = false;
    const TdrLayout* layout = nullptr;
    // Settings readouts.
    CString vopLabel, vop, pulseWidth, pulseValue, gain, average;
    bool impedance = false; // the pulse value is the line impedance (layout 3)
    int probe = -1;         // probe indicator, -1 none
    BYTE clip = 0;
    // Block.
    UINT storedCount = 0; // sampleCount as stored
    UINT count = 0;       // cut to the trace limit and to what the record holds
    tagScopeAxis xAxis = kGraphEmptyAxis, yAxis = kGraphEmptyAxis;
    BYTE traceFlags = 0;
    bool raw8 = false;         // type 164: bytes used as stored
    bool refShown = false;     // traceFlags bit 2
    std::vector<int> cur, ref; // points; ref holds the Ref area's values the record holds
};

TdrRecord DecodeTdr(const CMpRecordReader& record, WORD storedType);

// The display's x maximum X' (the sample buffer's share of the axis).
DWORD TdrDisplayXMax(const TdrRecord& tdr);
// x values of sample n: the readout's (with X') and the CSV's (with the
// axis span); 0 without samples.
float TdrDisplayX(const TdrRecord& tdr, UINT n);
float TdrCsvX(const TdrRecord& tdr, UINT n);
// "%.1f <unit>" of the display x value.
CString TdrXText(const TdrRecord& tdr, UINT n);

// The caption line, then one line per sample: x, unit, Cur (and Ref for the
// types with a Ref area).
BOOL WriteTdrCsv(HANDLE file, const TdrRecord& tdr);

#pragma GCC visibility pop
