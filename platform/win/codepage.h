// Code pages: the ANSI, thread and OEM code pages are all Windows-1252;
// UTF-8 is used for file names, the terminal and Cairo. Conversions between
// them and UTF-16, the helpers the rest of the layer uses, and the ATL-style
// conversion classes (CT2A, CA2T, ...).
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <string>
#include <string_view>

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

extern "C" {
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar);
UINT WINAPI GetACP();
UINT WINAPI GetOEMCP();
BOOL WINAPI IsValidCodePage(UINT CodePage);
}

namespace qx {

// UTF-16 <-> UTF-8. len -1: up to the first NUL. Invalid input becomes U+FFFD.
std::string ToUtf8(const WCHAR* s, int len = -1);
std::string ToUtf8(std::u16string_view s);
std::u16string FromUtf8(std::string_view s);

// UTF-16 <-> Windows-1252 (the ANSI code page), as WideCharToMultiByte with
// no flags: characters that 1252 lacks become their best fit (Latin letters
// with other marks their base letter, fullwidth ASCII forms ASCII) or '?'.
std::string ToAnsi(const WCHAR* s, int len = -1);
std::string ToAnsi(std::u16string_view s);
std::u16string FromAnsi(std::string_view s);

// One character of 1252 as UTF-16, and back ('?' when 1252 lacks it; false
// from AnsiFromWide then).
WCHAR WideFromAnsi(unsigned char c);
bool AnsiFromWide(WCHAR c, char* out);

// Either conversion by code page number (CP_ACP, CP_THREAD_ACP, CP_OEMCP,
// 1252, CP_UTF8); an unknown code page is treated as CP_ACP.
std::string ToMultiByte(std::u16string_view s, UINT codePage);
std::u16string FromMultiByte(std::string_view s, UINT codePage);

// Length and ordinal comparison of NUL-terminated UTF-16 text (null is "").
size_t U16Len(const WCHAR* s);
int U16Cmp(const WCHAR* a, const WCHAR* b);

} // namespace qx

// ---- ATL conversion classes -------------------------------------------------
// Each holds its converted text for its own lifetime; a null source gives a
// null pointer, as ATL does. The optional argument is the code page.

class CW2A {
public:
    CW2A(LPCWSTR s, UINT codePage = CP_ACP) : m_null(s == nullptr) {
        if (s) m_str = qx::ToMultiByte(std::u16string_view(s), codePage);
        m_psz = m_null ? nullptr : m_str.data();
    }
    CW2A(const CW2A&) = delete;
    CW2A& operator=(const CW2A&) = delete;
    operator LPSTR() const { return m_psz; }
    LPSTR m_psz;

private:
    bool m_null;
    std::string m_str;
};

class CA2W {
public:
    CA2W(LPCSTR s, UINT codePage = CP_ACP) : m_null(s == nullptr) {
        if (s) m_str = qx::FromMultiByte(std::string_view(s), codePage);
        m_psz = m_null ? nullptr : m_str.data();
    }
    CA2W(const CA2W&) = delete;
    CA2W& operator=(const CA2W&) = delete;
    operator LPWSTR() const { return m_psz; }
    LPWSTR m_psz;

private:
    bool m_null;
    std::u16string m_str;
};

// Same width: a writable copy (CW2W) or the pointer itself (CW2CW).
class CW2W {
public:
    CW2W(LPCWSTR s, UINT codePage = CP_ACP) : m_null(s == nullptr) {
        (void)codePage;
        if (s) m_str = s;
        m_psz = m_null ? nullptr : m_str.data();
    }
    CW2W(const CW2W&) = delete;
    CW2W& operator=(const CW2W&) = delete;
    operator LPWSTR() const { return m_psz; }
    LPWSTR m_psz;

private:
    bool m_null;
    std::u16string m_str;
};

class CW2CW {
public:
    CW2CW(LPCWSTR s, UINT codePage = CP_ACP) : m_psz(s) { (void)codePage; }
    operator LPCWSTR() const { return m_psz; }
    LPCWSTR m_psz;
};

typedef CW2A CT2A;
typedef CW2A CT2CA;
typedef CW2A CW2CA;
typedef CW2A COLE2A;
typedef CA2W CA2T;
typedef CA2W CA2CT;
typedef CA2W CA2CW;
typedef CA2W CA2OLE;
typedef CW2W CT2W;
typedef CW2W CW2T;
typedef CW2W CT2OLE;
typedef CW2W COLE2T;
typedef CW2CW CT2CW;
typedef CW2CW CW2CT;
typedef CW2CW CT2COLE;
typedef CW2CW COLE2CT;

#pragma GCC visibility pop
