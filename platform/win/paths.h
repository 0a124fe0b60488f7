// Paths: how the suite's Windows-style paths become Linux paths, the special
// folders, temporary files, the current directory, and the shell's and the
// run time's path-string helpers.
//
// Every file call of the layer accepts '\' and '/' as separators; paths the
// layer hands back use '\' (so "\home\user\Documents"), which keeps the
// suite's own string handling of paths (last backslash, trailing backslash)
// working. Drive letters ("C:\") are not supported.
#pragma once
#pragma GCC visibility push(default)

#include "win/errors.h"

#include <string>
#include <string_view>

namespace qx {

// A path of the suite (UTF-16, either separator) as a Linux path in UTF-8
// with '/'. A null pointer gives an empty string.
std::string LinuxPath(LPCWSTR path);
// The same for an 8-bit path in code page 1252.
std::string LinuxPathFromAnsi(LPCSTR path);
// A Linux path as the layer hands paths back: UTF-16 with '\'.
std::u16string WinPath(std::string_view linuxPath);
// Code page 1252 <-> UTF-16 for the A forms of the path calls; characters
// that 1252 lacks become '?'.
std::u16string PathFromAnsi(LPCSTR s);
std::string PathToAnsi(std::u16string_view s);

// Sets the last error after a Linux call on linuxPath failed with err:
// a missing entry is ERROR_FILE_NOT_FOUND when its folder exists and
// ERROR_PATH_NOT_FOUND when it does not; other codes map as errno does.
// Returns the code.
DWORD SetLastErrorForPath(const std::string& linuxPath, int err);

// Copies s into a caller's buffer of size characters with the usual Win32
// rule: the length without the NUL when it fits, else the size needed
// including the NUL (buffer untouched).
DWORD CopyStringOut(std::u16string_view s, LPWSTR buffer, DWORD size);

// The Linux folders behind the special folders (no trailing '/').
std::string TempFolder();      // TMPDIR or /tmp
std::string DocumentsFolder(); // XDG_DOCUMENTS_DIR, user-dirs.dirs, ~/Documents
std::string WindowsFolder();   // $XDG_DATA_HOME/quorix/Windows (created on use)

} // namespace qx

// ---- shell folders -------------------------------------------------------------
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_MASK 0xFF00
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

extern "C" {
// Temporary files and folders.
DWORD WINAPI GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
DWORD WINAPI GetTempPathA(DWORD nBufferLength, LPSTR lpBuffer);
UINT WINAPI GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName);
UINT WINAPI GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName);

DWORD WINAPI GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer);
BOOL WINAPI SetCurrentDirectoryW(LPCWSTR lpPathName);
DWORD WINAPI GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart);
DWORD WINAPI GetLongPathNameW(LPCWSTR lpszShortPath, LPWSTR lpszLongPath, DWORD cchBuffer);
DWORD WINAPI GetShortPathNameW(LPCWSTR lpszLongPath, LPWSTR lpszShortPath, DWORD cchBuffer);
UINT WINAPI GetWindowsDirectoryW(LPWSTR lpBuffer, UINT uSize);
UINT WINAPI GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize);
BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                                PULARGE_INTEGER lpTotalNumberOfBytes,
                                PULARGE_INTEGER lpTotalNumberOfFreeBytes);

BOOL WINAPI SHGetSpecialFolderPathW(HWND hwnd, LPWSTR pszPath, int csidl, BOOL fCreate);
HRESULT WINAPI SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);
int WINAPI SHCreateDirectoryExW(HWND hwnd, LPCWSTR pszPath, const SECURITY_ATTRIBUTES* psa);

