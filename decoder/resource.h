// String ids of the decoder's string table.
//
// Each area lists its strings in a strings_*.inc file as QXS(id, text); the
// ids are numbered from the area's base. Areas and bases:
//   2000 output engine, exports, header lines, table row   strings_core.inc
//   2400 LAPD layer 2                                        strings_l2.inc
//   2600 layer-3 messages and element walk                   strings_l3.inc
//   2800 names of layer-3 messages and elements             strings_l3_names.inc
//   4000 information element contents, segmented messages  strings_ie.inc
//   5000 BER components and supplementary-service operations strings_rose.inc
//   6000 tester records, line trace, V5, X.25, SHDSL EOC   strings_records.inc
// Id 1111 names no string: it serves as the empty text.
#pragma once

#include "win/types.h"

// The ids are plain WORD constants, numbered through one enum from each
// area's base.
namespace qxdec_ids {
#define QXS(id, text) id##_n,
enum : WORD {
    CORE_BASE = 2000,
#include "strings_core.inc"
    CORE_END,
    L2_BASE = 2400,
#include "strings_l2.inc"
    L2_END,
    L3_BASE = 2600,
#include "strings_l3.inc"
    L3_END,
    L3_NAMES_BASE = 2800,
#include "strings_l3_names.inc"
    L3_NAMES_END,
    IE_BASE = 4000,
#include "strings_ie.inc"
    IE_END,
    ROSE_BASE = 5000,
#include "strings_rose.inc"
    ROSE_END,
    RECORDS_BASE = 6000,
#include "strings_records.inc"
    RECORDS_END,
};
#undef QXS
static_assert(CORE_END <= L2_BASE && L2_END <= L3_BASE && L3_END <= L3_NAMES_BASE && L3_NAMES_END <= 4000);
static_assert(IE_END <= 5000);
static_assert(ROSE_END <= 6000);
static_assert(RECORDS_END <= 8000);
} // namespace qxdec_ids

#define QXS(id, text) constexpr WORD id = qxdec_ids::id##_n;
#include "strings_core.inc"
#include "strings_l2.inc"
#include "strings_l3.inc"
#include "strings_l3_names.inc"
#include "strings_ie.inc"
#include "strings_rose.inc"
#include "strings_records.inc"
#undef QXS

// Names no string: the empty text.
constexpr WORD IDS_EMPTY = 1111;
// End-of-list marker of tCodeText rows, and "no text".
constexpr WORD IDS_NONE = 0xFFFF;

// Highest string id plus one that the table may hold.
#define QXD_MAX_STRING_ID 16384

namespace qxdec {

// The text of a string id in the ANSI code page, or null when the table has
// no such string.
const char* LoadDecoderString(UINT id);
// The same with its length in bytes.
const char* LoadDecoderString(UINT id, int* length);

// Copies string id into buffer as LoadStringA does: at most size - 1
// characters and a NUL; returns the number of characters copied (0 for an
// unknown id, which leaves an empty string when size > 0).
int LoadDecoderString(UINT id, char* buffer, int size);

} // namespace qxdec
