// The single VDSL line result (type 92): line state and times, the down and
// up values of both directions and the far and near error counters, as the
// rows of the page's three grids. Converted to host order at intake.
#pragma once

#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

struct Vdsl92Row {
    CString label;
    CString values[2]; // one value (state grid) or two (down/up, far/near)
};

struct Vdsl92 {
    std::vector<Vdsl92Row> state, directions, counters;
};

// Nothing for a type other than 92 (also a flagged one).
Vdsl92 DecodeVdsl92(const CMpRecordReader& record);
CString Vdsl92ModemStateText(DWORD code);

#pragma GCC visibility pop
