// Every value a result page's grid holds shows whole on screen: every page
// of every family (each record type of each family with a body of a
// pattern, and the fuzz targets' seeds) is shown tab by tab, group page by
// group page, and each grid cell whose text is wider than its column is a
// fault where the grid lies within its window and the window has room for
// every column's widest text, or where no title tip shows it.
#include "result_pages.h"

#include "family_protocols.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace screen_cells_test {
namespace {

using namespace viewerhost;
using family_protocols::Families;
using family_protocols::SeedFamily;
using family_protocols::ForEveryTypeRecord;
using family_protocols::SeedRecords;

std::string Utf8(const CString& text) {
    std::string out;
    for (const char16_t ch : std::u16string(text.GetString()))
        out += ch < 0x80 ? char(ch) : '?';
    return out;
}

// The grids among the window's descendants that show.
void VisibleGrids(HWND parent, std::vector<CSpreadSheet*>& out) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!(::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        if (auto* grid = dynamic_cast<CSpreadSheet*>(CWnd::FromHandlePermanent(child))) out.push_back(grid);
        else VisibleGrids(child, out);
    }
}

// The cells of a shown grid that cut their text (at their column's edge or
// at the grid's), one line each: a fault where the grid lies within its
// window and the window has room for every column's widest text, or where
// no title tip shows the text when the mouse is over the cell.
std::vector<std::string> CutCells(CSpreadSheet& grid) {
    std::vector<std::string> faults;
    const int rows = grid.GetRowCount(), cols = grid.GetColumnCount();
    const int line = (grid.GetGridLines() & GVL_VERT) ? 1 : 0;
    CRect client;
    grid.GetClientRect(&client);
    std::vector<int> need(size_t(std::max(cols, 0)), 0);
    std::vector<std::pair<int, int>> cut;
    // How wide a column can show at most: the client's width less the fixed
    // columns left of it (that stay when the grid scrolls).
    int fixedLeft = 0;
    for (int c = 0; c < cols; fixedLeft += c < grid.GetFixedColumnCount() ? std::max(grid.GetColumnWidth(c), 0) : 0, ++c) {
        if (grid.GetColumnWidth(c) <= 0) continue; // a hidden column
        for (int r = 0; r < rows; ++r) {
            CGridCellBase* cell = grid.GetCell(r, c);
            const CString text = grid.GetItemText(r, c);
            if (!cell || text.IsEmpty() || grid.GetRowHeight(r) <= 0) continue;
            if (cell->GetFormat() & DT_WORDBREAK) continue; // wraps instead
            const int width = int(cell->GetTextExtent(text, nullptr).cx) + 2 * int(cell->GetMargin()) + line;
            need[size_t(c)] = std::max(need[size_t(c)], width);
            const bool byEdge = std::min(width, grid.GetColumnWidth(c)) > client.Width() - fixedLeft;
            if (width > grid.GetColumnWidth(c) || byEdge) cut.emplace_back(r, c);
        }
    }
    if (cut.empty()) return faults;
    long widths = 0, needed = 0;
    for (int c = 0; c < cols; ++c) {
        widths += grid.GetColumnWidth(c);
        needed += need[size_t(c)] > 0 ? need[size_t(c)] : grid.GetColumnWidth(c);
    }
    // A grid that scrolls keeps its page's widths; one within its window
    // has room when every column's widest text fits in the window.
    const bool room = widths <= client.Width() && needed <= client.Width();
    for (const auto& [r, c] : cut) {
        if (!room && GridTipShows(grid, r, c)) continue;
        faults.push_back("grid " + std::to_string(grid.GetDlgCtrlID()) + " cell (" + std::to_string(r) + ", " +
                         std::to_string(c) + ") \"" + Utf8(grid.GetItemText(r, c)) + "\" cut to " +
                         std::to_string(grid.GetColumnWidth(c)) + " pixels" +
                         (room ? " though the grid has room" : " without a title tip"));
    }
    return faults;
}

// The faults of every grid of a shown page.
void CheckPage(CMDlgView* page, const std::string& where) {
    std::vector<CSpreadSheet*> grids;
    VisibleGrids(page->GetSafeHwnd(), grids);
    for (CSpreadSheet* grid : grids) {
        if (!grid->IsWindowVisible()) continue;
        // What the screen shows: the grid as it paints.
        grid->Invalidate();
        grid->UpdateWindow();
        for (const std::string& fault : CutCells(*grid))
            ADD_FAILURE() << where << ": " << fault;
    }
}

class ScreenCells : public ResultPages {
protected:
    void CheckProtocol(int version, const std::vector<Bytes>& records, const std::string& where) {
        ForEveryShownPage(version, records, where, CheckPage);
    }
};

// Each family's record types on their own.
class ScreenCellsOfFamily : public ScreenCells, public testing::WithParamInterface<size_t> {};

TEST_P(ScreenCellsOfFamily, EveryRecordTypeShowsItsCellsWhole) {
    const SeedFamily& family = Families()[GetParam()];
    ForEveryTypeRecord(family, [&](int version, const std::vector<Bytes>& records, const std::string& where) {
        CheckProtocol(version, records, where);
    });
}

INSTANTIATE_TEST_SUITE_P(Families, ScreenCellsOfFamily, testing::Range(size_t(0), Families().size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             const std::string folder = Families()[info.param].folder;
                             return folder.substr(0, folder.find('_'));
                         });

TEST_F(ScreenCells, EveryFamilysSeedsShowTheirCellsWhole) {
    for (const SeedFamily& family : Families())
        for (const auto& [version, records] : SeedRecords(family))
            CheckProtocol(version, records, std::string(family.folder) + " version " + std::to_string(version));
}

} // namespace
} // namespace screen_cells_test
