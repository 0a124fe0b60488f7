/*
 * Decodes download records through one table: FindDownloadLayout maps the type word to a row of
 * offsets and rules, and DecodeDownload follows that row. It adds the configuration rows first,
 * then lets the state byte decide which result, DNS and error rows to add. WriteDownloadCsv runs
 * the same decoder, with the item list's output form switching between screen and export rules.
 * The swappers convert the numbers of types 46 and 66 at the table's offsets, and must do so
 * before decoding.
 */
#include "download_data.h"

#include "iptesterrortables.h"
#include "transferblocks.h"

#include <iterator>

namespace {

// Labels.
constexpr UINT kDownloadSourceColon = 59576, kDownloadCount = 59577, kDownloadServiceColon = 59578;
constexpr UINT kDownloadSource = 59903, kDownloadFileName = 59904, kDownloadProbes = 59905,
               kDownloadUserName = 59906, kDownloadPassword = 59907, kDownloadProfileName = 59908,
               kDownloadParallel = 735;
constexpr UINT kDownloadedSize = 59585;

// BasicOrServer picks one of two blocks by the record's service byte; the other values each stand
// for one fixed block, of 260 bytes for Block326 and 285 for BlockV2.
enum class DownloadConfig { Basic, BasicOrServer, Block326, BlockV2 };
enum class DownloadFrame { Old, TestStatus }; // result state at byte 1 with an exit block; at byte 0

// Offsets count from the first byte of the DownloadRecordData view, so from record byte 4 for
// types 46 and 66. Type 389, for example, has its 285-byte configuration block at 8 and its result
// right behind it, at 8 + 285 = 293.
struct DownloadLayout {
    WORD type;
    bool fromByte4;
    DownloadFrame frame;
    DownloadConfig config;
    size_t configAt;   // basic block or configuration block
    size_t serverAt;   // server block (BasicOrServer)
    size_t parallelAt; // parallel downloads byte of the basic layouts, or kNoField
    size_t profileWidth;
    const TransferResultLayout* result;
    size_t resultAt;
    size_t exitAt;         // EXIT_STATUS_BLOCK (old frame)
    size_t ipVersionAt;    // kNoField: none
    bool exported;         // has a CSV export
    bool dnsWhateverState; // the page shows the DNS rows without results
};

// Offsets in these count from the layout's resultAt, which lets kDownloadResult1 serve results
// that start at 268, 383, 389 and 395.
constexpr TransferResultLayout kDownloadTransfer{0,  2,        false,    kNoField,        6,
                                                 14, kNoField, kNoField, kDownloadedSize, true};
constexpr TransferResultLayout kDownloadResult1{0, 2, false, 6, 10, 18, kNoField, 26, kDownloadedSize, true};
constexpr TransferResultLayout kDownloadResultV2{0, 3, true, 12, 16, 24, kNoField, 32, kDownloadedSize, true};
constexpr TransferResultLayout kDownloadResultV3{0, 3, true, 12, 16, 20, 24, 36, kDownloadedSize, true};

// Where a BasicOrServer row has a parallel byte, it follows the 227-byte server block and the
// result comes next: for type 137, 155 + 227 = 382, then 383. DNS data has no column of its own,
// since its flag is the byte after ipVersionAt.
const DownloadLayout kDownloadLayouts[] = {
    {46, true, DownloadFrame::Old, DownloadConfig::Basic, 2, kNoField, kNoField, 0, &kDownloadTransfer, 155,
     177, kNoField, false, false},
    {66, true, DownloadFrame::Old, DownloadConfig::BasicOrServer, 2, 155, kNoField, 15, &kDownloadTransfer,
     382, 404, kNoField, false, false},
    {137, false, DownloadFrame::Old, DownloadConfig::BasicOrServer, 2, 155, 382, 15, &kDownloadResult1, 383,
     410, kNoField, true, false},
    {163, false, DownloadFrame::Old, DownloadConfig::BasicOrServer, 2, 155, 382, 15, &kDownloadResult1, 383,
     410, kNoField, true, false},
    {259, false, DownloadFrame::TestStatus, DownloadConfig::BasicOrServer, 8, 161, 388, 15, &kDownloadResult1,
     389, kNoField, kNoField, true, false},
    {323, false, DownloadFrame::TestStatus, DownloadConfig::BasicOrServer, 8, 167, 394, 15, &kDownloadResult1,
     395, kNoField, kNoField, true, false},
    {326, false, DownloadFrame::TestStatus, DownloadConfig::Block326, 8, kNoField, kNoField, 40,
     &kDownloadResult1, 268, kNoField, kNoField, true, false},
    {370, false, DownloadFrame::TestStatus, DownloadConfig::Block326, 8, kNoField, kNoField, 40,
     &kDownloadResultV2, 268, kNoField, 301, true, false},
    {389, false, DownloadFrame::TestStatus, DownloadConfig::BlockV2, 8, kNoField, kNoField, 40,
     &kDownloadResultV2, 293, kNoField, 326, true, false},
    {393, false, DownloadFrame::TestStatus, DownloadConfig::BlockV2, 8, kNoField, kNoField, 40,
     &kDownloadResultV3, 293, kNoField, 330, true, true},
};

const DownloadLayout* FindDownloadLayout(WORD wholeType) {
    for (const DownloadLayout& l : kDownloadLayouts)
        if (l.type == wholeType) return &l;
    return nullptr;
}

// Code 3 has a name only for callers that pass dorev; for the others it falls through to unknown.
CString DownloadServiceText(int code, bool dorev) {
    switch (code) {
    case 0:
    case 2:
        return IpText(IDS_IP_HTTP);
    case 1:
        return IpText(IDS_IP_FTP);
    case 3:
        if (dorev) return IpText(IDS_IP_DOREV);
        [[fallthrough]];
    default:
        return IpText(IDS_IP_UNKNOWN);
    }
}

// DOWNLOAD_BASIC_BLOCK: source, number of downloads, service (0 HTTP, 1 FTP).
void AddDownloadBasicItems(IpItems& items, IpBytes b, size_t at) {
    if (!b.Has(at, 83)) return;
    items.Add(kDownloadSourceColon, IpFixedText(b, at, 80));
    items.Add(kDownloadCount, IpUnsigned(b.Word(at + 80)));
    const BYTE service = b.data[at + 82];
    items.Add(kDownloadServiceColon,
              service <= 1 ? DownloadServiceText(service, false) : IpText(IDS_IP_UNKNOWN));
}

// DOWNLOAD_SERVER_BLOCK with the basic block's service byte (1 FTP, 2 HTTP).
void AddDownloadServerItems(IpItems& items, IpBytes b, size_t at, BYTE service) {
    if (!b.Has(at, 227)) return;
    items.Add(kDownloadServiceColon, IpText(service == 1 ? IDS_IP_FTP : IDS_IP_HTTP));
    items.Add(kDownloadSource, IpFixedText(b, at, 80));
    items.Add(kDownloadFileName, IpFixedText(b, at + 80, 60));
    items.Add(kDownloadProbes, IpUnsigned(b.Word(at + 140)));
    items.Add(kDownloadUserName, IpFixedText(b, at + 142, 50));
    items.Add(kDownloadPassword, kIpPasswordMask);
    items.Add(kDownloadProfileName, IpFixedText(b, at + 212, 15));
}

// DOWNLOAD_CONFIG_BLOCK (v2 false) and DOWNLOAD_CONFIG_BLOCK_V2 (v2 true).
void AddDownloadConfigBlockItems(IpItems& items, IpBytes b, size_t at, bool v2) {
    // The longer user name field moves what follows by 25 bytes (101 - 76). Both blocks end with
    // the 40-byte profile name: 219 + 1 + 40 = 260 and 244 + 1 + 40 = 285.
    const size_t userWidth = v2 ? 101 : 76, parallelAt = v2 ? 244 : 219;
    if (!b.Has(at, v2 ? kDownloadConfigV2Size : 260)) return;
    const BYTE service = b.data[at];
    items.Add(kDownloadServiceColon,
              v2 ? DownloadServiceText(service, true) : IpText(service == 1 ? IDS_IP_FTP : IDS_IP_HTTP));
    items.Add(kDownloadSource, IpFixedText(b, at + 1, 80));
    items.Add(kDownloadFileName, IpFixedText(b, at + 81, 60));
    const WORD probes = b.Word(at + 141);
    // Zero means endless only in the V2 block; in the older one it is shown as the number 0.
    items.Add(kDownloadProbes, v2 && probes == 0 ? IpText(IDS_IP_ENDLESS) : IpUnsigned(probes));
    if (service == 1 || service == 2 || (v2 && service == 3)) {
        items.Add(kDownloadUserName, IpFixedText(b, at + 143, userWidth));
        items.Add(kDownloadPassword, kIpPasswordMask);
    }
    items.Add(kDownloadParallel, IpUnsigned(b.data[at + parallelAt]));
    items.Add(kDownloadProfileName, IpFixedText(b, at + parallelAt + 1, 40));
}

void AddDownloadConfigItems(IpItems& items, IpBytes b, const DownloadLayout& l) {
    switch (l.config) {
    case DownloadConfig::Basic:
        AddDownloadBasicItems(items, b, l.configAt);
        return;
    case DownloadConfig::BasicOrServer: {
        // The basic block is read even when the server block is shown, because its service byte at
        // + 82 makes the choice. In type 137 that is byte 84: 1 or 2 leads to the server block at
        // 155, 0 to the basic block.
        const int service = b.Byte(l.configAt + 82);
        if (service == 1 || service == 2)
            AddDownloadServerItems(items, b, l.serverAt, BYTE(service));
        else
            AddDownloadBasicItems(items, b, l.configAt);
        if (l.parallelAt != kNoField && b.Has(l.parallelAt))
            items.Add(kDownloadParallel, IpUnsigned(b.data[l.parallelAt]));
        return;
    }
    case DownloadConfig::Block326:
        AddDownloadConfigBlockItems(items, b, l.configAt, false);
        return;
    case DownloadConfig::BlockV2:
        AddDownloadConfigBlockItems(items, b, l.configAt, true);
        return;
    }
}

void AddDownloadResultItems(IpItems& items, IpBytes b, const DownloadLayout& l) {
    AddTransferResultItems(items, b, l.resultAt, *l.result, b.Byte(l.configAt));
}

} // namespace

