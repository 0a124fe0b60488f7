// The program on a real X server: the tests run themselves again under
// xvfb-run, where the started program's frame is an SDL window titled
// "Quorix" and the menu's exit ends it cleanly, where keys reach the frame
// after a cancelled source selection, where the first start
// (nothing stored, the installer address asked) shows a frame of the default
// size with its bars drawn, where a menu opened from the menu bar leaves
// the bars drawn around it, and where Alt with a letter opens the menu of
// that mnemonic and runs no command. Skipped without xvfb-run or SDL2.
#include "startup_fixture.h"
#include "trace_files.h"

#include "display/display.h"
#include "testkit/under_xvfb.h"
#include "resource.h"
#include "ui/dlg_modal.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "testkit/sdl_events.h"
#include <SDL.h>
#endif
#ifdef QX_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

using namespace startup_test;

namespace sdl_smoke_test {
namespace {

#ifdef QX_HAVE_SDL2
uint32_t Rgb(COLORREF c) {
    return ((uint32_t)GetRValue(c) << 16) | ((uint32_t)GetGValue(c) << 8) | GetBValue(c);
}

// The colour SDL shows at a point of a window, 0x00RRGGBB.
uint32_t ShownPixel(SDL_Window* win, POINT at) {
    SDL_Surface* s = SDL_GetWindowSurface(win);
    if (!s || at.x < 0 || at.y < 0 || at.x >= s->w || at.y >= s->h) return 0xFFFFFFFF;
    SDL_LockSurface(s);
    uint32_t v = *(const uint32_t*)((const char*)s->pixels + (size_t)at.y * s->pitch + (size_t)at.x * 4);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return ((uint32_t)r << 16) | ((uint32_t)g << 8) | b;
}

// Waits until SDL shows the frame's MDI client in its colour: the frame is drawn.
bool WaitForFrameShown(CMainFrame& f, SDL_Window* win) {
    CRect frame, mdi;
    f.GetWindowRect(&frame);
    ::GetWindowRect(f.m_hWndMDIClient, &mdi);
    const POINT at{mdi.CenterPoint().x - frame.left, mdi.CenterPoint().y - frame.top};
    return qx::testkit::RunUntil(
        [&] { return ShownPixel(win, at) == Rgb(::GetSysColor(COLOR_APPWORKSPACE)); }, 5000);
}
#endif

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
// Pixels of a screen area, 0x00RRGGBB, row by row.
struct Picture {
    RECT area{};
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const {
        return px[(size_t)(y - area.top) * (size_t)(area.right - area.left) + (size_t)(x - area.left)];
    }
};

// What the X server shows in a screen area: the windows as they are composed
// on the screen, the menu's own window among them.
Picture ScreenPicture(const RECT& area) {
    Picture p;
    p.area = area;
    Display* d = XOpenDisplay(nullptr);
    if (!d) return p;
    XSync(d, False);
    const int w = area.right - area.left, h = area.bottom - area.top;
    XImage* img =
        XGetImage(d, DefaultRootWindow(d), area.left, area.top, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (img) {
        p.px.resize((size_t)w * (size_t)h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.px[(size_t)y * (size_t)w + (size_t)x] = (uint32_t)XGetPixel(img, x, y) & 0xFFFFFFu;
        XDestroyImage(img);
    }
    XCloseDisplay(d);
    return p;
}

// What the frame's SDL window holds: the frame as the window manager
// presented it, without the windows above it.
Picture PresentedPicture(SDL_Window* win, const RECT& area) {
    Picture p;
    p.area = area;
    SDL_Surface* s = SDL_GetWindowSurface(win);
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (!s || s->w != w || s->h != h) return p;
    p.px.resize((size_t)w * (size_t)h);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint8 r, g, b;
            SDL_GetRGB(*(const uint32_t*)((const char*)s->pixels + (size_t)y * s->pitch + (size_t)x * 4),
                       s->format, &r, &g, &b);
            p.px[(size_t)y * (size_t)w + (size_t)x] = ((uint32_t)r << 16) | ((uint32_t)g << 8) | b;
        }
    SDL_UnlockSurface(s);
    return p;
}

// The points of the rectangles, outside the excluded ones, that differ
// between two pictures of the same area; -1 when the areas differ.
int ChangedPixels(const Picture& before, const Picture& after, const std::vector<CRect>& areas,
                  const std::vector<CRect>& excluded) {
    if (!::EqualRect(&before.area, &after.area) || before.px.size() != after.px.size() ||
        before.px.size() !=
            (size_t)(before.area.right - before.area.left) * (before.area.bottom - before.area.top))
        return -1;
    int changed = 0;
    for (const CRect& whole : areas) {
        CRect a;
        if (!a.IntersectRect(&whole, &before.area)) continue;
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x) {
                if (std::any_of(excluded.begin(), excluded.end(), [&](const CRect& e) {
                        return e.PtInRect({x, y});
                    }))
                    continue;
                if (before.At(x, y) != after.At(x, y)) ++changed;
            }
    }
    return changed;
}

// Waits (on a thread of its own, with a connection of its own) until X gives
// the window the keyboard focus, for 30 seconds at most.
bool WaitForXFocus(Window target) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    bool focused = false;
    for (int i = 0; i < 3000 && !focused; ++i) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x, &focus, &revert);
        focused = focus == target;
        if (!focused) usleep(10000);
    }
    XCloseDisplay(x);
    return focused;
}
#endif

