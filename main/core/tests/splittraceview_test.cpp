// The panes of a trace window: both layouts and their split fractions, the
// table split into two table views, the active-pane switch and the order
// in which the panes get the window-set messages.
#include "traceview_fixture.h"

#include "regstorage.h"
#include "resource.h"

#include <cmath>
#include <functional>
#include <limits>

namespace splittraceview_test {
namespace {

using namespace traceview_test;

// The panes in the order they got the recording message.
std::vector<HWND> g_order;
// The procedure each recorded window had before RecordingProc was put in its place. RecordingProc
// looks the window up here for every message, so a window must keep its entry for as long as it is
// subclassed.
std::map<HWND, WNDPROC> g_previous;
constexpr UINT kRecordMessage = WM_APP + 0x3F0;

// Notes the window and still hands the message on, so a subclassed pane goes on working as before
// and the order is taken from real delivery.
LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == kRecordMessage) g_order.push_back(h);
    return ::CallWindowProcW(g_previous[h], h, m, w, l);
}

class SplitViewTest : public TraceViewFixture {
protected:
    void PutFloat(int set, const char16_t* name, float value) { PutBinary(WindowKey(set), name, &value, 4); }
    // Gives -1 when the value is missing or is not four bytes long. No fraction is negative, so a
    // test can read -1 as "never written".
    float GetFloat(int set, const char16_t* name) {
        auto raw = Raw(WindowKey(set), name);
        float f = -1;
        if (raw.size() == 4) std::memcpy(&f, raw.data(), 4);
        return f;
    }
    // The first column's (side by side) or row's (stacked) size.
    int FirstSize(CSplitTraceView& split) {
        int cur = 0, min = 0;
        if (split.GetLayout() == CSplitTraceView::kSideBySide)
            split.TraceSplitter().GetColumnInfo(0, cur, min);
        else
            split.TraceSplitter().GetRowInfo(0, cur, min);
        return cur;
    }
};

// A view object that never got a window or a layout must answer every question with null or FALSE,
// and sending to its panes must do nothing rather than reach for a missing pane.
TEST(SplitViewBare, BeforeALayoutNothingIsThere) {
    CSplitTraceView split;
    EXPECT_EQ(split.GetTablePane(), nullptr);
    EXPECT_EQ(split.GetDecodePane(), nullptr);
    EXPECT_FALSE(split.CanResizePanes());
    EXPECT_FALSE(split.ShowDecodeOnly());
    EXPECT_FALSE(split.ShowTableOnly(CRect(0, 0, 100, 100)));
    EXPECT_FALSE(split.NextPane());
    EXPECT_FALSE(split.IsTableSplit());
    split.SendToPanes(kRecordMessage, 0, 0);
}

