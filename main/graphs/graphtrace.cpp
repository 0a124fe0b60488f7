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

} // namespace

CTime GraphRecordTime(const _STRACE& record) {
    if (!IsTraceTimeValid(record.stTime)) return CTime(0);
    SYSTEMTIME st{};
    UnpackTraceTime(record.stTime, &st);
    if (st.wDay == 0 || st.wYear < 1970 || st.wYear > 2999) return CTime(0);
    if (st.wMonth < 1 || st.wMonth > 12 || st.wDay > 31 || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59)
        return CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, -1);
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
