/*
 * Turns the body of an Ethernet link record into label/value rows for a grid or for CSV.
 * DecodeEthernetLink picks a layout by the whole type word; AddLinkConfig then reads the
 * configuration at body offsets, and AddLinkResult reads the result from a sub-block with offsets
 * of its own. Both go through BlockRows, which drops rows whose byte is missing. The output kind
 * matters throughout: for CSV the MAC address and wire pairs become ordinary rows, while for a
 * grid they are handed back in EthernetLink for the page to draw.
 */
#include "ethlink_data.h"

#include "ethernet_data.h"
#include "formatters.h"

#include <initializer_list>

namespace {

// Marks a field that a layout does not have. BlockRows::Add tests for it before it looks at the
// block, so one sequence of Add calls serves layouts with and without the field.
constexpr size_t kNoLinkField = size_t(-1);
// A byte of 251 leaves out its row in the Unless251 modes, its cell in the pair grid and its line
// in the pair CSV. The reserved codes 252 to 255 are a separate matter and do yield text.
constexpr BYTE kLinkByteAbsent = 251;
constexpr BYTE kLinkActive = 3;
constexpr size_t kMacBlockSize = sizeof(tagMacAddressBlock);
constexpr size_t kPairBlockSize = 10;

using LinkTexts = std::initializer_list<const char16_t*>;
// In these tables the position is the code stored in the record, so entries must not be sorted or
// removed; new codes go at the end.
const LinkTexts kLinkInterfaces = {u"LAN1", u"LAN2", u"SFP1", u"SFP2", u"LAN", u"SFP"};
// Codes 0 and 2 both read as On. They still differ in effect, because a layout's selectionCode
// names just one of them as the code that shows the speed selection.
const LinkTexts kAutonegotiation = {u"On", u"Off", u"On"};
const LinkTexts kLinkSpeeds = {u"1 GBit", u"100 MBit", u"10 MBit", u"2,5 GBit", u"5 GBit", u"10 GBit"};
const LinkTexts kLinkDuplex = {u"Full", u"Half"};
// The two on/off tables run in opposite directions: flow control stores 0 for On, whereas
// gratuitous ARP and LACP store 0 for Off.
const LinkTexts kLinkOnOff = {u"On", u"Off"};
const LinkTexts kLinkOffOn = {u"Off", u"On"};
const LinkTexts kPauseAdvertisement = {u"asymmetric & symmetric", u"symmetric", u"asymmetric", u"off"};
const LinkTexts kSpeedSelection = {
    u"1000 MBit full duplex", u"1000 MBit half duplex", u"100 MBit full duplex",
    u"100 MBit half duplex",  u"10 MBit full duplex",   u"10 MBit half duplex",
    u"2.5 GBit full duplex",  u"5 GBit full duplex",    u"10 GBit full duplex"};
const LinkTexts kLinkState = {u"Link not initialized", u"Link initialized", u"Link loss", u"Link active"};
const LinkTexts kPauseStatus = {u"Pause off", u"Pause Rx", u"Pause Tx", u"Pause Rx and Tx"};
const LinkTexts kMdix = {u"MDI", u"MDIX"};
const LinkTexts kAbility = {u"Not able", u"Able"};
const LinkTexts kMacType = {u"Standard", u"Dynamic", u"User"};

// How the configuration rows are chosen: all four always (V1), speed,
// duplex and flow control hidden under autonegotiation 0 (V2, V3), or the
// manual rows under code 1 and the speed selection under its own code (V4,
// V5).
enum class LinkConfigStyle { Fixed, Gated, Selection };
// Byte offsets into the record body. The selection field is a table of two-byte entries (speed
// code, then enabled flag) and entries is its length, so in V4 six entries fill bytes 5 to 16 and
// pause follows at 17; in V5 nine entries fill 5 to 22 and pause is at 23.
struct LinkConfigLayout {
    LinkConfigStyle style;
    size_t interface, autonegotiation, speed, duplex, flow, selection;
    int entries;
    size_t pause, mac, arp, lacp;
};
constexpr LinkConfigLayout kLinkConfigV1{
    LinkConfigStyle::Fixed, kNoLinkField, 0, 1, 2, 3, kNoLinkField, 0, kNoLinkField, 4,
    kNoLinkField,           kNoLinkField};
constexpr LinkConfigLayout kLinkConfigV2{
    LinkConfigStyle::Gated, 0, 1, 2, 3, 4, kNoLinkField, 0, kNoLinkField, 5, kNoLinkField, kNoLinkField};
constexpr LinkConfigLayout kLinkConfigV3{LinkConfigStyle::Gated, 0, 1,  2, 3, 4, kNoLinkField, 0,
                                         kNoLinkField,           5, 12, 13};
constexpr LinkConfigLayout kLinkConfigV4{LinkConfigStyle::Selection, 0, 1, 2, 3, 4, 5, 6, 17, 18, 25, 26};
constexpr LinkConfigLayout kLinkConfigV5{LinkConfigStyle::Selection, 0, 1, 2, 3, 4, 5, 9, 23, 24, 31, 32};

enum class LinkResultStyle { V1, V2, V3 };
struct EthLinkLayout {
    WORD type;
    const LinkConfigLayout* config;
    size_t resultAt;
    LinkResultStyle result;
    size_t endCauseAt;
    int selectionCode; // the autonegotiation code that shows the speed selection
};
// The result block starts where the configuration ends, and the end cause follows the result. Type
// 442 shows the sum: the result at 14 holds 8 status bytes and 10 pair bytes, which puts the end
// cause at 32. The V3 style has one flag byte more, hence 27 + 19 = 46.
const EthLinkLayout kEthLinkLayouts[] = {
    {267, &kLinkConfigV1, 11, LinkResultStyle::V1, 19, -1},
    {290, &kLinkConfigV1, 11, LinkResultStyle::V2, 29, -1},
    {315, &kLinkConfigV2, 12, LinkResultStyle::V2, 30, -1},
    {442, &kLinkConfigV3, 14, LinkResultStyle::V2, 32, -1},
    {466, &kLinkConfigV4, 27, LinkResultStyle::V3, 46, 2},
    {493, &kLinkConfigV4, 27, LinkResultStyle::V3, 46, 0},
    {551, &kLinkConfigV5, 33, LinkResultStyle::V3, 52, 0},
};

// The sentinel text wins over the table; the table is consulted only when SentinelTextU8 reports
// that it has no text for the value.
CString SentinelFirst(BYTE value, LinkTexts texts) {
    CString text;
    return SentinelTextU8(text, value) ? text : IpCodeText(value, texts);
}
// The reserved codes 252 to 255 by their sentinel texts, the others by the
// table.
CString ReservedOr(BYTE value, LinkTexts texts) {
    // A value of 251 would fall through to the table here, so callers filter it out first.
    return value >= 252 ? SentinelFirst(value, {}) : IpCodeText(value, texts);
}

// Rows of one block: each from its byte, left out when the block lacks it.
struct BlockRows {
    IpBytes bytes;
    IpItems& items;

