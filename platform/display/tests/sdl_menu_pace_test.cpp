// Menu keys typed at a person's pace under the SDL2 backend on a real X
// server, bare and with openbox (the tests run themselves again under
// xvfb-run): Alt goes down, the mnemonic of a bar item follows 10 ms to a
// second later (Alt repeating meanwhile), tapped or held until it repeats,
// Alt is let go; the menu of that item stays open, and its item's own letter
// typed next runs the item's command. Every item of every menu of the bar
// is reached so. Skipped without xvfb-run, openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"
#include "ui/dlg_modal.h"

#include <gtest/gtest.h>

#include <string>
#include <iterator>
#include <thread>
#include <tuple>
#include <vector>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#endif

namespace sdl_menu_pace_test {
namespace {

// The letter after Alt: quick, at a typist's pace, slow, after Alt
// repeated; tapped, or held until it repeats.
struct Pace {
    const char* name;
    int altMs, holdMs;
};
const Pace kPaces[] = {
    {"quick", 10, 30},       {"typist", 80, 30}, {"slow", 300, 60}, {"afterAltRepeats", 1000, 30},
    {"letterHeld", 80, 900},
};

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

std::vector<UINT> g_commands;

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) g_commands.push_back(LOWORD(w));
    return DefWindowProcW(h, m, w, l);
}

// A bar item, its mnemonic, and the items of its menu with theirs.
struct MenuItem {
    UINT id;
    const char16_t* text;
    const char* key;
};
struct BarItem {
    const char16_t* text;
    const char* key;
    std::vector<MenuItem> items;
};

const std::vector<BarItem>& Bar() {
    static const std::vector<BarItem> bar{
        {u"&Fichier",
         "f",
         {{201, u"&Ouvrir trace", "o"}, {202, u"Enregistrer &sous", "s"}, {203, u"Con&figuration", "f"}}},
        {u"&Options", "o", {{301, u"Sauvegarde &automatique", "a"}, {302, u"&Répertoires", "r"}}},
        {u"&Aide", "a", {{401, u"À &propos", "p"}}},
    };
    return bar;
}

HWND MakeFrame() {
    RegisterWindowClass(u"MenuPaceFrame", FrameProc, COLOR_3DFACE);
    HMENU bar = CreateMenu();
    for (const BarItem& b : Bar()) {
        HMENU popup = CreatePopupMenu();
        for (const MenuItem& it : b.items)
            AppendMenuW(popup, MF_STRING, it.id, it.text);
        AppendMenuW(bar, MF_POPUP, (UINT_PTR)popup, b.text);
    }
    return CreateWindowExW(0, u"MenuPaceFrame", u"Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 150, 500,
                           340, nullptr, bar, nullptr, nullptr);
}

std::string Seconds(int ms) {
    return std::to_string(ms / 1000) + "." + std::to_string(ms / 100 % 10) + std::to_string(ms / 10 % 10) +
           std::to_string(ms % 10);
}

// Runs the keys of one case: Alt, after altMs the bar item's letter (held
// for holdMs), Alt let go; once the menu is open and idle, the item's letter.
// The command the frame got, 0 for none.
UINT TypeAtPace(HWND frame, const BarItem& b, const MenuItem& it, int altMs, int holdMs) {
    g_commands.clear();
    std::thread keys([&] {
        Xdotool({"keydown", "alt", "sleep", Seconds(altMs), "keydown", b.key, "sleep", Seconds(holdMs),
                 "keyup", b.key, "keyup", "alt"});
    });
    bool answered = false;
    kit::OnNextModal([&](HWND) {
        // The menu is open: the Alt sequence ends, then the item's letter.
        keys.join();
        Xdotool({"key", it.key});
        answered = true;
    });
    kit::RunUntil([&] { return !g_commands.empty(); }, 8000);
    if (!answered) {
        kit::Reset();
        if (keys.joinable()) keys.join();
    }
    // Nothing stays held, nothing stays open.
    kit::RunUntil([] { return qx::ui::ThreadModalLoops().empty() && GetAsyncKeyState(VK_MENU) >= 0; }, 3000);
    if (!qx::ui::ThreadModalLoops().empty()) {
        Xdotool({"key", "Escape", "Escape"});
        kit::RunUntil([] { return qx::ui::ThreadModalLoops().empty(); }, 3000);
    }
    (void)frame;
    return g_commands.empty() ? 0 : g_commands.front();
}

// Every item of every menu of the bar at one pace.
void RunPace(const Pace& p) {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    HWND frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return GetFocus() == frame && XFocusOf(d) == XWindowOf(frame); }))
        << "the frame did not get the keys";
    for (const BarItem& b : Bar())
        for (const MenuItem& it : b.items) {
            SCOPED_TRACE("letter " + std::to_string(p.altMs) + " ms after Alt, held " +
                         std::to_string(p.holdMs) + " ms: " + b.key + " then " + it.key);
            EXPECT_EQ(TypeAtPace(frame, b, it, p.altMs, p.holdMs), it.id);
            ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
        }
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_menu_pace_test

// One test per pace and display, each running its child under xvfb-run.
class SdlMenuPace : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(SdlMenuPace, MenuKeysAtThisPace) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    const auto [pace, managed] = GetParam();
    const std::string filter =
        std::string("Paces/SdlMenuPaceChild.DISABLED_EveryItem/") + sdl_menu_pace_test::kPaces[pace].name;
    qx::testkit::ExpectPassesUnderXvfb(filter.c_str(), {.timeoutSeconds = 60, .withWindowManager = managed});
}

INSTANTIATE_TEST_SUITE_P(Paces, SdlMenuPace,
                         testing::Combine(testing::Range(0, (int)std::size(sdl_menu_pace_test::kPaces)),
                                          testing::Values(false, true)),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return std::string(sdl_menu_pace_test::kPaces[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "UnderOpenbox" : "OnABareDisplay");
                         });

// Run by the tests above inside xvfb-run, one pace each.
class SdlMenuPaceChild : public testing::TestWithParam<int> {};

TEST_P(SdlMenuPaceChild, DISABLED_EveryItem) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_menu_pace_test::RunPace(sdl_menu_pace_test::kPaces[GetParam()]);
#endif
}

INSTANTIATE_TEST_SUITE_P(Paces, SdlMenuPaceChild,
                         testing::Range(0, (int)std::size(sdl_menu_pace_test::kPaces)),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sdl_menu_pace_test::kPaces[info.param].name);
                         });
