/*
 * Writes the CSV lines of a WLAN scan record: the access point table, then the detail table, then
 * an end cause and an error code where the record has them. A type 450 scan part is first
 * converted to layout 478, so that one writer serves the three types and takes its offsets from a
 * layout chosen by size. Each step runs only if the one before it succeeded, and a failed write is
 * returned to the caller.
 */
#include "wlanscan_data.h"

#include "../../copper/coppercsv.h"
#include "../../iptest/ethlink_data.h"
#include "../mediarows.h"
#include "mpstrings.h"
#include "resultblocks.h"
#include "wlantexts.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kApEntry = 42, kApEntry450 = 41, kDetailEntry = 46;
constexpr BYTE kNoSecurity = 4;

// Offsets of the scan part's fields; the 478 and 563 layouts differ in
// nothing else.
struct WlanScanPartLayout {
    size_t size, apCount, detailCount, apTable, detailTable, entries;
};
// The offsets follow from the entry sizes: 7 + 50 * 42 = 2107, one byte more gives the detail
// table at 2108, and 2108 + 50 * 46 = 4408 is the whole part. Likewise 13 + 200 * 42 + 1 = 8414
// and 8414 + 200 * 46 = 17614.
constexpr WlanScanPartLayout k478{kWlanScan478Size, 4, 5, 7, 2108, 50};
constexpr WlanScanPartLayout k563{kWlanScan563Size, 10, 11, 13, 8414, 200};

BOOL WriteAccessPoints(const BYTE* table, size_t count, HANDLE file) {
    if (!WriteCopperCsvLine(file, 1,
                            {MpLoadString(6887), MpLoadString(6857), MpLoadString(6858), MpLoadString(6859),
                             MpLoadString(6860)}))
        return FALSE;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* e = table + i * kApEntry;
        const CString ssid = MpAnsiText(e + 3, 33);
        CString time;
        // The entry stores seconds, minutes and then hours, the hours as a word; 1, 5 and 9 read
        // as 1:05:09.
        time.Format(u"%d:%.02d:%.02d", int(MpGetWord(e + 40)), int(e[39]), int(e[38]));
        if (!WriteCopperCsvLine(file, 1,
                                {WlanNumberText(u"%d", MpGetWord(e) + 1),
                                 ssid.IsEmpty() ? MpLoadString(6901) : ssid,
                                 WlanNumberText(u"%d dBm", static_cast<signed char>(e[36])),
                                 WlanNumberText(u"%d%%", e[37]), time}))
            return FALSE;
    }
    return TRUE;
}

BOOL WriteDetails(const BYTE* table, size_t count, HANDLE file) {
    std::vector<CString> header{MpLoadString(6887), MpLoadString(6861), MpLoadString(6862),
                                MpLoadString(6863), MpLoadString(6864), MpLoadString(6865),
                                MpLoadString(6858), MpLoadString(6859)};
    // Adds four labels for each of the two security blocks, which brings the header to 8 + 2 * 4 =
    // 16 cells.
    for (int n = 1; n <= 2; ++n) {
        header.push_back(WlanNumberedLabel(6866, n, true));
        for (const UINT id : {6898u, 6899u, 6900u})
            header.push_back(WlanNumberedLabel(id, n, false));
    }
    if (!WriteCopperCsvLine(file, 1, header)) return FALSE;
    for (size_t i = 0; i < count; ++i) {
        const BYTE* e = table + i * kDetailEntry;
        CString channel, rate;
        channel.Format(u"%d (%.3f GHz)", int(e[28]), MpGetWord(e + 29) / 1000.0);
        rate.Format(u"%d %sbit/s", int(MpGetWord(e + 41)), WlanRatePrefixText(e[43]).GetString());
        // Empty cells (a protocol without text) close up, as the line writer
        // does everywhere.
        std::vector<CString> cells{WlanNumberText(u"%d", MpGetWord(e) + 1),
                                   MacAddressText(e + 5),
                                   MpAnsiText(e + 11, 16),
                                   WlanModeText(e[27]),
                                   channel,
                                   rate,
                                   WlanNumberText(u"%d dBm", static_cast<signed char>(e[44])),
                                   WlanNumberText(u"%d%%", e[45])};
        // Two security blocks of five bytes each, at 31 and 36. A block whose first byte is
        // kNoSecurity adds no cells; the two cipher cells and the authentication cell follow only
        // if the second byte is set.
        for (const size_t at : {size_t(31), size_t(36)}) {
            const BYTE* s = e + at;
            if (s[0] == kNoSecurity) continue;
            cells.push_back(FormatWlanSecurity(s[0]));
            if (s[1]) {
                cells.push_back(WlanCipherText(s[2]));
                cells.push_back(WlanCipherText(s[3]));
                cells.push_back(WlanAuthSuiteText(s[4]));
            }
        }
        if (!WriteCopperCsvLine(file, 1, cells)) return FALSE;
    }
    return TRUE;
}

} // namespace

