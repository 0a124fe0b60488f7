/*
 * Starts child programs with posix_spawnp and sees to it that they are reaped. SpawnProgram
 * returns a running child, which the caller then passes to ReapInBackground or WaitForChild;
 * RunProgramOutput does the whole round itself, collecting standard output until end of file or a
 * deadline. Pipes are created close-on-exec, so a child keeps only the ends duplicated onto its
 * standard descriptors.
 */
#include "ui/shell_spawn.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace qx {

namespace {

// Ties the file actions to a scope, so each return from Start destroys them.
struct Actions {
    posix_spawn_file_actions_t fa;
    Actions() { posix_spawn_file_actions_init(&fa); }
    ~Actions() { posix_spawn_file_actions_destroy(&fa); }
};

// The pointers borrow the strings' storage, so argv must outlive the result and stay unmodified.
// The closing null is the end marker that exec-style calls need.
std::vector<char*> Argv(const std::vector<std::string>& argv) {
    std::vector<char*> out;
    for (auto& a : argv)
        out.push_back(const_cast<char*>(a.c_str()));
    out.push_back(nullptr);
    return out;
}

// Starts argv with the given descriptors as the child's 0 and 1 (-1: /dev/null).
int Start(const std::vector<std::string>& argv, int in, int out, bool keepErr, int* err,
          char** envp = environ) {
    if (argv.empty()) {
        *err = EINVAL;
        return -1;
    }
    Actions a;
    if (in >= 0)
        posix_spawn_file_actions_adddup2(&a.fa, in, 0);
    else
        posix_spawn_file_actions_addopen(&a.fa, 0, "/dev/null", O_RDONLY, 0);
    // Only -1 selects /dev/null. SpawnProgram passes -2 to keep output, which matches neither
    // branch and leaves the child with our standard output.
    if (out >= 0)
        posix_spawn_file_actions_adddup2(&a.fa, out, 1);
    else if (out == -1)
        posix_spawn_file_actions_addopen(&a.fa, 1, "/dev/null", O_WRONLY, 0);
    if (!keepErr) posix_spawn_file_actions_addopen(&a.fa, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args = Argv(argv);
    pid_t pid = -1;
    // The error comes back as the return value, not in errno.
    int rc = posix_spawnp(&pid, args[0], &a.fa, nullptr, args.data(), envp);
    if (rc != 0) {
        *err = rc;
        return -1;
    }
    return pid;
}

} // namespace

SpawnResult SpawnProgram(const std::vector<std::string>& argv, bool stdinPipe, bool keepOutput) {
    SpawnResult r;
    int fds[2] = {-1, -1};
    if (stdinPipe && pipe2(fds, O_CLOEXEC) != 0) {
        r.error = errno;
        return r;
    }
    r.pid = Start(argv, fds[0], keepOutput ? -2 : -1, keepOutput, &r.error);
    // The child has its own copy of the read end. Keeping ours open would hide the child's exit
    // from a writer.
    if (fds[0] >= 0) close(fds[0]);
    if (r.pid < 0) {
        if (fds[1] >= 0) close(fds[1]);
        return r;
    }
    // The caller owns this descriptor, and closing it gives the child end of file. It is -1 when
    // no pipe was asked for.
    r.stdinFd = fds[1];
    return r;
}

void ReapInBackground(int pid) {
    if (pid <= 0) return;
    std::thread([pid] {
        int st;
        while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool WaitForChild(int pid, int* status, std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + bound;
    std::chrono::microseconds pause{200};
    for (;;) {
        // Polling comes before the deadline check, so a zero bound still collects a child that has
        // already ended.
        const int r = waitpid(pid, status, WNOHANG);
        if (r == pid) return true;
        if (r < 0 && errno != EINTR) return true; // not ours to wait for
        if (Clock::now() >= deadline) break;
        std::this_thread::sleep_for(pause);
        // Sleeps grow from 200 to 400, 800 and so on up to 12800 microseconds, then stay at 20000.
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    kill(pid, SIGKILL);
    // The killed child still needs reaping, but the caller doesn't wait for it; *status is not
    // filled in on this path.
    ReapInBackground(pid);
    return false;
}

std::string RunProgramOutput(const std::vector<std::string>& argv, int* status, bool cLocale,
                             std::chrono::milliseconds bound) {
    *status = -1;
    // The environment, with the messages' language fixed when asked.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (cLocale &&
            (v.rfind("LC_ALL=", 0) == 0 || v.rfind("LANG=", 0) == 0 || v.rfind("LANGUAGE=", 0) == 0))
            continue;
        env.push_back(v);
    }
    // LC_ALL takes precedence over the other LC_ variables, so those may stay in the copy.
    if (cLocale) env.push_back("LC_ALL=C");
    std::vector<char*> envp = Argv(env);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return {};
    int err = 0;
    int pid = Start(argv, -1, fds[1], false, &err, envp.data());
    // While our write end stayed open, read would never report end of file.
    close(fds[1]);
    std::string out;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + bound;
    bool inTime = true;
    if (pid > 0) {
        char buf[4096];
        for (;;) {
            // Recomputed on each pass, so a child that keeps printing can't extend the bound. Less
            // than one millisecond left truncates to 0 and counts as time up.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd p{fds[0], POLLIN, 0};
            const int ready = left.count() > 0 ? poll(&p, 1, int(left.count())) : 0;
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) {
                inTime = false;
                break;
            }
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n > 0)
                out.append(buf, (size_t)n);
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break;
        }
    }
    // Closed before the wait, so a child still writing gets a broken pipe rather than blocking on
    // a full one.
    close(fds[0]);
    if (pid > 0) {
        int st = 0;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (WaitForChild(pid, &st,
                         inTime ? std::max(left, std::chrono::milliseconds(0))
                                : std::chrono::milliseconds(0)))
            *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    return out;
}

} // namespace qx
