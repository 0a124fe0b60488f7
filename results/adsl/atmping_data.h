// The ATM OAM ping records: type 50 (big-endian from the tester, converted
// at intake) and type 270 (host order, failure in the shared test error
// block). Parameters and results are built once as rows for the two grids
// or as CSV lines.
#pragma once

#include "../iptest/iptestcommon.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

// The parameter rows and the result rows (or the failure) of a body of the
// whole type word 50 or 270; nothing for another type word.
void DecodeAtmPing(IpBytes body, WORD wholeType, IpItems& parameters, IpItems& results);

// "ATM OAM Ping;" and the record's lines; a type-50 record is written as a
// type-270 one, its failure as the page's "Error:" line. FALSE at the first
// failed write.
BOOL WriteAtmPingCsv(HANDLE file, const tagMpRecord* record, BYTE version);

void SwapAtmPing50(CMpByteSwapper& body);

#pragma GCC visibility pop
