// Decoding of the PPP trace records (types 142 and 280; 228, 491 and 558
// with the data rates of the authentication): the stored events oldest
// first, their times counted from the record's start time, and the CSV.
#pragma once

#include "iptestcommon.h"

#include <vector>

#pragma GCC visibility push(default)

constexpr UINT IDS_PPP_TRACE_TITLE = 776;
constexpr int kPppTraceEntries = 80;

// The start of a trace; all zero when the record carries no date.
struct PppStartTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
// The time of an event ticks (10 ms) after the start:
// "dd.mm.yy  hh:mm:ss:mmm". A start with a date carries into the calendar
// (real month lengths, February 29 in leap years, 99 turning to 00); a
// start without one counts the elapsed days in the day field.
CString PppTraceTimeText(const PppStartTime& start, DWORD elapsedTicks);

struct PppTraceRow {
    CString time, direction, info;
    bool tx = false;
    bool rates = false; // the row of the authentication: up and down rates
    CString rateUp, rateDown;
};
struct PppTrace {
    bool filled = false; // a known whole type word with a ring index up to 80
    bool notice = false; // more events were logged than stored
    bool rateColumns = false;
    std::vector<PppTraceRow> rows; // oldest first; entries the body lacks left out
};
PppTrace DecodePppTrace(IpBytes body, WORD wholeType);
// Title, header and entry lines of a record; nothing for another whole
// type word or a ring index above 80.
BOOL WritePppTraceCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
