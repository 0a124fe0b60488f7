// Window sets of the main frame and the child frames, stored in the
// registry, with the stored values treated as outside input; and the
// installer address the frame asks for once.
#include "frame_fixture.h"
#include "framemessages.h"
#include "resource.h"

using namespace frame_test;

namespace {

// Set 3, for example, lives under the version key in "3\Window".
std::u16string SetKey(int n) {
    return startup_test::kVersionKey + u"\\" + qx::FromUtf8(std::to_string(n)) + u"\\Window";
}

// Writes registry values directly, past the frame's own saving, so that a test can plant values
// the frame would not store itself. The tests then load the set and look at the real windows.
class WindowSetTest : public FrameFixture {
protected:
    // Creates the key when it is missing, so a set can be planted that was not saved before. Any
    // size is accepted, which the tests with wrongly sized values rely on.
    static void PutBinary(const std::u16string& path, const char16_t* name, const void* data, DWORD size) {
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(k, name, 0, REG_BINARY, (const BYTE*)data, size);
        RegCloseKey(k);
    }
    // A bar position as the frame stores it: rectangle and dock bar id.
    static void PutBarPosition(int set, const char16_t* name, RECT rc, DWORD dockBarId) {
        // Four 4-byte edges and a 4-byte id make 20 bytes without padding, the same size the
        // frame's own RegTB value is checked for.
        struct {
            RECT rc;
            DWORD id;
        } pos{rc, dockBarId};
        PutBinary(SetKey(set), name, &pos, sizeof(pos));
    }
    static CRect ScreenRect() {
        return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    }
};

TEST_F(WindowSetTest, SavedSetComesBackAfterEverythingChanged) {
    StartFrame();
    CMainFrame& f = *Frame();
    ASSERT_TRUE(f.IsWindowVisible());
    // Set 3: the frame placed, the protocol bar hidden, the window bar
    // floating, the device bar on the right, V5 chosen.
    f.MoveWindow(40, 30, 700, 500);
    // The command toggles the bar: here it hides it, and the same command further down shows it
    // again.
    f.SendMessage(WM_COMMAND, ID_BAR_PROTOCOL);
    f.FloatControlBar(&f.WindowBar(), CPoint(300, 200));
    f.DockControlBar(&f.DeviceBar(), AFX_IDW_DOCKBAR_RIGHT);
    f.SelectDecodeProtocol(1);
    // A floating bar sits inside a parent window that carries its place on the screen, so that
    // window is measured and not the bar.
    const CRect floating = WindowRect(f.WindowBar().GetParent()->m_hWnd);
    f.SaveFrameLayout(3);
    EXPECT_EQ(Raw(SetKey(3), u"FrameRC").size(), sizeof(WINDOWPLACEMENT));
    EXPECT_EQ(Raw(SetKey(3), u"RegTB").size(), 20u);
    EXPECT_TRUE(Raw(SetKey(3), u"ProtTB").empty()) << "a hidden bar stores no position";
    EXPECT_EQ(Dword(SetKey(3), u"ProtTBVis"), 0u);
    EXPECT_EQ(Dword(SetKey(3), u"DevTBVis"), 1u);
    EXPECT_EQ(Dword(SetKey(3), u"GraphTBVis"), 1u);
    EXPECT_EQ(Dword(SetKey(3), u"DecodeProto"), 1u);
    EXPECT_EQ(String(SetKey(3), u"SetName"), std::u16string(app_->m_strSetNames[3]));

    // Everything changes.
    f.MoveWindow(10, 10, 600, 450);
    f.SendMessage(WM_COMMAND, ID_BAR_PROTOCOL);
    f.SendMessage(WM_COMMAND, ID_BAR_GRAPH);
    f.DockControlBar(&f.WindowBar(), AFX_IDW_DOCKBAR_TOP);
    f.DockControlBar(&f.DeviceBar(), AFX_IDW_DOCKBAR_LEFT);
    f.SelectDecodeProtocol(0);

    f.LoadFrameLayout(3);
    // Lets the messages caused by the load be handled before any window is measured.
    qx::testkit::Pump();
    // Left 40 plus width 700 is 740, top 30 plus height 500 is 530.
    EXPECT_EQ(WindowRect(f.m_hWnd), CRect(40, 30, 740, 530));
    EXPECT_FALSE(f.ProtocolBar().IsVisible());
    EXPECT_TRUE(f.GraphBar().IsVisible());
    // The button on the window bar has to follow the graph bar that the load made visible again.
    EXPECT_TRUE(f.WindowBar().GetToolBarCtrl().IsButtonPressed(ID_GRAPH_BUTTON));
    EXPECT_TRUE(f.WindowBar().IsFloating());
    EXPECT_EQ(WindowRect(f.WindowBar().GetParent()->m_hWnd).TopLeft(), floating.TopLeft());
    EXPECT_EQ(SideOf(f.DeviceBar()), (UINT)AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(f.GetDecodeProtocol(), 1);
}

TEST_F(WindowSetTest, ToolBarsOnOneSideKeepTheirStoredOrder) {
    StartFrame();
    CMainFrame& f = *Frame();
    // The protocol bar stored in the first row, the standard bar in a row below.
    const CRect frame = WindowRect(f.m_hWnd);
    // The stored rectangles are screen coordinates, so they are built from where the frame is now.
    // The tops lie 160 pixels apart, which puts the two bars in different rows.
    PutBarPosition(4, u"ProtTB", {frame.left + 10, frame.top + 40, frame.left + 250, frame.top + 66},
                   AFX_IDW_DOCKBAR_TOP);
    PutBarPosition(4, u"ToolTB", {frame.left + 10, frame.top + 200, frame.left + 150, frame.top + 226},
                   AFX_IDW_DOCKBAR_TOP);
    f.LoadFrameLayout(4);
    qx::testkit::Pump();
    EXPECT_EQ(SideOf(f.ProtocolBar()), (UINT)AFX_IDW_DOCKBAR_TOP);
    // Only the order is compared. Docking lays out the rows itself, so the exact stored tops are
    // not expected back.
    EXPECT_LT(WindowRect(f.ProtocolBar().m_hWnd).top, WindowRect(f.StandardBar().m_hWnd).top);
}

TEST_F(WindowSetTest, StoredValuesAreOutsideInput) {
    StartFrame();
    CMainFrame& f = *Frame();
    f.MoveWindow(20, 20, 640, 480);
    const CRect before = WindowRect(f.m_hWnd);
    // Set 5: a placement of the wrong size, a floating bar far off the
    // screen, a dock bar id that is no side, a side the device bar may not
    // take, a protocol that is not 0 or 1.
    BYTE shortPlacement[40] = {};
    PutBinary(SetKey(5), u"FrameRC", shortPlacement, sizeof(shortPlacement));
    PutBarPosition(5, u"ProtTB", {-50000, -40000, -49800, -39970}, AFX_IDW_DOCKBAR_FLOAT);
    PutBarPosition(5, u"RegTB", {0, 0, 100, 26}, 12345);
    PutBarPosition(5, u"DevTB", {0, 0, 100, 300}, AFX_IDW_DOCKBAR_TOP);
    // Here the corner is on the screen but the size is not, the opposite case to ProtTB above.
    PutBarPosition(5, u"ToolTB", {100, 100, 2000000000, 2100000000}, AFX_IDW_DOCKBAR_FLOAT);
    PutDword(SetKey(5), u"DecodeProto", 7);
    // Protocol 1 is chosen first so that the final 0 shows the stored 7 being replaced by the
    // default, and not merely skipped.
    f.SelectDecodeProtocol(1);

    f.LoadFrameLayout(5);
    qx::testkit::Pump();
    EXPECT_EQ(WindowRect(f.m_hWnd), before) << "a placement of another size is ignored";
    // A bar stored off the screen stays floating but is brought back to where the user can reach
    // it. PtInRect() leaves out the right and bottom edges, so the corner must lie truly inside.
    ASSERT_TRUE(f.ProtocolBar().IsFloating());
    EXPECT_TRUE(ScreenRect().PtInRect(WindowRect(f.ProtocolBar().GetParent()->m_hWnd).TopLeft()));
    ASSERT_TRUE(f.StandardBar().IsFloating());
    EXPECT_TRUE(ScreenRect().PtInRect(WindowRect(f.StandardBar().GetParent()->m_hWnd).TopLeft()));
    // An unknown dock bar id leaves the window bar docked at the top, and the side refused to the
    // device bar leaves that one at the left.
    EXPECT_EQ(SideOf(f.WindowBar()), (UINT)AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(SideOf(f.DeviceBar()), (UINT)AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(f.GetDecodeProtocol(), 0);
}

TEST_F(WindowSetTest, ChildLayoutFollowsTheFramePlacementOnly) {
    StartFrame();
    CMainFrame& f = *Frame();
    CChildFrame* child = NewTrace();
    ASSERT_NE(child, nullptr);
    // Restored first, so that MoveWindow() sets the normal size that a placement stores, not that
    // of a maximized child.
    child->ShowWindow(SW_RESTORE);
    child->MoveWindow(30, 20, 400, 300);
    f.SaveFrameLayout(6);
    ASSERT_EQ(Raw(SetKey(6), u"TCFstate").size(), sizeof(WINDOWPLACEMENT)) << "the active child saved";
    // Set 7 keeps the child's placement but not the frame's.
    PutBinary(SetKey(7), u"TCFstate", Raw(SetKey(6), u"TCFstate").data(), sizeof(WINDOWPLACEMENT));

    // Differs from the saved place in both corner and size, so that the checks can tell which of
    // the two a load brings back.
    child->MoveWindow(50, 60, 200, 150);
    f.LoadFrameLayout(7);
    qx::testkit::Pump();
    CRect rc;
    child->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(200, 150)) << "no FrameRC: the child is not told";

    f.LoadFrameLayout(6);
    qx::testkit::Pump();
    child->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(400, 300));
    // MoveWindow() placed the child in client coordinates of its parent, while GetWindowRect()
    // gives screen coordinates. The saved corner was (30, 20); the expected one is the present
    // (50, 60).
    CRect expected(50, 60, 0, 0);
    child->GetParent()->ClientToScreen(&expected);
    EXPECT_EQ(rc.TopLeft(), expected.TopLeft()) << "the child keeps its corner";
}

TEST_F(WindowSetTest, ChildLayoutBadOrHidden) {
    StartFrame();
    CChildFrame* child = NewTrace();
    ASSERT_NE(child, nullptr);
    child->ShowWindow(SW_RESTORE);
    child->MoveWindow(10, 10, 300, 200);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    wp.showCmd = SW_SHOWNORMAL;
    // Set 8 is a valid placement of 500 x 400. It is used for the hidden child, where a wrongly
    // applied layout would show as that size.
    wp.rcNormalPosition = {0, 0, 500, 400};
    PutBinary(SetKey(8), u"TCFstate", &wp, sizeof(wp));
    // 48 bytes, four more than a WINDOWPLACEMENT.
    BYTE other[48] = {};
    PutBinary(SetKey(9), u"TCFstate", other, sizeof(other));
    // Right size, bad contents: a width of -300 and a height of 900000.
    wp.rcNormalPosition = {0, 0, -300, 900000};
    PutBinary(SetKey(10), u"TCFstate", &wp, sizeof(wp));

    CRect rc;
    // The result is true although the value is ignored. It turns false for the hidden child below,
    // so it does not tell whether a size was applied.
    EXPECT_TRUE(child->LoadLayout(9));
    child->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(300, 200)) << "a TCFstate of another size is ignored";

    EXPECT_TRUE(child->LoadLayout(10));
    child->GetWindowRect(&rc);
    EXPECT_LT(rc.Width(), 300) << "a negative width is none (the smallest window)";
    EXPECT_LE(rc.Height(), ::GetSystemMetrics(SM_CYSCREEN)) << "sizes are kept to the screen";

    // Back to a known size, as the load of set 10 has changed it.
    child->MoveWindow(10, 10, 300, 200);
    child->ShowWindow(SW_HIDE);
    EXPECT_FALSE(child->LoadLayout(8));
    child->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(300, 200)) << "a hidden child changes nothing";

