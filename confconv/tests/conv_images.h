// Configuration images for the converter tests: device informations, blocks
// with recognisable payloads, and body images built through the real block
// file.
#pragma once

#include "hxcfgconfigwrap.h"

#include <cstdint>
#include <vector>

namespace convtest {

using Bytes = std::vector<BYTE>;

inline void Put16(Bytes& b, size_t at, unsigned v) {
    b[at] = BYTE(v);
    b[at + 1] = BYTE(v >> 8);
}

struct Firmware {
    WORD major, minor, build;
};

// A 76-byte device information of the newer layout (structure version 3)
// or, with structVersion 4, one without a layout.
inline Bytes DeviceInfo(WORD typeCode, Firmware fw, WORD structVersion = 3) {
    Bytes b(76, 0);
    Put16(b, 0, structVersion);
    Put16(b, 12, fw.major);
    Put16(b, 14, fw.minor);
    Put16(b, 16, fw.build);
    Put16(b, 29, typeCode);
    return b;
}

// A block of `length` bytes: u16 length, u16 id, instance, then a payload
// made from seed; a container's sub-block id sits at offset 5.
inline Bytes Block(WORD id, BYTE instance, size_t length, int seed, int subId = -1) {
    Bytes b(length, 0);
    Put16(b, 0, unsigned(length));
    Put16(b, 2, id);
    if (length > 4) b[4] = instance;
    for (size_t i = 5; i < length; ++i)
        b[i] = BYTE(seed * 37 + i * 11 + 3);
    if (subId >= 0 && length >= 7) Put16(b, 5, unsigned(subId));
    return b;
}

// The body image of a configuration with that device information (empty:
// none), comment and blocks.
inline Bytes Image(const Bytes& deviceInfo, const std::vector<Bytes>& blocks, const char* comment = "-") {
    CHxcfgConfigWrap config;
    if (!deviceInfo.empty()) config.SetData(deviceInfo.data(), int(deviceInfo.size()));
    config.SetText(comment);
    Bytes all;
    for (const Bytes& b : blocks)
        all.insert(all.end(), b.begin(), b.end());
    if (!blocks.empty()) config.AddRecords(all.data(), int(blocks.size()));
    const BYTE* body = config.GetBody();
    return Bytes(body, body + config.GetBodyLength() + 4);
}

// The blocks of a body image in list order.
inline std::vector<Bytes> BlocksOf(const Bytes& image) {
    const CStructFile file(image.data());
    std::vector<Bytes> out;
    for (const BYTE* r = file.NextRecord(nullptr); r; r = file.NextRecord(r))
        out.emplace_back(r, r + (r[0] | r[1] << 8));
    return out;
}

// Offset of the list's u16 count from the start of a body image.
inline size_t ListOffset(const Bytes& image) {
    const CStructFile file(image.data());
    return size_t(file.GetRecordList() - file.GetBody());
}

} // namespace convtest
