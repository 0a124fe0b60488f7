/*
 * Decodes the LLDP neighbour record into a list and shows that list in two forms, as CSV rows and
 * in the page's two grids. Both outputs start from DecodeLldp, which checks the type word and
 * clamps the count, so neither reads entry bytes itself. An entry holds three texts, two
 * capability bytes and three values that start with a kind byte, which LldpValueText turns into
 * text. The CSV and the grids use the same text order and capability names by bit number, so a
 * change to either order shows in both.
 */
#include "lldp_data.h"

#include "formatters.h"
#include "rfcvocabulary.h"
#include "spreadsheet.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// Offsets within one entry. They have to fill it exactly: three texts of 30 bytes end at 90, and
// the last value ends at 126 + 17 = 143, which is kLldpNeighbourSize.
constexpr size_t kTexts = 0, kTextSize = 30, kSupported = 90, kEnabled = 91;
constexpr size_t kValueOffsets[] = {92, 109, 126}; // chassis ID, port ID, management address
constexpr size_t kValueSize = 17;

CString LldpValueTextAt(const CMpRecordReader& r, size_t at) {
    const BYTE* v = r.GetBytes(at, kValueSize);
    // The first byte is the kind, the other 16 are the value. When the reader gives no bytes, the
    // text stays empty.
    return v ? LldpValueText(v[0], v + 1) : CString();
}

// Adds one cell per neighbour in list order, so the chassis ID heading and the capability rows
// line up by column.
EthRow CapabilityRow(const CString& label, const std::vector<LldpNeighbour>& list,
                     const std::function<CString(const LldpNeighbour&)>& cell) {
    EthRow row(label, {});
    for (const LldpNeighbour& n : list)
        row.cells.push_back(EthCell(cell(n)));
    return row;
}

} // namespace

CString LldpValueText(BYTE kind, const BYTE value[16]) {
    CString text;
    switch (kind) {
    case 0:
        return u"Reserved";
    case 1:
        text.Format(u"%02x:%02x:%02x:%02x:%02x:%02x", value[0], value[1], value[2], value[3], value[4],
                    value[5]);
        return text;
    case 2:
        // The address is stored last octet first: the bytes 01 00 A8 C0 give 192.168.0.1.
        text.Format(u"%d.%d.%d.%d", value[3], value[2], value[1], value[0]);
        return text;
    case 3: {
        WORD groups[8];
        for (int k = 0; k < 8; ++k)
            groups[k] = MpGetWord(value + 2 * k);
        return FormatIPv6Address(groups);
    }
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        return MpAnsiText(value, 16);
    case 10:
        return u"Information is not in LLDP frame";
    case 11:
        return u"Invalid information";
    default:
        return RfcUnknownValueText();
    }
}

CString LldpCapabilityName(int bit) {
    static const LPCWSTR kNames[] = {u"Other",
                                     u"Repeater",
                                     u"Bridge",
                                     u"WLAN access point",
                                     u"Router",
                                     u"Telephone",
                                     u"DOCSIS cable device",
                                     u"Station"};
    // A bit outside 0 to 7 gives an empty name.
    return bit >= 0 && size_t(bit) < std::size(kNames) ? CString(kNames[bit]) : CString();
}

CString LldpCapabilityText(LldpCapability state) {
    switch (state) {
    case LldpCapability::Enabled:
        return u"Enabled";
    case LldpCapability::Supported:
        return u"Supported";
    default:
        return u"Unsupported";
    }
}

