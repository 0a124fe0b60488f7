/*
 * Implements the MSVC-style string routines (_tcs*, str*_s, lstr*, Char*) for 16-bit WCHAR text
 * and, for many of them, char text. Much of the work is done by templates in the unnamed
 * namespace, and the public functions choose the character type, integer width or case fold to
 * pass to them. Two case mappings live side by side: the _tcs and _str routines that fold or
 * change case touch ASCII letters only, while the lstrcmp and Char* routines go through qx::UpperW
 * and qx::LowerW, which know more alphabets. Number parsing keeps to one scan that gathers a
 * 64-bit magnitude, which the callers then range-check for their own type. Apart from errno, the
 * one piece of state kept between calls is the per-thread position of _tcstok.
 */
#include "win/tstring.h"
#include "win/codepage.h"

#include <charconv>
#include <limits>
#include <utility>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// ---- case mapping ----------------------------------------------------------------

WCHAR AsciiUpper(WCHAR c) {
    // Letters outside a to z pass through, so _tcsupr leaves 0xE9 as it is, whereas qx::UpperW
    // turns it into 0xC9.
    return c >= 'a' && c <= 'z' ? WCHAR(c - 32) : c;
}
WCHAR AsciiLower(WCHAR c) {
    return c >= 'A' && c <= 'Z' ? WCHAR(c + 32) : c;
}
char AsciiUpperA(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}
char AsciiLowerA(char c) {
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// Space plus 9 to 13 (tab, line feed, vertical tab, form feed, carriage return). The number
// parsers and _istspace share this test; the no-break space 0xA0 is not a blank here. Callers
// widen through the unsigned type, so a negative char cannot turn into a huge value.
bool IsSpaceChar(unsigned c) {
    return c == ' ' || (c >= 9 && c <= 13);
}

// Needs a non-null, terminated string; callers that accept null test for it first.
template <class C> size_t Len(const C* s) {
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Returns exactly -1, 0 or 1 after at most n characters; SIZE_MAX means no limit but the
// terminator. Both sides are folded before they are compared, so with a lower-case fold '_' (0x5F)
// sorts before 'A', which counts as 0x61.
template <class C, class Fold> int Compare(const C* a, const C* b, size_t n, Fold fold) {
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned, so a char byte such as 0xE9 sorts after 'z' even where char is
        // signed.
        auto x = static_cast<std::make_unsigned_t<C>>(fold(a[i]));
        auto y = static_cast<std::make_unsigned_t<C>>(fold(b[i]));
        if (x != y) return x < y ? -1 : 1;
        // The two are equal at this point, so a zero here means both strings end together.
        if (!x) return 0;
    }
    return 0;
}

// ---- secure copies -----------------------------------------------------------------

template <class C> errno_t CopyS(C* dst, size_t size, const C* src, size_t count) {
    // With no destination there is nowhere to put an empty string, so this is the one failure that
    // writes nothing.
    if (!dst || size == 0) return EINVAL;
    if (!src) {
        dst[0] = 0;
        return EINVAL;
    }
    // n becomes the number of characters to copy: the length of src, capped at count unless count
    // is _TRUNCATE. src needs no terminator if it has at least count characters.
    size_t n = 0;
    while ((count == _TRUNCATE || n < count) && src[n])
        ++n;
    // The terminator needs a place too, so n may be at most size - 1. With size 4, "abcd" gives
    // ERANGE and an empty dst, or "abc" and STRUNCATE when count is _TRUNCATE.
    if (n >= size) {
        if (count == _TRUNCATE) {
            std::memmove(dst, src, (size - 1) * sizeof(C));
            dst[size - 1] = 0;
            return STRUNCATE;
        }
        dst[0] = 0;
        return ERANGE;
    }
    // memmove, because src may overlap dst.
    std::memmove(dst, src, n * sizeof(C));
    dst[n] = 0;
    return 0;
}

// Finds the end of dst within size, then lets CopyS fill the rest. With size 6 and dst "abc",
// CopyS gets 3 places, so "de" fits and "def" fails.
template <class C> errno_t CatS(C* dst, size_t size, const C* src, size_t count) {
    if (!dst || size == 0) return EINVAL;
    size_t used = 0;
    while (used < size && dst[used])
        ++used;
    if (used == size) { // not terminated within its size
        dst[0] = 0;
        return EINVAL;
    }
    if (!src) {
        dst[0] = 0;
        return EINVAL;
    }
    errno_t r = CopyS(dst + used, size - used, src, count);
    // CopyS has emptied only the tail, which would leave the old text in dst; a failed append
    // empties the whole string. STRUNCATE is not cleared, since the shortened result is meant to
    // be kept.
    if (r == EINVAL || r == ERANGE) dst[0] = 0;
    return r;
}

// ---- numbers ---------------------------------------------------------------------

int DigitValue(unsigned c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'a' && c <= 'z') return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z') return int(c - 'A' + 10);
    // Above the largest base, 36, so a non-digit ends the scan in whatever base is in use.
    return 99;
}

// Result of ParseInteger: sign and magnitude are kept apart so that each caller can apply the
// limits of its own type. Once overflow is set, mag is no longer meaningful.
struct Parsed {
    uint64_t mag = 0;
    bool negative = false;
    bool overflow = false;
};