CString WlanNumberText(const char16_t* format, int v) {
    CString s;
    s.Format(format, v);
    return s;
}

CString WlanNumberedLabel(UINT id, int n, bool keepColon) {
    CString label = MpLoadString(id);
    // The cut needs no length check, since a label that ends in a colon has at least one
    // character. With n = 2 a label "Name:" becomes "Name 2", or "Name: 2" with keepColon.
    if (!keepColon && label.Right(1) == CString(u":")) label = label.Left(label.GetLength() - 1);
    return label + WlanNumberText(u" %d", n);
}

void ConvertWlanScan450To478(const BYTE* scan, BYTE* out) {
    // Has to come first: the copies below skip some bytes, among them byte 35 of each entry, whose
    // zero ends an SSID of full 32 bytes.
    std::memset(out, 0, kWlanScan478Size);
    std::memcpy(out + 1, scan + 2, 2); // device status present, device status
    std::memcpy(out + 4, scan + 4, 3); // the counts and the byte behind them
    out[2107] = scan[2057];
    std::memcpy(out + 2108, scan + 2058, 50 * kDetailEntry);
    // Moves all 50 slots whatever the counts say. Entry i lands i bytes further on, as the entries
    // grow from 41 to 42 bytes: entry 49 goes from 2016 to 2065.
    for (size_t i = 0; i < 50; ++i) {
        const BYTE* from = scan + 7 + i * kApEntry450;
        BYTE* to = out + 7 + i * kApEntry;
        std::memcpy(to, from, 35);          // ID, byte 2, the 32 SSID bytes
        std::memcpy(to + 36, from + 35, 6); // level, quality, seconds, minutes, hours
    }
}

BOOL WriteCsvWlanScan(const BYTE* scan, size_t size, HANDLE file) {
    const WlanScanPartLayout& l = size == kWlanScan563Size ? k563 : k478;
    // A size that fits neither layout writes no lines and still counts as success.
    if (size != l.size) return TRUE;
    if (scan[1] && scan[2] == 0) return WriteCopperCsvLine(file, 1, {MpLoadString(6910)});
    // A count byte can exceed its table: 255 is cut to 50 or 200, which keeps the reads inside the
    // part.
    const size_t aps = std::min<size_t>(scan[l.apCount], l.entries);
    const size_t details = std::min<size_t>(scan[l.detailCount], l.entries);
    return WriteAccessPoints(scan + l.apTable, aps, file) &&
           WriteDetails(scan + l.detailTable, details, file);
}

BOOL ExportWlanScanCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    if (!WriteCopperCsvTitle(file, 6886)) return FALSE;
    BOOL ok = TRUE;
    // Stays 0 for type 450, which has no error byte. In the other two the byte follows the scan
    // part, for type 478 at 2 + 4408 = 4410.
    size_t errorAt = 0;
    if (IsMediaRecord(r, MP_WLAN_SCAN450_TYPE, 2 + kWlanScan450Size)) {
        std::vector<BYTE> copy(kWlanScan478Size);
        ConvertWlanScan450To478(r.GetBytes(2, kWlanScan450Size), copy.data());
        ok = WriteCsvWlanScan(copy.data(), copy.size(), file);
    } else if (IsMediaRecord(r, MP_WLAN_SCAN478_TYPE, 2 + kWlanScan478Size + 1)) {
        ok = WriteCsvWlanScan(r.GetBytes(2, kWlanScan478Size), kWlanScan478Size, file);
        errorAt = 2 + kWlanScan478Size;
    } else if (IsMediaRecord(r, MP_WLAN_SCAN563_TYPE, 2 + kWlanScan563Size + 1)) {
        ok = WriteCsvWlanScan(r.GetBytes(2, kWlanScan563Size), kWlanScan563Size, file);
        errorAt = 2 + kWlanScan563Size;
    } else {
        return TRUE;
    }
    if (ok && r.GetByte(0) == 2) ok = WriteCsvEndCause(r, 0, file);
    if (ok && errorAt && r.GetByte(errorAt)) ok = WriteCsvWlanError(r.GetBytes(errorAt, 1), file);
    return ok;
}
