/*
 * Decodes the traffic generator records into configuration, Tx/Rx and result rows, for the page or
 * for CSV. Two tables drive it: one maps the whole type word to a configuration number, the start
 * of the result block and its form, the other gives the offsets that differ between
 * configurations. DecodeTrafficGen looks up the type, decodes the configuration and then adds
 * either the test error rows or the results. The helpers leave out a row whose field the layout or
 * the body lacks, so short records still give the rows they can.
 */
#include "trafficgen_data.h"

#include "resultblocks.h"
#include "servicerows.h"

namespace {

// Where a configuration layout keeps the fields it adds to the first one;
// from layout 4 on a byte (the IP protocol) stands at 15 and moves the
// addresses behind it one byte on.
struct IpTrafficGenConfigLayout {
    // Offsets from the start of the configuration; kNoServiceField marks a field the layout does
    // not have.
    int layer, ipMode, netMask, gateway, vlan;
    // Added to the offsets from 15 on that the layouts share: the own address is at 15 with shift
    // 0 and at 16 with shift 1. The offsets stored in this table already include it.
    size_t shift;
    bool bridgeVlan, vlanPrefix, atm;
};
constexpr IpTrafficGenConfigLayout kIpTrafficGenConfigLayouts[] = {
    {kNoServiceField, kNoServiceField, kNoServiceField, kNoServiceField, kNoServiceField, 0, false, false,
     false},                                      // 1
    {48, 39, 40, 44, 35, 0, true, false, false},  // 2
    {60, 51, 52, 56, 35, 0, false, false, false}, // 3
    {61, 52, 53, 57, 36, 1, false, false, false}, // 4
    {61, 52, 53, 57, 36, 1, false, true, true},   // 5
};

enum class IpTrafficGenResultLayout { Rates, Addresses, Ports, DestinationPorts };

struct IpTrafficGenLayout {
    WORD type;
    int config; // 1 to 5
    // Counted from the start of the body, where the configuration begins at 8. Layout 1 ends with
    // the byte at 34, so its result starts at 8 + 35 = 43; layout 5 ends with the word at 63,
    // which gives 8 + 65 = 73.
    size_t resultAt;
    IpTrafficGenResultLayout result;
};
constexpr IpTrafficGenLayout kIpTrafficGenLayouts[] = {
    {289, 1, 43, IpTrafficGenResultLayout::Rates},
    {332, 2, 57, IpTrafficGenResultLayout::Addresses},
    {355, 3, 69, IpTrafficGenResultLayout::Addresses},
    {383, 3, 69, IpTrafficGenResultLayout::Ports},
    {405, 4, 70, IpTrafficGenResultLayout::Ports},
    {410, 5, 73, IpTrafficGenResultLayout::DestinationPorts},
};

// Only an exact match counts; null tells DecodeTrafficGen to leave the rows empty.
const IpTrafficGenLayout* FindIpTrafficGenLayout(WORD wholeType) {
    for (const IpTrafficGenLayout& layout : kIpTrafficGenLayouts)
        if (layout.type == wholeType) return &layout;
    return nullptr;
}

// The format must take exactly one unsigned long; bytes and words widen to it in the call, so %lu
// fits them all.
CString IpTrafficGenNumber(const char16_t* format, unsigned long value) {
    CString text;
    text.Format(format, value);
    return text;
}

// Reads six bytes without a check of its own, so the caller has to make sure they are there.
CString IpTrafficGenMacText(IpBytes b, size_t offset) {
    CString text;
    text.Format(u"%02x:%02x:%02x:%02x:%02x:%02x", b.data[offset], b.data[offset + 1], b.data[offset + 2],
                b.data[offset + 3], b.data[offset + 4], b.data[offset + 5]);
    return text;
}

void AddIpTrafficGenMac(IpItems& items, const char16_t* label, IpBytes b, size_t offset) {
    if (b.Has(offset, 6)) items.Add(label, IpTrafficGenMacText(b, offset));
}

// The offset is an int so that it can carry kNoServiceField; it is compared with that before the
// cast to size_t.
void AddIpTrafficGenAddress(IpItems& items, const char16_t* label, IpBytes b, int offset) {
    if (offset != kNoServiceField && b.Has(size_t(offset), 4))
        items.Add(label, IpDottedAddress(b, size_t(offset)));
}

void AddIpTrafficGenByteCode(IpItems& items, const char16_t* label, IpBytes b, int offset,
                             std::initializer_list<const char16_t*> texts) {
    if (offset != kNoServiceField && b.Has(size_t(offset)))
        items.Add(label, IpCodeText(b.Byte(size_t(offset)), texts));
}

// The VLAN settings rows, with "L2 - " in front of their labels or without.
void VlanRowsWithPrefix(const BYTE* block, CGridCtrl* grid, int* row) {
    FillGridVlanSettings(block, grid, row, TRUE);
}
void VlanRowsWithoutPrefix(const BYTE* block, CGridCtrl* grid, int* row) {
    FillGridVlanSettings(block, grid, row, FALSE);
}

void DecodeIpTrafficGenConfig(IpBytes c, int number, IpItems& items) {
    // The number is 1 to 5 and is not checked here; it comes from kIpTrafficGenLayouts.
    const IpTrafficGenConfigLayout& l = kIpTrafficGenConfigLayouts[number - 1];
    const size_t s = l.shift;
    AddIpTrafficGenByteCode(items, u"Layer:", c, l.layer, {u"L1", u"L2", u"L3", u"L4"});
    if (c.Has(0, 4)) {
        // Whole Mbit/s; below 1 Mbit/s still shown as 1.
        const DWORD kbits = c.Dword(0);
        // The division drops the fraction: 2500 kbit/s is shown as 2 Mbit/s.
        items.Add(u"Bandwidth:", IpTrafficGenNumber(u"%lu", kbits < 1000 ? 1ul : kbits / 1000), u"Mbit/s");
    }
    const int mode = c.Byte(4);
    AddIpTrafficGenByteCode(items, u"Mode:", c, 4, {u"Time", u"Frames", u"Endless"});
    // Duration and frame count each belong to one mode; an endless test (2) shows neither.
    if (mode == 0 && c.Has(5, 4)) {
        CString duration;
        // Seconds, minutes and hours are stored in rising order, the hours as a word: 30 at 5, 5
        // at 6 and 1 at 7 give "1:05:30".
        duration.Format(u"%d:%.2d:%.2d", int(c.Word(7)), c.Byte(6), c.Byte(5));
        items.Add(u"Duration:", duration);
    }
    if (mode == 1 && c.Has(9, 4)) items.Add(u"Number of frames:", IpTrafficGenNumber(u"%lu", c.Dword(9)));
    if (c.Has(13, 2)) items.Add(u"Frame size:", IpTrafficGenNumber(u"%lu", c.Word(13)), u"Byte");
    AddIpTrafficGenByteCode(items, u"IP mode:", c, l.ipMode,
                            {u"Static IP", u"DHCP client", u"DHCP server", u"Automatic"});
    // A shift other than 0 means that the protocol byte is present; without it, byte 15 already
    // belongs to the own address.
    if (s && c.Has(15)) items.Add(u"L3 - IP protocol:", IpTrafficGenNumber(u"0x%.02lx", c.data[15]));
    AddIpTrafficGenAddress(items, u"L3 - Own IPv4:", c, int(15 + s));
    if (c.Has(19 + s, 2)) items.Add(u"L4 - Own UDP port:", IpTrafficGenNumber(u"%lu", c.Word(19 + s)));
    AddIpTrafficGenMac(items, u"L2 - Destination MAC:", c, 21 + s);
    AddIpTrafficGenAddress(items, u"L3 - Destination IPv4:", c, int(27 + s));
    if (c.Has(31 + s, 2))
        items.Add(u"L4 - Destination UDP port:", IpTrafficGenNumber(u"%lu", c.Word(31 + s)));
    if (c.Has(33 + s)) items.Add(u"Follow-up time:", IpTrafficGenNumber(u"%lu", c.data[33 + s]), u"s");
    if (c.Has(34 + s)) items.Add(u"TTL:", IpTrafficGenNumber(u"%lu", c.data[34 + s]));
    if (l.bridgeVlan) {
        // The page names the tag a bridge VLAN; the CSV writes the plain tag.
        if (items.IsGrid())
            AddBridgeVlanItems(items, c, size_t(l.vlan));
        else
            items.AddBlockWriters(c, size_t(l.vlan), MP_VLAN_TAG_BLOCK, nullptr, ExportVlanRows);
    } else if (l.vlan != kNoServiceField) {
        // The writers get no flag argument, so the prefix choice is made by picking one of two
        // wrappers. It affects the grid only; CSV has the same writer for both.
        items.AddBlockWriters(c, size_t(l.vlan), MP_VLAN_SETTINGS_BLOCK,
                              l.vlanPrefix ? VlanRowsWithPrefix : VlanRowsWithoutPrefix,
                              WriteCsvVlanSettings);
    }
    AddIpTrafficGenAddress(items, u"L3 - Net mask:", c, l.netMask);
    AddIpTrafficGenAddress(items, u"L3 - Gateway:", c, l.gateway);
    if (l.atm) {
        if (c.Has(62)) items.Add(u"L2 - VPI:", IpTrafficGenNumber(u"%lu", c.data[62]));
        if (c.Has(63, 2)) items.Add(u"L2 - VCI:", IpTrafficGenNumber(u"%lu", c.Word(63)));
    }
}

// A rate of kbit/s in Mbit/s with the decimals of the layout; below
// 1 Mbit/s shown as 1; a decimal comma in CSV.
CString IpTrafficGenRateText(DWORD kbits, bool twoDecimals, const IpItems& items) {
    // With 1500 kbit/s the text is "1.50" or "1.500" depending on the layout, and "1,50" or
    // "1,500" in CSV.
    const float mbits = kbits < 1000 ? 1.0f : float(kbits) / 1000.0f;
    CString text;
    text.Format(twoDecimals ? u"%.02f" : u"%.03f", double(mbits));
    if (!items.IsGrid()) text.Replace(u".", u",");
    return text;
}

void DecodeIpTrafficGenResult(IpBytes r, const IpTrafficGenLayout& layout, TrafficGenRows& rows) {
    IpItems& items = rows.result;
    const bool grid = items.IsGrid();
    if (layout.result == IpTrafficGenResultLayout::DestinationPorts) {
        rows.destination = r.Byte(0);
        // Dropping the destination byte moves the rest back to the offsets the other layouts use,
        // so this must come before any read below.
        r = r.Sub(1);
    }
    const bool twoDecimals = layout.result == IpTrafficGenResultLayout::Rates;
    const CString mbits = u"Mbit/s";
    auto rate = [&](size_t offset) {
        return r.Has(offset, 4) ? IpTrafficGenRateText(r.Dword(offset), twoDecimals, items) : CString();
    };
    auto count = [&](size_t offset) {
        return r.Has(offset, 4) ? IpTrafficGenNumber(u"%lu", r.Dword(offset)) : CString();
    };
    // The Tx/Rx grid has no unit columns, so the unit is joined to the value there, while CSV gets
    // it as a cell of its own. An empty value gets no unit either way.
    auto withUnit = [&](const CString& value) {
        return grid && !value.IsEmpty() ? value + u" " + mbits : value;
    };
    auto unit = [&](const CString& value) { return grid || value.IsEmpty() ? CString() : mbits; };
    const CString txFrame = rate(12), rxFrame = rate(34), txLine = rate(8), rxLine = rate(16);
    // A row whose fields the block lacks is left out.
    if (r.Has(12, 4) && r.Has(34, 4))
        rows.txRx.push_back(
            {u"Frame rate:", withUnit(txFrame), unit(txFrame), withUnit(rxFrame), unit(rxFrame)});
    if (r.Has(8, 4) && r.Has(16, 4))
        rows.txRx.push_back({u"Line rate:", withUnit(txLine), unit(txLine), withUnit(rxLine), unit(rxLine)});
    if (r.Has(0, 4) && r.Has(20, 4))
        rows.txRx.push_back({u"Frames OK:", count(0), CString(), count(20), CString()});
    if (r.Has(24, 4)) rows.txRx.push_back({u"Frames error:", u"-", CString(), count(24), CString()});
    if (r.Has(4, 4)) {
        CString time;
        time.Format(u"%d:%.2d:%.2d", int(r.Word(6)), r.Byte(5), r.Byte(4));
        items.Add(u"Test time:", time);
    }
    if (r.Has(28, 4)) items.Add(u"Frame loss absolute:", count(28));
    if (r.Has(32, 2)) {
        CString loss;
        // Stored in hundredths of a percent: 250 becomes "2.50", or "2,50" in CSV.
        loss.Format(u"%.2f", double(float(r.Word(32)) / 100.0f));
        if (!grid) loss.Replace(u".", u",");
        items.Add(u"Frame loss relative:", loss, u"%");
    }
    if (layout.result == IpTrafficGenResultLayout::Addresses) {
        AddIpTrafficGenAddress(items, u"L3 - Own IPv4:", r, 50);
        AddIpTrafficGenAddress(items, u"L3 - Destination IPv4:", r, 54);
        AddIpTrafficGenMac(items, u"Own MAC:", r, 38);
        AddIpTrafficGenMac(items, u"L2 - Destination MAC:", r, 44);
    } else if (layout.result != IpTrafficGenResultLayout::Rates) {
        // Two blocks of the same kind stand 41 bytes apart and are written with opposite flags.
        // The flag is a literal inside each lambda, as the writers are called with just the block
        // and their output.
        items.AddBlockWriters(
            r, 38, MP_PORT_SETTINGS_V4_BLOCK,
            [](const BYTE* block, CGridCtrl* g, int* row) { FillGridPortSettingsV4(block, TRUE, g, row); },
            [](const BYTE* block, HANDLE file) { return WriteCsvPortSettingsV4(block, TRUE, file); });
        items.AddBlockWriters(
            r, 79, MP_PORT_SETTINGS_V4_BLOCK,
            [](const BYTE* block, CGridCtrl* g, int* row) { FillGridPortSettingsV4(block, FALSE, g, row); },
            [](const BYTE* block, HANDLE file) { return WriteCsvPortSettingsV4(block, FALSE, file); });
    }
}

} // namespace

