// String ids of tester records, the line trace, V5, X.25 and SHDSL EOC.
// Numbered from 6000; the texts are in strings_records.inc.
#pragma once

#include "win/types.h"

namespace qxdec_ids {
#define QXS(id, text) id##_n,
enum : WORD {
    RECORDS_BASE = 6000,
#include "strings_records.inc"
    RECORDS_END,
};
#undef QXS
static_assert(RECORDS_END <= 8000);
} // namespace qxdec_ids

#define QXS(id, text) constexpr WORD id = qxdec_ids::id##_n;
#include "strings_records.inc"
#undef QXS
