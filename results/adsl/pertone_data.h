// The per-tone records of an ADSL line test (SNR margin 91 and 121, QLN 110
// and 150, HLOG 147, bits 115): where their values lie, how a raw value
// reads (one encoding table for value, no-value code and export text), the
// bits of a tone, and the record's column of the CSV tone table.
#pragma once

#include "../isdn/isdnbytes.h"
#include "mprecord.h"

#include <cstdint>

#pragma GCC visibility push(default)

class CMpToneField;
class CMpToneTable;

enum class AdslToneEncoding : uint8_t {
    Hlog,  // i16: 6 - raw / 10 dB, 1023 no value
    Qln,   // u8: -23 - raw x 0.5 dBm/Hz, 255 no value
    Snr16, // u16: raw / 100 dB, 65535 no value
    Snr8,  // u8: raw x 0.5 - 32 dB, 255 no value
    Bits,  // a nibble: 0 to 15 bits, no code for no value
};

struct AdslToneValue {
    bool present = false;
    double value = 0;
};

AdslToneValue DecodeAdslTone(AdslToneEncoding encoding, unsigned raw);
// The value as the tone table writes it ("%.1f", "%.2f" or "%d" with a
// decimal comma), "-" for the no-value code.
CString AdslToneExportText(AdslToneEncoding encoding, unsigned raw);
// The same text appended to a tone-table field.
void AppendAdslToneExportText(CMpToneField& field, AdslToneEncoding encoding, unsigned raw);

// Where the values of a per-tone record type lie in its body.
struct AdslToneLayout {
    WORD type;
    AdslToneEncoding encoding;
    size_t values;           // offset of the first value
    int firstDsTone;         // offset of the first downstream tone, -1: none
    const char16_t* caption; // the tone-table column's caption, null: none
};

// The most tones a per-tone record holds.
inline constexpr size_t kAdslMaxTones = 512;

// The layout of a whole type word; null for other words (a flagged one).
const AdslToneLayout* FindAdslToneLayout(WORD typeWord);

// 256 or 512 by the tone-count flag at body byte 1; 0 when it is missing.
int AdslRecordToneCount(IsdnBytes body);
// The raw value of tone index i (0 on), or -1 when the body ends before it.
long AdslRawTone(IsdnBytes body, const AdslToneLayout& layout, size_t index);
// The bits of tone index i of a nibble block: even i in the low nibble of
// byte i / 2, odd i in its high nibble; -1 past the block.
int AdslBitsOfTone(IsdnBytes block, size_t index);

// Appends the record's column to the tone table: its caption, then on the
// line of tone k the value of index k - 1 while the record has one, an
// empty field on the other lines, so every column keeps its place. No
// column for a type word without a caption. FALSE when the table is full.
BOOL AppendAdslToneColumn(CMpToneTable& table, IsdnBytes body, WORD typeWord);
// The tone lines that column fills: up to the last tone whose value the body
// holds; 0 without a column.
int AdslToneColumnLines(IsdnBytes body, WORD typeWord);

// Converts the 512 big-endian SNR values of a type-91 body (offset 2) to
// host order, bounded by the body.
void SwapAdslSnmRecord91(CMpByteSwapper& body);

#pragma GCC visibility pop
