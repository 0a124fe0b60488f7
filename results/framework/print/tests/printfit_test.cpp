// Texts fitted into a width for paper: every character kept, in order, on
// lines that fit, at a font no smaller than the floor given.
#include "print/printfit.h"

#include "gdi/gdi_qx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace printfit_test {
namespace {

class PrintFit : public ::testing::Test {
protected:
    void SetUp() override {
        dc.CreateCompatibleDC(nullptr);
        LOGFONTW lf{};
        lf.lfHeight = -83; // 10 points at 600 dots per inch
        ::lstrcpyW(lf.lfFaceName, u"ARIAL");
        font.CreateFontIndirect(&lf);
        old = dc.SelectObject(&font);
    }
    void TearDown() override { dc.SelectObject(old); }
    CDC dc;
    CFont font;
    CFont* old = nullptr;
};

CString WithoutBreaks(CString s) {
    s.Remove(u'\n');
    s.Remove(u'\r');
    s.Remove(u' ');
    return s;
}

TEST_F(PrintFit, EveryTextKeepsItsCharactersOnLinesThatFitAtNoLessThanTheFloor) {
    const struct {
        const char16_t* text;
        int width;
        int lines; // at least
        bool smaller;
    } cases[] = {
        {u"fits", 2000, 1, false},
        {u"2000000000 (3.05e+001)", 500, 2, false},
        {u"80,443,5260,8080,8443,9000,10000,20000,30000,40000,50000,60000", 700, 3, false},
        {u"01 AB FF 02 CD EE 03 EF DD 04 12 34 56 78 9A BC DE F0 11 22 33", 600, 2, false},
        {u"dhcp/vendor;class|id-part:tail", 400, 2, false},
        // No place to break: smaller, then between characters.
        {u"0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF", 600, 2, true},
        {u"first line\r\nsecond line", 2000, 2, false},
    };
    constexpr double kFloor = 0.6;
    for (const auto& c : cases) {
        SCOPED_TRACE(qx::ToUtf8(c.text));
        const MpFittedText fit = MpFitText(&dc, c.text, c.width, kFloor);
        CString expected(c.text);
        expected.Remove(u'\r');
        EXPECT_EQ(WithoutBreaks(fit.text), WithoutBreaks(expected));
        EXPECT_GE(fit.lines, c.lines);
        EXPECT_GE(fit.scale, kFloor);
        EXPECT_EQ(fit.scale < 1.0, c.smaller);
        CFont smaller;
        MpScaledFont(&dc, fit.scale, smaller);
        CFont* before = dc.SelectObject(&smaller);
        int lines = 0;
        for (int at = 0; at <= fit.text.GetLength();) {
            int end = fit.text.Find(u'\n', at);
            if (end < 0) end = fit.text.GetLength();
            const CString line = fit.text.Mid(at, end - at);
            EXPECT_LE(dc.GetTextExtent(line).cx, c.width) << qx::ToUtf8(line.GetString());
            EXPECT_NE(line.Right(3), CString(u"..."));
            ++lines;
            at = end + 1;
        }
        dc.SelectObject(before);
        EXPECT_EQ(lines, fit.lines);
    }
}

// A font scaled by any factor keeps a height: 0 would be the default one.
TEST_F(PrintFit, AScaledFontIsNeverOfTheDefaultHeight) {
    for (double factor : {1.0, 0.5, 0.011, 0.001, 1e-9}) {
        CFont scaled;
        MpScaledFont(&dc, factor, scaled);
        LOGFONTW lf{};
        scaled.GetLogFont(&lf);
        EXPECT_LT(lf.lfHeight, 0) << factor;
        EXPECT_LE(std::abs(lf.lfHeight), std::max(1L, std::lround(83 * factor))) << factor;
    }
}

} // namespace
} // namespace printfit_test
