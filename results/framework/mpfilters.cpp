/*
 * Moves related records out of the work list and puts their bodies into the container's slots,
 * called by the table walk with one record's index. Two filters sweep the whole list, while the
 * trace-route filter follows a run from the index. With a null container nothing is stored, but
 * the records still leave the list.
 */
#include "mpfilters.h"

#include "hmp5.h"

#include <iterator>

namespace {

WORD FilterTypeOf(const tagMpRecord* record) {
    return WORD(MpGetWord(reinterpret_cast<const BYTE*>(record) + 2) & MP_TYPE_MASK);
}

BYTE* FilterBodyOf(CHmp5* container, tagMpRecord* record) {
    return CMDlgView::GetRecordBody(container, record);
}

void EraseAt(std::vector<tagMpRecord*>& work, size_t index) {
    work.erase(work.begin() + std::ptrdiff_t(index));
}

} // namespace

// Type 14 needs no swap: its bit 15 is only cleared.
MP_BYTE_ORDER(14, nullptr);

void FilterStatistics(tagMpRecord*, std::vector<tagMpRecord*>& work, CHmp5* container, size_t) {
    constexpr size_t kSlots = sizeof(CHmp5::m_apStatistic) / sizeof(BYTE*);
    size_t taken = 0;
    for (size_t i = 0; i < work.size();) {
        tagMpRecord* r = work[i];
        WORD type = FilterTypeOf(r);
        if (type != 51 && type != 62) {
            ++i;
            continue;
        }
        // The shared count leaves gaps: types 51, 62, 51 fill m_apStatistic[0], m_apStatistic02[1]
        // and m_apStatistic[2]. The bound is taken from m_apStatistic, so m_apStatistic02 needs at
        // least as many slots.
        if (container && taken < kSlots)
            (type == 51 ? container->m_apStatistic : container->m_apStatistic02)[taken] =
                FilterBodyOf(container, r);
        ++taken;
        EraseAt(work, i);
    }
}

void FilterTraceRoute(tagMpRecord*, std::vector<tagMpRecord*>& work, CHmp5* container, size_t index) {
    constexpr size_t kHops = sizeof(CHmp5::m_apTrHops) / sizeof(BYTE*);
    if (index >= work.size()) return;
    WORD type = FilterTypeOf(work[index]);
    if (type == 44 || type == 258) EraseAt(work, index);
    size_t hop = 0;
    // Erasing brings the next record to index, which therefore stays put. The run ends at the
    // first other type: of 44, 45, 45, 51, 45 the last record remains.
    while (index < work.size() && FilterTypeOf(work[index]) == 45) {
        if (container && hop < kHops) container->m_apTrHops[hop] = FilterBodyOf(container, work[index]);
        ++hop;
        EraseAt(work, index);
    }
}

void FilterCfState(tagMpRecord*, std::vector<tagMpRecord*>& work, CHmp5* container, size_t index) {
    if (index < work.size() && FilterTypeOf(work[index]) == 11) EraseAt(work, index);
    // Starts at the front because related records may stand before index.
    for (size_t i = 0; i < work.size();) {
        WORD type = FilterTypeOf(work[i]);
        if (type != 14 && type != 193) {
            ++i;
            continue;
        }
        if (container)
            (type == 14 ? container->m_pCfIField : container->m_pCfExtra) = FilterBodyOf(container, work[i]);
        EraseAt(work, i);
    }
}