#ifdef QX_HAVE_SDL2
// Alt and a letter (a to z) as X reports them: the keys, and the text of the
// letter's key right after it.
void PushAltLetter(SDL_Window* win, char letter) {
    using qx::testkit::PushSdlKey;
    const auto sym = (SDL_Keycode)(SDLK_a + (letter - 'a'));
    const auto code = (SDL_Scancode)(SDL_SCANCODE_A + (letter - 'a'));
    const char text[2] = {letter, 0};
    ASSERT_TRUE(PushSdlKey(win, SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT) &&
                PushSdlKey(win, SDL_KEYDOWN, sym, code, KMOD_LALT) && qx::testkit::PushSdlText(win, text) &&
                PushSdlKey(win, SDL_KEYUP, sym, code, KMOD_LALT) &&
                PushSdlKey(win, SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE))
        << SDL_GetError();
}

// The bar item's submenu with that title, or null.
HMENU BarPopup(HWND frame, const std::u16string& title) {
    HMENU bar = ::GetMenu(frame);
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        WCHAR text[64] = {};
        ::GetMenuStringW(bar, (UINT)i, text, 64, MF_BYPOSITION);
        if (title == text) return ::GetSubMenu(bar, i);
    }
    return nullptr;
}
#endif

} // namespace
} // namespace sdl_smoke_test

namespace {

// Run with QX_DISPLAY=sdl by the tests below inside xvfb-run.
class ZodovMDISdlChild : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        setenv("QX_DISPLAY", "sdl", 1);
    }
};

// The first start: the registry store holds nothing.
class ZodovMDIFirstStartChild : public ZodovMDISdlChild {
protected:
    void SetUp() override {
        ZodovMDISdlChild::SetUp();
        ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE"), ERROR_SUCCESS);
    }
};

using ZodovMDIFirstKeysChild = ZodovMDIFirstStartChild;

