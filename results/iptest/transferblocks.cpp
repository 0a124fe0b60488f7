/*
 * Turns the byte order of the transfer blocks inside a record and turns the same blocks into label
 * and value rows. Offsets in a TransferResultLayout count from the block's start, so one routine
 * serves several record layouts. Reading stops at the first required field that a short record
 * lacks, and the rows added until then stay.
 */
#include "transferblocks.h"

#include "errortexts.h"
#include "formatters.h"

namespace {

constexpr UINT kDownloadExitStatus = 59598;
constexpr UINT kDownloadErrorNumber = 59625;
constexpr UINT kRouterScriptExit = 59624;
constexpr UINT kFileSize = 737;
constexpr UINT kUsedParallel = 805;
constexpr BYTE kErrorWithNumber = 8;
constexpr BYTE kNoPrefix = 251;

} // namespace

void SwapTransferSummary(CMpByteSwapper& body, size_t block) {
    for (size_t at : {14, 6, 18, 10, 2})
        body.Dword(block + at);
    body.Word(block);
}

void SwapExitStatusBlock(CMpByteSwapper& body, size_t block) {
    body.Word(block + 5);
}

// After the test error in byte 0 come pairs of a flag byte and a value byte: 1 and 2, 3 and 4, 7
// and 8, 9 and 10. A row appears only when its flag is non-zero and the record still holds the
// value.
void AddExitStatusBlockItems(IpItems& items, IpBytes b, size_t at) {
    CErrors errors;
    if (!b.Has(at)) return;
    items.Add(IDS_IP_TEST_ERROR, errors.GetIpTestErrorText(b.data[at]));
    if (b.ByteOr(at + 1, 0) && b.Has(at + 2))
        items.Add(IDS_IP_PPPD_EXIT, errors.GetPppExitText(b.data[at + 2]));
    if (b.ByteOr(at + 3, 0) && b.Has(at + 4)) {
        items.Add(kDownloadExitStatus, errors.GetDownloadErrorText(b.data[at + 4]));
        // The number in bytes 5 and 6 is shown only for exit code 8; with another code it is
        // ignored.
        if (b.data[at + 4] == kErrorWithNumber && b.Has(at + 5, 2))
            items.Add(kDownloadErrorNumber, errors.GetHttpStatusText(b.Word(at + 5)));
    }
    if (b.ByteOr(at + 7, 0) && b.Has(at + 8)) items.Add(IDS_IP_INIT_SCRIPT_EXIT, IpUnsigned(b.data[at + 8]));
    if (b.ByteOr(at + 9, 0) && b.Has(at + 10)) items.Add(kRouterScriptExit, IpUnsigned(b.data[at + 10]));
}

CString PrefixedSizeText(IpBytes b, size_t prefixAt, size_t valueAt, IpOut out, bool plainCsvAsByteSize) {
    // A prefix byte outside the record counts as 251, so the value is then shown without a unit
    // prefix.
    const BYTE prefix = b.ByteOr(prefixAt, kNoPrefix);
    const DWORD value = b.Dword(valueAt);
    if (prefix != kNoPrefix) return FormatPrefixedValue(prefix, value, 1000, TRUE);
    return out == IpOut::Grid || plainCsvAsByteSize ? FormatByteSize(value) : IpUnsigned(value);
}

void AddTransferResultItems(IpItems& items, IpBytes b, size_t at, const TransferResultLayout& l,
                            int service) {
    // Plain units apply to CSV alone; a grid gets formatted sizes whatever the layout says.
    const bool csvPlain = !items.IsGrid() && l.csvPlainUnits;
    const CString byteUnit = csvPlain ? CString(u"Byte") : CString();
    auto sizeText = [&](size_t offset) {
        return csvPlain ? IpUnsigned(b.Dword(offset)) : FormatByteSize(b.Dword(offset));
    };
    if (!b.Has(at + l.probes, 2)) return;
    const WORD probes = b.Word(at + l.probes);
    items.Add(IDS_IP_PROBES, IpUnsigned(probes));
    if (!b.Has(at + l.size, 4)) return;
    if (l.prefixed)
        items.Add(l.sizeLabel,
                  PrefixedSizeText(b, at + l.size - 1, at + l.size, items.Out(), !l.csvPlainUnits));
    else
        items.Add(l.sizeLabel, sizeText(at + l.size), byteUnit);
    if (l.fileSize != kNoField && probes == 0 && b.Has(at + l.fileSize, 4))
        items.Add(kFileSize, sizeText(at + l.fileSize), byteUnit);
    // In prefixed layouts the sum has fixed places: with the size at 3 to 6, its prefix is byte 7
    // and its value bytes 8 to 11. The value kNoSumSize suppresses the row.
    if (l.prefixed && b.Has(at + 8, 4) && b.Dword(at + 8) != kNoSumSize)
        items.Add(IDS_IP_SUM_SIZE, PrefixedSizeText(b, at + 7, at + 8, items.Out(), !l.csvPlainUnits));
    if (!b.Has(at + l.time, 4)) return;
    const DWORD time = b.Dword(at + l.time);
    items.Add(IDS_IP_AVG_TIME, IpDurationText(time));
    // An average time of exactly 10000 gives no rate, 10001 does. The DOREV rate sits inside this
    // test, so it also needs the longer time.
    if (time > kRateThresholdMs && b.Has(at + l.rate, 4)) {
        const DWORD rate = b.Dword(at + l.rate);
        items.Add(IDS_IP_AVG_RATE, csvPlain ? IpUnsigned(rate) : FormatBitRate(rate),
                  csvPlain ? u"Bit/s" : u"");
        if (l.dorevRate != kNoField && service == kServiceDorev && b.Has(at + l.dorevRate, 4)) {
            const DWORD dorev = b.Dword(at + l.dorevRate);
            items.Add(IDS_IP_AVG_DOREV_RATE, csvPlain ? IpUnsigned(dorev) : FormatBitRate(dorev),
                      csvPlain ? u"Bit/s" : u"");
        }
    }
    if (l.parallel != kNoField && b.Has(at + l.parallel))
        items.Add(kUsedParallel, IpUnsigned(b.data[at + l.parallel]));
}
