/*
 * Reads a block file from disk, whole or only as far as its header, and passes saves on to the
 * replacing write. Both readers take a handle from OpenToRead, leave closing it to HandleCloser
 * and fill their buffer through ReadUpTo, which reports a failed read as false but an early end of
 * file as a short count. The reader then judges the short count and sets the last error itself,
 * because no system call has failed.
 */
#include "structfile_io.h"

#include "structfile.h"

#include "win/file_replace.h"

#include <climits>

namespace qx::structfile {

namespace {

struct HandleCloser {
    HANDLE h;
    ~HandleCloser() { CloseHandle(h); }
};

HANDLE OpenToRead(LPCWSTR path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads up to size bytes, fewer only at the end of the file; false when a
// read failed.
bool ReadUpTo(HANDLE h, BYTE* into, size_t size, size_t* got) {
    *got = 0;
    while (*got < size) {
        DWORD chunk = 0;
        if (!ReadFile(h, into + *got, DWORD(size - *got), &chunk, nullptr)) return false;
        if (chunk == 0) break;
        *got += chunk;
    }
    return true;
}

} // namespace

bool ReadWholeFile(LPCWSTR path, std::vector<BYTE>& bytes) {
    bytes.clear();
    HANDLE h = OpenToRead(path);
    if (h == INVALID_HANDLE_VALUE) return false;
    HandleCloser closer{h};
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) return false;
    // The INT_MAX limit also keeps the size within the DWORD that ReadUpTo passes to ReadFile.
    if (size.QuadPart < 0 || size.QuadPart > INT_MAX) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    bytes.resize(size_t(size.QuadPart));
    size_t got = 0;
    if (!ReadUpTo(h, bytes.data(), bytes.size(), &got)) return false;
    // A file that shrank after its size was taken ends early; bytes then holds what was read.
    if (got < bytes.size()) {
        bytes.resize(got);
        SetLastError(ERROR_HANDLE_EOF);
        return false;
    }
    return true;
}

bool ReadFileType(LPCWSTR path, std::string* type) {
    type->clear();
    HANDLE h = OpenToRead(path);
    if (h == INVALID_HANDLE_VALUE) return false;
    HandleCloser closer{h};
    tagSTF_HEADER header = {};
    size_t got = 0;
    if (!ReadUpTo(h, reinterpret_cast<BYTE*>(&header), sizeof header, &got)) return false;
    if (got < sizeof header || header.wHeaderLength != CStructFile::kHeaderLength) {
        SetLastError(ERROR_BAD_FORMAT);
        return false;
    }
    // The bound of 36 covers a type field without a NUL; a byte such as 0xE4 becomes '?'.
    for (size_t i = 0; i < sizeof header.szFileType && header.szFileType[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(header.szFileType[i]);
        type->push_back(c >= 0x20 && c < 0x7F ? char(c) : '?');
    }
    return true;
}

bool WriteFileReplacing(LPCWSTR path, const std::vector<BYTE>& bytes) {
    return qx::ReplaceFileContents(path, bytes.data(), bytes.size());
}

} // namespace qx::structfile
