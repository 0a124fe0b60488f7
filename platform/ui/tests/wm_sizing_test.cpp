// Sizing windows with the mouse: dragging a frame's border or a status
// bar's grip, as a user does it through the test kit.
#include "ui_test_support.h"

#include "testkit/testkit.h"
#include "ui/commctrl_views.h"

using namespace uitest;

namespace {

constexpr RECT kStart{200, 150, 600, 450}; // 400 x 300
// Well above the window manager's own 112 x 27 floor (kMinTrackX, kMinTrackY in wm.h), so a drag
// that stops at 300 x 200 shows that the frame's WM_GETMINMAXINFO answer was used.
constexpr int kMinW = 300, kMinH = 200;

// Holds the frame's minimum tracking size; an optional WM_SIZING rule.
struct SizingFixture : ::testing::Test {
    std::function<void(int edge, RECT*)> onSizing;
    // Null until MakeTop returns, so messages sent during creation do not match it in the hook and
    // get nullopt.
    HWND frame = nullptr;

    void SetUp() override {
        ClearLog();
        // The lambda holds this, so TearDown has to clear the hook before the fixture goes away.
        Hook() = [this](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
            if (h != frame) return std::nullopt;
            if (m == WM_GETMINMAXINFO) {
                // The default handling runs first, so nothing it writes can replace the minimum
                // set below.
                DefWindowProcW(h, m, w, l);
                auto* mmi = (MINMAXINFO*)l;
                mmi->ptMinTrackSize = POINT{kMinW, kMinH};
                return 0;
            }
            // An empty std::function throws when called, so tests that set no rule fall through to
            // nullopt here.
            if (m == WM_SIZING && onSizing) {
                onSizing((int)w, (RECT*)l);
                return TRUE;
            }
            return std::nullopt;
        };
        frame = MakeTop(WS_OVERLAPPEDWINDOW | WS_VISIBLE, kStart);
        ASSERT_TRUE(frame);
        Pump();
    }
    void TearDown() override {
        // Destroyed while the hook is still set. gtest runs TearDown even when the ASSERT in SetUp
        // fails, so frame may be null here.
        DestroyWindow(frame);
        Hook() = nullptr;
        Pump();
    }
};

struct BorderDrag {
    int edge, dx, dy;
    RECT expected;
};

} // namespace

