/*
 * Turns a channel scan record into cell texts for the page and into CSV lines. One table describes
 * the four record layouts, and the decoder and the export both take their offsets from it. The
 * decoder works from front to back and returns what it has as soon as a part is missing. The
 * export uses the decoder for the channels and the failed flag, but reads the results from the
 * bytes itself. Type 95 has a byte order converter with its own fixed offsets, which must agree
 * with the table.
 */
#include "iptvscan_data.h"

#include "iptvnumbers.h"

#include <algorithm>

namespace {

// This value in a time word means that there is no time.
constexpr WORD kNoTime = 65531;

// Offsets count from the body start. The version and timeout bytes are at config, the channel
// table follows, and the results come right behind its full capacity: for 281, 9 + 2 + 21 * 10 =
// 221.
struct IpTvScanLayout {
    WORD type;
    size_t count, config, entrySize, capacity, results;
    bool testError;
};
// Type 95 has its channel count in byte 0, where the others have the results flag, so testError
// must be false for it.
const IpTvScanLayout kIpTvScanLayouts[] = {
    {95, 0, 1, 21, 10, 213, false},
    {281, 8, 9, 21, 10, 221, true},
    {291, 8, 9, 21, 100, 2111, true},
    {328, 8, 9, 31, 100, 3111, true},
};
const IpTvScanLayout* IpTvScanLayoutOf(WORD type) {
    for (const IpTvScanLayout& l : kIpTvScanLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

CString ResultText(BYTE code) {
    return IpCodeText(code, {u"Not Ok", u"Ok", u"Aborted"});
}

// Limits the count to the table: a stored 12 in a ten-channel layout gives 10, and a missing byte
// gives 0.
size_t IpTvScanCount(IpBytes b, const IpTvScanLayout& l) {
    return std::min<size_t>(b.ByteOr(l.count, 0), l.capacity);
}

} // namespace

bool IsIpTvScanType(WORD wholeType) {
    return IpTvScanLayoutOf(wholeType) != nullptr;
}

IpTvScan DecodeIpTvScan(IpBytes b, WORD wholeType) {
    IpTvScan scan;
    const IpTvScanLayout* l = IpTvScanLayoutOf(wholeType);
    if (!l || !b.Has(l->config, 2)) return scan;
    scan.parameters.Add(u"IGMP version:", IpTvNumber(b.data[l->config]));
    scan.parameters.Add(u"Zapping timeout:", IpTvNumber(b.data[l->config + 1], u"%lu s"));
    const size_t n = IpTvScanCount(b, *l);
    // An entry is four address bytes, two port bytes and the name: 21 leaves 15 for the name, 31
    // leaves 25.
    const size_t nameWidth = l->entrySize - 6;
    for (size_t i = 0; i < n; ++i) {
        const IpBytes e = b.Sub(l->config + 2 + l->entrySize * i, l->entrySize);
        if (!e.Has(0, l->entrySize)) break;
        scan.channels.push_back({IpTvNumber(DWORD(i + 1)), IpDottedAddress(e, 0), IpTvNumber(e.Word(4)),
                                 IpFixedText(e, 6, nameWidth)});
    }
    scan.failed = l->testError && b.ByteOr(0, 0) == 0;
    if (scan.failed) return scan;
    const bool hundred = l->capacity == 100;
    // The block always has the full capacity, not n slots: 4 * 10 + 7 = 47 bytes for ten channels.
    const IpBytes r = b.Sub(l->results, 4 * l->capacity + 7);
    if (!r.Has(0, 4 * l->capacity + 7)) return scan;
    // The first channel's time alone decides about the column.
    scan.timeColumn = !hundred || r.Word(2) != kNoTime;
    for (size_t i = 0; i < n; ++i) {
        const BYTE code = r.data[4 * i + 1];
        const WORD time = r.Word(4 * i + 2);
        CString text = code == 1 ? IpTvNumber(time, u"%lu ms") : CString(u"-");
        if (hundred && time == kNoTime) text.Empty();
        scan.results.push_back({IpTvNumber(DWORD(i + 1)), ResultText(code), text});
    }
    const IpBytes s = r.Sub(4 * l->capacity, 7);
    // A flag byte comes first, then minimum, maximum and average.
    const WORD times[3] = {s.Word(1), s.Word(3), s.Word(5)};
    scan.summaryShown = !(times[0] == kNoTime && times[1] == kNoTime && times[2] == kNoTime);
    for (size_t i = 0; i < 3; ++i)
        scan.summary[i] = s.data[0] ? IpTvNumber(times[i], u"%lu ms") : CString(u"-");
    return scan;
}

BOOL WriteIpTvScanCsv(HANDLE file, IpBytes b, WORD wholeType) {
    BOOL ok = WriteIpCsvTitle(file, u"IPTV Scan");
    const IpTvScanLayout* l = IpTvScanLayoutOf(wholeType);
    if (!l || !b.Has(l->config, 2)) return ok;
    // The write stands before "&& ok", so later lines are still written after a failure.
    ok = WriteIpCsvColumns(file, {u"IGMP version:", IpTvNumber(b.data[l->config])}) && ok;
    ok = WriteIpCsvColumns(file, {u"Zapping timeout:", IpTvNumber(b.data[l->config + 1]), u"s"}) && ok;
    ok = WriteIpCsvColumns(file, {u"Channel", u"Multicast address", u"Port", u"Name"}) && ok;
    const IpTvScan scan = DecodeIpTvScan(b, wholeType);
    for (const auto& c : scan.channels)
        ok = WriteIpCsvColumns(file, {c[0], c[1], c[2], c[3]}) && ok;
    // The export always writes the results, whatever the results flag, and
    // writes the times as stored.
    const size_t n = IpTvScanCount(b, *l);
    const IpBytes r = b.Sub(l->results, 4 * l->capacity + 7);
    if (r.Has(0, 4 * l->capacity + 7)) {
        ok = WriteIpCsvColumns(file, {u"Channel", u"Test", u"Time"}) && ok;
        for (size_t i = 0; i < n; ++i) {
            const BYTE code = r.data[4 * i + 1];
            ok = WriteIpCsvColumns(file,
                                   {IpTvNumber(DWORD(i + 1)), ResultText(code),
                                    code == 1 ? IpTvNumber(r.Word(4 * i + 2), u"%lu ms") : CString(u"-")}) &&
                 ok;
        }
        const IpBytes s = r.Sub(4 * l->capacity, 7);
        ok = WriteIpCsvColumns(file,
                               {u"Zapping time (min.)", u"Zapping time (max.)", u"Zapping time (avg.)"}) &&
             ok;
        std::vector<CString> values;
        for (size_t at : {1, 3, 5})
            values.push_back(s.data[0] ? IpTvNumber(s.Word(at), u"%lu ms") : CString(u"-"));
        ok = WriteIpCsvColumns(file, values) && ok;
    }
    // A failed scan says so behind its lines.
    if (scan.failed) {
        IpItems error(IpOut::Csv);
        error.AddTestError(b, 0, 0);
        ok = WriteIpCsv(file, error) && ok;
    }
    return ok;
}

// Converts all ten slots whatever the count: ports from byte 7 in steps of 21, result times from
// 215 in steps of 4. The summary flag is at 213 + 40 = 253, so its times start at 254.
void SwapIpTvScanRecord95(CMpByteSwapper& body) {
    for (size_t i = 0; i < 10; ++i)
        body.Word(3 + 21 * i + 4);
    for (size_t i = 0; i < 10; ++i)
        body.Word(213 + 4 * i + 2);
    for (size_t at : {254, 256, 258})
        body.Word(at);
}
