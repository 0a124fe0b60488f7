// Keypad buttons flash their pressed look once at a time; LEDs follow the
// tester's states, blinking on the ticks their window drives.
#include "keypadcontrols.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class KeypadControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        ASSERT_TRUE(led.Create(u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 30), CWnd::FromHandle(parent)));
        led.SetLed(ID_LED_GREEN, ID_LED_OFF, ID_SHAPE_ROUND);
    }
    void TearDown() override { DestroyWindow(parent); }
    bool Pressed(CButton& b) { return (b.SendMessage(BM_GETSTATE) & BST_PUSHED) != 0; }
    HWND parent = nullptr;
    CALed led;
};

// The LED's mode after each tick, as a string: o lit, . dark.
std::string Looks(CALed& led, int ticks) {
    std::string s;
    for (int i = 0; i < ticks; ++i) {
        led.Tick();
        s += led.GetLedMode() == ID_LED_ON ? 'o' : '.';
    }
    return s;
}

TEST_F(KeypadControlTest, LedStates) {
    struct Case {
        int state;
        UINT mode;
        BOOL blinking;
    } cases[] = {
        {0, ID_LED_OFF, FALSE},  {5, ID_LED_ON, FALSE},   {-1, ID_LED_DISABLED, FALSE},
        {0x31, ID_LED_ON, TRUE}, {0x22, ID_LED_ON, TRUE},
    };
    for (const Case& c : cases) {
        led.SetState(c.state);
        EXPECT_EQ(c.mode, led.GetLedMode()) << c.state;
        EXPECT_EQ(c.blinking, led.m_bBlinking) << c.state;
        EXPECT_EQ(ID_LED_GREEN, led.GetLedColor());
    }
    // 3 lit, 1 dark, repeated, starting lit at once.
    led.SetState(0x31);
    EXPECT_EQ("oo.ooo.ooo.", Looks(led, 11));
    led.SetState(0x22);
    EXPECT_EQ("o..oo..o", Looks(led, 8));
    // A dark step of 0 ticks lasts 256.
    led.SetState(0x20);
    EXPECT_EQ("o" + std::string(256, '.') + "o", Looks(led, 258));
    // A steady state stops blinking.
    led.SetState(5);
    EXPECT_EQ("oooo", Looks(led, 4));
}

TEST_F(KeypadControlTest, AtMostEightBlinkSteps) {
    for (int i = 0; i < LED_MAX_STEPS; ++i)
        EXPECT_TRUE(led.AddStep(1, i % 2));
    EXPECT_FALSE(led.AddStep(1, 0));
    EXPECT_EQ(UINT(LED_MAX_STEPS), led.m_nStepCount);
}

TEST_F(KeypadControlTest, FlashShowsThePressedLookOnce) {
    CAButtonST button;
    ASSERT_TRUE(button.Create(u"1", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(40, 0, 80, 30),
                              CWnd::FromHandle(parent), 1397));
    EXPECT_FALSE(Pressed(button));
    EXPECT_TRUE(button.Flash(100));
    EXPECT_TRUE(Pressed(button));
    EXPECT_FALSE(button.Flash(100));
    // Another timer id leaves the flash alone; timer 1 ends it.
    button.SendMessage(WM_TIMER, 7);
    EXPECT_TRUE(Pressed(button));
    button.SendMessage(WM_TIMER, KEYPAD_FLASH_TIMER);
    EXPECT_FALSE(Pressed(button));
    EXPECT_FALSE(button.IsFlashing());
    // The real timer ends a flash too.
    EXPECT_TRUE(button.Flash(20));
    EXPECT_TRUE(qx::testkit::RunUntil([&] { return !Pressed(button); }, 3000));
    // Destroyed while flashing, the button stops its timer.
    EXPECT_TRUE(button.Flash(10000));
    button.DestroyWindow();
    EXPECT_FALSE(button.IsFlashing());
}

} // namespace
