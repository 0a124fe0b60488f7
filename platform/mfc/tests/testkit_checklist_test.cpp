// The test kit toggles a check list row with the mouse, scrolling it into
// view first, as a user would.
#include "afxwin.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace tk = qx::testkit;

namespace {

TEST(TestKitCheckList, TogglesRowsInAndOutOfView) {
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AFX_WND, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CCheckListBox list;
    ASSERT_TRUE(
        list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                    CRect(0, 0, 200, 100), &host, 1));
    for (int i = 0; i < 30; ++i) {
        CString s;
        s.Format(u"Row %d", i);
        list.AddString(s);
    }
    tk::Pump();

    EXPECT_TRUE(tk::ToggleCheckListRow(list.m_hWnd, 1));
    EXPECT_TRUE(tk::ToggleCheckListRow(list.m_hWnd, 25)); // below the visible rows
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(list.GetCheck(i), i == 1 || i == 25 ? 1 : 0) << i;
    EXPECT_LE(list.GetTopIndex(), 25);
    EXPECT_FALSE(tk::ToggleCheckListRow(list.m_hWnd, 30));
    EXPECT_EQ(tk::TakeProblems().size(), 1u);
    host.DestroyWindow();
}

} // namespace
