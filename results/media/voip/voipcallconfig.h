// The newest call configuration block (118 bytes: a mask, the direction,
// destination, preferred header state, caller and profile name), shown and
// written alike by the VoIP call pages.
#pragma once

#include "../../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

constexpr size_t kVoipCallConfig2Size = 118;

// Appends the block's rows (label, value) at its body offset; a mask of 0
// gives one row "Nothing to display" in column 1. The block must lie in the
// record (the callers check the body's size).
void FillGridCallConfig2(IsdnGrid& grid, const CMpRecordReader& record, size_t at);
// The same rows as lines with indent 1.
BOOL WriteCsvCallConfig2(const CMpRecordReader& record, size_t at, HANDLE file);

#pragma GCC visibility pop
