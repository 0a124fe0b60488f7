// Decoding of the enlarged X.31 page (record types 52, 54, 61 and 197):
// the configuration, result and statistics grids, the CSV lines of types 61
// and 197, and the type-61 converter.
#pragma once

#include "afx.h"
#include "isdncommon.h"

#pragma GCC visibility push(default)

enum : WORD {
    MP_ENLARGED_X31_TEST_TYPE = 52,
    MP_ENLARGED_X31_TEST_02_TYPE = 54,
    MP_ENLARGED_X31_TEST_03_TYPE = 61,
    MP_ENLARGED_X31_TEST_04_TYPE = 197,
};

struct X31EnlView {
    bool filled = false;    // the type has a layout
    bool hasResult = false; // the result part holds a result
    CString status;         // "Not available" without a result
    IsdnGrid config, result, statistics;
};

// The grids of a body of that (whole) type; another type fills nothing.
X31EnlView DecodeX31Enl(IsdnBytes body, WORD type);
// The type-61 converter: configuration, result and statistics parts.
void SwapX31EnlRecord(CMpByteSwapper& body);

BOOL ExportX31EnlCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
