// String ids of BER components and supplementary-service operations.
// Numbered from 5000; the texts are in strings_rose.inc.
#pragma once

#include "win/types.h"

namespace qxdec_ids {
#define QXS(id, text) id##_n,
enum : WORD {
    ROSE_BASE = 5000,
#include "strings_rose.inc"
    ROSE_END,
};
#undef QXS
static_assert(ROSE_END <= 6000);
} // namespace qxdec_ids

#define QXS(id, text) constexpr WORD id = qxdec_ids::id##_n;
#include "strings_rose.inc"
#undef QXS