// A shortcut typed a while after the first start's dialog was answered
// with Return: as xdotool names it, its key, the delay in seconds.
struct FirstShortcut {
    const char* name;
    const char* keys;
    UINT vk;
    const char* delay;
};
const FirstShortcut kFirstShortcuts[] = {
    {"CtrlNAfterHalfASecond", "ctrl+n", 'N', "0.5"}, {"CtrlNAfterOneSecond", "ctrl+n", 'N', "1"},
    {"CtrlNAfterTwoSeconds", "ctrl+n", 'N', "2"},    {"CtrlNAfterFourSeconds", "ctrl+n", 'N', "4"},
    {"CtrlOAfterHalfASecond", "ctrl+o", 'O', "0.5"}, {"CtrlOAfterOneSecond", "ctrl+o", 'O', "1"},
    {"CtrlOAfterTwoSeconds", "ctrl+o", 'O', "2"},    {"CtrlOAfterFourSeconds", "ctrl+o", 'O', "4"},
    {"CtrlPAfterHalfASecond", "ctrl+p", 'P', "0.5"}, {"CtrlPAfterOneSecond", "ctrl+p", 'P', "1"},
    {"CtrlPAfterTwoSeconds", "ctrl+p", 'P', "2"},    {"CtrlPAfterFourSeconds", "ctrl+p", 'P', "4"},
};

// Names the shortcut where a test's parameter is printed.
void PrintTo(const FirstShortcut& shortcut, std::ostream* os) {
    *os << shortcut.name;
}

// The shortcut, and whether a window manager runs.
class ZodovMDISdlFirstShortcut : public ::testing::TestWithParam<std::tuple<FirstShortcut, bool>> {};

// A first start of the shortcut's own, on the X server the test above started.
class ZodovMDIFirstShortcutChild : public ZodovMDIFirstStartChild,
                                   public ::testing::WithParamInterface<FirstShortcut> {};
using ZodovMDIMenuChild = ZodovMDISdlChild;
using ZodovMDIKeysChild = ZodovMDISdlChild;
using ZodovMDIAltChild = ZodovMDISdlChild;

TEST(ZodovMDISdl, TheFrameIsAnSdlWindowAndTheMenuEndsIt) {
    qx::testkit::ExpectPassesUnderXvfb("ZodovMDISdlChild.*");
}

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

// Without a window manager: "S\u00e9lection Source" cancelled, the frame is
// active again, X gives it the keys, and Ctrl+O opens the file dialog.
TEST(ZodovMDISdl, KeysReachTheFrameAfterACancelledSourceSelection) {
    qx::testkit::ExpectPassesUnderXvfb("ZodovMDIKeysChild.*");
}

TEST_F(ZodovMDIKeysChild, DISABLED_CtrlOAfterACancelledSourceSelection) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using namespace sdl_smoke_test;
    namespace kit = qx::testkit;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(Start());
    CMainFrame& f = *Frame();
    SDL_Window* win = qx::display::SdlWindowOf(f.m_hWnd);
    ASSERT_NE(win, nullptr);
    std::u16string selection;
    kit::OnNextModal([&](HWND dlg) {
        selection = kit::Text(dlg);
        kit::Click(kit::FindControl(dlg, IDCANCEL));
    });
    // The keys pass the program's accelerators, as in its own message loop.
    kit::SetPreTranslate([](MSG& msg) { return AfxGetApp()->PreTranslateMessage(&msg) != FALSE; });
    EXPECT_TRUE(kit::PressKey('N', kit::kCtrl));
    ASSERT_TRUE(kit::RunUntil([&] { return !selection.empty() && kit::ActiveModal() == nullptr; }, 5000));
    EXPECT_EQ(selection, u"S\u00e9lection Source");
    EXPECT_EQ(::GetActiveWindow(), f.m_hWnd);
    EXPECT_TRUE(qx::testkit::SoonTrue([&] { return SDL_GetKeyboardFocus() == win; }));

    bool opened = false;
    kit::OnNextModal([&](HWND dlg) {
        opened = true;
        kit::Click(kit::FindControl(dlg, IDCANCEL));
    });
    EXPECT_TRUE(kit::PressKey('O', kit::kCtrl));
    EXPECT_TRUE(kit::RunUntil([&] { return opened && kit::ActiveModal() == nullptr; }, 5000))
        << "Ctrl+O did not reach the frame";
    kit::SetPreTranslate(nullptr);
    qx::display::UninstallSdlBackend();