void DecodeTrafficGen(IpBytes body, WORD wholeType, TrafficGenRows& rows) {
    const IpTrafficGenLayout* layout = FindIpTrafficGenLayout(wholeType);
    if (!layout) return;
    DecodeIpTrafficGenConfig(body.Sub(8), layout->config, rows.config);
    // Status 0 gives the test error rows in place of results; any other status gives results if
    // the body reaches them. Rows for both never occur together.
    if (body.Byte(0) == 0)
        rows.txRxError.AddTestError(body, 0, 0);
    else if (body.Has(layout->resultAt))
        DecodeIpTrafficGenResult(body.Sub(layout->resultAt), *layout, rows);
}

CString TrafficGenDestinationText(int code) {
    // The texts stand in code order from 0, so codes 0 and 3 share a text, as do 2 and 4. The page
    // colours its cell by the same codes, and the two must stay in step.
    return IpCodeText(code, {u"Active", u"OK", u"FAIL", u"Active", u"FAIL"});
}

BOOL WriteTrafficGenCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!WriteIpCsvTitle(file, IDS_TRAFFIC_GEN_TITLE)) return FALSE;
    TrafficGenRows rows(IpOut::Csv);
    DecodeTrafficGen(body, wholeType, rows);
    if (!WriteIpCsv(file, rows.config) || !WriteIpCsv(file, rows.txRxError)) return FALSE;
    // The heading line is written only when rate rows follow; its empty cells stand above the
    // labels and units.
    if (!rows.txRx.empty() && !WriteIpCsvColumns(file, {CString(), u"Tx", CString(), u"Rx", CString()}))
        return FALSE;
    for (const TrafficGenTxRx& row : rows.txRx)
        if (!WriteIpCsvColumns(file, {row.label, row.tx, row.txUnit, row.rx, row.rxUnit})) return FALSE;
    return WriteIpCsv(file, rows.result);
}
