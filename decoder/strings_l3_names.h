// String ids of the names of layer-3 messages and elements.
// Numbered from 2800; the texts are in strings_l3_names.inc.
#pragma once

#include "win/types.h"

namespace qxdec_ids {
#define QXS(id, text) id##_n,
enum : WORD {
    L3_NAMES_BASE = 2800,
#include "strings_l3_names.inc"
    L3_NAMES_END,
};
#undef QXS
static_assert(L3_NAMES_END <= 4000);
} // namespace qxdec_ids

#define QXS(id, text) constexpr WORD id = qxdec_ids::id##_n;
#include "strings_l3_names.inc"
#undef QXS
