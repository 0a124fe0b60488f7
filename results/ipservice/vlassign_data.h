// Decoding of what a virtual line was assigned beyond its IPv4 addresses:
// the BRAS that answered it (types 306, 329, 562, 227) and its IPv6
// configuration (298, 392, 465, 585). Records are read as stored; a type
// word with bit 15 set is none of them.
#pragma once

#include "../iptest/iptestcommon.h"

#pragma GCC visibility push(default)

bool IsVlBrasType(WORD wholeType);
bool IsVlIpv6Type(WORD wholeType);

// The BRAS rows: none on the screen when the valid byte is 0 (the export
// does not look at it).
void DecodeVlBras(IpBytes body, WORD wholeType, IpItems& items);
// The IPv6 rows: error, address lists with their details (the initial
// lifetime only in CSV), DNS servers, AFTR and MAP-E.
void DecodeVlIpv6(IpBytes body, WORD wholeType, IpItems& items);

// Title line ("Assigned IPv4" for BRAS, "Assigned IPv6") and lines.
BOOL WriteVlBrasCsv(HANDLE file, IpBytes body, WORD wholeType);
BOOL WriteVlIpv6Csv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
