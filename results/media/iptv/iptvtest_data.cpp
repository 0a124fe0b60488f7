/*
 * Decodes the IPTV test record into four grids and writes the same grids as CSV. The two record
 * types share one layout up to the channel block; the longer one has 4 bytes more there, which
 * move all later blocks. Flag bytes in the configuration and result blocks decide which rows
 * appear, and the result rows need a nonzero first body byte as well.
 */
#include "iptvtest_data.h"

#include "../../copper/coppercsv.h"
#include "iptvblocks.h"
#include "mpstrings.h"

namespace {

constexpr size_t kTestConfigBlock = 8, kTestResultBlock = 11;

} // namespace

// The grids start with their headers only, so each early return still hands the page and the CSV
// four valid grids.
MediaGrids DecodeIptvTest(const CMpRecordReader& r, bool csv) {
    const IsdnGrid labelValue = MediaGrid({MpLoadString(59466), MpLoadString(59467)});
    MediaGrids out{{labelValue, labelValue, IptvStatGrid(), IptvStatGrid()}, -1};
    const bool ssm = IsMediaRecord(r, 534, 150);
    if (!ssm && !IsMediaRecord(r, 297, 146)) return out;
    // These references point into the vector, so no grid may be added to or removed from it below.
    IsdnGrid &config = out.grids[0], &result = out.grids[1], &stream = out.grids[2], &packets = out.grids[3];
    // Set before the result flags are looked at, so the test error rows also appear when the
    // result block is left out. A rejected record keeps -1.
    out.testErrorGrid = 1;

    // Bit 0 "Use IP header", bit 1 the IGMP version, which the CSV leaves out.
    const BYTE configFlags = r.GetByte(kTestConfigBlock);
    if (configFlags & 1)
        AddMediaRow(config, {MpLoadString(5373), IptvYesNo(r.GetByte(kTestConfigBlock + 2))});
    if ((configFlags & 2) && !csv) {
        CString version;
        version.Format(u"%d", int(r.GetByte(kTestConfigBlock + 1)));
        AddMediaRow(config, {MpLoadString(59990), version});
    }

    // Without a result the configuration rows already added stay.
    const BYTE flags = r.GetByte(kTestResultBlock);
    if (!r.GetByte(0) || !flags) return out;
    // For type 297 the blocks start at 40, 44, 118 and 135, for type 534 at 44, 48, 122 and 139.
    // The last one takes 11 bytes, which gives the 146 and 150 checked above.
    const size_t shift = ssm ? 4 : 0, time = kTestResultBlock + 29 + shift,
                 packet = kTestResultBlock + 33 + shift, cc = kTestResultBlock + 107 + shift,
                 df = kTestResultBlock + 124 + shift;
    if (flags & 2) AddMediaRow(result, {MpLoadString(5374), IptvTime(r, time)});
    if (flags & 1) AddIptvChannelRows(result, r, kTestResultBlock + 1, ssm);
    // A statistic needs both its bit in the result flags and its own nonzero lead byte. Here the
    // sum at cc + 1 comes before the three values at cc + 5, cc + 9 and cc + 13.
    if ((flags & 8) && r.GetByte(cc))
        AddIptvStatRow(stream, r, IptvTriple(61773, IptvValueKind::U32, cc + 5, 4, u"/s", 0, IptvU32(cc + 1)),
                       csv);
    if ((flags & 16) && r.GetByte(df))
        AddIptvStatRow(stream, r, IptvTriple(342, IptvValueKind::U16, df + 1, 2, u"ms/s", 0, IptvU32(df + 7)),
                       csv);
    // The packet block has a mask of its own, in which several bits share a row: 0x0001 alone
    // brings the whole 0x0007 row.
    const WORD packetFlags = r.GetWord(packet);
    if ((flags & 4) && packetFlags) {
        if (packetFlags & 0x0007)
            AddIptvStatRow(packets, r,
                           IptvTriple(8033, IptvValueKind::U16, packet + 2, 2, u"ms", 0, IptvValue{}), csv);
        if (packetFlags & 0x0078)
            AddIptvStatRow(
                packets, r,
                IptvTriple(61772, IptvValueKind::U16, packet + 8, 2, u"/s", 0, IptvU32(packet + 14)), csv);
        if (packetFlags & 0x0780)
            AddIptvStatRow(packets, r,
                           IptvTriple(364, IptvValueKind::U32, packet + 18, 4, u"%/s", 2,
                                      IptvU32(packet + 30, u"%", 5), IptvRewrite::DotToComma),
                           csv);
        if (packetFlags & 0x0800) AddIptvRateRows(packets, r, packet + 34, true, csv);
    }
    return out;
}

BOOL ExportIptvTestCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    return WriteCopperCsvTitle(file, 714) && WriteMediaCsvGrids(file, r, DecodeIptvTest(r, true));
}
