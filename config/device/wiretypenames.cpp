/*
 * Finds the wire type names in a configuration for the pages that offer them. The block id selects
 * a layout, the layout tells where the name fields lie, and the names are cut out of the record by
 * it. The choice built on this falls back to numbered names when no block is found, using the
 * entry count it remembers from earlier calls.
 */
#include "wiretypenames.h"

#include "blocklookups.h"
#include "gridrows.h"

#include <algorithm>

namespace {

// In each row the stride is nName plus nField, as in 3 + 25 = 28 for 0xe8. 0xe2 starts at 5
// because its selection occupies offset 4.
const WireTypeLayout kWireTypeLayouts[] = {
    {0xe2, 10, 5, 18, 3, 15, 15, true, false, WireTypeExtras::None},
    {0xe5, 20, 4, 18, 3, 15, 15, false, false, WireTypeExtras::None},
    {0xe8, 20, 4, 28, 3, 24, 25, false, true, WireTypeExtras::None},
    {0xe9, 20, 4, 32, 7, 24, 25, false, true, WireTypeExtras::WholeUnits},
    {0xdd, 20, 4, 33, 8, 24, 25, false, true, WireTypeExtras::Tenths},
    {0x14f, 30, 4, 33, 8, 24, 25, false, true, WireTypeExtras::Tenths},
};

bool Listed(WireTypeBlock which, WORD id) {
    return which == WireTypeBlock::FirstOfAll || id == 0xe5 || id == 0xe8 || id == 0xe9;
}

} // namespace

const WireTypeLayout* HcfgWireTypeLayout(WORD id) {
    for (const WireTypeLayout& layout : kWireTypeLayouts)
        if (layout.wId == id) return &layout;
    return nullptr;
}

std::vector<CString> HcfgWireTypeNames(const BYTE* pBlock, int length, const WireTypeLayout& layout) {
    std::vector<CString> names;
    for (int i = 0; i < layout.nEntries; ++i) {
        // For 0xe8 the name of entry 2 is at 4 + 28 * 2 + 3 = 63.
        const int at = layout.nFirst + layout.nStride * i + layout.nName;
        // In a block of 70 bytes that leaves 7 characters of entry 2 and, from a negative
        // difference, none of entry 3.
        const int n = std::clamp(length - at, 0, layout.nWidth);
        // An entry outside the block still adds an empty name, so that a position in the list
        // stays the entry's number.
        names.push_back(n > 0 ? HcfgFromAnsi(pBlock + at, n) : CString());
    }
    return names;
}

std::vector<CString> HcfgFindWireTypeNames(const CHxcfgConfigWrap* pConfig, WireTypeBlock which) {
    std::vector<CString> names;
    HcfgForEachRecord(pConfig, [&](const BYTE* pRecord, int length) {
        const WORD id = HcfgRecordId(pRecord, length);
        const WireTypeLayout* layout = HcfgWireTypeLayout(id);
        if (!layout || !Listed(which, id)) return true;
        names = HcfgWireTypeNames(pRecord, length, *layout);
        return which != WireTypeBlock::FirstOfAll; // the last one wins
    });
    return names;
}

std::vector<CString> CWireTypeChoice::Options(const CHxcfgConfigWrap* pConfig) {
    std::vector<CString> names = HcfgFindWireTypeNames(pConfig, WireTypeBlock::FirstOfAll);
    if (!names.empty()) {
        // Kept for later calls, so the fallback list below is as long as the last real one.
        m_nWireTypes = int(names.size());
        return names;
    }
    for (int i = 0; i < m_nWireTypes; ++i) {
        CString text;
        text.Format(u"Profile %d", i + 1);
        names.push_back(text);
    }
    return names;
}
