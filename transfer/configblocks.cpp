/*
 * Holds the layout rules of the table blocks and the ranges of block ids a tester knows, and
 * answers lookups on both. FindTableBlockRule picks a rule, from which FixedTableBlockBytes gives
 * the block's stored size and TableEntryCount the entries a given record holds. IsKnownConfigBlock
 * works apart from the rules, on the id ranges alone. The tables are constant, so calls need no
 * order and returned rule pointers stay valid.
 */
#include "configblocks.h"

#include "configpacket.h"

#include "cfgselectionmap.h"

#include <iterator>

namespace {

// A zero count in a TwoParts row means the instance byte gives it. Block 171 sends the first part
// under its own id, while 185, 244 and 247 send the second part under theirs.
const TableBlockRule kRules[] = {
    {146, TableKind::FixedCount, 3, 17, 0, 0},    {147, TableKind::FixedCount, 3, 17, 0, 0},
    {150, TableKind::FixedCount, 3, 33, 0, 0},    {168, TableKind::FixedCount, 3, 80, 0, 0},
    {169, TableKind::FixedCount, 3, 80, 0, 0},    {170, TableKind::FixedCount, 3, 232, 0, 0},
    {167, TableKind::InstancePlus1, 0, 55, 0, 0}, {213, TableKind::InstancePlus1, 0, 71, 0, 0},
    {176, TableKind::InstancePlus1, 0, 50, 0, 0}, {251, TableKind::InstanceDiv10, 0, 210, 0, 0},
    {171, TableKind::TwoParts, 6, 291, 171, 172}, {185, TableKind::TwoParts, 0, 291, 184, 185},
    {244, TableKind::TwoParts, 0, 292, 243, 244}, {247, TableKind::TwoParts, 0, 292, 246, 247},
    {259, TableKind::LongEntries, 0, 298, 0, 0},  {264, TableKind::LongEntries, 0, 308, 0, 0},
    {270, TableKind::LongEntries, 0, 308, 0, 0},  {274, TableKind::LongEntries, 0, 323, 0, 0},
};

struct IdRange {
    WORD first, last;
};

// Both ends are inclusive; 215, the id of a piece record, falls in the gap between 214 and 216.
const IdRange kKnownIds[] = {{1, 5},     {16, 16},   {33, 40},   {49, 49},   {65, 65},
                             {81, 81},   {97, 117},  {129, 133}, {145, 153}, {160, 214},
                             {216, 221}, {225, 241}, {243, 321}, {323, 342}};
const IdRange kKnown165[] = {{1, 115}, {117, 182}};
const IdRange kKnown160[] = {{1, 62}};
const IdRange kKnown249[] = {{1, 31}};
const IdRange kKnown269[] = {{1, 26}};

template <size_t N> bool InRanges(const IdRange (&ranges)[N], WORD id) {
    for (const IdRange& range : ranges)
        if (id >= range.first && id <= range.last) return true;
    return false;
}

} // namespace

const TableBlockRule* FindTableBlockRule(WORD blockId) {
    for (const TableBlockRule& rule : kRules)
        if (rule.wBlockId == blockId) return &rule;
    return nullptr;
}

std::span<const TableBlockRule> TableBlockRules() {
    return kRules;
}

// For 171 this is 5 + 6 * 291 = 1751; 185 has count 0 and gives 0.
DWORD FixedTableBlockBytes(const TableBlockRule& rule) {
    const bool fixed = rule.kind == TableKind::FixedCount || rule.kind == TableKind::TwoParts;
    return fixed && rule.bFixedCount ? 5 + DWORD(rule.bFixedCount) * rule.wEntryBytes : 0;
}

int TableEntryCount(const TableBlockRule& rule, const BYTE* record, DWORD length) {
    if (length < 5) return 0;
    const BYTE instance = record[4];
    int wanted = 0;
    switch (rule.kind) {
    case TableKind::FixedCount:
        wanted = rule.bFixedCount;
        break;
    case TableKind::InstancePlus1:
        wanted = instance + 1;
        break;
    case TableKind::InstanceDiv10:
        wanted = instance / 10;
        break;
    case TableKind::TwoParts:
    case TableKind::LongEntries:
        wanted = rule.bFixedCount ? rule.bFixedCount : instance;
        break;
    }
    // The count is cut to the whole entries present: block 146 wants 3, but a 39-byte record holds
    // (39 - 5) / 17 = 2.
    const int held = int((length - 5) / rule.wEntryBytes);
    return wanted < held ? wanted : held;
}

bool IsKnownConfigBlock(const BYTE* record, DWORD length) {
    if (length < 4) return false;
    const WORD id = LeWord(record + 2);
    if (!CHxcfgSelection::IsProfileContainer(id)) return InRanges(kKnownIds, id);
    // A container's sub-block id lies at bytes 5 and 6, so seven bytes are needed.
    if (length < 7) return false;
    const WORD sub = LeWord(record + 5);
    switch (id) {
    case 165:
        return InRanges(kKnown165, sub);
    case 160:
        return InRanges(kKnown160, sub);
    case 249:
        return InRanges(kKnown249, sub);
    default:
        return InRanges(kKnown269, sub);
    }
}
