// The test kit against real windows: finding, clicking, typing, reading,
// rendering, running the loop, and the watchdog for unanswered modals.
#include "windows.h"
#include "testkit/test_windows.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kit = qx::testkit;

namespace {

// One recorded mouse or key message. The Ctrl and Shift states are stored with it because they
// must be read while the message is handled; by the time a test looks at the list, the kit has
// released the keys again.
struct Event {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    bool ctrl, shift;
};
// The one list shared by the window procedures, which are plain functions without access to the
// fixture, and the tests. Tests index it from 0, so they clear it before each action they examine.
std::vector<Event>& Events() {
    static std::vector<Event> e;
    return e;
}

// Notes the listed messages and still passes every message to DefWindowProcW. Mouse moves, key
// releases and the right button's press are not recorded, so a plain left click gives exactly two
// events.
LRESULT CALLBACK RecordProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_CHAR:
    case WM_KEYDOWN:
        // GetKeyState sets the high bit of its SHORT while a key is down, so a negative value
        // means held.
        Events().push_back({h, m, w, l, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0});
        break;
    default:
        break;
    }
    return DefWindowProcW(h, m, w, l);
}

// A fresh set of windows for each test: a visible top-level window with a visible child `a` and a
// hidden child `b`. Destroying the top window takes both children with it.
struct KitTest : ::testing::Test {
    HWND top = nullptr, a = nullptr, b = nullptr;
    void SetUp() override {
        Events().clear();
        kit::Reset();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        // Without this style the second press of a double click would arrive as another
        // WM_LBUTTONDOWN, and WM_LBUTTONDBLCLK would never be seen.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = RecordProc;
        wc.hbrBackground = CreateSolidBrush(RGB(10, 200, 30));
        wc.lpszClassName = u"KitTestWindow";
        RegisterClassExW(&wc);
        top = CreateWindowExW(0, u"KitTestWindow", u"Kit &Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400,
                              300, nullptr, nullptr, nullptr, nullptr);
        a = CreateWindowExW(0, u"KitTestWindow", u"&Alpha", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, top,
                            (HMENU)11, nullptr, nullptr);
        b = CreateWindowExW(0, u"KitTestWindow", u"Beta", WS_CHILD, 10, 80, 100, 50, top, (HMENU)12, nullptr,
                            nullptr);
        // Messages left over from creating the windows are handled first and then dropped from the
        // list, so that a test starts with no events of its own windows' making.
        kit::Pump();
        Events().clear();
    }
    void TearDown() override {
        DestroyWindow(top);
        kit::Pump();
        kit::Reset();
    }
};

} // namespace

TEST_F(KitTest, FindsWindowsByClassTextAndId) {
    EXPECT_EQ(kit::FindControl(top, 11), a);
    EXPECT_EQ(kit::FindControl(top, 12), b); // hidden windows are found by id
    EXPECT_EQ(kit::FindByText(u"Alpha"), a); // the mnemonic's '&' is not compared
    EXPECT_EQ(kit::FindByText(u"Kit Top"), top);
    EXPECT_EQ(kit::FindByText(u"Beta"), nullptr); // hidden
    kit::Query q;
    q.className = u"kittestwindow";
    // The class name matches regardless of case. A query by default covers visible windows only,
    // which leaves `b` out.
    EXPECT_EQ(kit::FindAll(q), (std::vector<HWND>{top, a}));
    q.visibleOnly = false;
    // Searching below `top` gives its descendants but not `top` itself.
    EXPECT_EQ(kit::FindAll(q, top), (std::vector<HWND>{a, b}));
    EXPECT_EQ(kit::FindDialog(12345), nullptr);
    EXPECT_EQ(kit::ActiveModal(), nullptr);
}

