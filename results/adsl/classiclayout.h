// Where the parts of a classic ADSL record lie, per record type: the header
// with the configured mode and the own number, the line block with the
// synchronisation status, the bits table and the rated values. Offsets are
// from the record's data (record byte 4 for the types read there).
#pragma once

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(default)

enum class AdslLineForm : uint8_t {
    Legacy,         // 23: status 3 bytes, ANSI codes, 8-word figures
    LegacyDetected, // 25: status 4 bytes with the detected mode
    Short,          // 29: short modem blocks, 10-word figures
    Figures,        // 35, 41, 63: modem blocks, 11-word figures
    Counters,       // 76: u32 counters, 19-byte line values
    Counters21,     // 87, 106: 21-byte line values
    Counters48,     // 112: 48-byte counter blocks with the modem ids
    Result114,      // 114: 11-byte status, then the result block version 0
    Result129,      // 129: 15-byte status, then the result block version 0
};

struct AdslClassicLayout {
    uint16_t type;
    uint8_t headerLayout; // 1 to 3
    uint8_t headerOffset;
    AdslLineForm lineForm;
    uint16_t lineOffset;
    uint16_t lineLength;
    uint16_t bitsOffset; // 0: no bits table
    uint16_t bitsLength; // 128 bytes for 256 tones, 256 for 512
    uint16_t firstDsToneOffset; // 0: none
    uint16_t thresholdDown;     // 0: no rated values
    uint16_t thresholdUp;       // 0: one block (114, 129) or none
    uint16_t thresholdLength;   // of one set
    uint16_t size;
};

// The layout of a type (bit 15 masked off by the caller), or null.
const AdslClassicLayout* FindAdslClassicLayout(uint16_t type);

// Header layout 3 holds the target margin and shutdown mode before the own
// number; layouts 1 and 2 go straight to it.
constexpr size_t kAdslOwnNumberMax = 25;
size_t AdslOwnNumberLengthOffset(uint8_t headerLayout);

#pragma GCC visibility pop
