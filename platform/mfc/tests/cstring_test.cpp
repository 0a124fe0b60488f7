/*
 * Checks CString and CStringA: conversion between wide and narrow text, extraction, searching,
 * editing, comparison, tokenizing, direct buffer access and formatting. Wide results mostly pass
 * through U8, so that expectations can be written as UTF-8 bytes. Many cases probe the edges, such
 * as null pointers, counts and positions out of range, embedded NULs and arguments that point into
 * the string being changed. Several tests edit one string step by step, so an expectation there
 * depends on the lines before it.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Passing the length keeps text after an embedded NUL, which a conversion from the bare pointer
// could not see.
std::string U8(const CString& s) {
    return qx::ToUtf8(s.GetString(), s.GetLength());
}

TEST(CString, ConstructionAndWidths) {
    EXPECT_TRUE(CString().IsEmpty());
    // The cast picks the string constructor; a bare nullptr could match several overloads.
    EXPECT_TRUE(CString(static_cast<LPCTSTR>(nullptr)).IsEmpty());
    EXPECT_EQ(U8(CString("caf\xE9")), "caf\xC3\xA9"); // narrow text is ANSI (1252)
    EXPECT_EQ(U8(CString(u"abcdef", 3)), "abc");
    EXPECT_EQ(U8(CString(u'x', 3)), "xxx");
    EXPECT_EQ(U8(CString('y', 2)), "yy");
    EXPECT_EQ(CString(u"a\0b", 3).GetLength(), 3); // embedded NULs are kept with a length

    // The euro sign is 0x80 in code page 1252, but U+4E00 has no place there and becomes '?'.
    // Converting back restores the euro and leaves the '?', so the loss is permanent.
    CStringA a(u"\u20ac\u4e00");
    EXPECT_STREQ(a, "\x80?");
    CString back(a);
    EXPECT_EQ(U8(back), "\xE2\x82\xAC?");
    a = u"w";
    a += u"\u00e9";
    a += 'z';
    EXPECT_STREQ(a, "w\xE9z");

    CString moved(std::move(back));
    EXPECT_EQ(U8(moved), "\xE2\x82\xAC?");
    LPCTSTR p = moved; // implicit conversion, as LPCTSTR
    EXPECT_EQ(p[0], u'\u20ac');
}

// Negative counts act as 0 and large ones stop at the end. A negative start is moved to 0 before
// the count applies: Mid(-2, 3) gives "abc", not the single character that would remain if the
// count began at -2.
TEST(CString, ExtractionClampsCounts) {
    const CString s(u"abcdef");
    struct Case {
        CString got;
        const char* want;
    } cases[] = {
        {s.Left(2), "ab"},
        {s.Left(-1), ""},
        {s.Left(99), "abcdef"},
        {s.Right(2), "ef"},
        {s.Right(-3), ""},
        {s.Right(99), "abcdef"},
        {s.Mid(2), "cdef"},
        {s.Mid(-5), "abcdef"},
        {s.Mid(6), ""},
        {s.Mid(99), ""},
        {s.Mid(1, 3), "bcd"},
        {s.Mid(4, 99), "ef"},
        {s.Mid(-2, 3), "abc"},
        {s.Mid(2, -1), ""},
        {s.SpanIncluding(u"cba"), "abc"},
        {s.SpanExcluding(u"dx"), "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(c.got), c.want);
    EXPECT_EQ(s[1], u'b');
    // An unsigned index must compile too, without becoming ambiguous with indexing through the
    // implicit LPCTSTR conversion.
    EXPECT_EQ(s[size_t(2)], u'c');
    EXPECT_EQ(s.GetAt(10), 0);
}

TEST(CString, Searching) {
    const CString s(u"one two one");
    EXPECT_EQ(s.Find(u'o'), 0);
    EXPECT_EQ(s.Find(u'o', 1), 6);
    EXPECT_EQ(s.Find(u'o', 99), -1);
    // The result counts from the start of the string, not from the starting position: the search
    // begins at 1 and reports 8.
    EXPECT_EQ(s.Find(u"one", 1), 8);
    EXPECT_EQ(s.Find(u"xyz"), -1);
    EXPECT_EQ(s.Find(u""), 0);
    EXPECT_EQ(s.ReverseFind(u'o'), 8);
    EXPECT_EQ(s.ReverseFind(u'z'), -1);
    // The earliest position in the text wins, not the order of the set: 't' at 4 comes before 'w'
    // at 5.
    EXPECT_EQ(s.FindOneOf(u"wt"), 4);
    EXPECT_EQ(s.FindOneOf(u"xyz"), -1);
}

TEST(CString, Changes) {
    CString s(u"a-b-c");
    EXPECT_EQ(s.Replace(u'-', u'+'), 2);
    EXPECT_EQ(U8(s), "a+b+c");
    EXPECT_EQ(s.Replace(u"+", u"--"), 2);
    EXPECT_EQ(U8(s), "a--b--c");
    // A null replacement deletes each match.
    EXPECT_EQ(s.Replace(u"--", nullptr), 2);
    EXPECT_EQ(U8(s), "abc");
    // An empty search text matches nothing, otherwise the replacement could go on forever.
    EXPECT_EQ(s.Replace(u"", u"x"), 0);
    CString aaa(u"aaaa");
    // The pairs at 0 and 2 each become one 'a'. The result is not scanned again, or "aa" would
    // shrink further.
    EXPECT_EQ(aaa.Replace(u"aa", u"a"), 2); // non-overlapping, left to right
    EXPECT_EQ(U8(aaa), "aa");

    // Insert and Delete return the new length. Positions are clamped: 99 appends and -1 puts the
    // text in front, so "abc" grows to 4, 6 and then 7 characters.
    EXPECT_EQ(s.Insert(1, u'X'), 4);
    EXPECT_EQ(s.Insert(99, u"yz"), 6);
    EXPECT_EQ(s.Insert(-1, u"<"), 7);
    EXPECT_EQ(U8(s), "<aXbcyz");
    EXPECT_EQ(s.Delete(1, 2), 5);
    EXPECT_EQ(s.Delete(3, 99), 3);
    // A start beyond the end removes nothing, and the length stays 3.
    EXPECT_EQ(s.Delete(99), 3);
    EXPECT_EQ(U8(s), "<bc");
    EXPECT_EQ(s.Remove(u'b'), 1);
    EXPECT_EQ(U8(s), "<c");

    CString t(u" \t xx..yy \r\n");
    // Trim changes the string in place, so each check works on a copy and t keeps its blanks.
    EXPECT_EQ(U8(CString(t).Trim()), "xx..yy");
    EXPECT_EQ(U8(CString(t).TrimLeft()), "xx..yy \r\n");
    EXPECT_EQ(U8(CString(u"..x..").Trim(u'.')), "x");
    EXPECT_EQ(U8(CString(u"xyabcyx").TrimRight(u"xy")), "xyabc");
    EXPECT_EQ(U8(CString(u"xyabcyx").TrimLeft(u"yx")), "abcyx");
    EXPECT_EQ(U8(CString(u"abc\u00e9").MakeUpper()), "ABC\xC3\xA9"); // C runtime rules: a-z only
    EXPECT_EQ(U8(CString(u"ABC").MakeLower().MakeReverse()), "cba");
}

TEST(CString, Comparison) {
    CString a(u"Apple"), b(u"apple");
    EXPECT_GT(b.Compare(a), 0);
    EXPECT_LT(a.Compare(b), 0);
    EXPECT_EQ(a.CompareNoCase(u"APPLE"), 0);
    EXPECT_LT(a.CompareNoCase(u"applesauce"), 0);
    // Without folding, U+00E9 is compared with U+00C9 by code value and is the greater.
    EXPECT_EQ(CString(u"\u00e9").CompareNoCase(u"\u00c9"), 1); // only a-z fold
    EXPECT_TRUE(a == u"Apple");
    EXPECT_TRUE(u"Apple" == a);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a < b && b > a && a <= a && b >= a);
    EXPECT_TRUE(u"Zebra" < b);
    EXPECT_TRUE(CString(u"x") == u'x');
    EXPECT_TRUE(CString() == static_cast<LPCTSTR>(nullptr));
    // Comparison covers the full length; stopping at the NUL would make these two equal.
    EXPECT_EQ(CString(u"a\0b", 3) == CString(u"a\0c", 3), false);

    std::map<CString, int> m{{u"b", 2}, {u"a", 1}, {u"B", 0}};
    std::vector<std::string> keys;
    for (auto& kv : m)
        keys.push_back(U8(kv.first));
    // Ordering is by code value, so the capital 'B' sorts before 'a'.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b"}));
    std::unordered_set<CString> set{u"x", u"x", u"y"};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CString, Concatenation) {
    CString a(u"ab");
    EXPECT_EQ(U8(a + u"cd"), "abcd");
    EXPECT_EQ(U8(u"<" + a + u'>'), "<ab>");
    EXPECT_EQ(U8(u'[' + a), "[ab");
    EXPECT_EQ(U8(a + CString("\xE9")), "ab\xC3\xA9");
    CString s;
    s += a;
    s += u"-";
    s += "n";
    s += u'!';
    s += static_cast<LPCTSTR>(nullptr);
    EXPECT_EQ(U8(s), "ab-n!");
    // The source lies in the buffer that the append may reallocate, so the text must survive that
    // move. The assignment below has the same overlap, starting at index 4.
    s += s.GetString() + 1; // text inside the string itself
    EXPECT_EQ(U8(s), "ab-n!b-n!");
    s = s.GetString() + 4;
    EXPECT_EQ(U8(s), "!b-n!");
}

TEST(CString, Tokenize) {
    CString s(u"  alpha,beta;;gamma; ");
    std::vector<std::string> tokens;
    int pos = 0;
    // The end is told by pos becoming -1, not by an empty token. Runs of separators are skipped,
    // so ";;" yields no empty token between beta and gamma.
    for (CString t = s.Tokenize(u",; ", pos); pos != -1; t = s.Tokenize(u",; ", pos))
        tokens.push_back(U8(t));
    EXPECT_EQ(tokens, (std::vector<std::string>{"alpha", "beta", "gamma"}));
    pos = 0;
    EXPECT_TRUE(CString(u",,,").Tokenize(u",", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
    pos = 99;
    EXPECT_TRUE(s.Tokenize(u",", pos).IsEmpty());
    EXPECT_EQ(pos, -1);
}

TEST(CString, Buffers) {
    CString s(u"abc");
    LPTSTR p = s.GetBuffer(10);
    EXPECT_EQ(std::u16string(p, 3), u"abc"); // the text is kept
    const char16_t more[] = u"abcdefghij";
    // Copies 22 bytes, that is 11 units of two bytes, exactly the room GetBuffer(10) provides with
    // the NUL.
    std::memcpy(p, more, sizeof more); // 10 characters and the NUL
    s.ReleaseBuffer();
    EXPECT_EQ(U8(s), "abcdefghij");

    p = s.GetBuffer(0);
    p[2] = 0;
    s.ReleaseBuffer(); // measures up to the first NUL
    EXPECT_EQ(U8(s), "ab");
    p = s.GetBuffer(5);
    p[0] = u'z';
    // An explicit length replaces the measuring: the buffer holds "zb" and is cut to "z".
    s.ReleaseBuffer(1);
    EXPECT_EQ(U8(s), "z");

    // Only positions 1 and 2 are written; the 'z' at 0 is kept from before.
    p = s.GetBufferSetLength(3);
    p[1] = u'y';
    p[2] = u'x';
    s.ReleaseBufferSetLength(3);
    EXPECT_EQ(U8(s), "zyx");
    s.Preallocate(100);
    s.FreeExtra();
    EXPECT_EQ(U8(s), "zyx");
    EXPECT_EQ(s.LockBuffer()[0], u'z');
    s.UnlockBuffer();

    CStringA a;
    char* q = a.GetBuffer(4);
    std::strcpy(q, "1234");
    a.ReleaseBuffer();
    EXPECT_STREQ(a, "1234");
}

// FormatV takes a va_list, so a variadic function is needed to build one.
CString FormatVHelper(LPCTSTR fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    CString s;
    s.FormatV(fmt, ap);
    va_end(ap);
    return s;
}

TEST(CString, Format) {
    CString name(u"trace");
    CString s;
    // In a wide format %s takes wide text and %S narrow; in the CStringA case below the roles are
    // swapped.
    s.Format(u"%s: %d records, %5.2f%%, %S", name, 12, 99.5, "ansi");
    EXPECT_EQ(U8(s), "trace: 12 records, 99.50%, ansi");
    // The argument points into the string being overwritten, so the result must be complete before
    // the old text is let go.
    s.Format(u"[%s]", s); // the string itself as an argument
    EXPECT_EQ(U8(s), "[trace: 12 records, 99.50%, ansi]");
    s.AppendFormat(u" %04X", 0xBEEFu);
    EXPECT_EQ(U8(s), "[trace: 12 records, 99.50%, ansi] BEEF");
    EXPECT_EQ(U8(FormatVHelper(u"%s=%I64u", u"n", UINT64_C(1) << 33)), "n=8589934592");

    CStringA a;
    // The exponent has three digits, where the usual C library form would be e-06.
    a.Format("%s|%S|%e", "x", CString(u"\u00e9"), 5e-6);
    EXPECT_STREQ(a, "x|\xE9|5.000000e-006");
    a.AppendFormat("%c", 'y');
    EXPECT_STREQ(a, "x|\xE9|5.000000e-006y");
}

} // namespace
