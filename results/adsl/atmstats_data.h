// The WAN ATM cell counters of record type 272 (host order): the "ATM
// statistics" grid and its CSV lines, from one row list.
#pragma once

#include "../isdn/isdncommon.h"

#pragma GCC visibility push(default)

// Heading "Parameter" / "Tx" / "Rx", then a row per counter whose Rx value
// is held and not 0xFFFFFFFB, then the last unmapped VPI and VCI unless
// 0xFFFB. A type word other than 272 gives the heading alone.
IsdnGrid AtmStatisticsGrid(IsdnBytes body, WORD wholeType);

// "ATM statistics;", "WAN ATM:", the heading and the rows of a type-272
// record; nothing for another type word. FALSE at the first failed write.
BOOL WriteAtmStatisticsCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
