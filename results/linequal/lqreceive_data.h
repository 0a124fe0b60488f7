// The line-qualification receive record (type 166) apart from its window:
// attenuation and SNR margin over 512 tones with the record's axes, the
// readouts and the CSV lines.
#pragma once

#include "tonerecords.h"

#pragma GCC visibility push(default)

inline constexpr UINT kLqReceiveTones = 512;
// The only record length the page shows.
inline constexpr WORD kLqReceiveLength = 4391;

struct LqReceive {
    bool filled = false; // type 166 (as stored) whose body holds the fields read
    bool shown = false;  // filled and of the record length the page shows
    ToneGraphData graph; // the page's graphs (empty unless shown)
    tagScopeAxis xAxis = kGraphEmptyAxis;
    std::vector<float> attenuation, snrMargin; // dB, kLqNoValue for tones without value
    LONG rate = 0;
};

LqReceive DecodeLqReceive(const CMpRecordReader& record, WORD storedType);

// Readouts: the x value of tone n ("%.3f <unit>"), a value ("%.1f dB" or
// "--- dB"), the rate ("%d kbit/s").
CString LqReceiveXText(const tagScopeAxis& x, UINT n);
CString LqReceiveValueText(float value);
CString LqReceiveRateText(LONG rate);

// The CSV lines: caption, then the header and the 512 tone lines of a type
// 166 record whatever its length.
BOOL WriteLqReceiveCsv(HANDLE file, const LqReceive& receive);

#pragma GCC visibility pop
