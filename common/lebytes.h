// Little-endian words of records and files, read through bytes so that
// unaligned places are fine.
#pragma once

#include <windows.h>

inline WORD LeWord(const BYTE* p) {
    return WORD(p[0] | (p[1] << 8));
}

inline DWORD LeDword(const BYTE* p) {
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}
