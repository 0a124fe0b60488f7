// The per-tone records as their pages show them, HLOG (147), QLN (110,
// 150) and SNR margin (91, 121): the grid, the graph points with their
// attributes, the downstream label and the averages. One table of the
// kinds' differences drives all three.
#pragma once

#include "../isdn/isdncommon.h"

#include <vector>

#pragma GCC visibility push(default)

struct AdslTonePoint {
    UINT value, attribute;
};

enum class AdslToneKind { Hlog, Qln, Snr };

struct AdslToneContents {
    int tones = 256;
    IsdnGrid grid;
    std::vector<AdslTonePoint> points; // empty: nothing drawn
    CString dsLabel;                   // HLOG only
    CString avgUs, avgDs1, avgDs2;     // upstream: HLOG only; none for SNR
};

// 256 tone numbers and nothing else for a type word the kind does not read
// (a flagged one included) or a record without values.
AdslToneContents BuildAdslToneContents(IsdnBytes body, WORD typeWord, AdslToneKind kind);

// The graph's no-value marker.
constexpr UINT kAdslNoPoint = 0xFFFFFFFF;

#pragma GCC visibility pop
