// Docking bars at a frame's sides: the rectangle given to DockControlBar
// picks the row and the place along it, a docked bar's dock bar tells its
// side, and SaveBarState/LoadBarState put every bar back where it was.
#include "mfc/bars_dockbar.h"
#include "mfccore_test_support.h"

#include <gtest/gtest.h>

namespace {

// Saved bar state names a bar by its BarID, so the three ids must differ: B follows at
// AFX_IDW_CONTROLBAR_FIRST + 6 and C at + 7.
enum : UINT { ID_BAR_A = AFX_IDW_CONTROLBAR_FIRST + 5, ID_BAR_B, ID_BAR_C };
const UINT kButtons[] = {1001, 1002, 1003};

class DockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With a registry key set, the profile calls of CWinApp go to the registry store. It has
        // to come before a test saves or reads bar state.
        app.SetRegistryKey(u"Quorix Test");
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, u"Docking", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        // A bar docks only where both sides agree: the frame allows the alignment here, and each
        // bar allows it again in the loop below.
        frame->EnableDocking(CBRS_ALIGN_ANY);
        // The first entry spells out std::pair and so fixes the element type that the two braced
        // entries convert to.
        for (auto [bar, id] : {std::pair{&a, ID_BAR_A}, {&b, ID_BAR_B}, {&c, ID_BAR_C}}) {
            ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, id));
            bar->SetButtons(kButtons, 3);
            bar->EnableDocking(CBRS_ALIGN_ANY);
        }
        frame->ShowWindow(SW_SHOW);
    }
    // The frame object deletes itself once its window is gone, so there is no delete here. A test
    // that destroys the frame early must set the pointer to null.
    void TearDown() override {
        if (frame) frame->DestroyWindow();
    }
    // Frame client coordinates put the left edge of the docking area at 0, so expected places need
    // no window borders or screen offset.
    CRect InFrame(const CWnd& w) const {
        CRect rc;
        w.GetWindowRect(&rc);
        frame->ScreenToClient(&rc);
        return rc;
    }
    // DockControlBar takes its rectangle in screen coordinates, so targets are built from this one
    // and not from InFrame.
    CRect OnScreen(const CWnd& w) const {
        CRect rc;
        w.GetWindowRect(&rc);
        return rc;
    }
    // A bar without a dock bar answers 0, so a failed docking shows up as a wrong id and not as a
    // crash.
    static UINT Side(const CControlBar& bar) { return bar.m_pDockBar ? bar.m_pDockBar->GetDlgCtrlID() : 0; }

    // Declared before app, so it is in place before the application object and outlives it.
    mfctest::TempRegistry registry;
    CWinApp app{u"DockTest"};
    CFrameWnd* frame = nullptr;
    CToolBar a, b, c;
};

TEST_F(DockTest, TheRectanglePicksTheRowAndThePlaceAlongIt) {
    struct Case {
        const char* name;
        CPoint shift; // of A's rectangle, in A's widths and heights
        int extraX;   // pixels along
        int row;      // B's row afterwards
        bool aMoves;  // A's row comes after B's
    };
    const Case cases[] = {
        {"just right of A", {1, 0}, 1, 0, false},
        {"far along A's row", {0, 0}, 400, 0, false},
        {"below A's row", {0, 1}, 0, 1, false},
        {"above A's row", {0, -1}, 0, 0, true},
    };
    // All cases reuse the same three bars, so each one first puts them back to the same start.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
        frame->DockControlBar(&c, AFX_IDW_DOCKBAR_LEFT);
        frame->FloatControlBar(&b, CPoint(500, 400)); // out of the way
        // Measured after B has left the top side, because B docked there can push A to another
        // row.
        CRect rc = OnScreen(a);
        CRect target = rc;
        // With A 100 wide and at left 0, {1, 0} plus 1 puts B's left at 101, and {0, 0} plus 400
        // puts it at 400. The vertical shift is a whole bar height up or down.
        target.OffsetRect(k.shift.x * rc.Width() + k.extraX, k.shift.y * rc.Height());
        frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP, &target);

        EXPECT_EQ(Side(b), (UINT)AFX_IDW_DOCKBAR_TOP);
        EXPECT_EQ(b.m_pDockBar->RowOf(&b), k.row);
        EXPECT_EQ(b.m_pDockBar->RowOf(&a), k.aMoves ? 1 : 0);
        CRect ra = InFrame(a), rb = InFrame(b);
        if (k.row == 0 && !k.aMoves) {
            EXPECT_EQ(rb.top, ra.top);
            // B gets the place asked for unless A still covers it. For A from 0 to 100 the first
            // case gives max(100, 101) = 101 and the second max(100, 400) = 400.
            EXPECT_EQ(rb.left, std::max(ra.right, ra.left + k.shift.x * rc.Width() + k.extraX));
        } else if (k.aMoves) {
            EXPECT_EQ(rb.top, 0);
            EXPECT_EQ(ra.top, rb.bottom);
        } else {
            EXPECT_EQ(rb.top, ra.bottom);
            EXPECT_EQ(rb.left, 0);
        }
        // The left side starts below the top rows.
        EXPECT_EQ(Side(c), (UINT)AFX_IDW_DOCKBAR_LEFT);
        EXPECT_EQ(InFrame(c).left, 0);
        // Which bar reaches lowest depends on the case: B when it is below A, A when B was put
        // above it.
        EXPECT_EQ(InFrame(c).top, std::max(ra.bottom, rb.bottom));
        EXPECT_GT(InFrame(c).Height(), InFrame(c).Width());
    }
    frame->FloatControlBar(&b, CPoint(500, 400));
    EXPECT_EQ(Side(b), (UINT)AFX_IDW_DOCKBAR_FLOAT);
    // RowOf answers -1 for a bar that this dock bar does not hold.
    EXPECT_EQ(a.m_pDockBar->RowOf(&b), -1);
}