#endif
}

TEST(ZodovMDISdl, TheFirstStartShowsTheFrameAtTheDefaultSize) {
    qx::testkit::ExpectPassesUnderXvfb("ZodovMDIFirstStartChild.*");
}

TEST_F(ZodovMDIFirstStartChild, DISABLED_FirstStart) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using namespace sdl_smoke_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    int asked = 0;
    qx::testkit::OnNextModal([&](HWND dlg) {
        ++asked;
        EXPECT_EQ(qx::testkit::Text(dlg), u"Installer Adresse");
        ::SetWindowTextW(qx::testkit::FindControl(dlg, IDC_INSTALLER_LINE0), u"Soci\u00e9t\u00e9 Vornel");
        qx::testkit::Click(qx::testkit::FindControl(dlg, IDOK));
    });
    // The splash screen a first start shows, closed at once.
    qx::testkit::OnNextModal([](HWND splash) { ::EndDialog(splash, IDOK); });
    ASSERT_TRUE(Start());
    EXPECT_EQ(asked, 1);
    CMainFrame& f = *Frame();
    ASSERT_TRUE(f.IsWindowVisible());
    EXPECT_FALSE(f.IsIconic());

    // The frame has the default size, and X shows it so.
    CRect frame;
    f.GetWindowRect(&frame);
    EXPECT_EQ(frame.Width(), GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
    EXPECT_EQ(frame.Height(), GetSystemMetrics(SM_CYSCREEN) * 3 / 4);
    SDL_Window* win = qx::display::SdlWindowOf(f.m_hWnd);
    ASSERT_NE(win, nullptr);
    int x = 0, y = 0, w = 0, h = 0;
    EXPECT_TRUE(qx::testkit::RunUntil(
        [&] {
            SDL_GetWindowPosition(win, &x, &y);
            SDL_GetWindowSize(win, &w, &h);
            return (SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN) && x == frame.left && y == frame.top &&
                   w == frame.Width() && h == frame.Height();
        },
        5000))
        << "SDL window " << x << "," << y << " " << w << "x" << h;
    // The installer dialog gone, the frame is active and X gives it the keys.
    EXPECT_EQ(::GetForegroundWindow(), f.m_hWnd);
    EXPECT_TRUE(qx::testkit::SoonTrue([&] { return SDL_GetKeyboardFocus() == win; }));

    // The bars are laid out inside the client area and drawn where they are;
    // the MDI client shows its colour between them.
    CRect client;
    f.GetClientRect(&client);
    f.ClientToScreen(&client);
    auto shownAt = [&](const CRect& screenRect) {
        return ShownPixel(win, POINT{screenRect.left + 3 - frame.left, screenRect.top + 3 - frame.top});
    };
    CRect mdi;
    ::GetWindowRect(f.m_hWndMDIClient, &mdi);
    EXPECT_GT(mdi.Width(), client.Width() / 2);
    EXPECT_GT(mdi.Height(), client.Height() / 4);
    EXPECT_TRUE(WaitForFrameShown(f, win));
    const uint32_t workspace = Rgb(::GetSysColor(COLOR_APPWORKSPACE));
    const std::pair<const char*, CControlBar*> bars[] = {
        {"standard", &f.StandardBar()}, {"window", &f.WindowBar()}, {"protocol", &f.ProtocolBar()},
        {"device", &f.DeviceBar()},     {"graph", &f.GraphBar()},   {"status", &f.StatusBar()},
    };
    for (const auto& [name, bar] : bars) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(bar->IsWindowVisible());
        CRect rc;
        bar->GetWindowRect(&rc);
        EXPECT_GT(rc.Width(), 10);
        EXPECT_GT(rc.Height(), 10);
        CRect inside;
        EXPECT_TRUE(inside.IntersectRect(&rc, &client) && inside == rc) << "within the client area";
        EXPECT_NE(shownAt(rc), workspace);
    }
    qx::display::UninstallSdlBackend();
