// The per-tone records drawn as a line over the tones, HLOG (147) and QLN
// (110, 150), as their pages show them: the grid, the graph points with
// their attributes, the downstream label and the averages. One table of
// the two kinds' differences drives both.
#pragma once

#include "../isdn/isdncommon.h"

#include <vector>

#pragma GCC visibility push(default)

struct AdslTonePoint {
    UINT value, attribute;
};

enum class AdslLineToneKind { Hlog, Qln };

struct AdslLineToneContents {
    int tones = 256;
    IsdnGrid grid;
    std::vector<AdslTonePoint> points; // empty: nothing drawn
    CString dsLabel;                   // HLOG only
    CString avgUs, avgDs1, avgDs2;     // the upstream average: HLOG only
};

// 256 tone numbers and nothing else for a type word the kind does not read
// (a flagged one included) or a record without values.
AdslLineToneContents BuildAdslLineTones(IsdnBytes body, WORD typeWord, AdslLineToneKind kind);

// The graph's no-value marker.
constexpr UINT kAdslNoPoint = 0xFFFFFFFF;

#pragma GCC visibility pop
