// The frame's bars over several starts: started with a trace, the bars
// arranged, quit (closing the trace saves the window set), then started
// and quit again four times, the frame placed 20 pixels lower at each start
// than where it stood at the quit, as some window managers do: every start
// shows the bars as they were saved. Headless, and on a real X server with and without a window
// manager (the test runs itself again under xvfb-run).
#include "frame_fixture.h"
#include "trace_files.h"

#include "testkit/under_xvfb.h"

#include <map>
#include <string>

namespace zodovmdi_barstate_test {
namespace {

// Where each visible bar stands in the frame's client area ("left,top
// right,bottom"), with its side.
using Places = std::map<std::string, std::pair<UINT, std::string>>;

Places BarPlaces(CMainFrame& f) {
    Places places;
    const std::pair<const char*, CControlBar*> bars[] = {
        {"standard", &f.StandardBar()}, {"window", &f.WindowBar()}, {"decoder", &f.DecoderBar()},
        {"protocol", &f.ProtocolBar()}, {"device", &f.DeviceBar()}, {"graph", &f.GraphBar()},
    };
    for (const auto& [name, bar] : bars) {
        if (!bar->IsVisible()) continue;
        CRect rc;
        bar->GetWindowRect(&rc);
        f.ScreenToClient(&rc);
        const std::string at = std::to_string(rc.left) + "," + std::to_string(rc.top) + " " +
                               std::to_string(rc.right) + "," + std::to_string(rc.bottom);
        places[name] = {bar->m_pDockBar ? (UINT)bar->m_pDockBar->GetDlgCtrlID() : 0, at};
    }
    return places;
}

class BarState : public frame_test::FrameFixture {
protected:
    // The bars as the frame makes them, or arranged by the user.
    void StartsKeepTheSavedBars(bool arranged) {
        const std::string trace = (root_ / "bars.qtf").string();
        ASSERT_TRUE(trace_files::Write(trace, {{0x50, {1, 2, 3}}}));
        ASSERT_TRUE(Start({trace}));
        ASSERT_NE(Frame(), nullptr);
        if (arranged) {
            CMainFrame& f = *Frame();
            f.MoveWindow(60, 50, 900, 650);
            // The window bar beside the standard bar, the device bar on the right.
            CRect standard;
            f.StandardBar().GetWindowRect(&standard);
            CRect beside(standard.right + 30, standard.top, standard.right + 130, standard.bottom);
            f.DockControlBar(&f.WindowBar(), AFX_IDW_DOCKBAR_TOP, &beside);
            f.DockControlBar(&f.DeviceBar(), AFX_IDW_DOCKBAR_RIGHT);
            qx::testkit::Pump();
        }
        const Places saved = BarPlaces(*Frame());
        ASSERT_TRUE(saved.count("decoder")) << "the trace's tool bar is shown";
        CRect standard, window, protocol;
        Frame()->StandardBar().GetWindowRect(&standard);
        Frame()->WindowBar().GetWindowRect(&window);
        Frame()->ProtocolBar().GetWindowRect(&protocol);
        ASSERT_EQ(window.top == standard.top, arranged) << "one row";
        ASSERT_GT(protocol.top, standard.top);
        Stop();
        CreepLower();
        for (int start = 1; start <= 4; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            ASSERT_TRUE(Start({trace}));
            CMainFrame& f = *Frame();
            qx::testkit::Pump();
            const Places places = BarPlaces(f);
            EXPECT_EQ(places.size(), saved.size());
            for (const auto& [name, place] : saved) {
                ASSERT_TRUE(places.count(name)) << name << " is not shown";
                EXPECT_EQ(places.at(name).first, place.first) << name << "'s side";
                EXPECT_EQ(places.at(name).second, place.second) << name << "'s place";
            }
            Stop();
            CreepLower();
        }
    }
    // The next start places the frame 20 pixels lower than it stood when
    // the bars' places were stored, as a window manager that moves a window
    // by its title bar does.
    void CreepLower() {
        const std::u16string key = startup_test::kVersionKey + u"\\0\\Window";
        std::vector<BYTE> raw = Raw(key, u"FrameRC");
        ASSERT_EQ(raw.size(), sizeof(WINDOWPLACEMENT));
        WINDOWPLACEMENT wp;
        memcpy(&wp, raw.data(), sizeof wp);
        wp.rcNormalPosition.top += 20;
        wp.rcNormalPosition.bottom += 20;
        HKEY k = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
        RegSetValueExW(k, u"FrameRC", 0, REG_BINARY, (const BYTE*)&wp, sizeof wp);
        RegCloseKey(k);
    }
    // First as made (nothing stored yet), then arranged.
    void BothWays() {
        for (bool arranged : {false, true}) {
            SCOPED_TRACE(arranged ? "arranged" : "as made");
            StartsKeepTheSavedBars(arranged);
            if (HasFatalFailure()) return;
        }
    }
};

// The same on the SDL display, run inside xvfb-run.
class BarStateSdlChild : public BarState {
protected:
    void SetUp() override {
        BarState::SetUp();
        setenv("QX_DISPLAY", "sdl", 1);
    }
};

TEST_F(BarState, StartsKeepTheSavedBars) {
    BothWays();
}

TEST(BarStateSdl, StartsKeepTheSavedBarsOnABareDisplay) {
    qx::testkit::ExpectPassesUnderXvfb("BarStateSdlChild.*");
}

TEST(BarStateSdl, StartsKeepTheSavedBarsUnderAWindowManager) {
    qx::testkit::ExpectPassesUnderXvfb("BarStateSdlChild.*", {.withWindowManager = true});
}

TEST_F(BarStateSdlChild, DISABLED_StartsKeepTheSavedBars) {
    BothWays();
}

} // namespace
} // namespace zodovmdi_barstate_test
