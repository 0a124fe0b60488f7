// Clocks, calendar times and the time zone.
//
// FILETIME counts 100-ns intervals since 1601-01-01 UTC. Local time follows
// the C library's time zone (TZ), daylight saving included.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

// The 64-bit time of the MSVC run-time: seconds since 1970-01-01 UTC.
typedef int64_t __time64_t;

#define TIME_ZONE_ID_UNKNOWN 0u
#define TIME_ZONE_ID_STANDARD 1u
#define TIME_ZONE_ID_DAYLIGHT 2u
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu

// Bias values are minutes: UTC = local time + Bias (+ DaylightBias while
// daylight saving time is in force). StandardDate and DaylightDate give the
// switches as month, day of the week (0 = Sunday), week of the month (1 to 4,
// 5 = last) and local time of day, with wYear 0; all zero without daylight
// saving.
typedef struct _TIME_ZONE_INFORMATION {
    LONG Bias;
    WCHAR StandardName[32];
    SYSTEMTIME StandardDate;
    LONG StandardBias;
    WCHAR DaylightName[32];
    SYSTEMTIME DaylightDate;
    LONG DaylightBias;
} TIME_ZONE_INFORMATION, *PTIME_ZONE_INFORMATION, *LPTIME_ZONE_INFORMATION;

extern "C" {
void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime);
void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime);
void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime);
// Milliseconds since the system started; the 32-bit count wraps after 49.7 days.
DWORD WINAPI GetTickCount();
ULONGLONG WINAPI GetTickCount64();
DWORD WINAPI timeGetTime();
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount);
BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency);

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);
BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);
// Both use the offset from UTC in force now, not the one at the converted time.
BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* lpFileTime, LPFILETIME lpLocalFileTime);
BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* lpLocalFileTime, LPFILETIME lpFileTime);
LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);
DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION lpTimeZoneInformation);
}

namespace qx {
// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochInFileTime = 116444736000000000LL;
// A FILETIME from seconds and nanoseconds since 1970 (UTC), and back.
FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds = 0);
int64_t UnixSecondsFromFileTime(const FILETIME& ft);
} // namespace qx

#pragma GCC visibility pop
