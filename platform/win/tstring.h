// Generic-text routines. TCHAR is WCHAR (char16_t), and wchar_t is 32-bit on
// Linux, so nothing of <cwchar> works on the suite's text: the _t routines
// here are written for WCHAR. Where the suite uses the narrow MSVC-only names
// (strcpy_s, sprintf_s, _snprintf, _stricmp, _itoa...), those are here too;
// standard narrow C functions are left as the C library has them.
//
// The C runtime routines behave as MSVC's do in the "C" locale: case mapping
// (_tcsupr, _tcsicmp, _totupper) touches only a-z/A-Z, _tcscoll is ordinal.
// The USER routines (CharUpper, IsCharAlpha, lstrcmpi) map Latin-1 and the
// common BMP letters. printf-like routines use the MSVC engine (msvc_format.h)
// and take typed arguments; the _s forms empty the buffer and return -1 (or
// an errno_t) on overflow instead of aborting.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"
#include "win/msvc_format.h"

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <type_traits>

typedef int errno_t;
#ifndef STRUNCATE
#define STRUNCATE 80
#endif
#ifndef _TRUNCATE
#define _TRUNCATE ((size_t)-1)
#endif
#define _tcsclen _tcslen

namespace qx {
// Character mapping of the USER routines (Latin-1, Latin Extended-A, Greek,
// Cyrillic); other characters map to themselves.
WCHAR UpperW(WCHAR c);
WCHAR LowerW(WCHAR c);
bool IsLetterW(WCHAR c);
// The same for a byte of Windows-1252.
char UpperAnsi(char c);
char LowerAnsi(char c);

// Copying a formatted text into a caller's buffer by the rules of each
// routine family (the return value is the routine's).
int CopyUnbounded(char* buf, const std::string& s);
int CopyUnbounded(WCHAR* buf, const std::u16string& s);
int CopyTruncated(char* buf, size_t size, const std::string& s);     // cut, always terminated
int CopyTruncated(WCHAR* buf, size_t size, const std::u16string& s); // cut, always terminated
int CopySecure(char* buf, size_t size, const std::string& s);        // sprintf_s
int CopySecure(WCHAR* buf, size_t size, const std::u16string& s);
int CopyCount(char* buf, size_t count, const std::string& s); // _snprintf
int CopyCount(WCHAR* buf, size_t count, const std::u16string& s);
int CopySecureCount(char* buf, size_t size, size_t count, const std::string& s); // _snprintf_s
int CopySecureCount(WCHAR* buf, size_t size, size_t count, const std::u16string& s);

template <class C> inline std::basic_string<C> VFormat(const C* fmt, va_list ap, unsigned options = 0) {
    std::basic_string<C> out;
    FormatAppendV(out, fmt, ap, options);
    return out;
}
} // namespace qx

