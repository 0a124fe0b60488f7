/*
 * Converts text between UTF-16, UTF-8 and Windows-1252 with its own tables and codecs, and offers
 * the result both as the Windows calls and as qx helpers. PageOf picks the codec for a code page
 * number. The two Windows conversion calls check their arguments, convert the whole input into a
 * temporary string, and then measure, copy or truncate that string, so a size query and a real
 * conversion arrive at the same count. The qx helpers run the same codecs but drop their error
 * results, so bad input is replaced rather than reported. The tables are constant; the only state
 * touched outside a call's own arguments is the last error, set through Fail.
 */
#include "win/codepage.h"
#include "win/errors.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Windows-1252 bytes 0x80-0x9F. The five bytes that 1252 leaves undefined
// map to the C1 control of the same value, as Windows does.
const char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Best fits of 1252 for the characters it lacks, from the code page's
// published best-fit table.
struct BestFitEntry {
    char16_t wide;
    unsigned char byte;
};
constexpr BestFitEntry kBestFit1252[] = {
#include "win/bestfit1252_table.inc"
};
// An entry added to the table out of order stops the build here instead of making lookups miss at
// run time. Equal keys pass this check, and the search then finds the first of them.
static_assert(std::is_sorted(std::begin(kBestFit1252), std::end(kBestFit1252),
                             [](const BestFitEntry& a, const BestFitEntry& b) { return a.wide < b.wide; }),
              "the best fits are looked up by binary search");

// The best-fit byte of a character that 1252 lacks, or 0 when it has none.
char BestFit(char16_t c) {
    const auto* end = std::end(kBestFit1252);
    const auto* at = std::lower_bound(std::begin(kBestFit1252), end, c,
                                      [](const BestFitEntry& e, char16_t w) { return e.wide < w; });
    // lower_bound gives the next larger entry when c is absent, hence the equality test. 0 is free
    // to mean "none" because EncodeAnsi asks AnsiFromWide first, and that already converts U+0000.
    return at != end && at->wide == c ? char(at->byte) : 0;
}

enum class Page { Ansi, Utf8, Unknown };

// Page numbers that have a name in the header but no codec here, such as CP_UTF7, CP_SYMBOL and
// CP_MACCP, come out as Unknown. The Windows calls refuse Unknown, while ToMultiByte and
// FromMultiByte treat it as ANSI.
Page PageOf(UINT cp) {
    switch (cp) {
    case CP_ACP:
    case CP_OEMCP:
    case CP_THREAD_ACP:
    case 1252:
        return Page::Ansi;
    case CP_UTF8:
        return Page::Utf8;
    default:
        return Page::Unknown;
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8 into UTF-16. Each maximal invalid subsequence becomes one
// U+FFFD; returns false when any was found.
bool DecodeUtf8(const unsigned char* s, size_t n, std::u16string& out) {
    bool ok = true;
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        int need;
        char32_t cp;
        // lo and hi bound the first continuation byte; later ones may be anything from 0x80 to
        // 0xBF. Narrowing them for some lead bytes rejects overlong forms (E0, F0) and values
        // above U+10FFFF (F4) before they are assembled. C0 and C1 could start nothing but
        // overlong forms, so they fall through to the invalid branch.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F; // no encoded surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            out.push_back(kReplacement);
            ok = false;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool bad = false;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= n) {
                bad = true;
                break;
            }
            unsigned char b = s[j];
            unsigned char l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
            if (b < l || b > h) {
                bad = true;
                break;
            }
            // Each continuation byte adds six bits. For E2 82 AC, cp goes from 0x2 to 0x82 to
            // 0x20AC, the euro sign.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (bad) {
            out.push_back(kReplacement);
            ok = false;
            // The byte that broke the sequence is not consumed, since it may start a character of
            // its own: E2 82 41 gives one U+FFFD and then 'A'. j is at least i + 1, so the loop
            // still advances.
            i = j; // the lead byte and the valid continuation bytes so far
            continue;
        }
        if (cp >= 0x10000) {
            // UTF-16 splits the 20 bits left after the subtraction: U+1F600 leaves 0xF600, whose
            // high ten bits 0x3D give D83D and low ten bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i = j;
    }
    return ok;
}

// Appends the shortest UTF-8 form, so U+20AC becomes E2 82 AC. There is no check for surrogates or
// for values above U+10FFFF; EncodeUtf8 has to replace lone surrogates before it calls this.
void PutUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

// Encodes UTF-16 as UTF-8; a lone surrogate becomes U+FFFD. Returns false
// when one was found.
bool EncodeUtf8(const char16_t* s, size_t n, std::string& out) {
    bool ok = true;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = s[i];
        // The i + 1 < n test comes before the look at the next unit, so a high surrogate at the
        // very end is not read past; it falls to the next branch and counts as lone.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
            ok = false;
        }
        PutUtf8(c, out);
    }
    return ok;
}

