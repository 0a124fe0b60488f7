// Arbitrary bytes as the contents of a Facility or Extended facility element
// in a FACILITY message, through decode (with every combination of the
// categories that select the component output), FillTraceTable and Filter:
// no crash, no read past the record or the output buffer, no endless loop,
// no unbounded recursion.
//
// Input: byte 0 bits 0-2 the categories DCAT_IE, DCAT_IE_HEX, DCAT_L3_BITS,
// bit 3 the Extended facility element, bit 4 a service discriminator of 17
// put before the bytes, bit 5 a Display element after the element;
// bytes 1-2 the output capacity; the rest is the element's content.
#include "qxdecode.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void IgnoreCell(void*, DWORD, DWORD, DWORD, const char* text) {
    volatile size_t n = std::strlen(text);
    (void)n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* in, size_t size) {
    if (size < 3) return 0;
    const BYTE options = in[0];
    const DWORD capacity = in[1] | (in[2] << 8);
    const bool extended = options & 0x08;

    std::vector<BYTE> content;
    if (options & 0x10) content.push_back(0x91);
    content.insert(content.end(), in + 3, in + size);
    if (content.size() > (extended ? 2000u : 255u)) content.resize(extended ? 2000 : 255);

    // Line byte, layer 2 (SAPI 0, TEI 64, I frame), Q.931 FACILITY.
    std::vector<BYTE> data = {0x00, 0x00, 0x81, 0x00, 0x02, 0x08, 0x01, 0x05, 0x62};
    if (extended) {
        data.insert(data.end(),
                    {0x0D, 0x82, static_cast<BYTE>(content.size() >> 8), static_cast<BYTE>(content.size())});
    } else {
        data.insert(data.end(), {0x1C, static_cast<BYTE>(content.size())});
    }
    data.insert(data.end(), content.begin(), content.end());
    if (options & 0x20) data.insert(data.end(), {0x28, 0x02, 'O', 'K'});

    // The record exactly as long as its header says.
    std::vector<BYTE> rec(20 + data.size());
    const DWORD devId = 0x01000001u;
    std::memcpy(&rec[0], &devId, 4);
    rec[16] = 0x50;
    rec[18] = static_cast<BYTE>(data.size());
    rec[19] = static_cast<BYTE>(data.size() >> 8);
    std::memcpy(&rec[20], data.data(), data.size());
    const auto* record = reinterpret_cast<const _STRACE*>(rec.data());

    DWORD mask = DCAT_TEXT | DCAT_L3;
    if (options & 0x01) mask |= DCAT_IE;
    if (options & 0x02) mask |= DCAT_IE_HEX;
    if (options & 0x04) mask |= DCAT_L3_BITS;

    std::vector<BYTE> out(capacity);
    DWORD segment = 0;
    tDecodeSettings settings = {0, 0, &segment};
    tDecodeParam p = {};
    p.rec = record;
    p.settings = &settings;
    p.mask = mask;
    p.size = capacity;
    p.out = out.empty() ? nullptr : out.data();
    decode(&p);
    if (p.size > capacity) __builtin_trap();

    Filter(&p, nullptr);
    FillTraceTable(nullptr, record, nullptr, IgnoreCell, &settings);
    return 0;
}