#endif
}

// Ctrl+N typed over the first start's splash screen (after the installer
// dialog): its Ctrl ends the splash and goes no further, its N reaches the
// frame, which opens the source dialog, with and without a window manager.
TEST(ZodovMDISdl, CtrlNOverTheSplashEndsItAndReachesTheFrame) {
    qx::testkit::ExpectPassesUnderXvfb("ZodovMDIFirstKeysChild.*");
}

TEST(ZodovMDISdl, CtrlNOverTheSplashEndsItAndReachesTheFrameUnderAManager) {
    qx::testkit::ExpectPassesUnderXvfb("ZodovMDIFirstKeysChild.*", {.withWindowManager = true});
}

TEST_F(ZodovMDIFirstKeysChild, DISABLED_CtrlNOverTheSplash) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    namespace kit = qx::testkit;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    // A splash that only a key ends (ten minutes).
    PutDword(startup_test::kVersionKey, u"StartUpDelay", 600000);
    kit::SetUnansweredTimeout(60000);
    kit::SetPreTranslate([](MSG& msg) { return AfxGetApp()->PreTranslateMessage(&msg) != FALSE; });
    kit::OnNextModal([&](HWND dlg) {
        EXPECT_EQ(kit::Text(dlg), u"Installer Adresse");
        kit::Click(kit::FindControl(dlg, IDOK));
    });
    // Ctrl+N as X reports it, typed over the splash (no caption).
    bool splashShown = false;
    kit::OnNextModal([&](HWND dlg) {
        splashShown = kit::Text(dlg).empty();
        SDL_Window* win = qx::display::SdlWindowOf(dlg);
        ASSERT_TRUE(kit::PushSdlKey(win, SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL) &&
                    kit::PushSdlKey(win, SDL_KEYDOWN, SDLK_n, SDL_SCANCODE_N, KMOD_LCTRL) &&
                    kit::PushSdlKey(win, SDL_KEYUP, SDLK_n, SDL_SCANCODE_N, KMOD_LCTRL) &&
                    kit::PushSdlKey(win, SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE))
            << SDL_GetError();
    });
    // The dialog Ctrl+N opens, cancelled.
    std::u16string opened;
    kit::OnNextModal([&](HWND dlg) {
        opened = kit::Text(dlg);
        ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_TRUE(Start());
    EXPECT_TRUE(splashShown);
    EXPECT_TRUE(kit::RunUntil([&] { return !opened.empty(); }, 20000)) << "Ctrl+N did not reach the frame";
    EXPECT_EQ(opened, u"S\u00e9lection Source");
    EXPECT_TRUE(kit::RunUntil([&] { return kit::ActiveModal() == nullptr; }, 5000));
    EXPECT_EQ(::GetActiveWindow(), AfxGetMainWnd()->GetSafeHwnd());
    kit::SetPreTranslate(nullptr);
    kit::SetUnansweredTimeout(3000);
    qx::display::UninstallSdlBackend();
#endif
}

// A first start answered with Return on "Installer Adresse", then Ctrl+N,
// Ctrl+O or Ctrl+P typed 0.5, 1, 2 or 4 seconds later as X reports keys:
// the key arrives, with and without a window manager (one test per key and
// delay). Typed while the splash screen shows, its Ctrl ends the splash and
// its letter reaches the frame; typed after it, the frame takes it (Ctrl+N
// and Ctrl+O open their dialogs).
TEST_P(ZodovMDISdlFirstShortcut, ArrivesAfterTheFirstStartDialog) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    const auto& [key, managed] = GetParam();
    const std::string filter =
        std::string("FirstStart/ZodovMDIFirstShortcutChild.DISABLED_TypedAfterReturn/") + key.name;
    qx::testkit::ExpectPassesUnderXvfb(filter.c_str(), {.withWindowManager = managed});
}

