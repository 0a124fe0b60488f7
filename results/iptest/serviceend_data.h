// Decoding of the end-of-service records (types 269, 278, 279, 311, 321,
// 453, 481 and 576): bridge or router settings, then the service state.
#pragma once

#include "iptestcommon.h"

#pragma GCC visibility push(default)

constexpr UINT IDS_SERVICE_END_TITLE = 5039;

// Whether the whole type word is one of the page's.
bool IsServiceEndType(WORD wholeType);
// The rows of a body of that whole type word (none for another one).
void DecodeServiceEnd(IpBytes body, WORD wholeType, IpItems& items);
// The title line "Service;" and the lines of a record.
BOOL WriteServiceEndCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
