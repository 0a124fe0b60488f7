/*
 * Finds the first IPTV channel list of a configuration and turns its entries into channel names.
 * The search copies the matching record and pairs it with a row of the layout table; names and
 * counts are then worked out from that copy and layout alone. Where an entry cannot be read, a
 * numbered text takes its place, so a caller gets one text for each index it asks for.
 */
#include "iptvchannellists.h"

#include "blocklookups.h"

#include <algorithm>

namespace {

// In 0xfb the count byte at offset 4 pushes the first entry to 5; the others start at 4 and have a
// fixed count.
const IptvChannelLayout kChannelListLayouts[] = {
    {0xfb, 5, 21, 6, 15, false, -1},  {0xbe, 4, 21, 6, 15, false, 10},   {0xd8, 4, 21, 6, 15, false, 250},
    {0xdc, 4, 31, 6, 24, false, 250}, {0x137, 4, 35, 10, 24, true, 250},
};

CString ChannelLabel(int i) {
    CString text;
    text.Format(u"Channel %d:", i + 1);
    return text;
}

} // namespace

const IptvChannelLayout* IptvChannelLayoutOf(WORD id) {
    for (const IptvChannelLayout& layout : kChannelListLayouts)
        if (layout.wId == id) return &layout;
    return nullptr;
}

int IptvChannelList::DeclaredEntries() const {
    if (!pLayout) return 0;
    if (pLayout->nEntries >= 0) return pLayout->nEntries;
    return record.size() > 4 ? record[4] : 0;
}

CString IptvChannelList::Name(int i, int nameBytes, bool bTrim) const {
    if (!pLayout || i < 0) return ChannelLabel(i);
    // For 0xdc and i = 2 the name starts at 4 + 31 * 2 + 6 = 72, and the record must reach 97
    // bytes. The sum is 64 bits wide so that a large i cannot overflow it.
    const long long at = pLayout->nFirstEntry + (long long)pLayout->nEntrySize * i + pLayout->nNameAt;
    const int width = std::clamp(nameBytes, 0, pLayout->nNameWidth);
    // The whole entry must lie inside the record, not only its name.
    if (at - pLayout->nNameAt + pLayout->nEntrySize > (long long)record.size()) return ChannelLabel(i);
    CString name = HcfgFromAnsi(record.data() + at, width);
    if (bTrim) name.TrimRight();
    return name;
}

std::vector<CString> IptvChannelList::Names(int count, int nameBytes, bool bTrim) const {
    std::vector<CString> names;
    for (int i = 0; i < count; ++i)
        names.push_back(Name(i, nameBytes, bTrim));
    return names;
}

IptvChannelList FindIptvChannelList(const CHxcfgConfigWrap* pConfig, std::span<const WORD> ids) {
    IptvChannelList found;
    HcfgForEachRecord(pConfig, [&](const BYTE* record, int length) {
        const WORD id = HcfgRecordId(record, length);
        // Returning true goes on to the next record, false ends the search with this one.
        if (std::find(ids.begin(), ids.end(), id) == ids.end() || !IptvChannelLayoutOf(id)) return true;
        found.record.assign(record, record + length);
        found.pLayout = IptvChannelLayoutOf(id);
        return false;
    });
    return found;
}

std::vector<CString> IptvNumberedChannels(int count) {
    std::vector<CString> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(ChannelLabel(i));
    return texts;
}
