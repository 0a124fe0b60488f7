// What the main frame shows after the steps that used to leave windows
// unpainted: a click into the decode pane of a maximised trace window, a
// modal dialog over the frame, a trace opened and closed. The frame's
// image as last painted must equal a full fresh rendering of it wherever
// the table, the child frame's caption, the device panel and the graph bar
// lie.
#include "mainfrm.h"
#include "shown_pixels.h"
#include "traceview_fixture.h"
#include "traceviewids.h"

#include "testkit/testkit.h"

#include "ui/dlg_modal.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace frame_paint_test {
namespace {

using namespace traceview_test;
namespace kit = qx::testkit;

using shown_pixels::ScreenRect;
using shown_pixels::StalePixels;

class FramePaintTest : public TraceViewFixture {
protected:
    void SetUp() override {
        TraceViewFixture::SetUp();
        ASSERT_TRUE(Start());
        auto* frame = static_cast<CMainFrame*>(Frame());
        if (!frame->DeviceBar().IsWindowVisible()) frame->SendMessage(WM_COMMAND, ID_BAR_DEVICE);
        kit::Pump();
        ASSERT_TRUE(frame->DeviceBar().IsWindowVisible());
    }
    // The windows the steps used to leave unpainted, and how many of their
    // pixels differ from a fresh rendering.
    void ExpectPainted(const char* step) {
        SCOPED_TRACE(step);
        kit::Pump();
        auto* frame = static_cast<CMainFrame*>(Frame());
        HWND top = frame->GetSafeHwnd();
        kit::ShownToPng(top, std::string("/tmp/paint_out/") + step + ".png");
        EXPECT_EQ(StalePixels(top, ScreenRect(frame->DeviceBar().GetSafeHwnd())), 0) << "device panel";
        EXPECT_EQ(StalePixels(top, ScreenRect(frame->GraphBar().GetSafeHwnd())), 0) << "graph bar";
        if (child_ && IsWindow(child_->GetSafeHwnd())) {
            EXPECT_EQ(StalePixels(top, ScreenRect(child_->GetSafeHwnd())), 0) << "trace window";
            if (CTraceMDIView* table = child_->SplitView().TableView()) {
                EXPECT_EQ(StalePixels(top, ScreenRect(table->GetSafeHwnd())), 0) << "table";
            }
        }
    }
};

TEST_F(FramePaintTest, AClickIntoTheDecodePaneLeavesTheOtherWindowsDrawn) {
    CTraceMDIView* view = OpenTrace(MixedRecords(24));
    ASSERT_NE(view, nullptr);
    ExpectPainted("opened");
    child_->MDIMaximize();
    ExpectPainted("maximised");
    CRect cell;
    ASSERT_TRUE(view->GetCellRect(3, 2, &cell));
    ASSERT_TRUE(kit::ClickAt(view->GetSafeHwnd(), cell.CenterPoint().x, cell.CenterPoint().y));
    ExpectPainted("row");
    ASSERT_TRUE(kit::Click(Pane()->GetSafeHwnd()));
    EXPECT_EQ(GetFocus(), Pane()->GetSafeHwnd());
    ExpectPainted("pane");
    ASSERT_TRUE(kit::ClickAt(view->GetSafeHwnd(), cell.CenterPoint().x, cell.CenterPoint().y));
    ExpectPainted("table again");
}

TEST_F(FramePaintTest, TheFrameStaysDrawnBehindAModalDialogAndAroundATrace) {
    CTraceMDIView* view = OpenTrace(MixedRecords(12));
    ASSERT_NE(view, nullptr);
    ExpectPainted("opened");
    bool answered = false;
    kit::OnNextModal([&](HWND dlg) {
        ExpectPainted("behind the dialog");
        answered = true;
        PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    ASSERT_TRUE(kit::ChooseMenu(Frame()->GetSafeHwnd(), ID_APP_ABOUT));
    EXPECT_TRUE(answered);
    ExpectPainted("dialog closed");
    child_->MDIDestroy();
    child_ = nullptr;
    ExpectPainted("closed");
}


// The frame's menu bar and tool bars and the trace window's caption stay
// drawn when a modeless dialog takes the activation and when the frame
// takes it back.
TEST_F(FramePaintTest, TheBarsAndTheCaptionStayDrawnAroundTheSearchDialog) {
    CTraceMDIView* view = OpenTrace(MixedRecords(12));
    ASSERT_NE(view, nullptr);
    CRect cell;
    ASSERT_TRUE(view->GetCellRect(2, 2, &cell));
    ASSERT_TRUE(kit::ClickAt(view->GetSafeHwnd(), cell.CenterPoint().x, cell.CenterPoint().y));
    HWND top = Frame()->GetSafeHwnd();
    RECT frame = ScreenRect(top), mdi = ScreenRect(Frame()->m_hWndMDIClient);
    // From the frame's top edge to the MDI client: caption, menu bar, tool bars.
    const RECT bars{frame.left, frame.top, frame.right, mdi.top};
    RECT caption = ScreenRect(child_->GetSafeHwnd()), client{};
    GetClientRect(child_->GetSafeHwnd(), &client);
    MapWindowPoints(child_->GetSafeHwnd(), nullptr, (POINT*)&client, 2);
    caption.bottom = client.top;
    auto expectDrawn = [&](const char* step) {
        SCOPED_TRACE(step);
        kit::Pump();
        kit::ShownToPng(top, std::string("/tmp/paint_out/") + step + ".png");
        EXPECT_EQ(StalePixels(top, bars), 0) << "menu bar and tool bars";
        EXPECT_EQ(StalePixels(top, caption), 0) << "trace window caption";
    };
    expectDrawn("before the search");
    view->SendMessage(WM_COMMAND, ID_EDIT_FIND);
    kit::Pump();
    HWND search = GetActiveWindow();
    ASSERT_NE(search, top);
    expectDrawn("search dialog open");
    SetActiveWindow(top);
    expectDrawn("frame active again");
    SendMessageW(search, WM_COMMAND, IDCANCEL, 0);
    expectDrawn("search dialog closed");
}

// Every menu of the frame's bar that has a letter, opened by Alt and the
// letter: while it is open the tool bars, the decoder bar, the device panel
// and the graph bar keep their pixels, those the menu covers on the screen
// included.
TEST_F(FramePaintTest, TheBarsStayDrawnWhileEachBarMenuIsOpen) {
    auto* frame = static_cast<CMainFrame*>(Frame());
    HWND top = frame->GetSafeHwnd();
    const RECT whole = ScreenRect(top), mdi = ScreenRect(frame->m_hWndMDIClient);
    const RECT bars{whole.left, whole.top, whole.right, mdi.top};
    HMENU bar = ::GetMenu(top);
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
        WCHAR text[64] = {};
        ::GetMenuStringW(bar, (UINT)i, text, 64, MF_BYPOSITION);
        const WCHAR* amp = std::char_traits<char16_t>::find(text, 64, u'&');
        if (!amp || amp[1] >= 0x80 || !std::isalpha((int)amp[1])) continue;
        const UINT letter = (UINT)std::toupper((int)amp[1]);
        SCOPED_TRACE("bar menu " + std::to_string(i));
        HMENU shown = nullptr;
        kit::OnNextModal([&](HWND popup) {
            shown = (HMENU)::SendMessageW(popup, MN_GETHMENU, 0, 0);
            kit::Pump();
            kit::ShownToPng(top, "/tmp/paint_out/menu " + std::to_string(i) + ".png");
            EXPECT_EQ(StalePixels(top, bars), 0) << "menu bar and tool bars";
            EXPECT_EQ(StalePixels(top, ScreenRect(frame->DeviceBar().GetSafeHwnd())), 0) << "device panel";
            EXPECT_EQ(StalePixels(top, ScreenRect(frame->GraphBar().GetSafeHwnd())), 0) << "graph bar";
            kit::PressKey(VK_ESCAPE);
        });
        kit::PressKey(letter, kit::kAlt);
        ASSERT_TRUE(kit::RunUntil([&] { return shown && qx::ui::ThreadModalLoops().empty(); }, 5000));
        EXPECT_EQ(shown, ::GetSubMenu(bar, i));
        kit::Reset();
    }
    ExpectPainted("menus closed");
}

} // namespace
} // namespace frame_paint_test
