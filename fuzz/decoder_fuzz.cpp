// Arbitrary records (any type, any length) through decode, FillTraceTable,
// Filter and IsdnDchSegMsg: no crash, no read past the record or the output
// buffer, no endless loop.
//
// Input: byte 0 settings (bits 0-1 protocol, bit 2 swap), bytes 1-4 the
// category mask, bytes 5-6 the output capacity, byte 7 the record type,
// byte 8 the flag, byte 9 device-id byte 2; the rest is the record's data.
#include "qxdecode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void IgnoreCell(void*, DWORD, DWORD, DWORD, const char* text) {
    // Touch the whole text: it must be terminated within its buffer.
    volatile size_t n = std::strlen(text);
    (void)n;
}

struct FetchSource {
    const uint8_t* data;
    size_t size;
};

// Fetched records are the caller's record again, cut to the buffer.
int Fetch(UINT_PTR user, DWORD number, DWORD size, BYTE* buffer) {
    const auto* src = reinterpret_cast<const FetchSource*>(user);
    if (number % 3 == 0 || size < src->size) return 0;
    std::memcpy(buffer, src->data, src->size);
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
    if (size < 10) return 0;
    const BYTE protocol = in[0] & 0x03;
    const DWORD swap = (in[0] >> 2) & 1;
    DWORD mask;
    std::memcpy(&mask, in + 1, 4);
    const DWORD capacity = in[5] | (in[6] << 8);
    const size_t dataLen = size - 10;
    if (dataLen > 0xFFFF) return 0;

    // The record exactly as long as its header says.
    std::vector<BYTE> rec(20 + dataLen);
    const DWORD devId = 0x01000001u | (static_cast<DWORD>(in[9]) << 16);
    std::memcpy(&rec[0], &devId, 4);
    const DWORD nr = 5;
    std::memcpy(&rec[4], &nr, 4);
    rec[16] = in[7];
    rec[17] = in[8];
    rec[18] = static_cast<BYTE>(dataLen);
    rec[19] = static_cast<BYTE>(dataLen >> 8);
    if (dataLen) std::memcpy(&rec[20], in + 10, dataLen);
    const auto* record = reinterpret_cast<const _STRACE*>(rec.data());

    _STraceDevice source;
    std::memset(&source, 'n', sizeof(source)); // names without terminator
    FetchSource fetchSource = {rec.data(), rec.size()};

    std::vector<BYTE> out(capacity);
    DWORD segment = 0;
    tDecodeSettings settings = {protocol, swap, &segment};
    tDecodeParam p = {};
    p.rec = record;
    p.source = &source;
    p.settings = &settings;
    p.mask = mask;
    p.size = capacity;
    p.out = out.empty() ? nullptr : out.data();
    p.user = reinterpret_cast<UINT_PTR>(&fetchSource);
    p.fetch = Fetch;
    decode(&p);
    if (p.size > capacity) __builtin_trap();

    p.size = capacity;
    p.mask = mask;
    IsdnDchSegMsg(&p);
    if (p.size > capacity || p.rec != record) __builtin_trap();

    Filter(&p, nullptr);
    FillTraceTable(nullptr, record, nullptr, IgnoreCell, &settings);
    return 0;
}
