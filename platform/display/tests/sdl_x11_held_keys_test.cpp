// Which presses of keys X holds go on as keystrokes: a key held while the
// keyboard focus moved repeats nowhere until it is let go or pressed anew.
#include "display/sdl_x11_held_keys.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace sdl_x11_held_keys_test {
namespace {

using qx::display::HeldXKeys;
using Pressed = HeldXKeys::Pressed;
constexpr unsigned kReturn = 36, kVkReturn = 0x0D, kEscape = 9, kVkEscape = 0x1B;

// The bit vector X gives with KeymapNotify, with these key codes held.
struct Keymap {
    char bits[32] = {};
    Keymap(std::initializer_list<unsigned> held) {
        for (unsigned code : held)
            bits[code / 8] = char((unsigned char)bits[code / 8] | (1u << (code % 8)));
    }
};

TEST(HeldXKeys, RepeatsGoOnUntilTheFocusMoves) {
    HeldXKeys keys;
    EXPECT_EQ(keys.Press(kReturn, kVkReturn), Pressed::New);
    EXPECT_EQ(keys.Press(kReturn, kVkReturn), Pressed::Repeat); // same window
    keys.FocusMoved();                                          // the box it answered closed
    EXPECT_EQ(keys.Press(kReturn, kVkReturn), Pressed::Stale);
    EXPECT_EQ(keys.Press(kReturn, kVkReturn), Pressed::Stale);
    EXPECT_EQ(keys.Press(kEscape, kVkEscape), Pressed::New); // another key is typed as ever
    bool stale = false;
    EXPECT_EQ(keys.Release(kReturn, &stale), kVkReturn);
    EXPECT_TRUE(stale);
    EXPECT_EQ(keys.Press(kReturn, kVkReturn), Pressed::New); // pressed anew
    EXPECT_EQ(keys.Release(kReturn, &stale), kVkReturn);
    EXPECT_FALSE(stale);
    EXPECT_EQ(keys.Release(kReturn, &stale), 0u); // a release without a press
    EXPECT_FALSE(stale);
}

TEST(HeldXKeys, AStaleKeyStaysTheClosedWindowsHoweverLongItsRepeatsPause) {
    // No repeat reaches the program while no window of it has the keys (a
    // busy machine between a box and the next dialog): X still holds the
    // key as the next window gains the focus, so its press is the old one.
    HeldXKeys keys;
    EXPECT_EQ(keys.Press(kReturn, kVkReturn), Pressed::New);
    keys.FocusMoved();
    keys.KeysHeldNow(Keymap({kReturn}).bits);
    keys.FocusMoved();
    keys.KeysHeldNow(Keymap({kReturn, kEscape}).bits);
    EXPECT_EQ(keys.Press(kReturn, kVkReturn), Pressed::Stale);
    bool stale = false;
    EXPECT_EQ(keys.Release(kReturn, &stale), kVkReturn);
    EXPECT_TRUE(stale);
}

TEST(HeldXKeys, AKeyLetGoElsewhereIsPressedAnewWhenTheFocusComesBack) {
    // Its release went to another program: X holds it no more when a window
    // of the program gains the focus again, and the next press is the user's.
    HeldXKeys keys;
    EXPECT_EQ(keys.Press(kReturn, kVkReturn), Pressed::New);
    EXPECT_EQ(keys.Press(kEscape, kVkEscape), Pressed::New);
    keys.FocusMoved();
    keys.KeysHeldNow(Keymap({kEscape}).bits);
    EXPECT_EQ(keys.Press(kReturn, kVkReturn), Pressed::New);
    EXPECT_EQ(keys.Press(kEscape, kVkEscape), Pressed::Stale); // still held: still the old window's
    // Key codes of the last byte too.
    HeldXKeys high;
    EXPECT_EQ(high.Press(255, 0x90), Pressed::New);
    high.FocusMoved();
    high.KeysHeldNow(Keymap({255}).bits);
    EXPECT_EQ(high.Press(255, 0x90), Pressed::Stale);
    high.KeysHeldNow(Keymap({}).bits);
    EXPECT_EQ(high.Press(255, 0x90), Pressed::New);
}

} // namespace
} // namespace sdl_x11_held_keys_test
