// The VDSL line-result part: the direction rows (down/up), the line-end rows
// (near/far) and the counter and vectoring rows, for the result page and,
// with the export's own row choice, for the CSV lines.
#pragma once

#include "pairresult_data.h"
#include "vdslex_data.h"

#pragma GCC visibility push(default)

struct VdslLineResult {
    std::vector<PairRow> directions; // down, up
    std::vector<PairRow> ends;       // near, far (the CSV: also the counters and vectoring)
    std::vector<PairRow> counters;   // one value each; the page's third grid
};

enum class VdslOutput { Page, Csv };
VdslLineResult DecodeVdslLineResult(const CMpRecordReader& r, const VdslLayout& layout, VdslOutput out);

// The two header lines and the rows of the part; FALSE at the first failed
// write.
BOOL WriteCsvVdslLineResult(const CMpRecordReader& r, const VdslLayout& layout, HANDLE file);

#pragma GCC visibility pop
