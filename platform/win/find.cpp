// The directory search: FindFirstFile/FindNextFile/FindClose, the run
// time's _findfirst family on top of it, and _access.
//
// A search reads its folder once, at FindFirstFile, and hands the matches
// out in Windows' order: "." and ".." first, then the names sorted without
// regard to case.
#include "win/files.h"
#include "win/handles.h"
#include "win/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Upper-cases only ASCII and the Latin-1 letters, whose small forms lie 32 above their capitals.
// 0xF7 is the division sign, not a letter, and 0xFF stays as it is because its capital lies
// outside Latin-1. Letters of other scripts therefore compare by exact value.
char16_t Fold(char16_t c) {
    if (c >= u'a' && c <= u'z') return char16_t(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32); // Latin-1 letters
    return c;
}

// Matches without recursion by remembering only the latest '*'. For "*ab" against "aab" the star
// first takes nothing, 'b' fails on the second 'a', so the star takes one character and "ab" then
// fits. Going back to an earlier star is never needed, since a later one can absorb whatever the
// earlier would have.
bool Glob(const char16_t* p, const char16_t* n) {
    const char16_t* starP = nullptr;
    const char16_t* starN = nullptr;
    while (*n) {
        // Tested before the literal comparison, so that a '*' occurring in a name cannot use up
        // the pattern's star as an ordinary character.
        if (*p == u'*') {
            starP = ++p;
            starN = n;
        } else if (*p && (*p == u'?' || Fold(*p) == Fold(*n))) {
            ++p, ++n;
        } else if (starP) {
            // Lets the star swallow one more character and tries the rest of the pattern again
            // from there.
            p = starP;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over match nothing, while any other remaining character
    // means the name was too short.
    while (*p == u'*')
        ++p;
    return *p == 0;
}

// Windows' wildcard rules: '*' and '?' without regard to case, a trailing
// ".*" also matches names without a dot (so "*.*" matches everything), and
// a trailing "." asks for names without one. The pattern is taken apart
// once per search, not once per name.
class Pattern {
public:
    // "*.*" gets the second form "*", so "Makefile" matches; "abc." gets "abc". The names "." and
    // ".." are kept out of the trailing-dot rule because their dots are the name itself.
    explicit Pattern(std::u16string pattern) : whole_(std::move(pattern)) {
        size_t n = whole_.size();
        if (n >= 2 && whole_.compare(n - 2, 2, u".*") == 0)
            withoutDot_ = whole_.substr(0, n - 2);
        else if (n >= 1 && whole_.back() == u'.' && whole_ != u"." && whole_ != u"..")
            withoutDot_ = whole_.substr(0, n - 1);
    }

    bool Matches(const std::u16string& name) const {
        if (Glob(whole_.c_str(), name.c_str())) return true;
        // The check for a dot in the name is what limits the second form: without it "*." would
        // become "*" and match "a.txt" too.
        return withoutDot_ && name.find(u'.') == std::u16string::npos &&
               Glob(withoutDot_->c_str(), name.c_str());
    }

private:
    std::u16string whole_;
    std::optional<std::u16string> withoutDot_; // the form names without a dot also match
};

// One match, kept small: the search hands out the full find data, which
// is large, only as each entry is asked for.
struct FoundEntry {
    DWORD attributes = 0;
    FILETIME created{}, accessed{}, written{};
    uint64_t size = 0;
    std::u16string name;
};

struct FindObject : qx::KernelObject {
    std::vector<FoundEntry> entries;
    // Index of the entry the next FindNextFile call hands out; StartSearch has already delivered
    // entry 0.
    size_t next = 0;
    qx::KernelType Type() const override { return qx::KernelType::Find; }
};

// Reads an entry from the folder's open descriptor; a link that leads
// nowhere is reported as the link itself.
bool ReadEntry(int folderFd, const char* name, std::u16string wideName, FoundEntry& entry) {
    // ToFindData copies the name into a fixed array of MAX_PATH units without a check of its own,
    // so a name that would leave no room for the closing zero is dropped here.
    if (wideName.size() >= MAX_PATH) return false;
    struct stat st;
    // The first call follows links, so a link to a folder is reported as a folder. When both calls
    // fail, for instance because the file was deleted after readdir returned it, the entry is left
    // out and the search goes on.
    if (fstatat(folderFd, name, &st, 0) != 0 && fstatat(folderFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    entry.attributes = qx::AttributesFromStat(st, name);
    // struct stat carries no creation time on Linux, so the modification time stands in for it.
    entry.created = qx::FileTimeFromTimespec(st.st_mtim);
    entry.accessed = qx::FileTimeFromTimespec(st.st_atim);
    entry.written = qx::FileTimeFromTimespec(st.st_mtim);
    entry.size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
    entry.name = std::move(wideName);
    return true;
}

void ToFindData(const FoundEntry& entry, WIN32_FIND_DATAW& data) {
    // The zero fill also ends the name, as the copy below writes no terminator.
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = entry.attributes;
    data.ftCreationTime = entry.created;
    data.ftLastAccessTime = entry.accessed;
    data.ftLastWriteTime = entry.written;
    // A size of 5 GiB, 0x140000000, is split into high 1 and low 0x40000000.
    data.nFileSizeHigh = DWORD(entry.size >> 32);
    data.nFileSizeLow = DWORD(entry.size);
    std::copy(entry.name.begin(), entry.name.end(), data.cFileName);
}

// The order of two names without regard to case, as if both were folded
// first.
int CompareFolded(const std::u16string& a, const std::u16string& b) {
    // A name that is a prefix of another sorts before it. As folding goes to capitals, '_' (0x5F)
    // comes after every ASCII letter.
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char16_t fa = Fold(a[i]), fb = Fold(b[i]);
        if (fa != fb) return fa < fb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// "." first, ".." second, every other name after them.
int DotRank(const std::u16string& name) {
    return name == u"." ? 0 : name == u".." ? 1 : 2;
}

// Puts the entries in Windows' order: "." and ".." first, then the names
// without regard to case (ties in their exact order).
void SortEntries(std::vector<FoundEntry>& entries) {
    // The exact comparison at the end matters because a Linux folder can hold both "README" and
    // "Readme": it gives them a fixed order, with "README" first, whatever order readdir returned.
    std::sort(entries.begin(), entries.end(), [](const FoundEntry& a, const FoundEntry& b) {
        const int rankA = DotRank(a.name), rankB = DotRank(b.name);
        if (rankA != rankB) return rankA < rankB;
        const int folded = CompareFolded(a.name, b.name);
        if (folded != 0) return folded < 0;
        return a.name < b.name;
    });
}

// Takes the snapshot for both the Win32 and the run-time entry points: splits the path, collects
// and sorts the matches, fills out with the first and returns a handle for the rest. Failure is
// INVALID_HANDLE_VALUE with the last error set.
HANDLE StartSearch(LPCWSTR pattern, LPWIN32_FIND_DATAW out) {
    if (!pattern || !out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string fileSpec = qx::LinuxPath(pattern);
    size_t slash = fileSpec.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : fileSpec.substr(0, slash);
    std::string namePart = slash == std::string::npos ? fileSpec : fileSpec.substr(slash + 1);
    if (namePart.empty()) {
        SetLastError(fileSpec.empty() ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        int err = errno;
        SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND : qx::Win32ErrorFromErrno(err));
        return INVALID_HANDLE_VALUE;
    }
    // The descriptor belongs to dir and ends with closedir, so every ReadEntry call has to come
    // before that.
    const int folderFd = dirfd(dir);
    const Pattern wanted(qx::WinPath(namePart));
    const bool isRoot = folder == "/";
    auto search = std::make_shared<FindObject>();
    while (struct dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        bool isDot = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
        if (isDot && isRoot) continue;           // the root has neither
        std::u16string wide = qx::WinPath(name); // a name holds no '/', so this is its plain UTF-16 form
        // Matching comes before ReadEntry, which spares a stat call for each name that is not
        // wanted.
        if (!wanted.Matches(wide)) continue;
        FoundEntry entry;
        if (ReadEntry(folderFd, name, std::move(wide), entry)) search->entries.push_back(std::move(entry));
    }
    closedir(dir);
    SortEntries(search->entries);
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    ToFindData(search->entries[0], *out);
    search->next = 1;
    // The table now holds the search until its handle is removed. AddHandle reports failure as
    // null, which is turned into the value callers of a search test for.
    HANDLE h = qx::AddHandle(std::move(search));
    if (!h) return INVALID_HANDLE_VALUE;
    SetLastError(ERROR_SUCCESS);
    return h;
}

void FindDataToAnsi(const WIN32_FIND_DATAW& w, WIN32_FIND_DATAA& a) {
    // Both structures have the same layout up to the name, so attributes, times and sizes are
    // copied in one piece.
    std::memcpy(&a, &w, offsetof(WIN32_FIND_DATAW, cFileName));
    std::string name = qx::PathToAnsi(w.cFileName);
    std::memset(a.cFileName, 0, sizeof a.cFileName);
    std::memcpy(a.cFileName, name.c_str(), std::min(name.size(), sizeof a.cFileName - 1));
    a.cAlternateFileName[0] = 0;
}

time_t UnixTime(const FILETIME& ft) {
    return qx::TimespecFromFileTime(ft).tv_sec;
}

template <class Info> void FillInfo(const WIN32_FIND_DATAW& w, Info* info) {
    // Keeps only the bits the run time defines; FILE_ATTRIBUTE_NORMAL (0x80) falls away and leaves
    // 0, which is _A_NORMAL.
    info->attrib = w.dwFileAttributes & (_A_RDONLY | _A_HIDDEN | _A_SYSTEM | _A_SUBDIR | _A_ARCH);
    info->time_create = UnixTime(w.ftCreationTime);
    info->time_access = UnixTime(w.ftLastAccessTime);
    info->time_write = UnixTime(w.ftLastWriteTime);
    info->size = w.nFileSizeLow;
}

void SetName(const WIN32_FIND_DATAW& w, _finddata_t* info) {
    std::string name = qx::PathToAnsi(w.cFileName);
    std::memset(info->name, 0, sizeof info->name);
    std::memcpy(info->name, name.c_str(), std::min(name.size(), sizeof info->name - 1));
}

void SetName(const WIN32_FIND_DATAW& w, _wfinddata_t* info) {
    std::memcpy(info->name, w.cFileName, sizeof info->name);
}

// Translates the last error for the _findfirst family. The end of a search becomes ENOENT, and a
// closed or foreign handle ends up as EINVAL.
int ErrnoOfLastError() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_NO_MORE_FILES:
        return ENOENT;
    case ERROR_NOT_ENOUGH_MEMORY:
        return ENOMEM;
    default:
        return EINVAL;
    }
}

template <class Info> intptr_t CrtFindFirst(const std::u16string& fileSpec, Info* info) {
    WIN32_FIND_DATAW w;
    HANDLE h = StartSearch(fileSpec.c_str(), &w);
    if (h == INVALID_HANDLE_VALUE) {
        errno = ErrnoOfLastError();
        return -1;
    }
    FillInfo(w, info);
    SetName(w, info);
    return reinterpret_cast<intptr_t>(h);
}

template <class Info> int CrtFindNext(intptr_t handle, Info* info) {
    WIN32_FIND_DATAW w;
    // Checked before the search is advanced, so a call with a null pointer does not lose an entry.
    if (!info) {
        errno = EINVAL;
        return -1;
    }
    if (!FindNextFileW(reinterpret_cast<HANDLE>(handle), &w)) {
        errno = ErrnoOfLastError();
        return -1;
    }
    FillInfo(w, info);
    SetName(w, info);
    return 0;
}

// In mode, 2 asks for writing, 4 for reading, 6 for both and 0 for existence alone.
int CrtAccess(const std::string& path, int mode) {
    if ((mode & 2) == 0) // existence or reading: one call, errno as stat's or EACCES
        return access(path.c_str(), (mode & 4) ? R_OK : F_OK) == 0 ? 0 : -1;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1; // errno from stat
    // A file without any write bit counts as read-only even for root, for whom access would grant
    // writing to a 0444 file. Folders skip the bit test and depend on access alone.
    if ((mode & 2) &&
        ((!S_ISDIR(st.st_mode) && (st.st_mode & 0222) == 0) || access(path.c_str(), W_OK) != 0)) {
        errno = EACCES;
        return -1;
    }
    if ((mode & 4) && access(path.c_str(), R_OK) != 0) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

} // namespace

extern "C" {

HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    return StartSearch(lpFileName, lpFindFileData);
}

HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    // StartSearch is given the local w and so could not notice a null lpFindFileData itself.
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    WIN32_FIND_DATAW w;
    HANDLE h = StartSearch(qx::PathFromAnsi(lpFileName).c_str(), &w);
    if (h != INVALID_HANDLE_VALUE) FindDataToAnsi(w, *lpFindFileData);
    return h;
}

BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    // The shared pointer keeps the search alive through this call even if another thread closes
    // the handle meanwhile.
    auto search = qx::LookupHandleAs<FindObject>(hFindFile);
    if (!search) return FALSE;
    if (!lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The index stays at the end, so further calls fail the same way. With three matches, two
    // calls succeed after FindFirstFile and the third ends here.
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    ToFindData(search->entries[search->next++], *lpFindFileData);
    return TRUE;
}

BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    if (!lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    WIN32_FIND_DATAW w;
    if (!FindNextFileW(hFindFile, &w)) return FALSE;
    FindDataToAnsi(w, *lpFindFileData);
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE hFindFile) {
    // The type check comes first, so that a handle to another kind of object is refused and stays
    // open.
    if (!qx::LookupHandleAs<FindObject>(hFindFile)) return FALSE;
    // Fails when another thread removed the handle since the lookup; RemoveHandle sets no last
    // error itself.
    if (!qx::RemoveHandle(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

intptr_t __cdecl _findfirst(const char* filespec, struct _finddata_t* fileinfo) {
    if (!filespec || !fileinfo) {
        errno = EINVAL;
        return -1;
    }
    return CrtFindFirst(qx::PathFromAnsi(filespec), fileinfo);
}

int __cdecl _findnext(intptr_t handle, struct _finddata_t* fileinfo) {
    return CrtFindNext(handle, fileinfo);
}

intptr_t __cdecl _wfindfirst(const WCHAR* filespec, struct _wfinddata_t* fileinfo) {
    if (!filespec || !fileinfo) {
        errno = EINVAL;
        return -1;
    }
    return CrtFindFirst(std::u16string(filespec), fileinfo);
}

int __cdecl _wfindnext(intptr_t handle, struct _wfinddata_t* fileinfo) {
    return CrtFindNext(handle, fileinfo);
}

int __cdecl _findclose(intptr_t handle) {
    if (!FindClose(reinterpret_cast<HANDLE>(handle))) {
        errno = ENOENT;
        return -1;
    }
    return 0;
}

int __cdecl _access(const char* path, int mode) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    return CrtAccess(qx::LinuxPathFromAnsi(path), mode);
}

int __cdecl _waccess(const WCHAR* path, int mode) {
    if (!path) {
        errno = EINVAL;
        return -1;
    }
    return CrtAccess(qx::LinuxPath(path), mode);
}

} // extern "C"
