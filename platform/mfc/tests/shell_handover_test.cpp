// Hand-over of a start's file between users: the running program takes
// requests only from its own user, a start hands over only to a program of
// its own user, and the socket file in a private runtime folder is looked
// after. The other user is a forked child that took nobody's ids (the tests
// that need one run as root and skip otherwise).
#include "shell_handover_support.h"

#include <fstream>
#include <sstream>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shell_handover_test {

using namespace mfctest;
using namespace shell_handover_support;

// The address a program listens at, as any user reads it from
// /proc/net/unix: "@name" for an abstract name, else the socket file.
std::string ListeningAddress(const CString& appName) {
    std::ifstream in("/proc/net/unix");
    const std::string tail = "-" + Narrow(appName);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string num, refs, protocol, flags, type, state, inode, path;
        fields >> num >> refs >> protocol >> flags >> type >> state >> inode >> path;
        if (flags == "00010000" && path.find("quorix-shell-") != std::string::npos &&
            path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
            return path;
    }
    return "";
}

socklen_t AddressOf(const std::string& address, sockaddr_un& addr) {
    memset(&addr, 0, sizeof(addr));
    addr.sun_family = AF_UNIX;
    size_t n = std::min(address.size(), sizeof(addr.sun_path) - 1);
    memcpy(addr.sun_path, address.data(), n);
    if (address[0] == '@') addr.sun_path[0] = 0;
    else ++n; // the file name's terminating zero
    return socklen_t(offsetof(sockaddr_un, sun_path) + n);
}

// Sends a request as a later start does: the answer, or 0 when none came.
char Request(const std::string& address, const std::string& text) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr;
    socklen_t len = AddressOf(address, addr);
    char answer = 0;
    if (fd >= 0 && connect(fd, (sockaddr*)&addr, len) == 0 &&
        send(fd, text.data(), text.size(), MSG_NOSIGNAL) == (ssize_t)text.size()) {
        shutdown(fd, SHUT_WR);
        pollfd pfd{fd, POLLIN, 0};
        if (poll(&pfd, 1, 20000) > 0 && recv(fd, &answer, 1, 0) != 1) answer = 0;
    }
    if (fd >= 0) close(fd);
    return answer;
}

bool RunningAsRoot() {
    return geteuid() == 0;
}

// Takes on nobody's ids for good.
bool BecomeAnotherUser() {
    passwd* pw = getpwnam("nobody");
    const uid_t uid = pw ? pw->pw_uid : 65534;
    const gid_t gid = pw ? pw->pw_gid : 65534;
    return setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0 && setresuid(uid, uid, uid) == 0 &&
           geteuid() == uid;
}

// Runs body in a forked child, as another user when asked, while the
// running program handles what comes in its message loop; the child's exit
// code (100: it could not change user), or -1 when it did not end.
template <class Body> int InChild(bool anotherUser, Body body) {
    pid_t child = fork();
    if (child == 0) _exit(!anotherUser || BecomeAnotherUser() ? body() : 100);
    int status = -1;
    const DWORD start = GetTickCount();
    while (waitpid(child, &status, WNOHANG) != child) {
        if (GetTickCount() - start > 30000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        Pump();
        Sleep(5);
    }
    Pump();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ShellHandOver, ARequestOfAnotherUserIsRefusedAndOpensNothing) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run a process as another user";
    struct Case {
        RuntimeFolder::Kind runtime;
        char addressKind; // '@' abstract, '/' a socket file
        bool anotherUser;
    } cases[] = {
        {RuntimeFolder::None, '@', true},    {RuntimeFolder::None, '@', false},
        {RuntimeFolder::Shared, '@', true},  {RuntimeFolder::Shared, '@', false},
        {RuntimeFolder::Private, '/', true}, {RuntimeFolder::Private, '/', false},
    };
    for (const Case& c : cases) {
        RuntimeFolder runtime(c.runtime);
        RunningProgram program;
        const std::string address = ListeningAddress(program.app.m_pszAppName);
        const std::string what = address + (c.anotherUser ? " from another user" : " from the same user");
        ASSERT_FALSE(address.empty());
        EXPECT_EQ(address[0], c.addressKind) << what;
        int code = InChild(c.anotherUser, [&] {
            return Request(address, "[open(\"/tmp/from a user.qtf\")]\n") == '1' ? 0 : 1;
        });
        if (c.anotherUser) {
            EXPECT_EQ(code, 1) << what << ": refused";
            EXPECT_TRUE(program.app.opened.empty()) << what;
        } else {
            EXPECT_EQ(code, 0) << what << ": taken";
            EXPECT_EQ(program.app.opened, std::vector<std::string>{"/tmp/from a user.qtf"}) << what;
        }
    }
}