// Path strings (shlwapi). They treat '\' and '/' alike as separators.
BOOL WINAPI PathFileExistsW(LPCWSTR pszPath);
BOOL WINAPI PathIsDirectoryW(LPCWSTR pszPath);
BOOL WINAPI PathIsRelativeW(LPCWSTR pszPath);
BOOL WINAPI PathAppendW(LPWSTR pszPath, LPCWSTR pszMore);
LPWSTR WINAPI PathCombineW(LPWSTR pszDest, LPCWSTR pszDir, LPCWSTR pszFile);
BOOL WINAPI PathRemoveFileSpecW(LPWSTR pszPath);
void WINAPI PathStripPathW(LPWSTR pszPath);
LPWSTR WINAPI PathFindFileNameW(LPCWSTR pszPath);
LPWSTR WINAPI PathFindExtensionW(LPCWSTR pszPath);
BOOL WINAPI PathRenameExtensionW(LPWSTR pszPath, LPCWSTR pszExt);
void WINAPI PathRemoveExtensionW(LPWSTR pszPath);
BOOL WINAPI PathAddExtensionW(LPWSTR pszPath, LPCWSTR pszExt);
LPWSTR WINAPI PathAddBackslashW(LPWSTR pszPath);
LPWSTR WINAPI PathRemoveBackslashW(LPWSTR pszPath);
BOOL WINAPI PathCompactPathExW(LPWSTR pszOut, LPCWSTR pszSrc, UINT cchMax, DWORD dwFlags);
}

#define GetTempPath GetTempPathW
#define GetTempFileName GetTempFileNameW
#define GetCurrentDirectory GetCurrentDirectoryW
#define SetCurrentDirectory SetCurrentDirectoryW
#define GetFullPathName GetFullPathNameW
#define GetLongPathName GetLongPathNameW
#define GetShortPathName GetShortPathNameW
#define GetWindowsDirectory GetWindowsDirectoryW
#define GetSystemDirectory GetSystemDirectoryW
#define GetDiskFreeSpaceEx GetDiskFreeSpaceExW
#define SHGetSpecialFolderPath SHGetSpecialFolderPathW
#define SHGetFolderPath SHGetFolderPathW
#define SHCreateDirectoryEx SHCreateDirectoryExW
#define PathFileExists PathFileExistsW
#define PathIsDirectory PathIsDirectoryW
#define PathIsRelative PathIsRelativeW
#define PathAppend PathAppendW
#define PathCombine PathCombineW
#define PathRemoveFileSpec PathRemoveFileSpecW
#define PathStripPath PathStripPathW
#define PathFindFileName PathFindFileNameW
#define PathFindExtension PathFindExtensionW
#define PathRenameExtension PathRenameExtensionW
#define PathRemoveExtension PathRemoveExtensionW
#define PathAddExtension PathAddExtensionW
#define PathAddBackslash PathAddBackslashW
#define PathRemoveBackslash PathRemoveBackslashW
#define PathCompactPathEx PathCompactPathExW

// ---- the run time's path routines ------------------------------------------------
#ifndef _ERRNO_T_DEFINED
#define _ERRNO_T_DEFINED
typedef int errno_t;
#endif

extern "C" {
void __cdecl _wsplitpath(const WCHAR* path, WCHAR* drive, WCHAR* dir, WCHAR* fname, WCHAR* ext);
errno_t __cdecl _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t driveSize, WCHAR* dir, size_t dirSize,
                              WCHAR* fname, size_t fnameSize, WCHAR* ext, size_t extSize);
void __cdecl _wmakepath(WCHAR* path, const WCHAR* drive, const WCHAR* dir, const WCHAR* fname,
                        const WCHAR* ext);
errno_t __cdecl _wmakepath_s(WCHAR* path, size_t size, const WCHAR* drive, const WCHAR* dir,
                             const WCHAR* fname, const WCHAR* ext);
// Absolute form of a path; with a null buffer the result is malloc'ed.
WCHAR* __cdecl _wfullpath(WCHAR* absPath, const WCHAR* relPath, size_t maxLength);
}

#ifndef _tsplitpath
#define _tsplitpath _wsplitpath
#define _tsplitpath_s _wsplitpath_s
#define _tmakepath _wmakepath
#define _tmakepath_s _wmakepath_s
#define _tfullpath _wfullpath
#endif

#pragma GCC visibility pop
