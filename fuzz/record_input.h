// A measurement-protocol record made from a fuzz input, for the result page
// targets: byte 0 chooses the container version (bit 0: 6, else 5), bit 15
// of the type word (bit 1) and the type (bits 2 to 7, modulo the target's
// table); the rest of the input is the body. The record is a heap buffer of
// exactly its length, so a read past its end is a read outside the
// allocation.
#pragma once

#include "mprecord.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct FuzzRecord {
    BYTE version = 5;
    std::vector<BYTE> bytes;
    const tagMpRecord* Record() const { return reinterpret_cast<const tagMpRecord*>(bytes.data()); }
};

// The record of a type (its type word as stored) and a body.
inline void MakeFuzzRecord(BYTE version, WORD stored, const uint8_t* body, size_t size, FuzzRecord& out) {
    out.version = version;
    const size_t head = MpBodyOffset(version);
    const size_t length = std::min<size_t>(size, 0xFFFF - head);
    out.bytes.assign(head + length, 0);
    MpPutWord(out.bytes.data(), WORD(out.bytes.size()));
    MpPutWord(out.bytes.data() + 2, stored);
    std::copy(body, body + length, out.bytes.begin() + long(head));
}

// False for an empty input.
template <size_t N>
bool MakeFuzzRecord(const uint8_t* data, size_t size, const WORD (&types)[N], FuzzRecord& out) {
    if (size == 0) return false;
    const WORD type = types[(data[0] >> 2) % N];
    MakeFuzzRecord((data[0] & 1) ? 6 : 5, (data[0] & 2) ? WORD(0x8000 | type) : type, data + 1, size - 1, out);
    return true;
}

// Runs the target's readers on the record and stops the run when they
// changed it.
template <class Readers> int RunOnFuzzRecord(FuzzRecord& record, Readers readers) {
    const std::vector<BYTE> before = record.bytes;
    readers(record);
    if (record.bytes != before) std::abort();
    return 0;
}

// Makes the record, runs the target's readers on it and stops the run when
// they changed it.
template <size_t N, class Readers>
int RunOnFuzzRecord(const uint8_t* data, size_t size, const WORD (&types)[N], Readers readers) {
    FuzzRecord record;
    if (!MakeFuzzRecord(data, size, types, record)) return 0;
    return RunOnFuzzRecord(record, readers);
}
