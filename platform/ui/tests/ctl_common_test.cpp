// The controls' text measuring: scopes nested on one thread and measuring
// on two threads at once each see their own font; a thread's measuring DC
// goes with the thread.
#include "ctl_test_support.h"

#include "ui/ctl_common.h"

#include <thread>

namespace ctl_common_test {
namespace {

using qx::ui::ctl::MeasureDC;
using qx::ui::ctl::MeasureFont;

HFONT Arial(int height) {
    return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                       u"Arial");
}

TEST(MeasureDCTest, NestedScopesAndOtherThreadsMeasureInTheirOwnFont) {
    HFONT small = Arial(10), big = Arial(30);
    const int smallHeight = MeasureFont(small).height, bigHeight = MeasureFont(big).height;
    ASSERT_LT(smallHeight, bigHeight);
    {
        MeasureDC outer(small);
        const int smallWidth = outer.Width(u"Measured");
        int bigWidth = 0;
        {
            MeasureDC inner(big);
            bigWidth = inner.Width(u"Measured");
            EXPECT_GT(bigWidth, smallWidth);
            // A measurement made inside the inner scope leaves it its font.
            EXPECT_EQ(MeasureFont(small).height, smallHeight);
            EXPECT_EQ(inner.Width(u"Measured"), bigWidth);
        }
        EXPECT_EQ(outer.Width(u"Measured"), smallWidth);
        int otherWidth = 0;
        std::thread other([&] {
            MeasureDC mine(big);
            otherWidth = mine.Width(u"Measured");
        });
        other.join();
        EXPECT_EQ(otherWidth, bigWidth);
        EXPECT_EQ(outer.Width(u"Measured"), smallWidth);
    }
    // Both fonts can go once no scope holds them.
    EXPECT_TRUE(DeleteObject(small));
    EXPECT_TRUE(DeleteObject(big));
}

TEST(MeasureDCTest, AThreadsMeasuringDCGoesWithTheThread) {
    HDC used = nullptr;
    std::thread other([&] {
        MeasureDC m(nullptr);
        used = m.dc();
        EXPECT_GT(m.Width(u"Measured"), 0);
        EXPECT_EQ(GetObjectType(used), (DWORD)OBJ_MEMDC);
    });
    other.join();
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(GetObjectType(used), 0u) << "the ended thread's DC is still there";
}

} // namespace
} // namespace ctl_common_test
