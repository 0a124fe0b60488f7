// The ADSL band plans of the per-tone pages: which tones a mode transmits
// and receives on, the attribute marks the bar graphs draw with, the mode
// name of the range labels, and the tone count of a mode. One table serves
// the bits page, the combined graphs page and the single-graph bits page;
// they differ only in how a mode of 0 or 4 is derived.
#pragma once

#include "afx.h"

#include <cstdint>
#include <vector>

#pragma GCC visibility push(default)

// How a detected mode of 0 or 4 is replaced before the table is read.
enum class AdslModeDerivation : uint8_t {
    FromConfigured,       // from the configured mode; 16 and 17 give 22
    FromConfiguredGraphs, // as FromConfigured, but 16 and 17 give 1
    AsOne,                // 0 and 4 count as 1
};

int DeriveAdslBandMode(int configured, int detected, AdslModeDerivation how);

enum class AdslBandKind : uint8_t { None, Optional, Transmission, Receive };

// One hatched band of the graph with the pen it is drawn with.
struct AdslBand {
    AdslBandKind kind = AdslBandKind::None;
    int first = 0, last = 0;
    int spacing = 0, pen = 0;
    bool lines = false;
    int direction = 0;
    COLORREF colour = 0;
};

struct AdslToneMark {
    uint32_t tone, attribute;
};

struct AdslBandPlan {
    int mode = 0;                    // the mode the table was read with
    std::vector<AdslToneMark> marks; // from (0, 0) on, in table order
    AdslBand bands[3];
};

constexpr COLORREF kAdslTransmissionGreen = RGB(61, 156, 76);
constexpr COLORREF kAdslReceiveBlue = RGB(50, 50, 220);

// The plan of a mode (already derived); splitByte is the first downstream
// tone of the variable plans, 0 standing for 60.
AdslBandPlan AdslBandPlanOf(int mode, int splitByte);

// The range label name of a mode: its detected-mode text up to 32, else
// "Not specified".
CString AdslBandModeName(int mode);

// 512 tones for the modes 13, 17, 19, 26, 27 and 28.
bool AdslModeHas512Tones(int mode);
// The bits pages' tone count: 512 for those modes, or for a detected mode
// of 0 or 4 with a configured mode of 8 or 9; else 256.
int AdslBitsToneCount(int configured, int detected);

#pragma GCC visibility pop
