// Searching the trace table: forward and backward in cells and in decoded
// texts, the position one step back after a failed search, "Ligne:" with
// "colonne:", a search stopped midway, the filter search without a filter,
// and the history written back.
#include "decode_fixture.h"
#include "decoderesource.h"
#include "recordsearchtarget.h"
#include "regstorage.h"
#include "searchdlg.h"
#include "tablesearch.h"
#include "trace_files.h"

#include "testkit/testkit.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

using namespace decode_fixture;
namespace fs = std::filesystem;
namespace kit = qx::testkit;

namespace trace_search_test {
namespace {

// A table of fixed texts: row r (1..n) has cells {"r", "cell<r>", extra}.
class TableTarget : public CTraceSearchTarget {
public:
    // Creates a real window without showing it, so that Window() returns a valid handle for as
    // long as the target lives.
    explicit TableTarget(int rows) : m_rows(rows) {
        m_hWnd = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    }
    ~TableTarget() override { DestroyWindow(m_hWnd); }
    HWND Window() override { return m_hWnd; }
    // The heading row is included, so the data rows are 1 to m_rows and RowCount() - 1 is the last
    // valid row.
    int RowCount() override { return m_rows + 1; }
    int FixedRowCount() override { return 1; }
    int ColumnCount() override { return 3; }
    CString Heading(int column) override { return column == 0 ? u"Nr" : column == 1 ? u"Name" : u"Info"; }
    void FocusCell(int& row, int& column) override {
        row = focusRow;
        column = focusColumn;
    }
    BOOL HasTraceWindow() override { return TRUE; }
    BOOL IsTraceWindowActive() override { return TRUE; }
    // Each call is counted in rowsMade, which lets a test show that a search read no rows or
    // stopped before the end.
    BOOL RowTexts(int row, std::vector<CString>& cells) override {
        ++rowsMade;
        CString n, name;
        n.Format(u"%d", row);
        name.Format(u"cell%d", row);
        // The count() check comes first because operator[] on the map would insert an empty text
        // for every row asked for.
        cells = {n, name, extra.count(row) ? extra[row] : CString(u"-")};
        return TRUE;
    }
    // Records count from 0 and grid rows from 1, so the text stored under 3 in decodedExtra
    // belongs to row 4.
    BOOL DecodedText(DWORD record, CString& text) override {
        ++decoded;
        text = decodedExtra.count(int(record)) ? decodedExtra[int(record)] : CString(u"plain");
        return TRUE;
    }
    void ShowFound(int row) override { shown.push_back(row); }
    // Notes the request before checking it, so selected also shows a row outside the table, for
    // which the answer is FALSE.
    BOOL SelectRow(int row, int column) override {
        selected = {row, column};
        return row >= 1 && row <= m_rows;
    }
    DWORD FilterActiveWord() override { return 0; }
    void SetFilterActiveWord(DWORD) override {}
    BOOL EditFilter() override { return editorAnswer; }
    BOOL LoadFilter(LPCWSTR) override { return FALSE; }
    BOOL PrepareTextSearch() override { return FALSE; }
    void ReleaseTextSearch() override {}
    // Looks at *row itself first, then walks up or down. With passing = {6, 15}, a start at 1
    // gives 6 and a start at 7 gives 15. Without a hit *row keeps its value. The two bounds are
    // ignored.
    BOOL FindFilteredRow(int* row, int, int, BOOL forward) override {
        ++filterSearches;
        filterStarts.push_back(*row);
        for (int r = *row; r >= 1 && r <= m_rows; r += forward ? 1 : -1)
            if (passing.count(r)) {
                *row = r;
                return TRUE;
            }
        return FALSE;
    }

