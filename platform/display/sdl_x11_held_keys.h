// The keys X holds down for the program, as its key events tell (with
// detectable autorepeat, a press of a key X already holds is the key's
// repeat). A key still held when the keyboard focus moved (the dialog its
// press ended closed) is no keystroke for the window that has the focus
// now: its repeats are dropped until it is let go, so that a Return held
// into the next dialog, or left down by a program that sent its press and
// lost its release, confirms nothing there. Whether the key was let go
// meanwhile where the program does not see it (in another program's
// window) X tells with the keys it holds when the focus comes back. The
// repeats X sent before the focus moved, which the program may meet only
// after the window their press went to is gone, are repeats of that press:
// the layer gives them to that window alone (InjectHeldKey).
#pragma once
#pragma GCC visibility push(default)

#include <map>

namespace qx::display {

class HeldXKeys {
public:
    // A press X made (not one sent by a program) of a key, with the
    // layer's key for it: a new press, a repeat of the key, or a repeat of
    // a key held across a focus change (stale).
    enum class Pressed { New, Repeat, Stale };
    Pressed Press(unsigned keycode, unsigned vk);
    // A release: the layer's key of the press (0: none known); stale: the
    // key was held across a focus change, its press went to another window.
    unsigned Release(unsigned keycode, bool* stale);
    // The keyboard focus moved: the keys held now stay the old window's.
    void FocusMoved();
    // The keys X holds as a window of the program gains the focus, a bit
    // per key code (X's KeymapNotify): a key no longer held was let go
    // elsewhere, and its next press is a new one.
    void KeysHeldNow(const char (&keys)[32]);

private:
    struct Held {
        unsigned vk = 0;
        bool stale = false;
    };
    std::map<unsigned, Held> held_;
};

} // namespace qx::display

#pragma GCC visibility pop
