// Decoding of the Ethernet link records (types 267, 290, 315, 442, 466, 493
// and 551): the port configuration, the link result, the wire pairs and the
// end cause, as grid rows or CSV lines, and the MAC address rows that the
// xDSL pages share.
#pragma once

#include "iptestcommon.h"

#pragma GCC visibility push(default)

constexpr UINT IDS_ETHERNET_TITLE = 60383;

// The MAC address type and the six address bytes in display order.
struct tagMacAddressBlock {
    BYTE type;
    BYTE address[6];
};
static_assert(sizeof(tagMacAddressBlock) == 7);

// "Standard", "Dynamic", "User" or the unknown-value text.
CString MacAddressTypeText(BYTE type);
// "00:1a:2b:3c:4d:5e".
CString MacAddressText(const BYTE address[6]);

// The wire-pair grid below its heading row: rows "3-6", "1-2", "7-8",
// "4-5", columns pair, opposite side, polarity, skew.
struct EthPairCells {
    CString cell[4][4];
};

struct EthernetLink {
    bool known = false;      // one of the seven whole type words
    IpBytes mac;             // the configuration's MAC block (7 bytes), or empty
    bool pairsShown = false; // grid: the wire-pair grid is shown
    EthPairCells pairs;
    IpBytes endCause; // grid: the end cause block when its cause is 2 (error)
};

// The configuration rows (the MAC rows apart) and the result rows of a body
// of that whole type word, for a grid or for CSV lines (where the CSV
// differs, the rows follow it; the CSV result rows hold the pair lines).
// Fields the body lacks leave their rows out.
EthernetLink DecodeEthernetLink(IpBytes body, WORD wholeType, IpOut out, IpItems& config, IpItems& result);
// Title line, then the lines of a record (the title alone for another
// whole type word).
BOOL WriteEthernetLinkCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
