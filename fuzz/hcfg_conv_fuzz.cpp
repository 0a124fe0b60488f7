// The configuration converter: arbitrary source, target and device
// information bytes into the conversion check and the conversion. The input
// is cut as: one mode byte, 76 bytes of device information, a u16 source
// size, the source bytes, the target bytes. With mode bit 0 the two parts are
// record lists behind a well-formed body head, else whole bodies. Each part
// becomes a body image whose length word matches its buffer, so any read or
// write outside it is the converter's; afterwards the target's length word
// and the room behind the report are checked.
#include "cfgconvert.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<BYTE> BodyImage(const uint8_t* bytes, size_t size, bool recordList) {
    std::vector<BYTE> body;
    if (recordList) {
        body.assign(25, 0);
        body[9] = 25; // list offset: right behind the head
    }
    body.insert(body.end(), bytes, bytes + size);
    const uint32_t n = uint32_t(body.size());
    std::vector<BYTE> image = {BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)};
    image.insert(image.end(), body.begin(), body.end());
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 + 76 + 2) return 0;
    const bool recordLists = data[0] & 1;
    std::vector<BYTE> info(data + 1, data + 77); // a buffer of exactly 76 bytes
    size_t at = 77;
    const size_t sourceSize = std::min<size_t>(size_t(data[at] | data[at + 1] << 8), size - at - 2);
    at += 2;
    std::vector<BYTE> source = BodyImage(data + at, sourceSize, recordLists);
    at += sourceSize;
    std::vector<BYTE> target = BodyImage(data + at, size - at, recordLists);

    hcfgconv::IsConvertNeeded(source.data(), info.data());
    hcfgconv::IsConvertNeeded(target.data(), info.data());

    constexpr size_t kRoom = size_t(HCFG_CONV_REPORT_ENTRIES) * HCFG_CONV_REPORT_ENTRY;
    std::vector<BYTE> report(kRoom + 8, 0xA5);
    const std::vector<BYTE> before(target.begin(), target.begin() + 4);
    const int result =
        hcfgconv::ConvertCfg(source.data(), target.data(), (data[0] & 2) ? nullptr : report.data());
    if (result != 0 && result != 1) abort();
    if (memcmp(before.data(), target.data(), 4) != 0) abort();
    for (size_t i = kRoom; i < report.size(); ++i)
        if (report[i] != 0xA5) abort();
    return 0;
}
