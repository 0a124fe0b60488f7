/*
 * Runs CSearchPattern through a table of patterns and lines, then through null arguments. Each row
 * gets its own object, so nothing carries over between searches: Set prepares the pattern and
 * Match tells whether the line contains it.
 */
#include "searchpattern.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchPatternTest, Matching) {
    struct Case {
        const char16_t* pattern;
        BOOL matchCase;
        const char16_t* line;
        bool found;
    } cases[] = {
        {u"aab", TRUE, u"aaab", true},     // skip 1
        {u"abc", TRUE, u"ababc", true},    // moves by min(2, skip 3)
        {u"abab", TRUE, u"abaabab", true}, // skip 2 after a mismatch at 3
        {u"abc", TRUE, u"xxabxabc", true},
        {u"abc", TRUE, u"ab", false}, // the line ends inside a partial match
        {u"abc", TRUE, u"abd", false},
        {u"a", TRUE, u"bbba", true},
        {u"Setup", TRUE, u"SETUP", false},
        {u"Setup", FALSE, u"SETUP", true},
        {u"SETUP", FALSE, u"setup", true},
        {u"aAb", FALSE, u"aaab", true},
        {u"aAb", TRUE, u"aaab", false},
        {u"\u00e9t\u00e9", FALSE, u"\u00c9T\u00c9", false}, // only A to Z fold
        {u"\u00e9t\u00e9", FALSE, u"l'\u00e9t\u00e9", true},
        {u"[i]", FALSE, u"[I] CZodovMDIApp", true},
        {u"", TRUE, u"anything", false},
        {u"", FALSE, u"", false},
        {u"x", TRUE, u"", false},
    };
    for (const Case& c : cases) {
        CSearchPattern p;
        // Set accepts the empty pattern as well, yet Match then finds nothing, not even in an
        // empty line.
        ASSERT_TRUE(p.Set(c.pattern, c.matchCase));
        EXPECT_EQ(bool(p.Match(c.line)), c.found)
            << "pattern '" << CStringA(c.pattern).GetString() << "' case " << c.matchCase << " line '"
            << CStringA(c.line).GetString() << "'";
    }
}

TEST(SearchPatternTest, NullArguments) {
    CSearchPattern p;
    EXPECT_FALSE(p.Set(nullptr, TRUE));
    // The refused null has left no pattern behind, so the line is not found.
    EXPECT_FALSE(p.Match(u"abc")) << "never set";
    ASSERT_TRUE(p.Set(u"abc", FALSE, 12345));
    EXPECT_FALSE(p.Match(nullptr));
    // The null line has not disturbed the pattern: the same object, called through its base class,
    // still finds abc in xABCx with case ignored.
    CGenTxtSearch* base = &p;
    EXPECT_TRUE(base->Match(u"xABCx"));
}

} // namespace
