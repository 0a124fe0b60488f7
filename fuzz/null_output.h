// The file the result-page fuzz targets export to: the null device, opened
// anew for every input. Every write succeeds and is dropped, without a file
// to empty or a disk behind it. The targets write it through a
// CCsvWriteBuffer, as the program's CSV export does around its exporters: a
// few writes per input instead of one per line.
#pragma once

#include "csvline.h"

#include <windows.h>

inline HANDLE OpenNullOutput() {
    return CreateFileW(u"/dev/null", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
