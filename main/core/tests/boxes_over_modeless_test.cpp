// The program's own modeless windows of a trace window ("Chercher", the
// terminal log) with a box that comes while the user works in one of them:
// one the frame opens naming itself (a file a later start handed over), one
// the framework opens without a window, one another thread opens naming the
// frame (a link's failure). A click into the modeless window brings the box
// back with the keys and does nothing there, Return and Escape answer the
// box, and the keys come back to the modeless window, which takes its own
// Escape again.
#include "mainfrm.h"
#include "optiondlg_ids.h"
#include "traceview_fixture.h"

#include "testkit/testkit.h"
#include "ui/dlg_modal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace boxes_over_modeless_test {
namespace {

using namespace traceview_test;
namespace kit = qx::testkit;

constexpr const char16_t* kText = u"Ce fichier n'est pas un fichier de trace ; il n'a pas été ouvert.";
std::atomic<int> g_answer{0};

enum class Route { Posted, Framework, Thread };

// The newest shown message box of the program, or null.
HWND ShownBox() {
    HWND box = nullptr;
    for (const qx::ui::ModalLoop& l : qx::ui::ProcessModalLoops())
        if (l.kind == qx::ui::ModalKind::MessageBox && IsWindowVisible(l.hwnd)) box = l.hwnd;
    return box;
}

// A point of the window's client area, low where it has no control.
POINT FreePointOf(HWND window) {
    RECT r{};
    ::GetClientRect(window, &r);
    return POINT{r.right / 2, r.bottom - 3};
}

class BoxesOverModelessTest : public TraceViewFixture {};

TEST_F(BoxesOverModelessTest, ABoxFromEveryRouteStaysInFrontOfTheTraceWindowsModelessWindows) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(12));
    ASSERT_NE(view, nullptr);
    HWND frame = Frame()->GetSafeHwnd();
    kit::SetPreTranslate([](MSG& msg) { return AfxGetApp()->PreTranslateMessage(&msg) != FALSE; });
    kit::SetUnansweredTimeout(20000);
    const struct {
        const char* name;
        std::function<void()> open; // shows it with the keys
    } windows[] = {
        {"Chercher", [&] { view->SetFocus(), kit::PressKey('F', kit::kCtrl); }},
        {"the terminal log", [&] { view->SendMessage(WM_COMMAND, ID_TERMINAL_LOG); }},
    };
    const struct {
        Route route;
        const char* name;
    } routes[] = {{Route::Posted, "posted"}, {Route::Framework, "framework"}, {Route::Thread, "thread"}};
    int walked = 0;
    for (const auto& w : windows)
        for (const auto& r : routes) {
            const bool byReturn = (walked++ % 2) == 0;
            SCOPED_TRACE(std::string(w.name) + ", " + r.name + " box, " + (byReturn ? "Return" : "Escape"));
            w.open();
            kit::Pump();
            HWND modeless = ::GetActiveWindow();
            ASSERT_NE(modeless, frame);
            ASSERT_TRUE(::IsWindowVisible(modeless));
            HWND focusBefore = ::GetFocus();
            g_answer = 0;
            bool locked = false, clickBroughtBox = false;
            std::thread opener;
            auto atBox = [&](HWND box) {
                locked = !::IsWindowEnabled(modeless);
                const POINT at = FreePointOf(modeless);
                kit::ClickAt(modeless, at.x, at.y);
                kit::Pump();
                clickBroughtBox = ::GetForegroundWindow() == box && ::IsWindowVisible(modeless);
            };
            if (r.route == Route::Thread) {
                opener = std::thread([frame] {
                    g_answer = ::MessageBoxW(frame, kText, u"ZodovMDI", MB_OKCANCEL | MB_ICONEXCLAMATION);
                });
                HWND box = nullptr;
                ASSERT_TRUE(kit::SoonTrue([&] { return (box = ShownBox()) != nullptr; }));
                atBox(box);
                // Another thread's box is answered by its button here.
                ::PostMessageW(box, WM_COMMAND, byReturn ? IDOK : IDCANCEL, 0);
                ASSERT_TRUE(kit::SoonTrue([&] { return g_answer != 0; }));
                opener.join();
                kit::Pump();
            } else {
                kit::OnNextModal([&](HWND box) {
                    atBox(box);
                    kit::OnNextModal([byReturn](HWND) { kit::PressKey(byReturn ? VK_RETURN : VK_ESCAPE); });
                    ::PostMessageW(box, WM_NULL, 0, 0);
                });
                if (r.route == Route::Posted)
                    g_answer = ::MessageBoxW(frame, kText, u"ZodovMDI", MB_OKCANCEL | MB_ICONEXCLAMATION);
                else {
                    // The fixture notes the framework's boxes; this one is shown.
                    const qx::MessageBoxHandler noted = qx::SetMessageBoxHandler(nullptr);
                    g_answer = AfxMessageBox(kText, MB_OKCANCEL);
                    qx::SetMessageBoxHandler(noted);
                }
                EXPECT_TRUE(locked) << "the modeless window took input under the box";
            }
            EXPECT_TRUE(clickBroughtBox) << "a click on the modeless window left the box behind it";
            EXPECT_EQ(g_answer.load(), byReturn ? IDOK : IDCANCEL);
            EXPECT_TRUE(::IsWindowEnabled(frame) && ::IsWindowEnabled(modeless));
            // The keys are back where the user was; the window takes its Escape.
            EXPECT_EQ(::GetActiveWindow(), modeless) << "the keys did not come back";
            if (::IsWindow(focusBefore) && ::IsWindowVisible(focusBefore)) ::SetFocus(focusBefore);
            kit::PressKey(VK_ESCAPE);
            kit::Pump();
            EXPECT_FALSE(::IsWindowVisible(modeless)) << "the modeless window did not take its Escape";
            if (::IsWindowVisible(modeless)) ::ShowWindow(modeless, SW_HIDE);
            view->SetFocus();
        }
    kit::SetUnansweredTimeout(3000);
    kit::SetPreTranslate(nullptr);
}

} // namespace
} // namespace boxes_over_modeless_test