// ---- lengths, copies, concatenation ------------------------------------------
size_t _tcslen(const WCHAR* s);
size_t _tcsnlen(const WCHAR* s, size_t max);
WCHAR* _tcscpy(WCHAR* dst, const WCHAR* src);
WCHAR* _tcsncpy(WCHAR* dst, const WCHAR* src, size_t n);
WCHAR* _tcscat(WCHAR* dst, const WCHAR* src);
WCHAR* _tcsncat(WCHAR* dst, const WCHAR* src, size_t n);
errno_t _tcscpy_s(WCHAR* dst, size_t size, const WCHAR* src);
errno_t _tcsncpy_s(WCHAR* dst, size_t size, const WCHAR* src, size_t count);
errno_t _tcscat_s(WCHAR* dst, size_t size, const WCHAR* src);
errno_t _tcsncat_s(WCHAR* dst, size_t size, const WCHAR* src, size_t count);
errno_t strcpy_s(char* dst, size_t size, const char* src);
errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count);
errno_t strcat_s(char* dst, size_t size, const char* src);
errno_t strncat_s(char* dst, size_t size, const char* src, size_t count);
template <size_t N> errno_t _tcscpy_s(WCHAR (&dst)[N], const WCHAR* src) {
    return _tcscpy_s(dst, N, src);
}
template <size_t N> errno_t _tcsncpy_s(WCHAR (&dst)[N], const WCHAR* src, size_t count) {
    return _tcsncpy_s(dst, N, src, count);
}
template <size_t N> errno_t _tcscat_s(WCHAR (&dst)[N], const WCHAR* src) {
    return _tcscat_s(dst, N, src);
}
template <size_t N> errno_t _tcsncat_s(WCHAR (&dst)[N], const WCHAR* src, size_t count) {
    return _tcsncat_s(dst, N, src, count);
}
template <size_t N> errno_t strcpy_s(char (&dst)[N], const char* src) {
    return strcpy_s(dst, N, src);
}
template <size_t N> errno_t strncpy_s(char (&dst)[N], const char* src, size_t count) {
    return strncpy_s(dst, N, src, count);
}
template <size_t N> errno_t strcat_s(char (&dst)[N], const char* src) {
    return strcat_s(dst, N, src);
}
template <size_t N> errno_t strncat_s(char (&dst)[N], const char* src, size_t count) {
    return strncat_s(dst, N, src, count);
}
// Allocated with malloc, freed with free.
WCHAR* _tcsdup(const WCHAR* s);
char* _strdup(const char* s);

// ---- comparison ----------------------------------------------------------------
int _tcscmp(const WCHAR* a, const WCHAR* b);
int _tcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
int _tcsicmp(const WCHAR* a, const WCHAR* b);
int _tcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
int _tcscoll(const WCHAR* a, const WCHAR* b);
int _tcsicoll(const WCHAR* a, const WCHAR* b);
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t n);
#define _tcsncoll _tcsncmp
#define _tcsnicoll _tcsnicmp
#define _wcsicmp _tcsicmp
#define _wcsnicmp _tcsnicmp
#define _stricoll _stricmp

// ---- searching -------------------------------------------------------------------
// As in C, a match in a const text comes back as a non-const pointer.
WCHAR* _tcschr(const WCHAR* s, WCHAR c);
WCHAR* _tcsrchr(const WCHAR* s, WCHAR c);
WCHAR* _tcsstr(const WCHAR* s, const WCHAR* sub);
WCHAR* _tcspbrk(const WCHAR* s, const WCHAR* set);
size_t _tcsspn(const WCHAR* s, const WCHAR* set);
size_t _tcscspn(const WCHAR* s, const WCHAR* set);
WCHAR* _tcstok(WCHAR* s, const WCHAR* delim);
WCHAR* _tcstok_s(WCHAR* s, const WCHAR* delim, WCHAR** context);
char* strtok_s(char* s, const char* delim, char** context);

// ---- in-place changes ------------------------------------------------------------
WCHAR* _tcsupr(WCHAR* s);
WCHAR* _tcslwr(WCHAR* s);
WCHAR* _tcsrev(WCHAR* s);
errno_t _tcsupr_s(WCHAR* s, size_t size);
errno_t _tcslwr_s(WCHAR* s, size_t size);
char* _strupr(char* s);
char* _strlwr(char* s);
char* _strrev(char* s);
errno_t _strupr_s(char* s, size_t size);
errno_t _strlwr_s(char* s, size_t size);
WCHAR* _tcsset(WCHAR* s, WCHAR c);
WCHAR* _tcsnset(WCHAR* s, WCHAR c, size_t n);