    child->ShowWindow(SW_SHOW);
    // The new trace becomes the active child, so the first one may no longer save and must leave
    // the key of set 11 without a value.
    CChildFrame* second = NewTrace();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(child->SaveLayout(11)) << "only the active child saves";
    EXPECT_TRUE(Raw(SetKey(11), u"TCFstate").empty());
    EXPECT_TRUE(second->SaveLayout(11));
    EXPECT_EQ(Raw(SetKey(11), u"TCFstate").size(), sizeof(WINDOWPLACEMENT));
}

// ---- installer address ----------------------------------------------------------------------

TEST_F(WindowSetTest, WithoutInstallerLinesTheDialogOpensOnceAndStoresDashes) {
    // Removed before StartFrame(), because the frame looks for the lines while it starts.
    RegDeleteTreeW(HKEY_CURRENT_USER, (startup_test::kVersionKey + u"\\Installer").c_str());
    int opened = 0;
    qx::testkit::OnNextModal([&](HWND dlg) {
        ++opened;
        EXPECT_EQ(qx::testkit::Text(dlg), u"Installer Adresse");
        ::SetWindowTextW(qx::testkit::FindControl(dlg, IDC_INSTALLER_LINE0), u"Société Vornel");
        ::SetWindowTextW(qx::testkit::FindControl(dlg, IDC_INSTALLER_LINE2),
                         u"12345678901234567890123456789012345678901234");
        qx::testkit::Click(qx::testkit::FindControl(dlg, IDOK));
    });
    StartFrame();
    EXPECT_EQ(opened, 1) << "the layout is loaded twice at start-up, the dialog opens once";
    const std::u16string key = startup_test::kVersionKey + u"\\Installer";
    EXPECT_EQ(String(key, u"Installer0"), u"Société Vornel");
    // A blank line is stored as a dash, so the lines exist at the next load and the dialog is not
    // opened again. The viewer gets an empty text for such a line.
    EXPECT_EQ(String(key, u"Installer1"), u"-");
    EXPECT_EQ(String(key, u"Installer3"), u"-");
    // 44 characters were typed, and the viewer gets the first 39.
    EXPECT_EQ(std::u16string(Frame()->InstallerLineForViewer(2)), u"123456789012345678901234567890123456789");
    EXPECT_EQ(std::u16string(Frame()->InstallerLineForViewer(1)), u"");

    // The command opens it again, preset with the lines.
    qx::testkit::OnNextModal([&](HWND dlg) {
        EXPECT_EQ(qx::testkit::Text(qx::testkit::FindControl(dlg, IDC_INSTALLER_LINE0)), u"Société Vornel");
        qx::testkit::Click(qx::testkit::FindControl(dlg, IDCANCEL));
    });
    // SendMessage() returns after the modal dialog has closed, so the registry can be checked
    // right away.
    Frame()->SendMessage(WM_COMMAND, ID_INSTALLER_ADDRESS);
    EXPECT_EQ(String(key, u"Installer0"), u"Société Vornel");
}

} // namespace
