// A message box that names the frame while the user works in a modeless
// window of the program (a search or log window the frame owns, or one of
// its own), under the SDL2 backend on a bare X display and on a desktop
// that openbox manages (the tests run themselves again under xvfb-run): the
// box comes above the modeless window with the keys, comes back above it
// with the keys after a click into it, Return and Escape answer it, and the
// keys go back to the modeless window, which then takes its own Escape.
// Boxes come posted (as the one about a file another start handed over)
// and from another thread. Skipped without xvfb-run, openbox, xdotool,
// Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"
#include "ui/dlg_modal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#endif

namespace sdl_box_over_modeless_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

constexpr UINT kPostedBox = WM_APP + 9;
constexpr const char16_t* kBoxText = u"Ce fichier n'est pas un fichier de trace.";
std::atomic<int> g_boxResult{0};

void OpenBox(HWND frame) {
    g_boxResult = MessageBoxW(frame, kBoxText, u"ZodovMDI", MB_OKCANCEL | MB_ICONEXCLAMATION);
}

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == kPostedBox) {
        OpenBox(h);
        return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
}

// A modeless search window: Escape and "Fermer" close it.
const qx::DialogItem kSearchItems[] = {
    qx::LText(u"Chercher:", IDC_STATIC, 7, 9, 40, 8),
    qx::EditText(1035, 50, 7, 150, 14, ES_AUTOHSCROLL),
    qx::DefPushButton(u"&Suivant", 1042, 207, 7, 50, 14),
    qx::PushButton(u"&Fermer", IDCANCEL, 207, 24, 50, 14),
};
const qx::DialogTemplate kSearch{.style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 .cx = 265,
                                 .cy = 110,
                                 .caption = u"Chercher",
                                 .items = kSearchItems};

INT_PTR CALLBACK SearchProc(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        DestroyWindow(h);
        return TRUE;
    }
    return m == WM_INITDIALOG ? TRUE : FALSE;
}

// A point of the window's client area that the other does not cover, low
// in the window where it has no control (screen).
std::optional<POINT> UncoveredPoint(HWND window, HWND cover) {
    RECT w{}, c{};
    GetClientRect(window, &w);
    MapWindowPoints(window, nullptr, (POINT*)&w, 2);
    GetWindowRect(cover, &c);
    for (int y = w.bottom - 6; y > (w.top + w.bottom) / 2; y -= 4)
        for (int x = w.left + 6; x < w.right - 6; x += 4) {
            const POINT p{x, y};
            if (!PtInRect(&c, p)) return p;
        }
    return std::nullopt;
}

// What the user saw, checked on the user's own thread.
struct Seen {
    bool found = false;
    bool aboveWithKeys = false;
    bool clicked = false;
    bool aboveAfterClick = false;
    bool closed = false;
    bool keysBack = false;
    bool modelessClosedByEscape = false;
    std::atomic<bool> done{false};
};

void User(HWND modeless, const char* key, Seen* seen) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        seen->done = true;
        return;
    }
    HWND box = nullptr;
    seen->found = XSoon([&] {
        box = qx::ui::MessageBoxInFrontOf(modeless);
        return box && XWindowOf(box) && Viewable(x, XWindowOf(box));
    });
    const Window modelessX = XWindowOf(modeless);
    if (seen->found) {
        const Window boxX = XWindowOf(box);
        auto aboveWithKeys = [&] { return StackedAbove(x, boxX, modelessX) && XFocusOf(x) == boxX; };
        seen->aboveWithKeys = XSoon(aboveWithKeys);
        if (const auto at = UncoveredPoint(modeless, box)) {
            seen->clicked =
                Xdotool({"mousemove", std::to_string(at->x), std::to_string(at->y), "click", "1"}) &&
                ManagerRoundTrip(x) && PointerRoundTripFromUser(x);
            seen->aboveAfterClick = seen->clicked && XSoon(aboveWithKeys);
        }
        if (seen->aboveAfterClick) Xdotool({"key", key});
        seen->closed = XSoon([&] { return !IsWindow(box); });
        if (!seen->closed) PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    }
    seen->keysBack = XSoon([&] { return XFocusOf(x) == modelessX; });
    if (seen->keysBack) {
        Xdotool({"key", "Escape"});
        seen->modelessClosedByEscape = XSoon([&] { return !IsWindow(modeless); });
    }
    XCloseDisplay(x);
    seen->done = true;
}

