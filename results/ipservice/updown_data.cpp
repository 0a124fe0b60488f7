/*
 * Turns a download or upload record into grid rows, CSV text or the samples of a rate graph. The
 * type word selects one row of a layout table, and that row gives the configuration block, the
 * result block and the offsets used from there on; a type without a row yields nothing. Screen and
 * export share the decoder, and the output mode of the item lists decides labels, units and which
 * rows appear. Blocks are checked for length as a whole and then read at fixed offsets, so an
 * offset and its block size must be changed together.
 */
#include "updown_data.h"

#include "ipservicecommon.h"
#include "../iptest/download_data.h"
#include "../iptest/transferblocks.h"
#include "formatters.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr UINT kDownloadTitle = 59583, kUploadTitle = 59853;
constexpr BYTE kNotGiven8 = 251;
constexpr WORD kNoFtpPort = 0xFFFB;
// The configuration block starts at this record offset in all the layouts. Its first byte, the
// service, is read again from here when the results are decoded.
constexpr size_t kUpDownConfig = 8;

// Configuration blocks: offsets within the block; 0 for a field the block
// lacks (the service byte is always at 0).
struct UpDownConfigLayout {
    bool upload;
    size_t ftpPort, fileName, fileWidth, probes, user, parallel, profile, size;
};
// The 40 bytes of the profile name close the block, so the size is the profile offset plus 40: 245
// + 40 = 285 here, 251 + 40 = 291 in kUpload3.
constexpr UpDownConfigLayout kDownload1{false, 0, 81, 60, 141, 143, 244, 245, 285};
constexpr UpDownConfigLayout kDownload2{false, 81, 83, 60, 143, 145, 246, 247, 287};
constexpr UpDownConfigLayout kUpload1{true, 0, 81, 64, 145, 147, 0, 248, 288};
constexpr UpDownConfigLayout kUpload2{true, 81, 83, 64, 147, 149, 0, 250, 290};
constexpr UpDownConfigLayout kUpload3{true, 81, 83, 64, 147, 149, 250, 251, 291};

