// Calls on files and folders by name: delete, copy, move, folders and
// attributes.
#include "win/file_share.h"
#include "win/files.h"
#include "win/paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Strips trailing slashes first, so "/a/b/" gives "b". The root "/" keeps its slash and gives an
// empty string.
std::string LastComponent(const std::string& path) {
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    size_t slash = p.find_last_of('/');
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Follows links, so the result describes the target where there is one. On failure errno is that
// of lstat, and callers read it before any other call.
bool StatPath(const std::string& path, struct stat& st) {
    if (stat(path.c_str(), &st) == 0) return true;
    // A dangling symbolic link still names an entry.
    return lstat(path.c_str(), &st) == 0;
}

// Read-only means that nobody has a write bit: 0444 is read-only, 0464 is not. Folders never
// count.
bool IsReadOnly(const struct stat& st) {
    return !S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0;
}

BOOL FailWith(DWORD code) {
    SetLastError(code);
    return FALSE;
}

// A rename is on disk for sure only once the folder holding the new name is synced. Failures are
// ignored, as the move itself is already done. "a" syncs "." and "/a" syncs "/".
void SyncFolderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Copies the data, the last write time and the read-only state. The
// source may be open elsewhere, also for writing; the target must not be
// open at all. A copy that fails halfway is removed.
BOOL CopyByName(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
    if (!from || !to) return FailWith(ERROR_INVALID_PARAMETER);
    std::string src = qx::LinuxPath(from), dst = qx::LinuxPath(to);
    struct stat st;
    if (stat(src.c_str(), &st) != 0) {
        qx::SetLastErrorForPath(src, errno);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) return FailWith(ERROR_ACCESS_DENIED);
    HANDLE in = CreateFileW(from, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) return FALSE;
    struct stat dstStat;
    if (stat(dst.c_str(), &dstStat) == 0) {
        if (failIfExists) {
            CloseHandle(in);
            return FailWith(ERROR_FILE_EXISTS);
        }
        // Also catches a second hard link or a symbolic link to the source. Without this test
        // CREATE_ALWAYS could empty the source before it was read.
        if (dstStat.st_dev == st.st_dev && dstStat.st_ino == st.st_ino) {
            CloseHandle(in);
            return FailWith(ERROR_SHARING_VIOLATION); // a file onto itself
        }
    }
    // Share mode 0 refuses a target that is open elsewhere. CREATE_NEW repeats the existence test
    // at the moment of creation, as the target may have appeared since the stat above.
    HANDLE out =
        CreateFileW(to, GENERIC_WRITE, 0, nullptr, failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        // Saved because CloseHandle may change the last error.
        DWORD code = GetLastError();
        CloseHandle(in);
        return FailWith(code);
    }
    static constexpr DWORD kChunk = 1 << 16;
    auto buffer = std::make_unique<char[]>(kChunk);
    DWORD got = 0, code = ERROR_SUCCESS;
    for (;;) {
        if (!ReadFile(in, buffer.get(), kChunk, &got, nullptr)) {
            code = GetLastError();
            break;
        }
        if (got == 0) break;
        DWORD put = 0;
        if (!WriteFile(out, buffer.get(), got, &put, nullptr)) {
            code = GetLastError();
            break;
        }
    }
    FILETIME written;
    // Set after the last write, which would otherwise move the time on again, and while both
    // handles are open. A failure here does not fail the copy.
    if (code == ERROR_SUCCESS && GetFileTime(in, nullptr, nullptr, &written))
        SetFileTime(out, nullptr, nullptr, &written);
    CloseHandle(in);
    CloseHandle(out);
    if (code != ERROR_SUCCESS) {
        unlink(dst.c_str());
        return FailWith(code);
    }
    // Only a read-only source passes its mode on, such as 0444 or 0555; other targets keep the
    // mode they have.
    if ((st.st_mode & 0222) == 0) chmod(dst.c_str(), st.st_mode & 07777);
    return TRUE;
}

} // namespace