TEST_F(SplitViewTest, EachLayoutKeepsItsFractionOfTheWindow) {
    struct Case {
        DWORD decHori;
        int layout;
        // Positions are restored from the first set and saved to the second, so a saved value
        // cannot be mistaken for one the test put there. The pairs 5, 6 and 7, 8 do not overlap,
        // which keeps the two layouts apart.
        int set; // the window sets of the case: set and set + 1
        const char16_t* value;
        const char16_t* other;
    } cases[] = {
        {0, CSplitTraceView::kSideBySide, 5, u"FSplitDecodeVertiPos", u"FSplitDecodeHoriPos"},
        {1, CSplitTraceView::kStacked, 7, u"FSplitDecodeHoriPos", u"FSplitDecodeVertiPos"},
    };
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Set before the trace is opened, since the new window is expected to come up in the
        // layout this option names.
        app_->m_dwDecHori = c.decHori;
        ASSERT_NE(OpenTrace(MixedRecords(2), c.decHori ? "stacked.qtf" : "side.qtf"), nullptr);
        CSplitTraceView& split = child_->SplitView();
        ASSERT_EQ(split.GetLayout(), c.layout);
        EXPECT_TRUE(split.CanResizePanes());
        EXPECT_NE(split.TableView(), nullptr);
        EXPECT_NE(split.DecodeView(), nullptr);

        CRegStorage reg;
        ASSERT_TRUE(reg.Open(FALSE));
        const CRect window(0, 0, 800, 600);
        // The length the split divides: 800 across for side by side, 600 down for stacked. The
        // default of 0.8 then gives 640 or 480, and a quarter gives 200 or 150.
        const int extent = c.decHori ? 600 : 800;
        // No value: 0.8 of the window.
        ASSERT_TRUE(reg.OpenNumberedSubKey(u"Window", c.set));
        // No set number is passed, so the subkey open in reg decides which window set is read.
        // That is why the key is opened ahead of each restore and save.
        split.RestorePositions(reg, window);
        EXPECT_EQ(FirstSize(split), int(std::lround(extent * 0.8)));
        PutFloat(c.set, c.value, 0.25f);
        // A decoy: reading the other layout's value would give 400 or 300 instead of 200 or 150.
        PutFloat(c.set, c.other, 0.5f);
        ASSERT_TRUE(reg.OpenNumberedSubKey(u"Window", c.set));
        split.RestorePositions(reg, window);
        EXPECT_EQ(FirstSize(split), extent / 4);
        // Saved as the first pane's size over the window's.
        ASSERT_TRUE(reg.OpenNumberedSubKey(u"Window", c.set + 1));
        // The first pane still measures a quarter of the extent, so over a window half as large
        // the fraction is 200 / 400 or 150 / 300, which is 0.5. It differs from the 0.25 restored
        // above, so copying the old value back would show. The square makes both directions equal.
        split.SavePositions(reg, CRect(0, 0, extent / 2, extent / 2));
        EXPECT_FLOAT_EQ(GetFloat(c.set + 1, c.value), 0.5f);
        EXPECT_FLOAT_EQ(GetFloat(c.set + 1, c.other), -1.0f) << "the other layout's value is not written";
        // Hostile values fall back to the default.
        for (float bad :
             {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -2.0f, 7.5f}) {
            // NaN compares false with everything, so a range check that only looks for too small
            // or too large would let it through.
            PutFloat(c.set, c.value, bad);
            ASSERT_TRUE(reg.OpenNumberedSubKey(u"Window", c.set));
            split.RestorePositions(reg, window);
            EXPECT_EQ(FirstSize(split), int(std::lround(extent * 0.8))) << bad;
        }
        // The show-only commands.
        EXPECT_TRUE(split.ShowDecodeOnly());
        EXPECT_EQ(FirstSize(split), 0);
        EXPECT_TRUE(split.ShowTableOnly(window));
        EXPECT_EQ(FirstSize(split), extent);
        doc_->OnCloseDocument();
        qx::testkit::Pump();
    }
}

TEST_F(SplitViewTest, TheDecodePaneShowsScrollBarsOnlyForWhatItHolds) {
    ASSERT_TRUE(Start());
    ASSERT_NE(OpenTrace(MixedRecords(4)), nullptr);
    CTraceRichEditView* pane = Pane();
    ASSERT_NE(pane, nullptr);
    // A small window: a decoding is longer and wider than the pane.
    child_->MoveWindow(0, 0, 700, 400);
    child_->SendMessage(WM_COMMAND, ID_TRACE_AND_DECODE);
    qx::testkit::Pump();
    CRect shown;
    pane->GetWindowRect(&shown);
    // The bars mean something only on a pane that has room on screen, so a collapsed pane stops
    // the test here.
    ASSERT_GT(shown.Width(), 60);
    // Reads the style anew at each call and keeps just the two scroll bar bits, so a step can
    // compare for exactly both or neither.
    auto bars = [&] { return pane->GetStyle() & (WS_HSCROLL | WS_VSCROLL); };
    struct Step {
        const char* what;
        std::function<void()> act;
        DWORD bars;
    } const steps[] = {
        {"the row shown selected decoded", [] {}, WS_HSCROLL | WS_VSCROLL},
        {"nothing decoded", [&] { pane->ClearDecode(); }, 0},
        {"a SETUP decoded", [&] { pane->ShowRecord(0); }, WS_HSCROLL | WS_VSCROLL},
        {"the decodings cleared", [&] { pane->ClearDecode(); }, 0},
        {"decoded again", [&] { pane->ShowRecord(0); }, WS_HSCROLL | WS_VSCROLL},
    };
    // The steps build on each other: each starts from what the last one left, so the bars have to
    // go and come back twice. Pending messages are run before the style is read.
    for (const Step& step : steps) {
        step.act();
        qx::testkit::Pump();
        EXPECT_EQ(bars(), step.bars) << step.what;
    }
}

