/*
 * Checks the string and number routines of the C runtime and of the Windows API, in wide and
 * narrow forms. U8 turns wide results into UTF-8 so that they are compared by content, and VPrint
 * and VWsprintf wrap the forms that take a va_list. The tests do not depend on each other, but
 * inside one the buffers are reused: several checks start from the text that the previous call
 * left, so their order matters.
 */
#include <windows.h>
#include <tchar.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string U8(const WCHAR* s) {
    return qx::ToUtf8(s);
}

TEST(TString, SecureCopiesEmptyTheDestinationOnOverflow) {
    char b[5];
    EXPECT_EQ(strcpy_s(b, "abcd"), 0);
    EXPECT_STREQ(b, "abcd");
    // Five characters and the NUL need 6 places of 5: the copy fails and leaves an empty string
    // instead of a cut one.
    EXPECT_EQ(strcpy_s(b, "abcde"), ERANGE);
    EXPECT_STREQ(b, "");
    EXPECT_EQ(strcpy_s(b, sizeof b, nullptr), EINVAL);
    EXPECT_EQ(strcpy_s(nullptr, 5, "a"), EINVAL);
    EXPECT_EQ(strncpy_s(b, "abcdef", 3), 0);
    EXPECT_STREQ(b, "abc");
    // _TRUNCATE asks for as much as fits, here four characters, and reports the cut with STRUNCATE
    // instead of emptying the buffer.
    EXPECT_EQ(strncpy_s(b, "abcdef", _TRUNCATE), STRUNCATE);
    EXPECT_STREQ(b, "abcd");
    EXPECT_EQ(strcat_s(b, "e"), ERANGE);
    EXPECT_STREQ(b, "");
    // Relies on the failed append before it having emptied b.
    EXPECT_EQ(strcat_s(b, "ab"), 0);
    EXPECT_EQ(strcat_s(b, "cd"), 0);
    EXPECT_STREQ(b, "abcd");
    // With no NUL within its 3 places the destination is not a string, so the answer is EINVAL
    // rather than ERANGE.
    char unterminated[3] = {'x', 'y', 'z'};
    EXPECT_EQ(strcat_s(unterminated, "a"), EINVAL);

    WCHAR w[4];
    EXPECT_EQ(_tcscpy_s(w, u"abc"), 0);
    EXPECT_EQ(_tcscat_s(w, u"d"), ERANGE);
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(_tcsncpy_s(w, _countof(w), u"xyz123", 2), 0);
    EXPECT_EQ(_tcsncat_s(w, u"123", 1), 0);
    EXPECT_EQ(U8(w), "xy1");
}