// strtol's scan: blanks, a sign, a radix prefix, digits. *end is the first
// character not used, or the start when there was no number.
template <class C> Parsed ParseInteger(const C* s, const C** end, int base) {
    Parsed r;
    const C* start = s;
    *end = start;
    // A null string or an unusable base reads as "no number": magnitude 0 and *end at the start.
    if (!s || base < 0 || base == 1 || base > 36) return r;
    while (IsSpaceChar(unsigned(std::make_unsigned_t<C>(*s))))
        ++s;
    if (*s == '-' || *s == '+') r.negative = *s++ == '-';
    // The prefix counts only if a hex digit follows. For "0x1F" the scan starts at the 1; for
    // "0xg" it reads just the "0" and leaves *end at the x.
    if ((base == 0 || base == 16) && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') &&
        DigitValue(unsigned(std::make_unsigned_t<C>(s[2]))) < 16) {
        s += 2;
        base = 16;
    } else if (base == 0) {
        base = s[0] == '0' ? 8 : 10;
    }
    const C* digits = s;
    for (;; ++s) {
        int d = DigitValue(unsigned(std::make_unsigned_t<C>(*s)));
        if (d >= base) break;
        // Tests whether mag * base + d would pass UINT64_MAX without computing it. The scan goes
        // on after an overflow, so *end still lands behind the last digit.
        if (r.mag > (UINT64_MAX - uint64_t(d)) / uint64_t(base))
            r.overflow = true;
        else
            r.mag = r.mag * uint64_t(base) + uint64_t(d);
    }
    if (s != digits) *end = s;
    return r;
}

// Clamps to the range of R and sets errno to ERANGE when the number does not fit. errno is left
// alone otherwise, so a caller that relies on it must clear it beforehand.
template <class R, class C> R ToSigned(const C* s, C** end, int base) {
    const C* e;
    Parsed p = ParseInteger(s, &e, base);
    if (end) *end = const_cast<C*>(e);
    using U = std::make_unsigned_t<R>;
    // The negative side reaches one further: for int32_t the limit is 2147483647, or 2147483648
    // after a minus sign.
    const uint64_t limit =
        p.negative ? uint64_t(U(std::numeric_limits<R>::max())) + 1 : uint64_t(std::numeric_limits<R>::max());
    if (p.overflow || p.mag > limit) {
        errno = ERANGE;
        return p.negative ? std::numeric_limits<R>::min() : std::numeric_limits<R>::max();
    }
    // Negated in the unsigned type, since the lowest value has no positive counterpart: for
    // int32_t, 0 - 2147483648 wraps to 2147483648, which converts to -2147483648.
    return p.negative ? R(U(0) - U(p.mag)) : R(p.mag);
}

// A minus sign is accepted and wraps, as with strtoul: "-1" gives 4294967295 for uint32_t with no
// error. The range check looks at the magnitude alone, so "-4294967296" is out of range and gives
// the maximum.
template <class R, class C> R ToUnsigned(const C* s, C** end, int base) {
    const C* e;
    Parsed p = ParseInteger(s, &e, base);
    if (end) *end = const_cast<C*>(e);
    if (p.overflow || p.mag > uint64_t(std::numeric_limits<R>::max())) {
        errno = ERANGE;
        return std::numeric_limits<R>::max();
    }
    return p.negative ? R(R(0) - R(p.mag)) : R(p.mag);
}

template <class C> double ToDouble(const C* s, C** end) {
    // Set first, so the early returns below report that nothing was used.
    if (end) *end = const_cast<C*>(s);
    if (!s) return 0;
    const C* p = s;
    while (IsSpaceChar(unsigned(std::make_unsigned_t<C>(*p))))
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    // from_chars would also take "inf", "nan" and a minus sign of its own; asking for a digit, or
    // a point and a digit, keeps these out after the sign handled above.
    if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9'))) return 0;
    // from_chars reads only char, so the text is narrowed first, stopping at the first non-ASCII
    // character and after 400 characters. It ignores the locale, so the decimal separator is
    // always a point.
    std::string text;
    for (const C* q = p; *q && std::make_unsigned_t<C>(*q) < 0x80 && text.size() < 400; ++q)
        text.push_back(char(*q));
    double v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ptr == text.data()) return 0;
    if (ec == std::errc::result_out_of_range) {
        errno = ERANGE;
        // from_chars leaves v alone: tell overflow from underflow by the exponent.
        auto epos = text.find_first_of("eE");
        // "1e400" has a 4 after the e and becomes HUGE_VAL; "1e-400" has a minus sign there and
        // becomes 0.
        bool huge = epos != std::string::npos && epos + 1 < text.size() && text[epos + 1] != '-';
        v = huge ? HUGE_VAL : 0.0;
    }
    // text holds one char for each character from p on, so an offset in it is valid in the source
    // as well.
    if (end) *end = const_cast<C*>(p + (ptr - text.data()));
    return negative ? -v : v;
}

