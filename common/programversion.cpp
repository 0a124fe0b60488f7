/*
 * Reads the running executable's version resource, giving an empty vector at the first step that
 * fails.
 */
#include "programversion.h"

#include "win/version.h"

std::vector<BYTE> ReadProgramVersionBlock() {
    WCHAR name[520];
    DWORD n = ::GetModuleFileNameW(nullptr, name, 520);
    // A return of 520 means the path was cut off.
    if (n == 0 || n >= 520) return {};
    DWORD handle = 0;
    DWORD size = ::GetFileVersionInfoSizeW(name, &handle);
    if (!size) return {};
    std::vector<BYTE> block(size);
    if (!::GetFileVersionInfoW(name, 0, size, block.data())) return {};
    return block;
}