TEST(TString, PrintfFamilies) {
    WCHAR w[8];
    EXPECT_EQ(_stprintf_s(w, _T("%d-%s"), 12, _T("ab")), 5);
    EXPECT_EQ(U8(w), "12-ab");
    errno = 0;
    EXPECT_EQ(_stprintf_s(w, _T("%s"), _T("12345678")), -1); // 8 + NUL does not fit
    EXPECT_EQ(w[0], 0);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(swprintf_s(w, 8, _T("%x"), 255), 2);

    // _snprintf: an exact fit has no terminator; a longer text gives -1.
    char b[6];
    // The filling shows which places a call wrote: after the exact fit the fifth one is still '#'.
    std::memset(b, '#', sizeof b);
    EXPECT_EQ(_snprintf(b, 4, "%d", 1234), 4);
    EXPECT_EQ(std::string(b, 5), "1234#");
    EXPECT_EQ(_snprintf(b, 4, "%d", 12345), -1);
    EXPECT_EQ(_snprintf(b, 6, "%d", 12), 2);
    EXPECT_STREQ(b, "12");
    // No buffer and a count of 0 ask for the length needed.
    EXPECT_EQ(_snprintf(nullptr, 0, "%d-%s", 1234, "abc"), 8);
    EXPECT_EQ(_snwprintf(nullptr, 0, _T("%5d"), 1), 5);
    errno = 0;
    EXPECT_EQ(_snprintf(nullptr, 4, "%d", 1), -1);
    EXPECT_EQ(errno, EINVAL);

    // _snprintf_s: cut to count, or everything that fits with _TRUNCATE.
    EXPECT_EQ(_snprintf_s(b, 3, "%s", "abcdef"), -1);
    EXPECT_STREQ(b, "abc");
    EXPECT_EQ(_snprintf_s(b, _TRUNCATE, "%s", "abcdefgh"), -1);
    EXPECT_STREQ(b, "abcde");
    EXPECT_EQ(_snprintf_s(b, _TRUNCATE, "%s", "abc"), 3);
    EXPECT_EQ(_snprintf_s(b, 10, "%s", "abcdefgh"), -1); // count beyond the buffer: empties it
    EXPECT_STREQ(b, "");
    EXPECT_EQ(_sntprintf_s(w, _TRUNCATE, _T("%d"), 123456789), -1);
    EXPECT_EQ(U8(w), "1234567");
    EXPECT_EQ(sprintf_s(b, "%I64d", INT64_C(-5)), 2);
    EXPECT_STREQ(b, "-5");

    // _stprintf into a real array never runs past it.
    WCHAR small[4];
    EXPECT_EQ(_stprintf(small, _T("%s"), _T("abcdef")), 3);
    EXPECT_EQ(U8(small), "abc");
    std::vector<WCHAR> heap(16);
    // 2.25 lies exactly halfway, and the runtime rounds it away from zero, to 2.3; the zeros pad
    // it to width 5.
    EXPECT_EQ(_stprintf(heap.data(), _T("%05.1f"), 2.25), 5);
    EXPECT_EQ(U8(heap.data()), "002.3");
    EXPECT_EQ(_sctprintf(_T("%10d"), 1), 10);

    // wsprintf: no floating point, at most 1024 characters with the NUL.
    std::vector<WCHAR> big(2048);
    // %f is no conversion for wsprintf: it prints f and takes no argument, so 7 goes to %d.
    EXPECT_EQ(wsprintf(big.data(), _T("%f|%d"), 7), 3);
    EXPECT_EQ(U8(big.data()), "f|7");
    EXPECT_EQ(wsprintf(big.data(), _T("%2000d"), 1), 1023);
    EXPECT_EQ(qx::U16Len(big.data()), 1023u);
    // wsprintf's own rules against the runtime's, through both routines.
    EXPECT_EQ(wsprintf(big.data(), _T("%.0d|%#x|[%lc%hc]"), 0, 0, 0, 0), 8);
    EXPECT_EQ(U8(big.data()), "0|0x0|[]");
    char narrow[32];
    EXPECT_EQ(wsprintfA(narrow, "%.0d|%#x|[%hc]", 0, 0, 0), 8);
    EXPECT_STREQ(narrow, "0|0x0|[]");
    EXPECT_EQ(_stprintf(big.data(), _T("%.0d|%#x"), 0, 0), 2);
    EXPECT_EQ(U8(big.data()), "|0");
}

// size is the buffer's capacity in characters. A text that is too long is cut to size - 1
// characters and gives -1; with size 4, abcdef becomes abc.
int VPrint(WCHAR* buf, size_t size, const WCHAR* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = _vsntprintf_s(buf, size, _TRUNCATE, fmt, ap);
    va_end(ap);
    return n;
}

int VWsprintf(WCHAR* buf, const WCHAR* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int n = wvsprintf(buf, fmt, ap);
    va_end(ap);
    return n;
}

TEST(TString, VaListForms) {
    WCHAR w[16];
    EXPECT_EQ(VPrint(w, 16, _T("%s/%hs/%u"), _T("w"), "n", 7u), 5);
    EXPECT_EQ(U8(w), "w/n/7");
    EXPECT_EQ(VPrint(w, 4, _T("%s"), _T("abcdef")), -1);
    EXPECT_EQ(U8(w), "abc");
    EXPECT_EQ(VWsprintf(w, _T("%e%d"), 5), 2); // %e is no conversion: 5 goes to %d
    EXPECT_EQ(U8(w), "e5");
}

