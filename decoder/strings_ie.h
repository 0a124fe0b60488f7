// String ids of information element contents and segmented messages.
// Numbered from 4000; the texts are in strings_ie.inc.
#pragma once

#include "win/types.h"

namespace qxdec_ids {
#define QXS(id, text) id##_n,
enum : WORD {
    IE_BASE = 4000,
#include "strings_ie.inc"
    IE_END,
};
#undef QXS
static_assert(IE_END <= 5000);
} // namespace qxdec_ids

#define QXS(id, text) constexpr WORD id = qxdec_ids::id##_n;
#include "strings_ie.inc"
#undef QXS
