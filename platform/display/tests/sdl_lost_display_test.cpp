// A lost X display ends an SDL program at once, with status 1 and a line on
// stderr, instead of leaving it spinning in its clean-up. The test runs
// itself again under xvfb-run, opens a frame window and cuts its own
// connection to the X server.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#endif

namespace {

// Shuts down this process's sockets connected to an X server; how many.
int CutXConnections() {
    int cut = 0;
    DIR* fds = opendir("/proc/self/fd");
    if (!fds) return 0;
    while (dirent* entry = readdir(fds)) {
        const int fd = atoi(entry->d_name);
        if (fd <= 2 || fd == dirfd(fds)) continue;
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX)
            continue;
        // Abstract names start with a NUL byte, so the path is searched as bytes.
        const size_t pathLength = length > offsetof(sockaddr_un, sun_path) ? length - offsetof(sockaddr_un, sun_path) : 0;
        const std::string path(peer.sun_path, pathLength);
        if (path.find("X11-unix") == std::string::npos) continue;
        if (shutdown(fd, SHUT_RDWR) == 0) ++cut;
    }
    closedir(fds);
    return cut;
}

} // namespace

TEST(SdlLostDisplay, TheProgramEndsAtOnce) {
    if (!qx::display::HaveSdlBackend()) GTEST_SKIP() << "built without SDL2";
    if (!qx::testkit::ProgramInPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    qx::testkit::XvfbChildRun run = qx::testkit::RunSelfUnderXvfb("SdlLostDisplayChild.*", 60);
    if (!run.started) GTEST_SKIP() << "no X server could be started:\n" << run.output;
    // 124 or 137: the child hung and was ended by the time limit.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("The connection to the X display was lost."), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("X connection cut"), std::string::npos) << run.output;
}

// Run by the test above inside xvfb-run; it never returns when all is well.
TEST(SdlLostDisplayChild, DISABLED_CutTheConnection) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    HWND frame = CreateWindowExW(0, u"STATIC", u"Lost", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 150,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(qx::display::SdlWindowOf(frame), nullptr);
    qx::testkit::RunUntil([] { return false; }, 300);
    ASSERT_GT(CutXConnections(), 0);
    fprintf(stderr, "X connection cut\n");
    fflush(stderr);
    // The next exchange with the server finds the connection gone.
    qx::testkit::RunUntil([] { return false; }, 5000);
    DestroyWindow(frame);
    ADD_FAILURE() << "the program went on without its display";
#endif
}