TEST_F(KitTest, ClicksAndKeysArriveAsAUserMakesThem) {
    ASSERT_TRUE(kit::ClickAt(a, 7, 9));
    ASSERT_EQ(Events().size(), 2u);
    EXPECT_EQ(Events()[0].hwnd, a);
    EXPECT_EQ(Events()[0].msg, (UINT)WM_LBUTTONDOWN);
    EXPECT_EQ(Events()[0].lp, MAKELPARAM(7, 9));
    EXPECT_EQ(Events()[1].msg, (UINT)WM_LBUTTONUP);

    Events().clear();
    ASSERT_TRUE(kit::Click(a)); // the centre
    // The child is 100 by 50 without a border, so its centre is (50, 25) in client coordinates.
    EXPECT_EQ(Events()[0].lp, MAKELPARAM(50, 25));
    Events().clear();
    kit::DoubleClickAt(a, 3, 3);
    // The order is down, up, double click, so the second press is at index 2.
    EXPECT_EQ(Events()[2].msg, (UINT)WM_LBUTTONDBLCLK);
    Events().clear();
    kit::RightClickAt(a, 3, 3);
    EXPECT_EQ(Events().back().msg, (UINT)WM_RBUTTONUP);

    SetFocus(a);
    Events().clear();
    kit::TypeText(u"Ab1 ;\n");
    std::u16string chars;
    // Key presses are in the list as well, Shift for the capital letter among them, so just the
    // characters are gathered. The typed line feed arrives as the carriage return that Enter
    // gives.
    for (auto& e : Events())
        if (e.msg == WM_CHAR) chars.push_back((char16_t)e.wp);
    EXPECT_EQ(chars, u"Ab1 ;\r");
    Events().clear();
    kit::PressKey('S', kit::kCtrl);
    ASSERT_GE(Events().size(), 2u); // Ctrl goes down, then S with Ctrl held
    EXPECT_EQ(Events()[0].wp, (WPARAM)VK_CONTROL);
    EXPECT_EQ(Events()[1].msg, (UINT)WM_KEYDOWN);
    EXPECT_EQ(Events()[1].wp, (WPARAM)'S');
    EXPECT_TRUE(Events()[1].ctrl);

    // A disabled top-level window takes no clicks.
    EnableWindow(top, FALSE);
    EXPECT_FALSE(kit::Click(a));
    EnableWindow(top, TRUE);
}

