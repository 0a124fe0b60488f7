// The large configuration both configuration benchmarks use: 2,500 blocks,
// 32 access profiles and the VoIP, virtual-line and RFC 2544 profile kinds,
// every block of a registered type.
#pragma once

#include "hcfg_config_builder.h"
#include "rubricregistry.h"

#include <vector>

namespace hcfg_bench {

// The registered ids of a table (its unknown and terminator rows left out).
inline std::vector<WORD> Known(const RUBRIC_TABLE& table) {
    std::vector<WORD> ids;
    for (int r = 1; r + 1 < table.nRows; ++r)
        ids.push_back((WORD)table.pRows[r].dwRubricId);
    return ids;
}

inline HcfgConfigBuilder LargeConfiguration() {
    HcfgConfigBuilder b;
    const std::vector<BYTE> payload(24, 'a');
    int blocks = 0;
    const auto profiles = [&](WORD container, const RUBRIC_TABLE& table, int count, int each) {
        const std::vector<WORD> ids = Known(table);
        for (int p = 0; p < count; ++p)
            for (int i = 0; i < each; ++i, ++blocks)
                b.SubBlock(container, (BYTE)p, ids[(size_t)i % ids.size()], payload);
    };
    profiles(RUBRIC_ACCESS_PROFILE, RubricTables[1], 32, 60);
    profiles(RUBRIC_VOIP_PROFILE, RubricTables[2], 10, 20);
    profiles(RUBRIC_VIRTUAL_LINE, RubricTables[3], 20, 10);
    profiles(RUBRIC_RFC2544_PROFILE, RubricTables[4], 50, 3);
    const std::vector<WORD> main = Known(RubricTables[0]);
    for (size_t i = 0; blocks < 2500; ++i, ++blocks)
        b.Block(main[i % main.size()], payload);
    return b;
}

} // namespace hcfg_bench
