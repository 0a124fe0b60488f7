// The result grid in a real window: the current-cell addressing of its
// setters, alignment, column and row sizing, and the window class.
#include "spreadsheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class SpreadSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), u"host", WS_POPUP, 0, 0, 420, 260,
                                  nullptr, nullptr));
    }
    void TearDown() override {
        if (grid.GetSafeHwnd()) grid.DestroyWindow();
        host.DestroyWindow();
    }
    // A grid of 4 rows and 3 columns with one fixed row and one fixed column.
    void MakeGrid(int width = 300) {
        ASSERT_TRUE(grid.Create(CRect(0, 0, width, 200), &host, 100, WS_CHILD | WS_VISIBLE));
        grid.SetRowCount(4);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
    }
    std::vector<std::pair<int, int>> CellsWithBk(COLORREF color) {
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < grid.GetRowCount(); ++r)
            for (int c = 0; c < grid.GetColumnCount(); ++c)
                if (grid.GetItemBkColour(r, c) == color) out.emplace_back(r, c);
        return out;
    }
    CWnd host;
    CSpreadSheet grid;
};

TEST_F(SpreadSheetTest, ConstructionGivesAnEmptyReadOnlyGridWithoutTabOrDrops) {
    EXPECT_EQ(grid.GetRowCount(), 0);
    EXPECT_EQ(grid.GetColumnCount(), 0);
    EXPECT_FALSE(grid.IsEditable());
    EXPECT_FALSE(grid.GetHandleTabKey());
    EXPECT_FALSE(grid.GetDragAndDrop());
    EXPECT_EQ(grid.m_nRow, -1);
    EXPECT_EQ(grid.m_nCol, -1);
}

TEST_F(SpreadSheetTest, SetTextWritesOnlyAValidCurrentCell) {
    MakeGrid();
    grid.SetText(u"lost"); // both -1 after construction
    grid.m_nRow = 2;
    grid.SetText(u"lost"); // column still -1
    grid.m_nCol = 3;
    grid.SetText(u"lost"); // column out of range
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(grid.GetCellText(c, r).IsEmpty()) << r << "," << c;
    grid.m_nCol = 1;
    grid.SetText(u"kept");
    EXPECT_EQ(grid.GetCellText(1, 2), CString(u"kept"));
    EXPECT_TRUE(grid.GetCellText(2, 1).IsEmpty()); // column first, row second
}

TEST_F(SpreadSheetTest, SettersAddressCellRowOrColumnWithoutFixedCells) {
    using Cells = std::vector<std::pair<int, int>>;
    const struct {
        int row, col;
        Cells coloured;
    } cases[] = {
        {2, 1, {{2, 1}}}, {2, -1, {{2, 1}, {2, 2}}}, {-1, 2, {{1, 2}, {2, 2}, {3, 2}}},
        {4, -1, {}},      // row out of range
        {-1, 3, {}},      // column out of range
        {0, 0, {{0, 0}}}, // a fixed cell named by itself is still one cell
    };
    MakeGrid();
    for (const auto& tc : cases) {
        grid.SetRowCount(0); // fresh cells for each case
        grid.SetRowCount(4);
        grid.SetFixedRowCount(1);
        grid.m_nRow = tc.row;
        grid.m_nCol = tc.col;
        grid.SetCellBkColor(kRed);
        EXPECT_EQ(CellsWithBk(kRed), tc.coloured) << tc.row << "," << tc.col;
        grid.SetCellTextColor(kRed);
        grid.SetAlignment(2);
        for (auto [r, c] : tc.coloured) {
            EXPECT_EQ(grid.GetItemFgColour(r, c), kRed);
            EXPECT_EQ(grid.GetItemFormat(r, c), UINT(DT_CENTER));
        }
    }
}

TEST_F(SpreadSheetTest, BothMinusOneChangesTheGridBackgroundAndNoCell) {
    MakeGrid();
    grid.SetCellBkColor(kRed);
    grid.SetCellTextColor(kRed);
    grid.SetAlignment(1);
    EXPECT_EQ(grid.GetGridBkColor(), kRed);
    EXPECT_TRUE(CellsWithBk(kRed).empty());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_NE(grid.GetItemFgColour(r, c), kRed);
            EXPECT_NE(grid.GetItemFormat(r, c), UINT(DT_CENTER));
        }
}

