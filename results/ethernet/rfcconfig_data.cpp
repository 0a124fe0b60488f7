/*
 * Turns the RFC 2544 set-up record into labelled rows for the page and the CSV. The stored type
 * word selects a layout, whose offsets locate the configuration fields and the result block.
 * PlaceRfcConfig and PlaceRfcResult write to an EthSink, so screen and file share the same row
 * logic and differ by the sink passed in. The export sends both parts to one sink, while the page
 * fill gives each part its own grid. The L2, L3 and L4 row writers take body offsets instead of a
 * layout, which lets other callers use them.
 */
#include "rfcconfig_data.h"

#include "formatters.h"
#include "spreadsheet.h"

#include <iterator>

namespace {

// clang-format off
const RfcConfigLayout kRfcConfigLayouts[] = {
//   type cfg rate dIP oIP dMAC dUDP oUDP lay tag vlan list tbl ent prof len mode mask  gw vpi vci arp omac prot ver  v6 dhcp basic ndp  tc  fl bgp res lay
    {334,  0,   0,  7, 11, 15,  21,  23, 25, 26,  -1,  30, -1,  0,  52, 20,  72,  73,  77, -1, -1, -1,  -1,  -1, -1, -1,  -1, false, -1, -1, -1, -1, -1, 0},
    {356,  0,   0,  7, 11, 15,  21,  23, 25, -1,  26,  42, -1,  0,  64, 20,  84,  85,  89, -1, -1, -1,  -1,  -1, -1, -1,  -1, false, -1, -1, -1, -1, -1, 0},
    {350,  2,   0,  7, 11, 15,  21,  23, 25, -1,  26,  42, -1,  0,  64, 20,  84,  85,  89, 93, 94, -1,  -1,  -1, -1, -1,  -1, false, -1, -1, -1, -1, 98, 0},
    {361,  2,   0,  7, 11, 15,  21,  23, 25, -1,  26,  42, 58, 18, 208, 20, 228, 229, 233,237,238,240,  -1,  -1, -1, -1,  -1, false, -1, -1, -1, -1,243, 1},
    {373,  2,   0,  7, 11, 15,  21,  23, 25, -1,  26,  42, 58, 18, 208, 40, 248, 249, 253,257,258,260,  -1,  -1, -1, -1,  -1, false, -1, -1, -1, -1,263, 1},
    {401,  2,  -1,  1,  5,  9,  15,  17, 19, -1,  20,  36, 52, 22, 234, 40, 274, 275, 279,283,284,286,  -1,   0, -1, -1,  -1, false, -1, -1, -1, -1,289, 1},
    {524,  2,  -1,  1,  5,  9,  15,  17, 19, -1,  20,  36, 52, 22, 234, 40, 274, 275, 279,283,284,286, 287,   0, -1, -1,  -1, false, -1, -1, -1, -1,290, 1},
    {446,  2,  -1,227,231,199, 274, 276,  0, -1, 206,   1, 17, 22, 278, 40, 226, 251, 255,222,223,260, 205, 259,225,235, 261, true, 268,269,270, -1,320, 2},
    {461,  2,  -1,227,231,199, 275, 277,  0, -1, 206,   1, 17, 22, 279, 40, 226, 251, 255,222,223,260, 205, 259,225,235, 261, false,269,270,271, -1,321, 2},
    {475,  2,  -1,227,231,199, 308, 310,  0, -1, 206,   1, 17, 22, 312, 40, 226, 251, 255,222,223,260, 205, 259,225,235, 261, false,269,270,271,275,354, 3},
    {503,  2,  -1, 35, 39,  7, 116, 118,  0, -1,  14,  -1, -1,  0, 120, 40,  34,  59,  63, 30, 31, 68,  13,  67, 33, 43,  69, false, 77, 78, 79, 83,162, 3},
    {623,  2,  -1, 35, 39,  7, 231, 233,  0, -1,  14,  -1, -1,  0, 235, 40,  34,  59,  63, 30, 31, 68,  13,  67, 33, 43,  69, false,197,192,193,198,277, 4},
};
// clang-format on

// Offsets from the start of the result block.
struct RfcResultLayout {
    short speedPrefix; // -1: the speed is u32 kbit/s
    short speed, state, verdict, ownPort;
    // Picks the PortSettingsV4 block instead of PortSettings, for the own and the remote port
    // alike.
    bool shortPorts;
    short remotePresent, remotePort;
    short testRan[3]; // each followed by its passed byte
    bool gatewayType;
};
// Indexed by resultLayout - 1, so the order matters. The last layout puts a prefix byte before the
// speed, which moves each later field on by one against the layout above it: the state from 4 to
// 5, the first test from 123 to 124.
const RfcResultLayout kResultLayouts[] = {
    {-1, 0, 4, 5, 6, true, 47, 48, {89, 91, 93}, false},
    {-1, 0, 4, 5, 6, false, 64, 65, {123, 125, 127}, false},
    {-1, 0, 4, 5, 6, false, 64, 65, {123, 125, 127}, true},
    {0, 1, 5, 6, 7, false, 65, 66, {124, 126, 128}, true},
};

// A body offset, not one relative to a block. The byte here is tested for 0, and the error block
// starts at it.
constexpr size_t kType350TestError = 106;

// The body offset of a configuration field, -1 when the layout lacks it.
int ConfigFieldAt(const RfcConfigLayout& layout, short offset) {
    // The -1 has to be passed through unchanged: with a block start of 2 it would become 1, which
    // looks like a real offset. The own IPv4 of type 401 is at 2 + 5 = 7.
    return offset < 0 ? -1 : layout.configAt + offset;
}

// Byte and word optionals convert to this type and stay empty when they are empty, so a missing
// field gives an empty text and not a 0.
CString OptionalNumberText(std::optional<DWORD> v, LPCWSTR format) {
    CString text;
    if (v) text.Format(format, *v);
    return text;
}

CString OptionalCodeText(std::optional<BYTE> v, CString (*text)(int)) {
    return v ? text(*v) : CString();
}

CString SpeedMbit(DWORD kbits) {
    CString text;
    // 2500 kbit/s gives "2.5 Mbit/s".
    text.Format(u"%.1f Mbit/s", double(kbits) / 1000.0);
    return text;
}

// An optional byte: absent from the layout or the record, or, with markers,
// set to the marker.
std::optional<BYTE> OptionalByte(const CMpRecordReader& r, int at, bool markers) {
    const auto v = RfcByte(r, at);
    // With markers off, the marker value is returned like any other byte.
    return v && (!markers || *v != kRfcAbsentU8) ? v : std::nullopt;
}

CString Ipv4TextAt(const CMpRecordReader& r, int at) {
    // The sign is tested before the cast, which would turn -1 into a huge offset.
    return at < 0 ? CString() : RfcIpv4Text(r, size_t(at));
}

void AddFrameRows(const RfcConfigLayout& l, const CMpRecordReader& r, EthRows& rows) {
    // 0 is a real offset, as for the rate of type 334, so only a negative one means that the field
    // is missing. Types 503 and 623 have no frame list, and the types from 401 on have no rate.
    if (l.frameList >= 0)
        rows.push_back(
            EthValueRow(u"Frame sizes:", RfcFrameSizesText(r, size_t(ConfigFieldAt(l, l.frameList)),
                                                           ConfigFieldAt(l, l.frameTable), l.frameEntry)));
    if (l.rate >= 0)
        rows.push_back(
            EthValueRow(u"Max. data rate:", RfcRateSettingText(r, size_t(ConfigFieldAt(l, l.rate)))));
    rows.push_back(
        EthValueRow(u"Layer:", OptionalCodeText(RfcByte(r, ConfigFieldAt(l, l.layer)), RfcLayerText)));
}

EthBlock BlockAt(EthBlockKind kind, int at, EthShow show = EthShow::Both, bool prefix = false) {
    // The cast leaves no room for -1, so callers either test the field first or pass one that
    // their group of layouts has.
    EthBlock block{kind, size_t(at), show};
    block.prefix = prefix;
    return block;
}

} // namespace