    // Plain looks the value up in the table alone, Sentinel tries the sentinel texts first, and
    // the Unless251 variants drop the row for 251. With 251, Plain therefore still adds a row and
    // PlainUnless251 adds none.
    enum Mode { Plain, Sentinel, PlainUnless251, SentinelUnless251 };
    void Add(const char16_t* label, size_t at, LinkTexts texts, Mode mode) {
        // This test has to stay ahead of the direct read of data[at] below, which has no bounds
        // check of its own.
        if (at == kNoLinkField || !bytes.Has(at)) return;
        const BYTE value = bytes.data[at];
        if ((mode == PlainUnless251 || mode == SentinelUnless251) && value == kLinkByteAbsent) return;
        const bool sentinel = mode == Sentinel || mode == SentinelUnless251;
        items.Add(CString(label), sentinel ? SentinelFirst(value, texts) : IpCodeText(value, texts));
    }
};

// The advertised speeds: the texts of the entries taken, each followed by
// "; ", with the trailing separators trimmed.
CString SpeedSelectionText(IpBytes entries, int count, IpOut out) {
    // The caller must have checked that 2 * count bytes are held, as the entries are read
    // directly. For a grid, the entry bytes 0,1 2,0 4,1 give "1000 MBit full duplex; 10 MBit full
    // duplex".
    CString text;
    for (int i = 0; i < count; ++i) {
        const BYTE enabled = entries.data[2 * i + 1];
        // The grid takes an entry only when its flag is exactly 1, the CSV takes any nonzero flag;
        // a flag of 2 therefore appears in the CSV alone.
        if (out == IpOut::Grid ? enabled == 1 : enabled != 0)
            text += IpCodeText(entries.data[2 * i], kSpeedSelection) + u"; ";
    }
    // TrimRight takes a set of characters, not a suffix. The table texts end in a letter, so
    // nothing but the separator is lost.
    text.TrimRight(u"; ");
    return text;
}

void AddLinkConfig(IpBytes c, const LinkConfigLayout& l, int selectionCode, IpOut out, IpItems& items) {
    BlockRows rows{c, items};
    // The oldest layout has no interface, ARP or LACP field and shows its four rows whatever the
    // autonegotiation code, even for a value of 251.
    if (l.style == LinkConfigStyle::Fixed) {
        rows.Add(u"Autonegotiation:", l.autonegotiation, kAutonegotiation, BlockRows::Plain);
        rows.Add(u"Speed:", l.speed, kLinkSpeeds, BlockRows::Plain);
        rows.Add(u"Duplex mode:", l.duplex, kLinkDuplex, BlockRows::Plain);
        rows.Add(u"Flow control:", l.flow, kLinkOnOff, BlockRows::Plain);
        return;
    }
    rows.Add(u"Ethernet interface:", l.interface, kLinkInterfaces, BlockRows::PlainUnless251);
    rows.Add(u"Autonegotiation:", l.autonegotiation, kAutonegotiation, BlockRows::PlainUnless251);
    // Byte gives a negative value when the block is too short. That equals neither 1 nor a
    // selectionCode in use, so a truncated Selection record shows neither the manual rows nor the
    // speed selection.
    const int autonegotiation = c.Byte(l.autonegotiation);
    // Gated layouts hide the manual rows only in the grid, and only under code 0; their CSV lists
    // them regardless. Selection layouts apply the same test, code 1, to both outputs.
    const bool manual = l.style == LinkConfigStyle::Gated ? (out == IpOut::Csv || autonegotiation != 0)
                                                          : autonegotiation == 1;
    if (manual) {
        rows.Add(u"Speed:", l.speed, kLinkSpeeds, BlockRows::PlainUnless251);
        rows.Add(u"Duplex mode:", l.duplex, kLinkDuplex, BlockRows::PlainUnless251);
        rows.Add(u"Flow control:", l.flow, kLinkOnOff, BlockRows::PlainUnless251);
    } else if (l.style == LinkConfigStyle::Selection && autonegotiation == selectionCode) {
        const IpBytes entries = c.Sub(l.selection, 2 * size_t(l.entries));
        if (entries.Has(0, 2 * size_t(l.entries)))
            items.Add(CString(u"Autoneg. speed selection:"), SpeedSelectionText(entries, l.entries, out));
        rows.Add(u"Autoneg. pause:", l.pause, kPauseAdvertisement, BlockRows::PlainUnless251);
    }
    // These two rows do not depend on autonegotiation. V2 has neither field, so both calls add
    // nothing there.
    rows.Add(u"Gratuitous ARP:", l.arp, kLinkOffOn, BlockRows::PlainUnless251);
    rows.Add(u"LACP mode:", l.lacp, kLinkOffOn, BlockRows::SentinelUnless251);
}

// The pair block as the wire-pair grid's cells.
EthPairCells PairCells(IpBytes p) {
    EthPairCells cells;
    static const char16_t* const kPairs[4] = {u"3-6", u"1-2", u"7-8", u"4-5"};
    // Per row: the channel-order byte, the opposite pair when crossed (0)
    // and when straight, the polarity and skew bytes.
    struct RowBytes {
        size_t order;
        const char16_t *crossed, *straight;
        size_t polarity, skew;
    };
    // The pair block holds skews in bytes 0 to 3 (pairs 7-8, 4-5, 3-6, 1-2), the channel orders in
    // 4 and 5, and polarities in 6 to 9 in the same pair order as the skews. Each order byte
    // serves two rows: byte 4 = 0 puts 1-2 opposite 3-6 and 3-6 opposite 1-2. AddPairLines uses
    // the same offsets, so the two tables must change together.
    static const RowBytes kRows[4] = {{4, u"1-2", u"3-6", 8, 2},
                                      {4, u"3-6", u"1-2", 9, 3},
                                      {5, u"4-5", u"7-8", 6, 0},
                                      {5, u"7-8", u"4-5", 7, 1}};
    for (int r = 0; r < 4; ++r) {
        const RowBytes& row = kRows[r];
        cells.cell[r][0] = kPairs[r];
        // Kept as an int so that a missing byte (negative) stays distinct from every stored value.
        // A missing or 251 byte leaves its cell empty, but the row keeps its pair name.
        const int order = p.Byte(row.order);
        if (order >= 0 && order != kLinkByteAbsent)
            cells.cell[r][1] = order == 0 ? row.crossed : row.straight;
        const int polarity = p.Byte(row.polarity);
        if (polarity >= 0 && polarity != kLinkByteAbsent)
            cells.cell[r][2] = ReservedOr(BYTE(polarity), {u"+", u"-"});
        const int skew = p.Byte(row.skew);
        if (skew >= 0 && skew != kLinkByteAbsent)
            cells.cell[r][3] = FormatScaledU8(BYTE(skew), CString(u" ns"), 0);
    }
    return cells;
}

// The pair block as CSV lines, each when its byte is held and not 251.
void AddPairLines(IpBytes p, IpItems& items) {
    struct Line {
        const char16_t* label;
        size_t at;
        enum { Skew, OrderAB, OrderCD, Polarity } kind;
    };
    static const Line kLines[] = {
        {u"Skew pair 1/2:", 3, Line::Skew},         {u"Skew pair 3/6:", 2, Line::Skew},
        {u"Skew pair 4/5:", 1, Line::Skew},         {u"Skew pair 7/8:", 0, Line::Skew},
        {u"Channel order A/B:", 4, Line::OrderAB},  {u"Channel order C/D:", 5, Line::OrderCD},
        {u"Polarity pair 1/2:", 9, Line::Polarity}, {u"Polarity pair 3/6:", 8, Line::Polarity},
        {u"Polarity pair 4/5:", 7, Line::Polarity}, {u"Polarity pair 7/8:", 6, Line::Polarity},
    };
    for (const Line& line : kLines) {
        const int value = p.Byte(line.at);
        if (value < 0 || value == kLinkByteAbsent) continue;
        const BYTE b = BYTE(value);
        CString text;
        switch (line.kind) {
        case Line::Skew:
            text = FormatScaledU8(b, CString(u" ns"), 0);
            break;
        case Line::OrderAB:
            text = ReservedOr(b, {u"B-A", u"A-B"});
            break;
        case Line::OrderCD:
            text = ReservedOr(b, {u"D-C", u"C-D"});
            break;
        case Line::Polarity:
            text = ReservedOr(b, {u"+", u"-"});
            break;
        }
        items.Add(CString(line.label), text);
    }
}

// The pair block: the grid's cells, or the CSV lines.
void AddPairs(IpBytes pairs, IpOut out, IpItems& items, EthernetLink& link) {
    if (out == IpOut::Csv) {
        AddPairLines(pairs, items);
        return;
    }
    // Set before the cells are looked at, so the grid appears even if each byte turns out to be
    // missing or 251.
    link.pairsShown = true;
    link.pairs = PairCells(pairs);
}

void AddLinkResult(IpBytes r, LinkResultStyle style, IpOut out, IpItems& items, EthernetLink& link) {
    BlockRows rows{r, items};
    // The first result style has eight plain rows and no wire pairs; a reserved code goes straight
    // to the table.
    if (style == LinkResultStyle::V1) {
        rows.Add(u"Link state:", 0, kLinkState, BlockRows::Plain);
        rows.Add(u"Speed:", 1, kLinkSpeeds, BlockRows::Plain);
        rows.Add(u"Duplex mode:", 2, kLinkDuplex, BlockRows::Plain);
        rows.Add(u"Flow control:", 3, kLinkOnOff, BlockRows::Plain);
        rows.Add(u"Pause status:", 4, kPauseStatus, BlockRows::Plain);
        rows.Add(u"MDIX status:", 5, kMdix, BlockRows::Plain);
        rows.Add(u"Polarity status:", 6, kEthPolarityTexts, BlockRows::Plain);
        rows.Add(u"Link partner auto negotiation ability:", 7, kAbility, BlockRows::Plain);
        return;
    }
    rows.Add(u"Link state:", 0, kLinkState, BlockRows::Plain);
    // A V3 result whose link is not active ends after the link state, which also suppresses the
    // wire pairs. V2 goes on to list its remaining rows in any link state.
    if (style == LinkResultStyle::V3 && r.Byte(0) != kLinkActive) return;
    rows.Add(u"Speed:", 1, kLinkSpeeds, BlockRows::Sentinel);
    rows.Add(u"Duplex mode:", 2, kLinkDuplex, BlockRows::Sentinel);
    rows.Add(u"Flow control:", 3, kLinkOnOff, BlockRows::Sentinel);
    // A pause status of 251 still gets its line in the V2 CSV; the V2 grid and both V3 outputs
    // drop the row.
    const bool pauseAlways = style == LinkResultStyle::V2 && out == IpOut::Csv;
    rows.Add(u"Pause status:", 4, kPauseStatus,
             pauseAlways ? BlockRows::Sentinel : BlockRows::SentinelUnless251);
    rows.Add(u"MDIX status:", 5, kMdix, BlockRows::Sentinel);
    rows.Add(u"Polarity status:", 6, kEthPolarityTexts, BlockRows::Sentinel);
    rows.Add(u"Link partner auto negotiation ability:", 7, kAbility, BlockRows::Sentinel);
    if (style == LinkResultStyle::V2) {
        const IpBytes pairs = r.Sub(8, kPairBlockSize);
        const int ab = pairs.Byte(4), cd = pairs.Byte(5);
        // V2 has no flag for the pair block, so the grid is shown only if at least one channel
        // order byte is held and not 251. The CSV needs no such test, since AddPairLines checks
        // each line by itself.
        const bool held = (ab >= 0 && ab != kLinkByteAbsent) || (cd >= 0 && cd != kLinkByteAbsent);
        if (out == IpOut::Csv || held) AddPairs(pairs, out, items, link);
    } else {
        // V3 has a presence flag at byte 8, which moves the pair block to 9. Comparing with > 0
        // rejects both a zero flag and a missing one.
        const int flag = r.Byte(8);
        if (flag > 0) AddPairs(r.Sub(9, kPairBlockSize), out, items, link);
    }
}

} // namespace

