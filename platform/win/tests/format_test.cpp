#include "win/msvc_format.h"
#include "win/codepage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

// Formats through the typed path in both widths and checks both results.
#define EXPECT_FMT(expected, fmt, ...)                                                                       \
    do {                                                                                                     \
        EXPECT_EQ(qx::Format(fmt __VA_OPT__(, ) __VA_ARGS__), std::string(expected)) << "narrow " << fmt;    \
        EXPECT_EQ(qx::ToUtf8(qx::Format(u"" fmt __VA_OPT__(, ) __VA_ARGS__)), std::string(expected))         \
            << "wide " << fmt;                                                                               \
    } while (0)

std::string VaNarrow(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string out;
    qx::FormatAppendV(out, fmt, ap);
    va_end(ap);
    return out;
}

std::string VaWide(const char16_t* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::u16string out;
    qx::FormatAppendV(out, fmt, ap);
    va_end(ap);
    return qx::ToUtf8(out);
}

TEST(MsvcFormat, TextsOfTheSuite) {
    // Error rates: a signed count and a three-digit exponent.
    EXPECT_FMT("12 (5.86e-006)", "%d (%1.2e)", 12, 12 / 2048000.0);
    EXPECT_FMT("1024 (5.00e-004)", "%d (%1.2e)", 1024, 1024 / 2048000.0);
    EXPECT_FMT("-1 (4.29e+006)", "%d (%1.2e)", 0xFFFFFFFFu, 4294967295.0 / 1000);
    EXPECT_FMT("0 (0.00e+000)", "%d (%1.2e)", 0, 0.0);
    EXPECT_FMT("Version conflict in module [C:\\x\\QXDecode.dll]!\nApplication version: 0x3002C\nModule "
               "version: 0x3002D",
               "Version conflict in module [%s]!\nApplication version: 0x%5X\nModule version: 0x%5X",
               "C:\\x\\QXDecode.dll", 0x3002C, 0x3002D);
    EXPECT_FMT("  0x1F", "%6s", "0x1F");
    EXPECT_FMT("Version information: Driver(WDM) software [.46]\nThis application supports driver "
               "software[3.46] only!",
               "Version information: Driver(%s) software [%.d.%.2d]\nThis application supports driver "
               "software[%d.%.2d] only!",
               "WDM", 0, 46, 3, 46);
    EXPECT_FMT("1.2346E-003", "%#.4E", 0.00123456);
    EXPECT_FMT("1.0000E+000", "%#.4E", 1.0);
    EXPECT_FMT("05.03.2024 7:08", "%.02d.%.02d.%.04d %d:%.02d", 5, 3, 2024, 7, 8);
    EXPECT_FMT("41h ('A')", "%.2Xh ('%c')", 0x41, 'A');
    EXPECT_FMT("7    |12   |", "%-3u  |%-5u|", 7, 12);
    EXPECT_FMT("4294967295 kbit/s", "%lu kbit/s", 0xFFFFFFFFu);
    EXPECT_FMT("1099511627776 Byte", "%llu Byte", uint64_t(1) << 40);
    EXPECT_FMT("12.34 %/s", "%.2lf %s", 12.34, "%/s");
    EXPECT_FMT("0.12345 %", "%.5lf %s", 0.12345, "%");
    EXPECT_FMT("50 %", "%d %%", 50);
    EXPECT_FMT("00:1a:2b:3c:4d:5e", "%02x:%02x:%02x:%02x:%02x:%02x", 0, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e);
    EXPECT_FMT("[0x00A5]", "[0x%.04X]", 0xA5);
    EXPECT_FMT("V3.07.12 [05-09]", "V%d.%02d.%2d [%.2d-%.2d]", 3, 7, 12, 5, 9);
    EXPECT_FMT("    12.5", "   %5.01f", 12.5);
}

