// How the result-page fuzz targets read their input: byte 0 chooses the
// container version (bit 0: 6, else 5), the flag of the type word (bit 1)
// and the record type (bits 2 to 7, an index into the target's types); the
// rest is the record's body.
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

// The choice of a non-empty input among typeCount types.
inline FuzzRecordChoice ChooseFuzzRecord(const uint8_t* data, size_t size, size_t typeCount) {
    return {(data[0] & 1) ? 6 : 5, (data[0] & 2) != 0, size_t(data[0] >> 2) % typeCount, data + 1, size - 1};
}
