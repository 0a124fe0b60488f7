// Lookups of other blocks of the edited configuration. Each walk visits at
// most GetRecordCount records through NextRecord and reads every block only
// inside its length. Nothing found is kept: the configuration's body may be
// copied or moved between two calls (Apply, Discard, a stored comment), so
// a page looks again at every fill and every save.
#pragma once

#include "hxcfgconfigwrap.h"

#include <afxwin.h>

#include <functional>
#include <optional>
#include <span>
#include <vector>

// Calls visit with every record (and its length) in list order until it
// returns false. A null configuration has no records.
void HcfgForEachRecord(const CHxcfgConfigWrap* pConfig, const std::function<bool(const BYTE*, int)>& visit);
// The block id at offset 2 and, for sub-blocks, the sub id at offset 5;
// 0xFFFF... when the record is too short to hold it.
WORD HcfgRecordId(const BYTE* pRecord, int length);
WORD HcfgRecordSubId(const BYTE* pRecord, int length);
// The text of a name field of at most width bytes from offset, cut at the
// record's end (empty when offset lies outside it).
CString HcfgRecordName(const BYTE* pRecord, int length, int offset, int width);

// A profile block type and where its name lies.
struct HcfgProfileSource {
    WORD wBlockId;
    int nNameOffset;
    int nNameWidth;
    int nSubId = -1; // a container's name sub-blocks only; -1: any block of the id
};
struct HcfgProfileLookup {
    std::span<const HcfgProfileSource> sources;
    int nSlots;
    bool bFirstKeeps = false;   // a later block of the same number leaves the slot alone
    bool bAlwaysListed = false; // the slots are listed even when no block exists
    bool bInListOrder = false;  // the first nSlots blocks in list order, whatever their number
};
// The name in each slot (none: no block for it; in list order, the slots
// from the first on); nullopt when no block of the ids exists, unless
// bAlwaysListed or bInListOrder.
std::optional<std::vector<std::optional<CString>>> HcfgFindProfileSlots(const CHxcfgConfigWrap* pConfig,
                                                                        const HcfgProfileLookup& lookup);
// The numbered choice: one text per slot, the name of the block in it (up
// to its NUL, blanks kept) or "[%d]" with the slot number plus 1; nullopt
// when no block of the ids exists at all (the row is then a plain number)
// unless bAlwaysListed. With bInListOrder, the names of the blocks found,
// without placeholders (an empty list when there are none).
std::optional<std::vector<CString>> HcfgFindProfiles(const CHxcfgConfigWrap* pConfig,
                                                     const HcfgProfileLookup& lookup);

// An IP address table: its entries start at nFirstEntry; nEntries of them,
// or (nEntries < 0) the block's byte 4 plus 1; 55- or 71-byte entries. An
// entry of another size is a text up to its NUL (the URL table).
struct HcfgIpTableSource {
    WORD wBlockId;
    int nFirstEntry;
    int nEntries;
    int nEntrySize;
};
// The first IPv6 IP table in list order, new (15 entries) or old (10).
inline constexpr HcfgIpTableSource kHcfgIpv6Tables[] = {{0x14D, 4, 15, 71}, {0x123, 4, 10, 71}};
// The entry texts of the first table block in list order whose id is one
// of the sources (the address for type 0, the IPv6 address for type 1 of a
// 71-byte entry, the name otherwise), as many as the block holds; nullopt
// without such a block.
std::optional<std::vector<CString>> HcfgFindIpTable(const CHxcfgConfigWrap* pConfig,
                                                    std::span<const HcfgIpTableSource> sources);