const RfcConfigLayout* FindRfcConfigLayout(WORD storedType) {
    // The whole word is compared, with no bits masked off. The returned pointer leads into the
    // constant table, so it stays valid and must not be freed.
    for (const RfcConfigLayout& l : kRfcConfigLayouts)
        if (l.type == storedType) return &l;
    return nullptr;
}

bool RfcHasDirectionHead(const RfcConfigLayout& layout) {
    // In these layouts the configuration follows two head bytes, while 334 and 356 start at body
    // byte 0. A new layout with another start would not count as having a direction.
    return layout.configAt == 2;
}

bool RfcSetupShowsTestError(const RfcConfigLayout& layout, const CMpRecordReader& record) {
    // A byte that the record lacks is an empty optional and does not equal 0, so a record too
    // short for either byte does not show the test error.
    return layout.type == 350 && RfcByte(record, 1) == BYTE(0) &&
           RfcByte(record, kType350TestError) == BYTE(0);
}

EthRows RfcL2AddressRows(const CMpRecordReader& r, const RfcL2Fields& f, bool markers) {
    EthRows rows;
    if (const auto check = OptionalByte(r, f.ownMacCheck, markers))
        rows.push_back(EthValueRow(u"Own MAC check:", RfcOwnMacCheckText(*check)));
    // This row is written even when the layout has no such field, with an empty value. The other
    // three rows drop out.
    rows.push_back(
        EthValueRow(u"L2 - Destination MAC:", f.dstMac < 0 ? CString() : RfcMacText(r, size_t(f.dstMac))));
    if (const auto vpi = OptionalByte(r, f.vpi, markers))
        rows.push_back(EthValueRow(u"L2 - VPI:", OptionalNumberText(*vpi, u"%d")));
    // The VCI is a word with a word-sized marker, so OptionalByte cannot serve it.
    const auto vci = RfcWord(r, f.vci);
    if (vci && (!markers || *vci != kRfcAbsentU16))
        rows.push_back(EthValueRow(u"L2 - VCI:", OptionalNumberText(*vci, u"%d")));
    return rows;
}

