// The byte-order converters of the BERT statistics blocks and of 16-bit
// fields at byte 2 of a block, shared by the BERT pages and by other result
// families. Each converts one block at an offset of a record body through
// the body's bounded swapper: a field outside the body is left alone.
//
// Block layouts (offsets relative to the block):
//   BERT counters (11): u32 amount sent, u32 bit errors, u8 exponent,
//       u16 mantissa x 100
//   G.821 counters (28): seven u32; the older layout has six
//   G.821 ratios (14): seven u16 percentages x 100
//   G.826 counters (18): u16, then four u32
//   G.826 ratios (10): five u16 percentages x 100
#pragma once

#include "mprecord.h"

#pragma GCC visibility push(default)

void SwapBertCounters(CMpByteSwapper& body, size_t block);
void SwapG821Stats32(CMpByteSwapper& body, size_t block);
void SwapG821Stats32Old(CMpByteSwapper& body, size_t block);
void SwapG821Stats16(CMpByteSwapper& body, size_t block);
void SwapG826Stats(CMpByteSwapper& body, size_t block);
void SwapG826Ratios(CMpByteSwapper& body, size_t block);
// The big-endian u16 at byte 2 of the block.
void SwapWordAt2(CMpByteSwapper& body, size_t block);

// Whole BERT records: types 37, 22 and 19.
void SwapBert01Record(CMpByteSwapper& body);
void SwapBertG826Record(CMpByteSwapper& body);
void SwapBertG821Record(CMpByteSwapper& body);

#pragma GCC visibility pop
