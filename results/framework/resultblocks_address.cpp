// IP address, DNS lookup and BGP settings blocks.
#include "resultblocks.h"

#include "errortexts.h"
#include "resultblocks_out.h"

namespace {

// Writes one row whatever the type byte is: a type above 2 takes the name label with the
// unknown-value text. It does not call Grow, so in a grid the row must already exist. The name may
// fill all 80 bytes after the type, which makes the block 81 bytes.
void IpAddress(const BYTE* b, UINT v4, UINT v6, UINT name, MpBlockOut& out) {
    switch (b[0]) {
    case 0:
        out.Put(v4, MpIpv4Text(b + 1));
        break;
    case 1:
        out.Put(v6, MpIpv6Text(b + 1));
        break;
    case 2:
        out.Put(name, MpNameText(b + 1, 80));
        break;
    default:
        out.Put(name, MpBlockString(IDS_MP_UNKNOWN_VALUE));
        break;
    }
}

// Each row calls Grow before Put, because the number of rows depends on the family: 0 gives the
// IPv4 result, 1 the IPv6 result, 2 both, and any other value leaves the destination row alone.
void DnsLookup(const BYTE* b, MpBlockOut& out) {
    CErrors errors;
    const BYTE family = b[80];
    out.Grow(1);
    out.Put(5203, MpNameText(b, 80));
    if (family == 0 || family == 2) {
        // IPv4 is written first although it is stored last: flag at 99, error code at 100, address
        // at 101 to 104. A zero flag turns the row into the error text under another label.
        out.Grow(1);
        if (b[99])
            out.Put(5204, MpIpv4Text(b + 101));
        else
            out.Put(5205, errors.GetResultErrorText(b[100]));
    }
    // Same pattern for IPv6, with flag at 81, error code at 82 and address at 83 to 98.
    if (family == 1 || family == 2) {
        out.Grow(1);
        if (b[81])
            out.Put(5206, MpIpv6Text(b + 83));
        else
            out.Put(5207, errors.GetResultErrorText(b[82]));
    }
}

CString BgpMode(BYTE mode) {
    static const UINT kModes[] = {813, 814, 7264};
    return MpBlockText(kModes, mode);
}

void BgpGrid(const BYTE* b, MpBlockOut& out, BOOL prefix) {
    const CString p = prefix ? MpBlockString(7278) : CString();
    auto put = [&](UINT label, const CString& value) { out.Put(p + MpBlockString(label), value); };
    // Must equal the number of put calls below. The address branches count as one, since exactly
    // one of them runs.
    out.Grow(6);
    put(7263, BgpMode(b[0]));
    put(6718, MpBlockNumber(u"%lu", MpGetDword(b + 22)));
    put(6723, MpBlockNumber(u"%lu", MpGetDword(b + 26)));
    // Both address forms have their own fixed place, IPv4 at 2 to 5 and IPv6 at 6 to 21, so the
    // fields from 22 on do not move with the type.
    if (b[1] == 0)
        put(7279, MpIpv4Text(b + 2));
    else if (b[1] == 1)
        put(7280, MpIpv6Text(b + 6));
    else
        put(7281, MpBlockString(IDS_MP_UNKNOWN_VALUE));
    put(6724, MpBlockNumber(u"%d", b[30]));
    put(6725, MpBlockNumber(u"%d s", MpGetWord(b + 31)));
}

// Kept apart from BgpGrid because the address row comes second here, not fourth, and has other
// label ids. A change to the fields has to be made in both.
void BgpCsv(const BYTE* b, MpBlockOut& out) {
    out.Put(7263, BgpMode(b[0]));
    if (b[1] == 0)
        out.Put(5197, MpIpv4Text(b + 2));
    else if (b[1] == 1)
        out.Put(5198, MpIpv6Text(b + 6));
    else
        out.Put(59494, MpBlockString(IDS_MP_UNKNOWN_VALUE));
    out.Put(6718, MpBlockNumber(u"%lu", MpGetDword(b + 22)));
    out.Put(6723, MpBlockNumber(u"%lu", MpGetDword(b + 26)));
    out.Put(6724, MpBlockNumber(u"%d", b[30]));
    out.Put(6725, MpBlockNumber(u"%d s", MpGetWord(b + 31)));
}

} // namespace

void FillGridIpAddress(const BYTE* block, UINT v4, UINT v6, UINT name, CGridCtrl* grid, int* row) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    IpAddress(block, v4, v6, name, out);
}

BOOL WriteCsvIpAddress(const BYTE* block, UINT v4, UINT v6, UINT name, HANDLE file) {
    // A null block counts as success, so the reader form below can pass on a block the record does
    // not hold.
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    IpAddress(block, v4, v6, name, out);
    return out.ok;
}

void FillGridDnsLookup(const BYTE* block, CGridCtrl* grid, int* row) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    DnsLookup(block, out);
}

BOOL WriteCsvDnsLookup(const BYTE* block, HANDLE file) {
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    DnsLookup(block, out);
    // The row code does not look at ok, so it is read once, after the last row.
    return out.ok;
}

void FillGridBgpSettings(const BYTE* block, CGridCtrl* grid, int* row, BOOL withLayerPrefix) {
    if (!block) return;
    MpBlockOut out = MpBlockOut::Grid(grid, row);
    BgpGrid(block, out, withLayerPrefix);
}

BOOL WriteCsvBgpSettings(const BYTE* block, HANDLE file) {
    if (!block) return TRUE;
    MpBlockOut out = MpBlockOut::Csv(file);
    BgpCsv(block, out);
    return out.ok;
}

void FillGridIpAddress(const CMpRecordReader& r, size_t offset, UINT v4, UINT v6, UINT name, CGridCtrl* grid,
                       int* row) {
    FillGridIpAddress(MpBlockAt(r, offset, MP_IP_ADDRESS_BLOCK), v4, v6, name, grid, row);
}
BOOL WriteCsvIpAddress(const CMpRecordReader& r, size_t offset, UINT v4, UINT v6, UINT name, HANDLE file) {
    return WriteCsvIpAddress(MpBlockAt(r, offset, MP_IP_ADDRESS_BLOCK), v4, v6, name, file);
}
void FillGridDnsLookup(const CMpRecordReader& r, size_t offset, CGridCtrl* grid, int* row) {
    FillGridDnsLookup(MpBlockAt(r, offset, MP_DNS_LOOKUP_BLOCK), grid, row);
}
BOOL WriteCsvDnsLookup(const CMpRecordReader& r, size_t offset, HANDLE file) {
    return WriteCsvDnsLookup(MpBlockAt(r, offset, MP_DNS_LOOKUP_BLOCK), file);
}
void FillGridBgpSettings(const CMpRecordReader& r, size_t offset, CGridCtrl* grid, int* row,
                         BOOL withLayerPrefix) {
    FillGridBgpSettings(MpBlockAt(r, offset, MP_BGP_SETTINGS_BLOCK), grid, row, withLayerPrefix);
}
BOOL WriteCsvBgpSettings(const CMpRecordReader& r, size_t offset, HANDLE file) {
    // 33 bytes reach the end of the word at 31, the last field read.
    return WriteCsvBgpSettings(MpBlockAt(r, offset, MP_BGP_SETTINGS_BLOCK), file);
}
