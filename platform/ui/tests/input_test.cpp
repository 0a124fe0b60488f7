/*
 * Drives a Win32-style window layer from the input side and checks the messages that come out. A
 * test builds windows, clears the log, injects mouse or key events, pumps the queue and then
 * compares logged messages, or state such as the active window or the scroll position, with what
 * is expected. Injected events wait in the queue, so a check made before the pump would see
 * nothing of them. The log and the hook are shared between tests; hooks capture locals by
 * reference, so they are reset before those locals go out of scope.
 */
#include "ui_test_support.h"

using namespace uitest;
using qx::ui::InjectChar;
using qx::ui::InjectKey;
using qx::ui::InjectMouse;
using qx::ui::MouseAction;
using qx::ui::MouseButton;

namespace {

// The first logged entry among the mouse-button messages.
std::optional<Entry> FirstButton() {
    // The log is read under its lock and the match is returned as a copy, so the caller can use it
    // after the lock is gone.
    std::lock_guard<std::mutex> g(LogLock());
    for (auto& e : Log())
        if (e.msg == WM_LBUTTONDOWN || e.msg == WM_NCLBUTTONDOWN || e.msg == WM_LBUTTONDBLCLK) return e;
    return std::nullopt;
}

// Injects one key transition; a nonzero ch hands over the character for the key instead of leaving
// it to be worked out from vk and the modifiers.
void Key(UINT vk, bool down, WCHAR ch = 0) {
    InjectKey(vk, down, ch);
}
// Passes ch with the press only, since the character belongs to the key going down and the release
// types nothing.
void Tap(UINT vk, WCHAR ch = 0) {
    Key(vk, true, ch);
    Key(vk, false);
}

// Leaves lParam out of the comparison, so expected lists need not spell out scan codes and repeat
// flags; the tests check those bits separately where they matter.
struct KeyMsg {
    UINT msg;
    WPARAM wp;
    bool operator==(const KeyMsg& o) const { return msg == o.msg && wp == o.wp; }
};

// Collects key-down, key-up and character messages, with their system variants, into one list.
// That way the order between a press, its character and its release is tested, not just the
// presence of each.
std::vector<KeyMsg> KeyMessages(HWND h) {
    std::lock_guard<std::mutex> g(LogLock());
    std::vector<KeyMsg> out;
    for (auto& e : Log())
        if (e.hwnd == h && e.msg >= WM_KEYFIRST && e.msg <= WM_KEYLAST) out.push_back({e.msg, e.wp});
    return out;
}

} // namespace

TEST(Input, MouseGoesToTheDeepestEnabledWindowUnderIt) {
    // The windows nest so that one point in the top's client area maps to different local
    // coordinates: g starts at (10+5, 10+5) = (15, 15) of top, so a click at (30, 30) arrives in g
    // as (15, 15).
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    HWND c = MakeChild(top, 1, {10, 10, 210, 160});
    HWND g = MakeChild(c, 2, {5, 5, 55, 55});
    HWND d = MakeChild(top, 3, {250, 10, 300, 60}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    HWND t = MakeChild(top, 4, {250, 100, 300, 150});
    // Only t's hit test is answered here. Clicks at t's place must then fall to top, with
    // coordinates relative to top.
    Hook() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == t && m == WM_NCHITTEST) return HTTRANSPARENT;
        return std::nullopt;
    };
    struct Case {
        POINT clientOfTop;
        HWND expected;
        LPARAM lp;
    } cases[] = {
        {{12, 12}, c, MAKELPARAM(2, 2)},
        {{30, 30}, g, MAKELPARAM(15, 15)},
        {{260, 20}, top, MAKELPARAM(260, 20)},   // disabled child: its parent takes the click
        {{260, 110}, top, MAKELPARAM(260, 110)}, // HTTRANSPARENT passes it through
    };
    for (auto& cs : cases) {
        ClearLog();
        Click(ClientPointOnScreen(top, cs.clientOfTop.x, cs.clientOfTop.y));
        Pump();
        auto e = FirstButton();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->hwnd, cs.expected) << cs.clientOfTop.x << "," << cs.clientOfTop.y;
        EXPECT_EQ(e->msg, (UINT)WM_LBUTTONDOWN);
        EXPECT_EQ(e->lp, cs.lp);
        // Masked, because wParam can carry other button and modifier bits beside the left button.
        EXPECT_EQ(e->wp & MK_LBUTTON, (WPARAM)MK_LBUTTON);
    }
    // The caption gives non-client messages with screen coordinates.
    ClearLog();
    // The window's corner is at (100, 100), so this point lies 200 right and 10 down from it,
    // within the caption and above the client area.
    POINT cap{300, 110};
    Click(cap);
    Pump();
    auto e = FirstButton();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->hwnd, top);
    EXPECT_EQ(e->msg, (UINT)WM_NCLBUTTONDOWN);
    EXPECT_EQ(e->wp, (WPARAM)HTCAPTION);
    EXPECT_EQ(e->lp, MAKELPARAM(300, 110));
    // WM_SETCURSOR comes first with the hit code and the mouse message.
    auto sc = Entries(WM_SETCURSOR, top);
    // The first entry belongs to the press; the release can add another WM_SETCURSOR with a
    // different mouse message in its high word.
    ASSERT_FALSE(sc.empty());
    EXPECT_EQ(sc.front().lp, MAKELPARAM(HTCAPTION, WM_LBUTTONDOWN));
    Hook() = nullptr;
    (void)d;
    DestroyWindow(top);
}

