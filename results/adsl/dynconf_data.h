// The addresses a tester was given when it brought its IP connection up
// (types 55, 100 and 140): PPP, the LAN and WAN DHCP clients, the set-up
// errors and the PPPoE names, built once as rows for the grid or as CSV
// lines; and the byte-order converters of 55 and 100.
#pragma once

#include "../iptest/iptestcommon.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

// Appends the rows of a body of the whole type word (55, 100 or 140); none
// for any other. A block whose valid byte is 0 adds no rows; fields the body
// does not hold are left out.
void DecodeAdslDynConf(IpBytes body, WORD wholeType, IpItems& items);

// "Assigned Conf.;" and the lines of a type-140 record (its body by the
// container version); nothing for any other type word. FALSE at the first
// failed write.
BOOL WriteAdslDynConfCsv(HANDLE file, const tagMpRecord* record, BYTE version);

// The lease times of the two client blocks (from record byte 4).
void SwapAdslDynConf55(CMpByteSwapper& body);
void SwapAdslDynConf100(CMpByteSwapper& body);

#pragma GCC visibility pop
