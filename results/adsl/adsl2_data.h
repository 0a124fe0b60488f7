// The error counters of an ADSL2/2+ record (type 67): FEC, CRC and HEC of
// each end, taken from the latency path that the record's path byte names.
#pragma once

#include "../isdn/isdncommon.h"

#pragma GCC visibility push(default)

// Heading row, then the rows "FEC:", "CRC:", "HEC:" with the far-end and
// the near-end count. A count column stays empty for an unknown path byte
// or a counter the body does not hold; counts print unsigned.
IsdnGrid Adsl2CounterGrid(IsdnBytes body);

#pragma GCC visibility pop
