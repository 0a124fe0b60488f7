/*
 * Turns the two statistics records into grids and CSV lines. Each decoder lists its rows with the
 * mask bits that select them and the body offsets of their values, and MaskedStatGrid checks the
 * record and adds the selected rows. The exports run the same decoders with csv set, so a change
 * to a row reaches both the page and the file.
 */
#include "iptvstats_data.h"

#include "../../copper/coppercsv.h"
#include "iptvblocks.h"

namespace {

// A row and the mask bits that select it.
struct MaskedRow {
    // One common bit with the record's mask is enough: a mask of 0x0010 selects a row with bits
    // 0x0070, and the row then comes whole, not value by value.
    WORD bits;
    IptvStatRow row;
};

// Rows come out in the order of the list given, not in the order of the mask bits. A record of
// another type, a flagged one or a short one gives the grid without statistic rows.
IsdnGrid MaskedStatGrid(const CMpRecordReader& r, WORD type, size_t size, const std::vector<MaskedRow>& rows,
                        bool csv) {
    IsdnGrid grid = IptvStatGrid();
    if (!IsMediaRecord(r, type, size)) return grid;
    const WORD mask = r.GetWord(0);
    for (const MaskedRow& row : rows)
        if (mask & row.bits) AddIptvStatRow(grid, r, row.row, csv);
    return grid;
}

} // namespace

// The offsets fill the 44 bytes without a gap: mask 0, delay 2 to 7, media loss 8 to 11, jitter 12
// to 17, ratio 18 to 29 and its sum at 30, loss 34 to 39 and its sum at 40.
IsdnGrid DecodeIptvOverall(const CMpRecordReader& r, bool csv) {
    const IptvValue dash{};
    const MaskedRow jitter{0x0070, IptvTriple(8033, IptvValueKind::U16, 12, 2, u"ms", 0, dash)};
    const MaskedRow loss{0x7800, IptvTriple(61772, IptvValueKind::U16, 34, 2, u"/s", 0, IptvU32(40))};
    const MaskedRow ratio{0x0780, IptvTriple(364, IptvValueKind::U32, 18, 4, u"%/s", 2, IptvU32(30, u"%", 5),
                                             IptvRewrite::DotToComma)};
    const MaskedRow delay{0x0007, IptvTriple(342, IptvValueKind::U16, 2, 2, u"ms/s", 0, dash)};
    // The CSV writes the media loss rate as the raw number.
    const MaskedRow media{0x0008,
                          IptvStatRow{5391, {dash, dash, dash, csv ? IptvU32(8) : IptvU32(8, u" %", 5)}}};
    // The CSV starts with the delay row, which the page shows fourth; the other rows keep their
    // relative order.
    return csv ? MaskedStatGrid(r, 300, 44, {delay, jitter, loss, ratio, media}, true)
               : MaskedStatGrid(r, 300, 44, {jitter, loss, ratio, delay, media}, false);
}

// The same statistics as in the 44-byte record lie at other offsets and under other mask bits
// here, so neither can be copied across. The last value, at 38, ends the 42 bytes.
IsdnGrid DecodeIptvPackets(const CMpRecordReader& r, bool csv) {
    const IptvValue dash{};
    return MaskedStatGrid(r, 301, 42,
                          {{0x0E00, IptvTriple(8033, IptvValueKind::U16, 32, 2, u"ms", 0, dash)},
                           {0x000F, IptvTriple(61772, IptvValueKind::U16, 2, 2, u"/s", 0, IptvU32(8))},
                           {0x00F0, IptvTriple(364, IptvValueKind::U32, 12, 4, u"%/s", 2,
                                               IptvU32(24, u"%", 5), IptvRewrite::CommaToDot)},
                           {0x0100, IptvStatRow{5395, {dash, dash, dash, IptvU32(28)}}},
                           {0x1000, IptvStatRow{5396, {dash, dash, dash, IptvU32(38)}}}},
                          csv);
}

BOOL ExportIptvOverallCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    // The title goes out before the record is checked, so an unsuitable record still leaves its
    // heading.
    return WriteCopperCsvTitle(file, 5392) && WriteMediaCsvRows(file, DecodeIptvOverall(r, true));
}

BOOL ExportIptvPacketsCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    return WriteCopperCsvTitle(file, 5393) && WriteMediaCsvRows(file, DecodeIptvPackets(r, true));
}