TEST(Input, CaptureAndDisabledWindows) {
    // The cursor is given to the class of the child only, so finding it current after the move
    // shows that the window under the pointer decided it.
    HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    RegisterTestClass(u"UiCursor", 0, nullptr, 0, cross);
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    HWND c = MakeChild(top, 1, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE, u"UiCursor");
    ClearLog();
    InjectMouse(ClientPointOnScreen(c, 5, 5), MouseButton::None, MouseAction::Move);
    Pump();
    EXPECT_EQ(qx::ui::CurrentCursor(), cross) << "WM_SETCURSOR sets the class cursor";
    EXPECT_EQ(qx::ui::StandardCursorId(cross), 32515);

    SetCapture(c);
    ClearLog();
    // The point (5, 5) is outside top, which starts at (100, 100), so only the capture can bring
    // this move to c.
    EXPECT_TRUE(InjectMouse(POINT{5, 5}, MouseButton::None, MouseAction::Move));
    Pump();
    auto moves = Entries(WM_MOUSEMOVE, c);
    ASSERT_EQ(moves.size(), 1u);
    POINT origin = ClientPointOnScreen(c, 0, 0);
    // The popup has no frame, so c's origin is (110, 110) and the expected x is 5 - 110 = -105.
    // GET_X_LPARAM keeps the sign; LOWORD would give 65431 instead.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lp), 5 - origin.x) << "captured: client coordinates, even negative";
    ReleaseCapture();

    // Only the top-level window is disabled while c itself stays enabled. The press must still be
    // refused, because a disabled window shuts off its children too.
    EnableWindow(top, FALSE);
    ClearLog();
    EXPECT_FALSE(InjectMouse(ClientPointOnScreen(c, 5, 5), MouseButton::Left, MouseAction::Down));
    Pump();
    EXPECT_TRUE(Entries(WM_LBUTTONDOWN).empty());
    EnableWindow(top, TRUE);
    // Pairs the refused press with a release once the window is enabled again, before the test
    // ends.
    InjectMouse(ClientPointOnScreen(c, 5, 5), MouseButton::Left, MouseAction::Up);
    Pump();
    DestroyWindow(top);
}