TEST(MsvcFormat, Integers) {
    EXPECT_FMT("+5| 5|-5", "%+d|% d|%+d", 5, 5, -5);
    EXPECT_FMT("00042|42   |  042", "%05d|%-5d|%5.3d", 42, 42, 42);
    EXPECT_FMT("  042", "%05.3d", 42); // '0' is ignored when a precision is given
    EXPECT_FMT("0|0X1F|010|0||0", "%#x|%#X|%#o|%#o|%#.0o|%#.1x", 0, 31, 8, 0, 0,
               0); // '#' marks nonzero values
    EXPECT_FMT("4294967295|ffffffff|37777777777", "%u|%x|%o", -1, -1, -1);
    // l is 32-bit, h 16-bit, hh 8-bit; I64, ll and I are 64-bit.
    EXPECT_FMT("-1|65535|4464|1|-1|255", "%ld|%hu|%hd|%hu|%hhd|%hhu", 0xFFFFFFFFu, -1, 70000, 65537, 255, -1);
    EXPECT_FMT("-9223372036854775808|18446744073709551615|FFFFFFFFFFFFFFFF", "%I64d|%llu|%IX",
               std::numeric_limits<int64_t>::min(), UINT64_MAX, UINT64_MAX);
    EXPECT_FMT("-2147483648|4294967295", "%I32d|%I32u", INT64_C(0x180000000), INT64_C(0x1FFFFFFFF));
    // A 64-bit value under %d shows its low 32 bits, as the 32-bit runtime would.
    EXPECT_FMT("5|-1", "%d|%i", INT64_C(0x100000005), UINT64_MAX);
    EXPECT_FMT("   42|42   |  3.142", "%*d|%-*d|%*.*f", 5, 42, -5, 42, 7, 3, 3.14159);
    EXPECT_FMT("|7", "%.0d|%.0d", 0, 7);
    EXPECT_FMT("1", "%d", true);
    EXPECT_FMT("0000000000ABCDEF", "%p", reinterpret_cast<void*>(uintptr_t(0xABCDEF)));
}

// The runtime's printf and wsprintf differ where their documentation says so.
TEST(MsvcFormat, WsprintfRulesDifferFromTheRuntime) {
    struct Case {
        const char* fmt;
        int value;
        std::string runtime;
        std::string wsprintf;
    } cases[] = {
        {"%#x", 0, "0", "0x0"},
        {"%#X", 31, "0X1F", "0X1F"},
        {"%.0d", 0, "", "0"}, // wsprintf: a precision of 0 means 1
        {"%.d", 0, "", "0"},
        {"%.0u|", 0, "|", "0|"},
        {"%.0x", 7, "7", "7"},
        {"%.3d", 7, "007", "007"},
        {"[%hc]", 0, std::string("[\0]", 3), "[]"}, // wsprintf ignores a character of value zero
        {"[%lc]", 0, std::string("[\0]", 3), "[]"},
        {"[%3lc]", 0, std::string("[  \0]", 5), "[]"},
        {"[%hc]", 'A', "[A]", "[A]"},
        {"%e|%d", 1, "1.000000e+000|0", "e|1"}, // no floating point in wsprintf
    };
    for (const Case& c : cases) {
        for (unsigned options : {unsigned(qx::kFormatDefault), unsigned(qx::kFormatWsprintf)}) {
            const std::string& expected = options ? c.wsprintf : c.runtime;
            const qx::FormatArg arg = qx::MakeFormatArg(c.value);
            std::string narrow;
            qx::FormatAppend(narrow, c.fmt, &arg, 1, options);
            EXPECT_EQ(narrow, expected) << c.fmt << " options " << options;
            std::u16string wide;
            qx::FormatAppend(wide, qx::FromAnsi(c.fmt).c_str(), &arg, 1, options);
            EXPECT_EQ(wide, qx::FromAnsi(expected)) << c.fmt << " options " << options;
        }
    }
}

TEST(MsvcFormat, FloatingPoint) {
    EXPECT_FMT("3.141593|3.14159|3.141593e+000", "%f|%g|%e", 3.14159265, 3.14159265, 3.14159265);
    EXPECT_FMT("1.5E+010|1.5e-005|0.0001|100000|1e+006", "%G|%g|%g|%g|%g", 1.5e10, 1.5e-5, 0.0001, 100000.0,
               1e6);
    EXPECT_FMT("1.00000|0|1.23457e+008", "%#g|%g|%g", 1.0, 0.0, 123456789.0);
    // Rounding is half up on the decimal digits (glibc rounds these ties to even).
    EXPECT_FMT("0.13|3|1|0.3|0.1", "%.2f|%.0f|%.0f|%.1f|%.1f", 0.125, 2.5, 0.5, 0.25, 0.05);
    EXPECT_FMT("1.000e+001|10|100.0", "%.3e|%.0f|%.1f", 9.9996, 9.5, 99.96);
    // Digits beyond the 17th are zeros.
    EXPECT_FMT("0.10000000000000001000", "%.20f", 0.1);
    // The 17 digits are themselves rounded half up from the exact value: a
    // value exactly halfway at the 18th digit rounds up (glibc: to even),
    // one just below it down.
    EXPECT_FMT("1000000000000000.3|100000000000000.13|1.0000000000000003e+015|152.52562901209293",
               "%.1f|%.2f|%.16e|%.14f", 1000000000000000.25, 100000000000000.125, 1000000000000000.25,
               152.52562901209293);
    EXPECT_FMT("1.000000e+300|1.000000e-310", "%e|%e", 1e300, 1e-310);
    EXPECT_FMT("100000000000000000000.000000", "%f", 1e20);
    EXPECT_FMT("-02.5|+2.50|  2.5|-0.0|-0.000000", "%05.1f|%+.2f|% 5.1f|%.1f|%f", -2.5, 2.5, 2.5, -0.04,
               -0.0);
    EXPECT_FMT("3.", "%#.0f", 3.0);
    EXPECT_FMT("0.000000", "%f", 0); // an integer given to %f is converted
}

