// String ids of layer-3 messages and the element walk.
// Numbered from 2600; the texts are in strings_l3.inc.
#pragma once

#include "win/types.h"

namespace qxdec_ids {
#define QXS(id, text) id##_n,
enum : WORD {
    L3_BASE = 2600,
#include "strings_l3.inc"
    L3_END,
};
#undef QXS
static_assert(L3_END <= 2800);
} // namespace qxdec_ids

#define QXS(id, text) constexpr WORD id = qxdec_ids::id##_n;
#include "strings_l3.inc"
#undef QXS
