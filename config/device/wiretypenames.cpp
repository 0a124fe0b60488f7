#include "wiretypenames.h"

#include "blocklookups.h"
#include "gridrows.h"

#include <algorithm>

namespace {

// Where entry i's name lies: nFirst + nStride * i + nName, nWidth bytes.
struct WireTypeLayout {
    WORD wId;
    int nEntries;
    int nFirst;
    int nStride;
    int nName;
    int nWidth;
};
const WireTypeLayout kLayouts[] = {
    {0xe2, 10, 5, 18, 3, 15}, {0xe5, 20, 4, 18, 3, 15}, {0xe8, 20, 4, 28, 3, 24},
    {0xe9, 20, 4, 32, 7, 24}, {0xdd, 20, 4, 33, 8, 24}, {0x14f, 30, 4, 33, 8, 24},
};

} // namespace

std::vector<CString> CWireTypeChoice::Options(const CHxcfgConfigWrap* pConfig) {
    std::vector<CString> names;
    HcfgForEachRecord(pConfig, [&](const BYTE* pRecord, int length) {
        const WORD id = HcfgRecordId(pRecord, length);
        for (const WireTypeLayout& layout : kLayouts) {
            if (layout.wId != id) continue;
            m_nWireTypes = layout.nEntries;
            for (int i = 0; i < layout.nEntries; ++i) {
                // Only the part of the name field inside the block is read.
                const int at = layout.nFirst + layout.nStride * i + layout.nName;
                const int n = std::clamp(length - at, 0, layout.nWidth);
                names.push_back(n > 0 ? HcfgFromAnsi(pRecord + at, n) : CString());
            }
            return false;
        }
        return true;
    });
    if (names.empty())
        for (int i = 0; i < m_nWireTypes; ++i) {
            CString text;
            text.Format(u"Profile %d", i + 1);
            names.push_back(text);
        }
    return names;
}
