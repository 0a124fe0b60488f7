#include "structfile_io.h"

#include <climits>
#include <random>
#include <string>

namespace qx::structfile {

namespace {

struct HandleCloser {
    HANDLE h;
    ~HandleCloser() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

std::u16string TempNameBeside(const std::u16string& target) {
    static const char16_t kHex[] = u"0123456789abcdef";
    std::random_device rd;
    std::u16string name = target + u".~";
    for (int i = 0; i < 4; ++i) {
        unsigned v = rd();
        for (int k = 0; k < 8; ++k, v >>= 4)
            name += kHex[v & 15];
    }
    name += u".tmp";
    return name;
}

} // namespace

bool ReadWholeFile(LPCSTR path, std::vector<BYTE>& bytes) {
    bytes.clear();
    std::u16string wide = qx::PathFromAnsi(path);
    HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    HandleCloser closer{h};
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

bool WriteFileReplacing(LPCSTR path, const std::vector<BYTE>& bytes) {
    std::u16string target = qx::PathFromAnsi(path);
    DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    } else if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }

    std::u16string temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 8 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = TempNameBeside(target);
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (h == INVALID_HANDLE_VALUE) return false;

    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        DWORD chunk = 0;
        ok = WriteFile(h, bytes.data() + done, DWORD(bytes.size() - done), &chunk, nullptr) && chunk > 0;
        done += chunk;
    }
    if (ok) ok = FlushFileBuffers(h);
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (!CloseHandle(h) && ok) {
        ok = false;
        error = GetLastError();
    }
    if (ok &&
        !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        SetLastError(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error);
    }
    return ok;
}

} // namespace qx::structfile
