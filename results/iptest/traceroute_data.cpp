/*
 * Turns trace route record bodies into text rows for the grids or for CSV, and converts the byte
 * order of types 44 and 45. DecodeTraceRoute picks a layout by the whole type word, fills the
 * configuration rows, lets AddHops build the hop table and puts the status rows behind it. Type 44
 * needs its hops gathered beforehand, by TraceRouteHopsBehind or TraceRouteOldHops, while the
 * other two types carry them in the body. WriteTraceRouteCsv runs the same decoder with
 * IpOut::Csv, so a change to the rows reaches both outputs.
 */
#include "traceroute_data.h"

#include "formatters.h"
#include "hmp5.h"
#include "iptesterrortables.h"
#include "measprot.h"
#include "mprecord.h"

#include <algorithm>

namespace {

// One kind byte, 50 bytes of destination and four words: 1 + 50 + 4 * 2 = 59.
constexpr size_t kTraceRouteConfigSize = 59;
// Ten probe times of two bytes each, from offset 58, end the entry: 58 + 10 * 2 = 78.
constexpr size_t kTraceRouteEntrySize = 78;

// tagTraceRouteConfig: grid rows, or CSV lines with the destination's kind
// on a line of its own.
void AddTraceRouteConfigItems(IpItems& items, IpBytes b, size_t at) {
    // The reads below rely on this check; a block that is too short adds no rows at all.
    if (!b.Has(at, kTraceRouteConfigSize)) return;
    const BYTE type = b.data[at];
    CString destination = IpText(IDS_IP_UNKNOWN);
    if (type == 0) destination = IpDottedAddress(b, at + 1);
    if (type == 1) destination = IpFixedText(b, at + 1, 50);
    // Only kinds 0 and 1 have a kind line in CSV; a higher one gets the single row with the
    // unknown text in both outputs.
    if (items.IsGrid() || type > 1) {
        items.Add(u"Destination:", destination);
    } else {
        items.Add(u"Destination:", type == 0 ? u"Number" : u"Name");
        items.Add(type == 0 ? u"Destination number:" : u"Destination name:", destination);
    }
    items.Add(u"Maximum hops:", IpUnsigned(b.Word(at + 51)));
    items.Add(u"Probes:", IpUnsigned(b.Word(at + 53)));
    items.Add(u"Time out:", IpUnsigned(b.Word(at + 55)), u"ms");
    items.Add(u"Port no.:", IpUnsigned(b.Word(at + 57)));
}

// Where a hop entry keeps its fields.
struct HopLayout {
    size_t name, nameWidth, times;
    bool ipv6; // the address is eight 16-bit groups rather than an IPv4 number
};
constexpr HopLayout kHop{6, 50, 58, false};

// The hop table: hops with an entry, at most count; at most ten probe
// columns.
void AddHops(TraceRouteRows& rows, const std::vector<IpBytes>& entries, size_t count, size_t probes,
             const HopLayout& layout = kHop) {
    // The probe count is a word from the record, but an entry holds ten times; the clamp keeps
    // headings and cells within them.
    probes = std::min(probes, kMaxProbeColumns);
    // Filled even when no hop follows, because the writers take a non-empty header as the sign
    // that there is a hop table.
    rows.hopHeader = {u"No.", u"IP-Address", u"Name"};
    for (size_t p = 1; p <= probes; ++p) {
        CString heading;
        heading.Format(u"%s %u", u"Time", unsigned(p));
        rows.hopHeader.push_back(heading);
    }
    // The stored count and the entries found may differ and the smaller one wins: a count of 30
    // with 25 entries gives 25 rows.
    const size_t n = std::min(count, entries.size());
    for (size_t i = 0; i < n; ++i) {
        const IpBytes e = entries[i];
        std::vector<CString> row{IpUnsigned(DWORD(i + 1))};
        const bool answered = e.ByteOr(1, 0) != 0;
        const CString address = layout.ipv6 ? IpGroupsAddress(e, 2) : IpDottedAddress(e, 2);
        // A silent hop keeps its number and gets "-" for each probe, so its row is as wide as the
        // others.
        row.push_back(answered ? address : CString(u"no answer"));
        row.push_back(answered ? IpFixedText(e, layout.name, layout.nameWidth) : CString());
        for (size_t p = 0; p < probes; ++p) {
            const size_t at = layout.times + 2 * p;
            CString time = u"-";
            if (answered && e.Has(at, 2) && e.Word(at) != 0) time.Format(u"%u ms", unsigned(e.Word(at)));
            row.push_back(time);
        }
        rows.hops.push_back(std::move(row));
    }
}

// The target block of type 299: IPv4, IPv6 or a host name; the grid says
// "Destination:", the export labels the address by its kind.
constexpr size_t kV6TargetSize = 87;
void AddV6Target(IpItems& items, IpBytes b, size_t at) {
    if (!b.Has(at, kV6TargetSize)) return;
    const BYTE type = b.data[at];
    CString destination = IpText(IDS_IP_UNKNOWN);
    if (type == 0) destination = IpDottedAddress(b, at + 1);
    if (type == 1) destination = IpGroupsAddress(b, at + 1);
    if (type == 2) destination = IpFixedText(b, at + 1, 80);
    static const char16_t* const kCsvLabels[] = {u"IPv4 address:", u"IPv6 address:"};
    // The test type < 2 also keeps the index inside kCsvLabels, which has no text for host names
    // or unknown kinds.
    items.Add(items.IsGrid() ? u"Destination:" : type < 2 ? kCsvLabels[type] : u"Name", destination);
    items.Add(u"Maximum hops:", IpUnsigned(b.Word(at + 81)));
    items.Add(u"Probes:", IpUnsigned(b.Word(at + 83)));
    items.Add(u"Time out:", IpUnsigned(b.Word(at + 85)), u"ms");
}

constexpr size_t kV6Family = 97, kV6DnsPresent = 98, kV6Dns = 99, kV6HopCount = 204, kV6Hops = 205,
                 kV6EntrySize = 120;
// The 16 address bytes from 2 on put the name at 18; 18 + 82 = 100 starts the ten times, which end
// at 120.
constexpr HopLayout kV6Hop{18, 82, 100, true};

} // namespace

