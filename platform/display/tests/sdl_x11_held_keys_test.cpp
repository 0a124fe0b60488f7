// Which presses of keys X holds go on as keystrokes: a key held while the
// keyboard focus moved repeats nowhere until it is let go or pressed anew.
#include "display/sdl_x11_held_keys.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace sdl_x11_held_keys_test {
namespace {

using qx::display::HeldXKeys;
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
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn));
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn)); // its repeat, same window
    keys.FocusMoved();                           // the box it answered closed
    EXPECT_FALSE(keys.Press(kReturn, kVkReturn));
    EXPECT_FALSE(keys.Press(kReturn, kVkReturn));
    EXPECT_TRUE(keys.Press(kEscape, kVkEscape)); // another key is typed as ever
    bool stale = false;
    EXPECT_EQ(keys.Release(kReturn, &stale), kVkReturn);
    EXPECT_TRUE(stale);
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn)); // pressed anew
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
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn));
    keys.FocusMoved();
    keys.KeysHeldNow(Keymap({kReturn}).bits);
    keys.FocusMoved();
    keys.KeysHeldNow(Keymap({kReturn, kEscape}).bits);
    EXPECT_FALSE(keys.Press(kReturn, kVkReturn));
    bool stale = false;
    EXPECT_EQ(keys.Release(kReturn, &stale), kVkReturn);
    EXPECT_TRUE(stale);
}

TEST(HeldXKeys, AKeyLetGoElsewhereIsPressedAnewWhenTheFocusComesBack) {
    // Its release went to another program: X holds it no more when a window
    // of the program gains the focus again, and the next press is the user's.
    HeldXKeys keys;
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn));
    EXPECT_TRUE(keys.Press(kEscape, kVkEscape));
    keys.FocusMoved();
    keys.KeysHeldNow(Keymap({kEscape}).bits);
    EXPECT_TRUE(keys.Press(kReturn, kVkReturn));
    EXPECT_FALSE(keys.Press(kEscape, kVkEscape)); // still held: still the old window's
    // Key codes of the last byte too.
    HeldXKeys high;
    EXPECT_TRUE(high.Press(255, 0x90));
    high.FocusMoved();
    high.KeysHeldNow(Keymap({255}).bits);
    EXPECT_FALSE(high.Press(255, 0x90));
    high.KeysHeldNow(Keymap({}).bits);
    EXPECT_TRUE(high.Press(255, 0x90));
}

} // namespace
} // namespace sdl_x11_held_keys_test