TEST(MsvcFormat, InfinityAndNan) {
    const double inf = std::numeric_limits<double>::infinity();
    const double qnan = std::numeric_limits<double>::quiet_NaN();
    const double ind = -qnan; // the "indefinite" NaN that 0/0 gives on x86
    EXPECT_FMT("1.#INF00|-1.#INF00|-1.#IND00|1.#QNAN0", "%f|%f|%f|%f", inf, -inf, ind, qnan);
    EXPECT_FMT("1.#INF00e+000|1.#INF|-1.#IND", "%e|%g|%g", inf, inf, ind);
    // The pseudo digits are rounded like digits.
    EXPECT_FMT("1.#J|1.$|1|1.#IO|1.#R", "%.2f|%.1f|%.0f|%.3f|%.2f", inf, inf, inf, inf, qnan);
    EXPECT_FMT("  1.#INF00|+1.#INF00", "%10f|%+f", inf, inf);
#if defined(__x86_64__) || defined(__i386__)
    volatile double zero = 0.0;
    EXPECT_EQ(qx::Format("%f", zero / zero), "-1.#IND00"); // 0/0 at run time
#endif
}

TEST(MsvcFormat, StringsAndCharacters) {
    EXPECT_FMT("narrow|wide|wide", "%s|%s|%s", "narrow", std::u16string(u"wide"), u"wide");
    EXPECT_EQ(qx::Format("%s|%S|%ls|%ws", "a", u"b", u"c", u"\u00e9"), "a|b|c|\xe9"); // to 1252
    EXPECT_EQ(qx::Format(u"%s|%S|%hs", u"a", "b", "\xe9\x80"), u"a|b|\u00e9\u20ac");  // from 1252
    EXPECT_FMT("(null)|(nu|  (null)", "%s|%.3s|%8s", static_cast<const char*>(nullptr),
               static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr));
    EXPECT_FMT("   ab|ab   |abc|000ab", "%5s|%-5s|%.3s|%05s", "ab", "ab", "abcdef", "ab");
    EXPECT_FMT("x|  y|A", "%c|%3c|%C", 'x', u'y', 'A');
    EXPECT_EQ(qx::Format("%c|%lc", 0xE9, u'\u20ac'), "\xe9|\x80");
    EXPECT_EQ(qx::Format(u"%c|%hc", u'\u20ac', 0x80), u"\u20ac|\u20ac");
    // A number where a string is expected reads as a null string.
    EXPECT_FMT("(null) 7", "%s %d", 42, 7);
    EXPECT_FMT("ab", "%s", reinterpret_cast<const unsigned char*>("ab"));
}

TEST(MsvcFormat, OddFormats) {
    EXPECT_FMT("/s|[]|CC error ()|y", "%/s|[%]|CC error (%)|%y");
    EXPECT_FMT("50", "%d%", 50); // a lone % at the end prints nothing
    EXPECT_FMT("12", "%d%n%d", 1, static_cast<int*>(nullptr), 2);
    EXPECT_FMT("0 (null)", "%d %s"); // missing arguments read as zero
}

TEST(MsvcFormat, VaListReadsTheSizesTheFormatNames) {
    EXPECT_EQ(VaNarrow("%s|%S|%I64d|%d|%.2f|%c|%hd", "n", u"w", INT64_C(-5000000000), 7, 2.345, 'q', 70000),
              "n|w|-5000000000|7|2.35|q|4464");
    EXPECT_EQ(VaWide(u"%s|%S|%hs|%ls|%p|%n%%", u"w", "n", "h", u"l", reinterpret_cast<void*>(0x10),
                     static_cast<int*>(nullptr)),
              "w|n|h|l|0000000000000010|%");
    EXPECT_EQ(VaNarrow("%s|%*d", static_cast<const char*>(nullptr), 4, 9), "(null)|   9");
}

} // namespace
