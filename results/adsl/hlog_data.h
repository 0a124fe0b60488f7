// The HLOG per-tone record (type 147) as its page shows it: the grid, the
// graph points with their attributes, the downstream label and the three
// averages.
#pragma once

#include "../isdn/isdncommon.h"

#include <vector>

#pragma GCC visibility push(default)

struct AdslTonePoint {
    UINT value, attribute;
};

struct AdslHlogContents {
    int tones = 256;
    IsdnGrid grid;
    std::vector<AdslTonePoint> points; // empty: nothing drawn
    CString dsLabel, avgUs, avgDs1, avgDs2;
};

// 256 tone numbers and nothing else for another type word (a flagged one
// included) or a record without values.
AdslHlogContents BuildAdslHlog(IsdnBytes body, WORD typeWord);

// The graph's no-value marker.
constexpr UINT kAdslNoPoint = 0xFFFFFFFF;

#pragma GCC visibility pop