// Writes the digits of mag and a terminator to out and returns the length without the terminator.
// The digits come out lowest first, so they are collected in tmp and copied backwards. The longest
// result is 64 binary digits, which tmp holds.
template <class C> size_t IntText(uint64_t mag, bool negative, int radix, C* out) {
    char tmp[72];
    size_t n = 0;
    // The body runs at least once, so 0 gives "0" and not an empty string.
    do {
        unsigned d = unsigned(mag % unsigned(radix));
        tmp[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
        mag /= unsigned(radix);
    } while (mag);
    size_t k = 0;
    if (negative) out[k++] = C('-');
    while (n)
        out[k++] = C(tmp[--n]);
    out[k] = 0;
    return k;
}

// value as the runtime shows it: signed only in radix 10.
template <class C> C* IntToText(int64_t value, uint64_t bits, C* buf, int radix) {
    // The buffer size is unknown here: the caller must supply room for the longest result, up to
    // 65 characters for 64 bits in radix 2. A radix outside 2 to 36 gives an empty string.
    if (!buf) return buf;
    if (radix < 2 || radix > 36) {
        buf[0] = 0;
        return buf;
    }
    bool negative = radix == 10 && value < 0;
    // Subtracting from an unsigned 0 gives the magnitude even of the lowest int64_t, where -value
    // would overflow. Other radixes use bits, the value already cut to its own width by the
    // caller.
    IntText(negative ? 0 - uint64_t(value) : bits, negative, radix, buf);
    return buf;
}

template <class C> errno_t IntToTextS(int64_t value, uint64_t bits, C* buf, size_t size, int radix) {
    if (!buf || size == 0) return EINVAL;
    if (radix < 2 || radix > 36) {
        buf[0] = 0;
        return EINVAL;
    }
    // Built in tmp, so buf receives either the whole number or an empty string. For -5 in radix
    // 10, n is 2 and size must be at least 3.
    C tmp[72];
    bool negative = radix == 10 && value < 0;
    size_t n = IntText(negative ? 0 - uint64_t(value) : bits, negative, radix, tmp);
    if (n + 1 > size) {
        buf[0] = 0;
        return ERANGE;
    }
    std::memcpy(buf, tmp, (n + 1) * sizeof(C));
    return 0;
}

// ---- formatted copies ----------------------------------------------------------------

template <class C> int Unbounded(C* buf, const std::basic_string<C>& s) {
    // The caller vouches for room for s.size() + 1 characters.
    if (!buf) return -1;
    std::memcpy(buf, s.c_str(), (s.size() + 1) * sizeof(C));
    return int(s.size());
}

// Keeps what fits, always terminated, and returns the number of characters stored, not the full
// length. With size 4, "abcdef" becomes "abc" and the result is 3.
template <class C> int Truncated(C* buf, size_t size, const std::basic_string<C>& s) {
    if (!buf || size == 0) return 0;
    size_t n = s.size() < size ? s.size() : size - 1;
    std::memcpy(buf, s.data(), n * sizeof(C));
    buf[n] = 0;
    return int(n);
}

// All or nothing: text that does not fit with its terminator leaves an empty string, ERANGE in
// errno and -1.
template <class C> int Secure(C* buf, size_t size, const std::basic_string<C>& s) {
    if (!buf || size == 0) {
        errno = EINVAL;
        return -1;
    }
    if (s.size() >= size) {
        buf[0] = 0;
        errno = ERANGE;
        return -1;
    }
    std::memcpy(buf, s.c_str(), (s.size() + 1) * sizeof(C));
    return int(s.size());
}

// With count 3, "ab" is stored with a terminator and returns 2, "abc" fills the buffer without one
// and returns 3, and "abcd" stores "abc" without one and returns -1. The caller must add the
// terminator in the last two cases.
template <class C> int Counted(C* buf, size_t count, const std::basic_string<C>& s) {
    if (!buf) {
        if (count == 0) return int(s.size()); // the length a buffer would need
        errno = EINVAL;
        return -1;
    }
    if (s.size() < count) {
        std::memcpy(buf, s.c_str(), (s.size() + 1) * sizeof(C));
        return int(s.size());
    }
    std::memcpy(buf, s.data(), count * sizeof(C)); // no terminator, as MSVC
    return s.size() == count ? int(s.size()) : -1;
}

// size is the room in buf, count the most characters wanted. With size 10 and count 3, "abcdef" is
// stored as "abc" and returns -1 with errno untouched. If the text, once cut to count, still does
// not fit in size with its terminator, buf is emptied and errno is ERANGE.
template <class C> int SecureCounted(C* buf, size_t size, size_t count, const std::basic_string<C>& s) {
    if (!buf || size == 0) {
        errno = EINVAL;
        return -1;
    }
    if (count == _TRUNCATE) {
        if (s.size() < size) return Secure(buf, size, s);
        Truncated(buf, size, s);
        return -1;
    }
    if (s.size() > count) { // cut to count characters
        if (count < size) {
            std::memcpy(buf, s.data(), count * sizeof(C));
            buf[count] = 0;
            return -1;
        }
    } else if (s.size() < size) {
        return Secure(buf, size, s);
    }
    buf[0] = 0;
    errno = ERANGE;
    return -1;
}

// Where the next _tcstok(nullptr, ...) on this thread resumes. It points into the caller's string,
// so that string must live until the last token is read. Two strings split in turn on one thread
// would overwrite each other's position; _tcstok_s takes a separate context for that.
thread_local WCHAR* t_tokenNext = nullptr;

// Splits s in place: the delimiter after a token is overwritten with a terminator, so the text
// must be writable. Runs of delimiters count as one and empty tokens are not returned: ",a,,b"
// split at commas yields "a", "b" and then null.
template <class C> C* Tokenize(C* s, const C* delim, C** context) {
    if (!delim || !context) return nullptr;
    C* p = s ? s : *context;
    if (!p) return nullptr;
    auto isDelim = [delim](C c) {
        for (const C* d = delim; *d; ++d)
            if (*d == c) return true;
        return false;
    };
    while (*p && isDelim(*p))
        ++p;
    // The context stays on the terminator, so further calls with a null s keep returning null.
    if (!*p) {
        *context = p;
        return nullptr;
    }
    C* token = p;
    while (*p && !isDelim(*p))
        ++p;
    // Steps past the delimiter just overwritten; at the end of the string it stays put, so the
    // next call does not read beyond the terminator.
    if (*p) *p++ = 0;
    *context = p;
    return token;
}

} // namespace

