// Other programs for tests that run one (xvfb-run and the test itself).
#include "testkit/testkit.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace qx::testkit {

bool ProgramInPath(const char* program) {
    const char* path = getenv("PATH");
    std::string all = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        if (access((all.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Both start their program with posix_spawn: a forked copy of a program
// whose other threads hold locks (the allocator's among them) must not
// allocate before exec, and the strings below would.
int RunProgram(const std::vector<std::string>& argv, std::string& output) {
    if (argv.empty()) return -1;
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed != 0) {
        close(fds[0]);
        return 127;
    }
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        output.append(buf, (size_t)n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int RunSelfCase(const char* gtestFilter, const char* variable, const std::string& value, int timeoutMs) {
    std::string filter = std::string("--gtest_filter=") + gtestFilter;
    const std::string name = variable;
    const std::string setting = name + "=" + value;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).substr(0, name.size() + 1) != name + "=") env.push_back(*e);
    env.push_back(const_cast<char*>(setting.c_str()));
    env.push_back(nullptr);
    char testCase[] = "test-case";
    char* args[] = {testCase, filter.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, args, env.data()) != 0) return -1;
    for (int waited = 0;; waited += 20) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        if (waited >= timeoutMs) break;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

bool IsMappedFile(const char* pathPart) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(pathPart) != std::string::npos) return true;
    return false;
}

std::string AsanOptionsWithoutLeakCheck() {
    const char* options = getenv("ASAN_OPTIONS");
    return options && *options ? std::string(options) + ":detect_leaks=0" : "detect_leaks=0";
}

ChildrenSkipLeakCheck::ChildrenSkipLeakCheck() {
    if (const char* options = getenv("ASAN_OPTIONS")) {
        had_ = true;
        saved_ = options;
    }
    setenv("ASAN_OPTIONS", AsanOptionsWithoutLeakCheck().c_str(), 1);
}

ChildrenSkipLeakCheck::~ChildrenSkipLeakCheck() {
    if (had_)
        setenv("ASAN_OPTIONS", saved_.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
}

XvfbChildRun RunSelfUnderXvfb(const char* gtestFilter, int timeoutSeconds, bool withWindowManager) {
    XvfbChildRun run;
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        run.started = true; // a failure of the test, not a missing X server
        run.output = "the test program's path is unknown";
        return run;
    }
    self[n] = 0;
    std::vector<std::string> command = {"xvfb-run",      "-a", "-s", "-screen 0 1024x768x24", "env",
                                        "QX_DISPLAY=sdl"};
    // openbox manages the virtual screen from before the child starts; it
    // ends with the X server.
    if (withWindowManager) {
        command.insert(command.begin() + 4,
                       {"sh", "-c", "openbox --sm-disable >/dev/null 2>&1 & exec \"$@\"", "sh"});
        command.push_back("QX_TEST_WINDOW_MANAGER=openbox");
    }
    if (timeoutSeconds > 0)
        command.insert(command.begin(), {"timeout", "-k", "5", std::to_string(timeoutSeconds)});
    // Under LeakSanitizer (tools/check/sanitize.sh) the child would report
    // what the X libraries leak: SDL loads and unloads them, so no frame is
    // left to suppress by name. The child skips the leak check; the parent
    // keeps it.
    command.push_back("ASAN_OPTIONS=" + AsanOptionsWithoutLeakCheck());
    command.insert(command.end(),
                   {self, "--gtest_also_run_disabled_tests", std::string("--gtest_filter=") + gtestFilter});
    run.status = RunProgram(command, run.output);
    run.started = run.output.find("Xvfb failed to start") == std::string::npos &&
                  run.output.find("couldn't open display") == std::string::npos;
    run.passed = run.status == 0 && run.output.find("[  PASSED  ] 1 test") != std::string::npos;
    return run;
}

} // namespace qx::testkit
