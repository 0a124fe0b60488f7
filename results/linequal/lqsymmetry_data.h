// The line symmetry table (record type 183) apart from its window: the
// configuration rows, the result rows (points or the failed verdict) and the
// CSV lines.
#pragma once

#include "lqrows.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

struct LqSymmetry {
    bool filled = false;
    std::vector<LqLabelValue> config;
    bool passed = false;
    std::vector<LqLabelValue> result;    // page rows: points, or verdict and error
    std::vector<LqLabelValue> csvResult; // CSV lines in the same order
    std::vector<CString> csvPoints;      // symmetry texts of the CSV, one per point
};

// A record of another type, or a flagged one, gives an unfilled table.
LqSymmetry DecodeLqSymmetry(const CMpRecordReader& record, WORD storedType);
BOOL WriteLqSymmetryCsv(HANDLE file, const LqSymmetry& symmetry);

#pragma GCC visibility pop