TEST(ShellHandOver, ANameHeldByAnotherUserDoesNotCatchAStart) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root to run a process as another user";
    RuntimeFolder runtime(RuntimeFolder::None);
    const CString name = UniqueAppName();
    std::string address;
    {
        CRecordingApp probe(name);
        probe.EnableShellOpen();
        address = ListeningAddress(name);
    }
    ASSERT_EQ(address.substr(0, 1), "@");

    // Another user takes the name first and answers every request "1".
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        close(report[0]);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr;
        socklen_t len = AddressOf(address, addr);
        if (!BecomeAnotherUser() || bind(fd, (sockaddr*)&addr, len) != 0 || listen(fd, 4) != 0) _exit(1);
        (void)!write(report[1], "r", 1);
        for (;;) {
            int client = accept(fd, nullptr, nullptr);
            if (client < 0) continue;
            char buf[512];
            pollfd pfd{client, POLLIN, 0};
            // A request read is a request caught.
            if (poll(&pfd, 1, 2000) > 0 && recv(client, buf, sizeof buf, 0) > 0) (void)!write(report[1], "c", 1);
            (void)!send(client, "1", 1, MSG_NOSIGNAL);
            close(client);
        }
    }
    close(report[1]);
    char ready = 0;
    pollfd wait{report[0], POLLIN, 0};
    ASSERT_TRUE(poll(&wait, 1, 10000) > 0 && read(report[0], &ready, 1) == 1 && ready == 'r');

    // The user's next start opens its file itself.
    CRecordingApp start(name);
    start.EnableShellOpen();
    std::vector<std::string> args{"prog", "/tmp/not caught.qtf"};
    std::vector<char*> argv{args[0].data(), args[1].data(), nullptr};
    qx::SetCommandLineArguments(2, argv.data());
    CCommandLineInfo info;
    start.ParseCommandLine(info);
    EXPECT_TRUE(start.ProcessShellCommand(info));
    EXPECT_EQ(start.opened, std::vector<std::string>{"/tmp/not caught.qtf"});

    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    char caught = 0;
    EXPECT_NE(read(report[0], &caught, 1), 1) << "the other user's program got the request";
    close(report[0]);
}

TEST(ShellHandOver, ASocketFileLeftBehindIsTakenOverAndRemovedAtTheEnd) {
    RuntimeFolder runtime(RuntimeFolder::Private);
    const CString name = UniqueAppName();
    // A program that ended without cleaning up left its socket file.
    ASSERT_EQ(InChild(false,
                      [&] {
                          auto* ended = new CRecordingApp(name); // never destroyed
                          ended->EnableShellOpen();
                          return ListeningAddress(name).empty() ? 1 : 0;
                      }),
              0);
    std::string file;
    for (const auto& entry : std::filesystem::directory_iterator(getenv("XDG_RUNTIME_DIR")))
        if (entry.is_socket()) file = entry.path().string();
    ASSERT_NE(file.find(Narrow(name)), std::string::npos) << file;
    ASSERT_TRUE(std::filesystem::is_socket(file));
    {
        RunningProgram next(name);
        EXPECT_EQ(ListeningAddress(name), file);
        EXPECT_EQ(InChild(false, [&] { return Request(file, "[open(\"/tmp/next.qtf\")]\n") == '1' ? 0 : 1; }),
                  0);
        EXPECT_EQ(next.app.opened, std::vector<std::string>{"/tmp/next.qtf"});
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "removed when the program ends";
}

// Leaves the process exactly `count` file descriptors to open.
void LeaveFreeDescriptors(int count) {
    rlimit limit{64, 64};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &limit);
    std::vector<int> taken;
    for (int fd; (fd = dup(0)) >= 0;)
        taken.push_back(fd);
    for (int i = 0; i < count && !taken.empty(); ++i) {
        close(taken.back());
        taken.pop_back();
    }
}

TEST(ShellHandOver, WithoutADescriptorToWakeItsListenerTheProgramRunsWithoutTheHandOver) {
    // With a few descriptors left, one of the name's lock file, the socket
    // and what ends the listener is the first that cannot be had (which one
    // depends on the build): whichever it is, the program either listens or
    // runs without the hand-over, leaves no socket file and ends at once.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' own checks need descriptors the test takes away";
#endif
    for (const RuntimeFolder::Kind folder : {RuntimeFolder::Private, RuntimeFolder::None}) {
        for (int free = 0; free <= 4; ++free) {
            RuntimeFolder runtime(folder);
            const CString name = UniqueAppName();
            const int code = InChild(false, [&] {
                rlimit before{};
                getrlimit(RLIMIT_NOFILE, &before);
                auto* app = new CRecordingApp(name);
                LeaveFreeDescriptors(free);
                app->EnableShellOpen();
                setrlimit(RLIMIT_NOFILE, &before);
                if (ListeningAddress(name).empty())
                    if (const char* dir = getenv("XDG_RUNTIME_DIR"))
                        for (const auto& entry : std::filesystem::directory_iterator(dir))
                            if (entry.is_socket()) return 2; // no socket file left behind
                delete app;                                  // ends at once
                return 0;
            });
            EXPECT_EQ(code, 0) << free << " descriptors free";
        }
    }
}

} // namespace shell_handover_test
