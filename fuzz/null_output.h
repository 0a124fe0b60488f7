// The file the result-page fuzz targets export to: the null device, opened
// anew for every input. Every write succeeds and is dropped, without a
// file to empty or a disk behind it.
#pragma once

#include <windows.h>

inline HANDLE OpenNullOutput() {
    return CreateFileW(u"/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