TEST(Input, DoubleClicksNeedTheClassStyleTimeAndDistance) {
    // The windows dbl and plain sit side by side and differ in their class, so the last case
    // isolates the effect of CS_DBLCLKS.
    RegisterTestClass(u"UiDbl", CS_DBLCLKS);
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE, {100, 100, 300, 300});
    HWND dbl = MakeChild(top, 1, {0, 0, 100, 100}, WS_CHILD | WS_VISIBLE, u"UiDbl");
    HWND plain = MakeChild(top, 2, {100, 0, 200, 100});
    // Each case clicks twice: secondAfter is the time between the clicks in milliseconds, dx the
    // horizontal shift of the second one, and second the message its press must give. The shifts 2
    // and 3 lie on either side of the distance limit, 100 and 600 on either side of the time
    // limit.
    struct Case {
        HWND target;
        DWORD secondAfter;
        int dx;
        UINT second;
    } cases[] = {
        {dbl, 100, 0, WM_LBUTTONDBLCLK}, {dbl, 100, 2, WM_LBUTTONDBLCLK},
        {dbl, 100, 3, WM_LBUTTONDOWN},   // moved too far
        {dbl, 600, 0, WM_LBUTTONDOWN},   // too late
        {plain, 100, 0, WM_LBUTTONDOWN}, // no CS_DBLCLKS
    };
    // Click times are passed in explicitly, so the result does not depend on how fast the test
    // runs.
    DWORD t = 100000;
    for (auto& cs : cases) {
        ClearLog();
        POINT p = ClientPointOnScreen(cs.target, 50, 50);
        Click(p, t);
        Click(POINT{p.x + cs.dx, p.y}, t + cs.secondAfter);
        Pump();
        // The release follows in both outcomes: a double click replaces only the second press,
        // giving down, up, double click, up.
        EXPECT_EQ(Seq({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, cs.target),
                  (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, cs.second, WM_LBUTTONUP}))
            << cs.secondAfter << " " << cs.dx;
        // Moves the next case far past the double-click time. Several cases click the same point
        // of the same window, and without the gap a first click could pair with the last click of
        // the case before.
        t += 10000;
    }
    DestroyWindow(top);
}

