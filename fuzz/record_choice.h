// How the result-page fuzz targets read their input: byte 0 chooses the
// container version (bit 0: 6, else 5), the flag of the type word (bit 1)
// and the record type (bits 2 to 7, an index into the target's types); the
// rest is the record's body. A target with more than 64 types reaches the
// types from index 63 on through byte 1: index 63 + byte 1 modulo the types
// left, and the body starts at byte 2.
#pragma once

#include <cstddef>
#include <cstdint>

struct FuzzRecordChoice {
    int version;
    bool flagged;
    size_t typeIndex;
    const uint8_t* body;
    size_t bodySize;
};

inline constexpr size_t kFuzzDirectTypes = 63;

// The choice of a non-empty input among typeCount types.
inline FuzzRecordChoice ChooseFuzzRecord(const uint8_t* data, size_t size, size_t typeCount) {
    const int version = (data[0] & 1) ? 6 : 5;
    const bool flagged = (data[0] & 2) != 0;
    const size_t index = size_t(data[0] >> 2);
    if (typeCount > kFuzzDirectTypes + 1 && index == kFuzzDirectTypes && size > 1)
        return {version, flagged, kFuzzDirectTypes + data[1] % (typeCount - kFuzzDirectTypes), data + 2,
                size - 2};
    return {version, flagged, index % typeCount, data + 1, size - 1};
}
