// A measurement-protocol record made from a fuzz input, for the result page
// targets: the version, the flag (bit 15 of the type word) and the type as
// record_choice.h reads them; the rest of the input is the body. The record
// is a heap buffer of exactly its length, so a read past its end is a read
// outside the allocation.
#pragma once

#include "mprecord.h"
#include "record_choice.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct FuzzRecord {
    BYTE version = 5;
    std::vector<BYTE> bytes;
    const tagMpRecord* Record() const { return reinterpret_cast<const tagMpRecord*>(bytes.data()); }
};

// False for an empty input.
template <size_t N>
bool MakeFuzzRecord(const uint8_t* data, size_t size, const WORD (&types)[N], FuzzRecord& out) {
    if (size == 0) return false;
    const FuzzRecordChoice c = ChooseFuzzRecord(data, size, N);
    const WORD type = types[c.typeIndex];
    out.version = BYTE(c.version);
    const size_t head = MpBodyOffset(out.version);
    const size_t body = std::min<size_t>(c.bodySize, 0xFFFF - head);
    out.bytes.assign(head + body, 0);
    MpPutWord(out.bytes.data(), WORD(out.bytes.size()));
    MpPutWord(out.bytes.data() + 2, c.flagged ? WORD(0x8000 | type) : type);
    std::copy(c.body, c.body + body, out.bytes.begin() + long(head));
    return true;
}

// Makes the record, runs the target's readers on it and stops the run when
// they changed it.
template <size_t N, class Readers>
int RunOnFuzzRecord(const uint8_t* data, size_t size, const WORD (&types)[N], Readers readers) {
    FuzzRecord record;
    if (!MakeFuzzRecord(data, size, types, record)) return 0;
    const std::vector<BYTE> before = record.bytes;
    readers(record);
    if (record.bytes != before) std::abort();
    return 0;
}