TEST_F(SizingFixture, DraggingEachBorderSizesTheFrameWithinItsMinimum) {
    // Edges not named by the code stay put: WMSZ_RIGHT with (50, 7) gives right 600 + 50 = 650 and
    // ignores the 7. For WMSZ_TOPRIGHT with (-300, 300) both edges hit the minimum: right stops at
    // 200 + 300 = 500 and top at 450 - 200 = 250.
    const BorderDrag drags[] = {
        {WMSZ_RIGHT, 50, 7, {200, 150, 650, 450}},
        {WMSZ_LEFT, -30, 0, {170, 150, 600, 450}},
        {WMSZ_TOP, 0, -20, {200, 130, 600, 450}},
        {WMSZ_BOTTOM, 9, 40, {200, 150, 600, 490}},
        {WMSZ_TOPLEFT, 10, 10, {210, 160, 600, 450}},
        {WMSZ_BOTTOMRIGHT, -20, 30, {200, 150, 580, 480}},
        // Past the minimum: the dragged edges stop at 300 x 200.
        {WMSZ_LEFT, 250, 0, {300, 150, 600, 450}},
        {WMSZ_TOPRIGHT, -300, 300, {200, 250, 500, 450}},
        {WMSZ_BOTTOMLEFT, 500, -500, {300, 150, 600, 350}},
    };
    for (const BorderDrag& d : drags) {
        SCOPED_TRACE(d.edge);
        // Each row starts from kStart again, or the sizes would add up. The log is cleared after
        // this call so that it holds the messages of one drag.
        SetWindowPos(frame, nullptr, kStart.left, kStart.top, 400, 300, SWP_NOZORDER);
        ClearLog();
        ASSERT_TRUE(qx::testkit::DragBorder(frame, d.edge, d.dx, d.dy));
        RECT r = ScreenRect(frame);
        EXPECT_EQ(r.left, d.expected.left);
        EXPECT_EQ(r.top, d.expected.top);
        EXPECT_EQ(r.right, d.expected.right);
        EXPECT_EQ(r.bottom, d.expected.bottom);
        // DefWindowProc turned the press into SC_SIZE on that edge and ran the loop.
        auto commands = Entries(WM_SYSCOMMAND, frame);
        ASSERT_EQ(commands.size(), 1u);
        // The low four bits of an SC_SIZE command carry the edge code, so WMSZ_RIGHT (2) arrives
        // as 0xF002.
        EXPECT_EQ(commands[0].wp, (WPARAM)(SC_SIZE + d.edge));
        auto seq = Seq({WM_ENTERSIZEMOVE, WM_SIZING, WM_EXITSIZEMOVE}, frame);
        // A lower bound, since WM_SIZING may come several times in one drag.
        ASSERT_GE(seq.size(), 3u);
        EXPECT_EQ(seq.front(), (UINT)WM_ENTERSIZEMOVE);
        EXPECT_EQ(seq.back(), (UINT)WM_EXITSIZEMOVE);
        for (const Entry& e : Entries(WM_SIZING, frame))
            EXPECT_EQ(e.wp, (WPARAM)d.edge);
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(SizingFixture, TheWindowMayChangeTheRectangleInWmSizing) {
    // Widths snap to whole multiples of 100 pixels, as a grid-aligned window would.
    onSizing = [](int edge, RECT* r) {
        EXPECT_EQ(edge, WMSZ_RIGHT);
        // Integer division rounds down: 400 + 170 = 570, and 570 / 100 * 100 = 500. Changing right
        // alone keeps the left edge fixed.
        r->right = r->left + (r->right - r->left) / 100 * 100;
    };
    ASSERT_TRUE(qx::testkit::DragBorder(frame, WMSZ_RIGHT, 170, 0));
    RECT r = ScreenRect(frame);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(r.bottom - r.top, 300);
}

TEST_F(SizingFixture, EscapePutsTheWindowBack) {
    int shownRight = 0;
    // Records the proposed edge without altering it, to prove that the drag had moved before
    // Escape undid it.
    onSizing = [&](int, RECT* r) { shownRight = r->right; };
    SetForegroundWindow(frame);
    Pump();
    // Two pixels inside the right edge, at (598, 300), which is within the sizing border. The drag
    // keeps that offset: the pointer goes to 678 and the edge to 680.
    POINT p{kStart.right - 2, (kStart.top + kStart.bottom) / 2};
    using namespace qx::ui;
    InjectMouse(p, MouseButton::None, MouseAction::Move);
    InjectMouse(p, MouseButton::Left, MouseAction::Down);
    InjectMouse(POINT{p.x + 80, p.y}, MouseButton::None, MouseAction::Move);
    ASSERT_TRUE(InjectKey(VK_ESCAPE, true));
    InjectKey(VK_ESCAPE, false);
    // The sizing loop is modal, so the move and Escape are injected before this call and are at
    // hand when the press starts the loop.
    Pump();
    EXPECT_EQ(shownRight, kStart.right + 80) << "the drag was shown";
    RECT r = ScreenRect(frame);
    EXPECT_EQ(r.right, kStart.right) << "the window went back";
    EXPECT_EQ(Seq({WM_EXITSIZEMOVE}, frame).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    // The release after the loop ended is an ordinary message again.
    InjectMouse(POINT{p.x + 80, p.y}, MouseButton::Left, MouseAction::Up);
    Pump();
    EXPECT_EQ(ScreenRect(frame).right, kStart.right);
}

TEST_F(SizingFixture, DraggingAStatusBarGripSizesItsParent) {
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                               frame, (HMENU)1, nullptr, nullptr);
    ASSERT_TRUE(bar);
    Pump();
    RECT client;
    GetClientRect(bar, &client);
    // Three pixels in from the bar's bottom right corner, in the bar's client coordinates. The bar
    // was created with zero size and places itself, so its rectangle has to be read back first.
    POINT grip{client.right - 3, client.bottom - 3};
    ClearLog();
    ASSERT_TRUE(qx::testkit::Drag(bar, grip, POINT{grip.x + 60, grip.y + 40}));
    RECT r = ScreenRect(frame);
    EXPECT_EQ(r.left, kStart.left);
    EXPECT_EQ(r.top, kStart.top);
    EXPECT_EQ(r.right, kStart.right + 60);
    EXPECT_EQ(r.bottom, kStart.bottom + 40);
    auto commands = Entries(WM_SYSCOMMAND, frame);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wp, (WPARAM)(SC_SIZE + WMSZ_BOTTOMRIGHT));

    // Past the frame's minimum the grip stops. (The bar follows the frame's
    // bottom as a frame's WM_SIZE moves it.)
    SendMessageW(bar, WM_SIZE, 0, 0);
    GetClientRect(bar, &client);
    grip = POINT{client.right - 3, client.bottom - 3};
    // The frame is now 460 x 340, so this would ask for 60 x -60 and both sides stop at the
    // minimum.
    ASSERT_TRUE(qx::testkit::Drag(bar, grip, POINT{grip.x - 400, grip.y - 400}));
    r = ScreenRect(frame);
    EXPECT_EQ(r.right - r.left, kMinW);
    EXPECT_EQ(r.bottom - r.top, kMinH);

    // Elsewhere on the bar a press sizes nothing.
    SendMessageW(bar, WM_SIZE, 0, 0);
    RECT before = ScreenRect(frame);
    ASSERT_TRUE(qx::testkit::Drag(bar, POINT{5, 5}, POINT{50, 50}));
    r = ScreenRect(frame);
    EXPECT_TRUE(EqualRect(&before, &r));
}

TEST_F(SizingFixture, AWindowWithoutASizingBorderIsNotSized) {
    HWND fixed = MakeTop(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, RECT{650, 150, 850, 350});
    Pump();
    EXPECT_FALSE(qx::testkit::DragBorder(fixed, WMSZ_RIGHT, 40, 0));
    RECT r = ScreenRect(fixed);
    EXPECT_EQ(r.right, 850);
    // TearDown destroys just the fixture's frame, so this window is destroyed here; the EXPECT
    // checks above let the test get this far even when they fail.
    DestroyWindow(fixed);
}
