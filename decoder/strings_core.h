// String ids of the output engine, exports, header lines and table rows.
// Numbered from 2000; the texts are in strings_core.inc.
#pragma once

#include "win/types.h"

namespace qxdec_ids {
#define QXS(id, text) id##_n,
enum : WORD {
    CORE_BASE = 2000,
#include "strings_core.inc"
    CORE_END,
};
#undef QXS
static_assert(CORE_END <= 2400);
} // namespace qxdec_ids

#define QXS(id, text) constexpr WORD id = qxdec_ids::id##_n;
#include "strings_core.inc"
#undef QXS
