/*
 * Drives a trackbar control with messages, keys and mouse input and checks how it answers. Each
 * test makes its own parent and slider, gives it a range, and then compares the position or thumb
 * with values worked out from the 200 pixel channel. The input tests clear the log between setup
 * and input, so that the exact lists of scroll codes hold just what the input caused.
 */
#include "ctl_test_support.h"

using namespace ctltest;

namespace {

// 216 wide: the channel runs from x 8 to 208, 200 pixels for the range.
HWND MakeSlider(HWND parent, DWORD style = TBS_AUTOTICKS) {
    return MakeControl(parent, TRACKBAR_CLASS, WS_TABSTOP | style, {10, 10, 226, 40});
}

int Pos(HWND tb) {
    return (int)SendMessageW(tb, TBM_GETPOS, 0, 0);
}

} // namespace

TEST(Trackbar, RangePositionTicksAndSizes) {
    HWND top = MakeParent();
    HWND tb = MakeSlider(top);
    EXPECT_EQ(SendMessageW(tb, TBM_GETRANGEMAX, 0, 0), 100);
    EXPECT_EQ(SendMessageW(tb, TBM_GETPAGESIZE, 0, 0), 20);
    SendMessageW(tb, TBM_SETRANGE, TRUE, MAKELONG(1, 5));
    SendMessageW(tb, TBM_SETPOS, TRUE, 9);
    EXPECT_EQ(Pos(tb), 5);
    SendMessageW(tb, TBM_SETPOS, TRUE, -2);
    EXPECT_EQ(Pos(tb), 1);
    EXPECT_EQ(SendMessageW(tb, TBM_GETNUMTICS, 0, 0), 5);
    // Ticks now fall on 1, 3 and 5 instead of on all five positions.
    SendMessageW(tb, TBM_SETTICFREQ, 2, 0);
    EXPECT_EQ(SendMessageW(tb, TBM_GETNUMTICS, 0, 0), 3);
    // Setting a size returns the old one. The default page is a fifth of the range: 100 / 5 gave
    // 20 above, while 4 / 5 gives 0 and is raised to 1.
    EXPECT_EQ(SendMessageW(tb, TBM_SETPAGESIZE, 0, 2), 1);
    EXPECT_EQ(SendMessageW(tb, TBM_SETLINESIZE, 0, 2), 1);
    RECT thumb{};
    SendMessageW(tb, TBM_GETTHUMBRECT, 0, (LPARAM)&thumb);
    EXPECT_EQ((thumb.left + thumb.right) / 2, 8); // at the channel's start
}

TEST(Trackbar, KeysMoveAndEndTheTrack) {
    HWND top = MakeParent();
    HWND tb = MakeSlider(top);
    SendMessageW(tb, TBM_SETRANGE, TRUE, MAKELONG(0, 10));
    SetFocus(tb);
    ClearLog();
    Tap(VK_RIGHT);
    Tap(VK_NEXT);
    Tap(VK_END);
    Tap(VK_LEFT);
    Tap(VK_HOME);
    // Home ends at 0 whatever came before, so it takes the list of codes to show that the other
    // keys worked.
    EXPECT_EQ(Pos(tb), 0);
    std::vector<int> codes = ScrollCodes(tb, WM_HSCROLL);
    EXPECT_EQ(codes, (std::vector<int>{TB_LINEDOWN, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK, TB_BOTTOM,
                                       TB_ENDTRACK, TB_LINEUP, TB_ENDTRACK, TB_TOP, TB_ENDTRACK}));
}

TEST(Trackbar, DraggingTheThumbTracksThenSettlesOnRelease) {
    HWND top = MakeParent();
    HWND tb = MakeSlider(top);
    SendMessageW(tb, TBM_SETRANGE, TRUE, MAKELONG(1, 5)); // 50 pixels per step
    RECT thumb{};
    SendMessageW(tb, TBM_GETTHUMBRECT, 0, (LPARAM)&thumb);
    int y = (thumb.top + thumb.bottom) / 2;
    RecordNotify();
    ClearLog();
    MouseAt(tb, 8, y, MouseAction::Down);
    // The position is 1 + (x - 8) / 50, rounded: x 60 gives 2, 110 gives 3 and 160 gives 4.
    MouseAt(tb, 60, y, MouseAction::Move);
    MouseAt(tb, 110, y, MouseAction::Move);
    Pump();
    EXPECT_EQ(Pos(tb), 3);
    MouseAt(tb, 160, y, MouseAction::Move);
    MouseAt(tb, 160, y, MouseAction::Up);
    Pump();
    EXPECT_EQ(Pos(tb), 4);
    auto seen = Scrolls(tb, WM_HSCROLL);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().code, TB_THUMBTRACK);
    EXPECT_EQ(seen[seen.size() - 2], (ScrollSeen{TB_THUMBPOSITION, 4}));
    EXPECT_EQ(seen.back().code, TB_ENDTRACK);
    EXPECT_EQ(NotifyCodes(tb), std::vector<UINT>{NM_RELEASEDCAPTURE});
    // A click on the channel pages toward it.
    SendMessageW(tb, TBM_SETRANGE, TRUE, MAKELONG(0, 100));
    SendMessageW(tb, TBM_SETPOS, TRUE, 0);
    ClearLog();
    // x 190 would stand for position 91, but a channel click moves by one page, 100 / 5 = 20.
    ClickAt(tb, 190, y);
    EXPECT_EQ(Pos(tb), 20);
    EXPECT_EQ(ScrollCodes(tb, WM_HSCROLL), (std::vector<int>{TB_PAGEDOWN, TB_ENDTRACK}));
}
