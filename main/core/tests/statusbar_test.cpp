// The status bar of the started frame: one owner at a time for the
// progress, and the position pane's three forms.
#include "frame_fixture.h"

using namespace frame_test;

namespace {

using StatusBarTest = FrameFixture;

TEST_F(StatusBarTest, OneOwnerHoldsTheProgressUntilItEndsIt) {
    StartFrame();
    CVirtualStatusBar& bar = Frame()->StatusBar();
    bar.SetPaneText(0, u"Prêt");
    int first = 0, second = 0;

    ASSERT_TRUE(bar.StartProgress(&first, u"Filtering..."));
    CProgressCtrl* progress = bar.GetProgressCtrl();
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetDlgCtrlID(), 1);
    EXPECT_TRUE(progress->IsWindowVisible());
    CRect rc;
    progress->GetWindowRect(&rc);
    bar.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(100, 3, 223, 16));
    EXPECT_EQ(std::u16string(bar.GetPaneText(0)), u"Filtering...");
    bar.SetProgressRange(1, 15, &first);
    EXPECT_EQ(bar.SetProgressPos(4, &first), 1) << "the previous position, the range's start";

    // Anyone else is ignored and the first progress stays as it was.
    EXPECT_FALSE(bar.StartProgress(&second, u"Other"));
    EXPECT_EQ(bar.SetProgressPos(9, &second), 0);
    bar.SetProgressRange(0, 100, &second);
    EXPECT_FALSE(bar.EndProgress(&second));
    EXPECT_EQ(bar.GetProgressCtrl(), progress);
    EXPECT_EQ(progress->GetPos(), 4);
    int low = 0, high = 0;
    progress->GetRange(low, high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 15);
    EXPECT_EQ(std::u16string(bar.GetPaneText(0)), u"Filtering...");

    ASSERT_TRUE(bar.EndProgress(&first));
    EXPECT_EQ(bar.GetProgressCtrl(), nullptr);
    EXPECT_TRUE(bar.IsFree());
    EXPECT_EQ(std::u16string(bar.GetPaneText(0)), u"Prêt");
    EXPECT_FALSE(bar.EndProgress(&first)) << "nothing left to end";
    // Now the other one may start.
    EXPECT_TRUE(bar.StartProgress(&second, u"Other"));
    EXPECT_TRUE(bar.EndProgress(&second));
}

TEST_F(StatusBarTest, PositionPaneForms) {
    StartFrame();
    CVirtualStatusBar& bar = Frame()->StatusBar();
    EXPECT_EQ(bar.GetCount(), 2);
    struct Case {
        int a, b;
        const char16_t* text;
    };
    const Case cases[] = {
        {12, 3456, u"00000012 : 00003456"},
        {0, 0, u"00000000 : 00000000"},
        {123456789, 7, u"123456789 : 00000007"},
        {5, -2, u"05 %"},
        {100, -2, u"100 %"},
        {7, -1, u""},
        {7, -3, u""},
    };
    for (const Case& c : cases) {
        bar.SetPositionText(c.a, c.b);
        EXPECT_EQ(std::u16string(bar.GetPaneText(1)), c.text) << c.a << ", " << c.b;
    }
    // The frame passes its progress message's two values on.
    Frame()->SendMessage(1052, 3, 9);
    EXPECT_EQ(std::u16string(bar.GetPaneText(1)), u"00000003 : 00000009");
}

} // namespace
