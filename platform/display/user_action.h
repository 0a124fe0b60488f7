// Whether the program's next window follows the user's own last action: a
// window shown or brought forward because of it (a key, a click, a dialog
// closed, the program just started, a file handed over by a start of the
// user's) takes the keys; one that comes while the user has gone on to
// another program (a record from the tester, a timer) asks for attention.
// Plain bookkeeping, kept apart from the back end so that it can be tested
// without a display.
#pragma once

#include <cstdint>

namespace qx::display {

class UserAction {
public:
    // The user pressed a key or a mouse button in one of the program's
    // windows, at the X server's time xTime (0: unknown).
    void Input(unsigned long xTime) {
        here_ = true;
        if (xTime) xTime_ = xTime;
    }
    // The program hides or closes the window that has the keys, at ticks
    // (the program's clock, ms): the focus that leaves meanwhile goes by
    // the program's doing, not the user's.
    void HandingFocusAway(std::uint64_t ticks) { handedAt_ = ticks ? ticks : 1; }
    // The keys left the program's windows at ticks for another program's.
    // The user went there, unless the program had just let its own window
    // with the keys go.
    void FocusLeftProgram(std::uint64_t ticks) {
        const bool ours = handedAt_ && ticks >= handedAt_ && ticks - handedAt_ <= kHandingMs;
        handedAt_ = 0;
        if (!ours) here_ = false;
    }
    // A request of the user's came from outside (a later start of the
    // program handed its file over), at the X server's time xTime.
    void AskedFromOutside(unsigned long xTime) {
        here_ = true;
        if (xTime) xTime_ = xTime;
    }
    // The program started at the X server's time xTime: until the user
    // acts in it, that is the time of the user's last action.
    void Started(unsigned long xTime) {
        if (!xTime_) xTime_ = xTime;
    }
    // Whether what the program shows now follows the user's last action.
    bool UserActsHere() const { return here_; }
    // The X server's time of that action (0: none known).
    unsigned long UserTime() const { return xTime_; }

    // How long after the program let its window with the keys go a loss of
    // the focus is still its doing (the window manager's hand-over).
    static constexpr std::uint64_t kHandingMs = 1000;

private:
    // The user started the program: its first windows are the user's.
    bool here_ = true;
    unsigned long xTime_ = 0;
    std::uint64_t handedAt_ = 0;
};

} // namespace qx::display
