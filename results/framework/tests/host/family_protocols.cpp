/*
 * Supplies record data for layout checks, family by family. Families() pairs each seed folder with
 * its type table; SeedRecords() turns that folder's files into records grouped by container
 * version, while ForEveryTypeRecord() needs no files and builds its bodies with PatternBody().
 */
#include "family_protocols.h"

#include "page_record_types.h"
#include "record_choice.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace family_protocols {

namespace fs = std::filesystem;
using viewerhost::Bytes;

// N is deduced from the array, so the count cannot drift from the table. Only the pointer is kept,
// so the table must outlive the family.
template <size_t N> SeedFamily Family(const char* folder, const WORD (&types)[N], bool byte1) {
    return {folder, types, N, byte1};
}

const std::vector<SeedFamily>& Families() {
    static const std::vector<SeedFamily> families = {
        Family("adsl_pages_fuzz", kAdslPageTypes, false),
        Family("copper_pages_fuzz", kCopperPageTypes, false),
        Family("ethernet_pages_fuzz", kEthernetPageTypes, false),
        Family("ipservice_pages_fuzz", kIpServicePageTypes, true),
        Family("iptest_pages_fuzz", kIpTestPageTypes, true),
        Family("isdn_pages_fuzz", kIsdnPageTypes, true),
        Family("linequal_pages_fuzz", kLineQualPageTypes, false),
        Family("media_pages_fuzz", kMediaPageTypes, true),
        Family("optical_pages_fuzz", kOpticalPageTypes, false),
        Family("vdsl_pages_fuzz", kVdslPageTypes, false),
    };
    return families;
}

Bytes ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::map<int, std::vector<Bytes>> SeedRecords(const SeedFamily& family) {
    std::vector<fs::path> seeds;
    for (const auto& entry : fs::directory_iterator(fs::path(QX_FUZZ_SEED_DIR) / family.folder))
        seeds.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the record order the same between runs.
    std::sort(seeds.begin(), seeds.end());
    std::map<int, std::vector<Bytes>> records;
    for (const fs::path& seed : seeds) {
        const Bytes input = ReadBytes(seed);
        // Both ways of choosing need a first byte; the branch below reads input[0] unchecked.
        if (input.empty()) continue;
        FuzzRecordChoice c{};
        // Without byte 1, byte 0 decides everything: 0x0B gives version 6 (bit 0), flagged (bit 1)
        // and type index 2 (0x0B >> 2, modulo the count).
        if (family.choiceReadsByte1)
            c = ChooseFuzzRecord(input.data(), input.size(), family.count);
        else
            c = {(input[0] & 1) ? 6 : 5, (input[0] & 2) != 0, size_t(input[0] >> 2) % family.count,
                 input.data() + 1, input.size() - 1};
        // Longer bodies are cut to 65529 bytes for version 6, else 65531, keeping the total within
        // 16 bits.
        const size_t room = 0xFFFF - (c.version == 6 ? 6 : 4);
        const Bytes body(c.body, c.body + std::min(c.bodySize, room));
        const WORD type = family.types[c.typeIndex];
        records[c.version].push_back(viewerhost::Rec(c.version, WORD(c.flagged ? 0x8000 | type : type), body));
    }
    return records;
}

Bytes PatternBody(WORD type, size_t size) {
    Bytes b(size);
    // Digits '1' to '9' only, never '0': type 10 starts "297".
    for (size_t i = 0; i < size; ++i)
        b[i] = BYTE('1' + (i * 7 + type) % 9);
    return b;
}

void ForEveryTypeRecord(const SeedFamily& family, const ProtocolCheck& check) {
    for (size_t t = 0; t < family.count; ++t)
        for (size_t size : {size_t(64), size_t(1400)}) {
            const WORD type = family.types[t];
            check(6, {viewerhost::Rec(6, type, PatternBody(type, size))},
                  std::string(family.folder) + " type " + std::to_string(type) + " of " + std::to_string(size) +
                      " bytes");
        }
}

} // namespace family_protocols
