// Other programs for tests that run one (xvfb-run and the test itself).
#include "testkit/testkit.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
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

int RunProgram(const std::vector<std::string>& argv, std::string& output) {
    if (argv.empty()) return -1;
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        dup2(fds[1], 1);
        dup2(fds[1], 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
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
    pid_t pid = fork();
    if (pid == 0) {
        setenv(variable, value.c_str(), 1);
        execl("/proc/self/exe", "test-case", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return -1;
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
