// The keys X holds down for the program, as its key events tell (with
// detectable autorepeat, a press of a key X already holds is the key's
// repeat). A key still held when the keyboard focus moved (the dialog its
// press ended closed) is no keystroke for the window that has the focus
// now: its repeats are dropped until it is let go or pressed anew, so that
// a Return held into the next dialog, or left down by a program that sent
// its press and lost its release, confirms nothing there.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <map>

namespace qx::display {

class HeldXKeys {
public:
    // A press X made (not one sent by a program) of a key, with the
    // layer's key for it, at X time `time` (ms, wrapping): false when it is a repeat
    // of a key held across a focus change.
    bool Press(unsigned keycode, unsigned vk, std::uint32_t time);
    // A release: the layer's key of the press (0: none known); stale: the
    // key was held across a focus change, its press went to another window.
    unsigned Release(unsigned keycode, bool* stale);
    // The keyboard focus moved: the keys held now stay the old window's.
    void FocusMoved();

    // A press of a stale key this long after its last event is a new
    // press (its release went to another program): autorepeat sends one
    // every few tens of ms after a first delay of well under a second.
    static constexpr std::uint32_t kRepeatGapMs = 1500;

private:
    struct Held {
        unsigned vk = 0;
        bool stale = false;
        std::uint32_t last = 0;
    };
    std::map<unsigned, Held> held_;
};

} // namespace qx::display

#pragma GCC visibility pop