// Each shortcut without and with a window manager (Values, not Bool: Xlib
// defines Bool as a macro).
INSTANTIATE_TEST_SUITE_P(Keys, ZodovMDISdlFirstShortcut,
                         ::testing::Combine(::testing::ValuesIn(kFirstShortcuts), ::testing::Values(false, true)),
                         [](const ::testing::TestParamInfo<ZodovMDISdlFirstShortcut::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "UnderAManager" : "");
                         });

TEST_P(ZodovMDIFirstShortcutChild, DISABLED_TypedAfterReturn) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_smoke_test;
    namespace kit = qx::testkit;
    const FirstShortcut& key = GetParam();
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    std::atomic<bool> reached{false};
    kit::SetPreTranslate([&](MSG& msg) {
        CWnd* frame = AfxGetMainWnd();
        if (msg.message == WM_KEYDOWN && msg.wParam == key.vk && ::GetKeyState(VK_CONTROL) < 0 && frame &&
            ::GetAncestor(msg.hwnd, GA_ROOT) == frame->GetSafeHwnd())
            reached = true;
        return AfxGetApp()->PreTranslateMessage(&msg) != FALSE;
    });
    // The user: Return once X gives the dialog the keys, then the shortcut.
    std::atomic<bool> splashUp{false}, focused{false}, overSplash{false};
    std::thread user;
    HWND installer = nullptr, splash = nullptr;
    kit::OnNextModal([&](HWND dlg) {
        installer = dlg;
        EXPECT_EQ(kit::Text(dlg), u"Installer Adresse");
        const Window target = qx::display::X11WindowOf(qx::display::SdlWindowOf(dlg));
        user = std::thread([&, target] {
            focused = WaitForXFocus(target);
            std::string out;
            kit::RunProgram({"xdotool", "key", "Return", "sleep", key.delay}, out);
            overSplash = splashUp.load();
            kit::RunProgram({"xdotool", "key", key.keys}, out);
        });
    });
    // The splash (no caption) runs its time unless the key ends it; the
    // dialog the key opens, during the start-up or after it, is named and
    // cancelled. Either may come first. An answer runs each time a modal
    // loop waits: one that finds a window already seen (the installer
    // dialog before Return, the splash) waits for the next.
    std::thread splashWatch;
    std::u16string opened;
    std::function<void(HWND)> splashOrOpened = [&](HWND dlg) {
        if (dlg == installer || dlg == splash) {
            kit::OnNextModal(splashOrOpened);
            return;
        }
        const std::u16string caption = kit::Text(dlg);
        if (caption.empty() && !splash) {
            splash = dlg;
            splashUp = true;
            splashWatch = std::thread([&, dlg] {
                while (::IsWindow(dlg))
                    usleep(2000);
                splashUp = false;
            });
            return;
        }
        opened = caption;
        if (HWND cancel = kit::FindControl(dlg, IDCANCEL))
            kit::Click(cancel);
        else
            ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    };
    kit::OnNextModal(splashOrOpened);
    kit::OnNextModal(splashOrOpened);
    const bool started = Start();
    if (user.joinable()) user.join();
    if (splashWatch.joinable()) splashWatch.join();
    ASSERT_TRUE(started);
    EXPECT_TRUE(focused) << "X never gave \"Installer Adresse\" the keys";
    // The key is sent; the program takes what X gave it, and the dialog it
    // opens is answered.
    const bool opens = key.vk == 'N' || key.vk == 'O';
    kit::RunUntil([&] { return reached && (!opens || !opened.empty()) && kit::ActiveModal() == nullptr; },
                  30000);
    EXPECT_TRUE(reached) << "the key was lost" << (overSplash ? " (typed over the splash)" : "");
    if (key.vk == 'N') {
        EXPECT_EQ(opened, u"S\u00e9lection Source");
    } else if (key.vk == 'O') {
        EXPECT_FALSE(opened.empty()) << "Ctrl+O opened no dialog";
    }
    EXPECT_EQ(kit::ActiveModal(), nullptr);
    kit::SetPreTranslate(nullptr);
    kit::Reset();
    Stop();
    qx::display::UninstallSdlBackend();