TEST_F(KitTest, ReadsTextAndRenderings) {
    EXPECT_EQ(kit::Text(a), u"&Alpha");
    EXPECT_EQ(kit::PixelAt(a, 5, 5), RGB(10, 200, 30));
    // x = 500 lies beyond the child's 100 pixels.
    EXPECT_EQ(kit::PixelAt(a, 500, 5), CLR_INVALID);
    std::string path = ::testing::TempDir() + "kit-render.png";
    ASSERT_TRUE(kit::RenderToPng(top, path));
    // A window's rendering and its PNG file read alike, pixel by pixel.
    const std::string child = ::testing::TempDir() + "kit-render-child.png";
    ASSERT_TRUE(kit::RenderToPng(a, child));
    const kit::PixelImage window(a), file(child);
    // The image has taken in its pixels when constructed, so the file can go before they are
    // compared.
    EXPECT_EQ(remove(child.c_str()), 0);
    ASSERT_TRUE(window.Loaded());
    ASSERT_TRUE(file.Loaded());
    EXPECT_EQ(file.Width(), window.Width());
    EXPECT_EQ(file.Height(), window.Height());
    EXPECT_EQ(window.At(5, 5), RGB(10, 200, 30));
    // Mismatches are counted, each comparison adding 0 or 1, so a bad rendering gives one failure
    // instead of up to 5000 for a 100 by 50 window.
    int differ = 0;
    for (int y = 0; y < window.Height(); ++y)
        for (int x = 0; x < window.Width(); ++x)
            differ += window.At(x, y) != file.At(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(window.At(-1, 0), CLR_INVALID);
    EXPECT_EQ(window.At(0, window.Height()), CLR_INVALID);
    EXPECT_FALSE(kit::PixelImage(path + ".none").Loaded());
    EXPECT_EQ(kit::PixelImage(path + ".none").At(0, 0), CLR_INVALID);
    EXPECT_EQ(remove(path.c_str()), 0);
}

TEST_F(KitTest, RunUntilWaitsForTheLoop) {
    // Static so that the timer callback can reach it without a capture; a lambda with captures
    // would not convert to the function pointer SetTimer takes. It is reset below because it
    // outlives a run of the test.
    static bool fired;
    fired = false;
    SetTimer(top, 1, 20, [](HWND h, UINT, UINT_PTR id, DWORD) {
        fired = true;
        KillTimer(h, id);
    });
    EXPECT_TRUE(kit::RunUntil([] { return fired; }, 5000));
    EXPECT_FALSE(kit::RunUntil([] { return false; }, 30));
}

TEST_F(KitTest, AnswersRunInOrderAndUnansweredModalsAreClosed) {
    std::vector<std::u16string> order;
    // Answers are registered before the boxes open, since MessageBoxW does not return until its
    // box is closed. Each modal loop uses up one answer, the oldest first.
    kit::OnNextModal([&](HWND box) {
        order.push_back(kit::Text(box));
        kit::PressKey(VK_RETURN);
    });
    kit::OnNextModal([&](HWND box) {
        order.push_back(kit::Text(box));
        kit::PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(MessageBoxW(top, u"1", u"first", MB_OKCANCEL), IDOK);
    EXPECT_EQ(MessageBoxW(top, u"2", u"second", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(order, (std::vector<std::u16string>{u"first", u"second"}));
    EXPECT_EQ(kit::PendingAnswers(), 0u);

    // Nobody answers: the box is closed as Esc would and the test learns of it.
    kit::SetUnansweredTimeout(50);
    // A box with just an OK button reports IDOK even when closed by Esc, so the return value alone
    // would not show that nobody answered.
    EXPECT_EQ(MessageBoxW(top, u"Nobody reads this", u"Lonely", MB_OK), IDOK);
    // Taking the problems also empties the list, which is why the menu case below again expects
    // exactly one.
    auto problems = kit::TakeProblems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Nobody reads this"), std::string::npos);
    kit::SetUnansweredTimeout(3000);

    // An answer of the wrong kind is noted too.
    kit::AnswerMessageBox(IDOK);
    kit::SetUnansweredTimeout(50);
    // The waiting answer is for a message box, but a menu opens. The menu ends without a choice,
    // which TPM_RETURNCMD reports as 0.
    EXPECT_EQ(TrackPopupMenu(CreatePopupMenu(), TPM_RETURNCMD, 0, 0, 0, top, nullptr), 0);
    EXPECT_EQ(kit::TakeProblems().size(), 1u);
    kit::SetUnansweredTimeout(3000);

    kit::OnNextModal([](HWND) {});
    EXPECT_EQ(kit::PendingAnswers(), 1u); // no modal loop ran it
    kit::Reset();
    EXPECT_EQ(kit::PendingAnswers(), 0u);
}

TEST_F(KitTest, ClicksWithModifiersAndDragsCarryTheKeysAndTheButton) {
    struct Case {
        UINT modifiers;
        WPARAM mk;
        bool ctrl, shift;
    } cases[] = {
        {kit::kCtrl, MK_CONTROL, true, false},
        {kit::kShift, MK_SHIFT, false, true},
        {kit::kCtrl | kit::kShift, MK_CONTROL | MK_SHIFT, true, true},
    };
    int x = 5; // each click elsewhere, so that none makes a double click
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifiers);
        Events().clear();
        ASSERT_TRUE(kit::ClickAt(a, x += 20, 6, c.modifiers));
        // The modifier's own key press may be recorded ahead of the click, so the button press is
        // searched for rather than taken from index 0.
        auto down = std::find_if(Events().begin(), Events().end(),
                                 [](const Event& e) { return e.msg == WM_LBUTTONDOWN; });
        ASSERT_NE(down, Events().end());
        // With Ctrl, for example, this is MK_LBUTTON (1) | MK_CONTROL (8) = 9.
        EXPECT_EQ(down->wp, MK_LBUTTON | c.mk);
        EXPECT_EQ(down->ctrl, c.ctrl);
        EXPECT_EQ(down->shift, c.shift);
        // The keys are up again afterwards.
        EXPECT_GE(GetKeyState(VK_CONTROL), 0);
        EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    }

    // A drag: pressed in one window, moved with the button held, released
    // where it ends (the press window hears all of it while it holds the capture).
    struct Capturer {
        // Holds the mouse capture from press to release, so that a release outside the window
        // still reaches it. Moves are recorded here alone, which keeps them out of the other
        // tests' event counts.
        static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == WM_LBUTTONDOWN) SetCapture(h);
            if (m == WM_LBUTTONUP) ReleaseCapture();
            if (m == WM_MOUSEMOVE)
                Events().push_back({h, m, w, l, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0});
            return RecordProc(h, m, w, l);
        }
    };
    SetWindowLongPtrW(a, GWLP_WNDPROC, (LONG_PTR)&Capturer::Proc);
    Events().clear();
    ASSERT_TRUE(kit::Drag(a, POINT{10, 10}, POINT{250, 130}, kit::kShift));
    std::vector<UINT> seen;
    // Moves are left out because their number does not matter here, and other windows' events
    // because the Shift press goes to whichever window has the focus.
    for (const Event& e : Events())
        if (e.hwnd == a && e.msg != WM_MOUSEMOVE) seen.push_back(e.msg);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    // Key releases are not recorded, so letting go of Shift after the drag adds nothing behind the
    // button's release.
    const Event& up = Events().back();
    EXPECT_EQ(up.msg, (UINT)WM_LBUTTONUP);
    EXPECT_EQ(up.lp, MAKELPARAM(250, 130)) << "released outside the window, in its coordinates";
    EXPECT_TRUE(up.shift);
    bool movedHeld = std::any_of(Events().begin(), Events().end(), [](const Event& e) {
        return e.msg == WM_MOUSEMOVE && (e.wp & MK_LBUTTON) && (e.wp & MK_SHIFT);
    });
    EXPECT_TRUE(movedHeld);
    SetWindowLongPtrW(a, GWLP_WNDPROC, (LONG_PTR)&RecordProc);
}

TEST(KitPrograms, ChildrenStartedInTheScopeSkipTheLeakCheckOnly) {
    const char* had = getenv("ASAN_OPTIONS");
    // Copied at once, because the setenv and unsetenv calls below may invalidate the text getenv
    // points to. Afterwards `had` serves just to tell whether the variable was set.
    const std::string before = had ? had : "";
    setenv("ASAN_OPTIONS", "halt_on_error=1", 1);
    std::string inside, after;
    {
        const kit::ChildrenSkipLeakCheck scope;
        // The shell prints the variable as a child process inherits it, without a newline, so the
        // output can be compared exactly.
        ASSERT_EQ(kit::RunProgram({"sh", "-c", "printf %s \"$ASAN_OPTIONS\""}, inside), 0);
    }
    ASSERT_EQ(kit::RunProgram({"sh", "-c", "printf %s \"$ASAN_OPTIONS\""}, after), 0);
    // The scope appends its option after a colon and keeps those already there; leaving the scope
    // brings back the former value.
    EXPECT_EQ(inside, "halt_on_error=1:detect_leaks=0");
    EXPECT_EQ(after, "halt_on_error=1");
    unsetenv("ASAN_OPTIONS");
    {
        const kit::ChildrenSkipLeakCheck scope;
        // With no earlier value there is no leading colon, and on leaving the scope the variable
        // is removed rather than left empty.
        EXPECT_STREQ(getenv("ASAN_OPTIONS"), "detect_leaks=0");
    }
    EXPECT_EQ(getenv("ASAN_OPTIONS"), nullptr);
    if (had) setenv("ASAN_OPTIONS", before.c_str(), 1);
}
