// The scroll dialog base in a real window, sized with SetWindowPos: ranges,
// positions, contents moved by scrolling and back on sizing, the gripper.
#include "scrolldialog.h"

#include "testkit/test_windows.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kTemplate = 7401;
constexpr int kProbe = 7402;

const qx::DialogItem kItems[] = {
    qx::LText(u"probe", kProbe, 40, 30, 40, 10),
};
const qx::DialogTemplate kDialog{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 200,
    .cy = 120,
    .caption = u"Scroll",
    .items = kItems,
};
QX_DIALOG(kTemplate, kDialog);

class ScrollDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dlg.Create(kTemplate, nullptr));
        dlg.ShowWindow(SW_SHOW);
        template_ = dlg.m_rcTemplateClient;
        probeHome = ProbeAt();
        CRect window, client;
        dlg.GetWindowRect(&window);
        dlg.GetClientRect(&client);
        frame_ = CSize(window.Width() - client.Width(), window.Height() - client.Height());
    }
    void TearDown() override { dlg.DestroyWindow(); }

    // Sizes the window to the template's client area made smaller by dx
    // and dy pixels, with the frame it had without scroll bars; bars that
    // appear then take their room from the client area.
    void ShrinkClient(int dx, int dy) {
        dlg.SetWindowPos(nullptr, 0, 0, template_.Width() - dx + frame_.cx,
                         template_.Height() - dy + frame_.cy, SWP_NOMOVE | SWP_NOZORDER);
        qx::testkit::Pump();
    }
    CPoint ProbeAt() {
        CRect r;
        dlg.GetDlgItem(kProbe)->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r.TopLeft();
    }
    bool GripperVisible() { return dlg.m_gripper.GetSafeHwnd() && (dlg.m_gripper.GetStyle() & WS_VISIBLE); }
    void HScroll(UINT code, UINT pos = 0) { dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), 0); }
    void VScroll(UINT code, UINT pos = 0) { dlg.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0); }

    CScrollDialog dlg{kTemplate};
    CRect template_;
    CSize frame_;
    CPoint probeHome;
};

TEST_F(ScrollDialogTest, AtTemplateSizeNothingScrollsAndTheGripperSitsInTheCorner) {
    EXPECT_TRUE(dlg.m_bInitialised);
    EXPECT_TRUE(dlg.GetStyle() & WS_THICKFRAME);
    EXPECT_TRUE(dlg.GetStyle() & WS_MAXIMIZEBOX);
    ShrinkClient(0, 0);
    EXPECT_EQ(dlg.m_nHorzRange, 0);
    EXPECT_EQ(dlg.m_nVertRange, 0);
    ASSERT_TRUE(GripperVisible());
    CRect grip, client;
    dlg.m_gripper.GetWindowRect(&grip);
    dlg.ScreenToClient(&grip);
    dlg.GetClientRect(&client);
    EXPECT_EQ(grip.BottomRight(), client.BottomRight());
    EXPECT_EQ(dlg.m_gripper.GetDlgCtrlID(), SCROLLDIALOG_GRIPPER_ID);
    // Dragging the gripper sizes the dialog.
    CPoint middle = grip.CenterPoint();
    dlg.ClientToScreen(&middle);
    EXPECT_EQ(dlg.m_gripper.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y)), HTBOTTOMRIGHT);
}

TEST_F(ScrollDialogTest, NarrowerWindowScrollsInUnitsOfEightPixels) {
    ShrinkClient(100, 0);
    CRect client;
    dlg.GetClientRect(&client);
    const int range = (template_.Width() - client.Width()) / 8;
    ASSERT_GE(range, 12); // 100 pixels, and the room of a vertical bar when one came
    EXPECT_EQ(dlg.m_nHorzRange, range);
    EXPECT_FALSE(GripperVisible());
    HScroll(SB_PAGERIGHT);
    EXPECT_EQ(dlg.m_nHorzPos, 8);
    EXPECT_EQ(ProbeAt(), CPoint(probeHome.x - 64, probeHome.y));
    EXPECT_EQ(dlg.GetScrollPos(SB_HORZ), 8);
    HScroll(SB_PAGERIGHT); // clamped to the range
    EXPECT_EQ(dlg.m_nHorzPos, range);
    HScroll(SB_THUMBPOSITION, 3);
    HScroll(SB_ENDSCROLL);
    EXPECT_EQ(dlg.m_nHorzPos, range);
    EXPECT_EQ(ProbeAt(), CPoint(probeHome.x - 8 * range, probeHome.y));
    HScroll(SB_THUMBTRACK, 5);
    EXPECT_EQ(ProbeAt(), CPoint(probeHome.x - 40, probeHome.y));
    HScroll(SB_LEFT);
    EXPECT_EQ(ProbeAt(), probeHome);
}

TEST_F(ScrollDialogTest, LowerWindowPagesByItsWholeOverflow) {
    // The scroll bars that appear take room of the client area too.
    ShrinkClient(0, 10);
    CRect client;
    dlg.GetClientRect(&client);
    const int range = (template_.Height() - client.Height()) / 4;
    ASSERT_GE(range, 2);
    EXPECT_EQ(dlg.m_nVertRange, range);
    VScroll(SB_PAGEDOWN);
    EXPECT_EQ(dlg.m_nVertPos, range);
    EXPECT_EQ(ProbeAt(), CPoint(probeHome.x, probeHome.y - 4 * range));
    VScroll(SB_LINEUP);
    EXPECT_EQ(dlg.m_nVertPos, range - 1);
    VScroll(SB_TOP);
    EXPECT_EQ(ProbeAt(), probeHome);
    VScroll(SB_BOTTOM);
    EXPECT_EQ(dlg.m_nVertPos, range);
}

TEST_F(ScrollDialogTest, SizingWhileScrolledReturnsTheContentsToTheOrigin) {
    ShrinkClient(100, 40);
    HScroll(SB_PAGERIGHT);
    VScroll(SB_LINEDOWN);
    ASSERT_NE(ProbeAt(), probeHome);
    ShrinkClient(90, 30);
    EXPECT_EQ(dlg.m_nHorzPos, 0);
    EXPECT_EQ(dlg.m_nVertPos, 0);
    EXPECT_EQ(ProbeAt(), probeHome);
    CRect client;
    dlg.GetClientRect(&client);
    EXPECT_EQ(dlg.m_nHorzRange, (template_.Width() - client.Width()) / 8);
    EXPECT_EQ(dlg.m_nVertRange, (template_.Height() - client.Height()) / 4);
    // Wider than the template: a negative overflow, no range, the gripper back.
    ShrinkClient(-30, -30);
    dlg.GetClientRect(&client);
    EXPECT_EQ(dlg.m_nHorzOverflow, (template_.Width() - client.Width()) / 8);
    EXPECT_LT(dlg.m_nHorzOverflow, 0);
    EXPECT_EQ(dlg.m_nHorzRange, 0);
    EXPECT_TRUE(GripperVisible());
}

} // namespace
