// Record times for the graphs.
#include "graphtrace.h"

CTime GraphRecordTime(const _STRACE& record) {
    if (!IsTraceTimeValid(record.stTime)) return CTime(0);
    SYSTEMTIME st{};
    UnpackTraceTime(record.stTime, &st);
    if (st.wDay == 0 || st.wYear < 1970 || st.wYear > 2999) return CTime(0);
    return CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, -1);
}