#endif
}

INSTANTIATE_TEST_SUITE_P(FirstStart, ZodovMDIFirstShortcutChild, ::testing::ValuesIn(kFirstShortcuts),
                         [](const ::testing::TestParamInfo<FirstShortcut>& info) { return info.param.name; });

TEST(ZodovMDISdl, AMenuOverTheBarsLeavesThemDrawn) {
    qx::testkit::ExpectPassesUnderXvfb("ZodovMDIMenuChild.*");
}

TEST_F(ZodovMDIMenuChild, DISABLED_FileMenuOverTheBars) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_smoke_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(Start());
    CMainFrame& f = *Frame();
    SDL_Window* win = qx::display::SdlWindowOf(f.m_hWnd);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(WaitForFrameShown(f, win));
    CRect frame;
    f.GetWindowRect(&frame);
    std::vector<CRect> bars;
    for (CControlBar* bar :
         {(CControlBar*)&f.StandardBar(), (CControlBar*)&f.WindowBar(), (CControlBar*)&f.ProtocolBar(),
          (CControlBar*)&f.DeviceBar(), (CControlBar*)&f.GraphBar()}) {
        CRect rc;
        bar->GetWindowRect(&rc);
        bars.push_back(rc);
    }
    const Picture shownBefore = ScreenPicture(frame);
    const Picture presentedBefore = PresentedPicture(win, frame);
    ASSERT_EQ(shownBefore.px.size(), (size_t)frame.Width() * frame.Height())
        << "the screen could not be read";

    // "Fichier", the menu bar's first item, clicked as SDL reports a click.
    HMENU bar = ::GetMenu(f.m_hWnd);
    WCHAR title[32] = {};
    ::GetMenuStringW(bar, 0, title, 32, MF_BYPOSITION);
    EXPECT_EQ(std::u16string(title), u"&Fichier");
    CRect item;
    ASSERT_TRUE(::GetMenuItemRect(f.m_hWnd, bar, 0, &item));
    CRect popup;
    Picture shownOpen, presentedOpen, menuShown, menuPresented;
    bool opened = false;
    qx::testkit::OnNextModal([&](HWND menu) {
        opened = true;
        ::GetWindowRect(menu, &popup);
        shownOpen = ScreenPicture(frame);
        presentedOpen = PresentedPicture(win, frame);
        menuShown = ScreenPicture(popup);
        if (SDL_Window* menuWin = qx::display::SdlWindowOf(menu))
            menuPresented = PresentedPicture(menuWin, popup);
        qx::testkit::PressKey(VK_ESCAPE);
    });
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        ASSERT_TRUE(qx::testkit::PushSdlButton(win, type, item.CenterPoint().x - frame.left,
                                               item.CenterPoint().y - frame.top));
    ASSERT_TRUE(qx::testkit::RunUntil([&] { return opened && qx::ui::ThreadModalLoops().empty(); }, 5000));
    ASSERT_EQ(shownOpen.px.size(), shownBefore.px.size());

    // The menu lies over the bars; around it the bars are as they were on
    // the screen, and the frame's own image kept them whole beneath it.
    EXPECT_TRUE(std::any_of(bars.begin(), bars.end(), [&](const CRect& b) {
        CRect both;
        return both.IntersectRect(&b, &popup) != FALSE;
    }));
    EXPECT_EQ(ChangedPixels(shownBefore, shownOpen, bars, {popup}), 0);
    EXPECT_EQ(ChangedPixels(presentedBefore, presentedOpen, bars, {}), 0);
    // The menu shows on the screen where its window is.
    EXPECT_EQ(ChangedPixels(menuPresented, menuShown, {popup}, {}), 0);

    // Closed, it leaves the frame as it was.
    qx::testkit::Pump();
    const Picture shownAfter = ScreenPicture(frame);
    EXPECT_EQ(ChangedPixels(shownBefore, shownAfter, {frame}, {}), 0);
    qx::display::UninstallSdlBackend();