    BOOL editorAnswer = FALSE;
    std::set<int> passing; // rows the filter lets through
    // Start rows as the caller passed them, noted before the walk overwrites *row, so that a test
    // can check where the dialog resumes.
    std::vector<int> filterStarts;
    std::map<int, CString> extra;        // grid row -> last cell
    std::map<int, CString> decodedExtra; // record -> decoded text
    std::vector<int> shown;
    std::pair<int, int> selected{-1, -1};
    int focusRow = 1, focusColumn = 0;
    int rowsMade = 0, decoded = 0, filterSearches = 0;

private:
    int m_rows;
    HWND m_hWnd;
};

// Runs one search to its end, as the callback never asks for a stop. The caller keeps pos between
// calls, which makes a second call go on from the last match. With column -1 the search is not
// tied to one column.
TableSearchResult Find(TableTarget& t, TraceSearchPosition& pos, const char16_t* text, bool forward,
                       bool cells = true, bool decoded = false, int column = -1) {
    CSearchPattern p;
    p.Set(text, FALSE);
    TableSearchRequest req;
    req.pattern = &p;
    req.forward = forward;
    req.cells = cells;
    req.decoded = decoded;
    req.column = column;
    return FindTextInTable(t, req, pos, [](int) { return true; });
}

TEST(TableSearch, ForwardAndBackwardInCells) {
    TableTarget t(20);
    t.extra = {{5, u"Alpha"}, {12, u"alpha beta"}};
    TraceSearchPosition pos;
    // The pattern was set with FALSE, and "ALPHA" matches "Alpha": case does not count here.
    EXPECT_EQ(Find(t, pos, u"ALPHA", true), TableSearchResult::Found);
    EXPECT_EQ(t.shown.back(), 5);
    EXPECT_EQ(Find(t, pos, u"alpha", true), TableSearchResult::Found);
    EXPECT_EQ(t.shown.back(), 12);
    // The position stays on the matching cell, row 12 and its last column, and the next search
    // starts from there.
    EXPECT_EQ((std::pair{pos.textRow, pos.textColumn}), (std::pair{12, 2}));
    EXPECT_EQ(Find(t, pos, u"alpha", false), TableSearchResult::Found);
    EXPECT_EQ(t.shown.back(), 5) << "backward from the column after the match";
    EXPECT_EQ(Find(t, pos, u"cell12", true, true, false, 1), TableSearchResult::Found);
    EXPECT_EQ(t.shown.back(), 12);
    // The search stands at row 12 and does not wrap round, so the match in row 5 behind it is not
    // reported.
    EXPECT_EQ(Find(t, pos, u"cell5", true, true, false, 1), TableSearchResult::NotFound);
}

TEST(TableSearch, NotFoundLeavesThePositionOneStepBack) {
    TableTarget t(10);
    t.extra = {{10, u"last"}};
    TraceSearchPosition pos;
    // One column: the row moves on; the end leaves the position at the last row.
    EXPECT_EQ(Find(t, pos, u"nothing", true, true, false, 2), TableSearchResult::NotFound);
    EXPECT_EQ(pos.textRow, 10);
    // So the next search looks at the last row again.
    EXPECT_EQ(Find(t, pos, u"last", true, true, false, 2), TableSearchResult::NotFound)
        << "one column moves the row first: 11 is past the end";
    // From 9 the step ahead lands on row 10, which is now looked at and matches.
    pos.textRow = 9;
    EXPECT_EQ(Find(t, pos, u"last", true, true, false, 2), TableSearchResult::Found);
    // Backward to the start: one step back is the first row.
    EXPECT_EQ(Find(t, pos, u"nothing", false, true, false, 2), TableSearchResult::NotFound);
    EXPECT_EQ(pos.textRow, 1);
}

TEST(TableSearch, DecodedTextSkipsTheStartRow) {
    TableTarget t(10);
    t.decodedExtra = {{3, u"SETUP here"}, {6, u"SETUP there"}};
    TraceSearchPosition pos;
    EXPECT_EQ(Find(t, pos, u"setup", true, false, true), TableSearchResult::Found);
    EXPECT_EQ(t.shown.back(), 4) << "record 3 is row 4";
    EXPECT_EQ(Find(t, pos, u"setup", true, false, true), TableSearchResult::Found);
    EXPECT_EQ(t.shown.back(), 7) << "row 4, where the search starts, is not decoded again";
    // The start row is left out going backward as well: from row 7 the match is row 4, not row 7
    // again.
    EXPECT_EQ(Find(t, pos, u"setup", false, false, true), TableSearchResult::Found);
    EXPECT_EQ(t.shown.back(), 4);
}

TEST(TableSearch, StoppedSearchKeepsItsPlace) {
    TableTarget t(1000000);
    TraceSearchPosition pos;
    CSearchPattern p;
    p.Set(u"absent", FALSE);
    TableSearchRequest req;
    req.pattern = &p;
    req.decoded = false;
    int yields = 0, lastShown = -1;
    // The callback gets the row to display and returns whether to go on. The first two calls
    // return true; the third (3 < 3) returns false and ends the search.
    const auto r = FindTextInTable(t, req, pos, [&](int shown) {
        lastShown = shown;
        return ++yields < 3;
    });
    EXPECT_EQ(r, TableSearchResult::Stopped);
    EXPECT_EQ(yields, 3);
    // The position stays in the middle of the table, neither reset to the start nor moved to the
    // end.
    EXPECT_GT(pos.textRow, 1);
    EXPECT_LT(pos.textRow, 1000000);
    // Progress is reported at multiples of 50, not at every row.
    EXPECT_EQ(lastShown % 50, 0);
    EXPECT_LE(lastShown, pos.textRow + 1);
}

// The decoder's own rows and decoded texts of a real trace.
class RecordSearch : public DecoderTest {
protected:
    void SetUp() override {
        DecoderTest::SetUp();
        m_dir = TempFolder("qxsearch");
        m_trace = m_dir / "search.qtf";
        std::vector<trace_files::Rec> recs;
        // i counts records from 0, so the needles at 7 and 21 are expected in grid rows 8 and 22.
        for (int i = 0; i < 30; ++i) {
            const auto r = SetupWithDisplay(i == 7 || i == 21 ? "needle" : "hay");
            // The first 20 bytes of the built message are left out of the record, so
            // SetupWithDisplay must return at least that many.
            recs.push_back({STRACE_DCH_TN, std::vector<BYTE>(r.begin() + 20, r.end()), 0, 0x01000100});
        }
        ASSERT_TRUE(trace_files::Write(m_trace, recs));
    }
    void TearDown() override {
        fs::remove_all(m_dir);
        DecoderTest::TearDown();
    }
    fs::path m_dir, m_trace;
};

TEST_F(RecordSearch, CellsAndDecodedTextsOfATrace) {
    FileSource source(m_trace);
    HWND window =
        CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    CRecordSearchTarget target(m_decoder, source, window);
    target.m_dwDecodeMask = 0x6020C;
    // 30 records and the heading row.
    EXPECT_EQ(target.RowCount(), 31);
    EXPECT_EQ(target.ColumnCount(), 13);
    std::vector<CString> cells;
    ASSERT_TRUE(target.RowTexts(3, cells));
    EXPECT_EQ(cells[0], u"3");
    EXPECT_EQ(cells[1], u"COM1");
    // Passes if any cell of the row names the message, whichever column it stands in.
    EXPECT_TRUE([&] {
        for (const CString& c : cells)
            if (c.Find(u"SETUP") >= 0) return true;
        return false;
    }());

    CSearchPattern p;
    p.Set(u"needle", TRUE);
    TableSearchRequest req;
    req.pattern = &p;
    TraceSearchPosition pos;
    // Cells, decoded texts and column keep the request's defaults; the runs differ in direction
    // and share pos, so each goes on where the last one ended.
    auto run = [&](bool forward) {
        req.forward = forward;
        return FindTextInTable(target, req, pos, [](int) { return true; });
    };
    EXPECT_EQ(run(true), TableSearchResult::Found);
    EXPECT_EQ(target.m_nShown, 8);
    EXPECT_EQ(run(true), TableSearchResult::Found);
    EXPECT_EQ(target.m_nShown, 22);
    EXPECT_EQ(run(true), TableSearchResult::NotFound);
    EXPECT_EQ(pos.textRow, 30);
    // The failed search left the position at row 30, so going backward meets row 22 first, the
    // same match as before.
    EXPECT_EQ(run(false), TableSearchResult::Found);
    EXPECT_EQ(target.m_nShown, 22);
    DestroyWindow(window);
}

// The dialog itself, with a private registry.
class SearchDialog : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = TempFolder("qxsearchdlg");
        // Must be set before m_reg.Open, so that the test works on its own registry folder and not
        // on the user's.
        setenv("QX_REGISTRY_DIR", (m_dir / "reg").c_str(), 1);
        ASSERT_TRUE(m_reg.Open(FALSE, TRUE));
        ASSERT_TRUE(m_dlg.Create(nullptr));
        // The position is shared beyond a single dialog, so one test would otherwise start where
        // the previous one stopped.
        SharedSearchPosition() = TraceSearchPosition{};
    }
    void TearDown() override {
        m_dlg.DestroyWindow();
        // Problems collected by the test kit during the test make it fail here, even if its own
        // checks passed.
        EXPECT_TRUE(kit::TakeProblems().empty());
        unsetenv("QX_REGISTRY_DIR");
        fs::remove_all(m_dir);
    }
    HWND Item(int id) { return ::GetDlgItem(m_dlg.GetSafeHwnd(), id); }
    // SendMessage returns after the button's handler has run, so the results can be checked on the
    // next line.
    void Click(int id) { SendMessageW(Item(id), BM_CLICK, 0, 0); }

