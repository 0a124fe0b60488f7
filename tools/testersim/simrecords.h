// What the simulator's record builders share: the record types it sends and
// the little-endian words in their data.
#pragma once

#include "simblock.h"

#include <cstddef>
#include <cstdint>

namespace testersim {

inline constexpr uint8_t kRemoteAnswer = 0xFC;  // a remote-operation answer
inline constexpr uint8_t kProtocolFirst = 0xFD; // the first block of a measurement protocol
inline constexpr uint8_t kProtocolNext = 0xFE;  // its following blocks

// Appends a word, low byte first.
inline void Put16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// Writes a word or a double word at a place, low byte first.
inline void Put16At(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void Put32At(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

} // namespace testersim
