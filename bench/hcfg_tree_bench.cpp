// Configuration tree benchmark, headless: a 2,500-block configuration (32
// access profiles and the VoIP, virtual-line and RFC 2544 profile kinds, every
// block of a registered type) built into the tree, against a plain walk of
// its records; selecting another block (the shown page saved, labels
// refreshed, the next page made); IsAnyModified over ten such roots. Prints
// the median of 20 runs of each.
#include "bench_args.h"
#include "bench_timing.h"
#include "hcfg_large_config.h"
#include "hcfgtreectrl.h"
#include "rubricregistry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

template <class F> double MedianMs(int runs, F&& f) {
    return bench::MedianMs(f, runs);
}

} // namespace

const char kUsage[] = "usage: hcfg_tree_bench\n"
                      "A 2,500-block configuration built into the editor's tree, a block selected, and\n"
                      "IsAnyModified over ten roots, headless (medians of 20).\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    CWnd frame, pane;
    CHcfgTreeCtrl tree;
    frame.CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                   nullptr);
    tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 700), &frame, 1000);
    pane.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, 305, 0, 690, 700, frame.m_hWnd,
                  nullptr);
    tree.m_pPane = &pane;

    CHxcfgConfigWrap image;
    if (!hcfg_bench::LargeConfiguration().Build(image)) return 1;
    image.m_strName = u"Bench";
    std::printf("configuration: %d records, %u bytes\n", image.GetRecordCount(),
                (unsigned)image.GetBodyLength());

    const double walk = MedianMs(20, [&] {
        volatile unsigned sum = 0;
        for (const BYTE* r = image.NextRecord(nullptr); r; r = image.NextRecord(r))
            sum = sum + r[2];
    });
    const double build = MedianMs(20, [&] { tree.BuildTree(&image, TRUE); });
    std::printf("build 2,500 blocks:        %8.3f ms (plain record walk %.3f ms, %.0fx)\n", build, walk,
                walk > 0 ? build / walk : 0.0);

    // Every block item, to select in turn.
    std::vector<HTREEITEM> blocks;
    for (HTREEITEM item = tree.GetRootItem(); item;) {
        if (dynamic_cast<CHcfgBlockNode*>(tree.NodeOf(item))) blocks.push_back(item);
        HTREEITEM next = tree.GetChildItem(item);
        while (!next && item) {
            next = tree.GetNextSiblingItem(item);
            if (!next) item = tree.GetParentItem(item);
        }
        item = next;
    }
    size_t at = 0;
    const double select = MedianMs(20, [&] { tree.SelectItem(blocks[(at += 97) % blocks.size()]); });
    std::printf("select another block:      %8.3f ms\n", select);

    for (int i = 0; i < 9; ++i)
        tree.BuildTree(&image, FALSE);
    volatile BOOL any = FALSE;
    const double modified = MedianMs(20, [&] { any = tree.IsAnyModified(); });
    std::printf("IsAnyModified, 10 roots:   %8.3f ms\n", modified);
    tree.DestroyWindow();
    frame.DestroyWindow();
    return 0;
}