TEST_F(SpreadSheetTest, AlignmentOneAndTwoCentreEverythingElseLeft) {
    MakeGrid();
    grid.m_nRow = 1;
    grid.m_nCol = 1;
    for (auto [align, format] :
         {std::pair{0, DT_LEFT}, {1, DT_CENTER}, {2, DT_CENTER}, {3, DT_LEFT}, {-5, DT_LEFT}}) {
        grid.SetItemFormat(1, 1, DT_RIGHT);
        grid.SetAlignment(align);
        EXPECT_EQ(grid.GetItemFormat(1, 1), UINT(format)) << align;
    }
}

TEST_F(SpreadSheetTest, SetFormatAllAndSetColWidthReachFixedCellsToo) {
    MakeGrid();
    grid.SetFormatAll(DT_RIGHT | DT_SINGLELINE);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid.GetItemFormat(r, c), UINT(DT_RIGHT | DT_SINGLELINE));
    grid.SetColWidth(-1, 33);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid.GetColumnWidth(c), 33);
    grid.SetColWidth(2, 50);
    EXPECT_EQ(grid.GetColumnWidth(1), 33);
    EXPECT_EQ(grid.GetColumnWidth(2), 50);
}

// Texts whose widths the test measures, each column holding its widest
// text with the cell margins either side and the grid line; the client is
// made 7 pixels wider.
TEST_F(SpreadSheetTest, AutoSizeColumnsSharesTheSpareWidthAndGivesTheRestToColumnZero) {
    for (BOOL stretch : {FALSE, TRUE}) {
        MakeGrid(50);
        grid.SetItemText(0, 0, u"Head");
        grid.SetItemText(2, 0, u"a much longer text");
        grid.SetItemText(1, 1, u"mid");
        grid.SetItemText(3, 2, u"x");
        // A cell in a font of its own is measured in it.
        grid.SetItemText(2, 2, u"xx");
        LOGFONTW big{};
        big.lfHeight = -30;
        big.lfWeight = FW_BOLD;
        std::copy_n(u"Arial", 6, big.lfFaceName);
        grid.SetItemFont(2, 2, &big);
        int text[3];
        int total = 0;
        for (int c = 0; c < 3; ++c) {
            text[c] = 0;
            for (int r = 0; r < 4; ++r)
                text[c] = std::max<int>(text[c], grid.GetCellTextExtent(r, c).cx);
            ASSERT_GT(text[c], 0);
            text[c] += 2 * int(grid.GetDefaultCell(FALSE, FALSE)->GetMargin()) +
                       ((grid.GetGridLines() & GVL_VERT) ? 1 : 0);
            total += text[c];
        }
        CRect client, window;
        grid.GetClientRect(&client);
        grid.GetWindowRect(&window);
        grid.MoveWindow(0, 0, total + 7 + window.Width() - client.Width(), 200);
        grid.AutoSizeColumns(stretch);
        const int grow[2][3] = {{1, 0, 0}, {3, 2, 2}};
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(grid.GetColumnWidth(c), text[c] + grow[stretch][c]) << stretch << c;
        EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 1));
        grid.DestroyWindow();
    }
}

TEST_F(SpreadSheetTest, AutoSizeColumnsMakesAnEmptyColumnTenWideAndNeedsAColumn) {
    MakeGrid(20);
    grid.SetItemText(1, 0, u"text");
    grid.AutoSizeColumns(TRUE);
    EXPECT_EQ(grid.GetColumnWidth(1), 10);
    EXPECT_EQ(grid.GetColumnWidth(2), 10);
    grid.SetColumnCount(0);
    grid.AutoSizeColumns(TRUE); // nothing to size, nothing to fail
    EXPECT_EQ(grid.GetColumnCount(), 0);
}

