// The ANSI T1.413 vendor codes 0x00 to 0x52 and their names, shown by the
// classic results page beside a vendor code.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(default)

struct AnsiVendorEntry {
    uint32_t code;
    uint32_t stringId;
    const char16_t* name; // null: the code has no name
};

extern const AnsiVendorEntry AnsiVendorTable[83];

// The name of a code, or null for a code without one.
const char16_t* AnsiVendorName(uint32_t code);

#pragma GCC visibility pop
