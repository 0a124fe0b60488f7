// Runs a check in a child process, optionally as an ordinary user, so that
// tests run as root still meet file modes and folder permissions.
#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace qxtest {

// The user and group a child becomes when it gives up root ("nobody").
constexpr uid_t kUnprivilegedId = 65534;

// Runs body in a child process and returns its exit code: 0 when every
// check passed, else the line of the first failed one (CHILD_CHECK); 250
// when the child could not give up root, 255 when it did not exit. With
// unprivileged a child running as root first becomes kUnprivilegedId.
inline int RunInChild(const std::function<int()>& body, bool unprivileged = false) {
    pid_t pid = fork();
    if (pid == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0))
            _exit(250);
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
}

} // namespace qxtest

#define CHILD_CHECK(cond)                                                                                    \
    do {                                                                                                     \
        if (!(cond)) return __LINE__;                                                                        \
    } while (0)
