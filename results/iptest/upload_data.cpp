#include "upload_data.h"

#include "transferblocks.h"

namespace {

constexpr UINT kDestination = 59845, kFileName = 59846, kProbes = 59848, kService = 59849, kUserName = 59850,
               kPassword = 59851, kProfileName = 59852, kUploadedSize = 59869;
constexpr BYTE kPppExitTable = 0; // exit-status table of the test error rows

struct Settings {
    int layout; // 1, 2, 3
    size_t service, destination, fileName, probes, userName, userWidth, profile, profileWidth, size;
};
constexpr Settings kSettings1{1, 146, 0, 80, 144, 147, 50, 217, 15, 232};
constexpr Settings kSettings2{2, 0, 1, 81, 145, 147, 76, 223, 40, 263};
constexpr Settings kSettings3{3, 0, 1, 81, 145, 147, 101, 248, 40, 288};

constexpr TransferResultLayout kResult1{0,  2,        false,    kNoField,      10,
                                        18, kNoField, kNoField, kUploadedSize, false};
constexpr TransferResultLayout kResult2{0,  3,        true,     kNoField,      16,
                                        24, kNoField, kNoField, kUploadedSize, false};
constexpr TransferResultLayout kResult3{0, 3, true, kNoField, 16, 20, 24, kNoField, kUploadedSize, false};

struct Layout {
    WORD type;
    bool oldFrame; // result state at byte 1 and the old error rows at errorsAt
    const Settings* settings;
    size_t settingsAt;
    const TransferResultLayout* result;
    size_t resultAt;
    size_t errorsAt;    // old frame
    size_t ipVersionAt; // kNoField: none
    bool exported;
    bool dnsWhateverState; // the page shows the DNS rows without results
};
const Layout kLayouts[] = {
    {59, true, &kSettings1, 2, &kResult1, 234, 256, kNoField, false, false},
    {141, true, &kSettings1, 2, &kResult1, 234, 261, kNoField, true, false},
    {263, false, &kSettings1, 8, &kResult1, 240, kNoField, kNoField, true, false},
    {327, false, &kSettings2, 8, &kResult1, 271, kNoField, kNoField, true, false},
    {371, false, &kSettings2, 8, &kResult2, 271, kNoField, 304, true, false},
    {390, false, &kSettings3, 8, &kResult2, 296, kNoField, 329, true, false},
    {400, false, &kSettings3, 8, &kResult3, 296, kNoField, 333, true, true},
};

const Layout* FindLayout(WORD wholeType) {
    for (const Layout& l : kLayouts)
        if (l.type == wholeType) return &l;
    return nullptr;
}

CString ServiceText(int layout, int code, IpOut out) {
    if (code == 0) return IpText(IDS_IP_HTTP);
    if (code == 1) return IpText(IDS_IP_FTP);
    // Code 2 is HTTP in the third layout and on the second layout's grid.
    if (code == 2 && (layout == 3 || (layout == 2 && out == IpOut::Grid))) return IpText(IDS_IP_HTTP);
    if (code == 3 && layout == 3) return IpText(IDS_IP_DOREV);
    return IpText(IDS_IP_UNKNOWN);
}

void AddSettingsItems(IpItems& items, IpBytes b, size_t at, const Settings& s) {
    if (!b.Has(at, s.size)) return;
    items.Add(kDestination, IpFixedText(b, at + s.destination, 80));
    items.Add(kFileName, IpFixedText(b, at + s.fileName, 60));
    const WORD probes = b.Word(at + s.probes);
    items.Add(kProbes, s.layout == 3 && probes == 0 ? IpText(IDS_IP_ENDLESS) : IpUnsigned(probes));
    items.Add(kService, ServiceText(s.layout, b.data[at + s.service], items.Out()));
    items.Add(kUserName, IpFixedText(b, at + s.userName, s.userWidth));
    items.Add(kPassword, kIpPasswordMask);
    items.Add(kProfileName, IpFixedText(b, at + s.profile, s.profileWidth));
}

} // namespace

IpBytes UploadRecordData(const void* record, BYTE version) {
    if ((IpWholeType(record) & MP_TYPE_MASK) == MP_UPLOAD_DATA_TYPE) return IpRecordData4(record);
    return IpRecordBody(record, version);
}

void DecodeUpload(IpBytes b, WORD wholeType, IpItems& settings, IpItems& r) {
    const Layout* l = FindLayout(wholeType);
    if (!l) return;
    const IpOut out = r.Out();
    AddSettingsItems(settings, b, l->settingsAt, *l->settings);
    const int service = b.Byte(l->settingsAt + l->settings->service);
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
    const bool results = out == IpOut::Grid ? state > 0 : state == 1 || state == 2;
    if (results) {
        AddTransferResultItems(r, b, l->resultAt, *l->result, service);
        if (l->ipVersionAt != kNoField) AddIpVersionItem(r, b, l->ipVersionAt);
    }
    const bool dnsShown = results || (out == IpOut::Grid && l->dnsWhateverState);
    if (l->ipVersionAt != kNoField && dnsShown && b.ByteOr(l->ipVersionAt + 1, 0))
        r.AddDnsLookup(b, l->ipVersionAt + 2);
    if (out == IpOut::Grid || state == 0 || state == 1) r.AddTestError(b, 0, kPppExitTable);
}

BOOL WriteUploadCsv(HANDLE file, IpBytes data, WORD wholeType) {
    const Layout* l = FindLayout(WORD(wholeType & MP_TYPE_MASK));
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

void SwapUploadRecord59(CMpByteSwapper& data) {
    SwapUploadSettings1(data, 2);
    SwapTransferSummary(data, 234);
}
