/*
 * Checks the conversions between byte code pages and UTF-16, first through MultiByteToWideChar and
 * WideCharToMultiByte, then through the qx helpers and the conversion classes built for the same
 * job. Mb2W and W2Mb convert whole strings for the tests that only compare text. Tests about
 * return values, short buffers, default characters or error codes call the API directly. The tests
 * share no data, but the last-error value outlives a call, so it is reset before a conversion
 * whose error code is then read.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Converts in two calls: the first, without an output buffer, asks for the size, and the second
// must fill exactly that many units. The length is passed explicitly, so no terminator is
// converted or counted. A failed conversion and an empty input both give an empty string, so a
// caller that must tell them apart has to call the API itself.
std::u16string Mb2W(UINT cp, const std::string& in, DWORD flags = 0) {
    int n = MultiByteToWideChar(cp, flags, in.data(), int(in.size()), nullptr, 0);
    std::u16string out(size_t(n > 0 ? n : 0), u'\0');
    if (n > 0) {
        EXPECT_EQ(MultiByteToWideChar(cp, flags, in.data(), int(in.size()), out.data(), n), n);
    }
    return out;
}

// The way back, with the same two calls. The default character and the used flag stay null because
// CP_UTF8 rejects either of them, and this helper serves UTF-8 as well as 1252.
std::string W2Mb(UINT cp, const std::u16string& in, DWORD flags = 0) {
    int n = WideCharToMultiByte(cp, flags, in.data(), int(in.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 0), '\0');
    if (n > 0) {
        EXPECT_EQ(WideCharToMultiByte(cp, flags, in.data(), int(in.size()), out.data(), n, nullptr, nullptr),
                  n);
    }
    return out;
}

TEST(CodePage, AnsiPagesAreWindows1252AndRoundTrip) {
    // The OEM page is held to the same table as the ANSI ones.
    for (UINT cp : {UINT(CP_ACP), UINT(CP_THREAD_ACP), UINT(CP_OEMCP), 1252u}) {
        std::string all;
        // NUL is left out, so byte b lands at index b - 1: 0x80 is found at w[127].
        for (int b = 1; b < 256; ++b)
            all.push_back(char(b));
        std::u16string w = Mb2W(cp, all);
        // Stops the test on a wrong size, since the lines below index up to 0xE9 - 1.
        ASSERT_EQ(w.size(), 255u);
        EXPECT_EQ(w[0x80 - 1], u'\u20ac');
        EXPECT_EQ(w[0x81 - 1], u'\u0081'); // undefined in 1252: the C1 control
        EXPECT_EQ(w[0x8D - 1], u'\u008d');
        EXPECT_EQ(w[0x9D - 1], u'\u009d');
        EXPECT_EQ(w[0x9F - 1], u'\u0178');
        EXPECT_EQ(w[0xE9 - 1], u'\u00e9');
        // The undefined bytes must survive too: 0x81 becomes U+0081 and has to come back as 0x81,
        // not as a default character.
        EXPECT_EQ(W2Mb(cp, w), all);
    }
    EXPECT_EQ(GetACP(), 1252u);
}

TEST(CodePage, TerminatorSizeQueryAndShortBuffer) {
    WCHAR w[8];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4); // the NUL counts
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, w, 8), 4);
    EXPECT_EQ(std::u16string(w), u"abc");
    // With an explicit length of 3 the terminator is outside the input, so the count is 3 and not
    // 4.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 3, w, 8), 3);

    // The filler shows which bytes a failed call wrote. The text needs 7 bytes with its NUL and
    // has room for 4, so the result has no terminator and is compared by length.
    char b[4] = {'x', 'x', 'x', 'x'};
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"abcdef", -1, b, 4, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(b, 4), "abcd"); // filled with what fits, as Windows does
    // UTF-8: a sequence is never cut.
    char u[3] = {'x', 'x', 'x'};
    // The 'a' takes one byte and U+20AC takes three, 4 in all for a room of 3. Two bytes are left
    // after the 'a', so the second character is left out whole and u[1] keeps its filler.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a\u20ac", 2, u, 3, nullptr, nullptr), 0);
    EXPECT_EQ(u[0], 'a');
    EXPECT_EQ(u[1], 'x');
}

TEST(CodePage, BadArgumentsFail) {
    WCHAR w[8];
    char b[8];
    BOOL used;
    struct Case {
        const char* what;
        std::function<int()> call;
        DWORD error;
    } cases[] = {
        {"null source", [&] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 3, w, 8); },
         ERROR_INVALID_PARAMETER},
        {"zero length", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", 0, w, 8); },
         ERROR_INVALID_PARAMETER},
        {"length -2", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", -2, w, 8); }, ERROR_INVALID_PARAMETER},
        {"null output", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 8); },
         ERROR_INVALID_PARAMETER},
        {"negative room", [&] { return MultiByteToWideChar(CP_ACP, 0, "a", 1, w, -1); },
         ERROR_INVALID_PARAMETER},
        {"unknown page", [&] { return MultiByteToWideChar(437, 0, "a", 1, w, 8); }, ERROR_INVALID_PARAMETER},
        {"utf-8 flags", [&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, w, 8); },
         ERROR_INVALID_FLAGS},
        {"overlap", [&] { return MultiByteToWideChar(CP_ACP, 0, b, 4, reinterpret_cast<WCHAR*>(b + 2), 2); },
         ERROR_INVALID_PARAMETER},
        {"w null source", [&] { return WideCharToMultiByte(CP_ACP, 0, nullptr, 1, b, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"w zero length", [&] { return WideCharToMultiByte(CP_ACP, 0, u"a", 0, b, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"w null output",
         [&] { return WideCharToMultiByte(CP_ACP, 0, u"a", 1, nullptr, 8, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
        {"w overlap",
         [&] {
             // The source covers bytes 0 to 7 of w and the output bytes 1 to 4, so the output lies
             // inside the source.
             return WideCharToMultiByte(CP_ACP, 0, w, 4, reinterpret_cast<char*>(w) + 1, 4, nullptr, nullptr);
         },
         ERROR_INVALID_PARAMETER},
        {"utf-8 default char", [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, b, 8, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"utf-8 used flag", [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, b, 8, nullptr, &used); },
         ERROR_INVALID_PARAMETER},
        {"w utf-8 flags",
         [&] { return WideCharToMultiByte(CP_UTF8, WC_NO_BEST_FIT_CHARS, u"a", 1, b, 8, nullptr, nullptr); },
         ERROR_INVALID_FLAGS},
    };
    // The table's lambdas capture the buffers by reference, so filling w here still reaches the
    // calls made below.
    for (int i = 0; i < 8; ++i)
        w[i] = u'a';
    for (const Case& c : cases) {
        // Without the reset, a call that fails but sets no error could pass on the code left by
        // the case before it.
        SetLastError(0);
        EXPECT_EQ(c.call(), 0) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

TEST(CodePage, Utf8InvalidInput) {
    // One U+FFFD stands for each maximal subpart of a bad sequence. E2 82 is a valid start cut
    // short and gives one; after ED the byte A0 is not allowed, so ED A0 80 gives three.
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"a\xC0\x80z", u"a\uFFFD\uFFFDz"},       // overlong: two bad bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"}, // an encoded surrogate
        {"\xE2\x82", u"\uFFFD"},                 // cut short: one maximal subpart
        {"\xE2\x82x", u"\uFFFDx"},
        {"\xF5\x80", u"\uFFFD\uFFFD"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mb2W(CP_UTF8, c.in), c.out) << c.in;
        // Validity is read from the expected text, which works as long as no input encodes U+FFFD
        // itself.
        bool valid = c.out.find(u'\uFFFD') == std::u16string::npos;
        SetLastError(0);
        int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.in.data(), int(c.in.size()), nullptr, 0);
        // The strict size query counts UTF-16 units: the four bytes of U+1F600 give 2, a surrogate
        // pair.
        EXPECT_EQ(n, valid ? int(c.out.size()) : 0) << c.in;
        if (!valid) {
            EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION)) << c.in;
        }
    }
}

TEST(CodePage, SurrogatesAndDefaultCharacters) {
    EXPECT_EQ(W2Mb(CP_UTF8, u"\U0001F600\u00e9"), "\xF0\x9F\x98\x80\xC3\xA9");
    EXPECT_EQ(W2Mb(CP_UTF8, std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
    const char16_t lone[] = {0xDC00, 0};
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_UNICODE_TRANSLATION));

    char b[16];
    BOOL used = FALSE;
    // The count is 4: 'a', one '?' for U+0400, one for the surrogate pair, and the NUL.
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"a\u0400\U0001F600", -1, b, 16, nullptr, &used), 4);
    EXPECT_STREQ(b, "a??"); // a pair is one character
    EXPECT_TRUE(used);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u4e00\u20ac", -1, b, 16, "#", &used), 3);
    EXPECT_STREQ(b, "#\x80");
    // The flag is still TRUE from the call above, so this passes only if the call clears it.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"ok", -1, b, 16, nullptr, &used), 3);
    EXPECT_FALSE(used);
}

// Without WC_NO_BEST_FIT_CHARS a character 1252 lacks becomes its best fit
// where it has one and only then the default character; with the flag every
// such character is the default character.
TEST(CodePage, BestFitCharacters) {
    // No input contains '#', so each '#' in an expected string marks a defaulted character. The
    // 'd' after \xF3 is written \x64 because a hex escape would otherwise take the letter as
    // another digit.
    struct Case {
        std::u16string in;
        std::string bestFit; // flags 0; '#' is the default character
        bool bestFitUsedDefault;
        std::string exact; // WC_NO_BEST_FIT_CHARS
    } cases[] = {
        {u"\u0141\u00f3d\u017a", "L\xF3\x64z", false, "#\xF3\x64#"}, // Latin Extended-A
        {u"\u0100\u0107\u0111\u0131\u0167", "Acdit", false, "#####"},
        {u"\u01D4\u0180\u0218", "ub#", true, "###"}, // Extended-B; U+0218 has no best fit
        {u"\u02C6\u02DC\u02B9\u02BC", "\x88\x98'\x27", false, "\x88\x98##"},   // modifier letters
        {u"\u0301\u0327\u03BC\u03C0\u03A9", "\xB4\xB8\xB5pO", false, "#####"}, // combining, Greek
        {u"\u04BB\u0589\u066A", "h:%", false, "###"},                          // Cyrillic, Armenian, Arabic
        {u"\u2002\u2011\u2032\u203C", " -'#", true, "####"},                   // punctuation; U+203C none
        {u"\u2102\u2122\u2205\u2212\u221E\u2264", "C\x99\xD8-8=", false, "#\x99####"}, // letterlike, maths
        {u"\u2302\u2329\u2500\u2554\u263C\u2758", "\xA6<-+\xA4|", false,
         "######"},                                                           // technical, box, dingbats
        {u"\u3000\u3008\u301A", " <[", false, "###"},                         // CJK symbols
        {u"\uFF21\uFF42\uFF13\uFF01\uFF5E\uFF1F", "Ab3!~?", false, "######"}, // fullwidth ASCII
        {u"\uFF00\uFF5F\u0138\u0149\u4e00", "#####", true, "#####"},          // no best fit
        {u"\u0152\u0160\u017D\u00e9", "\x8C\x8A\x8E\xE9", false, "\x8C\x8A\x8E\xE9"}, // in 1252
        {u"\u0142\u4e00", "l#", true, "##"},
    };
    for (const Case& c : cases) {
        for (DWORD flags : {DWORD(0), DWORD(WC_NO_BEST_FIT_CHARS)}) {
            const std::string& expected = flags ? c.exact : c.bestFit;
            const bool expectUsed = flags ? expected.find('#') != std::string::npos : c.bestFitUsedDefault;
            char b[32] = {};
            // Starts as the opposite of what is expected, so a call that leaves the flag untouched
            // fails.
            BOOL used = !expectUsed;
            const int n =
                WideCharToMultiByte(1252, flags, c.in.data(), int(c.in.size()), b, sizeof b, "#", &used);
            EXPECT_EQ(std::string(b, size_t(n > 0 ? n : 0)), expected)
                << qx::ToUtf8(c.in) << " flags " << flags;
            EXPECT_EQ(used != FALSE, expectUsed) << qx::ToUtf8(c.in) << " flags " << flags;
        }
    }
    // The layer's own conversion follows the call without flags.
    EXPECT_EQ(qx::ToAnsi(u"\u0141\u00f3d\u017a \uFF11\u4e00"), "L\xF3\x64z 1?");
}

TEST(CodePage, HelpersAndConversionClasses) {
    EXPECT_EQ(qx::ToUtf8(u"\u00e9t\u00e9"), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(qx::ToUtf8(u"abc", 2), "ab");
    // The helper turns null into an empty string, whereas the conversion classes below keep null
    // as null.
    EXPECT_EQ(qx::ToUtf8(static_cast<const WCHAR*>(nullptr)), "");
    EXPECT_EQ(qx::FromUtf8("\xC3\xA9"), u"\u00e9");
    EXPECT_EQ(qx::ToAnsi(u"\u20ac\u00e9\u4e00"), "\x80\xE9?");
    EXPECT_EQ(qx::FromAnsi("\x80\xE9"), u"\u20ac\u00e9");
    EXPECT_EQ(qx::U16Len(u"abcd"), 4u);
    EXPECT_LT(qx::U16Cmp(u"ab", u"abc"), 0);
    // The order goes by code unit and not by alphabet: 0xE9 is above 'z', which is 0x7A.
    EXPECT_GT(qx::U16Cmp(u"\u00e9", u"z"), 0);

    EXPECT_STREQ(CT2A(u"\u00e9\u20ac"), "\xE9\x80");
    EXPECT_STREQ(CT2A(u"\u00e9", CP_UTF8), "\xC3\xA9");
    EXPECT_EQ(std::u16string(CA2T("\xE9")), u"\u00e9");
    EXPECT_EQ(std::u16string(CA2W("\xC3\xA9", CP_UTF8)), u"\u00e9");
    EXPECT_EQ(static_cast<LPSTR>(CW2A(nullptr)), nullptr);
    EXPECT_EQ(static_cast<LPWSTR>(CA2T(nullptr)), nullptr);
    const WCHAR* same = u"x";
    // With no conversion to do, CT2CW hands back the caller's own pointer, so that string must
    // outlive its use.
    EXPECT_EQ(static_cast<LPCWSTR>(CT2CW(same)), same);
    // CT2W gives a separate buffer instead. The object is named so that the buffer lasts through
    // both checks.
    CT2W copy(same);
    EXPECT_NE(static_cast<LPWSTR>(copy), same);
    EXPECT_EQ(std::u16string(copy), u"x");
}

} // namespace