TEST(Input, ClickingAnInactiveWindowActivatesIt) {
    HWND a = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND b = MakeTop(WS_POPUP, {200, 0, 300, 100});
    // SW_SHOWNA shows b without activating it, which leaves a active as the starting point.
    ShowWindow(b, SW_SHOWNA);
    HWND bc = MakeChild(b, 1, {10, 10, 50, 50});
    ASSERT_EQ(GetActiveWindow(), a);

    // This answer refuses the activation and also drops the click, so both effects are checked
    // below: a stays active and bc gets no button message.
    LRESULT answer = MA_NOACTIVATEANDEAT;
    Hook() = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == bc && m == WM_MOUSEACTIVATE) return answer;
        return std::nullopt;
    };
    ClearLog();
    Click(ClientPointOnScreen(bc, 5, 5));
    Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_TRUE(Entries(WM_LBUTTONDOWN, bc).empty()) << "the click was eaten";

    // With the hook gone the default handling answers, which lets the same click activate b and go
    // through to bc.
    Hook() = nullptr;
    ClearLog();
    Click(ClientPointOnScreen(bc, 5, 5));
    Pump();
    EXPECT_EQ(GetActiveWindow(), b);
    auto ma = Entries(WM_MOUSEACTIVATE, bc);
    ASSERT_EQ(ma.size(), 1u);
    // wParam names the top-level window that would be activated, not the child that was hit;
    // lParam holds the hit code in its low word and the mouse message in its high word.
    EXPECT_EQ((HWND)ma[0].wp, b);
    EXPECT_EQ(ma[0].lp, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    auto act = Entries(WM_ACTIVATE, b);
    ASSERT_FALSE(act.empty());
    // WA_CLICKACTIVE tells an activation by mouse from one by a call, which would give WA_ACTIVE.
    EXPECT_EQ(LOWORD(act.back().wp), WA_CLICKACTIVE);
    EXPECT_EQ(Seq({WM_MOUSEACTIVATE, WM_LBUTTONDOWN}, bc),
              (std::vector<UINT>{WM_MOUSEACTIVATE, WM_LBUTTONDOWN}));
    auto notify = Entries(WM_PARENTNOTIFY, b);
    ASSERT_EQ(notify.size(), 1u);
    EXPECT_EQ(LOWORD(notify[0].wp), WM_LBUTTONDOWN);
    // The point is in the parent's client coordinates: bc starts at (10, 10) and was clicked at
    // (5, 5), which gives (15, 15).
    EXPECT_EQ(notify[0].lp, MAKELPARAM(15, 15));

    // A child of the active window still hears of clicks; the active window itself does not.
    ClearLog();
    Click(ClientPointOnScreen(bc, 5, 5));
    // The point (80, 80) misses bc, which ends at 50, so this click lands on b itself.
    Click(ClientPointOnScreen(b, 80, 80));
    Pump();
    // The click on bc gives one message to bc and, passed on, one to b. The click on b adds none,
    // so a count of 2 for b would mean the active window was asked about itself.
    EXPECT_EQ(Entries(WM_MOUSEACTIVATE, bc).size(), 1u);
    EXPECT_EQ(Entries(WM_MOUSEACTIVATE, b).size(), 1u) << "only passed up by the child's DefWindowProc";
    EXPECT_TRUE(Entries(WM_ACTIVATE).empty());
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST(Input, KeysReachTheFocusWindowAndTranslateToCharacters) {
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE);
    HWND k = MakeChild(top, 1, {0, 0, 50, 50});
    SetFocus(k);
    // The Shift state has to be sampled inside the handler: by the time the pump returns, the
    // queued release has been processed and GetKeyState would report the key as up.
    bool shiftSeen = false;
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (h == k && m == WM_KEYDOWN && w == 'A') shiftSeen = GetKeyState(VK_SHIFT) < 0;
        return std::nullopt;
    };
    // The sequence covers the ways a character comes about: Shift+A gives 'A', plain B gives 'b',
    // and Ctrl+C gives control code 3, as C is the third letter.
    ClearLog();
    Key(VK_SHIFT, true);
    Tap('A');
    Key(VK_SHIFT, false);
    Tap('B');
    Key(VK_CONTROL, true);
    Tap('C');
    Key(VK_CONTROL, false);
    Tap(VK_OEM_7, u'\u00e9'); // the backend knows the character
    // Injects a character with no key behind it, so a lone WM_CHAR is expected without a press or
    // a release around it.
    InjectChar(u'\u00fc');
    Pump();
    EXPECT_TRUE(shiftSeen);
    EXPECT_EQ(KeyMessages(k), (std::vector<KeyMsg>{{WM_KEYDOWN, VK_SHIFT},
                                                   {WM_KEYDOWN, 'A'},
                                                   {WM_CHAR, 'A'},
                                                   {WM_KEYUP, 'A'},
                                                   {WM_KEYUP, VK_SHIFT},
                                                   {WM_KEYDOWN, 'B'},
                                                   {WM_CHAR, 'b'},
                                                   {WM_KEYUP, 'B'},
                                                   {WM_KEYDOWN, VK_CONTROL},
                                                   {WM_KEYDOWN, 'C'},
                                                   {WM_CHAR, 3},
                                                   {WM_KEYUP, 'C'},
                                                   {WM_KEYUP, VK_CONTROL},
                                                   {WM_KEYDOWN, VK_OEM_7},
                                                   {WM_CHAR, 0xE9},
                                                   {WM_KEYUP, VK_OEM_7},
                                                   {WM_CHAR, 0xFC}}));
    // Shift's press comes first among the presses, so A is downs[1]; A is released before Shift,
    // so it is ups[0].
    auto downs = Entries(WM_KEYDOWN, k);
    auto ups = Entries(WM_KEYUP, k);
    EXPECT_EQ((DWORD)downs[1].lp, 1u | (0x1Eu << 16)) << "repeat count 1, scan code of A";
    // Bit 30 says the key was down before and bit 31 that it is being released; both are set on a
    // key-up, with the repeat count and scan code unchanged.
    EXPECT_EQ((DWORD)ups[0].lp, 1u | (0x1Eu << 16) | (1u << 30) | (1u << 31));

    // With Alt held, the same kind of tap must come as the WM_SYS variants, including the release
    // of Alt itself.
    ClearLog();
    Key(VK_MENU, true);
    Tap('F');
    Key(VK_MENU, false);
    Pump();
    EXPECT_EQ(KeyMessages(k), (std::vector<KeyMsg>{{WM_SYSKEYDOWN, VK_MENU},
                                                   {WM_SYSKEYDOWN, 'F'},
                                                   {WM_SYSCHAR, 'f'},
                                                   {WM_SYSKEYUP, 'F'},
                                                   {WM_SYSKEYUP, VK_MENU}}));
    EXPECT_TRUE(Entries(WM_SYSKEYDOWN, k)[1].lp & (1 << 29)) << "context code: Alt is down";
    // The default handling of WM_SYSCHAR turns Alt+F into a menu command for the top-level window,
    // though k has the focus. Exactly one is expected, so letting go of Alt after the combination
    // must not add a second.
    auto sys = Entries(WM_SYSCOMMAND, top);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].wp, (WPARAM)SC_KEYMENU);
    EXPECT_EQ(sys[0].lp, 'f');
    Hook() = nullptr;
    DestroyWindow(top);
}