EthRows RfcL3AddressRows(const CMpRecordReader& r, const RfcL3AddressFields& f, bool markers) {
    // The IP mode and the two IPv4 rows are present for each layout, with empty text for a missing
    // field. The remaining rows depend on the offset, and the protocol and ARP rows also on the
    // marker.
    EthRows rows{EthValueRow(u"L3 - IP mode:", OptionalCodeText(RfcByte(r, f.ipMode), RfcIpModeText))};
    if (const auto protocol = OptionalByte(r, f.ipProtocol, markers))
        rows.push_back(EthValueRow(u"L3 - IP protocol:", OptionalNumberText(*protocol, u"0x%.02x")));
    if (f.ipVersion >= 0)
        rows.push_back(
            EthValueRow(u"L3 - IP version:", OptionalCodeText(RfcByte(r, f.ipVersion), RfcIpVersionText)));
    rows.push_back(EthValueRow(u"L3 - Own IPv4:", Ipv4TextAt(r, f.ownIpv4)));
    rows.push_back(EthValueRow(u"L3 - Destination IPv4:", Ipv4TextAt(r, f.dstIpv4)));
    if (f.dstIpv6 >= 0)
        rows.push_back(EthValueRow(u"L3 - Destination IPv6:", RfcIpv6Text(r, size_t(f.dstIpv6))));
    if (f.netMask >= 0) rows.push_back(EthValueRow(u"L3 - Net mask:", Ipv4TextAt(r, f.netMask)));
    if (f.gateway >= 0) rows.push_back(EthValueRow(u"L3 - Gateway:", Ipv4TextAt(r, f.gateway)));
    if (const auto arp = OptionalByte(r, f.arp, markers))
        rows.push_back(EthValueRow(u"L3 - Use destination ARP:", RfcYesNoText(*arp)));
    return rows;
}