    fs::path m_dir;
    // Declared before m_dlg, which holds a pointer to it: members are destroyed in reverse order,
    // so the storage outlives the dialog.
    CRegStorage m_reg;
    CTraceSearch m_dlg{&m_reg};
};

TEST_F(SearchDialog, FilterSearchWithoutAFilterShowsTheMessage) {
    TableTarget t(10);
    ASSERT_TRUE(m_dlg.Open(&t));
    // The search targets cannot be unchecked.
    Click(IDC_SEARCH_TABLE);
    Click(IDC_SEARCH_DECODED);
    EXPECT_EQ(IsDlgButtonChecked(m_dlg.GetSafeHwnd(), IDC_SEARCH_TABLE), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(m_dlg.GetSafeHwnd(), IDC_SEARCH_DECODED), BST_CHECKED);
    Click(IDC_SEARCH_FILTER);
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_SEARCH_TEXT)));
    kit::MessageBoxSeen seen;
    // The answer has to be set up before the click, because the click does not return until the
    // message box is closed.
    kit::AnswerMessageBox(IDOK, &seen);
    Click(IDC_SEARCH_NEXT);
    EXPECT_TRUE(seen.seen);
    EXPECT_NE(seen.text.find(u"You must load at first"), std::u16string::npos);
    EXPECT_EQ(t.filterSearches, 0);
    EXPECT_TRUE(t.shown.empty());
}

