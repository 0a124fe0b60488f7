/*
 * Turns one stored traffic generator record into labelled rows for four grids or one CSV export.
 * The stored type picks a layout of offsets, and PlaceTrafficGen walks it, reading fields through
 * the record reader and handing rows and blocks to the sinks it is given. The result part has one
 * shape for the five types and starts right after the configuration, so its position follows from
 * the layout's length. Values that cannot be read arrive as empty optionals and end as blank
 * cells. FillTrafficGen and ExportTrafficGenCsv differ in the sinks they pass and in the CSV
 * title.
 */
#include "trafficgen_data.h"

#include "formatters.h"
#include "mpstrings.h"
#include "rfcconfig_data.h"
#include "rfcvocabulary.h"
#include "spreadsheet.h"

#include <iterator>

namespace {

// The layout offsets and configLength both count from here: a length of 66 puts the result block
// at body byte 74.
constexpr short kConfigAt = 8;
constexpr UINT kTitleId = 5128;

// clang-format off
const TrafficGenLayout kTrafficGenLayouts[] = {
//   type  bw pfx mode dur frm fsz prot oIP oUDP dMAC dIP dUDP fol ttl vlan mode mask gw lay vpi vci omac arp ver  v6 ndp  tc  fl dhcp basic  bgp len  short  gwtype
    {523,  0, -1,  4,  5,  9, 13, 15, 16, 20, 22, 28, 32, 34, 35, 36, 52, 53, 57, 61, 62, 63, 65, -1, -1, -1, -1, -1, -1, -1, false, -1,  66, true,  false},
    {441,  0, -1,  4,  5,  9, 13, 15, 16, 20, 22, 28, 32, 34, 35, 36, 52, 53, 57, 61, 62, 63, 65, 66, 67, 68, 84, 85, 86, 90, true,  -1,  97, false, false},
    {460,  0, -1,  4,  5,  9, 13, 15, 16, 20, 22, 28, 32, 34, 35, 36, 52, 53, 57, 61, 62, 63, 65, 66, 67, 68, 84, 85, 86, 90, false, -1,  98, false, false},
    {474,  0, -1,  4,  5,  9, 13, 15, 16, 20, 22, 28, 32, 34, 35, 36, 52, 53, 57, 61, 62, 63, 65, 66, 67, 68, 84, 85, 86, 90, false, 98, 131, false, true},
    {624, -1,  0,  5,  6, 10, 14, 16, 17, 21, 23, 29, 33, 35, 36, 37, 53, 54, 58, 62, 63, 64, 66, 67, 68, 69, 85, 86, 87, 91, false, 99, 132, false, true},
};
// clang-format on

// Result block offsets.
enum : int {
    // Counted from the end of the configuration. After the status byte the four-byte fields are
    // packed without padding, at 1, 5, 9 and so on. kLossRelative is a 16-bit field, so
    // kRxFrameRate follows at 63 and not at 65.
    kStatus = 0,
    kTxOk = 1,
    kTxOther = 5,
    kTxPause = 9,
    kTestTime = 13,
    kTxLineRate = 17,
    kTxFrameRate = 21,
    kRxLineRate = 25,
    kRxOk = 29,
    kRxOther = 33,
    kRxError = 37,
    kMacNok = 41,
    kFcs = 45,
    kPayload = 49,
    kRxPause = 53,
    kLossAbsolute = 57,
    kLossRelative = 61,
    kRxFrameRate = 63,
    kOwnPort = 67,
    // The remote port block directly follows the own one: 67 + 41 = 108 with short blocks, 67 + 58
    // = 125 with long ones.
    kRemotePortShort = 108,
    kRemotePort = 125,
};

int TrafficGenConfigAt(short offset) {
    // Keeps -1 as the mark of a missing field; adding 8 to it would give 7, a real position in
    // front of the configuration.
    return offset < 0 ? -1 : kConfigAt + offset;
}

// An absent value gives an empty text, so an unreadable counter is not mistaken for a count of 0.
CString CounterText(std::optional<DWORD> v) {
    CString text;
    if (v) text.Format(u"%lu", *v);
    return text;
}

// Bytes and words can be passed too: their optionals widen to DWORD, which suits the %lu formats,
// and an empty one stays empty.
CString Small(std::optional<DWORD> v, LPCWSTR format) {
    CString text;
    if (v) text.Format(format, *v);
    return text;
}

CString GeneratorModeText(int mode) {
    static const LPCWSTR kTexts[] = {u"Time", u"Frames", u"Endless"};
    // The sign is tested before the cast, since a negative mode would turn into a huge index. Mode
    // 2 gives "Endless", mode 3 the unknown-value text.
    return mode >= 0 && size_t(mode) < std::size(kTexts) ? CString(kTexts[mode]) : RfcUnknownValueText();
}

EthRows GeneratorRows(const TrafficGenLayout& l, const CMpRecordReader& r) {
    const auto layer = RfcByte(r, TrafficGenConfigAt(l.layer));
    EthRows rows{EthValueRow(u"Layer:", layer ? RfcLayerText(*layer) : CString())};
    if (l.bandwidth >= 0) {
        // Whole Mbit/s, never below 1.
        const auto kbits = RfcDword(r, TrafficGenConfigAt(l.bandwidth));
        EthCell cell;
        // Integer division drops the remainder: 2500 kbit/s shows as 2, 999 as 1.
        if (kbits) cell = EthCell(Small(*kbits < 1000 ? 1 : *kbits / 1000, u"%lu"), u"Mbit/s");
        rows.push_back(EthRow(u"Bandwidth:", {cell}));
    } else {
        // Prefix byte and value take five bytes where the plain kbit/s field takes four, so the
        // offsets of type 624 lie one above those of type 474.
        const auto prefix = RfcByte(r, TrafficGenConfigAt(l.bandwidthPrefix));
        const auto value = RfcDword(r, TrafficGenConfigAt(l.bandwidthPrefix) + 1);
        rows.push_back(EthValueRow(
            u"Bandwidth:", prefix && value ? FormatPrefixedValue(*prefix, *value, 1000, FALSE) : CString()));
    }
    const auto mode = RfcByte(r, TrafficGenConfigAt(l.mode));
    rows.push_back(EthValueRow(u"Mode:", mode ? GeneratorModeText(*mode) : CString()));
    // The mode decides which limit is shown: 0 adds the duration, 1 the frame count. Another mode,
    // or one that could not be read, adds neither row.
    if (mode == BYTE(0))
        rows.push_back(EthValueRow(u"Duration:", RfcDurationText(r, size_t(TrafficGenConfigAt(l.duration)))));
    if (mode == BYTE(1))
        rows.push_back(
            EthValueRow(u"Number of frames:", CounterText(RfcDword(r, TrafficGenConfigAt(l.frames)))));
    const auto size = RfcWord(r, TrafficGenConfigAt(l.frameSize));
    rows.push_back(EthRow(u"Frame size:", {size ? EthCell(Small(*size, u"%lu"), u"Byte") : EthCell()}));
    return rows;
}

EthCell RateCell(std::optional<DWORD> kbits) {
    return kbits ? EthCell(TrafficGenRateText(*kbits), u"Mbit/s", true) : EthCell();
}

EthRows TrafficStatisticsRows(const CMpRecordReader& r, int base) {
    const auto counter = [&](int at) { return EthCell(CounterText(RfcDword(r, base + at))); };
    // Receive errors have no sent counterpart, so the Tx column gets a dash.
    const auto errorRow = [&](LPCWSTR label, int at) { return EthRow(label, {EthCell(u"-"), counter(at)}); };
    // The page's statistics grid has Tx and Rx in its own header row, so this row is meant for the
    // CSV.
    EthRows rows{
        EthRow(u"", {EthCell(u"Tx"), EthCell(u"Rx")}, EthShow::Csv),
        EthRow(u"Line rate:",
               {RateCell(RfcDword(r, base + kTxLineRate)), RateCell(RfcDword(r, base + kRxLineRate))}),
        EthRow(u"Frame rate:",
               {RateCell(RfcDword(r, base + kTxFrameRate)), RateCell(RfcDword(r, base + kRxFrameRate))}),
        EthRow(u"Frames OK:", {counter(kTxOk), counter(kRxOk)}),
        EthRow(u"Frames other:", {counter(kTxOther), counter(kRxOther)}),
        EthRow(u"Frames pause:", {counter(kTxPause), counter(kRxPause)}),
        errorRow(u"Frames error:", kRxError),
        errorRow(u"Frame error - ethernet FCS:", kFcs),
        errorRow(u"Frame error - payload:", kPayload),
    };
    // "Not measured" leaves the MAC row out; the other reserved codes show
    // their texts.
    const auto macNok = RfcDword(r, base + kMacNok);
    // An empty optional compares unequal to a plain value, so an unreadable counter keeps the row
    // and leaves its Rx cell blank.
    if (macNok != DWORD(0xFFFFFFFB))
        rows.push_back(EthRow(
            u"Frame error - MAC NOK/different:",
            {EthCell(u"-"), EthCell(macNok ? FormatScaledU32(*macNok, CString(), 0, TRUE) : CString())}));
    return rows;
}

EthRows CommonRows(const CMpRecordReader& r, int base) {
    CString relative;
    // Stored in hundredths of a percent: 1234 becomes "12.34".
    if (const auto v = RfcWord(r, base + kLossRelative)) relative.Format(u"%.2f", double(float(*v) / 100.0f));
    return {
        EthValueRow(u"Test time:", RfcDurationText(r, size_t(base + kTestTime))),
        EthValueRow(u"Frame loss absolute:", CounterText(RfcDword(r, base + kLossAbsolute))),
        EthRow(u"Frame loss relative:", {relative.IsEmpty() ? EthCell() : EthCell(relative, u"%", true)}),
    };
}

// Code 1 reads "Yes", 2 and 4 read "No", 0 and 3 read "Active". Another code or an absent byte
// leaves the cell empty.
EthRow StatusRow(const CMpRecordReader& r, int base) {
    const auto status = RfcByte(r, base + kStatus);
    EthCell cell;
    if (status == BYTE(1) || status == BYTE(2) || status == BYTE(4)) {
        // Assigns the whole cell, so the row's own text has to be set after it.
        cell = EthVerdictCell(*status == 1);
        cell.text = *status == 1 ? u"Yes" : u"No";
    } else if (status == BYTE(0) || status == BYTE(3)) {
        cell.text = u"Active";
    }
    return EthRow(u"Destination reached:", {cell});
}

} // namespace

