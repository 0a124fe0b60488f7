// Grid benchmark: a 100,000 x 10 grid filled, painted, scrolled to the end
// and back and sorted; a virtual grid of 1,000,000 rows painted and jumped
// to its last row; the heights of 100,000 and 1,000,000 rows set one by one
// with drawing on. Prints the time of each step.
#include "bench_args.h"
#include "GridCtrl.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so a change of the system time during a step cannot distort it.
double Ms(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Answers the virtual grid and counts what it is asked.
class CHost : public CWnd {
public:
    // Counts every request, repeats included, while rows keeps each row number once and in order;
    // main clears both before the jump.
    long requests = 0;
    std::set<int> rows;

protected:
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        auto* hdr = (NMHDR*)lParam;
        // The code is checked before the cast to GV_DISPINFO, as other notifications arrive here
        // with other structures behind lParam. They are answered as handled with result 0.
        if (hdr->code == GVN_GETDISPINFO) {
            auto* di = (GV_DISPINFO*)lParam;
            ++requests;
            rows.insert(di->item.row);
            di->item.strText.Format(u"%d:%d", di->item.row, di->item.col);
        }
        *pResult = 0;
        return TRUE;
    }
};

// UpdateWindow paints at once, so callers can time the paint by the return of this function.
void Paint(CGridCtrl& grid) {
    grid.Invalidate();
    grid.UpdateWindow();
}

// Sets the height of each of nRows rows one by one with drawing on, as a
// page that sizes its rows to their contents does; the milliseconds taken.
double SetRowHeights(CWnd& host, int nRows) {
    CGridCtrl grid;
    grid.Create(CRect(0, 0, 1024, 768), &host, 3);
    grid.SetRowCount(nRows);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    Paint(grid);
    auto t0 = Clock::now();
    // Heights cycle from 16 to 24, so neighbouring rows differ. The paints before and after the
    // loop stay out of the time.
    for (int r = 0; r < nRows; ++r)
        grid.SetRowHeight(r, 16 + r % 9);
    double ms = Ms(t0);
    Paint(grid);
    // Frees the child id 3 under the host for the next call.
    grid.DestroyWindow();
    return ms;
}

} // namespace

const char kUsage[] = "usage: grid_bench\n"
                      "A 100,000 x 10 grid filled, painted, scrolled and sorted, and a virtual grid of\n"
                      "1,000,000 rows painted, headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    // The final 0 keeps a QX_DISPLAY already set by the caller. It has to come before the first
    // window is created.
    setenv("QX_DISPLAY", "headless", 0);
    CHost host;
    host.CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                  nullptr);

    {
        CGridCtrl grid;
        grid.Create(CRect(0, 0, 1024, 768), &host, 1);
        auto t0 = Clock::now();
        // Keeps the million SetItemText calls below from drawing; turning it on again is part of
        // the fill time.
        grid.SetRedraw(FALSE);
        // One fixed row and 100,000 data rows.
        grid.SetRowCount(100001);
        grid.SetColumnCount(10);
        grid.SetFixedRowCount(1);
        CString s;
        for (int r = 0; r <= 100000; ++r)
            for (int c = 0; c < 10; ++c) {
                // Scattered numbers, so the sorts have real work: row 200 of column 0 gets
                // 1,583,800 % 1,000,003 = 583,797. No number repeats within a column, and the
                // largest sum, 792,842,561, still fits an int.
                s.Format(u"%d", (r * 7919 + c * 104729) % 1000003);
                grid.SetItemText(r, c, s);
            }
        grid.SetRedraw(TRUE, TRUE);
        std::printf("fill 100,000 x 10:              %8.1f ms\n", Ms(t0));

        t0 = Clock::now();
        Paint(grid);
        std::printf("first paint:                    %8.2f ms\n", Ms(t0));
        const int n = 50;
        t0 = Clock::now();
        for (int i = 0; i < n; ++i)
            Paint(grid);
        std::printf("one screen repaint (mean of %d): %8.2f ms\n", n, Ms(t0) / n);

        t0 = Clock::now();
        grid.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        // Paints the end position before the jump back; otherwise both scrolls could end in a
        // single paint.
        grid.UpdateWindow();
        grid.SendMessage(WM_VSCROLL, SB_TOP, 0);
        grid.UpdateWindow();
        std::printf("scroll to end and back:         %8.2f ms\n", Ms(t0));

        t0 = Clock::now();
        // Starts from the top, where the scroll step before left the grid.
        for (int i = 0; i < 100; ++i) {
            grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
            grid.UpdateWindow();
        }
        std::printf("page down (mean of 100):        %8.2f ms\n", Ms(t0) / 100);

        t0 = Clock::now();
        grid.SortItems(CGridCtrl::pfnCellNumericCompare, 3, TRUE);
        Paint(grid);
        std::printf("sort 100,000 rows by number:    %8.1f ms\n", Ms(t0));
        t0 = Clock::now();
        // Starts from the order the numeric sort left, not from the filled order. As text, "1000"
        // comes before "999".
        grid.SortTextItems(5, FALSE);
        Paint(grid);
        std::printf("sort 100,000 rows by text:      %8.1f ms\n", Ms(t0));
        grid.DestroyWindow();
    }
    {
        CGridCtrl grid;
        grid.Create(CRect(0, 0, 1024, 768), &host, 2);
        auto t0 = Clock::now();
        // There is no fill loop for this grid: its texts come from the host's OnNotify when cells
        // are needed.
        grid.SetVirtualMode(TRUE);
        grid.SetRowCount(1000000);
        grid.SetColumnCount(10);
        grid.SetFixedRowCount(1);
        Paint(grid);
        std::printf("virtual 1,000,000 rows, first screen: %8.2f ms (%ld requests)\n", Ms(t0), host.requests);
        // Drops the first screen's requests, so the next line reports only what the jump asked
        // for.
        host.requests = 0;
        host.rows.clear();
        t0 = Clock::now();
        grid.SetFocusCell(999999, 0);
        grid.EnsureVisible(999999, 0);
        grid.UpdateWindow();
        // rows.count(0) is 1 if the fixed row 0 was asked for and 0 if not, so the start of the
        // range skips the header: rows 0, 999,970 to 999,999 would print as 999970..999999. With
        // no requests both ends print as -1.
        std::printf("virtual jump to the last row:         %8.2f ms (%ld requests, rows %d..%d)\n", Ms(t0),
                    host.requests, host.rows.empty() ? -1 : *std::next(host.rows.begin(), host.rows.count(0)),
                    host.rows.empty() ? -1 : *host.rows.rbegin());
        grid.DestroyWindow();
    }
    {
        double small = SetRowHeights(host, 100000), large = SetRowHeights(host, 1000000);
        // Milliseconds * 1,000 / 100,000 rows is ms / 100, so 25 ms are 0.250 us a row; for a
        // million rows the divisor is 1,000.
        std::printf("set 100,000 row heights one by one:   %8.1f ms (%.3f us each)\n", small, small / 100);
        std::printf("set 1,000,000 row heights one by one: %8.1f ms (%.3f us each)\n", large, large / 1000);
        // Near 10 means a constant cost per row; a cost that grows with the row count would push
        // it towards 100.
        std::printf("10x the rows took %.1fx the time\n", large / small);
    }
    host.DestroyWindow();
    return 0;
}