// Writes all six rows whatever the offsets are, with empty text for a field that cannot be read.
// There is no marker test here, unlike in RfcL3AddressRows.
EthRows RfcL3OptionRows(const CMpRecordReader& r, const RfcL3OptionFields& f) {
    const auto yesNo = [&](int at) { return OptionalCodeText(RfcByte(r, at), RfcYesNoText); };
    return {
        EthValueRow(u"L3 - Net mask:", Ipv4TextAt(r, f.netMask)),
        EthValueRow(u"L3 - Gateway:", Ipv4TextAt(r, f.gateway)),
        EthValueRow(u"L3 - Use destination ARP:", yesNo(f.arp)),
        EthValueRow(u"L3 - Use destination NDP:", yesNo(f.ndp)),
        EthValueRow(u"L3 - Traffic class:", OptionalNumberText(RfcByte(r, f.trafficClass), u"%d")),
        EthValueRow(u"L3 - Flow label:", OptionalNumberText(RfcDword(r, f.flowLabel), u"%lu")),
    };
}

EthRows RfcL4PortRows(const CMpRecordReader& r, const RfcL4PortFields& f) {
    return {
        EthValueRow(u"L4 - Own UDP port:", OptionalNumberText(RfcWord(r, f.ownUdp), u"%d")),
        EthValueRow(u"L4 - Destination UDP port:", OptionalNumberText(RfcWord(r, f.dstUdp), u"%d")),
    };
}

// Builds the list by adding each size with a trailing separator and cutting the last one off at
// the end. For type 361 the table is at 2 + 58 = 60 with 18-byte entries, so the size for index 2
// is the word at 60 + 2 * 18 = 96.
CString RfcFrameSizesText(const CMpRecordReader& r, size_t listAt, int tableAt, size_t entryBytes) {
    CString text;
    for (const RfcListedFrame& frame : RfcUsedFrames(r, listAt)) {
        // This test must come first, because the index is used below to look up a fixed size or to
        // compute a table offset.
        if (frame.index >= int(kRfcFrameSizeCount)) {
            text += RfcUnknownValueText() + u", ";
        } else if (tableAt < 0 || entryBytes == 0) {
            // A layout without a table means the standard sizes, chosen by the index alone.
            text += OptionalNumberText(DWORD(RfcFixedFrameSize(frame.index)), u"%d, ");
        } else if (const auto size = RfcWord(r, tableAt + int(entryBytes) * frame.index)) {
            // A table word beyond the end of the record adds nothing, and the remaining entries
            // are still listed.
            text += OptionalNumberText(*size, u"%d, ");
        }
    }
    // TrimRight takes a set of characters, so comma and blank both go. With no used entry the
    // result is just " Byte".
    text.TrimRight(u", ");
    return text + u" Byte";
}

