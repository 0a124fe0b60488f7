// The IPTV channel list import: semicolon-separated lines written into the
// channel-list block of a configuration.
//
// The file: line 1 is a heading; every further line is
//   a.b.c.d;port;name[;source a.b.c.d]
// one channel per entry of the block, from its first entry on.
#pragma once

#include <afxwin.h>

#include <string_view>

class CStructFile;

// Where the entries of a channel-list block are.
struct IPTV_CHANNEL_TABLE {
    BYTE* pFirstEntry = nullptr;
    int nEntrySize = 0; // 21, 31 or 35
    int nEntries = 0;   // the block's count, never more than the block holds
};

// The first record of the configuration with a channel-list id (0xfb, 0xd8,
// 0xdc, 0x137) as a table; FALSE when there is none or it has no room for
// an entry.
BOOL FindIptvChannelTable(const CStructFile& config, IPTV_CHANNEL_TABLE& table);
// The table of one channel-list record; FALSE for another id or no room.
BOOL IptvChannelTableOf(BYTE* pRecord, IPTV_CHANNEL_TABLE& table);

enum class IptvImportEnd {
    Imported,     // every line after the heading
    LimitReached, // the table is full: lines after the last entry were not read
    FormatError,  // a line without its fields; the lines before it stay imported
};

// Writes the lines of the file's text into the table. A line longer than
// 4095 characters ends the text; a field longer than 255 characters is cut
// to 255. pImported receives the number of entries written.
IptvImportEnd ImportIptvChannels(const IPTV_CHANNEL_TABLE& table, std::string_view text, int* pImported);
