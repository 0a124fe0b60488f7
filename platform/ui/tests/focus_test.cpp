/*
 * Checks how activation, keyboard focus and mouse capture move between windows, and in which order
 * the windows are told. The tests clear a shared message log, perform one action, and compare what
 * was logged with the expected sequence, along with the state the system then reports. FocusSteps
 * narrows the log to activation and focus messages; Entries and Seq pick out particular messages.
 * The log, the active window and the focus outlast a single test, so each test destroys the
 * windows it made.
 */
#include "ui_test_support.h"

#include <algorithm>

using namespace uitest;

namespace {

struct Step {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
};

const UINT kFocusMessages[] = {WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS};

// Copies the matching entries in log order while holding the log's lock. Of WM_ACTIVATE only the
// low word is kept, since the high word tells whether the window is minimized.
std::vector<Step> FocusSteps() {
    std::lock_guard<std::mutex> g(LogLock());
    std::vector<Step> out;
    for (auto& e : Log())
        if (std::find(std::begin(kFocusMessages), std::end(kFocusMessages), e.msg) !=
            std::end(kFocusMessages))
            out.push_back({e.hwnd, e.msg, e.msg == WM_ACTIVATE ? LOWORD(e.wp) : e.wp});
    return out;
}

// Lets EXPECT_EQ compare whole vectors of steps, so an additional, absent or reordered message
// fails the test.
bool operator==(const Step& a, const Step& b) {
    return a.hwnd == b.hwnd && a.msg == b.msg && a.wp == b.wp;
}

} // namespace

TEST(Focus, ShowingActivatesAndActivationMovesFocus) {
    HWND a = MakeTop(WS_OVERLAPPEDWINDOW);
    HWND a1 = MakeChild(a, 1, {0, 0, 20, 20});
    ClearLog();
    ShowWindow(a, SW_SHOW);
    EXPECT_EQ(FocusSteps(), (std::vector<Step>{{a, WM_ACTIVATEAPP, TRUE},
                                               {a, WM_NCACTIVATE, TRUE},
                                               {a, WM_ACTIVATE, WA_ACTIVE},
                                               {a, WM_SETFOCUS, 0}}));
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a);

    ClearLog();
    EXPECT_EQ(SetFocus(a1), a);
    // Each of the two messages names the other window: the one gaining the focus, then the one
    // that lost it.
    EXPECT_EQ(FocusSteps(), (std::vector<Step>{{a, WM_KILLFOCUS, (WPARAM)a1}, {a1, WM_SETFOCUS, (WPARAM)a}}));

    HWND b = MakeTop(WS_OVERLAPPEDWINDOW);
    ClearLog();
    ShowWindow(b, SW_SHOW);
    // The old window is deactivated before the new one is activated, and the focus moves last.
    // WM_ACTIVATEAPP is absent because the activation stays within one application.
    EXPECT_EQ(FocusSteps(), (std::vector<Step>{{a, WM_NCACTIVATE, FALSE},
                                               {a, WM_ACTIVATE, WA_INACTIVE},
                                               {b, WM_NCACTIVATE, TRUE},
                                               {b, WM_ACTIVATE, WA_ACTIVE},
                                               {a1, WM_KILLFOCUS, (WPARAM)b},
                                               {b, WM_SETFOCUS, (WPARAM)a1}}));
    EXPECT_EQ((HWND)Entries(WM_ACTIVATE, a).back().lp, b);
    EXPECT_EQ(GetTopWindow(nullptr), b) << "activation brings the window to the top";

    // Focusing a child of an inactive window activates that window.
    ClearLog();
    SetFocus(a1);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a1);

    // Destroying the active window activates another one.
    DestroyWindow(a);
    // Destroying a also takes a1, which had the focus.
    EXPECT_EQ(GetActiveWindow(), b);
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST(Focus, DisabledWindowsRefuseFocusAndLoseIt) {
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND c = MakeChild(top, 1, {0, 0, 20, 20});
    HWND hidden = MakeChild(top, 2, {0, 0, 20, 20}, WS_CHILD);
    EXPECT_EQ(SetFocus(hidden), top) << "a hidden window can have the focus";
    EXPECT_EQ(GetFocus(), hidden);
    SetFocus(c);
    ClearLog();
    EXPECT_FALSE(EnableWindow(c, FALSE)) << "returns whether it was disabled before";
    EXPECT_EQ(Seq({WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}, c),
              (std::vector<UINT>{WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}));
    // Disabling the focused window leaves no focus at all, unlike destroying it, which hands the
    // focus to the parent at the end of this test.
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(c));
    EXPECT_TRUE(EnableWindow(c, FALSE));
    SetLastError(0);
    // Nothing has the focus at this point, so null would be returned even on success; only the
    // error code proves the refusal.
    EXPECT_EQ(SetFocus(c), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(EnableWindow(c, TRUE));

    // Keys do not reach a window inside a disabled window.
    SetFocus(c);
    // Here c itself stays enabled and focused, and only its parent is disabled.
    EnableWindow(top, FALSE);
    ClearLog();
    qx::ui::InjectKey('K', true);
    qx::ui::InjectKey('K', false);
    Pump();
    EXPECT_TRUE(Entries(WM_KEYDOWN).empty());
    EnableWindow(top, TRUE);

    // Focus in a destroyed child moves to its parent.
    SetFocus(c);
    DestroyWindow(c);
    EXPECT_EQ(GetFocus(), top);
    DestroyWindow(top);
}

