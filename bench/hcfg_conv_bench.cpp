// The configuration converter, bound by name from build/bin as the transfer
// binds it: ConvertCfg of a 2,500-block configuration into a 2,500-block
// target (the target's blocks in another order, every tenth with another
// length, a few keys repeated, containers with sub ids), each pass on a fresh
// copy of the target, beside a plain copy of the same body. Median of the
// passes against 10 ms.
//
//   build/bin/hcfg_conv_bench [passes]
#include "bench_args.h"
#include "bench_timing.h"
#include "hcfgconvapi.h"
#include "hxcfgconfigwrap.h"

#include "win/modules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
using Clock = std::chrono::steady_clock;

Bytes Block(WORD id, BYTE instance, WORD length, int seed, int subId) {
    Bytes b(length, BYTE(seed));
    b[0] = BYTE(length);
    b[1] = BYTE(length >> 8);
    b[2] = BYTE(id);
    b[3] = BYTE(id >> 8);
    b[4] = instance;
    if (subId >= 0) {
        b[5] = BYTE(subId);
        b[6] = BYTE(subId >> 8);
    }
    return b;
}

// 2,500 blocks: ids 0x100 + i / 4 with instances 0 to 3, every 50th a
// container 0xa5 with its own sub id; shifted lengths where asked.
Bytes Configuration(int seed, bool changeLengths, bool reversed) {
    std::vector<Bytes> blocks;
    for (int i = 0; i < 2500; ++i) {
        const bool container = i % 50 == 0;
        WORD length = WORD(20 + i % 40);
        if (changeLengths && i % 10 == 3) length = WORD(length + 2);
        blocks.push_back(container ? Block(0xa5, BYTE(i % 4), length, seed, i / 50)
                                   : Block(WORD(0x100 + i / 4), BYTE(i % 4), length, seed, -1));
    }
    if (reversed) std::reverse(blocks.begin(), blocks.end());
    Bytes all;
    for (const Bytes& b : blocks)
        all.insert(all.end(), b.begin(), b.end());
    CHxcfgConfigWrap config;
    config.SetText("-");
    config.AddRecords(all.data(), int(blocks.size()));
    return Bytes(config.GetBody(), config.GetBody() + config.GetBodyLength() + 4);
}

} // namespace

const char kUsage[] = "usage: hcfg_conv_bench [passes]\n"
                      "The configuration converter on a 2,500-block configuration, median of PASSES\n"
                      "passes (200) against 10 ms.\n";

int main(int argc, char** argv) {
    const int passes = int(bench::Args(argc, argv, kUsage, {}, 1).PositionalNumber(0, 200, 1, "passes"));
    HMODULE module = ::LoadLibraryW(u"hcfg_conv.dll");
    auto convert =
        module ? reinterpret_cast<PFN_ConvertCfg>(::GetProcAddress(module, "ConvertCfg")) : nullptr;
    if (!convert) {
        fprintf(stderr, "hcfg_conv.dll not found\n");
        return 1;
    }
    const Bytes source = Configuration(1, false, false);
    const Bytes target = Configuration(2, true, true);
    Bytes work(target.size());
    Bytes report(size_t(HCFG_CONV_REPORT_ENTRIES) * HCFG_CONV_REPORT_ENTRY);
    std::vector<double> convertMs, copyMs;
    int result = 0;
    for (int i = 0; i < passes; ++i) {
        auto t0 = Clock::now();
        memcpy(work.data(), source.data(), std::min(source.size(), work.size()));
        auto t1 = Clock::now();
        memcpy(work.data(), target.data(), target.size());
        auto t2 = Clock::now();
        result = convert(source.data(), work.data(), report.data());
        auto t3 = Clock::now();
        copyMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        convertMs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    }
    const double convertMedian = bench::Median(convertMs), copyMedian = bench::Median(copyMs);
    printf("ConvertCfg 2,500 into 2,500 blocks (%zu / %zu body bytes): result %d, median %.3f ms (target 10 "
           "ms) %s\n",
           source.size(), target.size(), result, convertMedian, convertMedian < 10.0 ? "ok" : "TOO SLOW");
    printf("plain copy of the body: median %.4f ms; conversion / copy %.0fx\n", copyMedian,
           copyMedian > 0 ? convertMedian / copyMedian : 0.0);
    ::FreeLibrary(module);
    return convertMedian < 10.0 && result == 1 ? 0 : 1;
}