// ---- qx helpers ------------------------------------------------------------------------

namespace qx {

// Maps one WCHAR to one WCHAR by ranges: Latin-1, Latin Extended-A, Greek, Cyrillic and full-width
// Latin. Other characters, surrogates included, come back unchanged, so a string keeps its length.
WCHAR UpperW(WCHAR c) {
    if (c < 0x80) return AsciiUpper(c);
    if (c < 0x100) {
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return WCHAR(c - 0x20);
        // The capital of 0xFF lies outside Latin-1, so the fixed distance of 0x20 does not apply.
        if (c == 0xFF) return 0x178;
        return c;
    }
    if (c < 0x180) {
        if (c == 0x131) return u'I';
        if (c == 0x17F) return u'S';
        if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x178) return c;
        // In Latin Extended-A capital and small letters alternate. In these two stretches the
        // capital is the odd code (0x13A becomes 0x139), elsewhere in the block the even one
        // (0x101 becomes 0x100).
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : WCHAR(c - 1);
        return (c & 1) ? WCHAR(c - 1) : c;
    }
    // Final sigma, 0x3C2, shares its capital 0x3A3 with the ordinary sigma 0x3C3, so LowerW does
    // not bring it back.
    if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? WCHAR(0x3A3) : WCHAR(c - 0x20);
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return WCHAR(c - 0x25);
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return WCHAR(c - 0x3F);
    if (c >= 0x430 && c <= 0x44F) return WCHAR(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return WCHAR(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A) return WCHAR(c - 0x20);
    return c;
}

// The counterpart of UpperW, range by range; keep the two in step, because IsLetterW and the upper
// and lower tests derive their answers from both. Not every pair is reversible: 0x131 goes up to
// 'I', which comes down to 'i'.
WCHAR LowerW(WCHAR c) {
    if (c < 0x80) return AsciiLower(c);
    if (c < 0x100) {
        if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return WCHAR(c + 0x20);
        return c;
    }
    if (c < 0x180) {
        if (c == 0x130) return u'i';
        if (c == 0x178) return 0xFF;
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? WCHAR(c + 1) : c;
        return (c & 1) ? c : WCHAR(c + 1);
    }
    // 0x3A2 is an unassigned gap among the Greek capitals; shifting it would produce the final
    // sigma.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return WCHAR(c + 0x20);
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return WCHAR(c + 0x25);
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return WCHAR(c + 0x3F);
    if (c >= 0x410 && c <= 0x42F) return WCHAR(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return WCHAR(c + 0x50);
    if (c >= 0xFF21 && c <= 0xFF3A) return WCHAR(c + 0x20);
    return c;
}

bool IsLetterW(WCHAR c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c < 0x100) return c == 0xAA || c == 0xB5 || c == 0xBA || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
    if (c < 0x250) return true; // Latin Extended-A and -B
    // Beyond the Latin blocks, having another case is enough to be a letter. The ranges below add
    // scripts without case: Hebrew, Arabic, Japanese kana, Chinese ideographs and Korean
    // syllables.
    if (UpperW(c) != c || LowerW(c) != c) return true;
    return (c >= 0x5D0 && c <= 0x5EA) || (c >= 0x620 && c <= 0x64A) || (c >= 0x3040 && c <= 0x30FF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3);
}

// Goes through WCHAR and back, so the ANSI code page decides what a byte means. When AnsiFromWide
// reports failure for the mapped letter, the original byte is returned.
char UpperAnsi(char c) {
    char out;
    return AnsiFromWide(UpperW(WideFromAnsi(static_cast<unsigned char>(c))), &out) ? out : c;
}

char LowerAnsi(char c) {
    char out;
    return AnsiFromWide(LowerW(WideFromAnsi(static_cast<unsigned char>(c))), &out) ? out : c;
}

// These overloads make the copy templates above, which are local to the unnamed namespace,
// callable from elsewhere for finished text.
int CopyUnbounded(char* buf, const std::string& s) {
    return Unbounded(buf, s);
}
int CopyUnbounded(WCHAR* buf, const std::u16string& s) {
    return Unbounded(buf, s);
}
int CopyTruncated(char* buf, size_t size, const std::string& s) {
    return Truncated(buf, size, s);
}
int CopyTruncated(WCHAR* buf, size_t size, const std::u16string& s) {
    return Truncated(buf, size, s);
}
int CopySecure(char* buf, size_t size, const std::string& s) {
    return Secure(buf, size, s);
}
int CopySecure(WCHAR* buf, size_t size, const std::u16string& s) {
    return Secure(buf, size, s);
}
int CopyCount(char* buf, size_t count, const std::string& s) {
    return Counted(buf, count, s);
}
int CopyCount(WCHAR* buf, size_t count, const std::u16string& s) {
    return Counted(buf, count, s);
}
int CopySecureCount(char* buf, size_t size, size_t count, const std::string& s) {
    return SecureCounted(buf, size, count, s);
}
int CopySecureCount(WCHAR* buf, size_t size, size_t count, const std::u16string& s) {
    return SecureCounted(buf, size, count, s);
}

} // namespace qx

