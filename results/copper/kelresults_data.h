// The results grid of the second-generation Kelvane auto-test page: its
// wire-pair columns and their heading row.
#pragma once

#include "../isdn/isdncommon.h"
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

// The item text of the result grid of a record type.
KelItemText KelPageItemText(const KelRecordLayout& layout);

// The results grid: the pair and rating columns and a row per present item
// (204 to 207) or per pass with present items (208 on), with colours,
// ratings and the "Remark:", "Min" and "Max" columns as rows need them. A
// record whose test did not run has the heading only; the page adds the
// test error rows.
IsdnGrid KelResultsGrid(const KelAutoTest2Record& record);

constexpr COLORREF kKelStateRed = RGB(255, 0, 0);     // state 1, types 204 to 212
constexpr COLORREF kKelStateRed213 = RGB(201, 0, 49); // state 1 and rating 5, 213 on
constexpr COLORREF kKelRatingGreen = RGB(61, 156, 76);
constexpr COLORREF kKelRatingYellow = RGB(242, 241, 0);

#pragma GCC visibility pop
