// Arbitrary protocol-list replies through the reply parser and the list
// assembly: every record is an exact heap copy of its bytes, so a read past
// it is caught; the list never holds more entries than the count its
// entries carry, and every name is terminated within its field.
//
// The input is a list of records: a 16-bit little-endian length (cut to
// what the input still holds), then the data.
#include "zodovdlgmp_wire.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CMpListAssembly list;
    size_t at = 0;
    while (at + 2 <= size) {
        size_t len = size_t(data[at] | data[at + 1] << 8);
        at += 2;
        if (len > size - at) len = size - at;
        auto copy = std::make_unique<BYTE[]>(len ? len : 1);
        if (len) memcpy(copy.get(), data + at, len);
        at += len;
        MpListReply reply;
        if (!ParseMpListReply(copy.get(), WORD(len), &reply)) {
            if (reply.kind != 0) abort();
            continue;
        }
        if (memchr(reply.entry.szName, 0, sizeof reply.entry.szName) == nullptr) abort();
        if (list.Take(reply) && list.List().size() > reply.count) abort();
        if (list.List().size() > 0xFFFF) abort();
    }
    return 0;
}