// ---- lengths, copies, concatenation ---------------------------------------------------

size_t _tcslen(const WCHAR* s) {
    return s ? Len(s) : 0;
}
size_t _tcsnlen(const WCHAR* s, size_t max) {
    size_t n = 0;
    if (s)
        while (n < max && s[n])
            ++n;
    return n;
}
WCHAR* _tcscpy(WCHAR* dst, const WCHAR* src) {
    std::memmove(dst, src, (Len(src) + 1) * sizeof(WCHAR));
    return dst;
}
// Pads with zeros up to n, but adds no terminator when src has n or more characters.
WCHAR* _tcsncpy(WCHAR* dst, const WCHAR* src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    for (; i < n; ++i)
        dst[i] = 0;
    return dst;
}
WCHAR* _tcscat(WCHAR* dst, const WCHAR* src) {
    _tcscpy(dst + Len(dst), src);
    return dst;
}
WCHAR* _tcsncat(WCHAR* dst, const WCHAR* src, size_t n) {
    WCHAR* p = dst + Len(dst);
    size_t i = 0;
    for (; i < n && src[i]; ++i)
        p[i] = src[i];
    // The terminator comes on top of n, so dst needs room for its old text, up to n more
    // characters and this one.
    p[i] = 0;
    return dst;
}
errno_t _tcscpy_s(WCHAR* dst, size_t size, const WCHAR* src) {
    // One below SIZE_MAX, the value MSVC gives _TRUNCATE: there is in effect no count, yet text
    // that is too long fails with ERANGE instead of being cut.
    return CopyS(dst, size, src, SIZE_MAX - 1);
}
errno_t _tcsncpy_s(WCHAR* dst, size_t size, const WCHAR* src, size_t count) {
    return CopyS(dst, size, src, count);
}
errno_t _tcscat_s(WCHAR* dst, size_t size, const WCHAR* src) {
    return CatS(dst, size, src, SIZE_MAX - 1);
}
errno_t _tcsncat_s(WCHAR* dst, size_t size, const WCHAR* src, size_t count) {
    return CatS(dst, size, src, count);
}
errno_t strcpy_s(char* dst, size_t size, const char* src) {
    return CopyS(dst, size, src, SIZE_MAX - 1);
}
errno_t strncpy_s(char* dst, size_t size, const char* src, size_t count) {
    return CopyS(dst, size, src, count);
}
errno_t strcat_s(char* dst, size_t size, const char* src) {
    return CatS(dst, size, src, SIZE_MAX - 1);
}
errno_t strncat_s(char* dst, size_t size, const char* src, size_t count) {
    return CatS(dst, size, src, count);
}

