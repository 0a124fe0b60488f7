// Timing of one configuration grid page, headless: the page created on a
// block (and, for pages that read other blocks, a configuration), its full
// fill and one finished edit, each beside a plain grid filled with the
// page's texts. Prints the median of 20 runs of each.
#pragma once

#include "bench_timing.h"
#include "hcfggridbasicdialog.h"
#include "rubricpagecreator.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace hcfg_page_timing {

constexpr int kRuns = 20;

// A block of length bytes with the id, its fields from +4 as fields gives.
inline std::vector<BYTE> Block(WORD id, int length, const std::function<void(std::vector<BYTE>&)>& fields) {
    std::vector<BYTE> b(size_t(length), 0);
    b[0] = BYTE(length);
    b[1] = BYTE(length >> 8);
    b[2] = BYTE(id);
    b[3] = BYTE(id >> 8);
    fields(b);
    return b;
}

// A plain grid beside the page, filled with the page's texts.
inline double PlainFill(CWnd& parent, CGridCtrl& source) {
    CGridCtrl grid;
    grid.Create(CRect(0, 0, 600, 500), &parent, 2000);
    grid.SetColumnCount(2);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    const int rows = source.GetRowCount();
    std::vector<CString> texts;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 2; ++c)
            texts.push_back(source.GetItemText(r, c));
    const double ms = bench::MedianMs(
        [&] {
            grid.SetRowCount(1);
            grid.SetRowCount(rows);
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < 2; ++c)
                    grid.SetItemText(r, c, texts[size_t(2 * r + c)]);
            grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        },
        kRuns);
    grid.DestroyWindow();
    return ms;
}

// The full fill (Transfer FALSE and the paint) and one finished edit (the
// typed text, the page's end of edit, the paint of the visible rows).
template <class TPage>
void Measure(CWnd& frame, const char* what, std::vector<BYTE> block, int editRow, const char16_t* typed,
             CHxcfgConfigWrap* pConfig = nullptr, int editTarget = 50) {
    auto* pBlock = reinterpret_cast<tagSTF_RUBRIC*>(block.data());
    auto* page =
        static_cast<CHcfgGridBasicDialog*>(CreateRubricPage<TPage>(&frame, pBlock, pConfig, nullptr));
    if (!page) {
        std::printf("%s: no page\n", what);
        return;
    }
    page->MoveWindow(0, 0, 600, 500);
    page->ShowWindow(SW_SHOW);
    CGridCtrl& grid = page->m_Grid;
    const double fill = bench::MedianMs(
        [&] {
            page->Transfer(FALSE);
            grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        },
        kRuns);
    grid.EnsureVisible(editRow, 1);
    const double edit = bench::MedianMs(
        [&] {
            grid.SetItemText(editRow, 1, typed);
            page->EndEditCell(editRow, 1);
            grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        },
        kRuns);
    const double plain = PlainFill(frame, grid);
    std::printf("%s, %d rows:\n", what, grid.GetRowCount());
    std::printf("  full fill:        %8.3f ms (target 100 ms; plain grid fill %.3f ms)\n", fill, plain);
    std::printf("  one finished edit: %7.3f ms (target %d ms)\n", edit, editTarget);
    page->DestroyWindow();
}

} // namespace hcfg_page_timing
