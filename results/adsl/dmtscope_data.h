// The DMT spectrum captures (types 146, 159 and 286): up to 4096 points of
// three level curves (average, peak, bottom), read bounded by the record,
// the levels as shown, and the "DMT analyse" CSV section.
#pragma once

#include "../isdn/isdnbytes.h"

#include <cstdint>
#include <vector>

#pragma GCC visibility push(default)

inline constexpr int kDmtMaxPoints = 4096;

// Series of the curves.
enum : int { kDmtAverage = 0, kDmtPeak = 1, kDmtBottom = 2 };

struct DmtScopeData {
    bool loaded = false;
    WORD type = 0;
    int points = 0; // min(wPoints, 4096)
    float kHzPerPoint = 4.3125f;
    bool clipped = false;
    int indicator = 0;
    bool present[3] = {}; // wCount not 0
    // The raw levels of each curve: min(wCount, 4096) values, fewer when
    // the record ends before them.
    std::vector<int16_t> raw[3];
};

// A body of type 146, 159 or 286; anything else loads nothing.
DmtScopeData DecodeDmtScope(IsdnBytes body, WORD typeWord);

// The shown level of a raw value: raw / 128 with the fraction dropped
// toward zero for 146 and 159, raw for 286.
int DmtLevel(WORD type, int16_t raw);
// The graph point of a level: level + 150, 0 when that is negative.
UINT DmtPointValue(int level);
// The level of point i of a curve as shown ("%.2f"); 0 past its values
// and "---" for an absent curve.
CString DmtLevelText(const DmtScopeData& data, int series, int point);

// The "DMT analyse" section of a 159 or 286 record (caption, head line,
// one line per point); the caption only for another type. FALSE at the
// first failed write.
BOOL WriteDmtScopeCsv(HANDLE file, IsdnBytes body, WORD typeWord);

#pragma GCC visibility pop
