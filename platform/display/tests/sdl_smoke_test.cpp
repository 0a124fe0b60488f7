// The SDL2 backend on a real X server: the test runs itself again under
// xvfb-run, where a frame window opens as an SDL window, shows what was
// painted, and takes SDL's mouse, key and window events as messages.
// Skipped when xvfb-run or SDL2 is not there.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include "testkit/sdl_events.h"
#include <SDL.h>
#endif

namespace {

#ifdef QX_HAVE_SDL2
std::vector<UINT>& Seen() {
    static std::vector<UINT> s;
    return s;
}
LPARAM downAt = 0;

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_LBUTTONDOWN) downAt = l;
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || (m == WM_KEYDOWN && w == 'A') || m == WM_CHAR)
        Seen().push_back(m == WM_CHAR ? 0x10000 + (UINT)w : m);
    return DefWindowProcW(h, m, w, l);
}

// The colour of a pixel of the SDL window as shown, 0x00RRGGBB.
uint32_t ShownPixel(SDL_Window* win, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(win);
    if (!s || x >= s->w || y >= s->h) return 0xFFFFFFFF;
    SDL_LockSurface(s);
    uint32_t v = *(const uint32_t*)((const char*)s->pixels + (size_t)y * s->pitch + (size_t)x * 4);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return ((uint32_t)r << 16) | ((uint32_t)g << 8) | b;
}

void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
#endif

} // namespace

TEST(SdlSmoke, FrameWindowUnderXvfb) {
    qx::testkit::ExpectPassesUnderXvfb("SdlSmokeChild.*");
}

// Run by the test above inside xvfb-run.
TEST(SdlSmokeChild, DISABLED_FrameWindow) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    ASSERT_NE(getenv("DISPLAY"), nullptr);
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = CreateSolidBrush(RGB(200, 20, 40));
    wc.lpszClassName = u"SmokeFrame";
    ASSERT_TRUE(RegisterClassExW(&wc));
    HWND frame = CreateWindowExW(0, u"SmokeFrame", u"Smoke", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80, 320,
                                 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    SDL_Window* win = qx::display::SdlWindowOf(frame);
    ASSERT_NE(win, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(win), "Smoke");
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(win, &x, &y);
    SDL_GetWindowSize(win, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);

    // What the window manager painted is on the SDL window: the class brush in the client area.
    POINT client{100, 60};
    POINT screen = client;
    ClientToScreen(frame, &screen);
    RECT wr;
    GetWindowRect(frame, &wr);
    int px = screen.x - wr.left, py = screen.y - wr.top;
    EXPECT_TRUE(qx::testkit::RunUntil([&] { return ShownPixel(win, px, py) == 0xC81428u; }, 5000))
        << std::hex << ShownPixel(win, px, py);

    // SDL's events become the window's messages.
    ASSERT_TRUE(qx::testkit::PushSdlButton(win, SDL_MOUSEBUTTONDOWN, px, py));
    ASSERT_TRUE(qx::testkit::PushSdlButton(win, SDL_MOUSEBUTTONUP, px, py));
    ASSERT_TRUE(qx::testkit::PushSdlKey(win, SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, KMOD_NONE));
    ASSERT_TRUE(qx::testkit::PushSdlText(win, "\xc3\xa9")); // é: the layout's character rides on the key
    ASSERT_TRUE(qx::testkit::PushSdlKey(win, SDL_KEYUP, SDLK_a, SDL_SCANCODE_A, KMOD_NONE));
    EXPECT_TRUE(qx::testkit::RunUntil([] { return Seen().size() >= 4; }, 5000));
    EXPECT_EQ(Seen(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, 0x10000 + 0xE9}));
    EXPECT_EQ(downAt, MAKELPARAM(client.x, client.y));

    // Moves and titles follow the window manager.
    SetWindowPos(frame, nullptr, 150, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowTextW(frame, u"Moved");
    EXPECT_TRUE(qx::testkit::RunUntil(
        [&] {
            SDL_GetWindowPosition(win, &x, &y);
            return x == 150 && y == 90;
        },
        5000));
    EXPECT_STREQ(SDL_GetWindowTitle(win), "Moved");

    // Closing the SDL window closes the frame.
    SDL_Event c{};
    c.type = SDL_WINDOWEVENT;
    c.window.event = SDL_WINDOWEVENT_CLOSE;
    c.window.windowID = SDL_GetWindowID(win);
    Push(c);
    EXPECT_TRUE(qx::testkit::RunUntil([&] { return !IsWindow(frame); }, 5000));
    EXPECT_EQ(qx::display::SdlWindowOf(frame), nullptr);
    qx::display::UninstallSdlBackend();
#endif
}