std::vector<LldpNeighbour> DecodeLldp(const CMpRecordReader& r) {
    std::vector<LldpNeighbour> list;
    // The check for one byte has to come before the subtraction below, which would wrap round to a
    // huge room on an empty body.
    if (EthStoredType(r) != ETH_LLDP_TYPE || !r.Has(0, 1)) return list;
    // Whole entries after the count byte: a body of 300 bytes has room for 299 / 143 = 2, so a
    // stored count of 5 is cut to 2.
    const size_t room = (r.GetBodySize() - 1) / kLldpNeighbourSize;
    const size_t count = std::min<size_t>(r.GetByte(0), room);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 1 + i * kLldpNeighbourSize;
        LldpNeighbour n;
        // The texts are put in display order, not stored order: chassis ID first, then the three
        // stored texts, then the two remaining values.
        n.texts[0] = LldpValueTextAt(r, at + kValueOffsets[0]);
        for (size_t k = 0; k < 3; ++k)
            n.texts[1 + k] = r.GetText(at + kTexts + k * kTextSize, kTextSize);
        n.texts[4] = LldpValueTextAt(r, at + kValueOffsets[1]);
        n.texts[5] = LldpValueTextAt(r, at + kValueOffsets[2]);
        const BYTE supported = r.GetByte(at + kSupported), enabled = r.GetByte(at + kEnabled);
        // Enabled wins over supported, even where the supported bit is clear. With supported 0x14
        // and enabled 0x10, bit 4 (Router) is Enabled, bit 2 (Bridge) is Supported and the other
        // bits are Unsupported.
        for (int b = 0; b < 8; ++b)
            n.capabilities[b] = (enabled >> b) & 1     ? LldpCapability::Enabled
                                : (supported >> b) & 1 ? LldpCapability::Supported
                                                       : LldpCapability::Unsupported;
        list.push_back(n);
    }
    return list;
}

BOOL ExportLldpCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    if (!WriteEthCsvCaption(file, u"LLDP")) return FALSE;
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    // The caption is already written here, so a record of another type leaves a section with the
    // caption alone and counts as success.
    if (EthStoredType(r) != ETH_LLDP_TYPE) return TRUE;
    const std::vector<LldpNeighbour> list = DecodeLldp(r);
    EthCsvSink sink(r, file);
    EthRows rows{EthRow(u"Chassis ID", {EthCell(u"Port description"), EthCell(u"System name"),
                                        EthCell(u"System description"), EthCell(u"Port ID"),
                                        EthCell(u"Management address")})};
    for (const LldpNeighbour& n : list) {
        EthRow row(n.texts[0], {});
        for (int k = 1; k < 6; ++k)
            row.cells.push_back(EthCell(n.texts[k]));
        rows.push_back(row);
    }
    // Repeats the chassis IDs as column heads for the eight capability rows that follow.
    rows.push_back(CapabilityRow(u"Capabilities", list, [](const LldpNeighbour& n) { return n.texts[0]; }));
    for (int b = 0; b < 8; ++b)
        rows.push_back(CapabilityRow(LldpCapabilityName(b), list, [b](const LldpNeighbour& n) {
            return LldpCapabilityText(n.capabilities[b]);
        }));
    sink.Rows(rows);
    return sink.Ok();
}

void FillLldp(const tagMpRecord* record, BYTE version, CSpreadSheet& neighbours, CSpreadSheet& capabilities) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const std::vector<LldpNeighbour> list = DecodeLldp(r);
    for (size_t i = 0; i < list.size(); ++i) {
        // Row 0 and column 0 hold the headings, so neighbour 0 goes to row 1 of one grid and
        // column 1 of the other. Each grid grows before its new cells are set.
        const int row = int(i) + 1, column = int(i) + 1;
        neighbours.SetRowCount(row + 1);
        for (int k = 0; k < 6; ++k)
            neighbours.SetItemText(row, k, list[i].texts[k]);
        capabilities.SetColumnCount(column + 1);
        capabilities.SetItemText(0, column, list[i].texts[0]);
        for (int b = 0; b < 8; ++b) {
            const LldpCapability state = list[i].capabilities[b];
            // SetCellTextColor is given no cell, so the current row and column are set first to
            // choose the one it colours.
            capabilities.m_nRow = b + 1;
            capabilities.m_nCol = column;
            capabilities.SetCellTextColor(state == LldpCapability::Enabled     ? RGB(50, 50, 220)
                                          : state == LldpCapability::Supported ? RGB(0, 0, 0)
                                                                               : RGB(102, 102, 102));
            capabilities.SetItemText(b + 1, column, LldpCapabilityText(state));
        }
    }
}
