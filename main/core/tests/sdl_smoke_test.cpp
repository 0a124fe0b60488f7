// The program on a real X server: the test runs itself again under xvfb-run,
// where the started program's frame is an SDL window titled "Quorix" and the
// menu's exit ends it cleanly. Skipped without xvfb-run or SDL2.
#include "startup_fixture.h"

#include "display/display.h"

#include <unistd.h>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include <SDL.h>
#endif

using namespace startup_test;

namespace {

TEST(ZodovMDISdl, TheFrameIsAnSdlWindowAndTheMenuEndsIt) {
    if (!qx::display::HaveSdlBackend()) GTEST_SKIP() << "built without SDL2";
    if (!qx::testkit::ProgramInPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    qx::testkit::XvfbChildRun run = qx::testkit::RunSelfUnderXvfb("ZodovMDISdlChild.*");
    if (!run.started) GTEST_SKIP() << "no X server could be started:\n" << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.passed) << run.output;
}

// Run by the test above inside xvfb-run.
class ZodovMDISdlChild : public StartupFixture {
    void SetUp() override {
        StartupFixture::SetUp();
        setenv("QX_DISPLAY", "sdl", 1);
    }
};

TEST_F(ZodovMDISdlChild, DISABLED_StartAndExitByTheMenu) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(Start());
    HWND frame = Frame()->m_hWnd;
    SDL_Window* win = qx::display::SdlWindowOf(frame);
    ASSERT_NE(win, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(win), "Quorix");
    EXPECT_TRUE(qx::testkit::ChooseMenu(frame, ID_APP_EXIT));
    EXPECT_TRUE(qx::testkit::RunUntil([&] { return !::IsWindow(frame); }, 5000));
    EXPECT_EQ(qx::display::SdlWindowOf(frame), nullptr);
    qx::display::UninstallSdlBackend();
#endif
}

} // namespace
