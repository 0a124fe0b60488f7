/*
 * Decodes a VPI/VCI scan into settings rows plus either the list of pairs found or an error, and
 * writes the same result as CSV. Two constant layouts hold the offsets for the two record types.
 * The byte order converter shares the layout and the entry count of type 49 with the decoder, so
 * both stop at the same entry.
 */
#include "vpivci_data.h"

#include "../adsl/flaggedswap.h"

#include "errortexts.h"
#include "iptesterrortables.h"
#include "mprecord.h"

#include <algorithm>

namespace {

constexpr size_t kVpiVciEntrySize = 3;

struct VpiVciLayout {
    size_t config, entries, count;
};
// The count stands behind the room for all 500 entries: 16 + 500 * 3 = 1516, and for type 271 21 +
// 1500 = 1521.
constexpr VpiVciLayout kVpiVciLayout49{1, 16, 1516};
constexpr VpiVciLayout kVpiVciLayout271{8, 21, 1521};

// Entries the record holds: the count, at most 500 and what lies inside.
size_t VpiVciEntryCount(IpBytes b, const VpiVciLayout& l) {
    // A body too short to reach the count yields no entries, even if some pairs lie within it.
    if (!b.Has(l.count, 2)) return 0;
    const size_t room = b.size > l.entries ? (b.size - l.entries) / kVpiVciEntrySize : 0;
    return std::min({size_t(b.Word(l.count)), kMaxVpiVciEntries, room});
}

void AddVpiVciConfigItems(IpItems& items, IpBytes b, size_t at) {
    if (!b.Has(at, 12)) return;
    items.Add(59653, IpUnsigned(b.data[at]));
    items.Add(59656, IpUnsigned(b.data[at + 1]));
    items.Add(59657, IpUnsigned(b.Word(at + 2)));
    items.Add(59658, IpUnsigned(b.Word(at + 4)));
    items.Add(59659, IpUnsigned(b.Word(at + 6)), u"ms");
    items.Add(59660, IpUnsigned(b.Dword(at + 8)));
}

} // namespace

// A non-zero flag byte means the scan has results. The flag is byte 14 in type 49 and byte 0 in
// type 271. With a zero flag, type 49 takes one error code from byte 15, while type 271 fills the
// failure rows.
VpiVciScan DecodeVpiVciScan(IpBytes b, WORD wholeType, IpItems& config, IpItems& failure) {
    VpiVciScan scan;
    const bool is49 = wholeType == MP_VPI_VCI_SCAN_TYPE;
    if (!is49 && wholeType != MP_VPI_VCI_SCAN_02_TYPE) return scan;
    scan.known = true;
    const VpiVciLayout& l = is49 ? kVpiVciLayout49 : kVpiVciLayout271;
    AddVpiVciConfigItems(config, b, l.config);
    const int flag = b.Byte(is49 ? 14 : 0);
    // The body ends before the flag: neither results nor an error are reported, only the settings
    // it held.
    if (flag < 0) return scan;
    scan.results = flag != 0;
    if (scan.results) {
        const CString undetected = IpText(59769);
        for (size_t i = 0, n = VpiVciEntryCount(b, l); i < n; ++i) {
            const size_t at = l.entries + kVpiVciEntrySize * i;
            scan.vpi.push_back(IpUnsigned(b.data[at]));
            const WORD vci = b.Word(at + 1);
            // A VCI of 0 marks an entry whose VCI was not detected, so a text replaces the number.
            scan.vci.push_back(vci == 0 ? undetected : IpUnsigned(vci));
        }
    } else if (is49) {
        scan.failed49 = b.Has(15);
        if (scan.failed49) scan.errorText = CErrors().GetIpTestErrorText(b.data[15]);
    } else {
        failure.AddTestError(b, 0, kIpPppExitTable);
    }
    return scan;
}

BOOL WriteVpiVciScanCsv(HANDLE file, IpBytes body, WORD wholeType) {
    if (!WriteIpCsvTitle(file, IDS_VPIVCI_TITLE)) return FALSE;
    IpItems config(IpOut::Csv), failure(IpOut::Csv);
    const VpiVciScan scan = DecodeVpiVciScan(body, wholeType, config, failure);
    if (!WriteIpCsv(file, config)) return FALSE;
    if (scan.results) {
        // Each line starts with its label, followed by one column per entry; the two lists have
        // equal length, so pairs stay aligned.
        std::vector<CString> vpi{IpText(59664)}, vci{IpText(59665)};
        vpi.insert(vpi.end(), scan.vpi.begin(), scan.vpi.end());
        vci.insert(vci.end(), scan.vci.begin(), scan.vci.end());
        return WriteIpCsvColumns(file, vpi) && WriteIpCsvColumns(file, vci);
    }
    if (scan.failed49) return WriteIpCsvColumns(file, {scan.errorText});
    return WriteIpCsv(file, failure);
}

// A column that needs more than its share takes its minimum, and the remaining width is divided
// anew among the columns after it. With width 400 and 5 columns the share is 80; the first column
// takes 120, and the other four get 280 / 4 = 70 each.
std::vector<int> VpiVciColumnWidths(int clientWidth, int columns) {
    std::vector<int> widths;
    if (columns <= 0) return widths;
    const bool many = columns >= 7;
    int share = clientWidth / columns, rest = clientWidth;
    for (int i = 0; i < columns; ++i) {
        const int minimum = i == 0 ? (many ? 80 : 120) : (many ? 50 : 70);
        if (share < minimum) {
            widths.push_back(minimum);
            rest -= minimum;
            // The second condition also prevents a division by zero at the last column. Once no
            // width remains, the old share stays and later columns fall back to their minimum.
            if (rest > 0 && i + 1 < columns) share = rest / (columns - i - 1);
        } else {
            widths.push_back(share);
            rest -= share;
        }
    }
    return widths;
}

void SwapVpiVciRecord49(CMpByteSwapper& body) {
    body.Dword(1 + 8);
    for (size_t at : {6, 4, 2})
        body.Word(1 + at);
    // The count has to be turned before the loop, since VpiVciEntryCount reads it through the view
    // to find how many entries to convert.
    if (!body.Word(kVpiVciLayout49.count)) return;
    const IpBytes view{body.GetBody(), body.GetSize()};
    // Each entry is {u8 VPI, u16 VCI}: only the VCI turns.
    for (size_t i = 0, n = VpiVciEntryCount(view, kVpiVciLayout49); i < n; ++i)
        SwapFlaggedU16(body, kVpiVciLayout49.entries + kVpiVciEntrySize * i);
}
