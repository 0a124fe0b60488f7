// The traffic statistics records (types 51 and 62): up to four 54-byte
// counter blocks of each type, one per interface (WAN ATM, WAN Ethernet,
// WAN IP, LAN Ethernet, PPP), as grid rows and CSV lines.
//
// The blocks are taken from the records themselves, in the statistics
// filter's order and slot numbers (one counter for both types, four slots),
// so that every block is read within its record; an older protocol's slots
// are fixed-size blocks.
#pragma once

#include "../isdn/isdnbytes.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

class CHmp5;
class CMeasureProtocol;

constexpr size_t kStatSlots = 4;

struct StatSlots {
    std::array<IsdnBytes, kStatSlots> blocks51{}, blocks62{};
};

// The slots of a record container, or of an older protocol.
StatSlots StatSlotsOf(const CHmp5& container);
StatSlots StatSlotsOf(const CMeasureProtocol& protocol);

enum StatGrid { STAT_ATM, STAT_WAN, STAT_LAN, STAT_PPP, STAT_NONE };

struct StatRow {
    CString label;
    CString tx, rx;       // grid cells
    CString csvTx, csvRx; // CSV cells
};

struct StatBlockRows {
    StatGrid grid = STAT_NONE;
    bool wanIp = false; // a WAN IP block: the top-left label reads "WAN IP:"
    CString heading;    // the CSV heading of the kind
    std::vector<::StatRow> rows;
};

// The rows of one block of the type (51 or 62); grid STAT_NONE for a block
// of another type code or kind.
StatBlockRows StatisticsRows(IsdnBytes block, BYTE type);

// "Statistics;" and a sub-section per type-62 block of the container's
// slots, written for every type-62 record the export hands over. FALSE at
// the first failed write.
BOOL WriteStatisticsCsv(HANDLE file, const tagMpRecord* record, CHmp5* container);

#pragma GCC visibility pop