// Bars that outlive their frame's window (members of the frame object)
// forget the sides that went with it, the float bar included.
TEST_F(DockTest, BarsForgetTheirSidesWhenTheFrameGoes) {
    frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
    frame->DockControlBar(&c, AFX_IDW_DOCKBAR_LEFT);
    frame->FloatControlBar(&b, CPoint(500, 400));
    ASSERT_EQ(Side(b), (UINT)AFX_IDW_DOCKBAR_FLOAT);
    // Only the windows go here. The bars are members of the fixture, so their m_pDockBar can still
    // be read afterwards.
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(a.m_pDockBar, nullptr);
    EXPECT_EQ(b.m_pDockBar, nullptr);
    EXPECT_EQ(c.m_pDockBar, nullptr);
}

TEST_F(DockTest, SavedBarStateRestoresSidesRowsPlacesFloatingAndVisibility) {
    frame->DockControlBar(&a, AFX_IDW_DOCKBAR_TOP);
    CRect rc = OnScreen(a);
    // The target is A's own rectangle moved 300 pixels right, which is why B is expected at
    // placeA.left + 300 at the end.
    rc.OffsetRect(300, 0);
    frame->DockControlBar(&b, AFX_IDW_DOCKBAR_TOP, &rc);
    frame->FloatControlBar(&c, CPoint(420, 330));
    // The last FALSE asks for the change at once, not delayed, so B is already hidden when the
    // state is saved.
    frame->ShowControlBar(&b, FALSE, FALSE);
    const CRect placeA = InFrame(a);
    frame->SaveBarState(u"Bars");
    // The hidden bar and the floating one count as well as the docked one.
    EXPECT_EQ(app.GetProfileInt(u"Bars-Summary", u"BarCount", 0), 3u);

    // The user rearranges everything.
    frame->ShowControlBar(&b, TRUE, FALSE);
    // Each bar goes to a side other than its saved one, so the checks after loading cannot pass on
    // leftovers.
    frame->DockControlBar(&b, AFX_IDW_DOCKBAR_BOTTOM);
    frame->DockControlBar(&a, AFX_IDW_DOCKBAR_RIGHT);
    frame->DockControlBar(&c, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_EQ(Side(c), (UINT)AFX_IDW_DOCKBAR_LEFT);

    frame->LoadBarState(u"Bars");
    EXPECT_EQ(Side(a), (UINT)AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(InFrame(a), placeA);
    EXPECT_EQ(Side(b), (UINT)AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(b.m_pDockBar->RowOf(&b), b.m_pDockBar->RowOf(&a)) << "one row again";
    EXPECT_FALSE(b.IsWindowVisible());
    ASSERT_TRUE(c.IsFloating());
    EXPECT_EQ(Side(c), (UINT)AFX_IDW_DOCKBAR_FLOAT);
    // The saved point belongs to the window around the floating bar, so C's parent is measured and
    // not C.
    EXPECT_EQ(OnScreen(*c.GetParent()).TopLeft(), CPoint(420, 330));

    // B shown again takes its place along the row.
    frame->ShowControlBar(&b, TRUE, FALSE);
    EXPECT_EQ(InFrame(b).top, placeA.top);
    EXPECT_EQ(InFrame(b).left, placeA.left + 300);
}

TEST_F(DockTest, ADamagedStoreRestoresNothingItCannot) {
    frame->DockControlBar(&a, AFX_IDW_DOCKBAR_LEFT);
    // The count promises 100000 bars but only two sections are written. Loading has to cope with
    // the absent ones, with an unknown bar in Bar0 and with a known bar on an unknown side in
    // Bar1.
    app.WriteProfileInt(u"Broken-Summary", u"BarCount", 100000);
    app.WriteProfileInt(u"Broken-Bar0", u"BarID", 12345); // no such bar
    app.WriteProfileInt(u"Broken-Bar1", u"BarID", ID_BAR_A);
    app.WriteProfileInt(u"Broken-Bar1", u"DockBarID", 7); // no such side
    frame->LoadBarState(u"Broken");
    // A keeps the side it had before the load, since its stored entry names none that exists.
    EXPECT_EQ(Side(a), (UINT)AFX_IDW_DOCKBAR_LEFT);
    EXPECT_TRUE(a.IsWindowVisible());
}

} // namespace
