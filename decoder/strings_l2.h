// String ids of the LAPD layer-2 decoder.
// Numbered from 2400; the texts are in strings_l2.inc.
#pragma once

#include "win/types.h"

namespace qxdec_ids {
#define QXS(id, text) id##_n,
enum : WORD {
    L2_BASE = 2400,
#include "strings_l2.inc"
    L2_END,
};
#undef QXS
static_assert(L2_END <= 2600);
} // namespace qxdec_ids

#define QXS(id, text) constexpr WORD id = qxdec_ids::id##_n;
#include "strings_l2.inc"
#undef QXS
