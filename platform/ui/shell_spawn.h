// Starting helper programs without a shell: the argument vector goes to
// posix_spawnp as it is, so no character of an argument is interpreted.
#pragma once
#pragma GCC visibility push(default)

#include <chrono>
#include <string>
#include <vector>

namespace qx {

struct SpawnResult {
    int pid = -1;     // -1: not started
    int error = 0;    // errno when not started
    int stdinFd = -1; // write end of the child's standard input, when asked for
};

// Starts argv[0] (looked up in PATH) with argv. The child's standard output
// and error go to /dev/null unless keepOutput; with stdinPipe its standard
// input is a pipe whose write end is returned.
SpawnResult SpawnProgram(const std::vector<std::string>& argv, bool stdinPipe = false,
                         bool keepOutput = false);
// Waits for the child in a detached thread, so that it leaves no zombie.
void ReapInBackground(int pid);
// Waits up to bound for the child to end, its wait status in *status; a
// child that has not ended by then is ended (SIGKILL), reaped in the
// background, and the result is false.
bool WaitForChild(int pid, int* status, std::chrono::milliseconds bound);
// How long RunProgramOutput lets a program run by default.
constexpr std::chrono::milliseconds kProgramBound{10000};
// Runs argv to completion and returns its standard output; exit code in
// *status (-1 when it could not be started, or was ended because it ran
// past bound: what it wrote till then is returned). Standard error is
// dropped. cLocale runs it with LC_ALL=C, for programs whose output is
// parsed.
std::string RunProgramOutput(const std::vector<std::string>& argv, int* status, bool cLocale = false,
                             std::chrono::milliseconds bound = kProgramBound);

} // namespace qx

#pragma GCC visibility pop
