// The bits per tone of a type-115 record or of the per-tone block of a
// classic line result record (23 to 112), as the Bits/Tone page shows them:
// the grid of eight column pairs, the bars with the band plan's attributes,
// the bands and the range legends.
#pragma once

#include "../isdn/isdncommon.h"
#include "bandplan.h"
#include "tonecontents_data.h"

#include <vector>

#pragma GCC visibility push(default)

struct AdslBitsContents {
    int tones = 256;
    IsdnGrid grid;
    std::vector<AdslTonePoint> points;
    bool banded = false; // 23 and 25 carry no band plan
    AdslBandPlan plan;
    CString optLegend, txLegend, rxLegend;
};

// data: the record's data as the page reads it (record byte 4 for 23 to 87,
// the container body for 106, 112 and 115). Tone numbers only for any
// other type word.
AdslBitsContents BuildAdslBits(IsdnBytes data, WORD typeWord);

// The bits table page's form: types 41, 63, 76, 87, 106, 112 and 115 only,
// "Ton" heads, and a type-115 record counts its tones by its own flag.
AdslBitsContents BuildAdslBitsTable(IsdnBytes data, WORD typeWord);

// The bits of a nibble block with the band plan of a mode pair (derived
// as given); the tone count follows the derived mode.
AdslBitsContents AdslBitsWithPlan(IsdnBytes bits, int configured, int detected, int split,
                                  AdslModeDerivation how);

#pragma GCC visibility pop
