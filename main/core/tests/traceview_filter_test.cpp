// Judging a whole table in the running program: the verdicts of the
// background pass, applied in chunks, leave the table as judging every row
// in turn would (hidden rows, focus moved off a hidden row), also when the
// pass is replaced or stopped midway or the window closes meanwhile.
#include "traceview_fixture.h"

#include "filterpass.h"
#include "tracegraphfeed.h"
#include "traceviewadapters.h"
#include "traceviewids.h"
#include "resource.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace traceview_filter_test {
namespace {

using namespace traceview_test;

// Settings that hide some of the mixed records.
void HideTexts(FILTER_SETTINGS& s) {
    s.otherActive = 1;
    s.userToNetPass = s.netToUserPass = 1;
    s.sarnicStartPass = s.sarnicResultPass = s.sarnicStopPass = 1;
    s.testerPass = 0;
}
void HideNetworkSide(FILTER_SETTINGS& s) {
    HideTexts(s);
    s.testerPass = 1;
    s.netToUserPass = 0;
}
void RangeOnly(FILTER_SETTINGS& s) {
    s.otherActive = 0;
    s.frameNoActive = 1;
    s.firstRecord = 30000;
    s.lastRecord = 30010;
}

class TableFilterTest : public TraceViewFixture {
protected:
    // Shown (true) per record, as the synchronous reference judges them.
    std::vector<bool> Reference(CTraceMDIView* view) {
        CFilterSnapshot snapshot;
        view->Filter().TakeSnapshot(view->Protocol(), snapshot);
        const DWORD count = DWORD(view->GetRowCount() - view->GetFixedRowCount());
        const std::vector<BYTE> verdicts = JudgeAllRecords(snapshot, doc_->TraceFile(), count);
        std::vector<bool> out;
        for (BYTE v : verdicts)
            out.push_back(v != kVerdictHidden);
        return out;
    }
    static std::vector<bool> Shown(CTraceMDIView* view) {
        std::vector<bool> out;
        for (int h : Heights(view))
            out.push_back(h > 0);
        return out;
    }
    // The focus row the synchronous algorithm ends with for a focus on row.
    static int ExpectedFocus(const std::vector<bool>& shown, int row, DWORD editorRecords) {
        if (shown[size_t(row - 1)]) return row;
        for (int r = row + 1; r <= int(std::min<size_t>(editorRecords, shown.size())); ++r)
            if (shown[size_t(r - 1)]) return r;
        for (int r = row - 1; r >= 1; --r)
            if (shown[size_t(r - 1)]) return r;
        return -1;
    }
    // A table of n mixed records with the text records being hidden.
    CTraceMDIView* OpenFiltering(size_t n) {
        CTraceMDIView* view = OpenTrace(MixedRecords(n));
        if (!view) return nullptr;
        HideTexts(view->Filter().Settings());
        view->SetFilterMode(0);
        view->Refilter();
        return view;
    }
    void Settle(CTraceMDIView* view) {
        ASSERT_TRUE(qx::testkit::RunUntil([&] { return !view->IsFiltering(); }, 20000));
        qx::testkit::Pump();
    }
};

TEST_F(TableFilterTest, APassEndsAsJudgingEveryRowInTurn) {
    ASSERT_TRUE(Start());
    // More records than one chunk of verdicts, so that the focus part, the
    // rest after it and the rest before it come in several chunks.
    CTraceMDIView* view = OpenTrace(MixedRecords(40000));
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* name;
        void (*set)(FILTER_SETTINGS&);
        int focus;
    } cases[] = {
        {"texts hidden, focus on a text", HideTexts, 20005},
        {"network side hidden, focus on a frame", HideNetworkSide, 2},
        {"only a range, focus before it", RangeOnly, 100},
        {"only a range, focus behind it", RangeOnly, 39990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->SetDefaultRowHeights();
        c.set(view->Filter().Settings());
        view->SetFilterMode(0);
        view->SetFocusCell(c.focus, 2);
        const std::vector<bool> reference = Reference(view);
        view->Refilter();
        EXPECT_TRUE(view->IsFiltering());
        Settle(view);
        EXPECT_EQ(Shown(view), reference);
        const int focus = ExpectedFocus(reference, c.focus, view->Filter().GetEditorRecordCount());
        EXPECT_EQ(view->GetFocusCell().row, focus);
    }
    // Filter off: every row shows again.
    view->SendMessage(WM_COMMAND, ID_FILTER_ON_OFF);
    Settle(view);
    EXPECT_EQ(Shown(view), std::vector<bool>(40000, true));
}

// The decode pane shows the row the table shows selected: when the trace
// opens, when the filter moves the focus off a hidden row, and when a filter
// that hid every row is switched off again.
TEST_F(TableFilterTest, ThePaneShowsTheRowTheTableShowsSelected) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(8));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetSelectedCellRange().GetMinRow(), 1);
    EXPECT_EQ(Pane()->CurrentRecord(), 0u) << "opened";

    // Record 4 (row 5) is a text: hidden, the focus goes on to row 6.
    ASSERT_TRUE(SelectTraceViewRow(*view, 5, 1));
    qx::testkit::Pump();
    ASSERT_EQ(Pane()->CurrentRecord(), 4u);
    HideTexts(view->Filter().Settings());
    view->SetFilterMode(0);
    view->Refilter();
    Settle(view);
    EXPECT_EQ(view->GetFocusCell().row, 6);
    EXPECT_EQ(Pane()->CurrentRecord(), 5u) << "the focus moved";

    // Every row hidden: the pane is empty; filter off: it shows the focus row.
    RangeOnly(view->Filter().Settings());
    view->Refilter();
    Settle(view);
    EXPECT_EQ(Pane()->CurrentRecord(), CTraceRichEditView::kNoRecord);
    view->SendMessage(WM_COMMAND, ID_FILTER_ON_OFF);
    Settle(view);
    ASSERT_GE(view->GetFocusCell().row, 1);
    EXPECT_EQ(Pane()->CurrentRecord(), DWORD(view->GetFocusCell().row - 1)) << "filter off";
}

