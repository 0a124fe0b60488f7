// Transfer window benchmark: a folder of 10,000 configuration files listed
// in the file grid with their times and its first screen painted, against a
// plain scan of the same files with stat (bound: 3 times the scan); and the
// selection tree of a 3,000-block configuration built and marked from a
// 300-record map (bound: 200 ms). Prints the figures and whether they keep
// their bounds; the exit code is 1 when one does not.
#include "bench_args.h"
#include "bench_timing.h"
#include "filestogrid.h"
#include "selectiontree.h"

#include "hxcfgconfigwrap.h"

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double Ms(bench::Clock::time_point t0) {
    return bench::Ms(bench::Clock::now() - t0);
}

// Builds a block of size bytes: a little-endian length that counts the whole block, then id,
// instance and sub, then a filler of id + instance. Block(0xa5, 3, 40, 0x1c) starts 28 00 a5 00 03
// 1c 00 and goes on with a8. The header takes seven bytes, so size must be at least 7.
std::vector<BYTE> Block(WORD id, BYTE instance, size_t size, WORD sub = 0) {
    std::vector<BYTE> block(size, BYTE(id + instance));
    block[0] = BYTE(size);
    block[1] = BYTE(size >> 8);
    block[2] = BYTE(id);
    block[3] = BYTE(id >> 8);
    block[4] = instance;
    block[5] = BYTE(sub);
    block[6] = BYTE(sub >> 8);
    return block;
}

// The folder's files listed with stat, as the least any listing does.
double PlainScan(const std::string& folder, size_t& files) {
    const auto t0 = bench::Clock::now();
    files = 0;
    DIR* dir = opendir(folder.c_str());
    // A folder that cannot be opened gives a null dir, which ends the loop at once with files at
    // 0.
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
        const std::string name = entry->d_name;
        // The length test comes first because size() - 4 would wrap around for a shorter name and
        // compare would throw.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".hcn") != 0) continue;
        struct stat st {};
        if (stat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) ++files;
    }
    if (dir) closedir(dir);
    return Ms(t0);
}

// Returns true when the time bound is kept and the grid has as many rows as the stat scan counted
// files, so a listing that is fast because it drops files still fails.
bool FileGrid(CWnd& host) {
    // mkdtemp writes the chosen name over the six X, so this has to be a writable array.
    char tmpl[] = "/tmp/transfer_ui_bench_XXXXXX";
    if (!mkdtemp(tmpl)) return false;
    const std::string folder = tmpl;
    CHxcfgConfigWrap file;
    const std::vector<BYTE> block = Block(1, 0, 40);
    file.AddRecords(block.data(), 1);
    const std::vector<BYTE> image = file.BuildFileImage();
    // One image serves for all the files; the names run from _0000 to _9999, so none overwrites
    // another.
    for (int i = 0; i < 10000; ++i) {
        char name[64];
        snprintf(name, sizeof name, "/H-V210-3.05.02_%.4d.hcn", i);
        if (FILE* out = fopen((folder + name).c_str(), "wb")) {
            fwrite(image.data(), 1, image.size(), out);
            fclose(out);
        }
    }
    size_t files = 0;
    double scan = PlainScan(folder, files);
    // PlainScan resets files at its start, so the second run does not double the count.
    scan = std::min(scan, PlainScan(folder, files)); // the better of two, caches warm

    CFilesToGrid grid;
    grid.Create(CRect(0, 0, 560, 400), &host, 1252);
    grid.InitGrid();
    const CString wide = std::filesystem::path(folder + "/").u16string().c_str();
    double list = 1e9;
    for (int round = 0; round < 2; ++round) {
        const auto t0 = bench::Clock::now();
        grid.ListFiles(wide, u"*.hcn", CString());
        const double listed = Ms(t0);
        // UpdateWindow paints at once what Invalidate marked, which brings the first screen inside
        // the timing. The painted figure counts from t0 and so includes the listing.
        grid.Invalidate();
        grid.UpdateWindow();
        list = std::min(list, Ms(t0));
        printf("  listed %.1f ms, painted %.1f ms\n", listed, Ms(t0));
    }
    {
        // A breakdown for the printout that takes no part in the bound; the share of the time
        // texts is the total since t0 less the search.
        std::vector<CString> paths, names;
        std::vector<FILETIME> times;
        const auto t0 = bench::Clock::now();
        grid.ScanFiles(wide, u"*.hcn", paths, names, &times);
        const double scanned = Ms(t0);
        for (const FILETIME& time : times)
            CFilesToGrid::FormatFileTime(time);
        printf("  of which the folder search %.1f ms, the time texts %.1f ms\n", scanned, Ms(t0) - scanned);
    }
    // One row of the grid is not a file and is taken off before the comparison with files.
    const int rows = grid.GetRowCount() - 1;
    grid.DestroyWindow();
    std::filesystem::remove_all(folder);
    const bool ok = list <= 3 * scan && rows == int(files);
    printf("file grid: %d files listed and painted in %.1f ms; stat scan of %zu files %.1f ms; ratio %.2f "
           "(bound 3) %s\n",
           rows, list, files, scan, scan > 0 ? list / scan : 0.0, ok ? "ok" : "OVER");
    return ok;
}