// A key the window system holds and repeats: the repeats it queued while
// the window its press went to was still in front, and its release, reach
// no window after it, whether that window closed on the press or opened a
// box over itself. A press made there afterwards is typed there, repeats
// and all; a key of no window system still follows the focus.
TEST(Input, AHeldKeyStaysWithTheWindowItsPressWentTo) {
    using qx::ui::InjectHeldKey;
    // Both ways of losing the first window run through the same events: once it is destroyed, once
    // it only lies disabled under its box.
    for (const bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "the window closes on the press" : "a box comes over the window");
        HWND first = MakeTop(WS_POPUP | WS_VISIBLE);
        HWND next = nullptr;
        // Checking that next is still null makes the handler open one window at most, even if a
        // repeated press were delivered to first.
        Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
            if (h == first && m == WM_KEYDOWN && w == VK_RETURN && !next) {
                // The new window gets first as its last argument only in the box case. When first
                // is about to be destroyed the two must not be tied, because an owned window goes
                // down with its owner.
                next = MakeTop(WS_POPUP | WS_VISIBLE, {120, 120, 300, 200}, u"UiTest", 0,
                               closes ? nullptr : first);
                if (closes)
                    DestroyWindow(first);
                else
                    EnableWindow(first, FALSE);
                SetActiveWindow(next);
            }
            return std::nullopt;
        };
        SetActiveWindow(first);
        ClearLog();
        // The press, two repeats and the release are queued before the pump runs. The repeats
        // therefore already wait when the handler of the press swaps the windows, which is the
        // situation under test.
        InjectHeldKey(VK_RETURN, true, false);
        InjectHeldKey(VK_RETURN, true, true);
        InjectHeldKey(VK_RETURN, true, true);
        InjectHeldKey(VK_RETURN, false, false);
        Pump();
        ASSERT_NE(next, nullptr);
        // One press only: both repeats are dropped once first is gone or disabled, rather than
        // delivered to either window.
        EXPECT_EQ(Entries(WM_KEYDOWN, first).size(), 1u);
        EXPECT_TRUE(KeyMessages(next).empty()) << "the press in the first window repeated into the next";
        EXPECT_GE(GetKeyState(VK_RETURN), 0) << "the release that reached no window still let go of the key";

        ClearLog();
        // A fresh press, not marked as a repeat, starts over with next as its window, so its
        // repeat and its release are delivered there.
        InjectHeldKey(VK_RETURN, true, false);
        InjectHeldKey(VK_RETURN, true, true);
        InjectHeldKey(VK_RETURN, false, false);
        // InjectKey carries no repeat mark. Two presses in a row without a release both reach the
        // focus window, and each gives its own character.
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, true);
        InjectKey(VK_ESCAPE, false);
        Pump();
        EXPECT_EQ(KeyMessages(next), (std::vector<KeyMsg>{{WM_KEYDOWN, VK_RETURN},
                                                          {WM_CHAR, '\r'},
                                                          {WM_KEYDOWN, VK_RETURN},
                                                          {WM_CHAR, '\r'},
                                                          {WM_KEYUP, VK_RETURN},
                                                          {WM_KEYDOWN, VK_ESCAPE},
                                                          {WM_CHAR, 0x1B},
                                                          {WM_KEYDOWN, VK_ESCAPE},
                                                          {WM_CHAR, 0x1B},
                                                          {WM_KEYUP, VK_ESCAPE}}));
        // The hook refers to next and closes, which end with this round of the loop, so it goes
        // before the windows are torn down.
        Hook() = nullptr;
        DestroyWindow(next);
        // In the closing round first was already destroyed by the hook; in the box round it still
        // exists and is removed after its box.
        if (IsWindow(first)) DestroyWindow(first);
    }
}

