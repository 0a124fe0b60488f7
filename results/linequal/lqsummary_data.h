// The line-qualification summary (record types 178 and 187) apart from its
// window: configuration and result rows, the measuring points and the CSV
// lines.
#pragma once

#include "lqrows.h"
#include "mprecord.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

inline constexpr size_t kLqMaxPoints = 16;

struct LqSummary {
    bool filled = false;
    std::vector<LqLabelValue> config;
    std::vector<LqLabelValue> result;    // the page's rows
    std::vector<LqLabelValue> csvResult; // the CSV's lines (rates in "kBit")
    bool passed = false;
    std::vector<std::array<CString, 4>> points;    // page texts: kHz, SNR, QLN, HLOG
    std::vector<std::array<CString, 4>> csvPoints; // CSV numbers
    int toneCount = 0;                             // type 187: the tone table's count; 0 leaves it
};

// A record of another type, or a flagged one, gives an unfilled summary.
LqSummary DecodeLqSummary(const CMpRecordReader& record, WORD storedType);

// The CSV lines: caption, configuration, result and point list.
BOOL WriteLqSummaryCsv(HANDLE file, const LqSummary& summary);

#pragma GCC visibility pop
