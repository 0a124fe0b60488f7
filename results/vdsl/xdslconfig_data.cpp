/*
 * Decodes a modem or router configuration record into header, WAN and LAN rows, for the grids or
 * for CSV. DecodeXdslConfig checks the type and the minimum length, adds the header, then adds the
 * parts whose flag bit is set. Those parts sit at fixed offsets, so a part that is switched off
 * still takes its space and moves nothing. The length of a part is tested before it is read,
 * either by its Add function or by the decoder itself. The CSV writer runs the same decoder and
 * puts out the header and WAN rows.
 */
#include "xdslconfig_data.h"

#include "../media/vlan/vlanblocks.h"
#include "csvline.h"
#include "formatters.h"
#include "mprecord.h"
#include "resultblocks.h"
#include "xdslconfig.h"

#include <iterator>
#include <vector>

namespace {

// Offsets from the start of the body. The parts from kAtmAt on follow each other without gaps: PPP
// at 51 takes 71 bytes and ends at 122, where the PPTP address begins, and the LAN part at 382
// takes 78 and ends at 460, the NAT byte. A changed length therefore moves everything behind it.
constexpr size_t kProfileAt = 3, kFlagsAt = 18, kAtmAt = 20, kMacVlanAt = 40, kPppAt = 51, kPptpAt = 122,
                 kWanIpAt = 126, kEthernetAt = 378, kLanAt = 382, kNatAt = 460, kBridgeVlanAt = 461;

// Indexed by the mode byte, so the order is fixed and the unknown entries at 26 to 31 must stay as
// fillers; without them 32 would no longer read "Ethernet".
const LPCWSTR kPcModes[] = {
    u"No PC mode",
    u"TE",
    u"TE P-P",
    u"TE P-MP",
    u"NT P-P",
    u"NT P-MP",
    u"Passive trace",
    u"Record",
    u"Passive trace",
    u"Record",
    u"Leased line",
    u"POTS",
    u"POTS monitor",
    u"Copper test",
    u"ADSL",
    u"Zodov-ADSL",
    u"Zodov-Modem",
    u"PC-Zodov-Adsl",
    u"SHDSL-PC",
    u"STU-C 2-wire",
    u"STU-R 2-wire",
    u"STU-C 4-wire",
    u"STU-R 4-wire",
    u"Accu load",
    u"Bridge",
    u"Router",
    u"!!! Unknown value !!!",
    u"!!! Unknown value !!!",
    u"!!! Unknown value !!!",
    u"!!! Unknown value !!!",
    u"!!! Unknown value !!!",
    u"!!! Unknown value !!!",
    u"Ethernet",
    u"SHDSL ATM STU-C",
    u"SHDSL ATM STU-R",
    u"SHDSL TDM STU-C",
    u"SHDSL TDM STU-R",
    u"SHDSL PRI STU-C",
    u"SHDSL PRI STU-R",
    u"SHDSL ATM bridge STU-C",
    u"SHDSL ATM bridge STU-R",
    u"SHDSL ATM router STU-C",
    u"SHDSL ATM router STU-R",
    u"2-wire",
    u"VTU-R",
    u"VTU-R router",
    u"VTU-R bridge",
    u"Ethernet without protocol",
    u"SHDSL STU-C EFM",
    u"SHDSL STU-R EFM",
    u"SHDSL STU-C bridge EFM",
    u"SHDSL STU-R bridge EFM",
    u"SHDSL STU-C router EFM",
    u"SHDSL STU-R router EFM",
};

// These are the indexes of the kPcModes entries that name a bridge. The header shows no protocol
// row for them, so a new bridge entry in the table needs its index here too.
bool IsBridgeMode(BYTE mode) {
    return mode == 24 || mode == 39 || mode == 40 || mode == 46 || mode == 50 || mode == 51;
}

// The last stored byte first, as the tester stores addresses.
CString MacReversed(IpBytes b, size_t at) {
    // Reads six bytes without a length test; callers check their whole block first. Stored bytes
    // 06 05 04 03 02 01 give "01:02:03:04:05:06".
    CString text;
    text.Format(u"%02x:%02x:%02x:%02x:%02x:%02x", b.data[at + 5], b.data[at + 4], b.data[at + 3],
                b.data[at + 2], b.data[at + 1], b.data[at]);
    return text;
}

void AddConfigHeader(IpItems& items, IpBytes b) {
    const BYTE mode = b.data[0];
    items.Add(u"Mode:",
              mode < std::size(kPcModes) ? CString(kPcModes[mode]) : CString(u"!!! Unknown value !!!"));
    if (!IsBridgeMode(mode))
        items.Add(u"Protocol:", IpCodeText(b.data[1], {u"PPPoE", u"PPPoA", u"IPoA", u"IP", u"EoA", u"PPTP",
                                                       u"No protocol needed"}));
    items.Add(u"Profil name:", IpFixedText(b, kProfileAt, 15));
}

void AddPppRows(IpItems& items, IpBytes b) {
    // The 71 bytes are the 50 of the user name, 20 that are not read, and the WAN IP flag at
    // offset 70. The password row shows a fixed mask instead of record data.
    if (!b.Has(kPppAt, 71)) return;
    items.Add(u"PPP User name:", IpFixedText(b, kPppAt, 50));
    items.Add(u"PPP Password:", CString(kIpPasswordMask));
    items.Add(u"Set WAN IP:", b.data[kPppAt + 70] ? CString(u"Yes") : CString(u"No"));
}

void AddAtmRows(IpItems& items, IpBytes b) {
    if (!b.Has(kAtmAt, 20)) return;
    const BYTE flags = b.data[kAtmAt];
    // Bit 0 selects the first PVC, whose values follow the flag byte directly. Bit 1 selects up to
    // three more, and either bit can be set without the other.
    if (flags & 1) {
        items.Add(u"VPI:", IpUnsigned(b.data[kAtmAt + 1]));
        items.Add(u"VCI:", IpUnsigned(b.Word(kAtmAt + 2)));
        items.Add(u"Encapsulation:", IpEncapsulationText(b.data[kAtmAt + 4]));
    }
    if (!(flags & 2)) return;
    for (int n = 1; n <= 3; ++n) {
        // Further PVCs take 5 bytes each: enabled, VPI, two for the VCI, encapsulation. For n = 3
        // the entry starts at 20 + 5 + 10 = 35 and ends at 39, the last byte of the 20 checked
        // above.
        const size_t at = kAtmAt + 5 + 5 * size_t(n - 1);
        // A disabled entry is skipped but keeps its number, so the labels can run "1." and then
        // "3.".
        if (b.data[at] == 0) continue;
        CString vpi, vci, encapsulation;
        vpi.Format(u"%d. VPI:", n);
        vci.Format(u"%d. VCI:", n);
        encapsulation.Format(u"%d. Encapsulation:", n);
        items.Add(vpi, IpUnsigned(b.data[at + 1]));
        items.Add(vci, IpUnsigned(b.Word(at + 2)));
        items.Add(encapsulation, IpEncapsulationText(b.data[at + 4]));
    }
}

void AddMacVlanRows(IpItems& items, IpBytes b) {
    if (!b.Has(kMacVlanAt, 11)) return;
    const BYTE flags = b.data[kMacVlanAt];
    if (flags & 1) items.Add(u"MAC address:", MacReversed(b, kMacVlanAt + 1));
    const size_t vlan = kMacVlanAt + 7;
    // The VLAN needs both its flag bit and its own enabled byte.
    if (!(flags & 2) || b.data[vlan] == 0) return;
    if (items.IsGrid()) {
        items.Add(u"VLAN ID:", IpUnsigned(b.Word(vlan + 1)));
        items.Add(u"VLAN priority:", IpUnsigned(b.data[vlan + 3]));
    } else {
        // The grid writer is null because the grid case was handled above with plain rows; in CSV
        // the 4-byte block goes to the VLAN exporter.
        items.AddBlockWriters(b, vlan, 4, nullptr, ExportVlanRows);
    }
}

// The WAN IP settings: the virtual-line group's block. Its screen form
// shows the gateway by a flag of its own; this page by the address flag,
// as the export does.
void AddWanIpRows(IpItems& items, IpBytes b) {
    if (!b.Has(kWanIpAt, VL_IP_SETTINGS_BLOCK)) return;
    std::vector<BYTE> block(b.data + kWanIpAt, b.data + kWanIpAt + VL_IP_SETTINGS_BLOCK);
    // Works on a copy, as the record is read-only here. Bit 0x20 is overwritten with the state of
    // bit 0x01: 0x01 becomes 0x21, and 0x20 becomes 0x00.
    block[0] = BYTE((block[0] & ~0x20) | ((block[0] & 0x01) ? 0x20 : 0));
    AddVlIpSettings(items, IpBytes{block.data(), block.size()}, VlIpSettingsForm::Plain);
}

void AddEthernetRows(IpItems& items, IpBytes b, bool fiveSpeeds) {
    if (!b.Has(kEthernetAt, 4)) return;
    const BYTE* e = b.data + kEthernetAt;
    items.Add(u"Autonegotiation:", IpCodeText(e[0], {u"On", u"Off"}));
    // Code 1 is "Off". Speed, duplex and flow control are shown for that code alone.
    if (e[0] != 1) return;
    // The same code means different speeds by type: 0 is "Gigabit" for type 171 but "100 MBit" for
    // the other two.
    items.Add(u"Ethernet speed:",
              fiveSpeeds ? IpCodeText(e[1], {u"Gigabit", u"100 MBit", u"10 MBit", u"2.5 GBit", u"10 GBit"})
                         : IpCodeText(e[1], {u"100 MBit", u"10 MBit"}));
    items.Add(u"Duplex mode:", IpCodeText(e[2], {u"Full duplex", u"Half duplex"}));
    items.Add(u"Flow control:", IpCodeText(e[3], {u"On", u"Off"}));
}

void AddLanRows(IpItems& items, IpBytes b) {
    if (!b.Has(kLanAt, 78)) return;
    const BYTE flags = b.data[kLanAt];
    if (flags & 8)
        items.Add(u"IP mode:", IpCodeText(b.data[kLanAt + 1],
                                          {u"Static IP", u"DHCP client", u"DHCP server", u"Automatic"}));
    if (flags & 1) {
        items.Add(u"Local IP:", IpDottedAddress(b, kLanAt + 2));
        items.Add(u"Net mask:", IpDottedAddress(b, kLanAt + 6));
    }
    // The DHCP server block starts 10 bytes in, behind the flags, the mode and two 4-byte
    // addresses. The MAC address at 72 takes the last 6 of the 78 bytes.
    if (flags & 2) AddVlDhcpServer(items, b.Sub(kLanAt + 10, VL_DHCP_SERVER_BLOCK));
    if (flags & 4) items.Add(u"MAC address:", MacReversed(b, kLanAt + 72));
}

void AddXdslRows(IpItems& items, const std::vector<XdslRow>& rows) {
    for (const XdslRow& row : rows)
        items.Add(row.first, row.second);
}

} // namespace

