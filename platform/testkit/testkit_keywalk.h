// The key walk: a dialog used by keyboard alone, from its open to its close.
// Tab and Shift+Tab go round its controls, once for each page its tab strips
// show (Ctrl+Tab turns them); every control a user can see and give the keys
// to is met once a round, none the user cannot see takes the keys, the keys
// always come round; then Escape, from inside the innermost page when there
// is one, closes the dialog.
//
//   // a modal dialog: in an answer of its loop
//   std::vector<std::string> faults;
//   qx::testkit::OnNextModal([&](HWND dlg) {
//       qx::testkit::KeyWalkInModal(dlg, {}, [&](std::vector<std::string> f) { faults = std::move(f); });
//   });
//   EXPECT_EQ(dlg.DoModal(), IDCANCEL);
//   EXPECT_THAT(faults, ::testing::IsEmpty());
//
//   // a modeless one, at the top level of a test
//   EXPECT_THAT(qx::testkit::KeyWalk(search), ::testing::IsEmpty());
//
// A check of its own (one focus mark on screen, say) plugs in as
// KeyWalkOptions::check: it runs after every key the walk presses.
#pragma once
#pragma GCC visibility push(default)

#include "ui/messages.h"

#include <functional>
#include <string>
#include <vector>

namespace qx::testkit {

// One key of the walk, after the program has handled it.
struct KeyWalkStep {
    HWND dialog = nullptr;
    HWND focus = nullptr; // the focus window now
    UINT key = 0;         // VK_TAB, VK_ESCAPE, ...
    UINT modifiers = 0;   // kShift, kCtrl
};

struct KeyWalkOptions {
    // What is wrong after a step; empty when nothing. Not run after the
    // closing Escape of a modal dialog (its loop handles that key after
    // the walk has ended).
    std::function<std::string(const KeyWalkStep&)> check;
    // Presses in one round before the keys count as stuck.
    int maxKeys = 200;
    // Page states (tab strip selections) walked at most.
    int maxPages = 24;
    // Escape at the end; false leaves the dialog open.
    bool closeByEscape = true;
};

// Whether the user can see a control of the dialog: it and every window
// between it and the dialog have WS_VISIBLE, and some of it lies inside
// the client area of each of those windows (one that scrolls excepted).
bool SeenByUser(HWND control, HWND dialog);

// The controls of a dialog Tab must stop at, in the dialog's order: seen
// by the user, enabled (with the windows around them), WS_TABSTOP; a group
// of radio buttons is one stop, named by its first button.
std::vector<HWND> ReachableStops(HWND dialog);

// The walk of a modal dialog, for an answer of its loop: done gets the
// faults (empty: none) before the closing Escape is handled; the caller
// looks that the dialog ended with IDCANCEL.
void KeyWalkInModal(HWND modal, KeyWalkOptions options, std::function<void(std::vector<std::string>)> done);

// The walk of a modeless dialog at the top level of a test. With
// closeByEscape, a dialog still visible after Escape is a fault.
std::vector<std::string> KeyWalk(HWND dialog, const KeyWalkOptions& options = {});

} // namespace qx::testkit

#pragma GCC visibility pop
