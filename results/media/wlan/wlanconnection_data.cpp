/*
 * Turns a WLAN connection record into rows of label and value, for the page's grid and for the CSV
 * lines alike. A table picks the layout by record type and size; link rows and device rows are
 * then added only if their presence flags are set. Both public functions go through
 * ConnectionRows, where a CSV flag switches the few cells that differ. Offsets in the link layouts
 * count from the start of the link part, those in the record table from the start of the record.
 */
#include "wlanconnection_data.h"

#include "../../copper/coppercsv.h"
#include "../../iptest/ethlink_data.h"
#include "../mediarows.h"
#include "formatters.h"
#include "mpstrings.h"
#include "wlantexts.h"

#include <optional>

namespace {

constexpr size_t kNoWlanLinkField = size_t(-1);
// Marks a noise or SNR word without a value, whose row is then left out. It is compared as an
// unsigned WORD, before the cast to short that the printed number needs.
constexpr WORD kNoLinkValue = 0x8004;

// Offsets of the link part's fields; kNoWlanLinkField where a layout lacks the field.
struct LinkLayout {
    int number;
    size_t size, ouiFlag, protocol, mode, channel, frequency, rate16, prefix, rate32, level, quality, noise,
        snr;
};
// The fields follow each other without gaps: the 33 SSID bytes start at 1, the MAC address at 34,
// the next field at 40. Layout 1 has the 16 protocol bytes there; the other two put a flag and 21
// text bytes first, which moves the protocol to 40 + 1 + 21 = 62.
constexpr LinkLayout kLink1{1,
                            65,
                            kNoWlanLinkField,
                            40,
                            56,
                            57,
                            58,
                            60,
                            62,
                            kNoWlanLinkField,
                            63,
                            64,
                            kNoWlanLinkField,
                            kNoWlanLinkField};
constexpr LinkLayout kLink2{2, 91, 40, 62, 78, 79, 80, 82, 84, kNoWlanLinkField, 85, 86, 87, 89};
constexpr LinkLayout kLink3{3, 93, 40, 62, 78, 79, 80, kNoWlanLinkField, 82, 83, 87, 88, 89, 91};

struct RecordLayout {
    WORD type;
    const LinkLayout& link;
    size_t deviceFlag;
    bool deviceMac; // device layout 2: the status, then the MAC address
    size_t size;
};
// The link part starts at 2, so the device flag sits at 2 plus the link size, for type 571 at 2 +
// 91 = 93. Behind it come the status and, with deviceMac, six more bytes: 93 + 1 + 1 + 6 = 101.
const RecordLayout kRecords[] = {
    {492, kLink1, 67, false, 69},
    {564, kLink1, 67, true, 75},
    {571, kLink2, 93, true, 101},
    {616, kLink3, 95, true, 103},
};

const RecordLayout* FindConnectionLayout(const CMpRecordReader& r) {
    for (const RecordLayout& layout : kRecords)
        if (IsMediaRecord(r, layout.type, layout.size)) return &layout;
    return nullptr;
}

CString LinkNumberText(const char16_t* format, int v) {
    CString s;
    s.Format(format, v);
    return s;
}

// The six bytes in their stored order (the record holds them: its size is
// checked first).
CString LinkMacText(const CMpRecordReader& r, size_t at) {
    const BYTE* mac = r.GetBytes(at, 6);
    return mac ? MacAddressText(mac) : CString();
}

CString LinkBitRate(const CMpRecordReader& r, size_t at, const LinkLayout& l) {
    // Layout 3 holds a 32-bit rate that is divided by 1000 without a remainder, so 866700 becomes
    // 866; the other layouts hold a 16-bit rate that is printed as it stands.
    if (l.rate32 != kNoWlanLinkField)
        return FormatPrefixedValue(r.GetByte(at + l.prefix), r.GetDword(at + l.rate32) / 1000, 1, FALSE);
    CString s;
    s.Format(u"%d %sbit/s", int(r.GetWord(at + l.rate16)),
             WlanRatePrefixText(r.GetByte(at + l.prefix)).GetString());
    return s;
}

// The link rows; the CSV writes the bit rate under another label, the
// hidden SSID without colour and, in layout 1, the level and quality
// always as numbers.
void AddLinkRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, const LinkLayout& l, bool csv) {
    const BYTE status = r.GetByte(at);
    // Status 0 to 3 selects the consecutive strings 7289 to 7292, a higher value 59490.
    AddMediaRow(grid, {MpLoadString(7288), MpLoadString(status <= 3 ? 7289 + status : 59490)});
    const CString ssid = r.GetText(at + 1, 33);
    AddMediaRow(grid, {MpLoadString(8084), ssid.IsEmpty() ? MpLoadString(6901) : ssid});
    // Colours the last row of the grid, so it has to stay directly behind the call that adds the
    // SSID.
    if (ssid.IsEmpty() && !csv) grid.rows.back()[1].textColor = kWlanHiddenSsid;
    AddMediaRow(grid, {MpLoadString(7293), LinkMacText(r, at + 34)});
    if (l.ouiFlag != kNoWlanLinkField && r.GetByte(at + l.ouiFlag))
        AddMediaRow(grid, {MpLoadString(7722), r.GetText(at + l.ouiFlag + 1, 21)});
    AddMediaRow(grid, {MpLoadString(6862), r.GetText(at + l.protocol, 16)});
    AddMediaRow(grid, {MpLoadString(6863), WlanModeText(r.GetByte(at + l.mode))});
    CString channel;
    channel.Format(u"%d (%.3f GHz)", int(r.GetByte(at + l.channel)), r.GetWord(at + l.frequency) / 1000.0);
    AddMediaRow(grid, {MpLoadString(6864), channel});
    AddMediaRow(grid, {MpLoadString(csv ? 6865 : 7300), LinkBitRate(r, at, l)});
    const bool numbers = csv && l.number == 1;
    // The byte is signed: 0xBA reads as -70. A level of -100 and, below, a quality of 0 show as
    // dashes, except in the CSV of layout 1.
    const int level = static_cast<signed char>(r.GetByte(at + l.level));
    AddMediaRow(grid, {MpLoadString(6858),
                       level == -100 && !numbers ? CString(u"--- dBm") : LinkNumberText(u"%d dBm", level)});
    const int quality = r.GetByte(at + l.quality);
    AddMediaRow(grid, {MpLoadString(6859),
                       quality == 0 && !numbers ? CString(u"--- %") : LinkNumberText(u"%d%%", quality)});
    if (l.noise != kNoWlanLinkField && r.GetWord(at + l.noise) != kNoLinkValue)
        AddMediaRow(grid, {MpLoadString(7355), LinkNumberText(u"%d dBm", short(r.GetWord(at + l.noise)))});
    if (l.snr != kNoWlanLinkField && r.GetWord(at + l.snr) != kNoLinkValue)
        AddMediaRow(grid, {MpLoadString(7723), LinkNumberText(u"%d dB", short(r.GetWord(at + l.snr)))});
}

IsdnGrid ConnectionRows(const CMpRecordReader& r, bool csv) {
    IsdnGrid grid = MediaGrid({MpLoadString(59466), MpLoadString(59467)});
    const RecordLayout* layout = FindConnectionLayout(r);
    // An unmatched type or size gives the header alone; the offsets used below hold only for a
    // matched layout.
    if (!layout) return grid;
    if (r.GetByte(1)) AddLinkRows(grid, r, 2, layout->link, csv);
    if (r.GetByte(layout->deviceFlag)) {
        const size_t at = layout->deviceFlag + 1;
        const BYTE status = r.GetByte(at);
        AddMediaRow(grid, {MpLoadString(7287), MpLoadString(status == 0   ? 6910
                                                            : status == 1 ? 7286
                                                                          : 59490)});
        if (layout->deviceMac) AddMediaRow(grid, {MpLoadString(8046), LinkMacText(r, at + 1)});
    }
    return grid;
}

} // namespace

IsdnGrid DecodeWlanConnection(const CMpRecordReader& r) {
    return ConnectionRows(r, false);
}

BOOL ExportWlanConnectionCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    return WriteCopperCsvTitle(file, 7285) && WriteMediaCsvRows(file, ConnectionRows(r, true));
}
