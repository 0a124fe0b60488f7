// Decoding of the LTE cell scans (record types 398 and 522): a table of up
// to 20 cells, or (522 without scan result) the test-error block, and the
// CSV block ("LTE scan;" then the table lines or the test-error lines).
#pragma once
#include "afx.h"
#include "mprecord.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

struct LteScanView {
    bool known = false;
    bool table = false; // the cell table (else the test-error block at 641)
    std::vector<std::array<CString, 6>> cells;
};

constexpr size_t kLteScanErrorBlock = 641;

LteScanView DecodeLteScan(const CMpRecordReader& record);
BOOL ExportLteScanCsv(HANDLE file, const tagMpRecord* record, BYTE version);
// The table's header texts.
const std::array<CString, 6>& LteScanHeaders();

#pragma GCC visibility pop
