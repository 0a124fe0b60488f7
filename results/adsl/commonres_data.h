// The two grids of the "Result" page of a record with a result block: the
// latency mode and line parameters, then the error counters, resync
// counter, rate-adaptive mode, vendor rows and superframes.
#pragma once

#include "../isdn/isdncommon.h"

#pragma GCC visibility push(default)

struct AdslResultGrids {
    IsdnGrid lines, counters;
};

// Headings only for a type word without a result block (a flagged one
// included) or an empty body.
AdslResultGrids BuildAdslResultGrids(IsdnBytes body, WORD typeWord);

#pragma GCC visibility pop