#endif
}

// Alt with a letter opens the menu of that mnemonic, in the frame's own menu
// and in a trace window's, where items share the letters of the bar's menus
// ("&Fermer" in "&Fichier", "&Nouvelle fenêtre de trace" in "Fe&nêtre").
TEST(ZodovMDISdl, AltWithALetterOpensAMenuAndRunsNoCommand) {
    qx::testkit::ExpectPassesUnderXvfb("ZodovMDIAltChild.*");
}

TEST_F(ZodovMDIAltChild, DISABLED_AltLetters) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using namespace sdl_smoke_test;
    namespace kit = qx::testkit;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(Start());
    CMainFrame& f = *Frame();
    SDL_Window* win = qx::display::SdlWindowOf(f.m_hWnd);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(qx::testkit::SoonTrue([&] { return SDL_GetKeyboardFocus() == win; }));
    // Every message passes the program's accelerators, as in its own loop;
    // commands that reach the frame are noted.
    std::vector<UINT> commands;
    kit::SetPreTranslate([&](MSG& msg) {
        if (msg.message == WM_COMMAND) commands.push_back(LOWORD(msg.wParam));
        return AfxGetApp()->PreTranslateMessage(&msg) != FALSE;
    });
    struct Case {
        bool trace; // with a trace window open
        char letter;
        const char16_t* menu;
    };
    const Case cases[] = {
        {false, 'f', u"&Fichier"}, {false, 'a', u"&Affichage"},   {false, 'o', u"&Options"},
        {true, 'f', u"&Fichier"},  {true, 'e', u"&Edition"},      {true, 'a', u"&Affichage"},
        {true, 'o', u"&Options"},  {true, 'n', u"Fe&n\u00eatre"},
    };
    bool traceOpen = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Alt+") + c.letter + (c.trace ? " with a trace" : ""));
        if (c.trace && !traceOpen) {
            const fs::path path = root_ / "frames.qtf";
            ASSERT_TRUE(trace_files::Write(path, {{STRACE_DCH_TN, {1, 2, 3}}, {STRACE_DCH_NT, {4}}}));
            ASSERT_NE(app_->OpenDocumentFile(WinPath(path).c_str()), nullptr);
            kit::Pump();
            traceOpen = true;
            ASSERT_TRUE(qx::testkit::SoonTrue([&] { return SDL_GetKeyboardFocus() == win; }));
        }
        const HMENU expected = BarPopup(f.m_hWnd, c.menu);
        ASSERT_NE(expected, nullptr);
        auto windows = [&] {
            int n = 0;
            for (HWND w = ::GetWindow(f.m_hWndMDIClient, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT))
                ++n;
            return n;
        };
        const int before = windows();
        commands.clear();
        HMENU shown = nullptr;
        bool answered = false;
        kit::OnNextModal([&](HWND popup) {
            shown = (HMENU)::SendMessageW(popup, MN_GETHMENU, 0, 0);
            answered = true;
            ::EndMenu();
        });
        PushAltLetter(win, c.letter);
        EXPECT_TRUE(kit::RunUntil([&] { return answered && qx::ui::ThreadModalLoops().empty(); }, 5000));
        kit::Pump();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(commands, std::vector<UINT>{});
        EXPECT_EQ(windows(), before);
        kit::Reset();
    }
    kit::SetPreTranslate(nullptr);
    qx::display::UninstallSdlBackend();
#endif
}

} // namespace