TEST(TString, NumbersFromText) {
    WCHAR* end = nullptr;
    const WCHAR* s = _T("  -0x1Fzz");
    EXPECT_EQ(_tcstol(s, &end, 16), -31);
    // Two blanks, the sign, 0x and 1F make seven characters; the number stops before zz.
    EXPECT_EQ(end, s + 7);
    // Radix 0 reads the radix from the prefix: 0x means 16, and a leading 0 means 8, so 017 is 15.
    EXPECT_EQ(_tcstol(s, &end, 0), -31);
    const WCHAR* octal = _T("017");
    EXPECT_EQ(_tcstol(octal, &end, 0), 15);
    const WCHAR* none = _T("  +x");
    EXPECT_EQ(_tcstol(none, &end, 10), 0);
    EXPECT_EQ(end, none); // no digits: end is the start
    errno = 0;
    EXPECT_EQ(_tcstol(_T("99999999999"), nullptr, 10), LONG(INT32_MAX)); // long is 32-bit
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(_tcstol(_T("-2147483648"), nullptr, 10), LONG(INT32_MIN));
    // A minus sign wraps an unsigned result round, so -1 is the highest value; the next input is
    // one too large and is clamped to the same value.
    EXPECT_EQ(_tcstoul(_T("-1"), nullptr, 10), 0xFFFFFFFFu);
    EXPECT_EQ(_tcstoul(_T("4294967296"), nullptr, 10), 0xFFFFFFFFu);
    EXPECT_EQ(_tcstoui64(_T("ffffffffffffffff"), nullptr, 16), UINT64_MAX);
    EXPECT_EQ(_tcstoi64(_T("-9223372036854775809"), nullptr, 10), INT64_MIN);

    EXPECT_EQ(_ttoi(_T(" 42abc")), 42);
    EXPECT_EQ(_ttoi(_T("-12")), -12);
    EXPECT_EQ(_ttoi(_T("3000000000")), INT_MAX);
    EXPECT_EQ(_ttoi(_T("x")), 0);
    EXPECT_EQ(_ttoi64(_T("5000000000")), INT64_C(5000000000));
    EXPECT_EQ(_atoi64("-5000000000"), INT64_C(-5000000000));

    const WCHAR* d = _T(" -1.5e3 m");
    EXPECT_DOUBLE_EQ(_tcstod(d, &end), -1500.0);
    EXPECT_EQ(end, d + 7);
    EXPECT_DOUBLE_EQ(_ttof(_T("+.25")), 0.25);
    // Unlike strtod of C99, this takes inf for no number.
    EXPECT_DOUBLE_EQ(_tcstod(_T("inf"), &end), 0.0);
    errno = 0;
    EXPECT_EQ(_tcstod(_T("1e999"), nullptr), HUGE_VAL);
    EXPECT_EQ(errno, ERANGE);
}

TEST(TString, NumbersToText) {
    WCHAR w[40];
    EXPECT_EQ(U8(_itot(-255, w, 10)), "-255");
    EXPECT_EQ(U8(_itot(-1, w, 16)), "ffffffff"); // the bits in other radices
    EXPECT_EQ(U8(_ltot(8, w, 2)), "1000");
    EXPECT_EQ(U8(_ultot(0xFFFFFFFFu, w, 10)), "4294967295");
    EXPECT_EQ(U8(_i64tot(INT64_MIN, w, 10)), "-9223372036854775808");
    EXPECT_EQ(U8(_ui64tot(UINT64_MAX, w, 36)), "3w5e11264sgsf");
    char b[4];
    EXPECT_EQ(_itoa_s(123, b, 10), 0);
    EXPECT_STREQ(b, "123");
    EXPECT_EQ(_itoa_s(-123, b, 10), ERANGE);
    EXPECT_STREQ(b, "");
    EXPECT_EQ(_itot_s(5, w, 40, 1), EINVAL);
    EXPECT_STREQ(_itoa(-7, b, 10), "-7");
}