// Encodes UTF-16 as 1252; a character 1252 lacks (a surrogate pair counts as
// one) becomes its best fit when allowed and there is one, else the default
// character. Returns true when the default character was used.
bool EncodeAnsi(const char16_t* s, size_t n, char defaultChar, bool bestFit, std::string& out) {
    bool usedDefault = false;
    for (size_t i = 0; i < n; ++i) {
        char b;
        // The order matters: the exact mapping wins, and the best fit is tried after it. A failed
        // AnsiFromWide leaves '?' in b, which either the best fit or defaultChar then overwrites.
        if (!qx::AnsiFromWide(s[i], &b) && !(bestFit && (b = BestFit(s[i])) != 0)) {
            b = defaultChar;
            usedDefault = true;
            if (s[i] >= 0xD800 && s[i] <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
                ++i;
        }
        out.push_back(b);
    }
    return usedDefault;
}

// Treats both ranges as half-open, so buffers that merely touch do not overlap. The addresses are
// compared as integers because ordering pointers into unrelated objects has no defined result in
// C++.
bool Overlap(const void* a, size_t na, const void* b, size_t nb) {
    auto pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
    return pa < pb + nb && pb < pa + na;
}

int Fail(DWORD code) {
    SetLastError(code);
    return 0;
}

// How many leading UTF-8 bytes of text fit in room bytes without cutting a
// sequence.
size_t FitUtf8(const std::string& text, size_t room) {
    // Past this test room is below the size, so text[n] exists. It is the first byte left out;
    // while it is a continuation byte the cut lies inside a sequence and moves back. With E2 82 AC
    // and room 2, n drops to 0.
    if (room >= text.size()) return text.size();
    size_t n = room;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

// The UTF-16 counterpart of FitUtf8: it gives up one unit when the cut would part a surrogate
// pair. A lone surrogate is not a reason to move the cut.
size_t FitUtf16(const std::u16string& text, size_t room) {
    if (room >= text.size()) return text.size();
    size_t n = room;
    if (n > 0 && text[n] >= 0xDC00 && text[n] <= 0xDFFF && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    return n;
}

} // namespace

extern "C" int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr,
                                          int cbMultiByte, LPWSTR lpWideCharStr, int cchWideChar) {
    if (!lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0 ||
        (cchWideChar > 0 && !lpWideCharStr))
        return Fail(ERROR_INVALID_PARAMETER);
    Page page = PageOf(CodePage);
    if (page == Page::Unknown) return Fail(ERROR_INVALID_PARAMETER);
    // The conditional binds more loosely than ||, so the test for MB_PRECOMPOSED together with
    // MB_COMPOSITE belongs to the ANSI branch. The ANSI flags are accepted but do not alter the
    // conversion, as each byte has a mapping.
    if (page == Page::Utf8 ? (dwFlags & ~DWORD(MB_ERR_INVALID_CHARS)) != 0
                           : (dwFlags & ~DWORD(MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS |
                                               MB_ERR_INVALID_CHARS)) != 0 ||
                                 (dwFlags & MB_PRECOMPOSED && dwFlags & MB_COMPOSITE))
        return Fail(ERROR_INVALID_FLAGS);
    // With -1 the terminating NUL is converted and counted too. With an explicit length no
    // terminator is added, so the output ends in NUL only if the input did.
    size_t n = cbMultiByte == -1 ? std::strlen(lpMultiByteStr) + 1 : size_t(cbMultiByte);
    if (cchWideChar > 0 && Overlap(lpMultiByteStr, n, lpWideCharStr, size_t(cchWideChar) * 2))
        return Fail(ERROR_INVALID_PARAMETER);

    std::u16string text;
    text.reserve(n);
    auto bytes = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
    if (page == Page::Utf8) {
        if (!DecodeUtf8(bytes, n, text) && (dwFlags & MB_ERR_INVALID_CHARS))
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
    } else {
        for (size_t i = 0; i < n; ++i)
            text.push_back(qx::WideFromAnsi(bytes[i]));
    }
    // The count is returned as an int, so a longer result cannot be reported.
    if (text.size() > 0x7FFFFFFF) return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (cchWideChar == 0) return int(text.size());
    if (text.size() > size_t(cchWideChar)) {
        // Windows fills the buffer with what fits before it fails.
        size_t fit = FitUtf16(text, size_t(cchWideChar));
        std::memcpy(lpWideCharStr, text.data(), fit * 2);
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(lpWideCharStr, text.data(), text.size() * 2);
    return int(text.size());
}

extern "C" int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr,
                                          int cchWideChar, LPSTR lpMultiByteStr, int cbMultiByte,
                                          LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar) {
    if (!lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 ||
        (cbMultiByte > 0 && !lpMultiByteStr))
        return Fail(ERROR_INVALID_PARAMETER);
    Page page = PageOf(CodePage);
    if (page == Page::Unknown) return Fail(ERROR_INVALID_PARAMETER);
    if (page == Page::Utf8) {
        if (dwFlags & ~DWORD(WC_ERR_INVALID_CHARS)) return Fail(ERROR_INVALID_FLAGS);
        // UTF-8 can encode any character, so a default character has no meaning there; passing
        // either pointer is an error, as on Windows.
        if (lpDefaultChar || lpUsedDefaultChar) return Fail(ERROR_INVALID_PARAMETER);
    } else if (dwFlags & ~DWORD(WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR |
                                WC_NO_BEST_FIT_CHARS)) {
        return Fail(ERROR_INVALID_FLAGS);
    }
    size_t n = cchWideChar == -1 ? qx::U16Len(lpWideCharStr) + 1 : size_t(cchWideChar);
    if (cbMultiByte > 0 && Overlap(lpWideCharStr, n * 2, lpMultiByteStr, size_t(cbMultiByte)))
        return Fail(ERROR_INVALID_PARAMETER);

    std::string text;
    text.reserve(n);
    if (page == Page::Utf8) {
        if (!EncodeUtf8(lpWideCharStr, n, text) && (dwFlags & WC_ERR_INVALID_CHARS))
            return Fail(ERROR_NO_UNICODE_TRANSLATION);
    } else {
        bool used = EncodeAnsi(lpWideCharStr, n, lpDefaultChar ? *lpDefaultChar : '?',
                               !(dwFlags & WC_NO_BEST_FIT_CHARS), text);
        // Written before the size checks, so a size query or a call that fails for lack of room
        // also reports whether the default character was needed.
        if (lpUsedDefaultChar) *lpUsedDefaultChar = used ? TRUE : FALSE;
    }
    if (text.size() > 0x7FFFFFFF) return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (cbMultiByte == 0) return int(text.size());
    if (text.size() > size_t(cbMultiByte)) {
        // In 1252 a character is one byte, so any cut is a clean one; UTF-8 has to stop at a
        // sequence boundary.
        size_t fit = page == Page::Utf8 ? FitUtf8(text, size_t(cbMultiByte)) : size_t(cbMultiByte);
        std::memcpy(lpMultiByteStr, text.data(), fit);
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(lpMultiByteStr, text.data(), text.size());
    return int(text.size());
}

extern "C" UINT WINAPI GetACP() {
    return 1252;
}
extern "C" UINT WINAPI GetOEMCP() {
    return 1252;
}
extern "C" BOOL WINAPI IsValidCodePage(UINT CodePage) {
    return PageOf(CodePage) != Page::Unknown;
}

namespace qx {

WCHAR WideFromAnsi(unsigned char c) {
    return c >= 0x80 && c < 0xA0 ? kHigh1252[c - 0x80] : char16_t(c);
}

// The 0x80-0x9F block is searched backwards through the decoding table, so the two directions
// cannot disagree: U+20AC sits at index 0 and gives 0x80. On failure out still receives '?'.
bool AnsiFromWide(WCHAR c, char* out) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        *out = char(c);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHigh1252[i] == c) {
            *out = char(0x80 + i);
            return true;
        }
    }
    *out = '?';
    return false;
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    EncodeUtf8(s.data(), s.size(), out);
    return out;
}

