// The line pair and trace containers through the test host: stand-in pages
// on their tabs, tabs selected and keys pressed as a user does.
#include "vdsl_host.h"

#include "pages/mpcursorsteps.h"
#include "vdslresource.h"

#include <testkit/testkit.h>

#include <gtest/gtest.h>

namespace tabcontainers_test {
namespace {

using vdsltest::TabTitles;
using viewerhost::Bytes;
using viewerhost::CTestPage;
using viewerhost::Rec;

// Stands in for the CSV writer of the two page classes registered below; it writes nothing and
// reports success.
BOOL NoCsv(const MpCsvTarget&, tagMpRecord*, CHmp5*, int*) {
    return TRUE;
}

// Global because RecordStep is a plain function with no fixture to write to. It outlives each
// test, so SetUp empties it.
std::vector<std::pair<WORD, int>> g_steps; // (record type of the page, direction)

// A page without a record is logged as type 0, so an unexpected call still shows up in g_steps
// instead of crashing the test.
void RecordStep(CMDlgView* page, int direction) {
    g_steps.emplace_back(page && page->m_pRecord ? page->m_pRecord->wType : 0, direction);
}

// Every sub-page of the containers is a test page that counts itself.
class Containers : public vdsltest::VdslPages {
protected:
    // The count of living pages is static, so it is set back here for the numbers below to cover
    // one test only.
    void SetUp() override {
        VdslPages::SetUp();
        CTestPage::s_nAlive = 0;
        g_steps.clear();
    }
    // These registrations are members so that they are in place before SetUp runs and last until
    // after TearDown. Only CVdslGraph gets a cursor step; the key tests rely on the other pages
    // having none.
    MpScopedNamedCreator result{"CVdslEx2PairResult", CTestPage::Create};
    MpScopedPageClass bits{"CVdslGraph", CTestPage::Create, MpPlainFilter, NoCsv};
    MpScopedPageClass qln{"CVdslQlnGraph", CTestPage::Create, MpPlainFilter, NoCsv};
    MpScopedNamedCreator gfastBits{"CGfastBptGraph", CTestPage::Create};
    MpScopedNamedCreator textTrace{"CADSLTrace", CTestPage::Create};
    MpScopedNamedCreator graphTrace{"CXDSLGraphTrace", CTestPage::Create};
    MpScopedPageCursorStep bitsStep{"CVdslGraph", RecordStep};
};

// The tabs follow the order Result, Bits/Tone, QLN/Tone (types 587, 339, 341), whatever the order
// of the records. A record's first body byte is its pair, counted from 0, so 1 leads to "Line
// Pair2".
TEST_F(Containers, PairsGetOneContainerEachWithTabsInTableOrder) {
    // Records out of table order; pair 255 counts as pair 0.
    ASSERT_NE(OpenProtocol(6, {Rec(6, 341, {0}), Rec(6, 339, {1}), Rec(6, 587, {0}), Rec(6, 339, {255}),
                               Rec(6, 587, {1})}),
              nullptr);
    auto* group = dynamic_cast<CMpTabContainer*>(SelectTab(u"Line Result"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(TabTitles(group->m_wndTabs), (std::vector<std::u16string>{u"Line Pair1", u"Line Pair2"}));

    CXdslTabContainer* first = SelectContainer(u"Line Pair1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TabTitles(first->m_wndTabs),
              (std::vector<std::u16string>{u"Result", u"Bits/Tone", u"QLN/Tone"}));
    // The first tab is shown at once, in the display area less 3 pixels at
    // top and bottom, and the tab control has the focus.
    CMDlgView* shown = first->ShownPage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(WORD(shown->m_pRecord->wType), 587); // a copy: records are packed
    EXPECT_TRUE(shown->IsWindowVisible());
    CRect area, placed;
    // Both rectangles are in screen coordinates, so they can be compared directly. AdjustRect with
    // FALSE turns the control's window rectangle into its display area.
    first->m_wndTabs.GetWindowRect(&area);
    first->m_wndTabs.AdjustRect(FALSE, &area);
    shown->GetWindowRect(&placed);
    EXPECT_EQ(placed.top, area.top + 3);
    EXPECT_EQ(placed.bottom, area.bottom - 3);
    EXPECT_EQ(placed.left, area.left);
    EXPECT_EQ(placed.right, area.right);

    CMDlgView* bitsPage = SelectSubTab(first, u"Bits/Tone");
    ASSERT_NE(bitsPage, nullptr);
    // Byte 6 of the record is the first byte of its body. The 255 proves that this page belongs to
    // the record of pair 255 and not to the other type-339 record, which is of pair 1.
    EXPECT_EQ(reinterpret_cast<const BYTE*>(bitsPage->m_pRecord)[6], 255);
    EXPECT_FALSE(shown->IsWindowVisible());
    // Focus must stay on the tab control after a change of tab, or the arrow keys would no longer
    // reach it.
    EXPECT_EQ(CWnd::GetFocus(), &first->m_wndTabs);

    CXdslTabContainer* second = SelectContainer(u"Line Pair2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TabTitles(second->m_wndTabs), (std::vector<std::u16string>{u"Result", u"Bits/Tone"}));
    // Three pages of the first pair and two of the second: one for each record.
    EXPECT_EQ(CTestPage::s_nAlive, 5);
}

// The second body byte gives the direction, 0 for down and 1 for up. Types 436 and 494 share their
// titles, and equal titles are neither merged nor sorted, so "Bits/Tone Up" stands there twice.
TEST_F(Containers, GfastTitlesFollowTheDirectionInRecordOrder) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 436, {0, 0}), Rec(6, 494, {0, 1}), Rec(6, 436, {0, 1})}), nullptr);
    CXdslTabContainer* pair = SelectContainer(u"Line Pair1");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(TabTitles(pair->m_wndTabs),
              (std::vector<std::u16string>{u"Bits/Tone Down", u"Bits/Tone Up", u"Bits/Tone Up"}));
}

