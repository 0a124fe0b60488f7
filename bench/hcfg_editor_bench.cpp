// Configuration editor benchmark, headless: hcfg.so bound by name and run
// on a 2,500-block configuration file as the transfer library runs it
// (create, modal run, destroy; the live configuration handed over by the
// reread callback inside the run). Measures HcfgDoModal to the first idle
// turn of the editor's modal loop, and one step of a split-bar drag
// (button down on the bar, move, button up: the panes laid out again and
// both repainted). Prints the median of 20 runs of each.
//
// Then the largest IPTV pages, each beside a plain grid fill of its rows:
// the 0x137 channel list (250 channels, 1,001 rows), whose every edit
// rewrites its 250 port cells and stores the block, and the 0xdb scan
// profile over a 250-channel list (250 selection rows of 251 options),
// whose edit of a selection row runs the ranked-list steps.
#include "bench_args.h"
#include "bench_timing.h"
#include "hcfg_config_builder.h"
#include "hcfg_large_config.h"
#include "hcfg_page_timing.h"
#include "hcfghost.h"
#include "iptvpages.h"

#include "testkit/testkit.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRuns = 20;
constexpr int kTree = 1000, kPlaceHolder = 1009;

double Ms(bench::Clock::time_point from, bench::Clock::time_point to) {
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

// The 0x137 list: 250 channels "Channel n", every port 0.
std::vector<BYTE> LargestChannelList() {
    return hcfg_page_timing::Block(0x137, 4 + 250 * 35, [](std::vector<BYTE>& b) {
        for (size_t n = 0; n < 250; ++n) {
            const size_t at = 4 + 35 * n;
            b[at + 3] = 239;
            const std::string name = "Channel " + std::to_string(n + 1);
            std::fill(b.begin() + long(at + 10), b.begin() + long(at + 34), BYTE(' '));
            std::copy(name.begin(), name.end(), b.begin() + long(at + 10));
        }
    });
}

// The 0xdb profile with every slot k holding channel k.
std::vector<BYTE> FullScanProfile() {
    return hcfg_page_timing::Block(0xdb, 532, [](std::vector<BYTE>& b) {
        b[5] = 2;
        b[6] = 10;
        for (size_t k = 0; k < 250; ++k) {
            b[7 + 2 * k] = BYTE(k);
            b[8 + 2 * k] = 1;
        }
    });
}

// The configuration the scan profile reads: a 0xd8 list of 250 channels.
bool ChannelConfiguration(CHxcfgConfigWrap& config) {
    std::vector<BYTE> list;
    for (int n = 1; n <= 250; ++n) {
        std::string name = "Ch " + std::to_string(n);
        name.resize(15, ' ');
        list.insert(list.end(), {1, 0, 0, 239, 0x88, 0x13});
        list.insert(list.end(), name.begin(), name.end());
    }
    HcfgConfigBuilder b;
    b.Block(0xd8, std::vector<BYTE>(list.begin() + 1, list.end()), list.front());
    return b.Build(config);
}

// The IPTV page cases, each with an edit target of 100 ms.
void MeasureIptvPages() {
    CWnd frame;
    frame.CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                   nullptr);
    // A name edited: every port cell rewritten, the block stored.
    hcfg_page_timing::Measure<CIptvChannels4>(frame, "IPTV channel list 0x137", LargestChannelList(), 4,
                                              u"Renamed", nullptr, 100);
    // Row 5 given row 3's channel: the repeat and every row behind it become "-".
    CHxcfgConfigWrap config;
    if (ChannelConfiguration(config))
        hcfg_page_timing::Measure<CIpTvScanProfile4>(frame, "IPTV scan profile 0xdb", FullScanProfile(), 5,
                                                     u"Ch 1", &config, 100);
    frame.DestroyWindow();
}

} // namespace

const char kUsage[] = "usage: hcfg_editor_bench\n"
                      "The configuration editor run on a 2,500-block configuration, a split-bar drag, and\n"
                      "the largest IPTV pages, headless (medians of 20).\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    char registry[] = "/tmp/hcfg-editor-bench-XXXXXX";
    if (!mkdtemp(registry)) return 1;
    setenv("QX_REGISTRY_DIR", registry, 1);
    const std::filesystem::path file = std::filesystem::path(registry) / "large.hcn";
    if (!hcfg_bench::LargeConfiguration().SaveAs(CString(file.u16string().c_str()))) return 1;

    CHcfgHost host;
    if (!host.m_Editor.Load()) {
        std::fprintf(stderr, "hcfg.so not found\n");
        return 1;
    }
    std::vector<double> toIdle, drag;
    int roots = 0, moved = 0;
    for (int run = 0; run < kRuns; ++run) {
        bench::Clock::time_point start;
        qx::testkit::OnNextModal([&](HWND dlg) {
            toIdle.push_back(Ms(start, bench::Clock::now()));
            roots = (int)::SendMessageW(::GetDlgItem(dlg, kTree), TVM_GETCOUNT, 0, 0);
            const POINT bar = BarPoint(dlg);
            const auto t0 = bench::Clock::now();
            DragStep(dlg, bar, bar.x + (run % 2 ? -40 : 40));
            drag.push_back(Ms(t0, bench::Clock::now()));
            moved += BarPoint(dlg).x != bar.x;
            ::PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        });
        start = bench::Clock::now();
        if (host.Edit(CString(file.u16string().c_str())) < 0) return 1;
    }
    std::printf("configuration: 2,500 blocks, %d tree items\n", roots);
    std::printf("HcfgDoModal to first idle:  %8.3f ms (target 300 ms)\n", bench::Median(toIdle));
    std::printf("split-bar drag step:        %8.3f ms (target 16 ms; the bar moved in %d of %d)\n",
                bench::Median(drag), moved, kRuns);
    MeasureIptvPages();
    std::filesystem::remove_all(registry);
    return 0;
}
