/*
 * Checks an up-down control paired with an edit: clicks on its arrows, limits and wrapping, the
 * parent's veto, the number shared with the edit, and the placement beside it. Each test builds
 * the pair under a fresh parent, sends messages or input, and reads the result back from the
 * position, the edit's text or the recorded notifications. The order of steps matters, since later
 * expectations build on the position left by earlier ones.
 */
#include "ctl_test_support.h"

using namespace ctltest;

namespace ctl_updown_test {
namespace {

// The edit has to be created first, because UDS_AUTOBUDDY takes the preceding window in z-order as
// the buddy. The edit comes back through the pointer, which must not be null.
HWND MakeEditAndSpin(HWND top, DWORD spinStyle, HWND* edit, RECT er = {10, 10, 110, 31}) {
    *edit = MakeControl(top, WC_EDIT, ES_AUTOHSCROLL, er, 10, u"", WS_EX_CLIENTEDGE);
    return MakeControl(top, UPDOWN_CLASS, UDS_AUTOBUDDY | spinStyle, {0, 0, 16, 21}, 11);
}

int Pos(HWND ud) {
    return (int)SendMessageW(ud, UDM_GETPOS32, 0, 0);
}

} // namespace

TEST(UpDown, ArrowsStepTowardTheirEndOfTheRange) {
    HWND top = MakeParent();
    HWND edit = nullptr;
    HWND ud = MakeEditAndSpin(top, 0, &edit);
    EXPECT_EQ(SendMessageW(ud, UDM_GETRANGE, 0, 0), MAKELRESULT(0, 100)); // maximum 0, minimum 100
    SendMessageW(ud, UDM_SETPOS, 0, MAKELPARAM(50, 0));
    ClearLog();
    ClickAt(ud, 8, 3); // the up arrow goes toward the maximum, here downwards
    EXPECT_EQ(Pos(ud), 49);
    // wParam is the minimum and lParam the maximum, so up now adds. The position 49 lies outside
    // the new range and is pulled to 10.
    SendMessageW(ud, UDM_SETRANGE32, 0, 10);
    EXPECT_EQ(Pos(ud), 10);
    ClickAt(ud, 8, 3);
    EXPECT_EQ(Pos(ud), 10); // stops at the end
    // The control is 21 pixels high: y 18 hits the lower arrow, y 3 the upper one.
    ClickAt(ud, 8, 18);
    EXPECT_EQ(Pos(ud), 9);
    auto seen = Scrolls(ud, WM_VSCROLL);
    // A step that moves sends SB_THUMBPOSITION and then SB_ENDSCROLL; the click at the limit sends
    // SB_ENDSCROLL alone.
    std::vector<ScrollSeen> expected{{SB_THUMBPOSITION, 49},
                                     {SB_ENDSCROLL, 49},
                                     {SB_ENDSCROLL, 10},
                                     {SB_THUMBPOSITION, 9},
                                     {SB_ENDSCROLL, 9}};
    EXPECT_EQ(seen, expected);
    // Wrapping goes round to the other end.
    SetWindowLongW(ud, GWL_STYLE, GetWindowLongW(ud, GWL_STYLE) | UDS_WRAP);
    SendMessageW(ud, UDM_SETPOS32, 0, 10);
    ClickAt(ud, 8, 3);
    EXPECT_EQ(Pos(ud), 0);
}

TEST(UpDown, TheParentCanRefuseAStep) {
    HWND top = MakeParent();
    HWND edit = nullptr;
    HWND ud = MakeEditAndSpin(top, 0, &edit);
    SendMessageW(ud, UDM_SETRANGE32, 0, 100);
    SendMessageW(ud, UDM_SETPOS32, 0, 5);
    std::vector<std::pair<int, int>> deltas;
    bool refuse = true;
    RecordNotify([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code != UDN_DELTAPOS) return std::nullopt;
        auto* nm = (const NMUPDOWN*)h;
        deltas.emplace_back(nm->iPos, nm->iDelta);
        // A nonzero answer to UDN_DELTAPOS cancels the step.
        return refuse ? 1 : 0;
    });
    ClickAt(ud, 8, 3);
    EXPECT_EQ(Pos(ud), 5);
    refuse = false;
    ClickAt(ud, 8, 3);
    EXPECT_EQ(Pos(ud), 6);
    // iPos is the position before the step, so the second 5 shows that the refused step changed
    // nothing.
    EXPECT_EQ(deltas, (std::vector<std::pair<int, int>>{{5, 1}, {5, 1}}));
}

TEST(UpDown, TheBuddyShowsAndGivesTheNumber) {
    HWND top = MakeParent();
    HWND edit = nullptr;
    HWND ud = MakeEditAndSpin(top, UDS_SETBUDDYINT | UDS_ARROWKEYS, &edit);
    EXPECT_EQ((HWND)SendMessageW(ud, UDM_GETBUDDY, 0, 0), edit);
    SendMessageW(ud, UDM_SETRANGE32, 0, 100000);
    SendMessageW(ud, UDM_SETPOS32, 0, 12345);
    EXPECT_EQ(WindowText(edit), u"12,345");
    // The cases run in order: the last two fail, one as no number and one as above 100000, and
    // still report the 1000 left by the case before.
    struct Case {
        const char16_t* text;
        int pos;
        bool error;
    } cases[] = {{u"77", 77, false}, {u"1,000", 1000, false}, {u"abc", 1000, true}, {u"200000", 1000, true}};
    for (auto& c : cases) {
        SetWindowTextW(edit, c.text);
        BOOL err = FALSE;
        EXPECT_EQ(SendMessageW(ud, UDM_GETPOS32, 0, (LPARAM)&err), c.pos) << (const char*)nullptr;
        EXPECT_EQ(err != FALSE, c.error);
    }
    // A typed number is where the arrows continue from; the buddy's arrow keys step too.
    SetWindowTextW(edit, u"41");
    SetFocus(edit);
    Tap(VK_UP);
    EXPECT_EQ(WindowText(edit), u"42");
    Tap(VK_DOWN);
    Tap(VK_DOWN);
    EXPECT_EQ(Pos(ud), 40);
    SetWindowLongW(ud, GWL_STYLE, GetWindowLongW(ud, GWL_STYLE) | UDS_NOTHOUSANDS);
    // The text is rewritten when the position is set, so the style must change before this call.
    SendMessageW(ud, UDM_SETPOS32, 0, 5000);
    EXPECT_EQ(WindowText(edit), u"5000");
}

TEST(UpDown, AlignRightSitsOnTheBuddysEdge) {
    HWND top = MakeParent();
    HWND edit = nullptr;
    HWND ud = MakeEditAndSpin(top, UDS_ALIGNRIGHT, &edit, {10, 10, 110, 31});
    RECT e{}, u{};
    GetWindowRect(edit, &e);
    GetWindowRect(ud, &u);
    // The edit shrinks from 100 to 86 pixels and the arrows overlap its border by 2, so their
    // right side stays where the edit's was.
    EXPECT_EQ(e.right - e.left, 100 - 16 + 2); // narrower by the arrows, less the shared edge
    EXPECT_EQ(u.right, e.right + 16 - 2);
    EXPECT_EQ(u.top, e.top);
    EXPECT_EQ(u.bottom - u.top, 21);
}

} // namespace ctl_updown_test
