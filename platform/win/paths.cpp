// Path conversion, special folders, temporary files and the current directory.
#include "win/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qx {

namespace {

// Code page 1252: the bytes 0x80-0x9F that differ from Latin-1. Unassigned
// bytes map to the C1 control of the same value, as Windows does.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes one to four bytes according to the size of c: U+20AC becomes E2 82 AC. It does not check
// for surrogates; Utf8FromUtf16 replaces them before calling.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string Utf8FromUtf16(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char32_t c = s[i];
        // A high surrogate counts only with a low one right after it: D83D DE00 gives 0x10000 +
        // 0xF400 + 0x200 = U+1F600. An unpaired one becomes U+FFFD, as UTF-8 has no form for it.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf16FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = s[i];
        char32_t c;
        size_t n;
        if (b < 0x80) {
            c = b, n = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F, n = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, n = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, n = 4;
        } else {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        // The length is tested before any following byte is read, so a sequence cut off at the end
        // of the text counts as malformed.
        bool ok = i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k) {
            unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (t & 0x3F);
        }
        // Skips just the lead byte, not the length it announced, so that a valid character right
        // after it survives: E2 41 gives U+FFFD and then "A".
        if (!ok) {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        i += n;
        if (c >= 0x10000) {
            // Splits the value into a surrogate pair, the reverse of Utf8FromUtf16: U+1F600 leaves
            // 0xF600, which gives D83D and DE00.
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

std::string HomeFolder() {
    const char* home = getenv("HOME");
    if (home && *home) return home;
    // getpwuid returns a pointer into storage owned by the C library; the folder name is copied
    // into the returned string at once.
    if (struct passwd* pw = getpwuid(getuid())) return pw->pw_dir;
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else
// the default below the home folder.
std::string XdgFolder(const char* var, const char* fallbackUnderHome) {
    // A relative value is ignored like an unset one, because the result would otherwise depend on
    // the current directory.
    const char* v = getenv(var);
    if (v && v[0] == '/') return v;
    return HomeFolder() + "/" + fallbackUnderHome;
}

// A user folder named in user-dirs.dirs (XDG_DOCUMENTS_DIR="$HOME/Documents").
std::string UserDirsEntry(const char* key) {
    std::ifstream in(XdgFolder("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line;
    std::string prefix = std::string(key) + "=";
    while (std::getline(in, line)) {
        // The prefix includes the '=', so a key that is merely the beginning of a longer one does
        // not match.
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // $HOME is replaced only at the start of the value: with the home folder /home/u,
        // "$HOME/Desktop" becomes /home/u/Desktop. Other shell syntax is left unexpanded.
        if (value.compare(0, 5, "$HOME") == 0) value = HomeFolder() + value.substr(5);
        // A value that is not absolute is passed over and the search goes on. An empty result
        // covers both a missing entry and a file that cannot be opened.
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

// The environment comes first, then the user-dirs file, then the default. The folder is not
// checked for existence here.
std::string UserFolder(const char* key, const char* fallbackUnderHome) {
    const char* v = getenv(key);
    if (v && v[0] == '/') return v;
    std::string fromFile = UserDirsEntry(key);
    if (!fromFile.empty()) return fromFile;
    return HomeFolder() + "/" + fallbackUnderHome;
}

std::string StripTrailingSlashes(std::string s) {
    // Stops at one character, so the root "/" is kept.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

bool IsDirectory(const std::string& p) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// mkdir -p; true when the folder exists afterwards.
bool MakeFolders(const std::string& path) {
    if (path.empty()) return false;
    if (IsDirectory(path)) return true;
    size_t slash = path.find_last_of('/');
    // Creates the parents first by recursion. It ends at an existing folder, at the root (slash at
    // 0) or at a relative name without a slash, which goes straight to mkdir.
    if (slash != std::string::npos && slash > 0 && !MakeFolders(path.substr(0, slash))) return false;
    // Another process may create the folder after the check above; EEXIST is then a success,
    // provided that a folder and not a file has the name. The mode is reduced by the umask.
    return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && IsDirectory(path));
}

std::string QuorixDataFolder() {
    return XdgFolder("XDG_DATA_HOME", ".local/share") + "/quorix";
}

std::u16string WithTrailingBackslash(std::u16string s) {
    // A root path already ends in the separator and is not given a second one.
    if (s.empty() || s.back() != u'\\') s += u'\\';
    return s;
}

} // namespace

// Converts the encoding and turns backslashes into slashes, nothing more: a drive prefix such as
// "C:" stays in the result. Replacing byte by byte is correct in UTF-8, where the bytes of longer
// characters are all 0x80 or above. Null gives an empty path.
std::string LinuxPath(LPCWSTR path) {
    if (!path) return {};
    std::string out = Utf8FromUtf16(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string LinuxPathFromAnsi(LPCSTR path) {
    if (!path) return {};
    std::u16string w = PathFromAnsi(path);
    return LinuxPath(w.c_str());
}

std::u16string WinPath(std::string_view linuxPath) {
    std::u16string out = Utf16FromUtf8(linuxPath);
    for (char16_t& c : out)
        if (c == u'/') c = u'\\';
    return out;
}

std::u16string PathFromAnsi(LPCSTR s) {
    std::u16string out;
    if (!s) return out;
    for (; *s; ++s) {
        // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative and
        // would miss the table. Byte 0x80 gives U+20AC; from 0xA0 up, byte and code point are
        // equal.
        unsigned char b = *s;
        out += (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

std::string PathToAnsi(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char16_t c : s) {
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            out += char(c);
            continue;
        }
        char mapped = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == c) mapped = char(0x80 + i);
        out += mapped;
    }
    return out;
}

DWORD SetLastErrorForPath(const std::string& linuxPath, int err) {
    DWORD code = Win32ErrorFromErrno(err);
    // ENOENT does not tell whether the last name or a folder before it is missing, but Windows has
    // separate codes. So the parent is looked up: for "/a/b" the code is ERROR_FILE_NOT_FOUND if
    // /a is a folder, else ERROR_PATH_NOT_FOUND.
    if (err == ENOENT) {
        // Without this the parent of "/a/b/" would come out as "/a/b" itself.
        std::string p = StripTrailingSlashes(linuxPath);
        size_t slash = p.find_last_of('/');
        std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
        code = IsDirectory(folder) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
        if (linuxPath.empty()) code = ERROR_PATH_NOT_FOUND;
    } else if (err == ENOTDIR) {
        code = ERROR_PATH_NOT_FOUND;
    } else if (err == EINVAL || err == EILSEQ) {
        // A call on a path fails so for a name the file system refuses (a
        // character a FAT volume does not take, bytes that are no name).
        code = ERROR_INVALID_NAME;
    }
    SetLastError(code);
    return code;
}

// On success returns the length without the terminator, otherwise the size needed with it. "abc"
// returns 3 for a buffer of 4, and 4 for a buffer of 3, so with a buffer given a result below size
// means that the text was copied.
DWORD CopyStringOut(std::u16string_view s, LPWSTR buffer, DWORD size) {
    if (!buffer || size < s.size() + 1) return DWORD(s.size() + 1);
    std::memcpy(buffer, s.data(), s.size() * sizeof(char16_t));
    buffer[s.size()] = 0;
    return DWORD(s.size());
}

std::string TempFolder() {
    const char* t = getenv("TMPDIR");
    if (t && t[0] == '/') return StripTrailingSlashes(t);
    return "/tmp";
}

std::string DocumentsFolder() {
    // What `xdg-user-dir DOCUMENTS` names, else ~/Documents; created when
    // missing, so that programs keep their files where the user looks.
    std::string folder = StripTrailingSlashes(UserFolder("XDG_DOCUMENTS_DIR", "Documents"));
    // The result is ignored: the path is returned even if the folder could not be created, and the
    // caller meets the error when it uses it.
    MakeFolders(folder);
    return folder;
}

// Each call touches the disk, since the folders are created when missing. Failure to create them
// is not reported.
std::string WindowsFolder() {
    std::string w = QuorixDataFolder() + "/Windows";
    // Programs expect the folder and its usual subfolders to be there.
    MakeFolders(w + "/TEMP");
    MakeFolders(w + "/System32");
    return w;
}

} // namespace qx

namespace {

constexpr int kErrorBadPathname = 161;

// The Linux folder of a CSIDL, or empty for one we do not have.
std::string SpecialFolder(int csidl) {
    // The flag bits are removed before matching. Creating and verifying are left to the callers,
    // which test those bits themselves.
    switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_PERSONAL:
        return qx::DocumentsFolder();
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        return qx::StripTrailingSlashes(qx::UserFolder("XDG_DESKTOP_DIR", "Desktop"));
    case CSIDL_APPDATA:
        return qx::XdgFolder("XDG_CONFIG_HOME", ".config");
    case CSIDL_LOCAL_APPDATA:
        return qx::XdgFolder("XDG_DATA_HOME", ".local/share");
    case CSIDL_COMMON_APPDATA:
        return qx::QuorixDataFolder() + "/ProgramData";
    case CSIDL_COMMON_DOCUMENTS:
        return qx::QuorixDataFolder() + "/Public Documents";
    case CSIDL_PROGRAM_FILES:
        return qx::QuorixDataFolder() + "/Program Files";
    case CSIDL_PROGRAMS:
        return qx::XdgFolder("XDG_DATA_HOME", ".local/share") + "/applications";
    case CSIDL_WINDOWS:
        return qx::WindowsFolder();
    case CSIDL_SYSTEM:
        return qx::WindowsFolder() + "/System32";
    default:
        // Both callers treat the empty string as an invalid argument.
        return {};
    }
}

// Lexical normalisation of an absolute Linux path: no ".", "..", empty parts.
std::string Normalize(const std::string& abs) {
    std::string out;
    size_t i = 0;
    // The bound includes abs.size() so that an empty last part ends the loop normally; i then
    // moves past the end. "/a/./b//../c" comes out as "/a/c".
    while (i <= abs.size()) {
        size_t j = abs.find('/', i);
        if (j == std::string::npos) j = abs.size();
        std::string part = abs.substr(i, j - i);
        if (part == "..") {
            // Removes the last part from the result. At the root there is nothing to remove, so
            // "/.." stays "/". Symbolic links are not consulted, so the result can differ from the
            // folder the kernel would reach.
            size_t slash = out.find_last_of('/');
            out.erase(slash == std::string::npos ? 0 : slash);
        } else if (!part.empty() && part != ".") {
            out += '/';
            out += part;
        }
        i = j + 1;
    }
    return out.empty() ? "/" : out;
}

std::string CurrentFolder() {
    char buf[4096];
    // Falls back to the root when getcwd fails, which includes a path that does not fit in the
    // buffer.
    if (getcwd(buf, sizeof buf)) return buf;
    return "/";
}

// The absolute form of a path of the suite, as a Linux path; a trailing
// separator is kept (GetFullPathName keeps it too).
std::string AbsolutePath(LPCWSTR path) {
    std::string p = qx::LinuxPath(path);
    // Noted beforehand because Normalize drops the separator. The root already ends in one and is
    // left alone below.
    bool trailing = !p.empty() && p.back() == '/';
    // For an empty path p[0] is the terminator, which std::string allows to be read, so the result
    // is the current folder.
    std::string abs = Normalize(p[0] == '/' ? p : CurrentFolder() + "/" + p);
    if (trailing && abs != "/") abs += '/';
    return abs;
}

UINT TempNameCandidate(const std::string& folder, const std::u16string& prefix, UINT unique,
                       std::u16string& out) {
    out = qx::WinPath(folder);
    if (out.empty() || out.back() != u'\\') out += u'\\';
    out += prefix.substr(0, 3);
    static const char16_t kHex[] = u"0123456789ABCDEF";
    bool digits = false;
    for (int shift = 12; shift >= 0; shift -= 4) {
        unsigned d = (unique >> shift) & 0xF;
        // Leading zeros are skipped, but the last digit is written in any case. With the prefix
        // "abcd" and unique 0x1A3 the name is abc1A3.TMP; bits above the low 16 are not used.
        if (d || digits || shift == 0) out += kHex[d], digits = true;
    }
    out += u".TMP";
    return unique & 0xFFFF;
}

} // namespace

extern "C" {

DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
    return qx::CopyStringOut(qx::WithTrailingBackslash(qx::WinPath(qx::TempFolder())), lpBuffer,
                             nBufferLength);
}

DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer) {
    std::string a = qx::PathToAnsi(qx::WithTrailingBackslash(qx::WinPath(qx::TempFolder())));
    // The same return contract as CopyStringOut, counted in bytes of the converted text.
    if (!lpBuffer || nBufferLength < a.size() + 1) return DWORD(a.size() + 1);
    std::memcpy(lpBuffer, a.c_str(), a.size() + 1);
    return DWORD(a.size());
}

UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique,
                             LPWSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = qx::LinuxPath(lpPathName);
    if (folder.empty()) folder = ".";
    if (!qx::IsDirectory(folder)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    std::u16string prefix = lpPrefixString ? std::u16string(lpPrefixString) : std::u16string();
    std::u16string name;
    // Copies whatever name holds at the time of the call, so name must be filled first. A name
    // that does not fit in MAX_PATH with its terminator gives 0 and leaves the caller's buffer
    // untouched.
    auto put = [&](UINT value) -> UINT {
        if (name.size() + 1 > MAX_PATH) {
            SetLastError(ERROR_BUFFER_OVERFLOW);
            return 0;
        }
        std::memcpy(lpTempFileName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
        return value;
    };
    // The argument is evaluated before put runs, so name is ready. With a number given by the
    // caller no file is created, nor is it checked whether one exists.
    if (uUnique != 0) return put(TempNameCandidate(folder, prefix, uUnique, name));
    // Start at an unpredictable number and walk the 16-bit space until a
    // name can be created exclusively.
    uint16_t start = 0;
    if (getrandom(&start, sizeof start, 0) != sizeof start) start = uint16_t(getpid() ^ time(nullptr));
    for (uint32_t step = 0; step < 0x10000; ++step) {
        UINT value = (start + step) & 0xFFFF;
        // Zero is the failure result of the function, so it cannot serve as a number. A start of
        // 0xFFFF goes on with 1.
        if (value == 0) continue;
        TempNameCandidate(folder, prefix, value, name);
        std::string linux = qx::LinuxPath(name.c_str());
        // O_EXCL makes the test for an existing file and the creation one step, so two processes
        // cannot both be given the same new name.
        int fd = open(linux.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            UINT r = put(value);
            // The caller will not learn the name, so the empty file just created is removed again.
            if (r == 0) unlink(linux.c_str());
            return r;
        }
        // Only a taken name is worth another try. Other errors, such as a folder without write
        // permission, would most likely recur for the other numbers too.
        if (errno != EEXIST) {
            qx::SetLastErrorForPath(linux, errno);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A null prefix becomes an empty one here, which matches how the wide function treats null.
    std::u16string path = qx::PathFromAnsi(lpPathName), prefix = qx::PathFromAnsi(lpPrefixString);
    WCHAR buf[MAX_PATH];
    UINT r = GetTempFileNameW(path.c_str(), prefix.c_str(), uUnique, buf);
    if (r) {
        // The wide call stays within MAX_PATH units and PathToAnsi gives one byte for each, so the
        // text with its terminator takes at most MAX_PATH bytes.
        std::string a = qx::PathToAnsi(buf);
        std::memcpy(lpTempFileName, a.c_str(), a.size() + 1);
    }
    return r;
}

DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
    return qx::CopyStringOut(qx::WinPath(CurrentFolder()), lpBuffer, nBufferLength);
}

BOOL WINAPI SetCurrentDirectoryW(LPCWSTR lpPathName) {
    std::string p = qx::LinuxPath(lpPathName);
    if (p.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (chdir(p.c_str()) != 0) {
        struct stat st;
        // chdir reports ENOTDIR both when the path names a file and when a part in the middle is
        // one. If stat succeeds it is the former.
        if (errno == ENOTDIR && stat(p.c_str(), &st) == 0)
            SetLastError(ERROR_DIRECTORY); // names a file
        else
            qx::SetLastErrorForPath(p, errno);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    // Works on the text and the current folder alone; the file need not exist.
    std::u16string full = qx::WinPath(AbsolutePath(lpFileName));
    DWORD r = qx::CopyStringOut(full, lpBuffer, nBufferLength);
    if (lpFilePart && r < nBufferLength) {
        // The file part points into the caller's buffer, not into full. "\a\b" yields the "b"; a
        // path that ends in a separator has no file part and yields null.
        size_t slash = full.find_last_of(u'\\');
        *lpFilePart = (slash + 1 < full.size()) ? lpBuffer + slash + 1 : nullptr;
    }
    return r;
}

DWORD WINAPI GetLongPathNameW(LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer) {
    if (!lpszShortPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Checks that the path exists and then returns the caller's own text, separators included.
    // GetShortPathNameW shares this, so both directions leave a name as it is.
    std::string p = qx::LinuxPath(lpszShortPath);
    struct stat st;
    if (stat(p.c_str(), &st) != 0) {
        qx::SetLastErrorForPath(p, errno);
        return 0;
    }
    std::u16string s(lpszShortPath);
    return qx::CopyStringOut(s, lpszLongPath, cchBuffer);
}

DWORD WINAPI GetShortPathNameW(LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer) {
    return GetLongPathNameW(lpszLongPath, lpszShortPath, cchBuffer);
}

UINT WINAPI GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize) {
    // WindowsFolder creates the folder when missing, so asking for its name can write to the disk.
    return qx::CopyStringOut(qx::WinPath(qx::WindowsFolder()), lpBuffer, uSize);
}

UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) {
    return qx::CopyStringOut(qx::WinPath(qx::WindowsFolder() + "/System32"), lpBuffer, uSize);
}

BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                PULARGE_INTEGER lpTotalNumberOfBytes,
                                PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
    std::string p = lpDirectoryName ? qx::LinuxPath(lpDirectoryName) : std::string(".");
    struct statvfs vfs;
    if (statvfs(p.c_str(), &vfs) != 0) {
        qx::SetLastErrorForPath(p, errno);
        return FALSE;
    }
    // f_bavail leaves out the blocks reserved for privileged users, f_bfree includes them. The
    // counts are in units of f_frsize, and the cast makes the product 64 bits wide. Each output is
    // optional.
    if (lpFreeBytesAvailableToCaller)
        lpFreeBytesAvailableToCaller->QuadPart = ULONGLONG(vfs.f_bavail) * vfs.f_frsize;
    if (lpTotalNumberOfBytes) lpTotalNumberOfBytes->QuadPart = ULONGLONG(vfs.f_blocks) * vfs.f_frsize;
    if (lpTotalNumberOfFreeBytes) lpTotalNumberOfFreeBytes->QuadPart = ULONGLONG(vfs.f_bfree) * vfs.f_frsize;
    return TRUE;
}

BOOL WINAPI SHGetSpecialFolderPathW(HWND hwnd, LPWSTR pszPath, int csidl, BOOL fCreate) {
    if (!pszPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Cleared before anything can fail, so that the caller finds an empty string on the error
    // paths below.
    pszPath[0] = 0;
    std::string folder = SpecialFolder(csidl);
    if (folder.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Either way of asking for creation suffices, the parameter or the flag in csidl. Without one,
    // a missing folder is an error.
    if ((fCreate || (csidl & CSIDL_FLAG_CREATE)) ? !qx::MakeFolders(folder) : !qx::IsDirectory(folder)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::u16string w = qx::WinPath(folder);
    if (w.size() + 1 > MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    qx::CopyStringOut(w, pszPath, MAX_PATH);
    return TRUE;
}

HRESULT WINAPI SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath) {
    if (!pszPath) return E_INVALIDARG;
    pszPath[0] = 0;
    std::string folder = SpecialFolder(csidl);
    if (folder.empty()) return E_INVALIDARG;
    bool create = csidl & CSIDL_FLAG_CREATE;
    bool verify = !(csidl & CSIDL_FLAG_DONT_VERIFY);
    // Creation takes precedence over the verify flag. With CSIDL_FLAG_DONT_VERIFY alone, the path
    // is returned even if nothing exists there. Errors are returned as HRESULT values, not through
    // SetLastError as in the function above.
    if (create ? !qx::MakeFolders(folder) : (verify && !qx::IsDirectory(folder)))
        return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    std::u16string w = qx::WinPath(folder);
    if (w.size() + 1 > MAX_PATH) return HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    qx::CopyStringOut(w, pszPath, MAX_PATH);
    return S_OK;
}

int WINAPI SHCreateDirectoryExW(HWND hwnd, LPCWSTR pszPath, const SECURITY_ATTRIBUTES* psa) {
    if (!pszPath || !*pszPath) return kErrorBadPathname;
    std::string p = qx::StripTrailingSlashes(qx::LinuxPath(pszPath));
    // Relative paths are refused. So is "C:\x", since LinuxPath keeps the drive and the text then
    // does not begin with a slash.
    if (p[0] != '/') return kErrorBadPathname;
    struct stat st;
    // An existing name is reported as an error even if it is a folder, with separate codes for
    // folder and file. The code is the return value; the last error is not set here.
    if (stat(p.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? ERROR_ALREADY_EXISTS : ERROR_FILE_EXISTS;
    if (!qx::MakeFolders(p)) {
        // errno comes from the call that failed inside MakeFolders, so nothing that may change it
        // can be placed between the two.
        DWORD code =
            errno == ENOTDIR || errno == ENOENT ? ERROR_PATH_NOT_FOUND : qx::Win32ErrorFromErrno(errno);
        SetLastError(code);
        return int(code);
    }
    return ERROR_SUCCESS;
}

} // extern "C"
