// The line-settings records of a VDSL2 protocol (types 345, 368, 381, 513,
// 528, 531): the tester's line settings (the VDSL configuration head in four
// forms), the diagnostic mode and the rated thresholds with their verdicts.
#pragma once

#include "vdslcommon_data.h"

#pragma GCC visibility push(default)

struct VdslEx2Layout {
    WORD type;
    size_t diagnostic; // kVdslNone: none
    VdslHead head;     // VdslHead::None: no line settings
    size_t block;      // body offset of the line settings
    size_t rating;     // body offset of the 32-byte rating block
};
// The layout of a type as stored (a flagged type has none), or null.
const VdslEx2Layout* FindVdslEx2Layout(WORD storedType);

// "Diagnostic mode:" unless its byte is 251 or missing; false without a row.
bool VdslDiagnosticRow(const CMpRecordReader& r, const VdslEx2Layout& layout, VdslParamRow* row);

// The rated values and verdict bytes inside the rating block.
constexpr size_t kVdslRatingVerdicts = 26;

// "Common;", then for a known type "VDSL;", the line settings and the
// diagnostic mode; FALSE at the first failed write.
BOOL WriteCsvVdslEx2Common(const CMpRecordReader& r, HANDLE file);

#pragma GCC visibility pop
