// Record times for the graphs.
#include "graphtrace.h"

namespace {

// The local time of the minute a record is stamped in, looked up once for
// the records of that minute: the conversion consults the time zone on every
// call, which a load of a million records would pay a million times.
struct MinuteTime {
    WORD year = 0, month = 0, day = 0, hour = 0, minute = 0;
    __time64_t time = -1;
};

// The same for a whole hour, when its first and last second lie exactly an
// hour less a second apart: no change of the clock falls inside it. The
// threads that read pieces of a trace then consult the time zone (under
// its lock) twice an hour of records rather than once a minute.
struct HourTime {
    WORD year = 0, month = 0, day = 0, hour = 0;
    __time64_t time = -1;
    bool even = false;
};

} // namespace

CTime GraphRecordTime(const _STRACE& record) {
    if (!IsTraceTimeValid(record.stTime)) return CTime(0);
    SYSTEMTIME st{};
    UnpackTraceTime(record.stTime, &st);
    if (st.wDay == 0 || st.wYear < 1970 || st.wYear > 2999) return CTime(0);
    if (st.wMonth < 1 || st.wMonth > 12 || st.wDay > 31 || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
        return CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, -1);
    thread_local HourTime hour;
    if (hour.year != st.wYear || hour.month != st.wMonth || hour.day != st.wDay || hour.hour != st.wHour) {
        const __time64_t first = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, 0, 0, -1).GetTime();
        const __time64_t end = CTime(st.wYear, st.wMonth, st.wDay, st.wHour, 59, 59, -1).GetTime();
        hour = {st.wYear, st.wMonth, st.wDay, st.wHour, first, first != -1 && end - first == 3599};
    }
    if (hour.even) return CTime(hour.time + st.wMinute * 60 + st.wSecond);
    thread_local MinuteTime last;
    if (last.year != st.wYear || last.month != st.wMonth || last.day != st.wDay || last.hour != st.wHour ||
        last.minute != st.wMinute) {
        last = {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute,
                CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, 0, -1).GetTime()};
    }
    // A minute local time cannot show: converted as it stands.
    if (last.time == -1) return CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, -1);
    return CTime(last.time + st.wSecond);
}
