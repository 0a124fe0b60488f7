// Configuration editor benchmark, headless: hcfg.so bound by name and run
// on a 2,500-block configuration file as the transfer library runs it
// (create, modal run, destroy; the live configuration handed over by the
// reread callback inside the run). Measures HcfgDoModal to the first idle
// turn of the editor's modal loop, and one step of a split-bar drag
// (button down on the bar, move, button up: the panes laid out again and
// both repainted). Prints the median of 20 runs of each.
#include "bench_timing.h"
#include "hcfg_large_config.h"
#include "hcfghost.h"

#include "testkit/testkit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bench::Clock;
using bench::Median;
namespace tk = qx::testkit;
namespace fs = std::filesystem;

constexpr int kRuns = 20;
constexpr int kTree = 1000, kPlaceHolder = 1009;

double Ms(Clock::time_point from, Clock::time_point to) {
    return bench::Ms(to - from);
}

// One drag of the bar between tree and page to x (dialog client coordinates).
void DragStep(HWND dlg, POINT bar, int x) {
    ::SendMessageW(dlg, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bar.x, bar.y));
    ::SendMessageW(dlg, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, bar.y));
    ::SendMessageW(dlg, WM_LBUTTONUP, 0, MAKELPARAM(x, bar.y));
    for (int id : {kTree, kPlaceHolder})
        ::RedrawWindow(::GetDlgItem(dlg, id), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Where the bar is now: just right of the tree, halfway down.
POINT BarPoint(HWND dlg) {
    RECT tree{};
    ::GetWindowRect(::GetDlgItem(dlg, kTree), &tree);
    POINT bar{tree.right + 2, (tree.top + tree.bottom) / 2};
    ::ScreenToClient(dlg, &bar);
    return bar;
}

} // namespace

int main() {
    char registry[] = "/tmp/hcfg-editor-bench-XXXXXX";
    if (!mkdtemp(registry)) return 1;
    setenv("QX_REGISTRY_DIR", registry, 1);
    const fs::path file = fs::path(registry) / "large.hcn";
    if (!hcfg_bench::LargeConfiguration().SaveAs(CString(file.u16string().c_str()))) return 1;

    CHcfgHost host;
    if (!host.m_Editor.Load()) {
        std::fprintf(stderr, "hcfg.so not found\n");
        return 1;
    }
    std::vector<double> toIdle, drag;
    int roots = 0, moved = 0;
    for (int run = 0; run < kRuns; ++run) {
        Clock::time_point start;
        tk::OnNextModal([&](HWND dlg) {
            toIdle.push_back(Ms(start, Clock::now()));
            roots = (int)::SendMessageW(::GetDlgItem(dlg, kTree), TVM_GETCOUNT, 0, 0);
            const POINT bar = BarPoint(dlg);
            const auto t0 = Clock::now();
            DragStep(dlg, bar, bar.x + (run % 2 ? -40 : 40));
            drag.push_back(Ms(t0, Clock::now()));
            moved += BarPoint(dlg).x != bar.x;
            ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        });
        start = Clock::now();
        if (host.Edit(CString(file.u16string().c_str())) < 0) return 1;
    }
    std::printf("configuration: 2,500 blocks, %d tree items\n", roots);
    std::printf("HcfgDoModal to first idle:  %8.3f ms (target 300 ms)\n", Median(toIdle));
    std::printf("split-bar drag step:        %8.3f ms (target 16 ms; the bar moved in %d of %d)\n",
                Median(drag), moved, kRuns);
    fs::remove_all(registry);
    return 0;
}
