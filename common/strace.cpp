/*
 * Converts between SYSTEMTIME and the packed two-word time stamp of a trace record, checks such
 * stamps, and builds text records stamped with the local time.
 */
#include "strace.h"

#include "win/time.h"

#include <algorithm>
#include <cstring>

void PackTraceTime(TRACE_TIME* t, const SYSTEMTIME& st) {
    if (!t) return;
    // For 2024-05-17 13:45:30.250 word 0 becomes 0xB5B157E8 and the low half of word 1 becomes
    // 0x3E9E.
    t->dw[0] = (DWORD(st.wYear) & 0xFFF) | (DWORD(st.wMonth & 0xF) << 12) | (DWORD(st.wDay & 0x1F) << 16) |
               (DWORD(st.wHour & 0x1F) << 21) | (DWORD(st.wMinute & 0x3F) << 26);
    t->dw[1] =
        (t->dw[1] & 0xFFFF0000u) | (DWORD(st.wSecond) & 0x3F) | ((DWORD(st.wMilliseconds) & 0x3FF) << 6);
}

void PackLocalTime(TRACE_TIME* t) {
    SYSTEMTIME st;
    GetLocalTime(&st);
    PackTraceTime(t, st);
}

void MakeInfoTextRecord(_STRACE* rec, DEVICE_ID id, const char* text) {
    // One byte is kept for the closing zero: 3000 characters are cut to 2047 and wLen is 2048,
    // while "abc" gives wLen 4.
    const size_t n = std::min<size_t>(strlen(text), STRACE_MAX_DATA - 1);
    // Must precede PackLocalTime, which keeps the upper half of word 1 as it finds it.
    memset(rec, 0, STRACE_HEADER_SIZE);
    rec->dwDevId = id;
    rec->bType = STRACE_INFO_TEXT;
    PackLocalTime(&rec->stTime);
    memcpy(rec->abData, text, n);
    rec->abData[n] = 0;
    rec->wLen = WORD(n + 1);
}

void UnpackTraceTime(const TRACE_TIME& t, SYSTEMTIME* st) {
    if (!st) return;
    st->wYear = WORD(t.dw[0] & 0xFFF);
    st->wMonth = WORD((t.dw[0] >> 12) & 0xF);
    st->wDayOfWeek = 0;
    st->wDay = WORD((t.dw[0] >> 16) & 0x1F);
    st->wHour = WORD((t.dw[0] >> 21) & 0x1F);
    st->wMinute = WORD(t.dw[0] >> 26);
    st->wSecond = WORD(t.dw[1] & 0x3F);
    st->wMilliseconds = WORD((t.dw[1] >> 6) & 0x3FF);
}

BOOL IsTraceTimeValid(const TRACE_TIME& t) {
    SYSTEMTIME st;
    UnpackTraceTime(t, &st);
    // The month is checked before it indexes days[].
    if (st.wYear < 1602 || st.wMonth < 1 || st.wMonth > 12) return FALSE;
    static const BYTE days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (st.wYear % 4 == 0 && st.wYear % 100 != 0) || st.wYear % 400 == 0;
    unsigned maxDay = days[st.wMonth - 1] + (st.wMonth == 2 && leap ? 1 : 0);
    return st.wDay <= maxDay && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60 &&
           st.wMilliseconds < 1000;
}
