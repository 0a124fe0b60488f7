// The result block of the ADSL records (common types 134 to 529, classic 114
// and 129): latency part, line parameters and error counters of each end,
// vendor identification. One field table per block version drives both
// presentations: the grids of the "Result" page and the CSV lines. They
// differ only in options (unit in the cell or in a column of its own, point
// or comma, "> 31 dB" or "> 31", the G.INP set-2 sentinel texts).
#pragma once

#include "../isdn/isdnbytes.h"

#include <vector>

#pragma GCC visibility push(default)

enum class AdslResultStyle { Grid, Csv };

// One row: a label, the near-end and the far-end cell, each with its unit
// column (empty in the grid style, where the unit stands in the cell).
// Latency rows hold one value, in the near-end cell.
struct AdslResultRow {
    CString label;
    CString nearText, nearUnit, farText, farUnit;
};

struct AdslResultRows {
    bool hasLatencyMode = false, hasSuperframes = false, hasResync = false, hasRateAdaptive = false;
    AdslResultRow latencyMode, superframes, resync, rateAdaptive;
    std::vector<AdslResultRow> lineParams; // with the G.INP rows
    std::vector<AdslResultRow> counters;
    std::vector<AdslResultRow> vendor;
};

// Where a record's result block lies in its body and what it is.
struct AdslResultPlace {
    size_t modeOffset;  // the detected ADSL mode of the status part
    size_t blockOffset; // the block
    unsigned version;   // 0 to 6
    bool reservedByte;  // version 0 of type 134: a byte behind each line set
};

// The place for a record's whole type word (114, 129, 134 to 529); false for
// any other word.
bool FindAdslResultPlace(WORD typeWord, AdslResultPlace& place);

// Length of one line-parameter set and of one counter set.
size_t AdslLineParamsLength(unsigned version, bool reservedByte);
size_t AdslCountersLength(unsigned version);
// Offset of the near-end dwAtmBitrate and of the far-end one in the block.
size_t AdslNearAtmBitrateOffset(unsigned version, bool reservedByte);
constexpr size_t kAdslFarAtmBitrateOffset = 10 + 14;

// The rows of a block (fields the block does not hold stay empty; a row
// neither end holds is left out, as is one whose ends both hold the "---"
// code). detectedMode < 0: unknown.
AdslResultRows BuildAdslResultRows(IsdnBytes block, unsigned version, bool reservedByte, int detectedMode,
                                   AdslResultStyle style);

// The CSV lines of a block of version 1 to 6: latency lines, the line
// parameters under their heading, the counters and vendor lines under
// theirs. FALSE at the first failed write.
BOOL ExportAdslResultBlock(IsdnBytes block, unsigned version, int detectedMode, HANDLE file);

#pragma GCC visibility pop
