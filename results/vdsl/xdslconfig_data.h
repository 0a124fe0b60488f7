// The xDSL modem and router configuration records (types 145, 162, 171):
// mode, protocol and profile, then the parts the block flags select (PPP,
// PPTP server, ATM PVCs, MAC and VLAN, WAN IP settings, Ethernet port, LAN
// settings, router NAT, bridge VLAN), built once as rows for the page's
// grids or as CSV lines.
#pragma once

#include "../iptest/iptestcommon.h"

#pragma GCC visibility push(default)

struct XdslConfigRows {
    IpItems header; // "Mode:", "Protocol:", "Profil name:"
    IpItems wan;    // the WAN grid (in CSV: every line after the header)
    IpItems lan;    // the LAN grid; unused in CSV
    bool lanShown = false;
};

// Nothing for a type other than 145, 162 and 171. A part whose flag is set
// but which the record does not hold whole is left out.
XdslConfigRows DecodeXdslConfig(IpBytes body, WORD wholeType, IpOut out);

// "Config;" and the record's lines (types 145, 162, 171); FALSE at the
// first failed write.
BOOL WriteXdslConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
