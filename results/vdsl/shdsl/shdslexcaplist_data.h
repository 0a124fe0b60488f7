// The capability lists of types 89 and 160 apart from their window: the
// "Own", "Remote" and "Working" lists (109 or 421 bytes each) as one row per
// list byte, each byte as "0x%.2X" ("n/r" for 255 in type 160), and the
// same rows as CSV lines.
#pragma once

#include "../../isdn/isdnbytes.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

struct ShdslExCapRow {
    CString label;
    std::array<CString, 3> values;
};

// False for a record of another type (a type still carrying bit 15
// included); a row whose three bytes the record does not hold is left out.
bool DecodeShdslExCapList(const tagMpRecord* record, BYTE version, std::vector<ShdslExCapRow>* rows);
// The title line "Cap. List;", then one line per row. FALSE at the first
// failed write.
BOOL WriteShdslExCapListCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