// ---- numbers from text --------------------------------------------------------------
// MSVC's long is 32-bit: the l forms give LONG/ULONG and saturate there.
int _ttoi(const WCHAR* s);
LONG _ttol(const WCHAR* s);
__int64 _ttoi64(const WCHAR* s);
double _ttof(const WCHAR* s);
LONG _tcstol(const WCHAR* s, WCHAR** end, int base);
ULONG _tcstoul(const WCHAR* s, WCHAR** end, int base);
__int64 _tcstoi64(const WCHAR* s, WCHAR** end, int base);
UINT64 _tcstoui64(const WCHAR* s, WCHAR** end, int base);
double _tcstod(const WCHAR* s, WCHAR** end);
__int64 _atoi64(const char* s);
__int64 _strtoi64(const char* s, char** end, int base);
UINT64 _strtoui64(const char* s, char** end, int base);
#define _tstoi _ttoi
#define _tstol _ttol
#define _tstoi64 _ttoi64
#define _ttoi32 _ttoi
#define _tstof _ttof
#define _wtoi _ttoi
#define _wtol _ttol
#define _wtof _ttof
#define _wtoi64 _ttoi64

// ---- numbers to text ----------------------------------------------------------------
// Negative values are signed only in radix 10; other radices show the bits.
WCHAR* _itot(int value, WCHAR* buf, int radix);
WCHAR* _ltot(LONG value, WCHAR* buf, int radix);
WCHAR* _ultot(ULONG value, WCHAR* buf, int radix);
WCHAR* _i64tot(__int64 value, WCHAR* buf, int radix);
WCHAR* _ui64tot(UINT64 value, WCHAR* buf, int radix);
errno_t _itot_s(int value, WCHAR* buf, size_t size, int radix);
errno_t _ltot_s(LONG value, WCHAR* buf, size_t size, int radix);
errno_t _ultot_s(ULONG value, WCHAR* buf, size_t size, int radix);
errno_t _i64tot_s(__int64 value, WCHAR* buf, size_t size, int radix);
errno_t _ui64tot_s(UINT64 value, WCHAR* buf, size_t size, int radix);
char* _itoa(int value, char* buf, int radix);
char* _ltoa(LONG value, char* buf, int radix);
char* _ultoa(ULONG value, char* buf, int radix);
char* _i64toa(__int64 value, char* buf, int radix);
char* _ui64toa(UINT64 value, char* buf, int radix);
errno_t _itoa_s(int value, char* buf, size_t size, int radix);
errno_t _i64toa_s(__int64 value, char* buf, size_t size, int radix);
template <size_t N> errno_t _itot_s(int value, WCHAR (&buf)[N], int radix) {
    return _itot_s(value, buf, N, radix);
}
template <size_t N> errno_t _itoa_s(int value, char (&buf)[N], int radix) {
    return _itoa_s(value, buf, N, radix);
}
#define _itow _itot
#define _ltow _ltot
#define _ultow _ultot
#define _i64tow _i64tot
#define _ui64tow _ui64tot

// ---- character classes (C runtime, "C" locale) ------------------------------------
int _istdigit(WCHAR c);
int _istxdigit(WCHAR c);
int _istspace(WCHAR c);
int _istalpha(WCHAR c);
int _istalnum(WCHAR c);
int _istprint(WCHAR c);
int _istpunct(WCHAR c);
int _istcntrl(WCHAR c);
int _istupper(WCHAR c);
int _istlower(WCHAR c);
WCHAR _totupper(WCHAR c);
WCHAR _totlower(WCHAR c);
#define _istascii(c) ((unsigned)(c) < 0x80)

// ---- USER string routines ---------------------------------------------------------
extern "C" {
int WINAPI lstrlenW(LPCWSTR s);
int WINAPI lstrlenA(LPCSTR s);
LPWSTR WINAPI lstrcpyW(LPWSTR dst, LPCWSTR src);
LPSTR WINAPI lstrcpyA(LPSTR dst, LPCSTR src);
LPWSTR WINAPI lstrcpynW(LPWSTR dst, LPCWSTR src, int max);
LPSTR WINAPI lstrcpynA(LPSTR dst, LPCSTR src, int max);
LPWSTR WINAPI lstrcatW(LPWSTR dst, LPCWSTR src);
LPSTR WINAPI lstrcatA(LPSTR dst, LPCSTR src);
// Word order of the user's locale: case-insensitive first, then lower case
// before upper case.
int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b);
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b);
int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b);
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);

