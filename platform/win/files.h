// Files and folders: CreateFile and the calls on file handles, copying,
// moving and deleting files, folders, attributes and the directory search.
// Names take '\' or '/' (see paths.h); share modes hold between processes
// (see file_share.h).
#pragma once
#pragma GCC visibility push(default)

#include "win/handle_api.h"
#include "win/overlapped.h"

#include <ctime>

// ---- access rights (the generic and standard ones: handle_api.h) ---------------
#define FILE_READ_DATA 0x0001u
// The same bit as FILE_READ_DATA; which name fits depends on whether the handle is a folder or a
// file.
#define FILE_LIST_DIRECTORY 0x0001u
#define FILE_WRITE_DATA 0x0002u
// CreateFile counts this as write access, just like FILE_WRITE_DATA.
#define FILE_APPEND_DATA 0x0004u
#define FILE_READ_EA 0x0008u
#define FILE_WRITE_EA 0x0010u
// Counted as read access by CreateFile, since Linux has no open mode for execution alone.
#define FILE_EXECUTE 0x0020u
// With only the attribute rights, a handle can be asked for size, times and type, but ReadFile and
// WriteFile refuse it.
#define FILE_READ_ATTRIBUTES 0x0080u
#define FILE_WRITE_ATTRIBUTES 0x0100u
// 0x1FF covers the nine lowest bits, which include each specific right above and also 0x40, which
// has no name here.
#define FILE_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x1FFu)
// Contains FILE_READ_DATA, so an open with it may read; FILE_GENERIC_WRITE likewise brings write
// access through its two data bits.
#define FILE_GENERIC_READ                                                                                    \
    (STANDARD_RIGHTS_READ | FILE_READ_DATA | FILE_READ_ATTRIBUTES | FILE_READ_EA | SYNCHRONIZE)
#define FILE_GENERIC_WRITE                                                                                   \
    (STANDARD_RIGHTS_WRITE | FILE_WRITE_DATA | FILE_WRITE_ATTRIBUTES | FILE_WRITE_EA | FILE_APPEND_DATA |    \
     SYNCHRONIZE)

// What other opens of the file may do while this handle exists. The bits combine, and 0 shares
// nothing.
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

// CreateFileW checks its argument as a range from CREATE_NEW to TRUNCATE_EXISTING, so these must
// stay consecutive.
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

// Of these, AttributesFromStat reports only READONLY, HIDDEN, DIRECTORY and ARCHIVE. When
// CreateFile makes a file, READONLY is the one that affects it.
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_DEVICE 0x00000040u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u
#define FILE_ATTRIBUTE_COMPRESSED 0x00000800u
#define FILE_ATTRIBUTE_OFFLINE 0x00001000u
#define FILE_ATTRIBUTE_NOT_CONTENT_INDEXED 0x00002000u
// All bits set, which no combination of the attributes above gives. Test for it before testing
// single bits, or a failed call looks like a file with each attribute.
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

// The flags share a parameter with the attributes above, so they use the top eight bits, which no
// attribute uses.
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
// Counts as asking for delete access, so a read-only file cannot be opened with it.
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
// Needed to open a folder; without it CreateFile fails with ERROR_ACCESS_DENIED.
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_POSIX_SEMANTICS 0x01000000u

// The seek calls reject what is greater than FILE_END, so it must stay the highest.
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
// Also a possible low half of a real position, as INVALID_FILE_SIZE is of a real size. Only the
// last error tells: it is ERROR_SUCCESS after a call that worked.
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

// Without this flag LockFileEx waits for the range.
#define LOCKFILE_FAIL_IMMEDIATELY 0x00000001u
// Without this flag the lock is shared. On a handle without write access an exclusive request also
// gets only a shared kernel lock.
#define LOCKFILE_EXCLUSIVE_LOCK 0x00000002u