TEST(Input, AcceleratorsGiveCommands) {
    HWND top = MakeTop(WS_POPUP | WS_VISIBLE);
    // Three entries match virtual keys on WM_KEYDOWN; the one with flags 0 matches the character
    // 'x' on WM_CHAR. Two entries share 'S' and differ only by Shift, so the modifiers must match
    // exactly and not merely include those asked for.
    ACCEL table[] = {
        {FVIRTKEY | FCONTROL, 'S', 100},
        {FVIRTKEY, VK_F5, 101},
        {0, 'x', 102},
        {FVIRTKEY | FCONTROL | FSHIFT, 'S', 103},
    };
    HACCEL acc = CreateAcceleratorTableW(table, 4);
    ASSERT_TRUE(acc);
    // With no buffer the call returns the number of entries. With a buffer for 2 it copies just
    // the first two in table order, so copy[1] is the F5 entry.
    EXPECT_EQ(CopyAcceleratorTableW(acc, nullptr, 0), 4);
    ACCEL copy[2];
    EXPECT_EQ(CopyAcceleratorTableW(acc, copy, 2), 2);
    EXPECT_EQ(copy[1].cmd, 101);

    // The accelerator check comes before TranslateMessage, and a message it takes is neither
    // translated nor dispatched. The 'x' entry needs a second turn: the X press finds no match,
    // TranslateMessage posts WM_CHAR 'x', and that message matches when the loop picks it up.
    auto run = [&] {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (TranslateAcceleratorW(top, acc, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
    };
    ClearLog();
    Key(VK_CONTROL, true);
    Tap('S');
    Key(VK_SHIFT, true);
    Tap('S');
    Key(VK_SHIFT, false);
    Key(VK_CONTROL, false);
    // S without Ctrl matches no entry, so this tap must leave no trace in the command list.
    Tap('S');
    Tap(VK_F5);
    Tap('X');
    run();
    std::vector<WPARAM> commands;
    for (auto& e : Entries(WM_COMMAND, top))
        commands.push_back(e.wp);
    // The high word 1 marks a command that came from an accelerator. The order follows the taps:
    // Ctrl+S gives 100, Ctrl+Shift+S 103, F5 101 and X 102.
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(100, 1), MAKEWPARAM(103, 1), MAKEWPARAM(101, 1),
                                             MAKEWPARAM(102, 1)}));
    EXPECT_TRUE(DestroyAcceleratorTable(acc));
    // A hand-made F5 press that matched before shows that the destroyed handle is rejected with an
    // error, not just treated as a table without a match.
    MSG m{};
    m.message = WM_KEYDOWN;
    m.wParam = VK_F5;
    EXPECT_EQ(TranslateAcceleratorW(top, acc, &m), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_ACCEL_HANDLE);
    DestroyWindow(top);
}

