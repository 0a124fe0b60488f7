// The SHDSL records of the older layouts (types 39, 48, 57, 58, 72 and 118)
// apart from their window: the configuration, the global results and the
// per-unit table of the page "SHDSL", and the byte-order conversion of 58
// and 72. The data of 39 to 72 starts at record byte 4 in every container
// version (and is the stored block of an older protocol); 118 takes its
// body from the version. A field the data does not hold leaves its cells
// empty.
#pragma once

#include "../../isdn/isdnbytes.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

struct ShdslOlderPage {
    // Label, value, label, value.
    std::vector<std::array<CString, 4>> config;
    std::vector<std::array<CString, 4>> global;
    // The per-unit table: rows 0 and 1 name the columns (column 0 empty),
    // then the eight value rows; empty with connection state 0.
    std::vector<std::vector<CString>> units;
};

// True for 39, 48, 57, 58, 72 and 118.
bool IsShdslOlderType(WORD type);
// The page of one layout's data (type byte first).
ShdslOlderPage DecodeShdslOlder(WORD type, const IsdnBytes& data);

// The line state block at q: bit rate, voltage and the counters of the
// first 2n + 2 entries.
void SwapShdslLineState(CMpByteSwapper& body, size_t q);

#pragma GCC visibility pop
