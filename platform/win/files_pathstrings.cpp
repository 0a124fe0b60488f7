// String helpers on paths: the shell's Path* calls and the run time's
// split/make/full path routines. They work on the text only (except
// PathFileExists and PathIsDirectory) and take '\' and '/' as separators.
#include "win/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

bool IsSep(char16_t c) {
    return c == u'\\' || c == u'/';
}

size_t Len(const WCHAR* s) {
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Index where the file name (last component) starts; a trailing separator
// belongs to the component before it, as the shell treats "dir\".
size_t FileNameStart(const WCHAR* s) {
    size_t n = Len(s);
    size_t end = n;
    // Example: "C:\a\b\" has length 7; end becomes 6 and the scan stops at 5, so the name is "b\".
    if (end > 0 && IsSep(s[end - 1])) --end;
    size_t i = end;
    while (i > 0 && !IsSep(s[i - 1]) && s[i - 1] != u':')
        --i;
    return i;
}

// Index of the extension's dot within the file name, or the string's length.
size_t ExtensionStart(const WCHAR* s) {
    size_t n = Len(s);
    // Scans back from the end, so "a.tar.gz" gives the index of ".gz". A space ends the search:
    // "v1.2 notes" has no extension. Without an extension the result indexes the terminator, which
    // PathRemoveExtensionW and PathAddExtensionW rely on.
    for (size_t i = n; i > 0; --i) {
        char16_t c = s[i - 1];
        if (IsSep(c) || c == u' ') break;
        if (c == u'.') return i - 1;
    }
    return n;
}

// Every dest is taken to hold MAX_PATH characters, terminator included. On failure dest is left as
// it was.
bool Store(LPWSTR dest, const std::u16string& s) {
    if (s.size() + 1 > MAX_PATH) return false;
    std::memcpy(dest, s.c_str(), (s.size() + 1) * sizeof(char16_t));
    return true;
}

// Removes "." and ".." components lexically, keeping the root and the
// separators the text used.
std::u16string Canonicalize(const std::u16string& in) {
    std::u16string root;
    size_t i = 0;
    // The root is set apart so that ".." cannot remove it: "C:\..\a" gives "C:\a".
    if (in.size() >= 2 && in[1] == u':') root = in.substr(0, 2), i = 2;
    if (i < in.size() && IsSep(in[i])) root += in[i++];
    std::u16string rest = in.substr(i);
    std::u16string result;
    std::vector<std::u16string> parts;
    size_t start = 0;
    // Runs one step past the end, so that the last component is handled like those before a
    // separator.
    for (size_t k = 0; k <= rest.size(); ++k) {
        if (k == rest.size() || IsSep(rest[k])) {
            std::u16string p = rest.substr(start, k - start);
            bool last = k == rest.size();
            if (p == u"..") {
                if (!parts.empty()) parts.pop_back();
            } else if (p != u"." && !(p.empty() && !last)) {
                // Doubled separators give empty components, which are dropped; an empty last one
                // is kept, so the trailing separator of "a\b\" survives the join.
                parts.push_back(p);
            } else if (p.empty() && last && !parts.empty()) {
                parts.push_back(p); // keeps a trailing separator
            }
            start = k + 1;
        }
    }
    result = root;
    for (size_t k = 0; k < parts.size(); ++k) {
        // Components are joined with '\' whatever the input used, so "a/b" becomes "a\b"; the
        // root's separator stays as it was.
        if (k) result += u'\\';
        result += parts[k];
    }
    return result;
}

bool IsRooted(const WCHAR* s) {
    // "C:a" counts as rooted too. The s[0] test keeps s[1] from being read past an empty string.
    return IsSep(s[0]) || (s[0] && s[1] == u':');
}

} // namespace

