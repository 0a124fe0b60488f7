// Rows that name an entry of another block: the record holding a list of
// names (destinations, call numbers, providers, accounts) is found by
// walking the configuration; the row offers the names in list order and
// stores the 0-based number of the chosen one. Entries are read only inside
// their record: a count byte or a layout that announces more entries than
// the record holds gives only the entries that lie wholly inside it.
//
//   const WORD kDestIds[] = {0xb0};
//   const HcfgNameList kDestinations{.ids = kDestIds, .nFirstEntry = 5, .nEntrySize = 50,
//                                    .nNameWidth = 50, .nEntries = 10};
#pragma once

#include "blocklookups.h"

#include <afxwin.h>

#include <optional>
#include <span>
#include <vector>

struct HcfgNameList {
    std::span<const WORD> ids; // block ids at offset 2 (the container id for sub-blocks)
    int nSubId = -1;           // with a container id: the sub id at offset 5
    bool bLastRecord = false;  // the last record of the ids, else the first
    int nCountOffset = -1;     // a byte holding the number of entries less one; -1: nEntries
    int nFirstEntry = 0;       // offset of entry 0 in the record
    int nEntrySize = 0;        // step from entry to entry
    int nNameOffset = 0;       // the name inside an entry
    int nNameWidth = 0;        // bytes of the name (read up to its NUL)
    int nEntries = 0;          // entries of a fixed list; the most read behind a count byte
    bool bTrim = false;        // trailing blanks removed
    // Without a record: a list of nEntries texts of this format with the
    // number from 1 ("Provider %d"), or (null) a plain number row.
    const char16_t* pszNumbered = nullptr;
};

// The record the list is read from: its bytes and length; nullopt without one.
std::optional<std::pair<const BYTE*, int>> HcfgFindNameListRecord(const CHxcfgConfigWrap* pConfig,
                                                                  const HcfgNameList& list);
// The names of the list's record; nullopt without a record (the numbered
// texts are the row's business).
std::optional<std::vector<CString>> HcfgFindNameList(const CHxcfgConfigWrap* pConfig,
                                                     const HcfgNameList& list);
// What a row of the list offers: the names, the numbered texts, or nullopt
// for a plain number row.
std::optional<std::vector<CString>> HcfgNameListChoices(const CHxcfgConfigWrap* pConfig,
                                                        const HcfgNameList& list);