bool IsDownloadType(WORD wholeType) {
    return FindDownloadLayout(wholeType) != nullptr;
}

IpBytes DownloadRecordData(const void* record, BYTE version) {
    // The mask comes first so that bits outside MP_TYPE_MASK cannot send a 46 or 66 record to the
    // version-dependent body.
    const WORD type = WORD(IpWholeType(record) & MP_TYPE_MASK);
    if (type == MP_DOWNLOAD_DATA_TYPE || type == MP_DOWNLOAD_DATA_02_TYPE) return IpRecordData4(record);
    return IpRecordBody(record, version);
}

void AddDownloadConfigV2Items(IpItems& items, IpBytes config, size_t offset) {
    AddDownloadConfigBlockItems(items, config, offset, true);
}

void DecodeDownload(IpBytes b, WORD wholeType, IpItems& config, IpItems& r) {
    const DownloadLayout* l = FindDownloadLayout(wholeType);
    if (!l) return;
    const IpOut out = r.Out();
    AddDownloadConfigItems(config, b, *l);
    if (l->frame == DownloadFrame::Old) {
        // State 0 gives only the exit rows, 1 gives results, an empty row and the exit rows, 2
        // gives only results, and other values add nothing to r.
        const int state = b.Byte(1);
        if (state == 1 || state == 2) AddDownloadResultItems(r, b, *l);
        if (state == 0 || state == 1) {
            if (state == 1) r.AddEmptyRow();
            AddExitStatusBlockItems(r, b, l->exitAt);
        }
        return;
    }
    const int state = b.Byte(0);
    // The screen shows results for each state above 0, the export only for 1 and 2. State 3 thus
    // gives result and error rows in the grid and neither in CSV.
    const bool results = out == IpOut::Grid ? state > 0 : state == 1 || state == 2;
    // For type 370 the version is at 301, the flag at 302 and the lookup at 303. Without an IP
    // version this sum means nothing, so it is used only behind the kNoField test.
    const size_t dnsFlagAt = l->ipVersionAt + 1;
    if (results) {
        AddDownloadResultItems(r, b, *l);
        if (l->ipVersionAt != kNoField) AddIpVersionItem(r, b, l->ipVersionAt);
    }
    // Only type 393 has dnsWhateverState set, so in state 0 its DNS rows can still appear on the
    // screen, though not in CSV.
    const bool dnsShown = results || (out == IpOut::Grid && l->dnsWhateverState);
    if (l->ipVersionAt != kNoField && dnsShown && b.ByteOr(dnsFlagAt, 0)) r.AddDnsLookup(b, dnsFlagAt + 1);
    if (out == IpOut::Grid || state == 0 || state == 1) r.AddTestError(b, 0, kIpDownloadErrorTable);
}

BOOL WriteDownloadCsv(HANDLE file, IpBytes data, WORD wholeType) {
    const DownloadLayout* l = FindDownloadLayout(wholeType);
    // Nothing to write counts as success, so a type without an export does not report a failure.
    if (!l || !l->exported) return TRUE;
    IpItems config(IpOut::Csv), result(IpOut::Csv);
    DecodeDownload(data, wholeType, config, result);
    return WriteIpCsvTitle(file, IDS_DOWNLOAD_TITLE) && WriteIpCsv(file, config) && WriteIpCsv(file, result);
}

void SwapDownloadRecord46(CMpByteSwapper& data) {
    // The download count, 80 bytes into the basic block at 2. Texts and single bytes need no
    // swapping.
    data.Word(82);
    SwapTransferSummary(data, 155);
    SwapExitStatusBlock(data, 177);
}

void SwapDownloadRecord66(CMpByteSwapper& data) {
    data.Word(82);
    // The probe count of the server block, 155 + 140.
    data.Word(295);
    SwapExitStatusBlock(data, 404);
    SwapTransferSummary(data, 382);
}
