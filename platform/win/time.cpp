/*
 * Serves the Windows clocks, date conversions and time zone description from the POSIX ones. A
 * FILETIME is handled as a signed 64-bit count of 100 ns ticks since 1601, and a pair of
 * day-number functions links such counts to calendar dates. Functions that read the local zone
 * share one lock, because the C library keeps the zone in global state. GetTimeZoneInformation
 * samples the current year by days and then bisects to the second at which daylight saving
 * switches.
 */
#include "win/time.h"
#include "win/errors.h"
#include "win/time_zone.h"

#include <cstring>
#include <ctime>

namespace {

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (era arithmetic on
// 400-year cycles, valid for any year).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so that a leap day falls at the very end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first: -1 gives era -1 and
    // year 399 of it, not era 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = (unsigned)(y - era * 400);
    // The fraction yields the days before each month counted from March: 0 for March, 155 / 5 = 31
    // for April, 1532 / 5 = 306 for January.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A cycle of 400 years has 146097 days, and 719468 moves day 0 to 1970-01-01. That date itself
    // gives era 4, year 369 and day 306, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + (int64_t)doe - 719468;
}

// The inverse of DaysFromCivil, going through the same cycles and years that start in March.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = (unsigned)(z - era * 146097);
    // Takes the leap days out before dividing by 365, with corrections for the century years and
    // for the last day of the cycle.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month number from March. Day 306 gives 1532 / 153 = 10, which becomes day 1 of month 1, and
    // the year goes up by one again below.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = (int64_t)yoe + era * 400 + (m <= 2);
}

bool IsLeap(unsigned y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table; SystemTimeToFileTime tests it before
// calling.
unsigned DaysInMonth(unsigned y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Values with the top bit set come out negative, and the conversions below refuse those.
int64_t ToTicks(const FILETIME& ft) {
    return (int64_t)(((uint64_t)ft.dwHighDateTime << 32) | ft.dwLowDateTime);
}

FILETIME FromTicks(int64_t t) {
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)((uint64_t)t & 0xFFFFFFFFu);
    ft.dwHighDateTime = (DWORD)((uint64_t)t >> 32);
    return ft;
}

void FillSystemTime(const struct tm& tm, long nanoseconds, SYSTEMTIME* st) {
    st->wYear = (WORD)(tm.tm_year + 1900);
    st->wMonth = (WORD)(tm.tm_mon + 1);
    st->wDayOfWeek = (WORD)tm.tm_wday;
    st->wDay = (WORD)tm.tm_mday;
    st->wHour = (WORD)tm.tm_hour;
    st->wMinute = (WORD)tm.tm_min;
    // A leap second arrives as 60, which SystemTimeToFileTime would refuse, so it is reported as
    // 59.
    st->wSecond = (WORD)(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    st->wMilliseconds = (WORD)(nanoseconds / 1000000);
}

int64_t Millis(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return (int64_t)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Offset of local time from UTC in seconds now (east positive).
long CurrentUtcOffset() {
    return qx::LocalTimeOf(time(nullptr)).tm_gmtoff;
}

// Functions with a single pointer pass it twice.
bool BadPointer(const void* a, const void* b) {
    if (a && b) return false;
    SetLastError(ERROR_INVALID_PARAMETER);
    return true;
}

} // namespace

namespace qx {

std::mutex& TimeZoneLock() {
    // Allocated and not deleted, so the lock can still be used by destructors that run at process
    // exit.
    static auto* lock = new std::mutex;
    return *lock;
}

struct tm LocalTimeOf(time_t t) {
    std::lock_guard<std::mutex> g(TimeZoneLock());
    // localtime_r need not look at TZ again by itself; this picks up a changed zone. It writes
    // global state, hence the lock.
    tzset();
    struct tm tm {};
    localtime_r(&t, &tm);
    return tm;
}

time_t MakeLocalTime(struct tm* tm) {
    // mktime sets the zone globally as tzset does, so it takes the same lock. It also normalises
    // the fields of *tm.
    std::lock_guard<std::mutex> g(TimeZoneLock());
    return mktime(tm);
}

FILETIME FileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
    return FromTicks(kUnixEpochInFileTime + seconds * kTicksPerSecond + nanoseconds / 100);
}

int64_t UnixSecondsFromFileTime(const FILETIME& ft) {
    // One tick before 1970 gives -((1 + 9999999) / 10000000) = -1, where plain division would give
    // 0.
    int64_t t = ToTicks(ft) - kUnixEpochInFileTime;
    // Round towards minus infinity so that times before 1970 stay consistent.
    return t >= 0 ? t / kTicksPerSecond : -((-t + kTicksPerSecond - 1) / kTicksPerSecond);
}

} // namespace qx

extern "C" void WINAPI GetLocalTime(LPSYSTEMTIME st) {
    if (!st) return;
    timespec ts;
    // Seconds and milliseconds come from one reading, so they cannot fall on different sides of a
    // second boundary.
    clock_gettime(CLOCK_REALTIME, &ts);
    FillSystemTime(qx::LocalTimeOf(ts.tv_sec), ts.tv_nsec, st);
}

extern "C" void WINAPI GetSystemTime(LPSYSTEMTIME st) {
    if (!st) return;
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    gmtime_r(&ts.tv_sec, &tm);
    FillSystemTime(tm, ts.tv_nsec, st);
}

extern "C" void WINAPI GetSystemTimeAsFileTime(LPFILETIME ft) {
    if (!ft) return;
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    *ft = qx::FileTimeFromUnix(ts.tv_sec, ts.tv_nsec);
}

extern "C" ULONGLONG WINAPI GetTickCount64() {
    // CLOCK_BOOTTIME goes on counting while the machine sleeps, unlike CLOCK_MONOTONIC.
    return (ULONGLONG)Millis(CLOCK_BOOTTIME);
}

extern "C" DWORD WINAPI GetTickCount() {
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; unsigned differences
    // stay right across one wrap.
    return (DWORD)GetTickCount64();
}

extern "C" DWORD WINAPI timeGetTime() {
    return (DWORD)GetTickCount64();
}

extern "C" BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (BadPointer(count, count)) return FALSE;
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The unit is 100 ns and must agree with the frequency reported by QueryPerformanceFrequency.
    count->QuadPart = (LONGLONG)ts.tv_sec * kTicksPerSecond + ts.tv_nsec / 100;
    return TRUE;
}

