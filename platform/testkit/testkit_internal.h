// Shared by the test kit's files.
#pragma once

#include <string>

namespace qx::testkit {

// True while an answer runs inside a modal loop of this thread.
bool InAnswer();
// Runs the message loop unless an answer is running.
void PumpOutsideAnswers();
// Notes a problem for TakeProblems (and on stderr).
void AddProblem(const std::string& text);

} // namespace qx::testkit