TEST_F(Containers, ControlArrowsStepTheShownPageOnlyAndPlainArrowsGoOn) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 587, {0}), Rec(6, 339, {0})}), nullptr);
    CXdslTabContainer* pair = SelectContainer(u"Line Pair1");
    ASSERT_NE(pair, nullptr);
    // Sends the simulated keys through the application's PreTranslateMessage first, the place
    // where Ctrl with an arrow is taken before the tab control sees it.
    qx::testkit::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
    pair->m_wndTabs.SetFocus();
    qx::testkit::PressKey(VK_RIGHT, qx::testkit::kCtrl); // "Result": consumed, no step
    EXPECT_TRUE(g_steps.empty());
    EXPECT_EQ(pair->m_wndTabs.GetCurSel(), 0);

    ASSERT_NE(SelectSubTab(pair, u"Bits/Tone"), nullptr);
    qx::testkit::PressKey(VK_LEFT, qx::testkit::kCtrl);
    qx::testkit::PressKey(VK_RIGHT, qx::testkit::kCtrl);
    // Left is -1 and right is +1. The type 339 shows that the step went to the visible page, and
    // the selection below stays at 1 because the tab control never got the keys.
    EXPECT_EQ(g_steps, (std::vector<std::pair<WORD, int>>{{339, -1}, {339, 1}}));
    EXPECT_EQ(pair->m_wndTabs.GetCurSel(), 1);

    g_steps.clear();
    qx::testkit::PressKey(VK_LEFT); // no step; the tab control takes it
    EXPECT_TRUE(g_steps.empty());
    EXPECT_EQ(pair->m_wndTabs.GetCurSel(), 0);
    // The hook's lambda holds a pointer to this fixture, so it is removed before the fixture goes.
    qx::testkit::SetPreTranslate(nullptr);
}

TEST_F(Containers, TwoDocumentsKeepSeparateContainers) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 587, {0}), Rec(6, 339, {0})}), nullptr);
    // The second OpenProtocol replaces the fixture's view, so the first one is kept here for
    // comparison.
    CMeasProtView* firstView = view;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 341, {0})}), nullptr);
    ASSERT_NE(firstView, view);
    CXdslTabContainer* pair = SelectContainer(u"Line Pair1");
    ASSERT_NE(pair, nullptr);
    // Both documents have a pair 1. Were the container looked up by pair alone, the first
    // document's Result and Bits/Tone tabs would appear here too.
    EXPECT_EQ(TabTitles(pair->m_wndTabs), (std::vector<std::u16string>{u"QLN/Tone"}));
    // Two pages of the first document, still open, and one of the second.
    EXPECT_EQ(CTestPage::s_nAlive, 3);
}

