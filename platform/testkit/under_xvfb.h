// The parent half of a test that runs itself again on a virtual X server:
// the disabled tests a filter names run in a child under xvfb-run (with the
// SDL2 backend, and with openbox managing the screen when asked), and the
// parent passes when they pass. Skipped without SDL2, xvfb-run or an X
// server, and without openbox when one is asked for.
#pragma once

#include "display/display.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace qx::testkit {

// How many times slower the sanitizer builds run the code: their ctest
// limits are as many times longer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int kSanitizerSlowdown = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr int kSanitizerSlowdown = 10;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

struct UnderXvfb {
    // The child's limit, below ctest's 120 s for one test, so that a child
    // that hangs fails with its output instead of being killed unheard
    // (ten times as long under the sanitizers).
    int timeoutSeconds = 90;
    bool withWindowManager = false; // openbox manages the screen
};

// Call it as the whole body of the parent test (it may skip the test).
inline void ExpectPassesUnderXvfb(const char* gtestFilter, UnderXvfb how = {}) {
    if (!qx::display::HaveSdlBackend()) GTEST_SKIP() << "built without SDL2";
    if (!ProgramInPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    if (how.withWindowManager && !ProgramInPath("openbox")) GTEST_SKIP() << "openbox is not installed";
    XvfbChildRun run =
        RunSelfUnderXvfb(gtestFilter, how.timeoutSeconds * kSanitizerSlowdown, how.withWindowManager);
    if (!run.started) GTEST_SKIP() << "no X server could be started:\n" << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.passed) << run.output;
}

} // namespace qx::testkit
