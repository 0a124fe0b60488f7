// The RFC 2544 summary record: run time alone (type 357) or the per-port
// summary of the two-port test (type 360), for the page and its CSV.
#pragma once

#include "ethrows.h"

#include <optional>

#pragma GCC visibility push(default)

class CSpreadSheet;

constexpr WORD RFC_RUNTIME_TYPE = 357;
constexpr WORD RFC_SUMMARY_TYPE = 360;

// One test of one port: passed count of the total, verdict.
struct RfcPortTest {
    bool ran = false;
    int passed = 0;
    int total = 0;
    bool ok = false;
};
struct RfcPortSummary {
    CString state;        // "Active", "OK", "FAIL", the unknown-value text; empty when not held
    int stateKind = 0;    // 0 uncoloured, 1 OK, 2 FAIL
    RfcPortTest tests[3]; // throughput, latency, frame loss
};
struct RfcSummary {
    bool testError = false; // the test error block stands in for the summary
    std::optional<BYTE> state, verdict;
    int entries = 0; // 1 or 2: the last-entry index is clamped to the two slots
    RfcPortSummary ports[2];
    CString runtime;
};
RfcSummary DecodeRfcSummary(const CMpRecordReader& record);

// The verdict label: empty text keeps the template's.
struct RfcVerdictLabel {
    CString text;
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
};
// The page's fill of a grid set up with one fixed row and two columns.
void FillRfcSummary(const tagMpRecord* record, BYTE version, CSpreadSheet& grid, RfcVerdictLabel* verdict,
                    CString* runtime);
// Caption "RFC2544 Summary" for any record, then the lines of 357 and 360.
BOOL ExportRfcSummaryCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