extern "C" {

BOOL WINAPI PathFileExistsW(LPCWSTR pszPath) {
    if (!pszPath) return FALSE;
    struct stat st;
    // Follows links, so a dangling link does not exist here although GetFileAttributesW reports
    // it.
    return stat(qx::LinuxPath(pszPath).c_str(), &st) == 0;
}

BOOL WINAPI PathIsDirectoryW(LPCWSTR pszPath) {
    if (!pszPath) return FALSE;
    struct stat st;
    if (stat(qx::LinuxPath(pszPath).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return FALSE;
    // Callers should test for non-zero, not for TRUE.
    return 0x10; // FILE_ATTRIBUTE_DIRECTORY, as the shell returns it
}

BOOL WINAPI PathIsRelativeW(LPCWSTR pszPath) {
    if (!pszPath || !*pszPath) return TRUE;
    return !IsRooted(pszPath);
}

BOOL WINAPI PathAppendW(LPWSTR pszPath, LPCWSTR pszMore) {
    if (!pszPath || !pszMore) return FALSE;
    std::u16string s(pszPath);
    const WCHAR* more = pszMore;
    // Leading separators are dropped, so "C:\a" and "\b" give "C:\a\b"; PathCombineW gives "\b"
    // for the same pair.
    while (IsSep(*more))
        ++more;
    if (!s.empty() && !IsSep(s.back()) && *more) s += u'\\';
    s += more;
    return Store(pszPath, Canonicalize(s));
}

LPWSTR WINAPI PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile) {
    if (!pszDest) return nullptr;
    if (!pszDir && !pszFile) {
        pszDest[0] = 0;
        return nullptr;
    }
    // Built in a separate string, so pszDest may be the same buffer as pszDir or pszFile.
    std::u16string s;
    if (pszFile && *pszFile && (IsRooted(pszFile) || !pszDir || !*pszDir)) {
        s = pszFile;
    } else {
        s = pszDir ? pszDir : u"";
        if (pszFile && *pszFile) {
            if (!s.empty() && !IsSep(s.back())) s += u'\\';
            s += pszFile;
        }
    }
    if (!Store(pszDest, Canonicalize(s))) {
        pszDest[0] = 0;
        return nullptr;
    }
    return pszDest;
}

BOOL WINAPI PathRemoveFileSpecW(LPWSTR pszPath) {
    if (!pszPath || !*pszPath) return FALSE;
    size_t n = Len(pszPath);
    size_t cut = n;
    while (cut > 0 && !IsSep(pszPath[cut - 1]) && pszPath[cut - 1] != u':')
        --cut;
    // cut: start of the last component. Drop the separator before it unless
    // it is the root's.
    size_t keep = cut;
    if (keep > 0 && IsSep(pszPath[keep - 1])) {
        // Examples: "C:\a\b" is cut to "C:\a", and "C:\a" to "C:\", whose separator stays. "C:\"
        // has nothing to cut and returns FALSE.
        bool rootSep = keep == 1 || (keep == 3 && pszPath[1] == u':');
        if (!rootSep) --keep;
    }
    if (keep == n) return FALSE;
    pszPath[keep] = 0;
    return TRUE;
}

void WINAPI PathStripPathW(LPWSTR pszPath) {
    if (!pszPath) return;
    size_t start = FileNameStart(pszPath);
    if (start > 0) std::memmove(pszPath, pszPath + start, (Len(pszPath) - start + 1) * sizeof(WCHAR));
}

LPWSTR WINAPI PathFindFileNameW(LPCWSTR pszPath) {
    if (!pszPath) return nullptr;
    return const_cast<LPWSTR>(pszPath + FileNameStart(pszPath));
}

LPWSTR WINAPI PathFindExtensionW(LPCWSTR pszPath) {
    if (!pszPath) return nullptr;
    return const_cast<LPWSTR>(pszPath + ExtensionStart(pszPath));
}

BOOL WINAPI PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt) {
    if (!pszPath || !pszExt) return FALSE;
    std::u16string s(pszPath, ExtensionStart(pszPath));
    // "txt" and ".txt" have the same effect, and an empty pszExt just removes the extension.
    if (pszExt[0] && pszExt[0] != u'.') s += u'.';
    s += pszExt;
    return Store(pszPath, s);
}

void WINAPI PathRemoveExtensionW(LPWSTR pszPath) {
    if (pszPath) pszPath[ExtensionStart(pszPath)] = 0;
}

BOOL WINAPI PathAddExtensionW(LPWSTR pszPath, LPCWSTR pszExt) {
    if (!pszPath) return FALSE;
    if (pszPath[ExtensionStart(pszPath)]) return TRUE; // already has one
    std::u16string s(pszPath);
    const WCHAR* ext = pszExt && *pszExt ? pszExt : u".exe";
    if (ext[0] != u'.') s += u'.';
    s += ext;
    return Store(pszPath, s);
}

LPWSTR WINAPI PathAddBackslashW(LPWSTR pszPath) {
    if (!pszPath) return nullptr;
    size_t n = Len(pszPath);
    // Both successful paths return the address of the terminator, ready for appending.
    if (n > 0 && IsSep(pszPath[n - 1])) return pszPath + n;
    // Room is needed for the separator and the terminator, so the longest text that can grow has
    // MAX_PATH - 2 characters.
    if (n + 2 > MAX_PATH) return nullptr;
    pszPath[n] = u'\\';
    pszPath[n + 1] = 0;
    return pszPath + n + 1;
}

LPWSTR WINAPI PathRemoveBackslashW(LPWSTR pszPath) {
    if (!pszPath) return nullptr;
    size_t n = Len(pszPath);
    if (n == 0) return pszPath;
    // "\" and "C:\" keep their separator, because without it they would name something else.
    bool root = n == 1 || (n == 3 && pszPath[1] == u':');
    if (IsSep(pszPath[n - 1]) && !root) {
        pszPath[n - 1] = 0;
        return pszPath + n - 1;
    }
    // Nothing was removed: the result points to the last character, not to the terminator.
    return pszPath + n - 1;
}

BOOL WINAPI PathCompactPathExW(LPWSTR pszOut, LPCWSTR pszSrc, UINT cchMax, DWORD dwFlags) {
    if (!pszOut || !pszSrc || cchMax == 0) return FALSE;
    std::u16string src(pszSrc);
    std::u16string out;
    if (src.size() < cchMax) {
        out = src;
    } else {
        size_t nameStart = FileNameStart(pszSrc);
        std::u16string name = src.substr(nameStart);
        size_t room = cchMax - 1;
        // cchMax counts the terminator, hence room. The 4 is the length of "...\"; this test also
        // keeps the subtraction for keep from going below zero. With cchMax 10,
        // "C:\folder\file.txt" has room 9 and becomes "file.t...".
        if (nameStart == 0 || name.size() + 4 > room) {
            // Only the name fits, and it too is cut with an ellipsis.
            if (room <= 3)
                out = std::u16string(u"...").substr(0, room);
            else
                out = name.substr(0, room - 3) + u"...";
        } else {
            // Keep the start of the folder part, then "...\" and the name.
            size_t keep = room - name.size() - 4;
            // Example: "C:\folder\file.txt" with cchMax 16 has room 15, keep is 15 - 8 - 4 = 3,
            // and the result is "C:\...\file.txt", exactly 15 characters.
            out = src.substr(0, keep) + u"...\\" + name;
        }
    }
    std::memcpy(pszOut, out.c_str(), (out.size() + 1) * sizeof(WCHAR));
    return TRUE;
}

// ---- the run time's routines ---------------------------------------------------

errno_t __cdecl _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t driveSize, WCHAR* dir, size_t dirSize,
                              WCHAR* fname, size_t fnameSize, WCHAR* ext, size_t extSize) {
    // Every failure empties all outputs, also those already filled, so no caller sees half a
    // split.
    auto clear = [&] {
        if (drive && driveSize) drive[0] = 0;
        if (dir && dirSize) dir[0] = 0;
        if (fname && fnameSize) fname[0] = 0;
        if (ext && extSize) ext[0] = 0;
    };
    if (!path || (drive && !driveSize) || (dir && !dirSize) || (fname && !fnameSize) || (ext && !extSize)) {
        clear();
        return EINVAL;
    }
    size_t n = Len(path);
    size_t driveEnd = (n >= 2 && path[1] == u':') ? 2 : 0;
    size_t dirEnd = driveEnd;
    for (size_t i = driveEnd; i < n; ++i)
        if (IsSep(path[i])) dirEnd = i + 1;
    size_t extStart = n;
    // The last dot after the folder part starts the extension; unlike in ExtensionStart, a space
    // does not end the search.
    for (size_t i = n; i > dirEnd; --i)
        if (path[i - 1] == u'.') {
            extStart = i - 1;
            break;
        }
    struct Part {
        WCHAR* out;
        size_t size;
        size_t from, to;
    } parts[] = {{drive, driveSize, 0, driveEnd},
                 {dir, dirSize, driveEnd, dirEnd},
                 {fname, fnameSize, dirEnd, extStart},
                 {ext, extSize, extStart, n}};
    // The four ranges adjoin: "C:\dir\a.tar.gz" splits at 2, 7 and 12 into "C:", "\dir\", "a.tar"
    // and ".gz". Null outputs are skipped.
    for (const Part& p : parts) {
        if (!p.out) continue;
        if (p.to - p.from + 1 > p.size) {
            clear();
            return ERANGE;
        }
        std::memcpy(p.out, path + p.from, (p.to - p.from) * sizeof(WCHAR));
        p.out[p.to - p.from] = 0;
    }
    return 0;
}

