// The main frame's tool bars and the protocol combo stay drawn on the X
// screen while a menu of the frame's bar is open, under the SDL2 backend on
// a real X server, bare and with openbox (the tests run themselves again
// under xvfb-run): each menu that has a letter is opened by Alt and the
// letter and again by a click on its bar item, the screen is captured, and
// wherever the open menu does not cover them the bars show as many pixels
// of their pictures and text as before the menu opened (pixel probes of the
// screen, not golden images).
// Skipped without xvfb-run, openbox, xdotool, ImageMagick's import or SDL2.
#include "bar_menus_on_x.h"
#include "startup_fixture.h"

#include "display/display.h"
#include "testkit/under_xvfb.h"
#include "ui/dlg_modal.h"

#include <cctype>
#include <string>
#include <thread>
#include <vector>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include "testkit/sdl_events.h"
#include <SDL.h>
#endif

using namespace startup_test;

namespace sdl_menu_bars_test {
namespace {

namespace kit = qx::testkit;

#ifdef QX_HAVE_SDL2
using bar_menus_on_x::Mnemonic;

bool RunTool(const std::vector<std::string>& argv) {
    std::string output;
    return kit::RunProgram(argv, output) == 0;
}

// What the X screen shows now.
kit::PixelImage Screen(const std::string& path) {
    if (!RunTool({"import", "-window", "root", path})) return kit::PixelImage(std::string());
    return kit::PixelImage(path);
}

// Pixels of the screen rectangle r, outside `covered`, that are not the
// bar's face colour: the bars' pictures, separators and the combo's text.
int Drawn(const kit::PixelImage& screen, RECT r, RECT covered) {
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const POINT p{x, y};
            if (::PtInRect(&covered, p)) continue;
            const COLORREF c = screen.At(x, y);
            if (c != CLR_INVALID && c != face) ++n;
        }
    return n;
}

// The frame's tool bars and the protocol combo box, visible ones.
std::vector<HWND> Bars(HWND frame) {
    std::vector<HWND> bars = kit::FindAll({.className = u"ToolbarWindow32"}, frame);
    if (HWND combo = kit::Find({.className = u"ComboBox"}, frame)) bars.push_back(combo);
    return bars;
}
#endif

} // namespace
} // namespace sdl_menu_bars_test

namespace {
class ZodovMDIMenuBarsChild : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        setenv("QX_DISPLAY", "sdl", 1);
    }
};
} // namespace

TEST(ZodovMDIMenuBars, TheBarsStayOnTheScreenBesideAnOpenMenuOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    if (!qx::testkit::ProgramInPath("import")) GTEST_SKIP() << "ImageMagick's import is not installed";
    qx::testkit::ExpectPassesUnderXvfb("ZodovMDIMenuBarsChild.DISABLED_EveryBarMenu", {.timeoutSeconds = 60});
}

TEST(ZodovMDIMenuBars, TheBarsStayOnTheScreenBesideAnOpenMenuUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    if (!qx::testkit::ProgramInPath("import")) GTEST_SKIP() << "ImageMagick's import is not installed";
    qx::testkit::ExpectPassesUnderXvfb("ZodovMDIMenuBarsChild.DISABLED_EveryBarMenu",
                                       {.timeoutSeconds = 60, .withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST_F(ZodovMDIMenuBarsChild, DISABLED_EveryBarMenu) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using namespace sdl_menu_bars_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    ASSERT_TRUE(Start());
    HWND frame = Frame()->m_hWnd;
    ASSERT_NO_FATAL_FAILURE(bar_menus_on_x::FrameHasTheKeyboard(frame));
    const std::vector<HWND> bars = Bars(frame);
    ASSERT_GE(bars.size(), 3u) << "two tool bars and the protocol combo";
    const std::string shot = ::testing::TempDir() + "menu_bars_screen.png";
    HMENU bar = ::GetMenu(frame);
    ASSERT_NE(bar, nullptr);
    int menus = 0, probed = 0;
    // Each menu by its letter, then each by a click on its bar item.
    for (bool byMouse : {false, true})
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
            const char letter = Mnemonic(bar, i);
            if (!letter) continue;
            SCOPED_TRACE((byMouse ? "a click on bar item " : "Alt+") +
                         (byMouse ? std::to_string(i) : std::string(1, letter)));
            RECT item{};
            ASSERT_TRUE(::GetMenuItemRect(frame, bar, (UINT)i, &item));
            // The bars as the screen shows them with every menu closed.
            kit::Pump();
            const kit::PixelImage before = Screen(shot);
            ASSERT_TRUE(before.Loaded());
            std::thread keys([=] {
                if (byMouse)
                    RunTool({"xdotool", "mousemove", std::to_string((item.left + item.right) / 2),
                         std::to_string((item.top + item.bottom) / 2), "click", "1"});
                else
                    RunTool({"xdotool", "key", std::string("alt+") + letter});
            });
            bool seen = false;
            // The screen is read on the menu loop's second idle turn, once
            // what the opening painted has reached the X server.
            kit::OnNextModal([&](HWND popup) {
                keys.join();
                ::PostMessageW(popup, WM_NULL, 0, 0);
                kit::OnNextModal([&](HWND popup) {
                    seen = true;
                    RECT covered{};
                    ::GetWindowRect(popup, &covered);
                    const kit::PixelImage during = Screen(shot);
                    ASSERT_TRUE(during.Loaded());
                    for (HWND b : bars) {
                        RECT r{};
                        ::GetWindowRect(b, &r);
                        const int was = Drawn(before, r, covered), is = Drawn(during, r, covered);
                        if (was > 0) ++probed;
                        EXPECT_GE(is * 10, was * 9)
                            << "bar " << ::GetDlgCtrlID(b) << " at " << r.left << "," << r.top << ": " << is
                            << " drawn pixels beside the menu, " << was << " before it opened";
                    }
                    RunTool({"xdotool", "key", "Escape", "Escape"});
                });
            });
            ASSERT_TRUE(kit::RunUntil([&] { return seen && qx::ui::ThreadModalLoops().empty(); }, 10000));
            if (keys.joinable()) keys.join();
            kit::Reset();
            ++menus;
        }
    EXPECT_GE(probed, 3) << "no menu left a bar to look at";
    EXPECT_GE(menus, 6);
    qx::display::UninstallSdlBackend();
#endif
}
