// Layer-3 messages with arbitrary information elements (Q.931, CorNet-T,
// 1TR6, every codeset through the shifts in the input) through decode,
// FillTraceTable and Filter, and a small trace of such frames through
// IsdnDchSegMsg, whose record callback serves the trace: no crash, no read
// past a record or the output buffer, no endless loop.
//
// Input: byte 0 flags (bits 0-1 the discriminator 0x08, 0x0C, 0x40, 0x41;
// bit 2 direction swap; bit 3 network to user; bits 4-5 the category mask;
// bit 6 every frame a SEGMENT message; bit 7 a small output buffer);
// byte 1 the number of records (bits 0-2, plus one) and the decoded one
// (bits 3-7); byte 2 the time between records in units of 40 ms; then per
// record a length byte and that many octets, which follow the call
// reference (message type, then the elements; for SEGMENT messages the two
// octets of the Segmented message element first).
#include "qxdecode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr BYTE kDiscriminators[4] = {0x08, 0x0C, 0x40, 0x41};
constexpr DWORD kMasks[4] = {
    DCAT_TEXT | DCAT_HEADER | DCAT_HEX | DCAT_L2 | DCAT_L2_BITS | DCAT_L3 | DCAT_IE | DCAT_IE_HEX |
        DCAT_L3_BITS,
    DCAT_TEXT | DCAT_L3 | DCAT_IE,
    DCAT_TEXT | DCAT_L3 | DCAT_IE | DCAT_IE_HEX,
    DCAT_L3_BITS | DCAT_IE_HEX,
};

struct Trace {
    std::vector<std::vector<BYTE>> records;
};

int Fetch(UINT_PTR user, DWORD number, DWORD size, BYTE* buffer) {
    const Trace* t = reinterpret_cast<const Trace*>(user);
    if (number >= t->records.size() || t->records[number].size() > size) return 0;
    std::memcpy(buffer, t->records[number].data(), t->records[number].size());
    return 1;
}

void IgnoreCell(void*, DWORD, DWORD, DWORD, const char* text) {
    volatile size_t n = std::strlen(text);
    (void)n;
}

// A record exactly as long as its header says: an I frame of TEI 64 with
// the discriminator, call reference 5 and the octets given.
std::vector<BYTE> BuildRecord(DWORD nr, DWORD ms, BYTE type, BYTE pd, bool segment, const uint8_t* p,
                              size_t n) {
    std::vector<BYTE> data = {0x00, 0x00, 0x81, 0x00, 0x02, pd, 0x01, 0x05};
    if (segment) data.insert(data.end(), {0x60, 0x00, 0x02});
    data.insert(data.end(), p, p + n);
    if (data.size() > 2048) data.resize(2048);
    std::vector<BYTE> rec(20 + data.size());
    const DWORD devId = 0x01000001;
    const DWORD time0 = 2023u | (7u << 12) | (14u << 16) | (9u << 21) | ((ms / 60000 % 60) << 26);
    const DWORD time1 = (ms / 1000 % 60) | ((ms % 1000) << 6);
    std::memcpy(&rec[0], &devId, 4);
    std::memcpy(&rec[4], &nr, 4);
    std::memcpy(&rec[8], &time0, 4);
    std::memcpy(&rec[12], &time1, 4);
    rec[16] = type;
    rec[17] = 0;
    rec[18] = static_cast<BYTE>(data.size());
    rec[19] = static_cast<BYTE>(data.size() >> 8);
    std::memcpy(&rec[20], data.data(), data.size());
    return rec;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
    if (size < 3) return 0;
    const BYTE flags = in[0];
    const BYTE pd = kDiscriminators[flags & 3];
    const DWORD swap = (flags >> 2) & 1;
    const BYTE type = (flags & 0x08) ? STRACE_DCH_NT : STRACE_DCH_TN;
    const DWORD mask = kMasks[(flags >> 4) & 3];
    const bool segment = (flags & 0x40) != 0;
    const DWORD capacity = (flags & 0x80) ? 520 + in[2] : 1u << 18;
    const size_t count = 1 + (in[1] & 7);
    const size_t caller = (in[1] >> 3) % count;
    const DWORD step = in[2] * 40u;

    Trace trace;
    size_t pos = 3;
    for (size_t i = 0; i < count; ++i) {
        size_t n = pos < size ? in[pos++] : 0;
        if (i + 1 == count || n > size - pos) n = size - pos;
        trace.records.push_back(
            BuildRecord(static_cast<DWORD>(i), static_cast<DWORD>(i) * step, type, pd, segment, in + pos, n));
        pos += n;
    }
    const auto* record = reinterpret_cast<const _STRACE*>(trace.records[caller].data());

    // The large buffer is made once: clearing 256 KB for every input cost
    // more than decoding it. A small one is exactly its size, so that a
    // write past it is caught.
    static std::vector<BYTE> large(1u << 18);
    std::vector<BYTE> small;
    if (capacity < large.size()) small.resize(capacity);
    BYTE* out = small.empty() ? large.data() : small.data();
    DWORD segmentFlag = 0;
    tDecodeSettings settings = {0, swap, &segmentFlag};
    tDecodeParam p = {};
    p.rec = record;
    p.settings = &settings;
    p.mask = mask;
    p.size = capacity;
    p.out = out;
    p.user = reinterpret_cast<UINT_PTR>(&trace);
    p.fetch = Fetch;
    decode(&p);
    if (p.size > capacity) __builtin_trap();

    p.size = capacity;
    IsdnDchSegMsg(&p);
    if (p.size > capacity || p.rec != record || p.mask != mask) __builtin_trap();

    Filter(&p, nullptr);
    FillTraceTable(nullptr, record, nullptr, IgnoreCell, &settings);
    return 0;
}