CString MacAddressTypeText(BYTE type) {
    return IpCodeText(type, kMacType);
}

CString MacAddressText(const BYTE address[6]) {
    CString text;
    text.Format(u"%02x:%02x:%02x:%02x:%02x:%02x", address[0], address[1], address[2], address[3], address[4],
                address[5]);
    return text;
}

EthernetLink DecodeEthernetLink(IpBytes body, WORD wholeType, IpOut out, IpItems& config, IpItems& result) {
    EthernetLink link;
    const EthLinkLayout* layout = nullptr;
    for (const EthLinkLayout& l : kEthLinkLayouts)
        if (l.type == wholeType) layout = &l;
    // The type word must match exactly. Otherwise known stays false and neither list gets a row.
    if (!layout) return link;
    link.known = true;
    const LinkConfigLayout& c = *layout->config;
    AddLinkConfig(body, c, layout->selectionCode, out, config);
    // The block is taken only when all 7 bytes are held, so users of link.mac need to test only
    // its data pointer.
    if (body.Has(c.mac, kMacBlockSize)) link.mac = body.Sub(c.mac, kMacBlockSize);
    // For a grid these two rows are left to the page, which adds them from link.mac; adding them
    // here for both outputs would show them twice.
    if (out == IpOut::Csv && link.mac.data) {
        config.Add(CString(u"MAC address type:"), MacAddressTypeText(link.mac.data[0]));
        config.Add(CString(u"MAC address:"), MacAddressText(link.mac.data + 1));
    }
    AddLinkResult(body.Sub(layout->resultAt), layout->result, out, result, link);
    // The end cause goes to the page only for a grid and only when its first byte is 2; the CSV
    // never carries it.
    if (out == IpOut::Grid && body.Has(layout->endCauseAt, 2) && body.data[layout->endCauseAt] == 2)
        link.endCause = body.Sub(layout->endCauseAt, 2);
    return link;
}

BOOL WriteEthernetLinkCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!WriteIpCsvTitle(file, IDS_ETHERNET_TITLE)) return FALSE;
    IpItems config(IpOut::Csv), result(IpOut::Csv);
    DecodeEthernetLink(body, wholeType, IpOut::Csv, config, result);
    // The result lines are written only after the configuration lines succeed, and a failure of
    // either makes the export return FALSE.
    return WriteIpCsv(file, config) && WriteIpCsv(file, result);
}
