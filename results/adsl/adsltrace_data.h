// The modem state trace of an xDSL line test (types 36, 74 and 348): the
// trace body's entries in the order they happened, each with its time,
// direction and info text, and the trace's CSV lines.
//
// Every trace is timed from its own body's reference tick and dated from its
// own reference date; a body whose date bytes are all zero carries no date
// and takes the date of the dated trace record before it in the container.
#pragma once

#include "../isdn/isdnbytes.h"

#include <vector>

#pragma GCC visibility push(default)

class CHmp5;

// The record types of the trace: 40 entries (36), 80 entries (74), the
// pair trace with its pair byte before the body (348).
inline constexpr WORD kAdslTraceType36 = 36, kAdslTraceType74 = 74, kAdslTracePairType = 348;

// Entries a trace body holds: 40 (type 36) or 80 (types 74, 348).
constexpr size_t kAdslTraceCapacity40 = 40, kAdslTraceCapacity80 = 80;

// The reference date of a trace body: year byte (year - 2000), month, day,
// hour, minute. All zero: no date.
struct AdslTraceDate {
    BYTE year = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool IsSet() const;
};

// The date of the last trace record (36, 74, 348) with a date before the
// record in the container; no date when there is none.
AdslTraceDate AdslTraceDateBefore(const CHmp5& container, const tagMpRecord* record);

struct AdslTraceLine {
    CString time;      // "dd.mm.yyyy  hh:mm:ss:mmm" (the CSV: two-digit year byte)
    CString direction; // "U->N", "N->U" or empty
    CString info;
    COLORREF colour; // CLR_DEFAULT, blue or red
};

struct AdslTrace {
    bool shown = false;     // the ring index lies inside the capacity
    bool attention = false; // more events happened than the body keeps
    CString attentionText;
    std::vector<AdslTraceLine> lines;
};

// The trace body (its layout from byte 0: the type-74 body, the type-348
// body from byte 1). fourDigitYear: the grid's "%.4d" year; else the CSV's
// two-digit year byte. previous: the date a body without one takes.
AdslTrace DecodeAdslTrace(IsdnBytes body, size_t capacity, bool fourDigitYear,
                          const AdslTraceDate& previous = {});

// The texts of one entry's kind and code.
CString AdslTraceDirection(BYTE kind);
CString AdslTraceInfo(BYTE kind, BYTE code);

// The CSV of a trace record: type 74 under "Text", type 348 under "Text
// Pair %d"; any other type writes nothing. FALSE at the first failed write.
BOOL WriteAdslTraceCsv(HANDLE file, const tagMpRecord* record, BYTE version,
                       const AdslTraceDate& previous = {});

#pragma GCC visibility pop