TEST_F(SplitViewTest, SplittingTheTableTwiceReturnsToOneTable) {
    ASSERT_TRUE(Start());
    CTraceMDIView* upper = OpenTrace(MixedRecords(5));
    ASSERT_NE(upper, nullptr);
    CSplitTraceView& split = child_->SplitView();
    child_->SetActiveView(upper);
    child_->SendMessage(WM_COMMAND, ID_SPLIT_TABLE);
    qx::testkit::Pump();
    ASSERT_TRUE(split.IsTableSplit());
    auto* lower = dynamic_cast<CTraceMDIView*>(split.TableSplitter().GetPane(1, 0));
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(&lower->Filter(), &upper->Filter()) << "the lower table has a filter chain of its own";
    // One row more than the trace has records.
    EXPECT_EQ(lower->GetRowCount(), 1 + 5);
    // Filtering the lower table leaves the upper one as it is.
    lower->Filter().Settings().otherActive = 1;
    lower->Filter().Settings().testerPass = 0;
    lower->SetFilterMode(0);
    lower->Refilter();
    // Filtering goes on while messages are run, so the heights are final only once it has ended. A
    // hidden row keeps its index and gets height 0, which lets row 4 be compared in both tables.
    ASSERT_TRUE(qx::testkit::RunUntil([&] { return !lower->IsFiltering(); }));
    EXPECT_EQ(Heights(lower)[4], 0) << "the text record is hidden below";
    EXPECT_GT(Heights(upper)[4], 0) << "and shown above";

    child_->SetActiveView(upper);
    // The same command undoes the split. The upper view must survive as the same object; lower is
    // not used from here on.
    child_->SendMessage(WM_COMMAND, ID_SPLIT_TABLE);
    qx::testkit::Pump();
    EXPECT_FALSE(split.IsTableSplit());
    EXPECT_EQ(split.TableView(), upper);
}

TEST_F(SplitViewTest, NextPaneGoesFromTheTableToTheDecodePaneOnly) {
    ASSERT_TRUE(Start());
    CTraceMDIView* table = OpenTrace(MixedRecords(2));
    ASSERT_NE(table, nullptr);
    CSplitTraceView& split = child_->SplitView();
    child_->SetActiveView(table);
    // The result tells whether there was a pane to move to. NextPane does not wrap round: from the
    // decode pane it returns FALSE.
    EXPECT_TRUE(split.NextPane());
    EXPECT_EQ(child_->GetActiveView(), split.DecodeView());
    EXPECT_FALSE(split.NextPane()) << "from the decode pane";
    // The command falls back to the table.
    child_->SendMessage(WM_COMMAND, ID_SWITCH_PANE);
    EXPECT_EQ(child_->GetActiveView(), table);
    child_->SendMessage(WM_COMMAND, ID_SWITCH_PANE);
    EXPECT_EQ(child_->GetActiveView(), split.DecodeView());
}

TEST_F(SplitViewTest, PanesGetMessagesFromTheLastRowAndColumnFirst) {
    ASSERT_TRUE(Start());
    for (DWORD decHori : {0u, 1u}) {
        SCOPED_TRACE(decHori);
        app_->m_dwDecHori = decHori;
        CTraceMDIView* upper = OpenTrace(MixedRecords(2), decHori ? "b.qtf" : "a.qtf");
        ASSERT_NE(upper, nullptr);
        CSplitTraceView& split = child_->SplitView();
        child_->SetActiveView(upper);
        child_->SendMessage(WM_COMMAND, ID_SPLIT_TABLE);
        qx::testkit::Pump();
        CWnd* lower = split.TableSplitter().GetPane(1, 0);
        CWnd* decode = split.GetDecodePane();
        ASSERT_TRUE(lower && decode);
        // Both passes share this list, and the first leaves three windows in it.
        g_order.clear();
        // Done after the split, as the lower table does not exist before it.
        for (HWND h : {upper->m_hWnd, lower->m_hWnd, decode->m_hWnd})
            g_previous[h] = (WNDPROC)::SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)RecordingProc);
        split.SendToPanes(kRecordMessage, 0, 0);
        // The decode pane is last in either layout, as the second column or the second row; within
        // the split table, row 1 comes before row 0.
        EXPECT_EQ(g_order, (std::vector<HWND>{decode->m_hWnd, lower->m_hWnd, upper->m_hWnd}));
        // The old procedures go back before the document closes: once the map is empty,
        // RecordingProc would have nothing to pass the closing messages to.
        for (auto& [h, proc] : g_previous)
            ::SetWindowLongPtrW(h, GWLP_WNDPROC, (LONG_PTR)proc);
        // Otherwise the second pass would also restore procedures on the first pass's closed
        // windows.
        g_previous.clear();
        doc_->OnCloseDocument();
        qx::testkit::Pump();
    }
}

} // namespace
} // namespace splittraceview_test
