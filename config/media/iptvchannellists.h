// The IPTV channel lists (blocks 0xfb, 0xbe, 0xd8, 0xdc, 0x137) as other
// pages read them: one geometry per list block and the lookup of the first
// list of the configuration. Names are read only inside their record.
#pragma once

#include "gridrows.h"
#include "hxcfgconfigwrap.h"

#include <span>
#include <vector>

struct IptvChannelLayout {
    WORD wId;
    int nFirstEntry; // record offset of entry 0
    int nEntrySize;
    int nNameAt;    // the name inside an entry
    int nNameWidth; // characters of the name (15 or 24; a 25-byte field keeps its last byte)
    bool bSource;   // an SSM source address behind the group address
    int nEntries;   // entries of the layout; -1: the count byte at offset 4
};

// The layout of a channel-list block id; null for any other id.
const IptvChannelLayout* IptvChannelLayoutOf(WORD id);

// A channel list found in the configuration: a copy of its record, so
// nothing points into a body that Apply or Discard may move.
struct IptvChannelList {
    std::vector<BYTE> record;
    const IptvChannelLayout* pLayout = nullptr;

    explicit operator bool() const { return pLayout != nullptr; }
    // The count byte of a 0xfb list, else the layout's count.
    int DeclaredEntries() const;
    // The name of entry i (0-based): at most nameBytes bytes up to a NUL,
    // trailing blanks removed when bTrim; "Channel %d:" with i + 1 for an
    // entry that does not lie inside the record.
    CString Name(int i, int nameBytes, bool bTrim) const;
    // Names of entries 0 to count - 1.
    std::vector<CString> Names(int count, int nameBytes, bool bTrim) const;
};

// The first record of the configuration, in list order, whose id is one of
// ids and that is a channel list.
IptvChannelList FindIptvChannelList(const CHxcfgConfigWrap* pConfig, std::span<const WORD> ids);

// "Channel %d:" with 1 to count: the options without a channel list.
std::vector<CString> IptvNumberedChannels(int count);