extern "C" {

BOOL WINAPI DeleteFileW(LPCWSTR lpFileName) {
    if (!lpFileName || !*lpFileName) return FailWith(ERROR_PATH_NOT_FOUND);
    std::string path = qx::LinuxPath(lpFileName);
    struct stat st;
    if (!StatPath(path, st)) {
        qx::SetLastErrorForPath(path, errno);
        return FALSE;
    }
    // unlink needs write permission only on the folder, so it would remove a read-only file; the
    // refusal has to be made here.
    if (S_ISDIR(st.st_mode) || IsReadOnly(st)) return FailWith(ERROR_ACCESS_DENIED);
    // The gate stays in scope until the function returns, so it spans both the share test and the
    // unlink.
    qx::ShareGate gate(path);
    if (gate.Error() != ERROR_SUCCESS) return FailWith(gate.Error());
    if (gate.DeniesDelete()) return FailWith(ERROR_SHARING_VIOLATION);
    if (unlink(path.c_str()) != 0) {
        qx::SetLastErrorForPath(path, errno);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
    if (!lpFileName) return FailWith(ERROR_PATH_NOT_FOUND);
    return DeleteFileW(qx::PathFromAnsi(lpFileName).c_str());
}

BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    return CopyByName(lpExistingFileName, lpNewFileName, bFailIfExists);
}

BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    if (!lpExistingFileName || !lpNewFileName) return FailWith(ERROR_INVALID_PARAMETER);
    return CopyFileW(qx::PathFromAnsi(lpExistingFileName).c_str(), qx::PathFromAnsi(lpNewFileName).c_str(),
                     bFailIfExists);
}

BOOL WINAPI MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
    if (!lpExistingFileName || !lpNewFileName || (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT))
        return FailWith(ERROR_INVALID_PARAMETER);
    std::string src = qx::LinuxPath(lpExistingFileName), dst = qx::LinuxPath(lpNewFileName);
    struct stat st, dstStat;
    if (!StatPath(src, st)) {
        qx::SetLastErrorForPath(src, errno);
        return FALSE;
    }
    bool replace = dwFlags & MOVEFILE_REPLACE_EXISTING;
    bool dstExists = StatPath(dst, dstStat);
    // Source and target are the same file, as when a file is moved onto its own name. The checks
    // that protect a different target are then skipped. dstStat holds data only if dstExists,
    // hence the order.
    bool same = dstExists && dstStat.st_dev == st.st_dev && dstStat.st_ino == st.st_ino;
    if (dstExists && !same) {
        if (!replace) return FailWith(ERROR_ALREADY_EXISTS);
        if (S_ISDIR(dstStat.st_mode) || S_ISDIR(st.st_mode) || IsReadOnly(dstStat))
            return FailWith(ERROR_ACCESS_DENIED);
    }
    qx::ShareGate srcGate(src);
    if (srcGate.Error() != ERROR_SUCCESS) return FailWith(srcGate.Error());
    if (srcGate.DeniesDelete()) return FailWith(ERROR_SHARING_VIOLATION);
    if (dstExists && !same) {
        qx::ShareGate dstGate(dst);
        if (dstGate.Error() != ERROR_SUCCESS) return FailWith(dstGate.Error());
        // Busy is tested first and gives the sharing violation; a denied delete on the target
        // gives ERROR_ACCESS_DENIED, though the same answer for the source gives
        // ERROR_SHARING_VIOLATION.
        if (dstGate.Busy()) return FailWith(ERROR_SHARING_VIOLATION);
        if (dstGate.DeniesDelete()) return FailWith(ERROR_ACCESS_DENIED);
    }
    // RENAME_NOREPLACE makes the kernel refuse an existing target in the same step as the rename,
    // so a target created after the StatPath test is not overwritten.
    int r = replace ? rename(src.c_str(), dst.c_str())
                    : renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE);
    if (r != 0 && !replace && errno == EINVAL) {
        // The file system cannot refuse to replace; the test above stands.
        r = rename(src.c_str(), dst.c_str());
    }
    if (r != 0) {
        int err = errno;
        // Comes up when the target appeared after the test, or when a file is moved onto itself
        // without MOVEFILE_REPLACE_EXISTING.
        if (err == EEXIST) return FailWith(ERROR_ALREADY_EXISTS);
        // rename cannot cross file systems. A file is copied and deleted instead if the caller
        // allows it; a folder is refused.
        if (err == EXDEV) {
            if (!(dwFlags & MOVEFILE_COPY_ALLOWED) || S_ISDIR(st.st_mode))
                return FailWith(ERROR_NOT_SAME_DEVICE);
            if (!CopyByName(lpExistingFileName, lpNewFileName, !replace)) return FALSE;
            // If the source cannot be deleted, the copy is withdrawn, so that a failed move does
            // not leave two files.
            if (!DeleteFileW(lpExistingFileName)) {
                DWORD code = GetLastError();
                unlink(dst.c_str());
                return FailWith(code);
            }
        } else {
            // The source exists, so a missing entry is the target's folder.
            SetLastError(err == ENOENT || err == ENOTDIR     ? ERROR_PATH_NOT_FOUND
                         : err == ENOTEMPTY || err == EISDIR ? ERROR_ACCESS_DENIED
                                                             : qx::Win32ErrorFromErrno(err));
            return FALSE;
        }
    }
    if (dwFlags & MOVEFILE_WRITE_THROUGH) SyncFolderOf(dst);
    return TRUE;
}

BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
    // Crosses file systems but never replaces an existing target.
    return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
    if (!lpExistingFileName || !lpNewFileName) return FailWith(ERROR_INVALID_PARAMETER);
    return MoveFileW(qx::PathFromAnsi(lpExistingFileName).c_str(), qx::PathFromAnsi(lpNewFileName).c_str());
}

BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    if (!lpPathName || !*lpPathName) return FailWith(ERROR_PATH_NOT_FOUND);
    std::string path = qx::LinuxPath(lpPathName);
    if (mkdir(path.c_str(), 0777) != 0) {
        int err = errno;
        if (err == EEXIST) return FailWith(ERROR_ALREADY_EXISTS);
        if (err == ENOENT || err == ENOTDIR) return FailWith(ERROR_PATH_NOT_FOUND);
        SetLastError(qx::Win32ErrorFromErrno(err));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes) {
    if (!lpPathName) return FailWith(ERROR_PATH_NOT_FOUND);
    return CreateDirectoryW(qx::PathFromAnsi(lpPathName).c_str(), lpSecurityAttributes);
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName) {
    if (!lpPathName || !*lpPathName) return FailWith(ERROR_PATH_NOT_FOUND);
    std::string path = qx::LinuxPath(lpPathName);
    if (rmdir(path.c_str()) != 0) {
        int err = errno;
        // Example: with a file "f", removing "f" gives ERROR_DIRECTORY, and removing "f/x" gives
        // ERROR_PATH_NOT_FOUND.
        if (err == ENOTDIR) {
            struct stat st;
            // A file as the last component is the wrong kind of name; a
            // file inside the path is a missing folder.
            return FailWith(stat(path.c_str(), &st) == 0 ? ERROR_DIRECTORY : ERROR_PATH_NOT_FOUND);
        }
        // The standard lets rmdir report a folder with entries by either code.
        if (err == ENOTEMPTY || err == EEXIST) return FailWith(ERROR_DIR_NOT_EMPTY);
        qx::SetLastErrorForPath(path, err);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                 LPVOID lpFileInformation) {
    if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) return FailWith(ERROR_INVALID_PARAMETER);
    if (!lpFileName || !*lpFileName) return FailWith(ERROR_PATH_NOT_FOUND);
    std::string path = qx::LinuxPath(lpFileName);
    struct stat st;
    if (!StatPath(path, st)) {
        qx::SetLastErrorForPath(path, errno);
        return FALSE;
    }
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
    // The name is passed along because the hidden attribute follows it, not the stat data.
    data->dwFileAttributes = qx::AttributesFromStat(st, LastComponent(path).c_str());
    // struct stat has no creation time, so the last write time stands in.
    data->ftCreationTime = qx::FileTimeFromTimespec(st.st_mtim);
    data->ftLastAccessTime = qx::FileTimeFromTimespec(st.st_atim);
    data->ftLastWriteTime = qx::FileTimeFromTimespec(st.st_mtim);
    // Folders report size 0. A file of 5 GiB (0x140000000) gives 1 in the high half and 0x40000000
    // in the low half.
    uint64_t size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
    data->nFileSizeHigh = DWORD(size >> 32);
    data->nFileSizeLow = DWORD(size);
    return TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(lpFileName, GetFileExInfoStandard, &data)) return INVALID_FILE_ATTRIBUTES;
    return data.dwFileAttributes;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
    if (!lpFileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return GetFileAttributesW(qx::PathFromAnsi(lpFileName).c_str());
}

BOOL WINAPI SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
    if (!lpFileName || !*lpFileName) return FailWith(ERROR_PATH_NOT_FOUND);
    std::string path = qx::LinuxPath(lpFileName);
    struct stat st;
    // Plain stat, unlike the query above: chmod follows links, so a dangling link has no mode to
    // change.
    if (stat(path.c_str(), &st) != 0) {
        qx::SetLastErrorForPath(path, errno);
        return FALSE;
    }
    // Only the read-only attribute has a meaning here: it is the absence of
    // every write permission. Hidden follows the name, the rest is ignored.
    if (S_ISDIR(st.st_mode)) return TRUE;
    mode_t mode = st.st_mode & 07777;
    // Setting turns 0664 into 0444. Clearing gives write permission back to the owner only, 0444
    // to 0644, and leaves a mode alone that already has a write bit.
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~mode_t(0222);
    else if ((mode & 0222) == 0)
        mode |= S_IWUSR;
    // chmod is skipped when nothing changes, so a caller who does not own the file can still
    // repeat its present state.
    if (mode != (st.st_mode & 07777) && chmod(path.c_str(), mode) != 0) {
        qx::SetLastErrorForPath(path, errno);
        return FALSE;
    }
    return TRUE;
}

} // extern "C"
