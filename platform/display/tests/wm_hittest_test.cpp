// The press a window manager acts on: a child's sizing answer (a size grip)
// sizes its top-level window when that window has a sizing frame, as its
// DefWindowProc would; other answers of children stay with the program.
#include "display/wm_hittest.h"
#include "windows.h"

#include <gtest/gtest.h>

namespace {

// A child that answers WM_NCHITTEST with the code kept in its user data.
LRESULT CALLBACK AnswerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_NCHITTEST) return GetWindowLongPtrW(h, GWLP_USERDATA);
    return DefWindowProcW(h, m, w, l);
}

class WmHitTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = AnswerProc;
        wc.lpszClassName = u"HitAnswer";
        RegisterClassExW(&wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"HitTop";
        RegisterClassExW(&wc);
    }
    void TearDown() override {
        if (top) DestroyWindow(top);
    }
    void Make(DWORD style) {
        top = CreateWindowExW(0, u"HitTop", u"Top", style | WS_VISIBLE, 50, 40, 300, 200, nullptr, nullptr,
                              nullptr, nullptr);
        ASSERT_NE(top, nullptr);
        child = CreateWindowExW(0, u"HitAnswer", u"", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(child, nullptr);
    }
    void Answer(LRESULT code) { SetWindowLongPtrW(child, GWLP_USERDATA, code); }
    POINT InChild() {
        POINT p{15, 15};
        ClientToScreen(child, &p);
        return p;
    }
    HWND top = nullptr;
    HWND child = nullptr;
};

TEST_F(WmHitTestTest, ChildSizingAnswersSizeOnlyASizableTopLevel) {
    Make(WS_OVERLAPPEDWINDOW);
    struct Case {
        LRESULT childAnswer;
        LRESULT expected;
    } cases[] = {
        {HTBOTTOMRIGHT, HTBOTTOMRIGHT}, {HTLEFT, HTLEFT},      {HTCAPTION, HTCLIENT},
        {HTCLIENT, HTCLIENT},           {HTVSCROLL, HTCLIENT},
    };
    for (const Case& c : cases) {
        Answer(c.childAnswer);
        EXPECT_EQ(c.expected, qx::display::WindowManagerHitTest(top, InChild())) << c.childAnswer;
    }
    // A transparent child passes the point to the top-level's client area.
    Answer(HTTRANSPARENT);
    EXPECT_EQ(HTCLIENT, qx::display::WindowManagerHitTest(top, InChild()));
    // A disabled child leaves the answer to its parent.
    Answer(HTBOTTOMRIGHT);
    EnableWindow(child, FALSE);
    EXPECT_EQ(HTCLIENT, qx::display::WindowManagerHitTest(top, InChild()));
    EnableWindow(child, TRUE);
    // Maximized, nothing sizes it.
    ShowWindow(top, SW_MAXIMIZE);
    EXPECT_EQ(HTCLIENT, qx::display::WindowManagerHitTest(top, InChild()));
}

TEST_F(WmHitTestTest, TopLevelFrameAndCaption) {
    Make(WS_OVERLAPPEDWINDOW);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(HTCAPTION, qx::display::WindowManagerHitTest(top, POINT{(r.left + r.right) / 2, r.top + 10}));
    EXPECT_EQ(HTBOTTOMRIGHT, qx::display::WindowManagerHitTest(top, POINT{r.right - 1, r.bottom - 1}));
}

TEST_F(WmHitTestTest, FixedFrameIgnoresTheGrip) {
    Make(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    Answer(HTBOTTOMRIGHT);
    EXPECT_EQ(HTCLIENT, qx::display::WindowManagerHitTest(top, InChild()));
}

} // namespace
