/*
 * Checks a scroll bar control from three sides: the values it stores, the scroll messages it sends
 * its parent for mouse and keys, and the size its alignment styles give it. Input is injected at
 * client points, and the codes are read back from the parent's message log, so the log is cleared
 * after setup and before the input under test. The bar only reports what the user asked for; its
 * position changes through the API calls.
 */
#include "ctl_test_support.h"

using namespace ctltest;

namespace {

// A vertical bar 17 x 117: arrows of 17, a track of 83 pixels.
HWND MakeBar(HWND parent, DWORD style = SBS_VERT, RECT r = {10, 10, 27, 127}) {
    return MakeControl(parent, WC_SCROLLBAR, style, r, 100);
}

} // namespace

TEST(ScrollBarControl, RangePositionAndPageFollowTheScrollBarRules) {
    HWND top = MakeParent();
    HWND sb = MakeBar(top);
    int mn = -1, mx = -1;
    GetScrollRange(sb, SB_CTL, &mn, &mx);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 0);
    SetScrollRange(sb, SB_CTL, 10, 50, TRUE);
    // The reply is the old position: setting the range had already raised it from 0 to 10. The
    // requested 70 is then cut to the maximum, 50.
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 70, TRUE), 10);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 50);
    // Only SIF_PAGE is set, so the zero range and position in the structure are ignored. The new
    // page still moves the position from 50 to 50 - 11 + 1 = 40.
    SCROLLINFO si{sizeof(si), SIF_PAGE, 0, 0, 11, 0, 0};
    EXPECT_EQ(SetScrollInfo(sb, SB_CTL, &si, TRUE), 40); // the last page starts at max - page + 1
    si = SCROLLINFO{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(sb, SB_CTL, &si));
    EXPECT_EQ(si.nMin, 10);
    EXPECT_EQ(si.nMax, 50);
    EXPECT_EQ(si.nPage, 11u);
    EXPECT_EQ(si.nPos, 40);
    // The reply tells whether the arrow state changed, so repeating the same request gives FALSE.
    EXPECT_TRUE(SendMessageW(sb, SBM_ENABLE_ARROWS, ESB_DISABLE_UP, 0));
    EXPECT_FALSE(SendMessageW(sb, SBM_ENABLE_ARROWS, ESB_DISABLE_UP, 0));
}

TEST(ScrollBarControl, MouseSendsScrollCodesToTheParent) {
    HWND top = MakeParent();
    HWND sb = MakeBar(top);
    SetScrollRange(sb, SB_CTL, 0, 100, FALSE);
    SetScrollPos(sb, SB_CTL, 0, TRUE);
    ClearLog();
    ClickAt(sb, 8, 110); // down arrow
    ClickAt(sb, 8, 80);  // track below the thumb
    EXPECT_EQ(ScrollCodes(sb, WM_VSCROLL),
              (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0); // the parent moves the bar, not the bar itself
    // Dragging the thumb tracks, then settles where it was let go.
    ClearLog();
    // The track starts at y = 17 and the position is 0, so y = 20 grabs the thumb.
    MouseAt(sb, 8, 20, MouseAction::Down);
    MouseAt(sb, 8, 40, MouseAction::Move);
    MouseAt(sb, 8, 60, MouseAction::Move);
    Pump();
    MouseAt(sb, 8, 60, MouseAction::Up);
    Pump();
    auto seen = Scrolls(sb, WM_VSCROLL);
    // Stops the test before the size() - 2 lookups below could run off a short list.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().code, SB_THUMBTRACK);
    EXPECT_EQ(seen[seen.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(seen.back().code, SB_ENDSCROLL);
    int released = seen[seen.size() - 2].pos;
    // The pointer moved 40 pixels along a track of 83, about 48 percent before the thumb's own
    // length shortens the travel. The wide bounds keep the test free of the exact thumb size.
    EXPECT_GT(released, 40);
    EXPECT_LT(released, 70);
    SCROLLINFO si{sizeof(si), SIF_TRACKPOS | SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(sb, SB_CTL, &si);
    EXPECT_EQ(si.nTrackPos, si.nPos); // tracking ended
    // A disabled arrow does nothing.
    EnableScrollBar(sb, SB_CTL, ESB_DISABLE_DOWN);
    ClearLog();
    ClickAt(sb, 8, 110);
    EXPECT_TRUE(ScrollCodes(sb, WM_VSCROLL).empty());
}

TEST(ScrollBarControl, KeysAndAlignment) {
    HWND top = MakeParent();
    HWND sb = MakeBar(top, SBS_HORZ | WS_TABSTOP, {10, 10, 210, 60});
    SetScrollRange(sb, SB_CTL, 0, 10, FALSE);
    SetFocus(sb);
    ClearLog();
    Tap(VK_RIGHT);
    Tap(VK_HOME);
    // The horizontal codes share their values with the vertical ones: SB_LINEDOWN equals
    // SB_LINERIGHT and SB_TOP equals SB_LEFT.
    EXPECT_EQ(ScrollCodes(sb, WM_HSCROLL),
              (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}));
    EXPECT_EQ(SendMessageW(sb, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    // Alignment styles give the standard thickness at the named edge.
    RECT r{};
    GetWindowRect(sb, &r);
    EXPECT_EQ(r.bottom - r.top, 50);
    HWND bottom = MakeBar(top, SBS_HORZ | SBS_BOTTOMALIGN, {10, 100, 210, 150});
    GetWindowRect(bottom, &r);
    POINT p{r.left, r.top};
    ScreenToClient(top, &p);
    EXPECT_EQ(r.bottom - r.top, 17);
    EXPECT_EQ(p.y, 150 - 17);
    HWND grip = MakeBar(top, SBS_SIZEBOX | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, {300, 200, 340, 240});
    GetWindowRect(grip, &r);
    EXPECT_EQ(r.right - r.left, 17);
    Rendered img(grip);
    EXPECT_GT(img.Count(RECT{0, 0, 17, 17}, GetSysColor(COLOR_3DSHADOW)), 5);
}
