#include "kelresults_data.h"

#include "kellabels.h"

#include <algorithm>

namespace {

constexpr size_t kRatingAfterPair = 12; // the rating flag, counted from the pair id
constexpr BYTE kReversed = 5;           // ids 5 to 9 are ids 0 to 4 the other way round

bool Has(const std::vector<BYTE>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Types 212 on: an id of either direction is taken once, as its forward id.
void AddEitherDirection(std::vector<BYTE>& ids, BYTE id) {
    if (Has(ids, id) || (id >= kReversed && Has(ids, id - kReversed))) return;
    ids.push_back(BYTE(id >= kReversed ? id - kReversed : id));
}

void AddByTypeRule(WORD type, std::vector<BYTE>& ids, BYTE id) {
    if (type <= 207) {
        if (!Has(ids, id)) ids.push_back(id);
    } else if (type <= 209) {
        if (id < kReversed && !Has(ids, id)) ids.push_back(id);
    } else if (type <= 211) {
        if (id < kReversed) {
            if (!Has(ids, id)) ids.push_back(id);
        } else if (ids.empty()) {
            ids.push_back(BYTE(id - kReversed));
        }
    } else {
        AddEitherDirection(ids, id);
    }
}

} // namespace

KelResultColumns KelResultColumnsOf(const KelAutoTest2Record& rec) {
    KelResultColumns columns;
    if (!rec.layout) return columns;
    for (const KelLine& line : rec.lines)
        columns.maxSlots = std::max(columns.maxSlots, line.Pairs());
    const bool rated = rec.layout->type >= 213;
    for (const KelLine& line : rec.lines)
        for (size_t j = 0; j < columns.maxSlots; ++j)
            for (size_t k = 0; k < (rec.layout->twoRows ? 2u : 1u); ++k) {
                const BYTE* pair = line.Item(j, k) + 1;
                AddByTypeRule(rec.layout->type, columns.pairIds, *pair);
                if (rated && pair[kRatingAfterPair]) AddEitherDirection(columns.ratedPairIds, *pair);
            }
    return columns;
}

std::vector<CString> KelResultHeading(const KelResultColumns& columns) {
    std::vector<CString> heading(1);
    for (BYTE id : columns.pairIds) {
        heading.push_back(KelPairNames[id]);
        if (Has(columns.ratedPairIds, id)) heading.push_back(CopperText(6921));
    }
    return heading;
}