TEST(Input, ScrollBarsShowAndHideWithTheirRange) {
    HWND h = MakeTop(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
    // The client width tells whether the vertical bar takes up room: 200 without it, 200 - 17 =
    // 183 with it.
    auto clientWidth = [&] {
        RECT r;
        GetClientRect(h, &r);
        return r.right;
    };
    // A range of 0 to 100 with a page of 10 at position 0. The query fills nothing in on failure
    // here, and the same structure then creates the bar.
    SCROLLINFO si{sizeof(si), SIF_ALL, 0, 100, 10, 0, 0};
    EXPECT_FALSE(GetScrollInfo(h, SB_VERT, &si)) << "no scroll bar yet";
    ClearLog();
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(clientWidth(), 200 - 17);
    ASSERT_FALSE(Entries(WM_SIZE, h).empty());
    EXPECT_EQ(Entries(WM_SIZE, h).back().lp, MAKELPARAM(183, 100));

    // Returns the previous position, 0, while the new one is cut from 500 to 100 - 10 + 1 = 91.
    EXPECT_EQ(SetScrollPos(h, SB_VERT, 500, TRUE), 0);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 91) << "the last page starts at max - page + 1";
    SCROLLINFO got{sizeof(got), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &got));
    EXPECT_EQ(got.nMax, 100);
    EXPECT_EQ(got.nPage, 10u);
    // With no drag going on, the track position equals the normal position.
    EXPECT_EQ(got.nTrackPos, 91);

    // A range that fits hides the bar, unless SIF_DISABLENOSCROLL keeps it disabled.
    SCROLLINFO fits{sizeof(fits), SIF_RANGE | SIF_PAGE, 0, 50, 60, 0, 0};
    SetScrollInfo(h, SB_VERT, &fits, TRUE);
    // The range 0 to 50 has 51 positions and a page of 60 covers them, so nothing is left to
    // scroll: the bar goes, the client area widens again and the position falls from 91 to 0.
    EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(clientWidth(), 200);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);
    fits.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(h, SB_VERT, &fits, TRUE);
    EXPECT_TRUE(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL);
    // EnableScrollBar returns FALSE when the arrows are already in the state asked for, so the two
    // calls together show that the bar came back disabled.
    EXPECT_FALSE(EnableScrollBar(h, SB_VERT, ESB_DISABLE_BOTH)) << "already disabled";
    EXPECT_TRUE(EnableScrollBar(h, SB_VERT, ESB_ENABLE_BOTH));
    // An empty range on the horizontal bar succeeds but must not make that bar appear.
    EXPECT_TRUE(SetScrollRange(h, SB_HORZ, 0, 0, TRUE));
    EXPECT_FALSE(GetWindowLongW(h, GWL_STYLE) & WS_HSCROLL);
    ShowScrollBar(h, SB_BOTH, FALSE);
    EXPECT_EQ(clientWidth(), 200);
    int lo = 1, hi = 1;
    // Hiding the bar does not discard its data: the range set before is still there to read.
    EXPECT_TRUE(GetScrollRange(h, SB_VERT, &lo, &hi));
    EXPECT_EQ(hi, 50);
    DestroyWindow(h);
}