// One entry of a directory search. The size is split, so it is (nFileSizeHigh << 32) |
// nFileSizeLow.
typedef struct _WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    // MAX_PATH counts the terminating zero, so the longest name has one character less.
    WCHAR cFileName[MAX_PATH];
    // Room for a short name: 8 + 1 + 3 characters and the terminating zero make 13.
    WCHAR cAlternateFileName[14];
} WIN32_FIND_DATAW, *PWIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

// The same fields in the same order as WIN32_FIND_DATAW, with names in bytes instead of 16-bit
// units, so the two differ in size and cannot be cast to each other.
typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;

// The names without a suffix mean the wide form, matching the function macros further down;
// changing one side alone would break callers that use both.
typedef WIN32_FIND_DATAW WIN32_FIND_DATA;
typedef PWIN32_FIND_DATAW PWIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAW LPWIN32_FIND_DATA;

// GetFileExMaxInfoLevel only marks the end of the valid values and is not a level to ask for.
typedef enum _GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard, GetFileExMaxInfoLevel } GET_FILEEX_INFO_LEVELS;

// Has the same fields, in the same order, as the start of WIN32_FIND_DATAW up to the file size.
typedef struct _WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
} WIN32_FILE_ATTRIBUTE_DATA, *LPWIN32_FILE_ATTRIBUTE_DATA;

// Filled by GetFileInformationByHandle from the open file. The volume number with both index
// halves identifies the file, so two names of one file can be recognised.
typedef struct _BY_HANDLE_FILE_INFORMATION {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD dwVolumeSerialNumber;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD nNumberOfLinks;
    DWORD nFileIndexHigh;
    DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *PBY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;

extern "C" {
// Returns INVALID_HANDLE_VALUE on failure, not null, so a plain null test misses it. After success
// the last error may be ERROR_ALREADY_EXISTS, which is information and not failure.
HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// On a file, a read at the end gives TRUE and 0 bytes without an OVERLAPPED, but FALSE and
// ERROR_HANDLE_EOF with one.
BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped);
// After a failure the count may still be above 0: that many bytes were written before the error.
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
BOOL WINAPI FlushFileBuffers(HANDLE hFile);
// The high part is read as well as written: set it before the call, as a leftover value becomes
// part of the distance.
DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                            DWORD dwMoveMethod);
BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod);
DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
BOOL WINAPI SetEndOfFile(HANDLE hFile);
// Ranges may lie past the end of the file. A range cannot be released in parts, so unlock with the
// same offset and length.
BOOL WINAPI LockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh,
                     DWORD nNumberOfBytesToLockLow, DWORD nNumberOfBytesToLockHigh);
BOOL WINAPI UnlockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh,
                       DWORD nNumberOfBytesToUnlockLow, DWORD nNumberOfBytesToUnlockHigh);
BOOL WINAPI LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                       DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped);
BOOL WINAPI UnlockFileEx(HANDLE hFile, DWORD dwReserved, DWORD nNumberOfBytesToUnlockLow,
                         DWORD nNumberOfBytesToUnlockHigh, LPOVERLAPPED lpOverlapped);
BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime);
// Needs write access, and does not set the creation time.
BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                        const FILETIME* lpLastWriteTime);
DWORD WINAPI GetFileType(HANDLE hFile);
BOOL WINAPI GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);

BOOL WINAPI DeleteFileW(LPCWSTR lpFileName);
BOOL WINAPI DeleteFileA(LPCSTR lpFileName);
BOOL WINAPI CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);
BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists);
BOOL WINAPI MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
BOOL WINAPI MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
BOOL WINAPI MoveFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName);
BOOL WINAPI CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL WINAPI CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES lpSecurityAttributes);
BOOL WINAPI RemoveDirectoryW(LPCWSTR lpPathName);
DWORD WINAPI GetFileAttributesW(LPCWSTR lpFileName);
DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName);
BOOL WINAPI GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                 LPVOID lpFileInformation);
BOOL WINAPI SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes);