TEST_F(TableFilterTest, AFilterFileChosenWhenOpeningGoesToTheFirstViewOnly) {
    ASSERT_TRUE(Start());
    CTraceMDIView* first = OpenTrace(MixedRecords(50), "first.qtf");
    ASSERT_NE(first, nullptr);
    // A filter file of this layout showing records 2 and 3 only.
    FILTER_SETTINGS settings = first->Filter().Settings();
    settings.filterActive = 1;
    RangeOnly(settings);
    settings.firstRecord = 2;
    settings.lastRecord = 3;
    const std::filesystem::path flt = root_ / "range.flt";
    {
        std::ofstream out(flt, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&settings), sizeof settings);
    }
    qx::testkit::AnswerMessageBox(IDOK); // take the file's sources, if asked
    app_->m_strOpenFilterPath = startup_test::WinPath(flt).c_str();
    CTraceMDIView* view = OpenTrace(MixedRecords(50), "second.qtf");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(app_->m_strOpenFilterPath.IsEmpty());
    EXPECT_NE(view->Filter().Settings().filterActive, 0u);
    Settle(view);
    std::vector<bool> expected(50, false);
    expected[1] = expected[2] = true;
    EXPECT_EQ(Shown(view), expected);
    // The next file opens unfiltered.
    CTraceMDIView* third = OpenTrace(MixedRecords(50), "third.qtf");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Filter().Settings().filterActive, 0u);
    EXPECT_EQ(Shown(third), std::vector<bool>(50, true));
}

TEST_F(TableFilterTest, AReplacedOrStoppedPassLeavesNoStaleVerdicts) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenFiltering(30000);
    ASSERT_NE(view, nullptr);
    // Midway the settings change and the table is judged again: the first
    // pass's verdicts must not come through.
    qx::testkit::Pump();
    HideNetworkSide(view->Filter().Settings());
    const std::vector<bool> reference = Reference(view);
    view->Refilter();
    Settle(view);
    EXPECT_EQ(Shown(view), reference);

    // Stopped midway (as before the file goes): nothing more changes.
    view->SetDefaultRowHeights();
    HideTexts(view->Filter().Settings());
    view->Refilter();
    view->StopRepaintTimer();
    EXPECT_FALSE(view->IsFiltering());
    const std::vector<int> frozen = Heights(view);
    for (int i = 0; i < 20; ++i)
        qx::testkit::Pump();
    EXPECT_EQ(Heights(view), frozen);
}

// Stopped from the link's thread (its file is about to go): no pass starts
// until the table is reset; a refilter meanwhile judges the rows here.
TEST_F(TableFilterTest, AStopFromAnotherThreadHoldsOffPassesUntilTheReset) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenFiltering(30000);
    ASSERT_NE(view, nullptr);
    Settle(view);
    std::thread([view] { view->StopRepaintTimer(); }).join();
    HideNetworkSide(view->Filter().Settings());
    const std::vector<bool> reference = Reference(view);
    view->Refilter();
    EXPECT_FALSE(view->IsFiltering());
    EXPECT_EQ(Shown(view), reference);
}

TEST_F(TableFilterTest, ClosingTheWindowDuringAPassJoinsTheWorker) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenFiltering(30000);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsFiltering());
    doc_->OnCloseDocument();
    for (int i = 0; i < 10; ++i)
        qx::testkit::Pump();
    EXPECT_TRUE(app_->TraceDocuments().empty());
}