void PlaceRfcConfig(const RfcConfigLayout& l, EthSink& sink) {
    const CMpRecordReader& r = sink.Record();
    // Has to be decided before any row is written, since the error block replaces the whole
    // configuration.
    if (RfcSetupShowsTestError(l, r)) {
        EthBlock error{EthBlockKind::TestError, kType350TestError};
        sink.Block(error);
        return;
    }
    const RfcL4PortFields ports{ConfigFieldAt(l, l.ownUdp), ConfigFieldAt(l, l.dstUdp)};
    // Built once here because both branches below end with it.
    const EthRow profile = EthValueRow(
        u"Profile name:",
        l.profile < 0 ? CString() : r.GetText(size_t(ConfigFieldAt(l, l.profile)), l.profileLength));
    EthRows rows;
    AddFrameRows(l, r, rows);
    sink.Rows(rows);
    sink.Rows(RfcL2AddressRows(r,
                               {ConfigFieldAt(l, l.ownMacCheck), ConfigFieldAt(l, l.dstMac),
                                ConfigFieldAt(l, l.vpi), ConfigFieldAt(l, l.vci)},
                               true));
    // An IP version field marks the layouts from 446 on. Their net mask, gateway and ARP rows come
    // from RfcL3OptionRows, so those offsets are set to -1 in the address fields; otherwise the
    // rows would appear twice.
    const bool v6 = l.ipVersion >= 0;
    const RfcL3AddressFields address{ConfigFieldAt(l, l.ipMode),
                                     ConfigFieldAt(l, l.ipProtocol),
                                     ConfigFieldAt(l, l.ipVersion),
                                     ConfigFieldAt(l, l.ownIpv4),
                                     ConfigFieldAt(l, l.dstIpv4),
                                     ConfigFieldAt(l, l.dstIpv6),
                                     v6 ? -1 : ConfigFieldAt(l, l.netMask),
                                     v6 ? -1 : ConfigFieldAt(l, l.gateway),
                                     v6 ? -1 : ConfigFieldAt(l, l.arp)};
    if (!v6) {
        sink.Rows(RfcL3AddressRows(r, address, true));
        sink.Rows(RfcL4PortRows(r, ports));
        // Type 334 is the one layout with a VLAN tag field; the others in this branch have the
        // VLAN settings block.
        if (l.vlanTag >= 0)
            sink.Block(BlockAt(EthBlockKind::VlanTag, ConfigFieldAt(l, l.vlanTag)));
        else
            sink.Block(BlockAt(EthBlockKind::VlanSettings, ConfigFieldAt(l, l.vlan)));
        sink.Row(profile);
        return;
    }
    // From 446 on the screen shows the VLAN rows with the L2 address, the CSV
    // after the UDP ports.
    sink.Block(BlockAt(EthBlockKind::VlanSettings, ConfigFieldAt(l, l.vlan), EthShow::Screen, true));
    sink.Rows(RfcL3AddressRows(r, address, true));
    // Type 446 alone uses the basic DHCPv6 block.
    sink.Block(BlockAt(l.dhcpv6Basic ? EthBlockKind::Dhcpv6Basic : EthBlockKind::Dhcpv6Settings,
                       ConfigFieldAt(l, l.dhcpv6)));
    sink.Rows(RfcL3OptionRows(r, {ConfigFieldAt(l, l.netMask), ConfigFieldAt(l, l.gateway),
                                  ConfigFieldAt(l, l.arp), ConfigFieldAt(l, l.ndp),
                                  ConfigFieldAt(l, l.trafficClass), ConfigFieldAt(l, l.flowLabel)}));
    // Types 475, 503 and 623 have BGP settings.
    if (l.bgp >= 0)
        sink.Block(BlockAt(EthBlockKind::BgpSettings, ConfigFieldAt(l, l.bgp), EthShow::Both, true));
    sink.Rows(RfcL4PortRows(r, ports));
    sink.Block(BlockAt(EthBlockKind::VlanSettings, ConfigFieldAt(l, l.vlan), EthShow::Csv));
    sink.Row(profile);
}

