// The ATM bit error rate test of record type 60: the parameter, result and
// G.821/G.826 evaluation grids, the CSV lines from the same rows, and the
// intake converter through the BERT block converters.
#pragma once

#include "../isdn/isdncommon.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

struct AtmBertView {
    IsdnGrid parameters, result, evaluation;
    bool evaluationShown = false;
};

// The grids of a type-60 body; the parameter grid alone for a failed test.
AtmBertView DecodeAtmBert(IsdnBytes body);

// "ATM-BERT;" and the lines of a type-60 record; nothing more for another
// type word. FALSE at the first failed write.
BOOL WriteAtmBertCsv(HANDLE file, const tagMpRecord* record, BYTE version);

void SwapAtmBert60(CMpByteSwapper& body);

#pragma GCC visibility pop
