/*
 * Runs a child program with its output and errors on one pipe, hands the output out by lines and
 * ends the child on request. Reading fills a buffer from which whole lines are taken; the child's
 * status is collected in one place, which also clears the process id. That id and the pipe end are
 * the state the methods share: an id above 0 means a child not yet collected, a pipe end of -1
 * means that nothing more can be read.
 */
#include "simprocess.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testersim {

namespace {
using Steady = std::chrono::steady_clock;

// Never negative, because poll() takes a negative timeout as no limit at all.
int MsLeft(Steady::time_point until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Steady::now()).count();
    return left > 0 ? int(left) : 0;
}
} // namespace

SimProcess::~SimProcess() {
    Stop();
}

bool SimProcess::Start(const std::vector<std::string>& args) {
    if (pid_ > 0 || args.empty()) return false;
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copies that dup2 puts on 1 and 2
    // lack the flag and stay open.
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go, or read() would never report the end of output after the
    // child has ended.
    close(out[1]);
    if (rc != 0) {
        pid_ = -1;
        close(out[0]);
        return false;
    }
    out_ = out[0];
    pending_.clear();
    return true;
}

std::string SimProcess::Line(int timeoutMs) {
    const Steady::time_point until = Steady::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return line;
        }
        if (out_ < 0) break;
        struct pollfd p = {out_, POLLIN, 0};
        // On a timeout an unfinished line stays in pending_, and the next call goes on with it.
        if (poll(&p, 1, MsLeft(until)) <= 0) return {};
        char buf[512];
        const ssize_t n = read(out_, buf, sizeof buf);
        if (n <= 0) {
            close(out_);
            out_ = -1;
            break;
        }
        pending_.append(buf, size_t(n));
    }
    std::string last;
    last.swap(pending_);
    return last;
}

std::string SimProcess::Rest(int timeoutMs) {
    const Steady::time_point until = Steady::now() + std::chrono::milliseconds(timeoutMs);
    std::string all;
    while (out_ >= 0 || !pending_.empty()) {
        std::string line = Line(MsLeft(until));
        // An empty result counts as a timeout only when no time is left; before that it can be a
        // blank line of the output.
        if (line.empty() && MsLeft(until) == 0) break;
        all += line + "\n";
    }
    return all;
}

// -2 means not collected yet, which no exit status from 0 to 255 can be mistaken for; a child
// ended by a signal gives -1. The id is dropped once collected, as the system may give it to
// another process.
int SimProcess::Reap(bool block) {
    int raw = 0;
    const pid_t r = waitpid(pid_, &raw, block ? 0 : WNOHANG);
    if (r != pid_) return -2;
    pid_ = -1;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

int SimProcess::Wait(int timeoutMs) {
    if (pid_ <= 0) return -1;
    const Steady::time_point until = Steady::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int status = Reap(false);
        if (status != -2) return status;
        if (MsLeft(until) == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop();
    return -1;
}

namespace {

// Whether every thread of the process is in the stopped state.
bool AllThreadsStopped(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue; // a thread that just ended
        // The state follows the name, which is in parentheses and may hold
        // spaces of its own.
        const size_t close = line.rfind(')');
        if (close == std::string::npos || close + 2 >= line.size()) return false;
        // For "42 (my sim) T 1" close is 10 and the state is the T at 12.
        const char state = line[close + 2];
        if (state != 'T' && state != 't') return false;
        any = true;
    }
    return any;
}

} // namespace

bool SimProcess::Signal(int signal) const {
    if (pid_ <= 0 || kill(pid_, signal) != 0) return false;
    if (signal != SIGSTOP) return true;
    // kill() returns before the simulator's threads have stopped; one still
    // running could read and acknowledge what the PC sends next, so the stop
    // is awaited.
    const Steady::time_point until = Steady::now() + std::chrono::seconds(10);
    while (!AllThreadsStopped(pid_)) {
        if (MsLeft(until) == 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int SimProcess::Stop() {
    int status = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // A simulator that does not end within a few seconds is killed, so
        // that a test fails rather than waits for ever.
        const Steady::time_point until = Steady::now() + std::chrono::seconds(5);
        while ((status = Reap(false)) == -2 && MsLeft(until) > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (status == -2) {
            // SIGKILL also ends a child held by SIGSTOP, which does not act on SIGTERM until it is
            // continued.
            kill(pid_, SIGKILL);
            Reap(true);
            status = -1;
        }
        pid_ = -1;
    }
    // Closed only after the child is gone: without a reader its last writes would raise SIGPIPE.
    if (out_ >= 0) close(out_);
    out_ = -1;
    return status;
}

} // namespace testersim
