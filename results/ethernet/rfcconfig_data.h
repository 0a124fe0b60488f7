// The RFC 2544 set-up record (page "Common" / "RFC2544 Summary" of types
// 334, 356, 350, 361, 373, 401, 524, 446, 461, 475, 503, 623): its twelve
// configuration layouts and four result layouts as offset tables, and the
// row writers shared with the traffic generator.
#pragma once

#include "ethrows.h"
#include "rfcvocabulary.h"

#pragma GCC visibility push(default)

class CSpreadSheet;

// Offsets from the start of the configuration block; -1: the layout has no
// such field.
struct RfcConfigLayout {
    WORD type;
    short configAt; // body offset of the configuration block
    short rate, dstIpv4, ownIpv4, dstMac, dstUdp, ownUdp, layer;
    short vlanTag, vlan;
    short frameList, frameTable;
    BYTE frameEntry; // bytes of a frame-table entry
    short profile;
    BYTE profileLength;
    short ipMode, netMask, gateway, vpi, vci, arp, ownMacCheck, ipProtocol, ipVersion, dstIpv6;
    short dhcpv6;
    bool dhcpv6Basic;
    short ndp, trafficClass, flowLabel, bgp;
    short resultAt;    // body offset of the result block
    BYTE resultLayout; // 1 to 4; 0: none
};

// The layout of a stored type word, or null (bit 15 set, another type).
const RfcConfigLayout* FindRfcConfigLayout(WORD storedType);
// Whether the page is one of the group "RFC Port1>2" (body byte 0 is the
// port direction), not 334 or 356.
bool RfcHasDirectionHead(const RfcConfigLayout& layout);
// Type 350 whose body bytes 1 and 106 are both 0: its test error block
// stands in for the configuration.
bool RfcSetupShowsTestError(const RfcConfigLayout& layout, const CMpRecordReader& record);

// Fields of the shared row writers, body offsets (-1: none).
struct RfcL2Fields {
    int ownMacCheck, dstMac, vpi, vci;
};
struct RfcL3AddressFields {
    int ipMode, ipProtocol, ipVersion, ownIpv4, dstIpv4, dstIpv6, netMask, gateway, arp;
};
struct RfcL3OptionFields {
    int netMask, gateway, arp, ndp, trafficClass, flowLabel;
};
struct RfcL4PortFields {
    int ownUdp, dstUdp;
};
// With markers, the optional fields (own-MAC check, VPI, VCI, IP protocol,
// destination ARP) holding 0xFB / 0xFFFB leave their rows out; a field the
// layout lacks (-1) has no row either way.
// "Own MAC check:", "L2 - Destination MAC:", "L2 - VPI:", "L2 - VCI:".
EthRows RfcL2AddressRows(const CMpRecordReader& record, const RfcL2Fields& f, bool markers);
// "L3 - IP mode:", "L3 - IP protocol:", "L3 - IP version:", the own and
// destination IPv4, "L3 - Destination IPv6:", "L3 - Net mask:",
// "L3 - Gateway:", "L3 - Use destination ARP:", as the layout has them.
EthRows RfcL3AddressRows(const CMpRecordReader& record, const RfcL3AddressFields& f, bool markers);
// "L3 - Net mask:" ... "L3 - Flow label:", none of them optional.
EthRows RfcL3OptionRows(const CMpRecordReader& record, const RfcL3OptionFields& f);
// "L4 - Own UDP port:", "L4 - Destination UDP port:".
EthRows RfcL4PortRows(const CMpRecordReader& record, const RfcL4PortFields& f);
// "Frame sizes:" of the used list entries in list order, sizes from the
// table (entry bytes > 0) or the fixed sizes.
CString RfcFrameSizesText(const CMpRecordReader& record, size_t listAt, int tableAt, size_t entryBytes);

// The configuration rows of a layout, the test error of type 350 in their
// place when it stands in for them.
void PlaceRfcConfig(const RfcConfigLayout& layout, EthSink& sink);
// The result rows (layouts 1 to 4), or the maximum speed of type 350, shown
// on screen only.
void PlaceRfcResult(const RfcConfigLayout& layout, EthSink& sink);

// Caption of the CSV section: "RFC2544 Summary" for 334, 356 and a single
// port, else the direction text, a blank and "Common".
CString RfcCommonCfgCaption(const RfcConfigLayout& layout, const CMpRecordReader& record);
// The page's CSV: nothing for a type word it does not know; FALSE at the
// first failed write.
BOOL ExportRfcCommonCfgCsv(HANDLE file, const tagMpRecord* record, BYTE version);
// The page's fill: configuration and result grid (both set up with their
// header row); hideResult tells whether the result grid and its label go.
void FillRfcCommonCfg(const tagMpRecord* record, BYTE version, CSpreadSheet& config, CSpreadSheet& result,
                      bool* hideResult);

#pragma GCC visibility pop
