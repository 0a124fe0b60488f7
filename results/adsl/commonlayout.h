// Where the blocks of an ADSL common record lie, per record type. The page,
// its CSV export and the result grids all locate the blocks through this one
// table. The type word is compared whole: a record that still carries the
// big-endian flag matches no layout.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(default)

enum class AdslReferenceForm : uint8_t { Short, Long };

struct AdslCommonLayout {
    uint16_t type;
    bool hasDiagnosticFlag; // the flag byte is body byte 0
    uint8_t configVersion;  // 0: no configuration block
    uint16_t configOffset;
    uint16_t statusOffset;
    uint8_t statusLength; // 15 (no line voltage) or 17
    uint8_t resultVersion;
    uint16_t resultOffset;
    uint16_t resultLength;
    bool hasVerdict;
    uint16_t verdictOffset;
    AdslReferenceForm referenceForm;
    uint16_t referenceOffset;
    uint16_t length; // the whole layout
};

// The layout of a type word, or null for any other word.
const AdslCommonLayout* FindAdslCommonLayout(uint16_t typeWord);

// Length of a configuration block version (1 to 8), 0 for any other.
size_t AdslConfigBlockLength(unsigned version);

constexpr size_t kAdslStatusDetectedMode = 14; // offset in the status block
constexpr size_t kAdslVerdictLength = 10;
constexpr size_t kAdslShortReferenceLength = 8;
constexpr size_t kAdslLongReferenceLength = 32;
constexpr uint8_t kAdslNotReported = 251;

#pragma GCC visibility pop