extern "C" BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (BadPointer(frequency, frequency)) return FALSE;
    frequency->QuadPart = kTicksPerSecond;
    return TRUE;
}

extern "C" BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME ft) {
    if (BadPointer(st, ft)) return FALSE;
    // The month is tested before the day because DaysInMonth depends on it; 29 February 2023 is
    // refused here. The weekday is ignored.
    if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 ||
        st->wSecond > 59 || st->wMilliseconds > 999) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Days since 1601-01-01, the start of FILETIME: 0 for that date and 134774 for 1970-01-01.
    int64_t days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) - DaysFromCivil(1601, 1, 1);
    int64_t seconds = st->wHour * 3600 + st->wMinute * 60 + st->wSecond;
    *ft = FromTicks(days * kTicksPerDay + seconds * kTicksPerSecond + st->wMilliseconds * 10000LL);
    return TRUE;
}

extern "C" BOOL WINAPI FileTimeToSystemTime(const FILETIME* ft, LPSYSTEMTIME st) {
    if (BadPointer(ft, st)) return FALSE;
    int64_t t = ToTicks(*ft);
    if (t < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int64_t days = t / kTicksPerDay;
    int64_t rest = t % kTicksPerDay;
    int64_t y;
    unsigned m, d;
    CivilFromDays(days + DaysFromCivil(1601, 1, 1), y, m, d);
    // A positive 64-bit tick count ends in the year 30828, so the year fits a WORD.
    st->wYear = (WORD)y;
    st->wMonth = (WORD)m;
    st->wDay = (WORD)d;
    st->wDayOfWeek = (WORD)((days + 1) % 7); // 1601-01-01 was a Monday
    // The rest is less than a day, so the hour needs no modulo, unlike the smaller units.
    st->wHour = (WORD)(rest / (3600 * kTicksPerSecond));
    st->wMinute = (WORD)(rest / (60 * kTicksPerSecond) % 60);
    st->wSecond = (WORD)(rest / kTicksPerSecond % 60);
    st->wMilliseconds = (WORD)(rest / 10000 % 1000);
    return TRUE;
}

namespace {
BOOL ShiftFileTime(const FILETIME* in, LPFILETIME out, int64_t seconds) {
    if (BadPointer(in, out)) return FALSE;
    int64_t t = ToTicks(*in);
    int64_t r = t + seconds * kTicksPerSecond;
    // A shift to the west can take a time in the first hours of 1601 below zero, which is refused.
    if (t < 0 || r < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *out = FromTicks(r);
    return TRUE;
}
} // namespace

extern "C" BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* ft, LPFILETIME local) {
    // Applies the offset in force now, not the one at the given time, so a summer time converted
    // in winter is shifted by the winter offset.
    return ShiftFileTime(ft, local, CurrentUtcOffset());
}

extern "C" BOOL WINAPI LocalFileTimeToFileTime(const FILETIME* local, LPFILETIME ft) {
    return ShiftFileTime(local, ft, -CurrentUtcOffset());
}

extern "C" LONG WINAPI CompareFileTime(const FILETIME* a, const FILETIME* b) {
    if (!a || !b) return 0;
    // Compares unsigned, so values with the top bit set sort after the others and not before them.
    uint64_t x = (uint64_t)ToTicks(*a), y = (uint64_t)ToTicks(*b);
    return x < y ? -1 : x > y ? 1 : 0;
}

namespace {

// The caller holds the zone lock.
struct tm LocalAt(time_t t) {
    // Calls localtime_r directly because LocalTimeOf would lock the mutex a second time in the
    // same thread.
    struct tm tm;
    localtime_r(&t, &tm);
    return tm;
}

// The first second at or after lo (exclusive of lo's state) whose daylight
// flag differs from lo's; hi must already differ.
time_t FindSwitch(time_t lo, time_t hi) {
    const int before = LocalAt(lo).tm_isdst;
    // lo keeps the old flag and hi a different one, so when they are a second apart hi is the
    // switch. A span of one day takes at most 17 steps.
    while (hi - lo > 1) {
        time_t mid = lo + (hi - lo) / 2;
        if (LocalAt(mid).tm_isdst == before)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

// The switch as Windows describes it: the wall-clock time just before it,
// as month, weekday, week of the month (5 = last) and time of day.
SYSTEMTIME DescribeSwitch(time_t at, long offsetBefore) {
    // Adding the offset and converting as UTC gives the wall clock: 01:00 UTC with an offset of
    // 3600 reads 02:00. wYear stays 0, which marks a rule that recurs yearly.
    time_t wall = at + offsetBefore;
    struct tm tm;
    gmtime_r(&wall, &tm);
    SYSTEMTIME st{};
    st.wMonth = (WORD)(tm.tm_mon + 1);
    st.wDayOfWeek = (WORD)tm.tm_wday;
    unsigned dim = DaysInMonth((unsigned)(tm.tm_year + 1900), (unsigned)(tm.tm_mon + 1));
    // A day with no same weekday after it in the month counts as last. In a month of 31 days the
    // 25th gives 5, while the 24th gives 23 / 7 + 1 = 4.
    st.wDay = (WORD)(tm.tm_mday + 7 > (int)dim ? 5 : (tm.tm_mday - 1) / 7 + 1);
    st.wHour = (WORD)tm.tm_hour;
    st.wMinute = (WORD)tm.tm_min;
    st.wSecond = (WORD)tm.tm_sec;
    return st;
}

// Copies at most 31 characters and then the null; a null source gives an empty name. Going through
// unsigned char keeps bytes above 127 from being sign-extended.
void CopyName(WCHAR* to, const char* from) {
    size_t i = 0;
    for (; from && from[i] && i < 31; ++i)
        to[i] = (WCHAR)(unsigned char)from[i];
    to[i] = 0;
}

} // namespace

extern "C" DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION tzi) {
    if (!tzi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    // The whole description comes from one reading of the zone.
    std::lock_guard<std::mutex> zone(qx::TimeZoneLock());
    tzset();
    std::memset(tzi, 0, sizeof *tzi);
    const time_t now = time(nullptr);
    const struct tm nowTm = LocalAt(now);

    // Walk the current year day by day to find its daylight saving switches.
    struct tm jan {};
    jan.tm_year = nowTm.tm_year;
    jan.tm_mday = 1;
    // Starts a day early, in UTC, so that the steps cover the whole local year whatever the
    // offset; 368 steps reach past its end in leap years too.
    const time_t yearStart = timegm(&jan) - 86400;
    long standardOffset = nowTm.tm_isdst > 0 ? 0 : nowTm.tm_gmtoff;
    long daylightOffset = nowTm.tm_isdst > 0 ? nowTm.tm_gmtoff : 0;
    // Just one of the two offsets is known from the present; the flags tell an offset of 0 that
    // was found from one not yet seen.
    bool haveStandard = nowTm.tm_isdst <= 0, haveDaylight = nowTm.tm_isdst > 0;
    time_t toDaylight = 0, toStandard = 0;
    time_t prev = yearStart;
    struct tm prevTm = LocalAt(prev);
    for (int day = 1; day <= 368; ++day) {
        time_t t = yearStart + (time_t)day * 86400;
        struct tm tm = LocalAt(t);
        if (tm.tm_isdst > 0 && !haveDaylight) daylightOffset = tm.tm_gmtoff, haveDaylight = true;
        if (tm.tm_isdst <= 0 && !haveStandard) standardOffset = tm.tm_gmtoff, haveStandard = true;
        if ((tm.tm_isdst > 0) != (prevTm.tm_isdst > 0)) {
            time_t at = FindSwitch(prev, t);
            if (tm.tm_isdst > 0 && !toDaylight) toDaylight = at;
            if (tm.tm_isdst <= 0 && !toStandard) toStandard = at;
        }
        prev = t;
        prevTm = tm;
    }

    // Windows counts the bias as UTC minus local time, so an offset of 3600 seconds east becomes
    // -60 minutes.
    tzi->Bias = (LONG)(-standardOffset / 60);
    CopyName(tzi->StandardName, tzname[0]);
    CopyName(tzi->DaylightName, tzname[1]);
    // Without a switch in both directions there is no yearly rule to describe; the dates and the
    // daylight bias stay zero.
    if (!haveDaylight || !toDaylight || !toStandard) return TIME_ZONE_ID_UNKNOWN;
    // Relative to Bias: offsets of 3600 and 7200 give -60. StandardBias stays 0 because Bias is
    // already the standard one.
    tzi->DaylightBias = (LONG)(-(daylightOffset - standardOffset) / 60);
    // Each date is given in the wall time that held before the switch, so the change to daylight
    // time uses the standard offset and the change back the daylight one.
    tzi->DaylightDate = DescribeSwitch(toDaylight, standardOffset);
    tzi->StandardDate = DescribeSwitch(toStandard, daylightOffset);
    return nowTm.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}
