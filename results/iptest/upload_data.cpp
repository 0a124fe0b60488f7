/*
 * Decodes seven upload record types through one table that names, for each type, where its
 * settings, results and error data begin. DecodeUpload looks up the type, fills the settings rows
 * and then lets the record's state byte decide which result and error rows follow. The page and
 * the CSV export both go through it, and the output kind held by the item lists accounts for their
 * differences. The converter for type 59 must use the same offsets as that type's table row.
 */
#include "upload_data.h"

#include "iptesterrortables.h"
#include "transferblocks.h"

namespace {

constexpr UINT kUploadDestination = 59845, kUploadFileName = 59846, kUploadProbes = 59848,
               kUploadService = 59849, kUploadUserName = 59850, kUploadPassword = 59851,
               kUploadProfileName = 59852, kUploadedSize = 59869;

// Offsets count from the start of the settings block. The profile name is the last field, so its
// offset plus its width gives the size: 217 + 15 = 232, 223 + 40 = 263 and 248 + 40 = 288.
struct UploadSettings {
    int layout; // 1, 2, 3
    size_t service, destination, fileName, probes, userName, userWidth, profile, profileWidth, size;
};
constexpr UploadSettings kUploadSettings1{1, 146, 0, 80, 144, 147, 50, 217, 15, 232};
constexpr UploadSettings kUploadSettings2{2, 0, 1, 81, 145, 147, 76, 223, 40, 263};
constexpr UploadSettings kUploadSettings3{3, 0, 1, 81, 145, 147, 101, 248, 40, 288};

constexpr TransferResultLayout kUploadResult1{0,  2,        false,    kNoField,      10,
                                              18, kNoField, kNoField, kUploadedSize, false};
constexpr TransferResultLayout kUploadResult2{0,  3,        true,     kNoField,      16,
                                              24, kNoField, kNoField, kUploadedSize, false};
constexpr TransferResultLayout kUploadResult3{0,  3,  true,     kNoField,      16,
                                              20, 24, kNoField, kUploadedSize, false};

// All offsets count from the start of the data that UploadRecordData returns. In each row the
// results directly follow the settings: type 263 has settings at 8 with 232 bytes, so its results
// begin at 240. A change to a settings size therefore moves resultAt and what lies behind it.
struct UploadLayout {
    WORD type;
    bool oldFrame; // result state at byte 1 and the old error rows at errorsAt
    const UploadSettings* settings;
    size_t settingsAt;
    const TransferResultLayout* result;
    size_t resultAt;
    size_t errorsAt;    // old frame
    size_t ipVersionAt; // kNoField: none
    bool exported;
    bool dnsWhateverState; // the page shows the DNS rows without results
};
const UploadLayout kUploadLayouts[] = {
    {59, true, &kUploadSettings1, 2, &kUploadResult1, 234, 256, kNoField, false, false},
    {141, true, &kUploadSettings1, 2, &kUploadResult1, 234, 261, kNoField, true, false},
    {263, false, &kUploadSettings1, 8, &kUploadResult1, 240, kNoField, kNoField, true, false},
    {327, false, &kUploadSettings2, 8, &kUploadResult1, 271, kNoField, kNoField, true, false},
    {371, false, &kUploadSettings2, 8, &kUploadResult2, 271, kNoField, 304, true, false},
    {390, false, &kUploadSettings3, 8, &kUploadResult2, 296, kNoField, 329, true, false},
    {400, false, &kUploadSettings3, 8, &kUploadResult3, 296, kNoField, 333, true, true},
};

// The whole type word is compared, so a word with additional bits set finds no layout.
const UploadLayout* FindUploadLayout(WORD wholeType) {
    for (const UploadLayout& l : kUploadLayouts)
        if (l.type == wholeType) return &l;
    return nullptr;
}

CString UploadServiceText(int layout, int code, IpOut out) {
    if (code == 0) return IpText(IDS_IP_HTTP);
    if (code == 1) return IpText(IDS_IP_FTP);
    // Code 2 is HTTP in the third layout and on the second layout's grid.
    if (code == 2 && (layout == 3 || (layout == 2 && out == IpOut::Grid))) return IpText(IDS_IP_HTTP);
    if (code == 3 && layout == 3) return IpText(IDS_IP_DOREV);
    return IpText(IDS_IP_UNKNOWN);
}

void AddUploadSettingsItems(IpItems& items, IpBytes b, size_t at, const UploadSettings& s) {
    // The block is taken whole or not at all; the direct read of the service byte below relies on
    // this check.
    if (!b.Has(at, s.size)) return;
    items.Add(kUploadDestination, IpFixedText(b, at + s.destination, 80));
    items.Add(kUploadFileName, IpFixedText(b, at + s.fileName, 60));
    const WORD probes = b.Word(at + s.probes);
    // Zero probes means an endless test only in the third settings layout; the others print 0.
    items.Add(kUploadProbes, s.layout == 3 && probes == 0 ? IpText(IDS_IP_ENDLESS) : IpUnsigned(probes));
    items.Add(kUploadService, UploadServiceText(s.layout, b.data[at + s.service], items.Out()));
    items.Add(kUploadUserName, IpFixedText(b, at + s.userName, s.userWidth));
    // The row gets a fixed mask, and the password bytes of the record are not read.
    items.Add(kUploadPassword, kIpPasswordMask);
    items.Add(kUploadProfileName, IpFixedText(b, at + s.profile, s.profileWidth));
}

} // namespace

