// The ADSL bits and SNR per-tone records with minimum, current and maximum
// curves (bits 517, 8-bit SNR 485, 16-bit SNR 518): the curves as the
// single-graph page draws them, the values its readouts show, the band
// plan of the bits page, and the three columns of the CSV tone table.
#pragma once

#include "../isdn/isdnbytes.h"
#include "bandplan.h"
#include "tonecontents_data.h"

#include <vector>

#pragma GCC visibility push(default)

class CMpToneTable;

// Graph series of the curves: 0 maximum, 1 current, 2 minimum.
enum : int { kAdslCurveMax = 0, kAdslCurveCur = 1, kAdslCurveMin = 2 };

struct AdslCurve {
    bool present = false;
    std::vector<AdslTonePoint> points; // one per tone
    std::vector<float> values;         // what the readouts show, per tone
};

struct AdslCurveContents {
    bool loaded = false; // the record is of the page's type
    int tones = 256;
    int mode = 0;  // the record's mode code
    int flags = 0; // bit 0 minimum, bit 1 maximum present
    int seriesCount = 1;
    AdslCurve curves[3];
    bool banded = false; // the bits page's bands and range texts
    AdslBandPlan plan;
    CString optLegend, txLegend, rxLegend;
};

// A type-517 body; anything else loads nothing.
AdslCurveContents BuildAdslBitsCurves(IsdnBytes body, WORD typeWord);
// A type-485 or 518 body; anything else loads nothing.
AdslCurveContents BuildAdslSnrCurves(IsdnBytes body, WORD typeWord);

// The record's three columns (minimum, current, maximum) of the tone
// table: 256 or 512 tones by body byte 1, empty fields on the other lines.
// No column for another type word. FALSE when the table is full.
BOOL AppendAdslCurveColumns(CMpToneTable& table, IsdnBytes body, WORD typeWord);
// The tone lines those columns fill: up to the last tone of which the body
// holds a value; 0 for another type word.
int AdslCurveColumnLines(IsdnBytes body, WORD typeWord);

#pragma GCC visibility pop
