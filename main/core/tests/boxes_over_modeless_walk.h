// A box that comes while the user works in one of the program's modeless
// windows, from every route a box comes by: the one about a file a later
// start handed over that is no trace, one the frame opens naming itself,
// one the framework opens without a window, one another thread opens
// naming the frame (a link's failure). A click into the modeless window brings the box back with the
// keys and does nothing there, Return and Escape answer the box, and the
// keys come back to the modeless window, which takes its own Escape again.
#pragma once

#include <afxwin.h>

#include "testkit/testkit.h"
#include "ui/dlg_modal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace boxes_over_modeless {

struct ModelessWindow {
    const char* name;
    // Opens the window (or brings it back) with the keys, and gives it.
    std::function<HWND()> open;
};

// The shown top-level window in front at the screen point, enabled or not.
inline HWND TopWindowAt(POINT screen) {
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        RECT r{};
        if (::IsWindowVisible(h) && ::GetWindowRect(h, &r) && ::PtInRect(&r, screen)) return h;
    }
    return nullptr;
}

// A point of the window's client area (client coordinates) that the user
// sees of it, not covered by the box or another window, low where it has
// no control; none when the box hides it all.
inline std::optional<POINT> UncoveredPointOf(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    for (int y = r.bottom - 3; y > r.bottom / 2; y -= 4)
        for (int x = 3; x < r.right - 3; x += 4) {
            POINT screen{x, y};
            ::ClientToScreen(window, &screen);
            if (TopWindowAt(screen) == window) return POINT{x, y};
        }
    return std::nullopt;
}

// Walks a box of each route over the window, answered by Return and by
// Escape. The program's messages pass its frame's PreTranslateMessage, as
// in its own loop.
inline void WalkBoxesOver(HWND frame, const ModelessWindow& w) {
    namespace kit = qx::testkit;
    static constexpr const char16_t* kText =
        u"Ce fichier n'est pas un fichier de trace ; il n'a pas été ouvert.";
    static std::atomic<int> answer{0};
    enum class Route { HandedOver, Posted, Framework, Thread };
    const struct {
        Route route;
        const char* name;
    } routes[] = {{Route::HandedOver, "handed-over file"},
                  {Route::Posted, "posted"},
                  {Route::Framework, "framework"},
                  {Route::Thread, "thread"}};
    const std::filesystem::path notATrace = std::filesystem::temp_directory_path() / "not a trace.txt";
    std::ofstream(notATrace) << "hello\n";
    kit::SetPreTranslate([](MSG& msg) { return AfxGetApp()->PreTranslateMessage(&msg) != FALSE; });
    kit::SetUnansweredTimeout(20000);
    for (const auto& r : routes)
        for (const bool byReturn : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + ", " + r.name + " box, " + (byReturn ? "Return" : "Escape"));
            HWND modeless = w.open();
            kit::Pump();
            ASSERT_NE(modeless, nullptr);
            ASSERT_NE(modeless, frame);
            ASSERT_EQ(::GetActiveWindow(), modeless);
            ASSERT_TRUE(::IsWindowVisible(modeless));
            HWND focusBefore = ::GetFocus();
            answer = 0;
            bool locked = false, clickBroughtBox = false;
            std::thread opener;
            auto atBox = [&](HWND box) {
                locked = !::IsWindowEnabled(modeless);
                const std::optional<POINT> at = UncoveredPointOf(modeless);
                if (at) kit::ClickAt(modeless, at->x, at->y);
                kit::Pump();
                clickBroughtBox = at && ::GetForegroundWindow() == box && ::IsWindowVisible(modeless);
            };
            if (r.route == Route::Thread) {
                opener = std::thread([frame] {
                    answer = ::MessageBoxW(frame, kText, u"ZodovMDI", MB_OKCANCEL | MB_ICONEXCLAMATION);
                });
                HWND box = nullptr;
                ASSERT_TRUE(
                    kit::SoonTrue([&] { return (box = qx::ui::MessageBoxInFrontOf(frame)) != nullptr; }));
                atBox(box);
                // Another thread's box is answered by its button here.
                ::PostMessageW(box, WM_COMMAND, byReturn ? IDOK : IDCANCEL, 0);
                ASSERT_TRUE(kit::SoonTrue([&] { return answer != 0; }));
                opener.join();
                kit::Pump();
            } else {
                kit::OnNextModal([&](HWND box) {
                    atBox(box);
                    kit::OnNextModal([byReturn](HWND) { kit::PressKey(byReturn ? VK_RETURN : VK_ESCAPE); });
                    ::PostMessageW(box, WM_NULL, 0, 0);
                });
                if (r.route == Route::HandedOver) {
                    // What a later start hands over; the program tells of
                    // the file in a box of its own, whose answer stays there.
                    const qx::MessageBoxHandler noted = qx::SetMessageBoxHandler(nullptr);
                    CString command = CString(u"[open(\"") + notATrace.u16string().c_str() + u"\")]";
                    AfxGetApp()->OnDDECommand(command.GetBuffer());
                    command.ReleaseBuffer();
                    qx::SetMessageBoxHandler(noted);
                    answer = byReturn ? IDOK : IDCANCEL;
                } else if (r.route == Route::Posted)
                    answer = ::MessageBoxW(frame, kText, u"ZodovMDI", MB_OKCANCEL | MB_ICONEXCLAMATION);
                else {
                    // The fixtures note the framework's boxes; this one is shown.
                    const qx::MessageBoxHandler noted = qx::SetMessageBoxHandler(nullptr);
                    answer = AfxMessageBox(kText, MB_OKCANCEL);
                    qx::SetMessageBoxHandler(noted);
                }
                EXPECT_TRUE(locked) << "the modeless window took input under the box";
            }
            EXPECT_TRUE(clickBroughtBox) << "a click on the modeless window left the box behind it";
            EXPECT_EQ(answer.load(), byReturn ? IDOK : IDCANCEL);
            EXPECT_TRUE(::IsWindowEnabled(frame) && ::IsWindowEnabled(modeless));
            // The keys are back where the user was; the window takes its Escape.
            EXPECT_EQ(::GetActiveWindow(), modeless) << "the keys did not come back";
            if (::IsWindow(focusBefore) && ::IsWindowVisible(focusBefore)) ::SetFocus(focusBefore);
            kit::PressKey(VK_ESCAPE);
            kit::Pump();
            EXPECT_FALSE(::IsWindowVisible(modeless)) << "the modeless window did not take its Escape";
            if (::IsWindow(modeless) && ::IsWindowVisible(modeless)) ::ShowWindow(modeless, SW_HIDE);
        }
    kit::SetUnansweredTimeout(3000);
    kit::SetPreTranslate(nullptr);
}

} // namespace boxes_over_modeless