bool SelectionTree(CWnd& host) {
    // 3,000 blocks of every kind of place: main groups, xDSL profiles with
    // sub-groups, VoIP profiles, named profiles, unknown ids.
    CHxcfgConfigWrap config;
    config.SetPath(u"C:\\Cfg\\bench.hcn");
    const WORD plain[] = {0x01, 0x02, 0x61, 0x62, 0x81, 0xc1, 0xe2, 0xea, 0x130, 0x999};
    int made = 0;
    for (int i = 0; made < 3000; ++i) {
        std::vector<BYTE> block;
        switch (i % 5) {
        case 0:
            // Instance and sub-block id run with different periods: i = 40 gives instance 8 and
            // sub-block 41. The pairs come round again at i = 1760, which both 32 and 176 divide.
            block = Block(0xa5, BYTE(i % 32), 40, WORD(1 + i % 0xb0));
            break;
        case 1:
            block = Block(0xa0, BYTE(i % 10), 40, WORD(1 + i % 0x3e));
            break;
        case 2:
            block = Block(0xf8, BYTE(i % 40), 100);
            break;
        default:
            block = Block(plain[i % 10], BYTE(i % 7), 20);
            break;
        }
        config.AddRecords(block.data(), 1);
        ++made;
    }
    CHxcfgSelection map;
    map.SetText("-");
    const BYTE* block = nullptr;
    // NextRecord(nullptr) yields the first record and the inner loop steps nine further, so the
    // map takes records 9, 19, 29 and so on, counted from 0; of 3,000 records the 300th pick is
    // number 2999.
    for (int i = 0; i < 300 && (block = config.NextRecord(block)) != nullptr; ++i) {
        for (int skip = 0; skip < 9 && block; ++skip)
            block = config.NextRecord(block);
        if (!block) break;
        const std::array<BYTE, 8> record = MapRecordOf(block, size_t(block[0] | block[1] << 8));
        map.AddRecords(record.data(), 1);
    }
    CTreeCtrl tree;
    tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_CHECKBOXES, CRect(0, 0, 400, 600),
                &host, 1415);
    CSelectionTree builder(tree);
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const auto t0 = bench::Clock::now();
        // Rounds after the first build into a tree that already holds items; the best of the three
        // is held to the bound.
        builder.Build(config, map);
        const double built = Ms(t0);
        builder.MarkFromMap(config, map);
        best = std::min(best, Ms(t0));
        printf("  build %.1f ms, build and mark %.1f ms\n", built, Ms(t0));
    }
    const UINT items = tree.GetCount();
    tree.DestroyWindow();
    const bool ok = best < 200;
    printf("selection tree: %d blocks, %d map records, %u items built and marked in %.1f ms (bound 200) %s\n",
           config.GetRecordCount(), map.GetRecordCount(), items, best, ok ? "ok" : "OVER");
    return ok;
}

} // namespace

const char kUsage[] = "usage: transfer_ui_bench\n"
                      "A folder of 10,000 configuration files listed in the transfer window's grid, and a\n"
                      "selection tree of 3,000 blocks built; status 1 when a bound is missed.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    // The last argument 0 keeps a QX_DISPLAY that the caller has set.
    setenv("QX_DISPLAY", "headless", 0);
    CWnd host;
    // The host must be visible, or UpdateWindow would not paint its children.
    host.CreateEx(0, AfxRegisterWndClass(0), u"bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 700, nullptr,
                  nullptr);
    // Both results are taken before they are combined, so a miss in the grid does not skip the
    // tree.
    const bool grid = FileGrid(host);
    const bool tree = SelectionTree(host);
    host.DestroyWindow();
    return grid && tree ? 0 : 1;
}
