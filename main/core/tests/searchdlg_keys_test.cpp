// The search dialog by keyboard alone, collapsed and with its options shown:
// Tab and Shift+Tab go round what the user sees of it, and only that, and
// Escape closes it. The options the collapsed dialog hides below its edge
// take no keys: a Space typed after Tab from ">>" never ticks one of them.
#include "decoderesource.h"
#include "mainfrm.h"
#include "traceview_fixture.h"

#include "testkit/testkit.h"
#include "testkit/testkit_keywalk.h"

#include <gtest/gtest.h>

namespace searchdlg_keys_test {
namespace {

using namespace traceview_test;
namespace kit = qx::testkit;

class SearchKeysTest : public TraceViewFixture {
protected:
    // Ctrl+F from the trace window: the dialog it opens.
    HWND OpenSearch(CTraceMDIView* view) {
        view->SetFocus();
        kit::PressKey('F', kit::kCtrl);
        kit::Pump();
        HWND dialog = kit::FindDialog(IDD_TRACE_SEARCH);
        return dialog && ::IsWindowVisible(dialog) ? dialog : nullptr;
    }
    // Tab until the focus is on the control; false when it never comes.
    static bool TabTo(HWND control) {
        for (int i = 0; i < 40 && ::GetFocus() != control; ++i)
            kit::PressKey(VK_TAB);
        return ::GetFocus() == control;
    }
    static bool Shown(HWND dialog) { return kit::Text(::GetDlgItem(dialog, IDC_SEARCH_OPTIONS)) == u"<<"; }
};

TEST_F(SearchKeysTest, TabGoesRoundWhatTheUserSeesCollapsedAndOpen) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(12));
    ASSERT_NE(view, nullptr);
    // The keys pass the program's accelerators, as in its own loop.
    kit::SetPreTranslate([](MSG& msg) { return AfxGetApp()->PreTranslateMessage(&msg) != FALSE; });
    HWND dialog = OpenSearch(view);
    ASSERT_NE(dialog, nullptr);
    HWND options = ::GetDlgItem(dialog, IDC_SEARCH_OPTIONS);
    // The panel opens as it was last left, in this process too.
    if (Shown(dialog)) {
        ASSERT_TRUE(TabTo(options));
        kit::PressKey(VK_SPACE);
    }
    ASSERT_FALSE(Shown(dialog));
    HWND matchCase = ::GetDlgItem(dialog, IDC_SEARCH_MATCH_CASE);
    EXPECT_FALSE(kit::SeenByUser(matchCase, dialog)) << "the collapsed dialog shows its options";
    for (const std::string& f : kit::KeyWalk(dialog))
        ADD_FAILURE() << "collapsed: " << f;
    EXPECT_FALSE(::IsWindowVisible(dialog));

    // The issue as a user meets it: Tab to ">>", Tab, Space, then ">>".
    ASSERT_EQ(OpenSearch(view), dialog);
    ASSERT_TRUE(TabTo(options));
    kit::PressKey(VK_TAB);
    HWND after = ::GetFocus();
    EXPECT_TRUE(kit::SeenByUser(after, dialog)) << "Tab from \">>\" went where the user cannot see";
    EXPECT_NE(after, matchCase);
    if (after != ::GetDlgItem(dialog, IDC_SEARCH_TABLE) && after != ::GetDlgItem(dialog, IDC_SEARCH_DECODED))
        kit::PressKey(VK_SPACE); // a space in the text field or on a button that opens nothing
    ASSERT_TRUE(TabTo(options));
    kit::PressKey(VK_SPACE);
    ASSERT_TRUE(Shown(dialog));
    EXPECT_EQ(kit::CheckState(matchCase), BST_UNCHECKED) << "\"capitalisation\" ticked unseen";
    EXPECT_TRUE(kit::SeenByUser(matchCase, dialog));

    // Open, every option is on the round.
    const std::vector<HWND> stops = kit::ReachableStops(dialog);
    EXPECT_NE(std::find(stops.begin(), stops.end(), matchCase), stops.end());
    for (const std::string& f : kit::KeyWalk(dialog))
        ADD_FAILURE() << "open: " << f;
    EXPECT_FALSE(::IsWindowVisible(dialog));

    // Collapsed again by the keys, the options leave the round.
    ASSERT_EQ(OpenSearch(view), dialog);
    ASSERT_TRUE(TabTo(options));
    kit::PressKey(VK_SPACE);
    ASSERT_FALSE(Shown(dialog));
    for (const std::string& f : kit::KeyWalk(dialog))
        ADD_FAILURE() << "collapsed again: " << f;
    kit::SetPreTranslate(nullptr);
}

} // namespace
} // namespace searchdlg_keys_test
