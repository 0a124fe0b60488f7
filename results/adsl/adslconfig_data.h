// The modem configuration records (types 42, 53, 56, 75, 84, 90, 94, 102,
// 117, 135): their byte-order converters and the rows of the "Config" page.
// Which row groups a record shows is data: per type a list of groups, each
// with its condition over the operating mode, protocol, test and the IP
// modes of the LAN and WAN blocks.
#pragma once

#include "../iptest/iptestcommon.h"
#include "mprecord.h"

#pragma GCC visibility push(default)

// Appends the rows of one record body of the whole type word given; none for
// a type word that is not one of the ten (a record still flagged). Rows of
// fields the body does not hold are left out.
void DecodeAdslConfig(IpBytes body, WORD wholeType, IpItems& items);

// The converters of the flagged types (from record byte 4): 56, 75 and 84;
// 90; 94 and 102.
void SwapAdslConfig56(CMpByteSwapper& body);
void SwapAdslConfig90(CMpByteSwapper& body);
void SwapAdslConfig94(CMpByteSwapper& body);

#pragma GCC visibility pop