void PlaceRfcResult(const RfcConfigLayout& l, EthSink& sink) {
    const CMpRecordReader& r = sink.Record();
    // Type 350 has result layout 0 but still stores a speed, so it is handled before the layout
    // check below. When its test error is shown, the speed row is left out as well.
    if (l.type == 350) {
        if (!RfcSetupShowsTestError(l, r))
            sink.Row(EthValueRow(u"Max. speed:",
                                 l.resultAt >= 0 && r.Has(size_t(l.resultAt), 4)
                                     ? SpeedMbit(r.GetDword(size_t(l.resultAt)))
                                     : CString(),
                                 EthShow::Screen));
        return;
    }
    // Layout 0, used by 334 and 356, ends here without rows. The check also keeps the index below
    // inside the table.
    if (l.resultLayout < 1 || l.resultLayout > std::size(kResultLayouts)) return;
    const RfcResultLayout& g = kResultLayouts[l.resultLayout - 1];
    const int base = l.resultAt;
    EthRows rows;
    // For type 361 the block starts at 243, which puts the state at 247 and the verdict at 248.
    const auto state = RfcByte(r, base + g.state);
    // The verdict is read only in state 2. Any other state is named instead, and a state byte that
    // cannot be read leaves the text empty.
    if (state == BYTE(2)) {
        const auto verdict = RfcByte(r, base + g.verdict);
        rows.push_back({u"Result:", {verdict ? EthVerdictCell(*verdict != 0) : EthCell{}}});
    } else {
        CString text;
        if (state)
            text = *state == 0   ? CString(u"Active")
                   : *state == 1 ? CString(u"Aborted")
                                 : RfcUnknownValueText();
        rows.push_back(EthValueRow(u"Global state:", text));
    }
    static const LPCWSTR kTests[] = {u"Throughput:", u"Latency:", u"Frame loss:"};
    for (size_t k = 0; k < std::size(kTests); ++k) {
        const auto ran = RfcByte(r, base + g.testRan[k]);
        const auto passed = RfcByte(r, base + g.testRan[k] + 1);
        // A test that did not run has no row. One that ran but whose passed byte is missing keeps
        // its row with an empty value.
        if (ran && *ran != 0)
            rows.push_back(EthValueRow(kTests[k], passed ? CString(*passed ? u"OK" : u"FAIL") : CString()));
    }
    CString speed;
    if (g.speedPrefix < 0) {
        if (const auto kbits = RfcDword(r, base + g.speed)) speed = SpeedMbit(*kbits);
    } else {
        const auto prefix = RfcByte(r, base + g.speedPrefix);
        const auto value = RfcDword(r, base + g.speed);
        // Prefix and value belong together, so if either is missing the speed stays empty.
        if (prefix && value) speed = FormatPrefixedValue(*prefix, *value, 1000, FALSE);
    }
    rows.push_back(EthValueRow(u"Max. speed:", speed));
    sink.Rows(rows);

    // One block object serves both ports. The remote port changes just the offset and the ownPort
    // flag, so the kind, gateway type and VLAN setting carry over from the own port.
    EthBlock port{g.shortPorts ? EthBlockKind::PortSettingsV4 : EthBlockKind::PortSettings,
                  size_t(base + g.ownPort)};
    port.gatewayType = g.gatewayType;
    port.screenWithoutVlan = true;
    sink.Block(port);
    // The presence byte decides whether the remote block is read at all. A missing byte counts as
    // no remote port.
    const auto remote = RfcByte(r, base + g.remotePresent);
    if (remote && *remote != 0) {
        port.offset = size_t(base + g.remotePort);
        port.ownPort = false;
        sink.Block(port);
    }
}

CString RfcCommonCfgCaption(const RfcConfigLayout& layout, const CMpRecordReader& record) {
    // Tested before body byte 0 is read, because that byte is a direction only in layouts with a
    // head.
    if (!RfcHasDirectionHead(layout)) return u"RFC2544 Summary";
    const auto direction = RfcByte(record, 0);
    if (direction == BYTE(RFC_SINGLE_PORT)) return u"RFC2544 Summary";
    // A missing direction byte is passed on as -1.
    return RfcPortDirectionText(direction ? *direction : -1) + u" Common";
}

BOOL ExportRfcCommonCfgCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const RfcConfigLayout* layout = FindRfcConfigLayout(EthStoredType(r));
    // Returns before the caption, so an unknown type leaves no empty section in the file.
    if (!layout) return TRUE;
    if (!WriteEthCsvCaption(file, RfcCommonCfgCaption(*layout, r))) return FALSE;
    EthCsvSink sink(r, file);
    // Both parts go through the same sink, so the result rows follow the configuration in one
    // section.
    PlaceRfcConfig(*layout, sink);
    PlaceRfcResult(*layout, sink);
    return sink.Ok();
}

void FillRfcCommonCfg(const tagMpRecord* record, BYTE version, CSpreadSheet& config, CSpreadSheet& result,
                      bool* hideResult) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const RfcConfigLayout* layout = FindRfcConfigLayout(EthStoredType(r));
    *hideResult = false;
    // An unknown type leaves both grids as they were set up, with the result grid still visible.
    if (!layout) return;
    *hideResult = !RfcHasDirectionHead(*layout);
    // Two sinks keep the parts apart. For 334 and 356 the second one receives nothing, which fits
    // the hidden result grid.
    EthGridSink configRows(r, &config);
    PlaceRfcConfig(*layout, configRows);
    EthGridSink resultRows(r, &result);
    PlaceRfcResult(*layout, resultRows);
}
