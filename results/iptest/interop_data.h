// Decoding of the interoperability switch record (type 151): each switch
// number with its short name and description.
#pragma once

#include "iptestcommon.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

constexpr size_t kMaxInteropEntries = 16;

struct InteropBit {
    DWORD number;
    const char16_t* name;
    const char16_t* description;
};
// The known switches, searched from the first for a number.
extern const InteropBit InteropBitTable[54];

// Rows of "0x%.2X", short name, description: the count (at most 16) of the
// first body byte, never past the body; nothing for another whole type word.
std::vector<std::array<CString, 3>> DecodeInteropBits(IpBytes body, WORD wholeType);

#pragma GCC visibility pop
