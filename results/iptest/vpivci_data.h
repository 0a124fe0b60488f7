// Decoding of the VPI/VCI scan records (types 49 and 271): the scan
// settings, the found VPI/VCI pairs (at most 500, and never past the
// record) and the error of a failed scan.
#pragma once

#include "iptestcommon.h"

#include <vector>

#pragma GCC visibility push(default)

enum : WORD {
    MP_VPI_VCI_SCAN_TYPE = 49,
    MP_VPI_VCI_SCAN_02_TYPE = 271,
};
constexpr UINT IDS_VPIVCI_TITLE = 59654;
constexpr size_t kMaxVpiVciEntries = 500;

struct VpiVciScan {
    bool known = false;            // type 49 or 271
    bool results = false;          // the entries are shown
    std::vector<CString> vpi, vci; // one text per entry
    bool failed49 = false;         // type 49 without results: errorText stands alone
    CString errorText;
};
// The settings rows and the scan of a body of that whole type word; the
// test error rows of a failed type-271 scan go to failure.
VpiVciScan DecodeVpiVciScan(IpBytes body, WORD wholeType, IpItems& config, IpItems& failure);
// Title and lines of a record (title alone for another whole type word).
BOOL WriteVpiVciScanCsv(HANDLE file, IpBytes body, WORD wholeType);

// Column widths of the result grid: each column an equal share of the
// client width, but at least its minimum (120 for the labels and 70 for the
// others below seven columns, else 80 and 50).
std::vector<int> VpiVciColumnWidths(int clientWidth, int columns);

// Converter of type 49 (body): settings, entry count, then the VCI of every
// counted entry.
void SwapVpiVciRecord49(CMpByteSwapper& body);

#pragma GCC visibility pop
