/*
 * Builds the stream and rate grids of the MPEG record, each row shown only if its flag bits are
 * set. The CSV export writes its title first and then the same decoder's grids, so a record that
 * fails the check still gets the title.
 */
#include "iptvmpeg_data.h"

#include "../../copper/coppercsv.h"
#include "iptvblocks.h"
#include "mpstrings.h"

MediaGrids DecodeIptvMpeg(const CMpRecordReader& r, bool csv) {
    MediaGrids out{{IptvStatGrid(), IptvStatGrid()}, -1};
    if (!IsMediaRecord(r, 302, 76)) return out;
    const WORD flags = r.GetWord(0);
    // Flags of 0 hide the rate rows as well.
    if (!flags) return out;
    IsdnGrid& stream = out.grids[0];
    const IptvValue dash{};
    if (flags & 0x000E)
        AddIptvStatRow(stream, r, IptvTriple(5397, IptvValueKind::U16, 46, 2, u"ms", 0, dash), csv);
    if (flags & 0x00F0)
        AddIptvStatRow(stream, r, IptvTriple(5398, IptvValueKind::U32, 52, 4, u"/s", 0, IptvU32(64)), csv);
    if (flags & 0x0400)
        AddIptvStatRow(stream, r,
                       IptvStatRow{5429, {dash, IptvU32(72, u"%/s", 2), dash, dash}, IptvRewrite::CommaToDot},
                       csv);
    if (flags & 0x0001) AddIptvStatRow(stream, r, IptvStatRow{5399, {dash, dash, dash, IptvU32(42)}}, csv);
    if (flags & 0x0100) AddIptvStatRow(stream, r, IptvStatRow{5401, {dash, dash, dash, IptvU32(68)}}, csv);
    // The rate block fills bytes 2 to 41, just before the DWORD at 42. In the CSV the flag both
    // puts bytes first and applies the rewrite.
    AddIptvRateRows(out.grids[1], r, 2, csv, csv);
    return out;
}

BOOL ExportIptvMpegCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    return WriteCopperCsvTitle(file, 5402) && WriteMediaCsvGrids(file, r, DecodeIptvMpeg(r, true));
}