// Type 59 starts at record byte 4 whatever the container version, which matches the offsets of its
// layout row and of its converter. The other types start where IpRecordBody puts them for that
// version.
IpBytes UploadRecordData(const void* record, BYTE version) {
    if ((IpWholeType(record) & MP_TYPE_MASK) == MP_UPLOAD_DATA_TYPE) return IpRecordData4(record);
    return IpRecordBody(record, version);
}

void DecodeUpload(IpBytes b, WORD wholeType, IpItems& settings, IpItems& r) {
    const UploadLayout* l = FindUploadLayout(wholeType);
    if (!l) return;
    const IpOut out = r.Out();
    AddUploadSettingsItems(settings, b, l->settingsAt, *l->settings);
    // The service is read again here because the result rows need it to decide on the DOREV rate.
    const int service = b.Byte(l->settingsAt + l->settings->service);
    // In the old frame, state 1 gives results, an empty row and the exit status, state 2 gives
    // results alone, and state 0 gives the exit status alone. Another state adds nothing beyond
    // the settings.
    if (l->oldFrame) {
        const int state = b.Byte(1);
        if (state == 1 || state == 2) AddTransferResultItems(r, b, l->resultAt, *l->result, service);
        if (state == 0 || state == 1) {
            if (state == 1) r.AddEmptyRow();
            AddExitStatusItems(r, b, l->errorsAt);
        }
        return;
    }
    const int state = b.Byte(0);
    // A grid shows results for every state above 0, CSV only for 1 and 2. With state 3, for
    // example, the page has result rows and the CSV file has none.
    const bool results = out == IpOut::Grid ? state > 0 : state == 1 || state == 2;
    if (results) {
        AddTransferResultItems(r, b, l->resultAt, *l->result, service);
        if (l->ipVersionAt != kNoField) AddIpVersionItem(r, b, l->ipVersionAt);
    }
    const bool dnsShown = results || (out == IpOut::Grid && l->dnsWhateverState);
    // The byte after the IP version is a flag for the DNS data that starts one byte later. For
    // type 400 that means version at 333, flag at 334 and data from 335. On the page this type
    // shows the DNS rows even when the state gives no results.
    if (l->ipVersionAt != kNoField && dnsShown && b.ByteOr(l->ipVersionAt + 1, 0))
        r.AddDnsLookup(b, l->ipVersionAt + 2);
    if (out == IpOut::Grid || state == 0 || state == 1) r.AddTestError(b, 0, kIpPppExitTable);
}

BOOL WriteUploadCsv(HANDLE file, IpBytes data, WORD wholeType) {
    // The lookup uses the masked type, while DecodeUpload gets the whole word. A word with bits
    // outside the mask thus passes here but adds no rows, which leaves the title alone.
    const UploadLayout* l = FindUploadLayout(WORD(wholeType & MP_TYPE_MASK));
    // A type that is unknown or not exported counts as success, so the caller's export goes on
    // without even a title.
    if (!l || !l->exported) return TRUE;
    if (!WriteIpCsvTitle(file, IDS_UPLOAD_TITLE)) return FALSE;
    IpItems settings(IpOut::Csv), result(IpOut::Csv);
    DecodeUpload(data, wholeType, settings, result);
    return WriteIpCsv(file, settings) && WriteIpCsv(file, result);
}

void SwapUploadSettings1(CMpByteSwapper& data, size_t settings) {
    data.Dword(settings + 140);
    data.Word(settings + 144);
}

// Settings at 2 and summary at 234 repeat the table row of type 59; the three places must change
// together.
void SwapUploadRecord59(CMpByteSwapper& data) {
    SwapUploadSettings1(data, 2);
    SwapTransferSummary(data, 234);
}