TEST(TString, CaseAndComparison) {
    WCHAR w[16];
    _tcscpy(w, _T("ab\u00e9\u0434Z"));
    EXPECT_EQ(U8(_tcsupr(w)), "AB\xC3\xA9\xD0\xB4Z"); // C runtime: a-z only
    _tcscpy(w, _T("ab\u00e9\u0434\u00ffZ"));
    EXPECT_EQ(U8(CharUpper(w)), "AB\xC3\x89\xD0\x94\xC5\xB8Z"); // USER: Latin-1, Cyrillic, y-diaeresis
    EXPECT_EQ(U8(CharLower(w)), "ab\xC3\xA9\xD0\xB4\xC3\xBFz");
    // A pointer value that fits in 16 bits is taken as a single character, which comes back in the
    // same form.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpper(reinterpret_cast<LPWSTR>(uintptr_t(0xE9)))), 0xC9u);
    char a[8] = "\x9a\xe9x";
    EXPECT_STREQ(CharUpperA(a), "\x8a\xc9X"); // 1252: s-caron has an upper case

    EXPECT_EQ(_tcsicmp(_T("HeLLo"), _T("hello")), 0);
    EXPECT_NE(_tcsicmp(_T("\u00e9"), _T("\u00c9")), 0);
    EXPECT_LT(_tcsicmp(_T("abc"), _T("ABD")), 0);
    EXPECT_EQ(_tcsnicmp(_T("abcX"), _T("ABCy"), 3), 0);
    EXPECT_LT(_tcscmp(_T("B"), _T("a")), 0); // ordinal
    EXPECT_GT(_tcscmp(_T("\u00e9"), _T("z")), 0);
    EXPECT_LT(_tcsncmp(_T("ab"), _T("abc"), 3), 0);
    EXPECT_EQ(_stricmp("ABC", "abc"), 0);
    EXPECT_GT(_strnicmp("abd", "ABC", 3), 0);

    // lstrcmp: case-insensitive order first, lower case before upper case on a tie.
    EXPECT_LT(lstrcmp(_T("a"), _T("B")), 0);
    EXPECT_LT(lstrcmp(_T("a"), _T("A")), 0);
    EXPECT_GT(lstrcmp(_T("Ab"), _T("ab")), 0);
    EXPECT_EQ(lstrcmpi(_T("\u00e9T\u00e9"), _T("\u00c9t\u00c9")), 0);
    EXPECT_EQ(lstrcmpA("abc", "abc"), 0);

    EXPECT_TRUE(IsCharAlpha(u'\u00e9'));
    EXPECT_FALSE(IsCharAlpha(u'1'));
    EXPECT_TRUE(IsCharAlphaNumeric(u'1'));
    EXPECT_TRUE(IsCharUpper(u'\u00c9'));
    EXPECT_TRUE(IsCharLower(u'\u00df'));
    EXPECT_EQ(_totupper(u'a'), u'A');
    // The runtime's upper-casing leaves letters beyond ASCII alone, although _istalpha counts this
    // one as a letter.
    EXPECT_EQ(_totupper(u'\u00e9'), u'\u00e9');
    EXPECT_TRUE(_istalpha(u'\u00e9') && !_istalpha(u'_'));
    EXPECT_TRUE(_istdigit(u'7') && !_istdigit(u'a') && _istxdigit(u'F') && !_istxdigit(u'g'));
    EXPECT_TRUE(_istspace(u'\t') && !_istspace(u'x') && _istprint(u' ') && !_istprint(u'\n'));
}

TEST(TString, SearchingAndTokens) {
    const WCHAR* s = _T("key=value; other");
    EXPECT_EQ(_tcschr(s, u'='), s + 3);
    EXPECT_EQ(_tcschr(s, 0), s + _tcslen(s));
    EXPECT_EQ(_tcsrchr(s, u'e'), s + 14);
    EXPECT_EQ(_tcsstr(s, _T("val")), s + 4);
    EXPECT_EQ(_tcsstr(s, _T("xyz")), nullptr);
    EXPECT_EQ(_tcsspn(s, _T("yek")), 3u);
    EXPECT_EQ(_tcscspn(s, _T(";=")), 3u);
    EXPECT_EQ(_tcspbrk(s, _T(" ;")), s + 9);

    WCHAR w[32];
    _tcscpy(w, _T(";;a;bb;;c;"));
    std::vector<std::string> tokens;
    // The position is kept between calls, so later ones pass null. The text itself is cut up,
    // which needs a writable buffer; runs of separators count as one and give no empty tokens.
    for (WCHAR* t = _tcstok(w, _T(";")); t; t = _tcstok(nullptr, _T(";")))
        tokens.push_back(U8(t));
    EXPECT_EQ(tokens, (std::vector<std::string>{"a", "bb", "c"}));
    char b[16] = "1 2";
    char* ctx = nullptr;
    EXPECT_STREQ(strtok_s(b, " ", &ctx), "1");
    EXPECT_STREQ(strtok_s(nullptr, " ", &ctx), "2");
    EXPECT_EQ(strtok_s(nullptr, " ", &ctx), nullptr);

    _tcscpy(w, _T("abc"));
    EXPECT_EQ(U8(_tcsrev(w)), "cba");
    WCHAR* dup = _tcsdup(w);
    EXPECT_EQ(U8(dup), "cba");
    // The duplicate comes from malloc and belongs to the caller.
    std::free(dup);
    EXPECT_EQ(lstrlen(nullptr), 0);
    // The length here includes the NUL, so 4 leaves room for three characters.
    EXPECT_EQ(U8(lstrcpyn(w, _T("abcdef"), 4)), "abc");
    EXPECT_EQ(U8(lstrcat(w, _T("!"))), "abc!");
    // Both stay put at the ends: w + 4 is the NUL of abc! and w the first character.
    EXPECT_EQ(CharNext(w + 4), w + 4);
    EXPECT_EQ(CharPrev(w, w), w);
}

} // namespace