// Directory search. Patterns take '*' and '?', matched without regard to
// case; "." and ".." are reported in folders other than the root.
HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
HANDLE WINAPI FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
BOOL WINAPI FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
// Ends a search begun with FindFirstFile; such a handle goes here and not to CloseHandle.
BOOL WINAPI FindClose(HANDLE hFindFile);
}

// These replace the bare word wherever it appears, so a class method called CopyFile or MoveFile
// is renamed as well in code that includes this header.
#define CreateFile CreateFileW
#define DeleteFile DeleteFileW
#define CopyFile CopyFileW
#define MoveFile MoveFileW
#define MoveFileEx MoveFileExW
#define CreateDirectory CreateDirectoryW
#define RemoveDirectory RemoveDirectoryW
#define GetFileAttributes GetFileAttributesW
#define GetFileAttributesEx GetFileAttributesExW
#define SetFileAttributes SetFileAttributesW
#define FindFirstFile FindFirstFileW
#define FindNextFile FindNextFileW

// ---- the run time's directory search and access test -------------------------------
#define _A_NORMAL 0x00
// These bits have the same values as the matching FILE_ATTRIBUTE_ ones, but "normal" is 0 here and
// 0x80 there, so it cannot be tested with &.
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

struct _finddata_t {
    unsigned attrib;
    time_t time_create; // -1 when the file system does not keep it
    time_t time_access;
    time_t time_write;
    // 32 bits hold sizes only up to 4 GiB less one byte; use the Win32 search for larger files.
    uint32_t size;
    char name[MAX_PATH]; // code page 1252
};

// The wide twin of _finddata_t: only the type of name differs, and a time_create of -1 means the
// same.
struct _wfinddata_t {
    unsigned attrib;
    time_t time_create;
    time_t time_access;
    time_t time_write;
    uint32_t size;
    WCHAR name[MAX_PATH];
};

extern "C" {
// -1 with errno ENOENT when nothing matches (EINVAL for a bad argument).
intptr_t __cdecl _findfirst(const char* filespec, struct _finddata_t* fileinfo);
int __cdecl _findnext(intptr_t handle, struct _finddata_t* fileinfo);
intptr_t __cdecl _wfindfirst(const WCHAR* filespec, struct _wfinddata_t* fileinfo);
int __cdecl _wfindnext(intptr_t handle, struct _wfinddata_t* fileinfo);
// Takes the value returned by _findfirst or _wfindfirst, which is not a HANDLE for FindClose.
int __cdecl _findclose(intptr_t handle);
// mode 0: exists, 2: writable, 4: readable, 6: both. 0, or -1 with errno.
int __cdecl _access(const char* path, int mode);
int __cdecl _waccess(const WCHAR* path, int mode);
}

// The _t names always mean the wide functions here, like the Win32 names without a suffix above.
#define _tfindfirst _wfindfirst
#define _tfindnext _wfindnext
// A macro and not a typedef, so that it also works after the word struct, as in "struct
// _tfinddata_t".
#define _tfinddata_t _wfinddata_t
#define _taccess _waccess

// Declared outside the namespace on purpose: first named inside qx, it would become a different
// type, qx::stat. A reference needs no more than this, so only code that uses the members has to
// include <sys/stat.h>.
struct stat;

namespace qx {
// FILETIME (100 ns since 1601) from and to Linux time.
FILETIME FileTimeFromTimespec(const struct timespec& ts);
// Undoes FileTimeFromTimespec to the full 100 ns for times from 1601 on; earlier ones were clamped
// to 1601 and come back as that.
struct timespec TimespecFromFileTime(const FILETIME& ft);
// The Win32 attributes of a file as stat() describes it; name is its last
// component (a leading '.' makes it hidden).
DWORD AttributesFromStat(const struct stat& st, const char* name);
} // namespace qx

#pragma GCC visibility pop