CString TrafficGenRateText(DWORD kbits) {
    CString text;
    // 1500 gives "1.500"; 0 and 999 both give "1.000".
    text.Format(u"%.03f", double(kbits < 1000 ? 1.0f : float(kbits) / 1000.0f));
    return text;
}

const TrafficGenLayout* FindTrafficGenLayout(WORD storedType) {
    // The result points into the constant table, so callers do not free it. Null stands for a type
    // without a layout, and both callers test for it before placing rows.
    for (const TrafficGenLayout& l : kTrafficGenLayouts)
        if (l.type == storedType) return &l;
    return nullptr;
}

void PlaceTrafficGen(const TrafficGenLayout& l, EthSink& config, EthSink& common, EthSink& statistics,
                     EthSink& connection) {
    // The reader comes from the config sink but serves all four, so the sinks must stand for the
    // same record.
    const CMpRecordReader& r = config.Record();
    // Type 523 lacks the IP version field and with it the ARP, IPv6 address, NDP, traffic class,
    // flow label and DHCPv6 fields, so this one test covers them all.
    const bool v6 = l.ipVersion >= 0;
    config.Rows(GeneratorRows(l, r));
    config.Rows(RfcL2AddressRows(r,
                                 {TrafficGenConfigAt(l.ownMacCheck), TrafficGenConfigAt(l.dstMac),
                                  TrafficGenConfigAt(l.vpi), TrafficGenConfigAt(l.vci)},
                                 false));
    // The screen shows the VLAN rows after the MAC check (not for 523), the
    // CSV after the timing rows (523 too).
    EthBlock vlan(EthBlockKind::VlanSettings, size_t(TrafficGenConfigAt(l.vlan)), EthShow::Screen);
    vlan.prefix = true;
    if (v6) config.Block(vlan);
    // With IPv6 fields present, mask and gateway are held back here, because RfcL3OptionRows
    // places them after the DHCPv6 block. For 523 they go out with the addresses.
    config.Rows(RfcL3AddressRows(
        r,
        {TrafficGenConfigAt(l.ipMode), TrafficGenConfigAt(l.ipProtocol), TrafficGenConfigAt(l.ipVersion),
         TrafficGenConfigAt(l.ownIpv4), TrafficGenConfigAt(l.dstIpv4), TrafficGenConfigAt(l.dstIpv6),
         v6 ? -1 : TrafficGenConfigAt(l.netMask), v6 ? -1 : TrafficGenConfigAt(l.gateway), -1},
        false));
    if (v6) {
        config.Block(EthBlock(l.dhcpv6Basic ? EthBlockKind::Dhcpv6Basic : EthBlockKind::Dhcpv6Settings,
                              size_t(TrafficGenConfigAt(l.dhcpv6))));
        config.Rows(
            RfcL3OptionRows(r, {TrafficGenConfigAt(l.netMask), TrafficGenConfigAt(l.gateway),
                                TrafficGenConfigAt(l.arp), TrafficGenConfigAt(l.ndp),
                                TrafficGenConfigAt(l.trafficClass), TrafficGenConfigAt(l.flowLabel)}));
    }
    if (l.bgp >= 0) {
        EthBlock bgp(EthBlockKind::BgpSettings, size_t(TrafficGenConfigAt(l.bgp)));
        bgp.prefix = true;
        config.Block(bgp);
    }
    config.Rows(RfcL4PortRows(r, {TrafficGenConfigAt(l.ownUdp), TrafficGenConfigAt(l.dstUdp)}));
    config.Rows({EthValueRow(u"Follow-up time:", Small(RfcByte(r, TrafficGenConfigAt(l.followUp)), u"%lu s")),
                 EthValueRow(u"TTL:", Small(RfcByte(r, TrafficGenConfigAt(l.ttl)), u"%lu"))});
    vlan.show = EthShow::Csv;
    config.Block(vlan);

    // For type 474 this is 8 + 131 = 139.
    const int base = kConfigAt + l.configLength;
    // A zero here replaces the results by an error block in the statistics. The configuration has
    // already been placed by then; the common and connection sinks get nothing.
    if (RfcByte(r, 0) == BYTE(0)) {
        EthBlock error(EthBlockKind::TestError, 0);
        error.errorKind = 5;
        statistics.Block(error);
        return;
    }
    common.Rows(CommonRows(r, base));
    statistics.Rows(TrafficStatisticsRows(r, base));
    connection.Row(StatusRow(r, base));
    // One block object is placed twice, so its kind and gateway-type flag hold for both ports;
    // between the calls just the offset and the side change. For 523 the offsets are 74 + 67 = 141
    // and 74 + 108 = 182.
    EthBlock port(l.shortPorts ? EthBlockKind::PortSettingsV4 : EthBlockKind::PortSettings,
                  size_t(base + kOwnPort));
    port.gatewayType = l.gatewayType;
    connection.Block(port);
    port.offset = size_t(base + (l.shortPorts ? kRemotePortShort : kRemotePort));
    port.ownPort = false;
    connection.Block(port);
}

BOOL ExportTrafficGenCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    // Written before the type is looked up, so a record without a layout still yields its title
    // and counts as success.
    if (!WriteEthCsvCaption(file, MpLoadString(kTitleId))) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const TrafficGenLayout* layout = FindTrafficGenLayout(EthStoredType(r));
    if (!layout) return TRUE;
    EthCsvSink sink(r, file, true);
    // One sink plays all four parts, so the order of the CSV lines is the order of the calls in
    // PlaceTrafficGen.
    PlaceTrafficGen(*layout, sink, sink, sink, sink);
    return sink.Ok();
}

void FillTrafficGen(const tagMpRecord* record, BYTE version, CSpreadSheet& config, CSpreadSheet& common,
                    CSpreadSheet& statistics, CSpreadSheet& connection) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const TrafficGenLayout* layout = FindTrafficGenLayout(EthStoredType(r));
    // Without a layout the grids stay as the caller set them up.
    if (!layout) return;
    EthGridSink configRows(r, &config), commonRows(r, &common), statisticsRows(r, &statistics),
        connectionRows(r, &connection);
    PlaceTrafficGen(*layout, configRows, commonRows, statisticsRows, connectionRows);
}
