// CTime (a point in time, whole seconds since 1970 UTC) and CTimeSpan (a
// signed number of seconds).
//
// Calendar fields are local time through the C library's time zone, daylight
// saving included. As with the MSVC run-time, only times from 1970-01-01
// 00:00:00 to 3000-12-31 23:59:59 UTC convert to calendar fields. A CTime
// built from fields that are out of range (year before 1900, month outside
// 1-12, day outside 1-31, hour above 23, minute or second above 59) or that
// fall outside that span holds -1; such a time has no calendar fields:
// GetLocalTm returns NULL, GetYear, GetMonth, GetDay and GetDayOfWeek return
// 0, GetHour, GetMinute and GetSecond return -1, and Format returns "".
#pragma once
#pragma GCC visibility push(default)

#include "mfc/cstring.h"
#include "win/time.h"
#include "win/types.h"

#include <ctime>

class CTimeSpan {
public:
    CTimeSpan() noexcept : m_timeSpan(0) {}
    CTimeSpan(__time64_t time) noexcept : m_timeSpan(time) {}
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs) noexcept
        : m_timeSpan(nSecs + 60 * (nMins + 60 * (nHours + (__time64_t)24 * lDays))) {}

    LONGLONG GetDays() const noexcept { return m_timeSpan / (24 * 3600); }
    LONGLONG GetTotalHours() const noexcept { return m_timeSpan / 3600; }
    LONG GetHours() const noexcept { return (LONG)(GetTotalHours() - GetDays() * 24); }
    LONGLONG GetTotalMinutes() const noexcept { return m_timeSpan / 60; }
    LONG GetMinutes() const noexcept { return (LONG)(GetTotalMinutes() - GetTotalHours() * 60); }
    LONGLONG GetTotalSeconds() const noexcept { return m_timeSpan; }
    LONG GetSeconds() const noexcept { return (LONG)(GetTotalSeconds() - GetTotalMinutes() * 60); }
    __time64_t GetTimeSpan() const noexcept { return m_timeSpan; }

    CTimeSpan operator+(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan + span.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan span) const noexcept { return CTimeSpan(m_timeSpan - span.m_timeSpan); }
    CTimeSpan& operator+=(CTimeSpan span) noexcept {
        m_timeSpan += span.m_timeSpan;
        return *this;
    }
    CTimeSpan& operator-=(CTimeSpan span) noexcept {
        m_timeSpan -= span.m_timeSpan;
        return *this;
    }
    bool operator==(CTimeSpan span) const noexcept { return m_timeSpan == span.m_timeSpan; }
    bool operator!=(CTimeSpan span) const noexcept { return m_timeSpan != span.m_timeSpan; }
    bool operator<(CTimeSpan span) const noexcept { return m_timeSpan < span.m_timeSpan; }
    bool operator>(CTimeSpan span) const noexcept { return m_timeSpan > span.m_timeSpan; }
    bool operator<=(CTimeSpan span) const noexcept { return m_timeSpan <= span.m_timeSpan; }
    bool operator>=(CTimeSpan span) const noexcept { return m_timeSpan >= span.m_timeSpan; }

    // %D days, %H hours (00-23), %M minutes (00-59), %S seconds (00-59), %% a
    // percent sign; any other character is copied.
    CString Format(LPCTSTR pFormat) const;
    // The same with a format from the string table.
    CString Format(UINT nID) const;

private:
    __time64_t m_timeSpan;
};

class CTime {
public:
    static CTime WINAPI GetCurrentTime() noexcept;

    CTime() noexcept : m_time(0) {}
    CTime(__time64_t time) noexcept : m_time(time) {}
    // Local time; nDST 0 standard time, 1 daylight time, -1 as the rules say.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    // The local time in st (day of week and milliseconds ignored).
    CTime(const SYSTEMTIME& st, int nDST = -1);
    // A UTC file time, taken to local time with the offset in force now (as
    // FileTimeToLocalFileTime does) and then read as local fields.
    CTime(const FILETIME& ft, int nDST = -1);

    CTime& operator=(__time64_t time) noexcept {
        m_time = time;
        return *this;
    }
    CTime& operator+=(CTimeSpan span) noexcept {
        m_time += span.GetTimeSpan();
        return *this;
    }
    CTime& operator-=(CTimeSpan span) noexcept {
        m_time -= span.GetTimeSpan();
        return *this;
    }
    CTimeSpan operator-(CTime time) const noexcept { return CTimeSpan(m_time - time.m_time); }
    CTime operator-(CTimeSpan span) const noexcept { return CTime(m_time - span.GetTimeSpan()); }
    CTime operator+(CTimeSpan span) const noexcept { return CTime(m_time + span.GetTimeSpan()); }
    bool operator==(CTime time) const noexcept { return m_time == time.m_time; }
    bool operator!=(CTime time) const noexcept { return m_time != time.m_time; }
    bool operator<(CTime time) const noexcept { return m_time < time.m_time; }
    bool operator>(CTime time) const noexcept { return m_time > time.m_time; }
    bool operator<=(CTime time) const noexcept { return m_time <= time.m_time; }
    bool operator>=(CTime time) const noexcept { return m_time >= time.m_time; }

    // ptm filled with UTC / local fields, or NULL when the time has none.
    struct tm* GetGmtTm(struct tm* ptm) const;
    struct tm* GetLocalTm(struct tm* ptm) const;
    // Local fields, milliseconds 0; false when the time has none.
    bool GetAsSystemTime(SYSTEMTIME& st) const;

    __time64_t GetTime() const noexcept { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 = Sunday to 7 = Saturday.
    int GetDayOfWeek() const;

    // strftime of the MSVC run-time with English names: %a %A %b %B %c %d %H
    // %I %j %m %M %p %S %U %w %W %x %X %y %Y %z %Z %%; '#' after '%' drops
    // leading zeros of numbers and makes %c and %x the long forms
    // ("Tuesday, March 14, 1995, 12:41:29"). Other characters are copied.
    CString Format(LPCTSTR pszFormat) const;
    CString Format(UINT nFormatID) const;
    CString FormatGmt(LPCTSTR pszFormat) const;
    CString FormatGmt(UINT nFormatID) const;

private:
    __time64_t m_time;
};

#pragma GCC visibility pop