// A pointer below 0x10000 is one character in its low word (as Windows).
LPWSTR WINAPI CharUpperW(LPWSTR s);
LPWSTR WINAPI CharLowerW(LPWSTR s);
LPSTR WINAPI CharUpperA(LPSTR s);
LPSTR WINAPI CharLowerA(LPSTR s);
DWORD WINAPI CharUpperBuffW(LPWSTR s, DWORD n);
DWORD WINAPI CharLowerBuffW(LPWSTR s, DWORD n);
BOOL WINAPI IsCharAlphaW(WCHAR c);
BOOL WINAPI IsCharAlphaNumericW(WCHAR c);
BOOL WINAPI IsCharUpperW(WCHAR c);
BOOL WINAPI IsCharLowerW(WCHAR c);
LPWSTR WINAPI CharNextW(LPCWSTR p);
LPWSTR WINAPI CharPrevW(LPCWSTR start, LPCWSTR p);
LPSTR WINAPI CharNextA(LPCSTR p);
LPSTR WINAPI CharPrevA(LPCSTR start, LPCSTR p);
}
#define lstrlen lstrlenW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW
#define CharUpper CharUpperW
#define CharLower CharLowerW
#define CharUpperBuff CharUpperBuffW
#define CharLowerBuff CharLowerBuffW
#define IsCharAlpha IsCharAlphaW
#define IsCharAlphaNumeric IsCharAlphaNumericW
#define IsCharUpper IsCharUpperW
#define IsCharLower IsCharLowerW
#define CharNext CharNextW
#define CharPrev CharPrevW

// ---- printf family ------------------------------------------------------------------
// Unbounded as in MSVC, except that a real array as destination is never
// overrun (the text is cut to it).
template <class B, class... A> int _stprintf(B&& buf, const WCHAR* fmt, const A&... args) {
    std::u16string s = qx::Format(fmt, args...);
    if constexpr (std::is_array_v<std::remove_reference_t<B>>)
        return qx::CopyTruncated(buf, std::extent_v<std::remove_reference_t<B>>, s);
    else
        return qx::CopyUnbounded(buf, s);
}
template <class... A> int _stprintf_s(WCHAR* buf, size_t size, const WCHAR* fmt, const A&... args) {
    return qx::CopySecure(buf, size, qx::Format(fmt, args...));
}
template <size_t N, class... A> int _stprintf_s(WCHAR (&buf)[N], const WCHAR* fmt, const A&... args) {
    return qx::CopySecure(buf, N, qx::Format(fmt, args...));
}
template <class... A> int _sntprintf(WCHAR* buf, size_t count, const WCHAR* fmt, const A&... args) {
    return qx::CopyCount(buf, count, qx::Format(fmt, args...));
}
template <class... A>
int _sntprintf_s(WCHAR* buf, size_t size, size_t count, const WCHAR* fmt, const A&... args) {
    return qx::CopySecureCount(buf, size, count, qx::Format(fmt, args...));
}
template <size_t N, class... A>
int _sntprintf_s(WCHAR (&buf)[N], size_t count, const WCHAR* fmt, const A&... args) {
    return qx::CopySecureCount(buf, N, count, qx::Format(fmt, args...));
}
// Number of characters the text needs, without the terminator.
template <class... A> int _sctprintf(const WCHAR* fmt, const A&... args) {
    return int(qx::Format(fmt, args...).size());
}

inline int _vstprintf(WCHAR* buf, const WCHAR* fmt, va_list ap) {
    return qx::CopyUnbounded(buf, qx::VFormat(fmt, ap));
}
inline int _vstprintf_s(WCHAR* buf, size_t size, const WCHAR* fmt, va_list ap) {
    return qx::CopySecure(buf, size, qx::VFormat(fmt, ap));
}
inline int _vsntprintf(WCHAR* buf, size_t count, const WCHAR* fmt, va_list ap) {
    return qx::CopyCount(buf, count, qx::VFormat(fmt, ap));
}
inline int _vsntprintf_s(WCHAR* buf, size_t size, size_t count, const WCHAR* fmt, va_list ap) {
    return qx::CopySecureCount(buf, size, count, qx::VFormat(fmt, ap));
}
inline int _vsctprintf(const WCHAR* fmt, va_list ap) {
    return int(qx::VFormat(fmt, ap).size());
}

