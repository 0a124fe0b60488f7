// The "Result evaluation" grid of the ADSL line result page for the classic
// records 35 to 129: each rated value of the record judged against the
// measured value of the same record, one table of rows per record family.
#pragma once

#include "../isdn/isdnbytes.h"

#include <vector>

#pragma GCC visibility push(default)

struct AdslVerdictCell {
    bool shown = false;
    CString threshold;
    bool ok = false; // "OK" green, else "not OK" red
};

struct AdslEvaluationRow {
    CString label, testerLabel;
    AdslVerdictCell down, up;
};

// The rows of a record (data as the page reads it, type with bit 15
// clear). No rows for a record without rated values: the page then writes
// "No reference values!". Types without an evaluation give no rows either.
std::vector<AdslEvaluationRow> BuildAdslEvaluation(IsdnBytes data, WORD type);

#pragma GCC visibility pop

#include "../isdn/isdncommon.h"

#pragma GCC visibility push(default)

// The evaluation grid: two heading rows, then the rows; a row with "No
// reference values!" when there are none.
IsdnGrid AdslEvaluationGrid(const std::vector<AdslEvaluationRow>& rows);

#pragma GCC visibility pop
