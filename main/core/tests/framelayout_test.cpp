// The frame as rendered: the bars tile the frame's client area around the
// MDI client without overlapping or leaving gaps.
#include "frame_fixture.h"

#include <filesystem>

using namespace frame_test;

namespace framelayout_test {
namespace {

// The bars tile the frame's client area at the size it has now.
void ExpectBarsTile(CMainFrame& f, const std::filesystem::path& folder) {
    const std::string png = (folder / "frame.png").string();
    ASSERT_TRUE(qx::testkit::RenderToPng(f.m_hWnd, png));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    if (const char* keep = getenv("QX_KEEP_FRAME_PNG"))
        std::filesystem::copy_file(png, keep, std::filesystem::copy_options::overwrite_existing);

    // Client coordinates of the frame.
    auto rectOf = [&f](HWND h) {
        CRect rc;
        ::GetWindowRect(h, &rc);
        f.ScreenToClient(&rc);
        return rc;
    };
    CRect client;
    f.GetClientRect(&client);
    const CRect mdi = rectOf(f.m_hWndMDIClient);
    const CRect status = rectOf(f.StatusBar().m_hWnd);
    const CRect graph = rectOf(f.GraphBar().m_hWnd);
    const CRect device = rectOf(f.DeviceBar().m_hWnd);
    std::vector<CRect> top;
    for (CControlBar* bar :
         {(CControlBar*)&f.StandardBar(), (CControlBar*)&f.WindowBar(), (CControlBar*)&f.ProtocolBar()})
        top.push_back(rectOf(bar->m_hWnd));

    // Top bars: inside the band above the MDI client, none overlapping another.
    int topBand = client.top;
    for (size_t i = 0; i < top.size(); ++i) {
        EXPECT_GE(top[i].top, client.top);
        topBand = std::max(topBand, (int)top[i].bottom);
        for (size_t j = i + 1; j < top.size(); ++j) {
            CRect overlap;
            EXPECT_FALSE(overlap.IntersectRect(&top[i], &top[j])) << i << " overlaps " << j;
        }
    }
    EXPECT_LE(topBand, mdi.top);
    EXPECT_LE(mdi.top - topBand, 4) << "no gap above the MDI client beyond the dock bar's border";
    // Left: the device bar against the MDI client.
    EXPECT_EQ(device.left, client.left);
    EXPECT_LE(device.right, mdi.left);
    EXPECT_LE(mdi.left - device.right, 4);
    // Bottom: MDI client, graph bar, status bar, frame's bottom edge.
    EXPECT_LE(mdi.bottom, graph.top);
    EXPECT_LE(graph.top - mdi.bottom, 4);
    EXPECT_LE(graph.bottom, status.top);
    EXPECT_LE(status.top - graph.bottom, 4);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(mdi.right, client.right);

    // The rendering shows each bar where its window is, and the MDI client's
    // colour in the middle.
    const COLORREF workspace = ::GetSysColor(COLOR_APPWORKSPACE);
    CRect frameRect;
    f.GetWindowRect(&frameRect);
    auto pixel = [&](CPoint clientPoint) {
        f.ClientToScreen(&clientPoint);
        return qx::testkit::PixelAt(f.m_hWnd, clientPoint.x - frameRect.left, clientPoint.y - frameRect.top);
    };
    EXPECT_EQ(pixel(mdi.CenterPoint()), workspace);
    for (const CRect& bar : {top[0], graph, device, status}) {
        CPoint inside(bar.left + 3, bar.top + 3);
        EXPECT_NE(pixel(inside), workspace) << "a bar is drawn at " << inside.x << "," << inside.y;
    }
}

} // namespace
} // namespace framelayout_test

namespace {

using FrameLayoutTest = FrameFixture;
using framelayout_test::ExpectBarsTile;

TEST_F(FrameLayoutTest, BarsTileTheClientArea) {
    StartFrame();
    CMainFrame& f = *Frame();
    {
        SCOPED_TRACE("as the first start shows it");
        // No layout stored: the frame has the default size, three quarters of the screen.
        CRect frameRect;
        f.GetWindowRect(&frameRect);
        EXPECT_TRUE(f.IsWindowVisible());
        EXPECT_EQ(frameRect.Width(), GetSystemMetrics(SM_CXSCREEN) * 3 / 4);
        EXPECT_EQ(frameRect.Height(), GetSystemMetrics(SM_CYSCREEN) * 3 / 4);
        ExpectBarsTile(f, root_);
    }
    {
        SCOPED_TRACE("after a resize");
        f.ShowWindow(SW_RESTORE);
        f.MoveWindow(0, 0, 900, 650);
        qx::testkit::Pump();
        ExpectBarsTile(f, root_);
    }
}

} // namespace
