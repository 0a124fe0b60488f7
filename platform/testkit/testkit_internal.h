// Shared by the test kit's files.
#pragma once

#include "win/types.h"

#include <string>

namespace qx::testkit {

// True while an answer runs inside a modal loop of this thread.
bool InAnswer();
// Runs the message loop unless an answer is running.
void PumpOutsideAnswers();
// Notes a problem for TakeProblems (and on stderr).
void AddProblem(const std::string& text);
// A key going down or up (ch: the character it gives, 0 for the US one).
bool Key(UINT vk, bool down, WCHAR ch = 0);
// Presses or releases the modifier keys (kShift, kCtrl, kAlt).
void HoldModifiers(UINT modifiers, bool down);
// The MK_ flags of the modifiers for mouse input.
DWORD MouseKeyFlags(UINT modifiers);
// The class name of a window (empty when there is none).
std::u16string ClassOf(HWND hwnd);

} // namespace qx::testkit
