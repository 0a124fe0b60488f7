// Every page of the families and every access page, shown and applied
// without an edit on blocks of any content, leaves the file as it was.
#include "hcfg_family_pages.h"
#include "hcfg_page_fixture.h"

#include <random>

namespace untouchedpages_test {

// What every block holds: its length and the byte at each position.
struct Fill {
    const char* name;
    size_t length; // payload bytes (0: a length of its own per block, from the seed)
    BYTE (*byte)(size_t at, std::mt19937& random);
};

const Fill kFills[] = {
    // Seeded random bytes, each block of its own length.
    {"random", 0, [](size_t, std::mt19937& r) { return BYTE(r()); }},
    // Codes outside every list, values above what any page shows, texts
    // without a zero.
    {"all 0xff", 420, [](size_t, std::mt19937&) { return BYTE(0xff); }},
    // Texts without a zero within their width; equal names everywhere.
    {"letters", 420, [](size_t, std::mt19937&) { return BYTE('A'); }},
    // Short texts with bytes behind their zero.
    {"bytes behind a zero", 420,
     [](size_t at, std::mt19937&) {
         const BYTE pattern[] = {'N', 'a', 'm', 'e', 0, 0x7f, 'x', 0xfe, ' ', 0};
         return pattern[at % sizeof pattern];
     }},
    // Empty names, zero counts, zero durations.
    {"zeros", 420, [](size_t, std::mt19937&) { return BYTE(0); }},
    // Absent-setting markers and star values side by side.
    {"markers", 420, [](size_t at, std::mt19937&) { return BYTE(at % 3 == 0 ? 0xfb : at % 3 == 1 ? 0xfd : 0xff); }},
    // Blocks shorter than any layout: counts and names past their end.
    {"short", 0, [](size_t, std::mt19937& r) { return BYTE(0xf0 | (r() & 0x0f)); }},
};

std::vector<HcfgRawBlock> Blocks(const Fill& fill, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<HcfgRawBlock> blocks;
    for (const HcfgFamilyBlockType& type : HcfgFamilyBlockTypes()) {
        // The accesses group holds no block of its own.
        if (type.cls == "CHcfgNodeInterfacesDialog") continue;
        size_t length = fill.length;
        if (length == 0) length = std::string_view(fill.name) == "short" ? random() % 6 : random() % 600;
        std::vector<BYTE> payload(length);
        for (size_t i = 0; i < length; ++i)
            payload[i] = fill.byte(i, random);
        // A main-table block's fields start with its profile byte.
        if (!type.wContainer) payload.insert(payload.begin(), BYTE(0));
        blocks.push_back({type.wContainer, type.wId, type.cls, std::move(payload)});
    }
    return blocks;
}

// A fill and the share of the pages walked: every page of a fill takes too
// long for one test, so each fill is walked in kShares tests.
constexpr size_t kShares = 3;
struct Part {
    size_t fill;
    size_t share;
};

std::vector<Part> Parts() {
    std::vector<Part> parts;
    for (size_t fill = 0; fill < std::size(kFills); ++fill)
        for (size_t share = 0; share < kShares; ++share)
            parts.push_back({fill, share});
    return parts;
}

void PrintTo(const Part& part, std::ostream* os) {
    *os << kFills[part.fill].name << ", share " << part.share + 1;
}

struct UntouchedPages : HcfgPageFixture, ::testing::WithParamInterface<Part> {};

TEST_P(UntouchedPages, ApplyWithoutAnEditKeepsEveryByte) {
    const Fill& fill = kFills[GetParam().fill];
    SCOPED_TRACE(fill.name);
    const std::vector<HcfgRawBlock> blocks = Blocks(fill, 101 + unsigned(GetParam().fill));
    ASSERT_GT(blocks.size(), 400u);
    const size_t first = blocks.size() * GetParam().share / kShares;
    const size_t end = blocks.size() * (GetParam().share + 1) / kShares;
    EXPECT_EQ(ExpectEveryPageAppliesUnchanged(blocks, first, end), end - first);
}

INSTANTIATE_TEST_SUITE_P(Fills, UntouchedPages, ::testing::ValuesIn(Parts()),
                         [](const ::testing::TestParamInfo<Part>& info) {
                             std::string name = kFills[info.param.fill].name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name + "_" + std::to_string(info.param.share + 1) + "of" +
                                    std::to_string(kShares);
                         });

} // namespace untouchedpages_test
