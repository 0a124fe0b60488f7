// The running pair number of the line-pair titles: set by the view's build
// from the record claimed last, put into a title's "%d" and counted on.
#include "shdsl_host.h"

#include <gtest/gtest.h>

namespace shdslpairtitle_test {
namespace {

using shdsltest::PairBody;
using viewerhost::Bytes;
using viewerhost::Rec;

// The title after formatting, as a comparable string.
std::u16string Formatted(const char16_t* text) {
    CString title(text);
    CShdslEx::FormatPairTitle(title);
    return std::u16string(title.GetString());
}

class ShdslPairTitle : public shdsltest::ShdslPages {};

TEST_F(ShdslPairTitle, TheLastClaimedRecordSetsTheNumber) {
    // Version 6: the line field of the record claimed last (line 1 after 4).
    Bytes first = Rec(6, 168, PairBody(168)), last = Rec(6, 168, PairBody(168));
    first[4] = 4, last[4] = 1;
    ASSERT_NE(OpenProtocol(6, {first, last}), nullptr);
    EXPECT_EQ(Formatted(u"Line Pair%d"), u"Line Pair2");
    EXPECT_EQ(Formatted(u"Line Pair%d"), u"Line Pair3");
    // A title without a number still counts; other directives stay text.
    EXPECT_EQ(Formatted(u"Line Pair"), u"Line Pair");
    EXPECT_EQ(Formatted(u"%s Pair %d%d"), u"%s Pair 5%d");

    // Line fields above 255 are kept whole.
    Bytes wide = Rec(6, 288, PairBody(288));
    wide[4] = 0x2C, wide[5] = 0x01;
    ASSERT_NE(OpenProtocol(6, {wide}), nullptr);
    EXPECT_EQ(Formatted(u"Line Pair%d"), u"Line Pair301");

    // Version 5 and type 88 have no line field: the pair index at the
    // body's start, whatever byte follows it.
    ASSERT_NE(OpenProtocol(5, {Rec(5, 111, PairBody(111, 6))}), nullptr);
    EXPECT_EQ(Formatted(u"Line Pair%d"), u"Line Pair7");
    Bytes type88 = Rec(5, 88, PairBody(88, 2));
    type88[5] = 3;
    ASSERT_NE(OpenProtocol(6, {type88}), nullptr);
    EXPECT_EQ(Formatted(u"Line Pair%d"), u"Line Pair3");
}

} // namespace
} // namespace shdslpairtitle_test
