// A protocol opened in the main program. Its window is fitted to its form
// before the viewer's tool bar narrows the MDI client, so its lower part
// lies outside the client: the client's scroll bars bring it into view. Its
// first page lies over the tab control and shows as a fresh drawing does.
#include "protocol_files.h"
#include "shown_pixels.h"
#include "startup_fixture.h"

#include "testkit/testkit.h"
#include "win/system.h"

#include <gtest/gtest.h>

namespace protocol_window_test {
namespace {

using namespace startup_test;
using shown_pixels::ScreenRect;
using shown_pixels::StalePixels;
namespace kit = qx::testkit;

class ProtocolWindowTest : public StartupFixture {
protected:
    void TearDown() override {
        qx::SetScreenSize(1920, 1080);
        StartupFixture::TearDown();
    }
    // Starts the program and opens a protocol; its view.
    CView* OpenProtocol() {
        qx::SetScreenSize(1600, 1000);
        if (!Start()) return nullptr;
        const auto file = root_ / "window.hmp";
        protocol_files::WriteFile(file, protocol_files::Protocol(6, "Window"));
        CDocument* doc = app_->OpenDocumentFile(WinPath(file).c_str());
        if (!doc) return nullptr;
        kit::Pump();
        POSITION pos = doc->GetFirstViewPosition();
        return doc->GetNextView(pos);
    }
    // The child's window rectangle in the client's coordinates.
    CRect Placed(CFrameWnd* child) const {
        CRect r;
        child->GetWindowRect(&r);
        ::MapWindowPoints(nullptr, Frame()->m_hWndMDIClient, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    bool BarShown(int bar) const {
        const DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
        return (::GetWindowLongW(Frame()->m_hWndMDIClient, GWL_STYLE) & bit) != 0;
    }
};

TEST_F(ProtocolWindowTest, TheFirstPageLiesOverTheTabControl) {
    CView* view = OpenProtocol();
    ASSERT_NE(view, nullptr);
    HWND tabs = nullptr, page = nullptr;
    for (HWND h = ::GetWindow(view->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        WCHAR name[32] = {};
        ::GetClassNameW(h, name, 32);
        if (!tabs && std::u16string_view(name) == u"SysTabControl32") tabs = h;
        if (!page && std::u16string_view(name) == u"#32770" && ::IsWindowVisible(h)) page = h;
    }
    ASSERT_TRUE(tabs && page);
    bool pageFirst = false;
    for (HWND h = ::GetWindow(view->m_hWnd, GW_CHILD); h && h != tabs; h = ::GetWindow(h, GW_HWNDNEXT))
        pageFirst |= h == page;
    EXPECT_TRUE(pageFirst) << "the page lies above the tab control";
    ::InvalidateRect(tabs, nullptr, TRUE);
    kit::Pump();
    // Where the page can show: inside the client areas of the view and of
    // the MDI client.
    auto screenClient = [](HWND h) {
        CRect r;
        ::GetClientRect(h, &r);
        ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    CRect seen;
    seen.IntersectRect(screenClient(view->m_hWnd), screenClient(Frame()->m_hWndMDIClient));
    EXPECT_EQ(shown_pixels::CoveredPixels(Frame()->m_hWnd, page, seen), 0) << "the tab control drew over the page";
}

TEST_F(ProtocolWindowTest, ThePartOutsideTheMdiClientIsReachedByItsScrollBar) {
    CView* view = OpenProtocol();
    ASSERT_NE(view, nullptr);
    CFrameWnd* child = view->GetParentFrame();
    ASSERT_NE(child, nullptr);
    const HWND client = Frame()->m_hWndMDIClient;
    CRect area;
    ::GetClientRect(client, &area);
    ASSERT_GT(Placed(child).bottom, area.bottom) << "the case needs a window taller than the client shows";

    ASSERT_TRUE(BarShown(SB_VERT));
    const int height = Placed(child).Height();
    // Line by line to the end, then back to the start.
    for (int i = 0; i < 200 && Placed(child).bottom > area.bottom; ++i) {
        ::SendMessageW(client, WM_VSCROLL, SB_LINEDOWN, 0);
        ::GetClientRect(client, &area);
    }
    ::SendMessageW(client, WM_VSCROLL, SB_ENDSCROLL, 0);
    kit::Pump();
    ::GetClientRect(client, &area);
    EXPECT_LE(Placed(child).bottom, area.bottom) << "the lower edge comes into view";
    EXPECT_EQ(Placed(child).Height(), height) << "scrolling moves the window, it does not resize it";
    EXPECT_EQ(StalePixels(Frame()->m_hWnd, ScreenRect(client)), 0)
        << "the window is drawn where it was scrolled to, its uncovered part included";
    ::SendMessageW(client, WM_VSCROLL, SB_TOP, 0);
    ::SendMessageW(client, WM_VSCROLL, SB_ENDSCROLL, 0);
    kit::Pump();
    EXPECT_EQ(Placed(child).top, 0) << "back where it was opened";

    // Maximised, the window fills the client and no bar is left.
    child->ShowWindow(SW_MAXIMIZE);
    kit::Pump();
    EXPECT_FALSE(BarShown(SB_VERT));
    EXPECT_FALSE(BarShown(SB_HORZ));
    // Restored to a size inside the client: still none.
    child->ShowWindow(SW_RESTORE);
    child->SetWindowPos(nullptr, 0, 0, 200, 150, SWP_NOZORDER | SWP_NOACTIVATE);
    kit::Pump();
    EXPECT_FALSE(BarShown(SB_VERT));
    EXPECT_FALSE(BarShown(SB_HORZ));
    // Moved past the right edge: the horizontal bar appears.
    ::GetClientRect(client, &area);
    child->SetWindowPos(nullptr, area.right - 50, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    kit::Pump();
    EXPECT_TRUE(BarShown(SB_HORZ));
    EXPECT_FALSE(BarShown(SB_VERT));
}

} // namespace
} // namespace protocol_window_test