std::vector<IpBytes> TraceRouteHopsBehind(const CHmp5& container, const void* record) {
    std::vector<IpBytes> hops;
    CHmp5& walk = const_cast<CHmp5&>(container);
    const BYTE* r = nullptr;
    bool behind = false;
    for (int i = 0, n = walk.GetRecordCount(); i < n; ++i) {
        // The walk starts from null and goes through the container from its beginning, since the
        // record's own position is not known here.
        r = walk.NextRecord(const_cast<BYTE*>(r));
        if (!r) break;
        if (!behind) {
            behind = r == record;
            continue;
        }
        // The first record of another type ends the list, so the hops of a later trace route are
        // not mixed in.
        if ((IpWholeType(r) & MP_TYPE_MASK) != MP_TR_HOPS_DATA_TYPE || hops.size() == kMaxContainerHops)
            break;
        hops.push_back(IpRecordData4(r).Sub(1));
    }
    return hops;
}

std::vector<IpBytes> TraceRouteOldHops(const CMeasureProtocol* protocol) {
    std::vector<IpBytes> hops;
    if (!protocol) return hops;
    const size_t size = protocol->m_aTypes[MP_TR_HOPS_DATA_TYPE].wSize;
    // The clamp keeps a damaged count from indexing beyond the hop table; empty slots are then
    // skipped, so the list has no gaps.
    const int count = std::clamp(protocol->m_nHops, 0, CMeasureProtocol::kMaxHops);
    for (int i = 0; i < count; ++i)
        if (protocol->m_apTrHops[i]) hops.push_back(IpBytes{protocol->m_apTrHops[i], size}.Sub(1));
    return hops;
}