TEST_F(Containers, ClosingDeletesEveryPageOnceAndFreesTheSlots) {
    // Many rounds, so that a slot or page left behind by one close would add up or disturb a later
    // round.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NE(
            OpenProtocol(6, {Rec(6, 587, {0}), Rec(6, 339, {1}), Rec(6, 348, {0}), Rec(6, 372, {0, 1})}),
            nullptr);
        CXdslTabContainer* trace = SelectContainer(u"Trace");
        ASSERT_NE(trace, nullptr);
        EXPECT_EQ(TabTitles(trace->m_wndTabs),
                  (std::vector<std::u16string>{u"Text Pair 1", u"Graphic Pair 2"}));
        // The pages of both line pairs count too, although only the trace container was selected:
        // pages exist before their tab is shown.
        EXPECT_EQ(CTestPage::s_nAlive, 4);
        doc->OnCloseDocument();
        // Handles the messages still queued after the close before the pages are counted.
        qx::testkit::Pump();
        // Both pointers refer to objects that went with the closed document, so they are cleared
        // for the next round.
        doc = nullptr;
        view = nullptr;
        EXPECT_EQ(CTestPage::s_nAlive, 0);
    }
    for (int slot = 0; slot < MP_PAIR_PROTOCOL_SLOTS; ++slot) {
        EXPECT_EQ(g_aTraceKey[slot], nullptr);
        EXPECT_EQ(g_apTraceContainer[slot], nullptr);
        EXPECT_EQ(g_aLinePairKey[slot], nullptr);
    }
}

// Text tabs come before graphic ones, and graphic tabs keep their record order, so "Graphic Pair
// 2" can precede "Graphic Pair 1". Types 372 and 472 have the pair in the second body byte, type
// 348 in the first; a 3 becomes "Pair 4". Type 74 gets no number.
TEST_F(Containers, TraceTitlesCarryThePairByLayoutVersion) {
    struct Case {
        int version;
        std::vector<Bytes> records;
        std::vector<std::u16string> tabs;
    };
    const Case cases[] = {
        {6,
         {Rec(6, 372, {0, 1}), Rec(6, 348, {0}), Rec(6, 372, {0, 0})},
         {u"Text Pair 1", u"Graphic Pair 2", u"Graphic Pair 1"}},
        {5, {Rec(5, 348, {2}), Rec(5, 472, {0, 3})}, {u"Text Pair 3", u"Graphic Pair 4"}},
        {6, {Rec(6, 74, {})}, {u"Text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ASSERT_NE(OpenProtocol(c.version, c.records), nullptr);
        CXdslTabContainer* trace = SelectContainer(u"Trace");
        ASSERT_NE(trace, nullptr);
        EXPECT_EQ(TabTitles(trace->m_wndTabs), c.tabs);
    }
}

// Ctrl with an arrow is consumed although no trace page has a cursor step, so the tab stays at 0;
// the plain arrow then moves to 1.
TEST_F(Containers, TraceContainerSwallowsControlArrows) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 74, {}), Rec(6, 372, {0, 0})}), nullptr);
    CXdslTabContainer* trace = SelectContainer(u"Trace");
    ASSERT_NE(trace, nullptr);
    qx::testkit::SetPreTranslate([this](MSG& m) { return app->PreTranslateMessage(&m) != FALSE; });
    trace->m_wndTabs.SetFocus();
    qx::testkit::PressKey(VK_RIGHT, qx::testkit::kCtrl);
    EXPECT_EQ(trace->m_wndTabs.GetCurSel(), 0);
    qx::testkit::PressKey(VK_RIGHT);
    EXPECT_EQ(trace->m_wndTabs.GetCurSel(), 1);
    qx::testkit::SetPreTranslate(nullptr);
}

} // namespace
} // namespace tabcontainers_test
