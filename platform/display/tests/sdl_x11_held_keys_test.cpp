// Which presses of keys X holds go on as keystrokes: a key held while the
// keyboard focus moved repeats nowhere until it is let go or pressed anew.
#include "display/sdl_x11_held_keys.h"

#include <gtest/gtest.h>

namespace sdl_x11_held_keys_test {
namespace {

using qx::display::HeldXKeys;
constexpr unsigned kReturn = 36, kVkReturn = 0x0D, kEscape = 9, kVkEscape = 0x1B;

TEST(HeldXKeys, RepeatsGoOnUntilTheFocusMoves) {
    HeldXKeys keys;
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn, 1000));
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn, 1660)); // its repeat, same window
    keys.FocusMoved();                                 // the box it answered closed
    EXPECT_FALSE(keys.Press(kReturn, kVkReturn, 1700));
    EXPECT_FALSE(keys.Press(kReturn, kVkReturn, 1740));
    EXPECT_TRUE(keys.Press(kEscape, kVkEscape, 1750)); // another key is typed as ever
    bool stale = false;
    EXPECT_EQ(keys.Release(kReturn, &stale), kVkReturn);
    EXPECT_TRUE(stale);
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn, 1800)); // pressed anew
    EXPECT_EQ(keys.Release(kReturn, &stale), kVkReturn);
    EXPECT_FALSE(stale);
    EXPECT_EQ(keys.Release(kReturn, &stale), 0u); // a release without a press
    EXPECT_FALSE(stale);
}

TEST(HeldXKeys, AStaleKeyPressedAfterAPauseIsANewPress) {
    // Its release went to another program: the next press, seconds later,
    // is the user's.
    HeldXKeys keys;
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn, 1000));
    keys.FocusMoved();
    EXPECT_FALSE(keys.Press(kReturn, kVkReturn, 1000 + HeldXKeys::kRepeatGapMs - 1));
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn, 1000 + 3 * HeldXKeys::kRepeatGapMs));
    // X's clock wraps after 49 days.
    HeldXKeys wrapped;
    EXPECT_TRUE(wrapped.Press(kReturn, kVkReturn, 0xFFFFFFF6u));
    wrapped.FocusMoved();
    EXPECT_FALSE(wrapped.Press(kReturn, kVkReturn, 20));
}

} // namespace
} // namespace sdl_x11_held_keys_test
