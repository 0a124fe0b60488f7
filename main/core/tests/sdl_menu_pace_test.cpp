// The main program's menus by Alt and a letter typed at a person's pace,
// under the SDL2 backend on a real X server, bare and with openbox (the
// tests run themselves again under xvfb-run): Alt goes down, the bar item's
// letter follows 10, 80, 300 or 1,000 ms later, Alt is let go; every menu
// of the frame's bar opens and stays open, running no command. Skipped
// without xvfb-run, openbox, xdotool or SDL2.
#include "bar_menus_on_x.h"
#include "startup_fixture.h"

#include "display/display.h"
#include "testkit/under_xvfb.h"
#include "ui/dlg_modal.h"

#include <cctype>
#include <string>
#include <iterator>
#include <thread>
#include <tuple>
#include <vector>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include "testkit/sdl_events.h"
#include <SDL.h>
#endif

using namespace startup_test;

namespace sdl_menu_pace_test {
namespace {

// How long after Alt the bar item's letter follows.
const int kPacesMs[] = {10, 80, 300, 1000};

std::string PaceName(int pace) {
    return std::to_string(kPacesMs[pace]) + "ms";
}

#ifdef QX_HAVE_SDL2
namespace kit = qx::testkit;

using bar_menus_on_x::Mnemonic;

std::string Seconds(int ms) {
    char s[16];
    std::snprintf(s, sizeof s, "%d.%03d", ms / 1000, ms % 1000);
    return s;
}

// Runs xdotool with these arguments; true when it succeeded.
bool Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    return kit::RunProgram(argv, output) == 0;
}
#endif

} // namespace
} // namespace sdl_menu_pace_test

namespace {
class ZodovMDIMenuPaceChild : public StartupFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        setenv("QX_DISPLAY", "sdl", 1);
    }
};
} // namespace

// One test per pace and display, each running its child under xvfb-run.
class ZodovMDIMenuPace : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(ZodovMDIMenuPace, EveryMenuOpensAtThisPace) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    const auto [pace, managed] = GetParam();
    const std::string filter =
        "Paces/ZodovMDIMenuPaceChild.DISABLED_EveryBarMenu/" + sdl_menu_pace_test::PaceName(pace);
    qx::testkit::ExpectPassesUnderXvfb(filter.c_str(), {.timeoutSeconds = 60, .withWindowManager = managed});
}

INSTANTIATE_TEST_SUITE_P(Paces, ZodovMDIMenuPace,
                         testing::Combine(testing::Range(0, (int)std::size(sdl_menu_pace_test::kPacesMs)),
                                          testing::Values(false, true)),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return sdl_menu_pace_test::PaceName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "UnderOpenbox" : "OnABareDisplay");
                         });

// Run by the tests above inside xvfb-run, one pace each.
TEST_P(ZodovMDIMenuPaceChild, DISABLED_EveryBarMenu) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using namespace sdl_menu_pace_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    ASSERT_TRUE(Start());
    HWND frame = Frame()->m_hWnd;
    ASSERT_NO_FATAL_FAILURE(bar_menus_on_x::FrameHasTheKeyboard(frame));
    std::vector<UINT> commands;
    kit::SetPreTranslate([&](MSG& msg) {
        if (msg.message == WM_COMMAND) commands.push_back(LOWORD(msg.wParam));
        return AfxGetApp()->PreTranslateMessage(&msg) != FALSE;
    });
    HMENU bar = ::GetMenu(frame);
    ASSERT_NE(bar, nullptr);
    const int pace = kPacesMs[GetParam()];
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        const char letter = Mnemonic(bar, i);
        if (!letter) continue;
        SCOPED_TRACE("Alt, then " + std::string(1, letter) + " " + std::to_string(pace) + " ms later");
        commands.clear();
        std::thread keys([letter, pace] {
            const std::string key(1, letter);
            Xdotool({"keydown", "alt", "sleep", Seconds(pace), "keydown", key, "sleep", "0.030", "keyup", key,
                     "keyup", "alt"});
        });
        HMENU shown = nullptr;
        bool open = false;
        kit::OnNextModal([&](HWND popup) {
            // Alt let go, the menu still open, then left with Escape.
            keys.join();
            shown = (HMENU)::SendMessageW(popup, MN_GETHMENU, 0, 0);
            Xdotool({"key", "Escape", "Escape"});
        });
        kit::RunUntil([&] { return !keys.joinable() && qx::ui::ThreadModalLoops().empty(); }, 8000);
        open = shown != nullptr;
        if (keys.joinable()) {
            kit::Reset();
            keys.join();
        }
        EXPECT_TRUE(open) << "no menu opened";
        EXPECT_EQ(shown, ::GetSubMenu(bar, i));
        EXPECT_EQ(commands, std::vector<UINT>{});
        ASSERT_TRUE(kit::RunUntil(
            [&] { return qx::ui::ThreadModalLoops().empty() && GetAsyncKeyState(VK_MENU) >= 0; }, 3000));
        kit::Reset();
    }
    kit::SetPreTranslate(nullptr);
    qx::display::UninstallSdlBackend();
#endif
}

INSTANTIATE_TEST_SUITE_P(Paces, ZodovMDIMenuPaceChild,
                         testing::Range(0, (int)std::size(sdl_menu_pace_test::kPacesMs)),
                         [](const testing::TestParamInfo<int>& info) {
                             return sdl_menu_pace_test::PaceName(info.param);
                         });
