// Little-endian byte builders the block and record tests share.
#pragma once

#include <windows.h>

#include <vector>

namespace commontest {

using Bytes = std::vector<BYTE>;

inline void Put16(Bytes& b, WORD v) {
    b.push_back((BYTE)v);
    b.push_back((BYTE)(v >> 8));
}

inline void Put32(Bytes& b, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b.push_back((BYTE)(v >> (8 * i)));
}

} // namespace commontest
