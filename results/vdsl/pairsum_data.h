// The VDSL2 pair summary record (type 344): totals over both line pairs
// (rates, error counts, the voltage of each pair) as grid rows and CSV lines.
#pragma once

#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

struct PairSumRow {
    CString label;
    CString grid[2]; // the grid's value columns in grid order
    CString csv[2];  // the CSV value texts in grid order
};

enum PairSumBlock { PAIR_SUM_RATES, PAIR_SUM_ERRORS, PAIR_SUM_VOLTAGE, PAIR_SUM_BLOCKS };

// The rows of one block; a row whose two values are both absent, or that the
// record does not hold, is left out. None for a type other than 344.
std::vector<PairSumRow> PairSumRows(const CMpRecordReader& record, PairSumBlock block);

// "Total;" and, for type 344, each block's header line and value lines.
// FALSE at the first failed write.
BOOL WritePairSumCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