XdslConfigRows DecodeXdslConfig(IpBytes b, WORD type, IpOut out) {
    XdslConfigRows rows{IpItems(out), IpItems(out), IpItems(out)};
    // The 20 bytes required here reach to the end of the flag word and cover the mode, protocol
    // and profile name, which is why AddConfigHeader has no length test.
    if ((type != 145 && type != 162 && type != 171) || !b.Has(0, kFlagsAt + 2)) return rows;
    AddConfigHeader(rows.header, b);
    // Types 145 and 162 use one flag byte. The high byte counts for type 171 only, where bit 0x100
    // selects the bridge VLAN.
    const WORD flags = type == 171 ? b.Word(kFlagsAt) : b.data[kFlagsAt];
    const BYTE mode = b.data[0];
    IpItems& wan = rows.wan;
    if (flags & 0x01) AddPppRows(wan, b);
    if ((flags & 0x02) && b.Has(kPptpAt, 4)) wan.Add(u"PPTP Server IP:", IpDottedAddress(b, kPptpAt));
    if (flags & 0x04) AddAtmRows(wan, b);
    if (flags & 0x08) AddMacVlanRows(wan, b);
    if (flags & 0x10) AddWanIpRows(wan, b);
    // On the page the Bridge and Router modes show the port on the LAN side.
    const bool grid = out == IpOut::Grid;
    if (flags & 0x80) {
        // In CSV this is false for every mode, as is the grid test for the LAN part below, so
        // rows.lan stays empty and all parts land in rows.wan in file order.
        const bool lanSide = grid && (mode == 24 || mode == 25);
        rows.lanShown = rows.lanShown || lanSide;
        AddEthernetRows(lanSide ? rows.lan : wan, b, type == 171);
    }
    if (flags & 0x20) {
        rows.lanShown = rows.lanShown || grid;
        AddLanRows(grid ? rows.lan : wan, b);
    }
    if ((flags & 0x40) && b.Has(kNatAt, 1)) AddXdslRows(wan, {XdslRouterRow(b.data[kNatAt])});
    if (type == 171 && (flags & 0x100) && b.Has(kBridgeVlanAt, 4))
        AddXdslRows(wan, XdslBridgeVlanRows(b.data + kBridgeVlanAt));
    return rows;
}

BOOL WriteXdslConfigCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const WORD type = IpWholeType(record);
    // Another type counts as success with nothing written, so it does not stop an export.
    if (type != 145 && type != 162 && type != 171) return TRUE;
    const XdslConfigRows rows = DecodeXdslConfig(IpRecordBody(record, version), type, IpOut::Csv);
    return WriteIpCsvTitle(file, 59552) && WriteIpCsv(file, rows.header) && WriteIpCsv(file, rows.wan);
}