TEST_F(SearchDialog, FilterSearchFromTheEditorsFilter) {
    TableTarget t(20);
    t.editorAnswer = TRUE;
    t.passing = {6, 15};
    ASSERT_TRUE(m_dlg.Open(&t));
    Click(IDC_SEARCH_FILTER_NEW);
    EXPECT_EQ(m_dlg.m_strFilterName, u"defined");
    EXPECT_EQ(IsDlgButtonChecked(m_dlg.GetSafeHwnd(), IDC_SEARCH_FILTER), BST_CHECKED);
    Click(IDC_SEARCH_NEXT);
    Click(IDC_SEARCH_NEXT);
    EXPECT_EQ(t.shown, (std::vector<int>{6, 15}));
    // The first search starts at row 1, the second at the row after the match, 6 + 1 = 7.
    EXPECT_EQ(t.filterStarts, (std::vector<int>{1, 7}));
    // Nothing further: message 2030 and the step undone.
    kit::MessageBoxSeen seen;
    kit::AnswerMessageBox(IDOK, &seen);
    Click(IDC_SEARCH_NEXT);
    EXPECT_EQ(seen.text, u"To the defined filter no data record could be found.");
    // The failed search had stepped to 16. With the step undone, going back starts at 14 and finds
    // 6; from 16 it would start at 15 and show that row again.
    EXPECT_EQ(SharedSearchPosition().filterRow, 15);
    Click(IDC_SEARCH_PREVIOUS);
    EXPECT_EQ(t.shown.back(), 6);
}

