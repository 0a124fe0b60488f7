// The window programs started where no display can be reached, as over ssh
// without X forwarding or with a DISPLAY whose server is gone or hangs:
// each says on the standard error which display it tried and ends with a
// non-zero status within seconds. Headless runs only when asked.
#include "simprocess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace no_display_test {
namespace {

using Clock = std::chrono::steady_clock;

// The window programs of the suite, each as a user starts it.
std::vector<std::vector<std::string>> WindowPrograms() {
    const std::string bin = QX_TEST_BIN_DIR;
    return {{bin + "/ZodovMDI"},
            {bin + "/Zodov_on_PC"},
            {bin + "/hcfghost", bin + "/no-such.hcn"},
            {bin + "/QxDemo"}};
}

// An X display number no server listens on: neither its socket file nor
// its abstract socket exists. With keepListening the abstract socket is
// bound and listens, but nothing ever answers a client (a hung server).
class UnusedDisplay {
public:
    explicit UnusedDisplay(bool keepListening) {
        for (int n = 260; n < 400; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0) return;
            sockaddr_un addr{};
            addr.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
            std::copy(name.begin(), name.end(), addr.sun_path + 1); // abstract: a leading zero byte
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (bind(fd, reinterpret_cast<sockaddr*>(&addr), length) != 0) {
                close(fd);
                continue;
            }
            if (keepListening && listen(fd, 8) == 0) {
                fd_ = fd;
            } else {
                close(fd);
            }
            number_ = n;
            return;
        }
    }
    ~UnusedDisplay() {
        if (fd_ >= 0) close(fd_);
    }
    std::string Name() const { return ":" + std::to_string(number_); }
    bool Found() const { return number_ >= 0; }

private:
    int number_ = -1;
    int fd_ = -1;
};

// The environment of one start: the display variables as given (null:
// unset), no QX_DISPLAY.
void SetDisplay(const char* display) {
    unsetenv("QX_DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (display)
        setenv("DISPLAY", display, 1);
    else
        unsetenv("DISPLAY");
}

struct Ended {
    std::string output;
    int status;
};

// Starts every window program at once and collects what each says and how
// it ends; a program still running after the bound is stopped (-1).
std::vector<Ended> StartAll() {
    std::vector<std::unique_ptr<testersim::SimProcess>> running;
    for (const auto& args : WindowPrograms()) {
        running.push_back(std::make_unique<testersim::SimProcess>());
        EXPECT_TRUE(running.back()->Start(args)) << args[0];
    }
    std::vector<Ended> ended;
    for (auto& p : running) {
        std::string output = p->Rest(20000);
        ended.push_back({output, p->Wait(1000)});
    }
    return ended;
}

TEST(NoDisplay, EveryWindowProgramSaysWhichDisplayItTriedAndEnds) {
    // The hung one first: it holds its number, so the other takes another.
    UnusedDisplay hung(true), gone(false);
    ASSERT_TRUE(gone.Found() && hung.Found()) << "no free display number from 260 to 399";
    const struct {
        const char* name;
        std::string display; // empty: no DISPLAY
        std::string said;
    } cases[] = {
        {"no DISPLAY", "", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {"no server", gone.Name(), "no display server answers at DISPLAY=\"" + gone.Name() + "\"."},
        {"a server that never answers", hung.Name(),
         "DISPLAY=\"" + hung.Name() + "\" does not answer within 5 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetDisplay(c.display.empty() ? nullptr : c.display.c_str());
        const Clock::time_point start = Clock::now();
        const std::vector<Ended> ended = StartAll();
        // The slowest gives up after 5 s; the rest is room for a busy machine.
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(15));
        const auto programs = WindowPrograms();
        for (size_t p = 0; p < ended.size(); ++p) {
            SCOPED_TRACE(programs[p][0]);
            EXPECT_EQ(ended[p].status, 1) << ended[p].output;
            const std::string program = std::filesystem::path(programs[p][0]).filename().string();
            EXPECT_NE(ended[p].output.find(program + ": no display can be reached: " + c.said),
                      std::string::npos)
                << ended[p].output;
            EXPECT_NE(ended[p].output.find("QX_DISPLAY=headless"), std::string::npos) << ended[p].output;
        }
    }
}

// Asked for headless, a program runs without any display: hcfghost gets
// past the display and tells what is wrong with its file.
TEST(NoDisplay, HeadlessRunsOnlyWhenAsked) {
    SetDisplay(nullptr);
    setenv("QX_DISPLAY", "headless", 1);
    testersim::SimProcess program;
    ASSERT_TRUE(program.Start({std::string(QX_TEST_BIN_DIR) + "/hcfghost", "/nonexistent/sample.hcn"}));
    const std::string output = program.Rest(20000);
    EXPECT_EQ(program.Wait(1000), 1);
    EXPECT_NE(output.find("hcfghost: /nonexistent/sample.hcn does not exist"), std::string::npos) << output;
    EXPECT_EQ(output.find("display"), std::string::npos) << output;
    unsetenv("QX_DISPLAY");
}

} // namespace
} // namespace no_display_test
