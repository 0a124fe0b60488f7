// The decoder's tester records, line traces, SHDSL EOC and test traces, V5
// frames and X.25 packets in SAPI 16 frames, built from arbitrary bytes and
// passed through decode, FillTraceTable and Filter: no crash, no read past
// the record or the output buffer.
//
// Input: byte 0 the kind of record (below), bytes 1-4 the category mask,
// byte 5 the output capacity in 256-byte steps; the rest is the record's
// data (for an X.25 packet: the packet, put into an I frame of SAPI 16).
#include "qxdecode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Kind {
    BYTE type;
    BYTE protocol;
    bool x25;
};

const Kind kKinds[] = {
    {STRACE_INFO_TEXT, 0, false},  {STRACE_NOTIFY, 0, false},     {STRACE_REMOTE, 0, false},
    {STRACE_BERT, 0, false},       {STRACE_TEST_TRACE, 0, false}, {STRACE_SHDSL_EOC, 0, false},
    {STRACE_LINE_TRACE, 0, false}, {STRACE_L1_STATUS, 0, false},  {STRACE_TRACE_INFO, 0, false},
    {STRACE_DCH_TN, 1, false},     {STRACE_DCH_NT, 1, false},     {STRACE_DCH_TN, 0, true},
    {STRACE_DCH_NT, 0, true},
};

void TouchCell(void*, DWORD, DWORD, DWORD, const char* text) {
    // The whole text must be terminated within its buffer.
    volatile size_t n = std::strlen(text);
    (void)n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
    if (size < 6) return 0;
    const Kind& kind = kKinds[in[0] % (sizeof(kKinds) / sizeof(kKinds[0]))];
    DWORD mask;
    std::memcpy(&mask, in + 1, 4);
    mask &= ~static_cast<DWORD>(DCAT_PARSE_ONLY);
    const DWORD capacity = 600 + 256u * in[5];

    std::vector<BYTE> data;
    if (kind.x25) data = {0x00, 0x40, 0x01, 0x00, 0x00}; // line byte, SAPI 16, I frame
    data.insert(data.end(), in + 6, in + size);
    if (data.size() > 2048) return 0;

    // The record exactly as long as its header says.
    std::vector<BYTE> rec(20 + data.size());
    const DWORD devId = 0x01000001u;
    std::memcpy(&rec[0], &devId, 4);
    rec[16] = kind.type;
    rec[18] = static_cast<BYTE>(data.size());
    rec[19] = static_cast<BYTE>(data.size() >> 8);
    if (!data.empty()) std::memcpy(&rec[20], data.data(), data.size());
    const auto* record = reinterpret_cast<const _STRACE*>(rec.data());

    std::vector<BYTE> out(capacity);
    DWORD segment = 0;
    tDecodeSettings settings = {kind.protocol, 0, &segment};
    tDecodeParam p = {};
    p.rec = record;
    p.settings = &settings;
    p.mask = mask;
    p.size = capacity;
    p.out = out.data();
    const DWORD result = decode(&p);
    if (p.size > capacity || (result == DECODE_FULL) != (p.overflow != 0)) __builtin_trap();

    FillTraceTable(nullptr, record, nullptr, TouchCell, &settings);
    Filter(&p, nullptr);
    return 0;
}