TEST_F(TableFilterTest, FindFilteredRowStopsAtTheFirstRowThePassAccepts) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(40));
    ASSERT_NE(view, nullptr);
    HideTexts(view->Filter().Settings());
    view->Filter().Settings().testerPass = 1;
    view->Filter().Settings().userToNetPass = view->Filter().Settings().netToUserPass = 0;
    view->Filter().Settings().sarnicStartPass = view->Filter().Settings().sarnicResultPass = 0;
    view->Filter().Settings().sarnicStopPass = 0;
    // Shown now: text (index 4 mod 8), layer 1 on and off (3, 6).
    int row = 1;
    EXPECT_TRUE(view->FindFilteredRow(&row, -1, -1, TRUE));
    EXPECT_EQ(row, 4);
    EXPECT_EQ(view->GetFocusCell().row, 4);
    row = 12;
    EXPECT_TRUE(view->FindFilteredRow(&row, -1, -1, FALSE));
    EXPECT_EQ(row, 12);
    row = 13;
    EXPECT_TRUE(view->FindFilteredRow(&row, -1, -1, FALSE));
    EXPECT_EQ(row, 13);
    row = 10;
    EXPECT_TRUE(view->FindFilteredRow(&row, -1, -1, FALSE));
    EXPECT_EQ(row, 7);
    row = 40;
    EXPECT_FALSE(view->FindFilteredRow(&row, -1, -1, TRUE)) << "row 40 is a BERT record";
    // The bounds end the walk.
    row = 6;
    EXPECT_FALSE(view->FindFilteredRow(&row, 6, -1, FALSE));
    EXPECT_EQ(row, 6) << "left as it was";
    row = 32;
    EXPECT_FALSE(view->FindFilteredRow(&row, -1, 35, TRUE));
}

} // namespace
} // namespace traceview_filter_test

namespace traceview_walk_test {
namespace {

using namespace traceview_test;

// Counts the graph records it is handed.
class CountingGraphFeed : public CTraceGraphFeed {
public:
    BOOL OnTraceRecord(int nRecord, CTraceMDIDoc*) override {
        records.push_back(nRecord);
        return TRUE;
    }
    void Restart(CTraceMDIDoc*, CTraceMDIView*, CTraceRichEditView*) override { ++restarts; }
    std::vector<int> records;
    int restarts = 0;
};

class TableWalkTest : public TraceViewFixture {
protected:
    void TearDown() override {
        SetTraceGraphFeed(nullptr);
        TraceViewFixture::TearDown();
    }
};

TEST_F(TableWalkTest, FittingRowsToTextOnTheWorkerEqualsFittingThemHere) {
    ASSERT_TRUE(Start());
    CTraceMDIView* view = OpenTrace(MixedRecords(6000));
    ASSERT_NE(view, nullptr);
    view->FitRowsToText();
    const std::vector<int> reference = Heights(view);
    ASSERT_NE(std::count(reference.begin(), reference.end(), view->GetDefaultRowHeight()),
              (long)reference.size())
        << "some rows have more than one line";
    view->SetDefaultRowHeights();
    view->SetFilterMode(0);
    view->SendMessage(WM_COMMAND, ID_ROWS_FIT_TEXT);
    EXPECT_FALSE(view->Filter().IsActive()) << "the command switches the filter off";
    ASSERT_TRUE(qx::testkit::RunUntil([&] { return !view->IsFittingRows(); }, 20000));
    EXPECT_EQ(Heights(view), reference);
    // All rows back to one line.
    view->SendMessage(WM_COMMAND, ID_ALL_ROWS_DEFAULT);
    EXPECT_EQ(Heights(view), std::vector<int>(6000, view->GetDefaultRowHeight()));
}

TEST_F(TableWalkTest, AFullBuildFeedsTheGraphRecordsFromTheWorker) {
    ASSERT_TRUE(Start());
    CountingGraphFeed feed;
    SetTraceGraphFeed(&feed);
    CTraceMDIView* view = OpenTrace(MixedRecords(5000));
    ASSERT_NE(view, nullptr);
    Frame()->ShowControlBar(&Frame()->GraphBar(), TRUE, FALSE);
    qx::testkit::Pump();
    feed.records.clear();
    view->BuildTable(TRUE, TRUE);
    ASSERT_TRUE(qx::testkit::RunUntil([&] { return !view->IsFeedingGraphs(); }, 20000));
    std::vector<int> want;
    for (int i = 7; i < 5000; i += 8)
        want.push_back(i); // the BERT records
    EXPECT_EQ(feed.records, want);
    // A reset empties the table and restarts the graphs.
    const int restarts = feed.restarts;
    view->ResetContents();
    EXPECT_EQ(feed.restarts, restarts + 1);
    EXPECT_EQ(view->GetRowCount(), 1);
}

} // namespace
} // namespace traceview_walk_test