TEST(Input, StandardScrollBarTracksClicksAndDrags) {
    HWND h = MakeTop(WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE, {100, 100, 500, 400});
    // The track between the arrows is 239 high (40..279). A page of 10 out of 101 positions makes
    // the thumb 23 high, which leaves 216 pixels for it to move in.
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE, 0, 100, 10, 0, 0};
    SetScrollInfo(h, SB_VERT, &si, TRUE);
    // Window coordinates of the bar: x 379..396, y 23..296; arrows 17 high.
    auto at = [&](int y) { return POINT{100 + 388, 100 + y}; };
    // Keeps only the scroll code; the high word, which carries a position while the thumb is
    // dragged, is checked on its own further down.
    auto codes = [&] {
        std::vector<WORD> out;
        for (auto& e : Entries(WM_VSCROLL, h))
            out.push_back(LOWORD(e.wp));
        return out;
    };
    // 290 falls on the lower arrow (279..296), 28 on the upper one (23..40), and 150 on the track
    // below the thumb. Scroll messages are only requests, so the thumb stays at the top through
    // the three clicks.
    struct Case {
        int y;
        WORD code;
    } cases[] = {{290, SB_LINEDOWN}, {28, SB_LINEUP}, {150, SB_PAGEDOWN}};
    for (auto& c : cases) {
        ClearLog();
        Click(at(c.y));
        Pump();
        EXPECT_EQ(codes(), (std::vector<WORD>{c.code, SB_ENDSCROLL})) << c.y;
    }
    // At position 50 the thumb starts near 40 + 50 * 216 / 91, about 158, so the same point 150
    // now lies above it and pages up.
    SetScrollPos(h, SB_VERT, 50, TRUE);
    ClearLog();
    Click(at(150)); // above the thumb now
    Pump();
    EXPECT_EQ(codes(), (std::vector<WORD>{SB_PAGEUP, SB_ENDSCROLL}));

    SetScrollPos(h, SB_VERT, 0, TRUE);
    ClearLog();
    // The press is 10 pixels below the thumb's top edge. What counts is the distance dragged, 98 -
    // 50 = 48 pixels, not where on the thumb the drag began.
    InjectMouse(at(50), MouseButton::Left, MouseAction::Down); // on the thumb (40..63)
    InjectMouse(at(98), MouseButton::None, MouseAction::Move);
    InjectMouse(at(98), MouseButton::Left, MouseAction::Up);
    Pump();
    auto got = Entries(WM_VSCROLL, h);
    // The move gives one SB_THUMBTRACK; the release gives SB_THUMBPOSITION with the same position
    // and then SB_ENDSCROLL. The press on the thumb alone sends nothing.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(LOWORD(got[0].wp), SB_THUMBTRACK);
    EXPECT_EQ(LOWORD(got[1].wp), SB_THUMBPOSITION);
    EXPECT_EQ(LOWORD(got[2].wp), SB_ENDSCROLL);
    int pos = HIWORD(got[1].wp);
    EXPECT_EQ(HIWORD(got[0].wp), pos);
    // The tolerance of 2 leaves room for rounding: 48 / 216 * 91 is about 20.2.
    EXPECT_NEAR(pos, 20, 2) << "48 of 216 track pixels over a 91-position range";
    // The mouse is captured for the length of a drag; a capture left behind would draw later
    // clicks to this window.
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(h);
}

TEST(Input, CaptionCloseButtonWheelAndContextMenu) {
    HWND top = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
    HWND c = MakeChild(top, 1, {0, 0, 100, 100});
    // The focus and the pointer are both on c, so the wheel message starts at c whichever of the
    // two decides.
    SetFocus(c);
    ClearLog();
    InjectMouse(ClientPointOnScreen(c, 5, 5), MouseButton::None, MouseAction::Wheel, 0, -WHEEL_DELTA);
    InjectMouse(ClientPointOnScreen(c, 5, 5), MouseButton::Right, MouseAction::Down);
    InjectMouse(ClientPointOnScreen(c, 5, 5), MouseButton::Right, MouseAction::Up);
    Pump();
    auto wheel = Entries(WM_MOUSEWHEEL, c);
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wp), -WHEEL_DELTA);
    EXPECT_EQ(Entries(WM_MOUSEWHEEL, top).size(), 1u) << "unhandled wheel goes up to the parent";
    auto menu = Entries(WM_CONTEXTMENU, top);
    ASSERT_EQ(menu.size(), 1u);
    // wParam still names c, the window that was right-clicked, although the message was passed up
    // to top; lParam is in screen coordinates.
    EXPECT_EQ((HWND)menu[0].wp, c);
    POINT s = ClientPointOnScreen(c, 5, 5);
    EXPECT_EQ(menu[0].lp, MAKELPARAM(s.x, s.y));

    ClearLog();
    Click(POINT{100 + 387, 100 + 13}); // the close box
    Pump();
    // The click runs the whole chain from WM_SYSCOMMAND over WM_CLOSE to the destruction of the
    // window, so no DestroyWindow call follows in this test.
    EXPECT_FALSE(IsWindow(top));
    // The log keeps handle values, so entries of the destroyed window can still be looked up.
    auto sys = Entries(WM_SYSCOMMAND, top);
    ASSERT_EQ(sys.size(), 1u);
    // The low four bits of a WM_SYSCOMMAND wParam are reserved for the system and have to be
    // masked off before comparing.
    EXPECT_EQ(sys[0].wp & 0xFFF0, (WPARAM)SC_CLOSE);
}
