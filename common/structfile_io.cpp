#include "structfile_io.h"

#include "win/file_replace.h"

#include <climits>

namespace qx::structfile {

bool ReadWholeFile(LPCWSTR path, std::vector<BYTE>& bytes) {
    bytes.clear();
    HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{h};
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) return false;
    if (size.QuadPart < 0 || size.QuadPart > INT_MAX) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    bytes.resize(size_t(size.QuadPart));
    size_t got = 0;
    while (got < bytes.size()) {
        DWORD chunk = 0;
        if (!ReadFile(h, bytes.data() + got, DWORD(bytes.size() - got), &chunk, nullptr)) return false;
        if (chunk == 0) break;
        got += chunk;
    }
    if (got < bytes.size()) {
        bytes.resize(got);
        SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}

bool WriteFileReplacing(LPCWSTR path, const std::vector<BYTE>& bytes) {
    return qx::ReplaceFileContents(path, bytes.data(), bytes.size());
}

} // namespace qx::structfile
