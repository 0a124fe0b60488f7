// The docking dialog bar in a real frame: docked, resized by its edge,
// floated, docked again at its size, at the sides it allows only, with its
// caption drawn and the hosted dialog's controls working throughout.
#include "CoolDialogBar.h"
#include "mfc/afxres.h"
#include "testkit/testkit.h"
#include "ui/res_tables.h"

#include <gtest/gtest.h>

namespace tk = qx::testkit;

namespace {

enum { IDD_BARPANE = 4310, IDC_PANE_EDIT = 4311, ID_COOLBAR = 1234 }; // a plain id: a frame lays out bars of any id

const qx::DialogItem kPaneItems[] = {
    qx::Control(u"", IDC_PANE_EDIT, u"Edit", WS_VISIBLE | WS_TABSTOP | WS_BORDER, 4, 4, 80, 12),
};
const qx::DialogTemplate kPane{.style = WS_CHILD, .cx = 120, .cy = 40, .caption = u"", .items = kPaneItems};
QX_DIALOG(IDD_BARPANE, kPane);

class CoolBar : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 500)));
        frame->EnableDocking(CBRS_ALIGN_ANY);
        CString title(u"Graph window");
        ASSERT_TRUE(bar.Create(frame, &pane, title, ID_COOLBAR,
                               WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC));
        tk::Pump();
    }
    void TearDown() override {
        bar.DestroyWindow();
        frame->DestroyWindow(); // deletes itself
    }
    CRect InFrame(CWnd& w) {
        CRect rc;
        w.GetWindowRect(&rc);
        frame->ScreenToClient(&rc);
        return rc;
    }
    CRect Client() {
        CRect rc;
        frame->GetClientRect(&rc);
        return rc;
    }
    CFrameWnd* frame = nullptr;
    CDialog pane{IDD_BARPANE};
    CCoolDialogBar bar;
};

TEST_F(CoolBar, DocksFloatsAndDocksAgainAtItsSize) {
    bar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    CRect rc = InFrame(bar);
    EXPECT_EQ(bar.GetDockBarID(), (UINT)AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_EQ(rc.bottom, Client().bottom);
    EXPECT_EQ(rc.Width(), Client().Width()); // stretched along its side
    const int height = rc.Height();
    CRect dlg;
    pane.GetWindowRect(&dlg);
    EXPECT_EQ(height, dlg.Height() + 2 * CCoolDialogBar::kEdge);

    // The user drags the top edge 30 pixels up: the bar grows.
    CPoint edge(rc.Width() / 2, 2);
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge.x, edge.y - 30));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(edge.x, edge.y - 30));
    EXPECT_EQ(InFrame(bar).Height(), height + 30);
    EXPECT_EQ(InFrame(bar).bottom, Client().bottom);

    frame->FloatControlBar(&bar, CPoint(200, 150));
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(bar.GetDockBarID(), (UINT)AFX_IDW_DOCKBAR_FLOAT);
    auto* mini = dynamic_cast<CMiniFrameWnd*>(bar.GetParent());
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_EQ(tk::Text(mini->m_hWnd), u"Graph window");
    CRect stored;
    bar.GetBarRect(stored);
    EXPECT_EQ(stored.TopLeft(), CPoint(200, 150));
    // The hosted dialog still works while floating.
    HWND edit = tk::FindControl(pane.m_hWnd, IDC_PANE_EDIT);
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(tk::Click(edit));
    tk::TypeText(u"abc");
    EXPECT_EQ(tk::Text(edit), u"abc");

    bar.DockAgain();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.GetParent(), frame);
    EXPECT_EQ(bar.GetDockBarID(), (UINT)AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_EQ(InFrame(bar).Height(), height + 30); // the size it had
    EXPECT_EQ(InFrame(bar).bottom, Client().bottom);

    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT); // not allowed: stays
    EXPECT_EQ(bar.GetDockBarID(), (UINT)AFX_IDW_DOCKBAR_BOTTOM);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(bar.GetDockBarID(), (UINT)AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(InFrame(bar).top, 0);
    EXPECT_EQ(InFrame(bar).Height(), height + 30);
    EXPECT_TRUE(::IsChild(bar.m_hWnd, edit));
}

TEST_F(CoolBar, VerticalSidesShowTheCaptionAndTheGripperFloats) {
    bar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT);
    CRect rc = InFrame(bar);
    EXPECT_EQ(rc.right, Client().right);
    EXPECT_EQ(rc.Height(), Client().Height());
    EXPECT_GT(rc.Height(), rc.Width());
    // The dialog sits below the caption strip.
    CRect dlg;
    pane.GetWindowRect(&dlg);
    bar.ScreenToClient(&dlg);
    EXPECT_EQ(dlg.top, CCoolDialogBar::kEdge + CCoolDialogBar::kGripper);
    // Caption text is drawn in the strip.
    tk::Pump();
    CRect inFrameWnd;
    bar.GetWindowRect(&inFrameWnd);
    CRect frameWnd;
    frame->GetWindowRect(&frameWnd);
    int textPixels = 0;
    for (int x = 0; x < 60; ++x)
        for (int y = 0; y < CCoolDialogBar::kGripper; ++y) {
            COLORREF c = tk::PixelAt(frame->m_hWnd, inFrameWnd.left - frameWnd.left + CCoolDialogBar::kEdge + x,
                                     inFrameWnd.top - frameWnd.top + CCoolDialogBar::kEdge + y);
            textPixels += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200; // dark: the text
        }
    EXPECT_GT(textPixels, 10);

    // Dragging the left edge 20 pixels left widens it.
    const int width = rc.Width();
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 100));
    bar.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-19, 100));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-19, 100));
    EXPECT_EQ(InFrame(bar).Width(), width + 20);
    EXPECT_EQ(bar.GetDockedSize(FALSE).cx, width + 20);

    // Double-clicking the caption strip floats it; docking again goes right.
    ASSERT_TRUE(tk::DoubleClickAt(bar.m_hWnd, 40, CCoolDialogBar::kEdge + 4));
    EXPECT_TRUE(bar.IsFloating());
    bar.DockAgain();
    EXPECT_EQ(bar.GetDockBarID(), (UINT)AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(InFrame(bar).Width(), width + 20);
}

TEST(CoolBarCreate, BadArgumentsFail) {
    CCoolDialogBar bar;
    CString title(u"x");
    CDialog pane(IDD_BARPANE);
    EXPECT_FALSE(bar.Create(nullptr, &pane, title, 1));
    EXPECT_EQ(::GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AFX_WND, u"host", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    EXPECT_FALSE(bar.Create(&host, nullptr, title, 1));
    host.DestroyWindow();
}

} // namespace