void __cdecl _wsplitpath(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext) {
    // The caller gives no sizes, so each buffer must have the run time's fixed _MAX_ size.
    _wsplitpath_s(path, drive, drive ? _MAX_DRIVE : 0, dir, dir ? _MAX_DIR : 0, fname, fname ? _MAX_FNAME : 0,
                  ext, ext ? _MAX_EXT : 0);
}

errno_t __cdecl _wmakepath_s(WCHAR* path, size_t size, const WCHAR* drive, const WCHAR* dir,
                             const WCHAR* fname, const WCHAR* ext) {
    if (!path || size == 0) return EINVAL;
    std::u16string s;
    if (drive && *drive) {
        // Only the first character counts, so "C" and "C:" both give "C:".
        s += drive[0];
        s += u':';
    }
    if (dir && *dir) {
        s += dir;
        if (!IsSep(s.back())) s += u'\\';
    }
    if (fname) s += fname;
    if (ext && *ext) {
        if (ext[0] != u'.') s += u'.';
        s += ext;
    }
    if (s.size() + 1 > size) {
        path[0] = 0;
        return ERANGE;
    }
    std::memcpy(path, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
    return 0;
}

void __cdecl _wmakepath(WCHAR* path, const WCHAR* drive, const WCHAR* dir, const WCHAR* fname,
                        const WCHAR* ext) {
    _wmakepath_s(path, _MAX_PATH, drive, dir, fname, ext);
}

WCHAR* __cdecl _wfullpath(WCHAR* absPath, const WCHAR* relPath, size_t maxLength) {
    if (!relPath || !*relPath) {
        WCHAR cwd[4096];
        DWORD n = GetCurrentDirectoryW(4096, cwd);
        if (n == 0 || n >= 4096) return nullptr;
        // Recurses once at most, since the current folder's path is not empty.
        return _wfullpath(absPath, cwd, maxLength);
    }
    DWORD need = GetFullPathNameW(relPath, 0, nullptr, nullptr);
    if (need == 0) return nullptr;
    bool allocated = false;
    if (!absPath) {
        absPath = static_cast<WCHAR*>(malloc(need * sizeof(WCHAR)));
        if (!absPath) {
            errno = ENOMEM;
            return nullptr;
        }
        // maxLength is ignored for an allocated buffer, which the caller must release with free.
        maxLength = need;
        allocated = true;
    }
    // Cannot be true for an allocated buffer, so nothing has to be freed here.
    if (need > maxLength) {
        errno = ERANGE;
        return nullptr;
    }
    if (GetFullPathNameW(relPath, DWORD(maxLength), absPath, nullptr) == 0) {
        if (allocated) free(absPath);
        return nullptr;
    }
    return absPath;
}

} // extern "C"
