// The traffic generator record (types 523, 441, 460, 474, 624): its five
// configuration layouts as one offset table, the result block, and their
// rows for the page's four grids and its CSV.
#pragma once

#include "ethrows.h"

#pragma GCC visibility push(default)

class CSpreadSheet;

// Offsets from the start of the configuration block (body byte 8); -1: the
// layout has no such field.
struct TrafficGenLayout {
    WORD type;
    short bandwidth, bandwidthPrefix; // u32 kbit/s, or prefix byte then u32 thousandths
    short mode, duration, frames, frameSize, ipProtocol, ownIpv4, ownUdp, dstMac, dstIpv4, dstUdp;
    short followUp, ttl, vlan, ipMode, netMask, gateway, layer, vpi, vci, ownMacCheck;
    short arp, ipVersion, dstIpv6, ndp, trafficClass, flowLabel, dhcpv6;
    bool dhcpv6Basic;
    short bgp;
    short configLength; // the result block follows
    bool shortPorts;    // 41-byte port blocks
    bool gatewayType;   // port blocks with their gateway-type row
};
const TrafficGenLayout* FindTrafficGenLayout(WORD storedType);

// The rows of one record: configuration, common result, statistics and
// connection, each placed by its own sink (one CSV sink may serve all four).
void PlaceTrafficGen(const TrafficGenLayout& layout, EthSink& config, EthSink& common, EthSink& statistics,
                     EthSink& connection);

// A rate field in kbit/s as "%.03f" Mbit/s; below 1000 kbit/s it shows 1.
CString TrafficGenRateText(DWORD kbits);

// Title line "Traffic gen." for any record, then the lines of the five
// types, decimals with a decimal comma.
BOOL ExportTrafficGenCsv(HANDLE file, const tagMpRecord* record, BYTE version);
// The page's fill of its four grids (set up with their header rows).
void FillTrafficGen(const tagMpRecord* record, BYTE version, CSpreadSheet& config, CSpreadSheet& common,
                    CSpreadSheet& statistics, CSpreadSheet& connection);

#pragma GCC visibility pop