// The copy comes from malloc and belongs to the caller, who releases it with free. Null comes back
// for a null s or when memory runs out.
WCHAR* _tcsdup(const WCHAR* s) {
    if (!s) return nullptr;
    size_t n = (Len(s) + 1) * sizeof(WCHAR);
    auto* p = static_cast<WCHAR*>(std::malloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
}
char* _strdup(const char* s) {
    if (!s) return nullptr;
    size_t n = std::strlen(s) + 1;
    auto* p = static_cast<char*>(std::malloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
}

// ---- comparison -------------------------------------------------------------------------

int _tcscmp(const WCHAR* a, const WCHAR* b) {
    return Compare(a, b, SIZE_MAX, [](WCHAR c) { return c; });
}
int _tcsncmp(const WCHAR* a, const WCHAR* b, size_t n) {
    return Compare(a, b, n, [](WCHAR c) { return c; });
}
int _tcsicmp(const WCHAR* a, const WCHAR* b) {
    // Folds ASCII only: 0xC9 and 0xE9 differ here but are equal to lstrcmpiW.
    return Compare(a, b, SIZE_MAX, AsciiLower);
}
int _tcsnicmp(const WCHAR* a, const WCHAR* b, size_t n) {
    return Compare(a, b, n, AsciiLower);
}
int _tcscoll(const WCHAR* a, const WCHAR* b) {
    // Collation is plain code unit order, independent of the locale.
    return _tcscmp(a, b);
}
int _tcsicoll(const WCHAR* a, const WCHAR* b) {
    return _tcsicmp(a, b);
}
int _stricmp(const char* a, const char* b) {
    return Compare(a, b, SIZE_MAX, AsciiLowerA);
}
int _strnicmp(const char* a, const char* b, size_t n) {
    return Compare(a, b, n, AsciiLowerA);
}

// ---- searching ----------------------------------------------------------------------------

WCHAR* _tcschr(const WCHAR* s, WCHAR c) {
    for (;; ++s) {
        // Tested before the end check, so searching for 0 returns the terminator's position.
        if (*s == c) return const_cast<WCHAR*>(s);
        if (!*s) return nullptr;
    }
}
WCHAR* _tcsrchr(const WCHAR* s, WCHAR c) {
    const WCHAR* found = nullptr;
    for (;; ++s) {
        if (*s == c) found = s;
        if (!*s) return const_cast<WCHAR*>(found);
    }
}
WCHAR* _tcsstr(const WCHAR* s, const WCHAR* sub) {
    size_t n = Len(sub);
    // An empty sub matches at the start. The loop could not find it, as its first character is the
    // terminator.
    if (n == 0) return const_cast<WCHAR*>(s);
    for (; *s; ++s)
        if (*s == *sub && std::memcmp(s, sub, n * sizeof(WCHAR)) == 0) return const_cast<WCHAR*>(s);
    return nullptr;
}
size_t _tcsspn(const WCHAR* s, const WCHAR* set) {
    size_t n = 0;
    // The end test has to come first: _tcschr finds the terminator in every set, so the scan would
    // otherwise run past the end of s.
    while (s[n] && _tcschr(set, s[n]))
        ++n;
    return n;
}
size_t _tcscspn(const WCHAR* s, const WCHAR* set) {
    size_t n = 0;
    while (s[n] && !_tcschr(set, s[n]))
        ++n;
    return n;
}
WCHAR* _tcspbrk(const WCHAR* s, const WCHAR* set) {
    s += _tcscspn(s, set);
    return *s ? const_cast<WCHAR*>(s) : nullptr;
}
WCHAR* _tcstok(WCHAR* s, const WCHAR* delim) {
    return Tokenize(s, delim, &t_tokenNext);
}
WCHAR* _tcstok_s(WCHAR* s, const WCHAR* delim, WCHAR** context) {
    return Tokenize(s, delim, context);
}
char* strtok_s(char* s, const char* delim, char** context) {
    return Tokenize(s, delim, context);
}

// ---- in-place changes -------------------------------------------------------------------

namespace {
template <class C, class F> C* MapInPlace(C* s, F f) {
    if (s)
        for (C* p = s; *p; ++p)
            *p = f(*p);
    return s;
}
// Makes sure a terminator lies within size before it changes anything, so "abc" needs a size of at
// least 4. Without one the string is emptied and EINVAL returned.
template <class C, class F> errno_t MapInPlaceS(C* s, size_t size, F f) {
    if (!s) return EINVAL;
    size_t n = 0;
    while (n < size && s[n])
        ++n;
    if (n == size) {
        if (size) s[0] = 0;
        return EINVAL;
    }
    MapInPlace(s, f);
    return 0;
}
template <class C> C* Reverse(C* s) {
    if (!s) return s;
    size_t n = Len(s);
    for (size_t i = 0; i < n / 2; ++i)
        std::swap(s[i], s[n - 1 - i]);
    return s;
}
} // namespace

WCHAR* _tcsupr(WCHAR* s) {
    return MapInPlace(s, AsciiUpper);
}
WCHAR* _tcslwr(WCHAR* s) {
    return MapInPlace(s, AsciiLower);
}
WCHAR* _tcsrev(WCHAR* s) {
    return Reverse(s);
}
errno_t _tcsupr_s(WCHAR* s, size_t size) {
    return MapInPlaceS(s, size, AsciiUpper);
}
errno_t _tcslwr_s(WCHAR* s, size_t size) {
    return MapInPlaceS(s, size, AsciiLower);
}
char* _strupr(char* s) {
    return MapInPlace(s, AsciiUpperA);
}
char* _strlwr(char* s) {
    return MapInPlace(s, AsciiLowerA);
}
char* _strrev(char* s) {
    return Reverse(s);
}
errno_t _strupr_s(char* s, size_t size) {
    return MapInPlaceS(s, size, AsciiUpperA);
}
errno_t _strlwr_s(char* s, size_t size) {
    return MapInPlaceS(s, size, AsciiLowerA);
}
WCHAR* _tcsset(WCHAR* s, WCHAR c) {
    return MapInPlace(s, [c](WCHAR) { return c; });
}
WCHAR* _tcsnset(WCHAR* s, WCHAR c, size_t n) {
    // Stops at the terminator or after n characters. Unlike _tcsset it has no null check, so s
    // must be valid.
    for (size_t i = 0; i < n && s[i]; ++i)
        s[i] = c;
    return s;
}

// ---- numbers from text ---------------------------------------------------------------------

int _ttoi(const WCHAR* s) {
    // Clamps rather than wraps: "99999999999" gives 2147483647. A null string or text without
    // digits gives 0.
    return ToSigned<int32_t>(s, static_cast<WCHAR**>(nullptr), 10);
}
LONG _ttol(const WCHAR* s) {
    return ToSigned<int32_t>(s, static_cast<WCHAR**>(nullptr), 10);
}
__int64 _ttoi64(const WCHAR* s) {
    return ToSigned<int64_t>(s, static_cast<WCHAR**>(nullptr), 10);
}
double _ttof(const WCHAR* s) {
    return ToDouble(s, static_cast<WCHAR**>(nullptr));
}
LONG _tcstol(const WCHAR* s, WCHAR** end, int base) {
    // LONG is 32 bits on Windows, so the result is limited to that range even where the platform's
    // own long is wider.
    return ToSigned<int32_t>(s, end, base);
}
ULONG _tcstoul(const WCHAR* s, WCHAR** end, int base) {
    return ToUnsigned<uint32_t>(s, end, base);
}
__int64 _tcstoi64(const WCHAR* s, WCHAR** end, int base) {
    return ToSigned<int64_t>(s, end, base);
}
UINT64 _tcstoui64(const WCHAR* s, WCHAR** end, int base) {
    return ToUnsigned<uint64_t>(s, end, base);
}
double _tcstod(const WCHAR* s, WCHAR** end) {
    return ToDouble(s, end);
}
__int64 _atoi64(const char* s) {
    return ToSigned<int64_t>(s, static_cast<char**>(nullptr), 10);
}
__int64 _strtoi64(const char* s, char** end, int base) {
    return ToSigned<int64_t>(s, end, base);
}
UINT64 _strtoui64(const char* s, char** end, int base) {
    return ToUnsigned<uint64_t>(s, end, base);
}

// ---- numbers to text -----------------------------------------------------------------------

WCHAR* _itot(int v, WCHAR* buf, int radix) {
    // The cast to uint32_t keeps a negative int at 32 bits: -1 in radix 16 is "ffffffff", not
    // sixteen f's.
    return IntToText(v, uint32_t(v), buf, radix);
}
WCHAR* _ltot(LONG v, WCHAR* buf, int radix) {
    return IntToText(v, uint32_t(v), buf, radix);
}
WCHAR* _ultot(ULONG v, WCHAR* buf, int radix) {
    // A value of 0 keeps the sign branch out of play, so 4294967295 is shown as such in radix 10
    // and not as -1.
    return IntToText(0, v, buf, radix);
}
WCHAR* _i64tot(__int64 v, WCHAR* buf, int radix) {
    return IntToText(v, uint64_t(v), buf, radix);
}
WCHAR* _ui64tot(UINT64 v, WCHAR* buf, int radix) {
    return IntToText(0, v, buf, radix);
}
errno_t _itot_s(int v, WCHAR* buf, size_t size, int radix) {
    return IntToTextS(v, uint32_t(v), buf, size, radix);
}
errno_t _ltot_s(LONG v, WCHAR* buf, size_t size, int radix) {
    return IntToTextS(v, uint32_t(v), buf, size, radix);
}
errno_t _ultot_s(ULONG v, WCHAR* buf, size_t size, int radix) {
    return IntToTextS(0, v, buf, size, radix);
}
errno_t _i64tot_s(__int64 v, WCHAR* buf, size_t size, int radix) {
    return IntToTextS(v, uint64_t(v), buf, size, radix);
}
errno_t _ui64tot_s(UINT64 v, WCHAR* buf, size_t size, int radix) {
    return IntToTextS(0, v, buf, size, radix);
}
char* _itoa(int v, char* buf, int radix) {
    return IntToText(v, uint32_t(v), buf, radix);
}
char* _ltoa(LONG v, char* buf, int radix) {
    return IntToText(v, uint32_t(v), buf, radix);
}
char* _ultoa(ULONG v, char* buf, int radix) {
    return IntToText(0, v, buf, radix);
}
char* _i64toa(__int64 v, char* buf, int radix) {
    return IntToText(v, uint64_t(v), buf, radix);
}
char* _ui64toa(UINT64 v, char* buf, int radix) {
    return IntToText(0, v, buf, radix);
}
errno_t _itoa_s(int v, char* buf, size_t size, int radix) {
    return IntToTextS(v, uint32_t(v), buf, size, radix);
}
errno_t _i64toa_s(__int64 v, char* buf, size_t size, int radix) {
    return IntToTextS(v, uint64_t(v), buf, size, radix);
}

// ---- character classes ---------------------------------------------------------------------

int _istdigit(WCHAR c) {
    return c >= '0' && c <= '9';
}
int _istxdigit(WCHAR c) {
    return DigitValue(c) < 16;
}
int _istspace(WCHAR c) {
    return IsSpaceChar(c);
}
int _istalpha(WCHAR c) {
    return qx::IsLetterW(c);
}
int _istalnum(WCHAR c) {
    return _istdigit(c) || qx::IsLetterW(c);
}
int _istcntrl(WCHAR c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}
int _istprint(WCHAR c) {
    // Half of a surrogate pair is no character by itself, so neither half counts as printable.
    return !_istcntrl(c) && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFF;
}
int _istpunct(WCHAR c) {
    // Defined by what is left over: printable, but neither a space, a no-break space, a digit nor
    // a letter by IsLetterW.
    return _istprint(c) && c != ' ' && !_istalnum(c) && c != 0xA0;
}
int _istupper(WCHAR c) {
    return qx::LowerW(c) != c;
}
int _istlower(WCHAR c) {
    // 0xDF, the German sharp s, is lower case, yet UpperW has no single capital for it, so it is
    // named here.
    return qx::UpperW(c) != c || c == 0xDF;
}
WCHAR _totupper(WCHAR c) {
    // Narrower than _istlower: 0xE9 counts as lower case there but is returned unchanged here.
    return AsciiUpper(c);
}
WCHAR _totlower(WCHAR c) {
    return AsciiLower(c);
}

// ---- USER string routines --------------------------------------------------------------------

namespace {
// Word order: compare with case folded; on a tie the first difference in case
// decides, lower case first.
int WordCompare(const WCHAR* a, const WCHAR* b, bool ignoreCase) {
    // Null compares like an empty string, so it equals u"" and sorts before other text.
    if (!a) a = u"";
    if (!b) b = u"";
    int folded = Compare(a, b, SIZE_MAX, qx::LowerW);
    if (folded || ignoreCase) return folded;
    // The folded texts match, so both strings have the same length and the loop cannot run past
    // either. For "abc" and "ABC" the first difference is 'a', already lower case, so the result
    // is -1.
    for (size_t i = 0; a[i] || b[i]; ++i) {
        if (a[i] != b[i]) return qx::LowerW(a[i]) == a[i] ? -1 : 1;
    }
    return 0;
}
} // namespace

extern "C" {
int WINAPI lstrlenW(LPCWSTR s) {
    return s ? int(Len(s)) : 0;
}
int WINAPI lstrlenA(LPCSTR s) {
    return s ? int(std::strlen(s)) : 0;
}
LPWSTR WINAPI lstrcpyW(LPWSTR dst, LPCWSTR src) {
    return dst && src ? _tcscpy(dst, src) : nullptr;
}
LPSTR WINAPI lstrcpyA(LPSTR dst, LPCSTR src) {
    if (!dst || !src) return nullptr;
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}
LPWSTR WINAPI lstrcpynW(LPWSTR dst, LPCWSTR src, int max) {
    if (!dst || !src) return nullptr;
    // No room even for a terminator, so dst is returned untouched.
    if (max <= 0) return dst;
    // max includes the terminator: with max 4, "abcdef" becomes "abc".
    int i = 0;
    for (; i < max - 1 && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}
LPSTR WINAPI lstrcpynA(LPSTR dst, LPCSTR src, int max) {
    if (!dst || !src) return nullptr;
    if (max <= 0) return dst;
    int i = 0;
    for (; i < max - 1 && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}
LPWSTR WINAPI lstrcatW(LPWSTR dst, LPCWSTR src) {
    return dst && src ? _tcscat(dst, src) : nullptr;
}
LPSTR WINAPI lstrcatA(LPSTR dst, LPCSTR src) {
    if (!dst || !src) return nullptr;
    std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
    return dst;
}
int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) {
    return WordCompare(a, b, false);
}
int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    return WordCompare(a, b, true);
}
int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
    // Both converted strings are temporaries that live until the end of this statement, long
    // enough for the comparison to use their buffers.
    return WordCompare(qx::FromAnsi(a ? a : "").c_str(), qx::FromAnsi(b ? b : "").c_str(), false);
}
int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
    return WordCompare(qx::FromAnsi(a ? a : "").c_str(), qx::FromAnsi(b ? b : "").c_str(), true);
}

LPWSTR WINAPI CharUpperW(LPWSTR s) {
    // A pointer value that fits in the low 16 bits is a single character passed by value, and the
    // result is returned the same way. Null falls under this too and comes back as null.
    if (IS_INTRESOURCE(s)) return reinterpret_cast<LPWSTR>(uintptr_t(qx::UpperW(WCHAR(uintptr_t(s)))));
    return MapInPlace(s, qx::UpperW);
}
LPWSTR WINAPI CharLowerW(LPWSTR s) {
    if (IS_INTRESOURCE(s)) return reinterpret_cast<LPWSTR>(uintptr_t(qx::LowerW(WCHAR(uintptr_t(s)))));
    return MapInPlace(s, qx::LowerW);
}
LPSTR WINAPI CharUpperA(LPSTR s) {
    // As in CharUpperW, but the character is one byte. The cast to unsigned char stops a byte of
    // 0x80 or above from being sign-extended in the returned pointer value.
    if (IS_INTRESOURCE(s))
        return reinterpret_cast<LPSTR>(
            uintptr_t(static_cast<unsigned char>(qx::UpperAnsi(char(uintptr_t(s))))));
    return MapInPlace(s, qx::UpperAnsi);
}
LPSTR WINAPI CharLowerA(LPSTR s) {
    if (IS_INTRESOURCE(s))
        return reinterpret_cast<LPSTR>(
            uintptr_t(static_cast<unsigned char>(qx::LowerAnsi(char(uintptr_t(s))))));
    return MapInPlace(s, qx::LowerAnsi);
}
// The count alone sets the end: a zero inside the buffer does not stop the loop, and the text
// needs no terminator.
DWORD WINAPI CharUpperBuffW(LPWSTR s, DWORD n) {
    if (!s) return 0;
    for (DWORD i = 0; i < n; ++i)
        s[i] = qx::UpperW(s[i]);
    return n;
}
DWORD WINAPI CharLowerBuffW(LPWSTR s, DWORD n) {
    if (!s) return 0;
    for (DWORD i = 0; i < n; ++i)
        s[i] = qx::LowerW(s[i]);
    return n;
}
BOOL WINAPI IsCharAlphaW(WCHAR c) {
    return qx::IsLetterW(c);
}
BOOL WINAPI IsCharAlphaNumericW(WCHAR c) {
    return qx::IsLetterW(c) || (c >= '0' && c <= '9');
}
BOOL WINAPI IsCharUpperW(WCHAR c) {
    return qx::LowerW(c) != c;
}
BOOL WINAPI IsCharLowerW(WCHAR c) {
    return qx::UpperW(c) != c || c == 0xDF;
}
LPWSTR WINAPI CharNextW(LPCWSTR p) {
    // Stays on the terminator, so a loop that keeps calling this cannot leave the string. It moves
    // by one WCHAR, so a surrogate pair takes two steps.
    return const_cast<LPWSTR>(p && *p ? p + 1 : p);
}
LPWSTR WINAPI CharPrevW(LPCWSTR start, LPCWSTR p) {
    // Never goes back beyond start.
    return const_cast<LPWSTR>(p > start ? p - 1 : start);
}
LPSTR WINAPI CharNextA(LPCSTR p) {
    // Moves by one byte, whatever the code page.
    return const_cast<LPSTR>(p && *p ? p + 1 : p);
}
LPSTR WINAPI CharPrevA(LPCSTR start, LPCSTR p) {
    return const_cast<LPSTR>(p > start ? p - 1 : start);
}
}
