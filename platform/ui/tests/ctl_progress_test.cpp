/*
 * Sends messages to a progress bar and checks the replies, then renders bars and reads their
 * pixels. The message test carries one control's state from step to step, so its cases depend on
 * their order. The paint test gives the smooth and the block style a bar each.
 */
#include "ctl_test_support.h"

using namespace ctltest;

TEST(Progress, RangePositionAndStepping) {
    HWND top = MakeParent();
    HWND p = MakeControl(top, PROGRESS_CLASS, 0, {10, 10, 210, 30});
    PBRANGE r{};
    EXPECT_EQ(SendMessageW(p, PBM_GETRANGE, TRUE, (LPARAM)&r), 0);
    EXPECT_EQ(r.iHigh, 100);
    EXPECT_EQ(SendMessageW(p, PBM_SETRANGE, 0, MAKELPARAM(0, 5)), MAKELRESULT(0, 100));
    EXPECT_EQ(SendMessageW(p, PBM_SETSTEP, 1, 0), 10);
    // The reply is the position before the message, pos the one after it. With a range of 0 to 5
    // and a step of 1, stepping from 5 lands on 1, not 0.
    struct Case {
        UINT msg;
        WPARAM wp;
        LRESULT returned;
        int pos;
    } steps[] = {
        {PBM_STEPIT, 0, 0, 1},  {PBM_DELTAPOS, 3, 1, 4},
        {PBM_STEPIT, 0, 4, 5},  {PBM_STEPIT, 0, 5, 1},          // wraps past the end
        {PBM_SETPOS, 99, 1, 5}, {PBM_SETPOS, (WPARAM)-3, 5, 0}, // clamped
    };
    for (auto& s : steps) {
        EXPECT_EQ(SendMessageW(p, s.msg, s.wp, 0), s.returned) << s.msg;
        EXPECT_EQ(SendMessageW(p, PBM_GETPOS, 0, 0), s.pos) << s.msg;
    }
    // 70000 does not fit the 16-bit halves of PBM_SETRANGE. The position, 0 until now, is pulled
    // up to the new minimum.
    SendMessageW(p, PBM_SETRANGE32, 1000, 70000);
    EXPECT_EQ(SendMessageW(p, PBM_GETRANGE, FALSE, 0), 70000);
    EXPECT_EQ(SendMessageW(p, PBM_GETPOS, 0, 0), 1000);
}

TEST(Progress, PaintsTheDoneShareOfTheBar) {
    HWND top = MakeParent();
    HWND smooth = MakeControl(top, PROGRESS_CLASS, PBS_SMOOTH, {10, 10, 212, 30});
    SendMessageW(smooth, PBM_SETPOS, 50, 0);
    SendMessageW(smooth, PBM_SETBARCOLOR, 0, RGB(255, 0, 0));
    {
        Rendered img(smooth);
        EXPECT_EQ(img.At(50, 10), RGB(255, 0, 0));
        EXPECT_EQ(img.At(150, 10), GetSysColor(COLOR_3DFACE));
    }
    HWND blocks = MakeControl(top, PROGRESS_CLASS, 0, {10, 50, 212, 70});
    SendMessageW(blocks, PBM_SETPOS, 100, 0);
    Rendered img(blocks);
    RECT row{2, 10, 200, 11};
    int bar = img.Count(row, GetSysColor(COLOR_HIGHLIGHT)), gaps = img.Count(row, GetSysColor(COLOR_3DFACE));
    EXPECT_GT(bar, 150); // blocks nearly fill it
    EXPECT_GT(gaps, 10); // with gaps between them
}
