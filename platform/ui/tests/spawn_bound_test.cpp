// A program the layer runs and waits for is waited for no longer than its
// bound: one that does not end is ended, and what it wrote is kept.
#include "ui/shell_spawn.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>

namespace spawn_bound_test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

TEST(SpawnBound, AProgramThatDoesNotEndIsEndedAtItsBound) {
    struct Case {
        const char* what;
        std::vector<std::string> argv;
        std::string output;
        int status; // -1: ended at the bound
    };
    const Case cases[] = {
        {"ends at once", {"sh", "-c", "echo done"}, "done\n", 0},
        {"writes, then waits", {"sh", "-c", "echo part; exec sleep 100"}, "part\n", -1},
        {"closes its output and waits", {"sh", "-c", "exec >&-; exec sleep 100"}, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int status = 42;
        const Clock::time_point start = Clock::now();
        const std::string out = qx::RunProgramOutput(c.argv, &status, true, milliseconds(300));
        EXPECT_LT(Clock::now() - start, milliseconds(3000));
        EXPECT_EQ(out, c.output);
        EXPECT_EQ(status, c.status);
    }
}

TEST(SpawnBound, WaitForChildEndsAChildPastTheBound) {
    qx::SpawnResult r = qx::SpawnProgram({"sleep", "100"});
    ASSERT_GT(r.pid, 0);
    int status = 0;
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(qx::WaitForChild(r.pid, &status, milliseconds(200)));
    EXPECT_LT(Clock::now() - start, milliseconds(3000));
    // Ended: it is gone (reaped in the background) within moments.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
    while (::kill(r.pid, 0) == 0 && Clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_NE(::kill(r.pid, 0), 0);

    qx::SpawnResult quick = qx::SpawnProgram({"true"});
    ASSERT_GT(quick.pid, 0);
    EXPECT_TRUE(qx::WaitForChild(quick.pid, &status, milliseconds(5000)));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

} // namespace
} // namespace spawn_bound_test