TraceRouteRows DecodeTraceRoute(IpBytes b, WORD wholeType, const std::vector<IpBytes>& hops, IpOut out) {
    TraceRouteRows rows(out);
    if (wholeType == MP_TRACE_ROUTE_DATA_TYPE) {
        AddTraceRouteConfigItems(rows.config, b, 2);
        const int status = b.Byte(1);
        // Status 1 shows both the hops and the exit rows, with an empty row between them; 2 shows
        // the hops alone and 0 the exit rows alone.
        if (b.Has(2, kTraceRouteConfigSize) && b.Has(61, 2) && (status == 1 || status == 2))
            AddHops(rows, hops, b.Word(61), b.Word(2 + 53));
        if (status == 0 || status == 1) {
            if (status == 1) rows.after.AddEmptyRow();
            AddExitStatusItems(rows.after, b, 63, true);
        }
    } else if (wholeType == MP_TRACE_ROUTE_02_TYPE) {
        AddTraceRouteConfigItems(rows.config, b, 8);
        const int status = b.Byte(0);
        // The grid shows hops for any positive status, the export for 1 and 2 only. With status 3
        // the grid therefore has a hop table and the CSV has none.
        const bool hopsShown = out == IpOut::Grid ? status > 0 : status == 1 || status == 2;
        if (hopsShown && b.Has(8, kTraceRouteConfigSize) && b.Has(67, 2)) {
            std::vector<IpBytes> entries;
            for (size_t i = 0;
                 i < kMaxContainerHops && b.Has(69 + kTraceRouteEntrySize * i, kTraceRouteEntrySize); ++i)
                entries.push_back(b.Sub(69 + kTraceRouteEntrySize * i, kTraceRouteEntrySize));
            AddHops(rows, entries, b.Word(67), b.Word(8 + 53));
        }
        if (out == IpOut::Grid || status == 0 || status == 1)
            rows.after.AddTestError(b, 0, kIpTracerouteErrorTable);
    } else if (wholeType == MP_TRACE_ROUTE_V6_TYPE) {
        AddV6Target(rows.config, b, 8);
        const int status = b.Byte(0);
        // The export leaves the DNS lookup out of a test that did not run.
        if (b.ByteOr(kV6DnsPresent, 0) != 0 && (out == IpOut::Grid || status > 0))
            rows.dns.AddDnsLookup(b, kV6Dns);
        const bool hopsShown = out == IpOut::Grid ? status > 0 : status == 1 || status == 2;
        if (hopsShown && b.Has(8, kV6TargetSize) && b.Has(kV6HopCount)) {
            HopLayout layout = kV6Hop;
            // The entry size and offsets stay the same for both families; only the reading of the
            // address field at 2 changes.
            layout.ipv6 = b.ByteOr(kV6Family, 0) != 0;
            std::vector<IpBytes> entries;
            for (size_t i = 0; i < kMaxContainerHops && b.Has(kV6Hops + kV6EntrySize * i, kV6EntrySize); ++i)
                entries.push_back(b.Sub(kV6Hops + kV6EntrySize * i, kV6EntrySize));
            // The hop count is a single byte here, not a word as in types 44 and 258.
            AddHops(rows, entries, b.data[kV6HopCount], b.Word(8 + 83), layout);
        }
        if (out == IpOut::Grid || status == 0 || status == 1)
            rows.after.AddTestError(b, 0, kIpTracerouteErrorTable);
    }
    return rows;
}

BOOL WriteTraceRouteCsv(HANDLE file, IpBytes body, WORD wholeType, const std::vector<IpBytes>& hops) {
    if (!WriteIpCsvTitle(file, IDS_TRACEROUTE_TITLE)) return FALSE;
    const TraceRouteRows rows = DecodeTraceRoute(body, wholeType, hops, IpOut::Csv);
    if (!WriteIpCsv(file, rows.config) || !WriteIpCsv(file, rows.dns)) return FALSE;
    if (!rows.hopHeader.empty()) {
        if (!WriteIpCsvColumns(file, rows.hopHeader)) return FALSE;
        for (const auto& hop : rows.hops)
            if (!WriteIpCsvColumns(file, hop)) return FALSE;
    }
    return WriteIpCsv(file, rows.after);
}

void SwapTraceRouteRecord44(CMpByteSwapper& body) {
    // These are the four configuration words, which start at body byte 2: the hop limit at 51 is
    // swapped at 53. The hop count at 61 follows them.
    for (size_t at : {51, 57, 53, 55})
        body.Word(2 + at);
    body.Word(61);
}

void SwapTraceRouteHop(CMpByteSwapper& data) {
    // Offsets are one higher than in AddHops, which sees the entry from its second byte on: the
    // times at 58 there are at 59 here.
    data.Word(57);
    data.Words(59, 10);
}