TEST_F(SearchDialog, RowAndColumnOnlySelect) {
    TableTarget t(10);
    ASSERT_TRUE(m_dlg.Open(&t));
    Click(IDC_SEARCH_ROWS);
    Click(IDC_SEARCH_ONE_COLUMN);
    SetDlgItemTextW(m_dlg.GetSafeHwnd(), IDC_SEARCH_FROM, u"6");
    // CB_SETCURSEL sends no CBN_SELCHANGE to the dialog, so the column has to be read from the box
    // when the search button is pressed.
    SendMessageW(Item(IDC_SEARCH_COLUMN), CB_SETCURSEL, 2, 0);
    Click(IDC_SEARCH_NEXT);
    EXPECT_EQ(t.selected, (std::pair{6, 2}));
    EXPECT_TRUE(t.shown.empty());
    EXPECT_EQ(t.rowsMade, 0) << "nothing is searched";
}

TEST_F(SearchDialog, NotFoundMessageAndHistoryWrittenBack) {
    TableTarget t(30);
    t.extra = {{4, u"found me"}};
    ASSERT_TRUE(m_dlg.Open(&t));
    SetDlgItemTextW(m_dlg.GetSafeHwnd(), IDC_SEARCH_TEXT, u"found");
    Click(IDC_SEARCH_NEXT);
    ASSERT_EQ(t.shown, std::vector<int>{4});
    SetDlgItemTextW(m_dlg.GetSafeHwnd(), IDC_SEARCH_TEXT, u"absent");
    kit::MessageBoxSeen seen;
    kit::AnswerMessageBox(IDOK, &seen);
    Click(IDC_SEARCH_NEXT);
    EXPECT_EQ(seen.text, u"Cannot find the string  'absent'.");
    Click(IDC_SEARCH_CLOSE);
    // Closing hides the window but does not destroy it; TearDown does that.
    EXPECT_FALSE(IsWindowVisible(m_dlg.GetSafeHwnd()));
    CString stored;
    ASSERT_TRUE(m_reg.OpenSubKey(u"Search"));
    EXPECT_TRUE(m_reg.ReadString(u"SearchStr0", stored));
    EXPECT_EQ(stored, u"found");
    EXPECT_FALSE(m_reg.ReadString(u"SearchStr1", stored)) << "a text not found is not kept";

    // A new dialog reads the history back.
    CTraceSearch again(&m_reg);
    ASSERT_TRUE(again.Create(nullptr));
    // The text found last is already in the edit field, before any search in the new dialog.
    EXPECT_EQ(kit::Text(::GetDlgItem(again.GetSafeHwnd(), IDC_SEARCH_TEXT)), u"found");
    again.DestroyWindow();
}

TEST_F(SearchDialog, CloseStopsALongSearch) {
    TableTarget t(1000000);
    ASSERT_TRUE(m_dlg.Open(&t));
    SetDlgItemTextW(m_dlg.GetSafeHwnd(), IDC_SEARCH_TEXT, u"absent");
    // Pressed while the search runs: the slices let the button through.
    PostMessageW(m_dlg.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_SEARCH_CLOSE, BN_CLICKED),
                 (LPARAM)Item(IDC_SEARCH_CLOSE));
    // Close is already waiting in the message queue when the search starts. This call returns once
    // the search has ended, so the checks below see the final state.
    Click(IDC_SEARCH_NEXT);
    EXPECT_FALSE(m_dlg.IsSearching());
    // Fewer rows read than the table has shows that the search was cut short and did not just run
    // out of rows.
    EXPECT_LT(t.rowsMade, 1000000);
    EXPECT_GT(SharedSearchPosition().textRow, 0);
    EXPECT_FALSE(IsWindowVisible(m_dlg.GetSafeHwnd()));
}

} // namespace
} // namespace trace_search_test