struct UpDownLayout {
    WORD type;
    const UpDownConfigLayout* config;
    int results; // result layout 1 to 4
    size_t resultAt, ipVersion;
    int graph; // graph layout 1 or 2
};
// The blocks follow one another without a gap, so a changed size moves what comes after it. For
// type 609 the configuration ends at 8 + 287 = 295, where the results begin, and these end at 295
// + 52 = 347, the offset of the IP version.
const UpDownLayout kUpDownLayouts[] = {
    {469, &kDownload1, 1, 293, 330, 1}, {476, &kDownload1, 2, 293, 331, 1},
    {488, &kDownload2, 3, 295, 337, 1}, {609, &kDownload2, 4, 295, 347, 2},
    {470, &kUpload1, 1, 296, 333, 1},   {477, &kUpload1, 2, 296, 334, 1},
    {489, &kUpload2, 3, 298, 340, 1},   {543, &kUpload3, 3, 299, 341, 1},
    {610, &kUpload3, 4, 299, 351, 2},
};
const UpDownLayout* UpDownLayoutOf(WORD type) {
    for (const UpDownLayout& l : kUpDownLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

// Result blocks: where each keeps its fields (0: none).
struct UpDownResultLayout {
    size_t fileSize; // u32 at 12 in layout 1, prefix 12 + u32 13 from layout 2 on
    size_t time, elapsed, rate, dorev, parallel, size;
};
// Indexed by the result layout less one. The elapsed offset is read from layout 3 on, so its 0 in
// the first two rows is never used.
const UpDownResultLayout kUpDownResults[] = {
    {12, 16, 0, 20, 24, 36, 37},
    {13, 17, 0, 21, 25, 37, 38},
    {13, 17, 21, 25, 29, 41, 42},
    {13, 17, 21, 26, 31, 45, 52}, // rates with their prefix byte before them
};

CString UpDownServiceText(BYTE code) {
    return IpCodeText(code, {IDS_IP_HTTP, IDS_IP_FTP, IDS_IP_HTTP, IDS_IP_DOREV});
}

// The first test compares addresses, not contents: it works because callers pass the table's own
// block, and a copy of kDownload1 would take the general path below.
void AddUpDownConfig(IpItems& items, IpBytes b, const UpDownConfigLayout& c) {
    // The first download block is the IP test family's configuration block.
    if (&c == &kDownload1) return AddDownloadConfigV2Items(items, b, kUpDownConfig);
    if (!b.Has(kUpDownConfig, c.size)) return;
    const IpBytes k = b.Sub(kUpDownConfig, c.size);
    const BYTE service = k.data[0];
    const bool up = c.upload;
    items.Add(u"Service:", UpDownServiceText(service));
    items.Add(up ? u"Destination:" : u"Source", IpFixedText(k, 1, 80));
    // The row is left out both when the block has no port field and when the field holds the
    // marker for no port.
    if (c.ftpPort && k.Word(c.ftpPort) != kNoFtpPort) items.Add(u"FTP port:", IpUnsigned(k.Word(c.ftpPort)));
    items.Add(up ? u"File name:" : u"File name", IpFixedText(k, c.fileName, c.fileWidth));
    const WORD probes = k.Word(c.probes);
    items.Add(up ? u"Probes:" : u"Probes", probes == 0 ? IpText(IDS_IP_ENDLESS) : IpUnsigned(probes));
    // Downloads name the user only for the services that log in.
    if (up || (service >= 1 && service <= 3)) {
        items.Add(up ? u"User name:" : u"User name", IpFixedText(k, c.user, 101));
        // The row carries a fixed mask whatever the record holds.
        items.Add(up ? u"Password:" : u"Password", CString(kIpPasswordMask));
    }
    if (c.parallel)
        items.Add(up ? u"Number of parallel uploads:" : u"Number of parallel downloads:",
                  IpUnsigned(k.data[c.parallel]));
    items.Add(up ? u"Profile name:" : u"Profile name", IpFixedText(k, c.profile, 40));
}

// A rate: "%lu" with a unit column in CSV or the bit rate on screen
// (layouts 1-3), the prefixed rate (layout 4).
void AddTransferRate(IpItems& items, const char16_t* label, IpBytes r, size_t at, int layout) {
    // In layout 4 the prefix byte sits just before the value: the rate at 26 takes its prefix from
    // 25, the DOREV rate at 31 from 30.
    if (layout == 4) {
        items.Add(label, FormatPrefixedValue(r.data[at - 1], r.Dword(at), 1000, FALSE));
    } else if (items.IsGrid()) {
        items.Add(label, FormatBitRate(r.Dword(at)));
    } else {
        items.Add(label, IpUnsigned(r.Dword(at)), u"Bit/s");
    }
}

void AddUpDownResults(IpItems& items, IpBytes b, const UpDownLayout& l, BYTE service) {
    const UpDownResultLayout& rl = kUpDownResults[l.results - 1];
    // A record too short for the whole result block gives no result rows at all, not a partial
    // list.
    if (!b.Has(l.resultAt, rl.size)) return;
    const IpBytes r = b.Sub(l.resultAt, rl.size);
    const bool grid = items.IsGrid(), upload = l.config->upload, later = l.results >= 3;
    const IpOut out = items.Out();
    // Sizes: a plain count at prefix 251 (layouts 1-3), else prefixed.
    auto size = [&](size_t prefix) {
        return l.results == 4 ? FormatPrefixedValue(r.data[prefix], r.Dword(prefix + 1), 1000, TRUE)
                              : PrefixedSizeText(r, prefix, prefix + 1, out, false);
    };
    const WORD probes = r.Word(0);
    items.Add(IDS_IP_PROBES, IpUnsigned(probes));
    // The export keeps the download labels for uploads.
    items.Add(grid && upload ? u"Uploaded file size:" : u"Downloaded file size:", size(2));
    // Layout 1 has no prefix for the file size: its count starts at 12, where the later layouts
    // keep the prefix byte. The unit column stays empty where the text is already formatted with
    // its unit.
    if (probes == 0 && !(grid && upload)) {
        const CString fileSize =
            l.results == 1 ? (grid ? FormatByteSize(r.Dword(12)) : IpUnsigned(r.Dword(12))) : size(12);
        items.Add(u"File size:", fileSize, grid || l.results == 4 ? CString() : CString(u"Byte"));
    }
    if (r.Dword(8) != kIpsNotGiven)
        items.Add(grid && upload ? u"Sum uploaded size:" : u"Sum downloaded size:", size(7));
    const DWORD time = r.Dword(rl.time);
    if (!later || time != kIpsNotGiven) items.Add(IDS_IP_AVG_TIME, IpDurationText(time));
    if (later) items.Add(u"Sum elapsed time:", IpDurationText(r.Dword(rl.elapsed)));
    // The test's length is the summed elapsed time from layout 3 on and the average time before
    // that. Both rates are withheld unless it exceeds the threshold.
    const DWORD testTime = later ? r.Dword(rl.elapsed) : time;
    if (testTime > kRateThresholdMs) {
        AddTransferRate(items, u"Avg. transfer rate:", r, rl.rate, l.results);
        if (service == kServiceDorev) AddTransferRate(items, u"Avg. DOREV rate:", r, rl.dorev, l.results);
    }
    const BYTE parallel = r.data[rl.parallel];
    // The first layouts' screen tells the parallel downloads only.
    const bool shown = later ? parallel != kNotGiven8 : !(grid && upload);
    if (shown) items.Add(u"Used number of parallel up-/downloads:", IpUnsigned(parallel));
}

// Saturates a non-negative double to the integer type's range.
template <typename T> T Saturate(double value) {
    // The negated comparison also catches NaN, which a plain test for <= 0 would let through. The
    // upper bound is tested before the cast because converting an out-of-range double is
    // undefined; 70000 becomes 65535 for a WORD.
    if (!(value > 0)) return 0;
    const double top = double(std::numeric_limits<T>::max());
    return value >= top ? std::numeric_limits<T>::max() : T(value);
}

} // namespace

bool IsUpDownType(WORD wholeType) {
    return UpDownLayoutOf(wholeType) != nullptr;
}

bool IsUploadType(WORD wholeType) {
    const UpDownLayout* l = UpDownLayoutOf(wholeType);
    return l && l->config->upload;
}

// The output mode is taken from the result list alone, so both lists must be created for the same
// output.
void DecodeUpDown(IpBytes b, WORD wholeType, IpItems& config, IpItems& result) {
    const UpDownLayout* l = UpDownLayoutOf(wholeType);
    if (!l) return;
    const bool grid = result.IsGrid();
    AddUpDownConfig(config, b, *l->config);
    const int state = b.Byte(0);
    const bool results = grid ? state > 0 : state == 1 || state == 2;
    if (results) {
        AddUpDownResults(result, b, *l, b.ByteOr(kUpDownConfig, 0));
        AddIpVersionItem(result, b, l->ipVersion);
    }
    // The byte after the IP version tells whether a lookup was stored, and its data starts one
    // byte further: for type 469 the version is at 330, this byte at 331 and the lookup at 332.
    if ((grid || results) && b.ByteOr(l->ipVersion + 1, 0) != 0) result.AddDnsLookup(b, l->ipVersion + 2);
    if (grid || state == 0 || state == 1)
        result.AddTestError(b, 0, l->config->upload ? kIpsPppExitErrors : kIpsDownloadErrors);
}

BOOL WriteUpDownCsv(HANDLE file, IpBytes b, WORD wholeType) {
    const UpDownLayout* l = UpDownLayoutOf(wholeType);
    // A foreign type counts as success with nothing written. Otherwise the writes are chained, and
    // the first failure stops the rest.
    if (!l) return TRUE;
    IpItems config(IpOut::Csv), result(IpOut::Csv);
    DecodeUpDown(b, wholeType, config, result);
    return WriteIpCsvTitle(file, l->config->upload ? kUploadTitle : kDownloadTitle) &&
           WriteIpCsv(file, config) && WriteIpCsv(file, result);
}

bool DecodeRateGraph(IpBytes b, WORD wholeType, RateGraph& graph) {
    const UpDownLayout* l = UpDownLayoutOf(wholeType);
    const size_t at = l ? l->ipVersion + 107 : 0;
    // The length test must precede the read of the graph's first byte. A zero there, like state 0,
    // means there is no graph to draw.
    if (!l || b.ByteOr(0, 0) == 0 || !b.Has(at, 10) || b.data[at] == 0) return false;
    const IpBytes g = b.Sub(at);
    // Layout 1 stores the maximum at 2 to 5 and its prefix at 6, layout 2 the prefix at 2 and the
    // maximum at 3 to 6. Both end before byte 7, so the exponent, the sample count and the samples
    // from byte 10 on are read alike.
    const BYTE prefix = l->graph == 2 ? g.data[2] : g.data[6];
    graph.yMax = l->graph == 2 ? g.Dword(3) : g.Dword(2);
    static const UINT kUnits[] = {22, 21, 20, 25};
    // A prefix past the table falls back to the unit without a multiplier.
    graph.unit = prefix < std::size(kUnits) ? kUnits[prefix] : 22;
    graph.yLabelStep = graph.yMax / 5;
    const int e = g.data[7];
    const WORD n = g.Word(8);
    // 2^e seconds a sample: the products saturate where the axis' integers end.
    const double scale = std::ldexp(1.0, e);
    graph.xMax = Saturate<int>(double(n) * scale);
    // The added 1 keeps the step above zero for fewer than five samples: 3 samples at e = 2 give a
    // step of (0 + 1) * 4 = 4 s on an axis of 12 s.
    graph.xStep = Saturate<WORD>(double(n / 5 + 1) * scale);
    // Only the samples the record holds.
    const size_t count = std::min<size_t>(n, g.size > 10 ? g.size - 10 : 0);
    graph.samples.assign(g.data + 10, g.data + 10 + count);
    return true;
}
