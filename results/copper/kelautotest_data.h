// Decoding of the first-generation Kelvane auto test (record types 200, 202
// and 203): the configuration, result and calculation grids of the page and
// the CSV section. Page and CSV differ on purpose: the page shows M result
// columns for every test and the absolute unbalance of each capacitance
// test; the CSV writes each test's own elements and remembers capacitances
// across tests, with a signed unbalance.
#pragma once

#include "../isdn/isdncommon.h"
#include "afx.h"
#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

constexpr WORD MP_KEL_AUTOTEST_200_TYPE = 200;
constexpr WORD MP_KEL_AUTOTEST_202_TYPE = 202;
constexpr WORD MP_KEL_AUTOTEST_203_TYPE = 203;
constexpr size_t kKelMaxTests = 10;
constexpr size_t kKelElementSlots = 5;

// One test entry that the record wholly holds; counts clamped to the slots.
struct KelTest {
    BYTE kind = 0;
    size_t elements = 0;
    WORD time = 0;
    BYTE frequency = 0, isoRange = 0, command = 0;
    const BYTE* slots = nullptr; // the first of the five element slots
};

struct KelAutoTestRecord {
    WORD type = 0; // 0: not an auto-test record as stored
    bool hasResult = false;
    std::vector<KelTest> tests; // at most ten, only those the record holds
};
KelAutoTestRecord ReadKelAutoTest(const CMpRecordReader& record);

struct KelAutoTestView {
    bool errorRecord = false; // the result grid gets the test error rows
    IsdnGrid configuration, results, calculations;
};
KelAutoTestView DecodeKelAutoTest(const CMpRecordReader& record);

// Capacitance a-b in picofarads by its prefix and decimals, and the line
// length at 50 pF/m, in 64 bits.
ULONGLONG KelCapacitancePicofarad(DWORD raw, BYTE decimals, BYTE prefix);
CString KelLineLengthText(DWORD raw, BYTE decimals, BYTE prefix);

BOOL ExportKelAutoTestCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