// Any negative len means up to the first NUL. An explicit len is taken as it is, so embedded NULs
// are kept.
std::string ToUtf8(const WCHAR* s, int len) {
    if (!s) return {};
    return ToUtf8(std::u16string_view(s, len < 0 ? U16Len(s) : size_t(len)));
}

std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    DecodeUtf8(reinterpret_cast<const unsigned char*>(s.data()), s.size(), out);
    return out;
}

std::string ToAnsi(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    EncodeAnsi(s.data(), s.size(), '?', true, out);
    return out;
}

std::string ToAnsi(const WCHAR* s, int len) {
    if (!s) return {};
    return ToAnsi(std::u16string_view(s, len < 0 ? U16Len(s) : size_t(len)));
}

std::u16string FromAnsi(std::string_view s) {
    // One byte gives exactly one UTF-16 unit, so the size is known beforehand.
    std::u16string out(s.size(), u'\0');
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = WideFromAnsi(static_cast<unsigned char>(s[i]));
    return out;
}

std::string ToMultiByte(std::u16string_view s, UINT codePage) {
    return PageOf(codePage) == Page::Utf8 ? ToUtf8(s) : ToAnsi(s);
}

std::u16string FromMultiByte(std::string_view s, UINT codePage) {
    return PageOf(codePage) == Page::Utf8 ? FromUtf8(s) : FromAnsi(s);
}

size_t U16Len(const WCHAR* s) {
    if (!s) return 0;
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Compares 16-bit units, not code points, so a surrogate pair sorts before U+E000 to U+FFFF. A
// prefix sorts before the longer text because its NUL is the smallest unit.
int U16Cmp(const WCHAR* a, const WCHAR* b) {
    if (!a) a = u"";
    if (!b) b = u"";
    while (*a && *a == *b)
        ++a, ++b;
    return *a < *b ? -1 : *a > *b ? 1 : 0;
}

} // namespace qx
