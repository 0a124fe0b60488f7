/*
 * Walks the records of a configuration and turns the matching ones into texts for drop-down lists.
 * HcfgForEachRecord drives both lookups: it hands over one record at a time, and the callback
 * compares the id and returns false to end the walk early. The profile lookup first collects an
 * optional name per slot and then makes the list texts from them; the table lookup reads its
 * entries from a single block.
 */
#include "blocklookups.h"

#include "gridrows.h"

#include <algorithm>

void HcfgForEachRecord(const CHxcfgConfigWrap* pConfig, const std::function<bool(const BYTE*, int)>& visit) {
    if (!pConfig) return;
    const int count = pConfig->GetRecordCount();
    const BYTE* record = nullptr;
    for (int i = 0; i < count; ++i) {
        record = pConfig->NextRecord(record);
        if (!record) return;
        const int length = record[0] | record[1] << 8;
        // A length below 4 cannot hold the id at offset 2, so the walk ends there.
        if (length < 4 || !visit(record, length)) return;
    }
}

WORD HcfgRecordId(const BYTE* pRecord, int length) {
    return length >= 4 ? WORD(pRecord[2] | pRecord[3] << 8) : WORD(0xFFFF);
}

WORD HcfgRecordSubId(const BYTE* pRecord, int length) {
    return length >= 7 ? WORD(pRecord[5] | pRecord[6] << 8) : WORD(0xFFFF);
}

CString HcfgRecordName(const BYTE* pRecord, int length, int offset, int width) {
    if (offset < 0 || offset >= length) return CString();
    return HcfgFromAnsi(pRecord + offset, std::min(width, length - offset));
}

std::optional<std::vector<std::optional<CString>>> HcfgFindProfileSlots(const CHxcfgConfigWrap* pConfig,
                                                                        const HcfgProfileLookup& lookup) {
    bool found = false;
    size_t discovered = 0;
    std::vector<std::optional<CString>> slots(size_t(std::max(lookup.nSlots, 0)));
    HcfgForEachRecord(pConfig, [&](const BYTE* record, int length) {
        const WORD id = HcfgRecordId(record, length);
        for (const HcfgProfileSource& source : lookup.sources) {
            if (source.wBlockId != id) continue;
            if (source.nSubId >= 0 && HcfgRecordSubId(record, length) != source.nSubId) continue;
            found = true;
            // In list order the slot is a running count, otherwise byte 4 is the slot number. A
            // record too short for byte 4 gets slots.size(), which the range check below turns
            // away.
            const size_t slot = lookup.bInListOrder ? discovered++ : length > 4 ? record[4] : slots.size();
            if (slot < slots.size() && !(lookup.bFirstKeeps && slots[slot]))
                slots[slot] = HcfgRecordName(record, length, source.nNameOffset, source.nNameWidth);
            break;
        }
        return !lookup.bInListOrder || discovered < slots.size();
    });
    // A block whose slot number is out of range still counts as found, so the caller gets a list
    // and not nullopt.
    if (!found && !lookup.bAlwaysListed && !lookup.bInListOrder) return std::nullopt;
    return slots;
}

std::optional<std::vector<CString>> HcfgFindProfiles(const CHxcfgConfigWrap* pConfig,
                                                     const HcfgProfileLookup& lookup) {
    const auto slots = HcfgFindProfileSlots(pConfig, lookup);
    if (!slots) return std::nullopt;
    std::vector<CString> texts;
    for (size_t i = 0; i < slots->size(); ++i) {
        if (lookup.bInListOrder) {
            if (!(*slots)[i]) break; // the names found, without placeholders
            texts.push_back(*(*slots)[i]);
            continue;
        }
        CString placeholder;
        placeholder.Format(u"[%d]", int(i) + 1);
        // A block with an empty name keeps its empty text; only a slot without a block gets the
        // placeholder, "[3]" for slot 2.
        texts.push_back((*slots)[i] ? *(*slots)[i] : placeholder);
    }
    return texts;
}

namespace {

CString EntryText(const BYTE* entry, int size) {
    if (size != 55 && size != 71) return HcfgFromAnsi(entry, size);
    if (entry[0] == 0) {
        const BYTE address[4] = {entry[1], entry[2], entry[3], entry[4]};
        return HcfgFormatIpv4(address);
    }
    if (size == 71 && entry[0] == 1) return HcfgFormatIpv6(entry + 5);
    // In a 71-byte entry the 16 address bytes from 5 on push the name to 21; both sizes leave 50
    // bytes for it.
    const int nameAt = size == 71 ? 21 : 5;
    return HcfgFromAnsi(entry + nameAt, size - nameAt);
}

} // namespace

std::optional<std::vector<CString>> HcfgFindIpTable(const CHxcfgConfigWrap* pConfig,
                                                    std::span<const HcfgIpTableSource> sources) {
    std::optional<std::vector<CString>> texts;
    HcfgForEachRecord(pConfig, [&](const BYTE* record, int length) {
        const WORD id = HcfgRecordId(record, length);
        for (const HcfgIpTableSource& source : sources) {
            if (source.wBlockId != id || source.nEntrySize <= 0) continue;
            int count = source.nEntries;
            if (count < 0) count = length > 4 ? record[4] + 1 : 0;
            // Only the entries the block holds whole.
            const int room = std::max(0, length - source.nFirstEntry) / source.nEntrySize;
            // A 300-byte block with 71-byte entries from 4 on has room for 296 / 71 = 4, so a
            // count of 15 becomes 4.
            count = std::clamp(count, 0, room);
            // Set before the loop, so a table without one whole entry gives an empty list, not
            // nullopt.
            texts.emplace();
            for (int i = 0; i < count; ++i)
                texts->push_back(
                    EntryText(record + source.nFirstEntry + i * source.nEntrySize, source.nEntrySize));
            return false;
        }
        return true;
    });
    return texts;
}
