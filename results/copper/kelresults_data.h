// The results grid of the second-generation Kelvane auto-test page: its
// wire-pair columns and their heading row.
#pragma once

#include "kelautotest2_data.h"

#include <vector>

#pragma GCC visibility push(default)

struct KelResultColumns {
    size_t maxSlots = 0;            // largest pair count of the lines, at most 5
    std::vector<BYTE> pairIds;      // wire-pair ids in column order
    std::vector<BYTE> ratedPairIds; // those of them with a rating (213 on)
};
// The columns from the items of every line's first maxSlots pairs, both
// rows, by the rule of the record type.
KelResultColumns KelResultColumnsOf(const KelAutoTest2Record& record);
// Heading row: column 0 empty, then each pair's name, a rated pair's
// followed by "Rating:".
std::vector<CString> KelResultHeading(const KelResultColumns& columns);

#pragma GCC visibility pop
