// Line scope records (types 154, 175, 185, 205, 215, 320, 394, 395, 411,
// 412) apart from any window: the traces (Cur, Max, Min, Ref) as values and
// points, the axes, the markers and texts, the x values, and the CSV lines.
#pragma once

#include "graph_types.h"
#include "mprecord.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

struct ScopeLayout;

enum ScopeTrace : int { kScopeCur = 0, kScopeMax = 1, kScopeMin = 2, kScopeRef = 3 };

struct ScopeRecord {
    bool filled = false;
    const ScopeLayout* layout = nullptr;
    BYTE levelMode = 0;
    int ri = -1; // the "Ri" marker flag, -1 when the type has none
    BYTE clip = 0;
    BYTE inputKind = 0;
    CString symmetry;   // "Symmetric" / "Asymmetric" or empty
    CString totalPower; // "%.1f dBm" or empty
    UINT storedCount = 0;
    tagScopeAxis xAxis = kGraphEmptyAxis, yAxis = kGraphEmptyAxis;
    BYTE traceFlags = 0;    // bit 0 Min, bit 1 Max, bit 2 Ref present
    bool fixedSpan = false; // 14-bit linear samples: the y layout spans -8192 .. 8191
    bool axisValues = true; // points are in y axis units
    // Per trace: values and points of the samples the record holds (the
    // absent traces are empty).
    std::array<std::vector<float>, 4> values;
    std::array<std::vector<int>, 4> points;

    bool Has(ScopeTrace t) const {
        return t == kScopeCur || (traceFlags & (t == kScopeMax ? 2 : t == kScopeMin ? 1 : 4));
    }
    UINT Count() const { return UINT(values[kScopeCur].size()); }
};

ScopeRecord DecodeScope(const CMpRecordReader& record, WORD storedType);

// The x value of sample n ("the minimum is not added"); 0 without samples.
float ScopeX(const ScopeRecord& scope, UINT n);
// The level of a 16-bit level sample (finite for every header).
float ScopeLevel(WORD raw, BYTE gainCode, BYTE gainExponent, BYTE converterKind, BYTE inputKind,
                 float lowest);

// The caption line, the column captions of the records with more than one
// trace, and one line per sample.
BOOL WriteScopeCsv(HANDLE file, const ScopeRecord& scope);

#pragma GCC visibility pop
