/*
 * Turns an Ethernet loop record into configuration rows and result rows, for a grid or for CSV.
 * DecodeEthLoop finds the table entry for the type word, which gives the configuration layout, the
 * result format and where each block starts. The two decoders then work on sub-blocks with offsets
 * counted from the block's own start. A field the block does not hold adds no row, so a short
 * record yields fewer rows. Where grid and CSV differ, the IpItems object decides, or a pair of
 * block writers does, one per output.
 */
#include "ethloop_data.h"

#include "resultblocks.h"
#include "servicerows.h"

namespace {

// Thousandths divides the average by 1000, the Whole kinds print it as an integer. The two Port
// kinds add a port block at 12, in the V4 or the general form. Wide has 64-bit counters, which
// push its port block to 20.
enum class LoopResult { Thousandths, Whole, WholePortV4, WholePort, Wide };

// One record type: its configuration layout (1 to 7) and where it lies, and
// its result block. Types with the 8-byte head (configuration at 8) show
// the test error rows instead of the result when body byte 0 is 0.
struct LoopLayout {
    WORD type;
    int config;
    size_t configAt;
    LoopResult result;
    size_t resultAt;
    bool gatewayType; // the port block's gateway type row
};

// The result normally starts right after the configuration: layout 4 is 23 bytes long, so from 8
// it ends at 31. Type 626 is the exception, sharing layout 7 with 459 and 473 but with its result
// at 158.
constexpr LoopLayout kEthLoopLayouts[] = {
    {120, 1, 0, LoopResult::Thousandths, 1, false},  {174, 2, 0, LoopResult::Thousandths, 2, false},
    {285, 2, 8, LoopResult::Whole, 10, false},       {333, 3, 8, LoopResult::Whole, 19, false},
    {354, 4, 8, LoopResult::Whole, 31, false},       {384, 4, 8, LoopResult::WholePortV4, 31, false},
    {409, 5, 8, LoopResult::WholePortV4, 34, false}, {440, 6, 8, LoopResult::WholePort, 42, false},
    {459, 7, 8, LoopResult::WholePort, 43, false},   {473, 7, 8, LoopResult::WholePort, 43, true},
    {626, 7, 8, LoopResult::Wide, 158, true},
};

const LoopLayout* FindEthLoopLayout(WORD wholeType) {
    for (const LoopLayout& layout : kEthLoopLayouts)
        if (layout.type == wholeType) return &layout;
    return nullptr;
}

// The format must take one unsigned long long, as %llu does. The parameter type widens bytes and
// words before they reach Format.
CString EthLoopNumber(const char16_t* format, unsigned long long value) {
    CString text;
    text.Format(format, value);
    return text;
}

// The average with its "/s": inside the value in a grid, a column of its
// own in CSV.
void AddAverage(IpItems& items, const CString& value) {
    if (items.IsGrid())
        items.Add(u"Average looped:", value + u"/s");
    else
        items.Add(u"Average looped:", value, u"/s");
}

void DecodeEthLoopConfig(IpBytes c, int layout, IpItems& items) {
    if (c.Has(0)) items.Add(u"Loop mode:", IpCodeText(c.Byte(0), {u"Only own MAC", u"Loop all"}));
    if (layout >= 2 && c.Has(1)) {
        const int layer = c.Byte(1);
        // Code 3 has the text L4 only from layout 3 on.
        items.Add(u"Layer:", layout >= 3 ? IpCodeText(layer, {u"L1", u"L2", u"L3", u"L4"})
                                         : IpCodeText(layer, {u"L1", u"L2", u"L3"}));
    }
    if (layout < 3) return;
    // The bridge VLAN tag of layout 3; the VLAN settings block from layout 4
    // on, which moves the own address and the IP mode 12 bytes further.
    size_t address = 6;
    // The VLAN part decides where the address lies: at 6 with the IP mode at 10 for layout 3, at
    // 18 with the mode at 22 for later layouts.
    if (layout == 3) {
        if (items.IsGrid())
            AddBridgeVlanItems(items, c, 2);
        else
            items.AddBlockWriters(c, 2, MP_VLAN_TAG_BLOCK, nullptr, ExportVlanRows);
    } else {
        items.AddBlockWriters(
            c, 2, MP_VLAN_SETTINGS_BLOCK,
            [](const BYTE* block, CGridCtrl* grid, int* row) {
                FillGridVlanSettings(block, grid, row, FALSE);
            },
            WriteCsvVlanSettings);
        address = 18;
    }
    // Rows are added in display order, not byte order: byte 26 comes before the address at 18, and
    // the VPI at 23 comes after the DHCPv6 block at 27.
    if (layout >= 6 && c.Has(26))
        items.Add(u"L3 - IP version:",
                  IpCodeText(c.Byte(26), {u"IPv4", u"IPv6", u"Dual stack native", u"Dual stack lite"}));
    if (c.Has(address, 4)) items.Add(u"L3 - Own IPv4:", IpDottedAddress(c, address));
    if (c.Has(address + 4))
        items.Add(u"IP mode:", IpCodeText(c.Byte(address + 4),
                                          {u"Static IP", u"DHCP client", u"DHCP server", u"Automatic"}));
    // Tested for equality, unlike the other layout checks, because layouts 6 and 7 keep different
    // DHCPv6 blocks at the same offset.
    if (layout == 6)
        items.AddBlockWriters(c, 27, MP_DHCPV6_BASIC_BLOCK, FillGridDhcpv6Basic, WriteCsvDhcpv6Basic);
    if (layout == 7)
        items.AddBlockWriters(c, 27, MP_DHCPV6_SETTINGS_BLOCK, FillGridDhcpv6Settings,
                              WriteCsvDhcpv6Settings);
    if (layout >= 5) {
        if (c.Has(23)) items.Add(u"L2 - VPI:", EthLoopNumber(u"%llu", c.Byte(23)));
        if (c.Has(24, 2)) items.Add(u"L2 - VCI:", EthLoopNumber(u"%llu", c.Word(24)));
    }
}

void DecodeEthLoopResult(IpBytes r, const LoopLayout& layout, IpItems& items) {
    if (r.Has(0, 4)) {
        CString time;
        // Seconds come first, then minutes, then the hours as a word: bytes 5, 30, 2, 0 read as
        // 2:30:05.
        time.Format(u"%d:%.2d:%.2d", int(r.Word(2)), r.Byte(1), r.Byte(0));
        items.Add(u"Loop time:", time);
    }
    // Must be handled before the 32-bit reads below, which would take the upper half of the looped
    // count for the average.
    if (layout.result == LoopResult::Wide) {
        // The low half comes first. The high half is widened before the shift, since a 32-bit
        // value cannot be shifted by 32; low 1 and high 1 give 4294967297.
        if (r.Has(4, 8))
            items.Add(u"Looped:", EthLoopNumber(u"%llu", r.Dword(4) | ULONGLONG(r.Dword(8)) << 32));
        if (r.Has(12, 8))
            AddAverage(items, EthLoopNumber(u"%llu", r.Dword(12) | ULONGLONG(r.Dword(16)) << 32));
        items.AddBlockWriters(
            r, 20, MP_PORT_SETTINGS_BLOCK,
            [](const BYTE* block, CGridCtrl* grid, int* row) {
                FillGridPortSettings(block, TRUE, grid, row, TRUE);
            },
            [](const BYTE* block, HANDLE file) { return WriteCsvPortSettings(block, TRUE, file, TRUE); });
        return;
    }
    if (r.Has(4, 4)) items.Add(u"Looped:", EthLoopNumber(u"%llu", r.Dword(4)));
    if (r.Has(8, 4)) {
        if (layout.result == LoopResult::Thousandths) {
            CString average;
            average.Format(u"%.3f", double(float(r.Dword(8)) / 1000.0f));
            // A stored 1234567 shows as 1234.567 in the grid and as 1234,567 in the CSV.
            if (!items.IsGrid()) average.Replace(u".", u",");
            AddAverage(items, average);
        } else {
            AddAverage(items, EthLoopNumber(u"%llu", r.Dword(8)));
        }
    }
    if (layout.result == LoopResult::WholePortV4)
        items.AddBlockWriters(
            r, 12, MP_PORT_SETTINGS_V4_BLOCK,
            [](const BYTE* block, CGridCtrl* grid, int* row) {
                FillGridPortSettingsV4(block, TRUE, grid, row);
            },
            [](const BYTE* block, HANDLE file) { return WriteCsvPortSettingsV4(block, TRUE, file); });
    // The writers receive only the block and its target, so the gateway type choice is made here
    // by picking one of two pairs of lambdas that differ in the last argument. Wide does not
    // consult the flag and passes TRUE itself.
    if (layout.result == LoopResult::WholePort && layout.gatewayType)
        items.AddBlockWriters(
            r, 12, MP_PORT_SETTINGS_BLOCK,
            [](const BYTE* block, CGridCtrl* grid, int* row) {
                FillGridPortSettings(block, TRUE, grid, row, TRUE);
            },
            [](const BYTE* block, HANDLE file) { return WriteCsvPortSettings(block, TRUE, file, TRUE); });
    else if (layout.result == LoopResult::WholePort)
        items.AddBlockWriters(
            r, 12, MP_PORT_SETTINGS_BLOCK,
            [](const BYTE* block, CGridCtrl* grid, int* row) {
                FillGridPortSettings(block, TRUE, grid, row, FALSE);
            },
            [](const BYTE* block, HANDLE file) { return WriteCsvPortSettings(block, TRUE, file, FALSE); });
}

} // namespace

void DecodeEthLoop(IpBytes body, WORD wholeType, IpItems& config, IpItems& result) {
    const LoopLayout* layout = FindEthLoopLayout(wholeType);
    // An unknown type word leaves both lists empty, so the CSV then has its title line only.
    if (!layout) return;
    DecodeEthLoopConfig(body.Sub(layout->configAt), layout->config, config);
    // Types 120 and 174 have no head: their byte 0 is the loop mode, where 0 means "Only own MAC",
    // so the configAt test must guard the error check. With a head, a missing byte 0 is not equal
    // to 0 and also fails Has(0), so an empty body gives neither error nor result rows.
    if (layout->configAt != 0 && body.Byte(0) == 0)
        result.AddTestError(body, 0, 0);
    else if (layout->configAt == 0 || body.Has(0))
        DecodeEthLoopResult(body.Sub(layout->resultAt), *layout, result);
}

BOOL WriteEthLoopCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!WriteIpCsvTitle(file, IDS_ETH_LOOP_TITLE)) return FALSE;
    IpItems config(IpOut::Csv), result(IpOut::Csv);
    DecodeEthLoop(body, wholeType, config, result);
    return WriteIpCsv(file, config) && WriteIpCsv(file, result);
}