TEST(Focus, CaptureChangesAreAnnounced) {
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE);
    HWND a = MakeChild(top, 1, {0, 0, 20, 20});
    HWND b = MakeChild(top, 2, {30, 0, 50, 20});
    ClearLog();
    EXPECT_EQ(SetCapture(a), nullptr);
    // The return value is the previous holder, which is also told, with the new holder in lParam;
    // on a plain release that is 0.
    EXPECT_EQ(SetCapture(b), a);
    auto changed = Entries(WM_CAPTURECHANGED, a);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ((HWND)changed[0].lp, b);
    EXPECT_EQ(GetCapture(), b);
    EXPECT_TRUE(ReleaseCapture());
    ASSERT_EQ(Entries(WM_CAPTURECHANGED, b).size(), 1u);
    EXPECT_EQ(Entries(WM_CAPTURECHANGED, b)[0].lp, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(a);
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(top);
}

// A press on a window a modal dialog disabled brings the dialog forward:
// it is the active window and lies above its owner, as its owner is clicked.
TEST(Focus, APressOnADisabledOwnerBringsItsDialogForward) {
    HWND owner = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 600, 500});
    HWND dialog = CreateWindowExW(0, u"UiTest", u"Save As", WS_POPUP | WS_CAPTION | WS_VISIBLE, 200, 200, 200, 150,
                                  owner, nullptr, nullptr, nullptr);
    ASSERT_NE(dialog, nullptr);
    // Sets up by hand the state a modal dialog puts its owner in.
    EnableWindow(owner, FALSE);
    HWND other = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {700, 100, 900, 300});
    Pump();
    // Another window has to be active first, or the press would have nothing to change.
    ASSERT_EQ(GetActiveWindow(), other);
    // The dialog covers x from 200 to 400 and y from 200 to 350, so (150, 450) misses it and lands
    // on the owner; the other window starts at x = 700.
    Click(POINT{150, 450}); // on the owner, beside the dialog
    Pump();
    EXPECT_EQ(GetActiveWindow(), dialog);
    // The dialog lies above its owner in the z-order of the screen.
    bool ownerFirst = false;
    // Walks from the topmost window downwards and stops at the dialog, so the flag is set only if
    // the owner is met before it.
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == dialog) break;
        if (h == owner) ownerFirst = true;
    }
    EXPECT_FALSE(ownerFirst);
    // The press itself reaches nobody: the owner stays disabled.
    EXPECT_FALSE(IsWindowEnabled(owner));
    DestroyWindow(other);
    DestroyWindow(dialog);
    DestroyWindow(owner);
}
