// VDSL records of the tab container's types built byte by byte at the
// offsets the record format gives, and the pages reached as a user does.
#pragma once

#include "vdsl_host.h"

#include <optional>

namespace vdslextest {

using viewerhost::Bytes;

// Where a type keeps its parts (body offsets), as the record format lists them.
struct TypeLayout {
    WORD type;
    size_t lineState, part, dirLength, profile;
    std::optional<size_t> voltage, rated;
    size_t length;
};
const TypeLayout& LayoutOf(WORD type);
extern const WORD kAllTypes[11];

// A body of the type's length: synchronised, no profile (251), no voltage,
// no rated values; every line-result field holds its "---" code and the
// provider codes are empty.
Bytes QuietBody(WORD type);

void PutW(Bytes& b, size_t at, WORD v);
void PutD(Bytes& b, size_t at, DWORD v);

} // namespace vdslextest