// wsprintf: its own rules (kFormatWsprintf), at most 1024 characters with
// the terminator.
namespace qx {
template <class C, class... A> int WsprintfInto(C* buf, const C* fmt, const A&... args) {
    std::basic_string<C> s;
    if constexpr (sizeof...(A) == 0) {
        FormatAppend(s, fmt, nullptr, 0, kFormatWsprintf);
    } else {
        const FormatArg list[] = {MakeFormatArg(args)...};
        FormatAppend(s, fmt, list, sizeof...(A), kFormatWsprintf);
    }
    return CopyTruncated(buf, 1024, s);
}
} // namespace qx
template <class... A> int wsprintfW(LPWSTR buf, LPCWSTR fmt, const A&... args) {
    return qx::WsprintfInto(buf, fmt, args...);
}
template <class... A> int wsprintfA(LPSTR buf, LPCSTR fmt, const A&... args) {
    return qx::WsprintfInto(buf, fmt, args...);
}
inline int wvsprintfW(LPWSTR buf, LPCWSTR fmt, va_list ap) {
    return qx::CopyTruncated(buf, 1024, qx::VFormat(fmt, ap, qx::kFormatWsprintf));
}
inline int wvsprintfA(LPSTR buf, LPCSTR fmt, va_list ap) {
    return qx::CopyTruncated(buf, 1024, qx::VFormat(fmt, ap, qx::kFormatWsprintf));
}
#define wsprintf wsprintfW
#define wvsprintf wvsprintfW

#define swprintf_s _stprintf_s
#define _snwprintf _sntprintf
#define _snwprintf_s _sntprintf_s
#define _vsnwprintf _vsntprintf
#define _vsnwprintf_s _vsntprintf_s
#define vswprintf_s _vstprintf_s
#define _scwprintf _sctprintf
#define _vscwprintf _vsctprintf

// Narrow forms with the same (MSVC) rules.
template <class... A> int sprintf_s(char* buf, size_t size, const char* fmt, const A&... args) {
    return qx::CopySecure(buf, size, qx::Format(fmt, args...));
}
template <size_t N, class... A> int sprintf_s(char (&buf)[N], const char* fmt, const A&... args) {
    return qx::CopySecure(buf, N, qx::Format(fmt, args...));
}
template <class... A> int _snprintf(char* buf, size_t count, const char* fmt, const A&... args) {
    return qx::CopyCount(buf, count, qx::Format(fmt, args...));
}
template <class... A>
int _snprintf_s(char* buf, size_t size, size_t count, const char* fmt, const A&... args) {
    return qx::CopySecureCount(buf, size, count, qx::Format(fmt, args...));
}
template <size_t N, class... A>
int _snprintf_s(char (&buf)[N], size_t count, const char* fmt, const A&... args) {
    return qx::CopySecureCount(buf, N, count, qx::Format(fmt, args...));
}
template <class... A> int _scprintf(const char* fmt, const A&... args) {
    return int(qx::Format(fmt, args...).size());
}
inline int vsprintf_s(char* buf, size_t size, const char* fmt, va_list ap) {
    return qx::CopySecure(buf, size, qx::VFormat(fmt, ap));
}
inline int _vsnprintf(char* buf, size_t count, const char* fmt, va_list ap) {
    return qx::CopyCount(buf, count, qx::VFormat(fmt, ap));
}
inline int _vsnprintf_s(char* buf, size_t size, size_t count, const char* fmt, va_list ap) {
    return qx::CopySecureCount(buf, size, count, qx::VFormat(fmt, ap));
}
inline int _vscprintf(const char* fmt, va_list ap) {
    return int(qx::VFormat(fmt, ap).size());
}

#pragma GCC visibility pop
