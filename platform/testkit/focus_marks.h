// Focus marks as the screen shows them: the dotted frames a control draws
// around what has the keys (DrawFocusRect, which inverts every other pixel,
// so each dot is the inverse of its neighbour) and the caret of an edit
// field, found in the images the top-level windows show now (as they last
// painted themselves; nothing is painted for the look). A change of colour,
// a selection that turns grey, a bold border: none of them is a mark.
//
//   qx::testkit::PressKey(VK_TAB);
//   EXPECT_EQ(qx::testkit::FocusMarkProblem(), "");   // one mark, on GetFocus()
//
//   for (const auto& m : qx::testkit::ShownFocusMarks(dialog)) ...
#pragma once
#pragma GCC visibility push(default)

#include "ui/messages.h"

#include <string>
#include <vector>

namespace qx::testkit {

struct FocusMark {
    RECT rect{};        // screen coordinates
    HWND window{};      // the smallest visible window that holds the mark's middle
    bool caret = false; // an edit field's caret, not a dotted frame
};

// The marks the top-level window of hwnd shows now.
std::vector<FocusMark> ShownFocusMarks(HWND hwnd);
// The marks of every visible top-level window of this thread.
std::vector<FocusMark> ShownFocusMarks();
// The marks that lie on window or its descendants (with ShownFocusMarks of
// its top-level window).
std::vector<FocusMark> ShownFocusMarksOn(HWND window);

// Empty when the screen (every visible top-level window of this thread)
// shows exactly one focus mark and it lies on the window that has the keys
// (GetFocus(), or a window inside it); otherwise what is wrong, with the
// windows' classes and ids, for a test's message.
std::string FocusMarkProblem();

// "Button 1006 \"...\"": a window named for a test's message.
std::string DescribeWindow(HWND hwnd);

} // namespace qx::testkit

#pragma GCC visibility pop
