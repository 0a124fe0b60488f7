// The byte-order converters of the classic ADSL records (types 63, 76, 87,
// 106, 112) and of the ADSL2/2+ counters record (type 67). Each converts a
// body in place through its bounded swapper: a field that lies outside a
// short body is left alone. Offsets are from the body.
#pragma once

#include "mprecord.h"

#pragma GCC visibility push(default)

void SwapAdslRecord63(CMpByteSwapper& body);
void SwapAdslRecord76(CMpByteSwapper& body);
// Types 87 and 106 share one layout.
void SwapAdslRecord87(CMpByteSwapper& body);
void SwapAdslRecord112(CMpByteSwapper& body);
void SwapAdsl2Record67(CMpByteSwapper& body);

#pragma GCC visibility pop