// A column narrower than its text (margins and grid line counted) grows by
// what the last columns have beyond their own texts, as far as the grid's
// window has no room left; the grid stays as wide as its window.
TEST_F(SpreadSheetTest, FitColumnsToTextsWidensCutColumnsFromTheRoomOfOthers) {
    const struct {
        const char* name;
        int spare[3]; // each column's width less its text's
        int cut;      // what column 0 lacks afterwards
    } cases[] = {
        {"room in the last column", {-30, 0, 40}, 0},
        {"room in the middle and the last column", {-30, 20, 15}, 0},
        {"too little room", {-30, 0, 10}, 20},
        {"nothing cut", {0, 5, 5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeGrid(300);
        grid.SetItemText(0, 0, u"Down / Near end:");
        grid.SetItemText(2, 0, u"00.00.00  00:00:00:000");
        grid.SetItemText(1, 1, u"U->N");
        grid.SetItemText(1, 2, u"Response: 200  [OK]");
        const int margins = 2 * int(grid.GetDefaultCell(FALSE, FALSE)->GetMargin()) +
                            ((grid.GetGridLines() & GVL_VERT) ? 1 : 0);
        int need[3] = {}, total = 0;
        for (int col = 0; col < 3; ++col) {
            for (int r = 0; r < 4; ++r)
                need[col] = std::max<int>(need[col], grid.GetCellTextExtent(r, col).cx + margins);
            grid.SetColWidth(col, need[col] + c.spare[col]);
            total += need[col] + c.spare[col];
        }
        // The window's client area as wide as the columns.
        CRect client, window;
        grid.GetClientRect(&client);
        grid.GetWindowRect(&window);
        grid.MoveWindow(0, 0, total + window.Width() - client.Width(), 200);
        grid.FitColumnsToTexts();
        EXPECT_EQ(grid.GetColumnWidth(0), need[0] - c.cut);
        int after = grid.GetColumnWidth(0);
        for (int col = 1; col < 3; ++col) {
            EXPECT_GE(grid.GetColumnWidth(col), need[col]) << col;
            after += grid.GetColumnWidth(col);
        }
        EXPECT_EQ(after, total) << "the grid's width";
        grid.DestroyWindow();
    }
}

// A grid within its window fits its columns when its texts or its window
// change; a column the user narrows keeps its width over any paint.
TEST_F(SpreadSheetTest, AColumnTheUserNarrowsStaysUntilTheTextsOrTheWindowChange) {
    MakeGrid(300);
    host.ShowWindow(SW_SHOWNA);
    grid.SetItemText(1, 1, u"U->N");
    grid.SetItemText(1, 2, u"Response: 200  [OK]");
    for (int col = 0; col < 3; ++col)
        grid.SetColWidth(col, 60);
    auto paint = [&] { grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
    paint();
    const int fitted = grid.GetColumnWidth(2);
    ASSERT_GT(fitted, 60) << "the cut column was not fitted";
    const struct {
        const char* name;
        std::function<void()> change;
        bool refits;
    } steps[] = {
        {"a paint", [] {}, false},
        {"a click elsewhere", [&] { grid.SetFocusCell(1, 1); }, false},
        {"new texts", [&] { grid.SetItemText(2, 2, u"Response: 404  [Not Found]"); }, true},
        {"a wider window", [&] { grid.MoveWindow(0, 0, 380, 200); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        grid.SetColumnWidth(2, 40); // as the user's drag of the column's edge leaves it
        step.change();
        paint();
        if (step.refits)
            EXPECT_GE(grid.GetColumnWidth(2), fitted);
        else
            EXPECT_EQ(grid.GetColumnWidth(2), 40);
    }
}

TEST_F(SpreadSheetTest, SetRowHeightsTakesTheTextHeightOfTheFirstCellForZeroOrLess) {
    MakeGrid();
    grid.SetItemText(0, 0, u"Ag");
    const int textHeight = grid.GetCellTextExtent(0, 0).cy;
    ASSERT_GT(textHeight, 0);
    for (auto [asked, expected] : {std::pair{22, 22}, {0, textHeight}, {-4, textHeight}}) {
        EXPECT_TRUE(grid.SetRowHeights(asked));
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(grid.GetRowHeight(r), expected) << asked;
    }
}

TEST(SpreadSheetClass, RegisterGridClassFindsTheLayersClass) {
    HINSTANCE module = AfxGetInstanceHandle();
    EXPECT_TRUE(RegisterGridClass(module));
    WNDCLASSW info{};
    ASSERT_TRUE(::GetClassInfoW(module, u"MFCGridCtrl", &info));
    EXPECT_EQ(info.style, UINT(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_TRUE(RegisterGridClass(module)); // a second call finds it again
}

} // namespace
