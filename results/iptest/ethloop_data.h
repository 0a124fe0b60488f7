// Decoding of the Ethernet loop records (types 120, 174, 285, 333, 354,
// 384, 409, 440, 459, 473 and 626): the loop configuration by layout, then
// the loop result with the own port's settings, or the test error rows.
#pragma once

#include "iptestcommon.h"

#pragma GCC visibility push(default)

constexpr UINT IDS_ETH_LOOP_TITLE = 582;

// The configuration and result rows of a body of that whole type word
// (none for another one, a flagged type among them).
void DecodeEthLoop(IpBytes body, WORD wholeType, IpItems& config, IpItems& result);
// The title line "Loop;" and the lines of a record.
BOOL WriteEthLoopCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
