// The LED kit: each colour and mode rendered in a real window, the corners
// transparent, blinking by the caller's SetLed, small controls left empty.
#include "Led.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace {

// A parent with a white background for the LEDs.
class CLedHost : public CWnd {
public:
    CBrush m_white{RGB(255, 255, 255)};
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return (HBRUSH)m_white.GetSafeHandle(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLedHost, CWnd)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class LedTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.CreateEx(0, AFX_WND, u"leds", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr));
        ASSERT_TRUE(led.Create(u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50), &host, 1));
        ASSERT_TRUE(tiny.Create(u"", WS_CHILD | WS_VISIBLE, CRect(100, 10, 120, 30), &host, 2));
    }
    // The colour at the LED's centre (the control is 40 x 40 at 10,10).
    COLORREF Centre() {
        qx::testkit::Pump();
        return qx::testkit::PixelAt(host.m_hWnd, 30, 30);
    }
    CLedHost host;
    CLed led, tiny;
};

int Red(COLORREF c) { return GetRValue(c); }
int Green(COLORREF c) { return GetGValue(c); }
int Blue(COLORREF c) { return GetBValue(c); }

TEST_F(LedTest, EachColourAndModeDrawsItsCell) {
    struct Case {
        UINT colour, mode;
        bool (*looks)(COLORREF);
    } cases[] = {
        {ID_LED_RED, ID_LED_ON, [](COLORREF c) { return Red(c) > 200 && Green(c) < 100; }},
        {ID_LED_RED, ID_LED_OFF, [](COLORREF c) { return Red(c) > 60 && Red(c) < 140 && Green(c) < 40; }},
        {ID_LED_GREEN, ID_LED_ON, [](COLORREF c) { return Green(c) > 200 && Red(c) < 100; }},
        {ID_LED_GREEN, ID_LED_OFF, [](COLORREF c) { return Green(c) > 50 && Green(c) < 140 && Red(c) < 40; }},
        {ID_LED_YELLOW, ID_LED_ON, [](COLORREF c) { return Red(c) > 200 && Green(c) > 200 && Blue(c) < 60; }},
        {ID_LED_YELLOW, ID_LED_DISABLED,
         [](COLORREF c) { return Red(c) == Green(c) && Green(c) == Blue(c) && Red(c) > 100 && Red(c) < 220; }},
    };
    for (const auto& c : cases) {
        led.SetLed(c.colour, c.mode, ID_SHAPE_ROUND);
        COLORREF px = Centre();
        EXPECT_TRUE(c.looks(px)) << "colour " << c.colour << " mode " << c.mode << " pixel " << std::hex << px;
        EXPECT_EQ(led.GetLedColor(), c.colour);
        EXPECT_EQ(led.GetLedMode(), c.mode);
    }
    // Magenta corners are transparent: the parent's white shows.
    EXPECT_EQ(qx::testkit::PixelAt(host.m_hWnd, 16, 16), RGB(255, 255, 255));
}

TEST_F(LedTest, BlinkingIsTheCallersSetLedAndSurvivesRepaint) {
    led.SetLed(ID_LED_GREEN, ID_LED_ON, ID_SHAPE_ROUND);
    COLORREF on = Centre();
    led.SetLed(ID_LED_GREEN, ID_LED_OFF, ID_SHAPE_ROUND);
    COLORREF off = Centre();
    EXPECT_NE(on, off);
    // A repaint of the whole parent shows the last state, not the first.
    host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(Centre(), off);
}

TEST_F(LedTest, ControlsSmallerThanACellAndUnknownModesDrawNothing) {
    tiny.SetLed(ID_LED_RED, ID_LED_ON, ID_SHAPE_ROUND);
    qx::testkit::Pump();
    for (int x = 100; x < 120; x += 3)
        for (int y = 10; y < 30; y += 3) {
            COLORREF px = qx::testkit::PixelAt(host.m_hWnd, x, y);
            EXPECT_FALSE(Red(px) > 200 && Green(px) < 100) << x << "," << y;
        }
    led.SetLed(ID_LED_RED, 7, ID_SHAPE_ROUND);
    COLORREF px = Centre();
    EXPECT_FALSE(Red(px) > 200 && Green(px) < 100);
}

} // namespace
