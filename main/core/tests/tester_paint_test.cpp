// What the main frame shows when a protocol downloaded from the tester's tab
// opens its result window: the device panel and the graph bar, shown as
// last painted, equal a fresh rendering of the frame.
#include "mplist_fixture.h"
#include "shown_pixels.h"

#include "testkit/testkit.h"
#include "win/system.h"

#include <gtest/gtest.h>

namespace tester_paint_test {
namespace {

using namespace mplist_fixture;
using shown_pixels::ScreenRect;
using shown_pixels::StalePixels;
namespace kit = qx::testkit;

class TesterPaintTest : public MpListFixture {
protected:
    void TearDown() override {
        qx::SetScreenSize(1920, 1080);
        MpListFixture::TearDown();
    }
    void ExpectPanelsDrawn(const char* step) {
        SCOPED_TRACE(step);
        kit::Pump();
        HWND top = Frame()->GetSafeHwnd();
        kit::ShownToPng(top, std::string("/tmp/paint_out/tester ") + step + ".png");
        EXPECT_EQ(StalePixels(top, ScreenRect(Frame()->DeviceBar().GetSafeHwnd())), 0) << "device panel";
        EXPECT_EQ(StalePixels(top, ScreenRect(Frame()->GraphBar().GetSafeHwnd())), 0) << "graph bar";
    }
};

TEST_F(TesterPaintTest, LoadAndShowLeavesTheDevicePanelAndTheGraphBarDrawn) {
    qx::SetScreenSize(1600, 1000);
    StoreProtocols(1);
    CZodovDlgMP* dlg = StartTester();
    ASSERT_NE(dlg, nullptr);
    Frame()->ShowWindow(SW_SHOWMAXIMIZED);
    Frame()->RecalcLayout();
    ExpectPanelsDrawn("tester shown");
    Select(dlg, {0});
    Click(dlg, IDC_MP_LOAD_SHOW);
    ASSERT_TRUE(WaitUntil([&] {
        return dlg->GetState() == CZodovDlgMP::kReady &&
               protocol_files::OpenDocuments(app_->GetResultTemplate()) == 1;
    }));
    ExpectPanelsDrawn("protocol shown");
}

} // namespace
} // namespace tester_paint_test
