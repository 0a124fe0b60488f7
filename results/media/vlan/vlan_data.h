// Decoding of the virtual-line records, apart from the pages' windows: the
// configuration record (thirteen layouts), the assigned IPv4 addresses (four
// layouts) and the connection result (two layouts), each as rows for a grid
// or CSV lines. Records are read as stored, little-endian; a type word with
// bit 15 still set is none of them and gives nothing.
#pragma once

#include "vlanblocks.h"

#pragma GCC visibility push(default)

// Whether the whole type word is one of the page's.
bool IsVlConfigType(WORD wholeType);
bool IsVlAssignedType(WORD wholeType);
bool IsVlResultType(WORD wholeType);

// The rows of a body of that whole type word (none for another one). The
// configuration's protocol row reads "Protocol:" on the screen, "Mode:" in
// CSV.
void DecodeVlConfig(IpBytes body, WORD wholeType, IpItems& items);
void DecodeVlAssigned(IpBytes body, WORD wholeType, IpItems& items);
void DecodeVlResult(IpBytes body, WORD wholeType, IpItems& items);

// The title line and the lines of a record; nothing for another type word.
BOOL WriteVlConfigCsv(HANDLE file, IpBytes body, WORD wholeType);
BOOL WriteVlAssignedCsv(HANDLE file, IpBytes body, WORD wholeType);
BOOL WriteVlResultCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