enum class Source { Posted, Thread };

void RunBoxesOverModelessWindows(Source source) {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    RegisterWindowClass(u"BoxOverModelessFrame", FrameProc, COLOR_APPWORKSPACE);
    HWND frame = CreateWindowExW(0, u"BoxOverModelessFrame", u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                 40, 700, 520, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
    kit::SetUnansweredTimeout(60000);

    const struct {
        const char* name;
        bool owned;
    } kinds[] = {{"a modeless window the frame owns", true}, {"a modeless window of its own", false}};
    const struct {
        const char* xdotoolKey;
        int answer;
    } keys[] = {{"Return", IDOK}, {"Escape", IDCANCEL}};
    for (const auto& kind : kinds)
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string(kind.name) + ", box answered by " + key.xdotoolKey);
            HWND modeless =
                CreateDialogIndirectParamW(nullptr, &kSearch, kind.owned ? frame : nullptr, SearchProc, 0);
            ASSERT_NE(modeless, nullptr);
            // Beside the box that will come over the frame's middle.
            SetWindowPos(modeless, nullptr, 420, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ShowWindow(modeless, SW_SHOW);
            SetForegroundWindow(modeless);
            ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(modeless); }));
            g_boxResult = 0;
            Seen seen;
            std::thread user(User, modeless, key.xdotoolKey, &seen), opener;
            if (source == Source::Posted)
                PostMessageW(frame, kPostedBox, 0, 0);
            else
                opener = std::thread(OpenBox, frame);
            kit::SoonTrue([&] { return seen.done.load(); }, 80000);
            user.join();
            if (opener.joinable()) opener.join();
            EXPECT_TRUE(seen.found) << "no box came";
            EXPECT_TRUE(seen.aboveWithKeys) << "the box came without the keys or behind the modeless window";
            EXPECT_TRUE(seen.clicked) << "the click on the modeless window did not happen";
            EXPECT_TRUE(seen.aboveAfterClick) << "a click on the modeless window put the box behind it";
            EXPECT_TRUE(seen.closed) << "the key did not answer the box";
            EXPECT_EQ(g_boxResult.load(), key.answer);
            EXPECT_TRUE(seen.keysBack) << "the keys did not come back to the modeless window";
            EXPECT_TRUE(seen.modelessClosedByEscape) << "the modeless window did not take its Escape";
            EXPECT_TRUE(IsWindowEnabled(frame));
            if (IsWindow(modeless)) DestroyWindow(modeless);
            SetForegroundWindow(frame);
            ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
        }
    kit::SetUnansweredTimeout(3000);
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_box_over_modeless_test

TEST(SdlBoxOverModeless, APostedBoxStaysAboveModelessWindowsOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlBoxOverModelessChild.*Posted");
}

TEST(SdlBoxOverModeless, APostedBoxStaysAboveModelessWindowsUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlBoxOverModelessChild.*Posted", {.withWindowManager = true});
}

TEST(SdlBoxOverModeless, AThreadsBoxStaysAboveModelessWindowsOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlBoxOverModelessChild.*Thread");
}

TEST(SdlBoxOverModeless, AThreadsBoxStaysAboveModelessWindowsUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlBoxOverModelessChild.*Thread", {.withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlBoxOverModelessChild, DISABLED_Posted) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_box_over_modeless_test::RunBoxesOverModelessWindows(sdl_box_over_modeless_test::Source::Posted);
#endif
}

TEST(SdlBoxOverModelessChild, DISABLED_Thread) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_box_over_modeless_test::RunBoxesOverModelessWindows(sdl_box_over_modeless_test::Source::Thread);
#endif
}
