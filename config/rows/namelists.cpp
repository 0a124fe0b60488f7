/*
 * Turns a list description into the names a row can offer. The record is searched by id and sub
 * id, then its entries are read at fixed steps, and numbered texts stand in when no record
 * matches. A record that is found but yields no names gives an empty list, which does not trigger
 * that fallback.
 */
#include "namelists.h"

#include "gridrows.h"

#include <algorithm>

std::optional<std::pair<const BYTE*, int>> HcfgFindNameListRecord(const CHxcfgConfigWrap* pConfig,
                                                                  const HcfgNameList& list) {
    std::optional<std::pair<const BYTE*, int>> found;
    HcfgForEachRecord(pConfig, [&](const BYTE* record, int length) {
        const WORD id = HcfgRecordId(record, length);
        if (std::find(list.ids.begin(), list.ids.end(), id) == list.ids.end()) return true;
        if (list.nSubId >= 0 && HcfgRecordSubId(record, length) != list.nSubId) return true;
        found = std::make_pair(record, length);
        // Returning true goes on with the walk, so a later match replaces this one when the last
        // record is wanted.
        return list.bLastRecord;
    });
    return found;
}

std::optional<std::vector<CString>> HcfgFindNameList(const CHxcfgConfigWrap* pConfig,
                                                     const HcfgNameList& list) {
    const auto found = HcfgFindNameListRecord(pConfig, list);
    if (!found) return std::nullopt;
    const auto [record, length] = *found;
    int entries = list.nEntries;
    if (list.nCountOffset >= 0) {
        if (list.nCountOffset >= length) return std::vector<CString>();
        // The byte holds the count less one: 3 means four entries, capped at nEntries.
        entries = std::min(entries, record[list.nCountOffset] + 1);
    }
    std::vector<CString> names;
    for (int i = 0; i < entries; ++i) {
        // With first entry 5 and size 50, entry 2 starts at 105 and needs a record of 155 bytes
        // for a 50-byte name.
        const long long at = list.nFirstEntry + (long long)list.nEntrySize * i + list.nNameOffset;
        if (at < 0 || at + list.nNameWidth > length) break;
        CString name = HcfgFromAnsi(record + at, list.nNameWidth);
        if (list.bTrim) name.TrimRight();
        names.push_back(name);
    }
    return names;
}

std::optional<std::vector<CString>> HcfgNameListChoices(const CHxcfgConfigWrap* pConfig,
                                                        const HcfgNameList& list) {
    if (auto names = HcfgFindNameList(pConfig, list)) return names;
    if (!list.pszNumbered) return std::nullopt;
    std::vector<CString> texts;
    for (int i = 0; i < list.nEntries; ++i) {
        CString text;
        text.Format(list.pszNumbered, i + 1);
        texts.push_back(text);
    }
    return texts;
}
