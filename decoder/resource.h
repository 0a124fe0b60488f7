// The decoder's string table: the ids every area shares and the calls that
// read it.
//
// Each area lists its strings in a strings_*.inc file as QXS(id, text) and
// numbers their ids from its base in strings_*.h, so that a new string
// rebuilds only the sources of its area. Areas and bases:
//   2000 output engine, exports, header lines, table row    strings_core.h
//   2400 LAPD layer 2                                        strings_l2.h
//   2600 layer-3 messages and element walk                   strings_l3.h
//   2800 names of layer-3 messages and elements              strings_l3_names.h
//   4000 information element contents, segmented messages   strings_ie.h
//   5000 BER components and supplementary-service operations strings_rose.h
//   6000 tester records, line trace, V5, X.25, SHDSL EOC    strings_records.h
// Id 1111 names no string: it serves as the empty text.
#pragma once

#include "win/types.h"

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
