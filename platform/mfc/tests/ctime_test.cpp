/*
 * Checks CTime and CTimeSpan: conversion between local fields and seconds since 1970, the fields
 * of invalid times, arithmetic, and formatting with the MSVC codes. Tests that depend on local
 * time first create a TimeZone object, which switches the process's zone and restores it when the
 * test ends. Because TZ belongs to the whole process, such tests must not run at the same time in
 * several threads. Expected values are mostly written out as constants, while week and day numbers
 * are compared with strftime.
 */
#include <afx.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Central European rules written out, so that no zone database is needed.
const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// Holds a zone for the lifetime of the object. The destructor also runs when an ASSERT leaves the
// test early, so later tests do not inherit the zone.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        const char* old = getenv("TZ");
        had_ = old != nullptr;
        // Copied before setenv, because the pointer from getenv may no longer be valid afterwards.
        if (had_) old_ = old;
        setenv("TZ", tz, 1);
        // Makes the C library read the changed TZ again; the destructor needs the same call after
        // restoring it.
        tzset();
    }
    ~TimeZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        // A TZ that was unset before is removed, not left empty, since the two can mean different
        // zones.
        tzset();
    }

private:
    bool had_;
    std::string old_;
};

std::u16string Str(const CString& s) {
    return s.GetString();
}

TEST(CTime, LocalFieldsFollowDaylightSaving) {
    TimeZone tz(kBerlin);
    // A dst of -1 leaves the choice to the zone rules. For the repeated 02:30 only 1 or 0 can tell
    // the passes apart, and their UTC values differ by 3600. In spring 01:59:59 and 03:00:00 are
    // one second apart.
    struct {
        int y, mo, d, h, mi, s, dst;
        __time64_t utc;
    } cases[] = {
        {2024, 1, 15, 12, 0, 0, -1, 1705316400},  // CET: 11:00 UTC
        {2024, 7, 1, 12, 0, 0, -1, 1719828000},   // CEST: 10:00 UTC
        {2024, 3, 31, 1, 59, 59, -1, 1711846799}, // last second before the spring switch
        {2024, 3, 31, 3, 0, 0, -1, 1711846800},   // first second after it
        {2024, 10, 27, 2, 30, 0, 1, 1729989000},  // the repeated hour, first pass
        {2024, 10, 27, 2, 30, 0, 0, 1729992600},  // and second pass
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.utc);
        CTime t(c.y, c.mo, c.d, c.h, c.mi, c.s, c.dst);
        EXPECT_EQ(t.GetTime(), c.utc);
        EXPECT_EQ(t.GetYear(), c.y);
        EXPECT_EQ(t.GetMonth(), c.mo);
        EXPECT_EQ(t.GetDay(), c.d);
        EXPECT_EQ(t.GetHour(), c.h);
        EXPECT_EQ(t.GetMinute(), c.mi);
        EXPECT_EQ(t.GetSecond(), c.s);
    }
    // CTime counts weekdays from Sunday as 1, so Monday is 2. SYSTEMTIME counts from 0, which is
    // why wDayOfWeek below is 1 for the same Monday.
    EXPECT_EQ(CTime(2024, 7, 1, 0, 0, 0).GetDayOfWeek(), 2); // a Monday
    EXPECT_EQ(CTime(2024, 6, 30, 0, 0, 0).GetDayOfWeek(), 1);

    SYSTEMTIME st{};
    ASSERT_TRUE(CTime(1719828000).GetAsSystemTime(st));
    EXPECT_EQ(st.wYear, 2024);
    EXPECT_EQ(st.wMonth, 7);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wHour, 12);
    EXPECT_EQ(st.wDayOfWeek, 1);
    // Going back through the local fields must give the same second.
    EXPECT_EQ(CTime(st).GetTime(), 1719828000);

    struct tm gmt;
    ASSERT_NE(CTime(1719828000).GetGmtTm(&gmt), nullptr);
    EXPECT_EQ(gmt.tm_hour, 10);
}

// An unusable date is stored as -1, and the getters then return values no real time has: 0 for
// year, month, day and weekday, but -1 for hour, minute and second, where 0 would be valid.
TEST(CTime, OutOfRangeTimesHaveNoFields) {
    TimeZone tz(kBerlin);
    struct {
        int y, mo, d, h, mi, s;
    } bad[] = {{1899, 12, 31, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},   {2024, 0, 1, 0, 0, 0},
               {2024, 1, 32, 0, 0, 0},  {2024, 1, 1, 24, 0, 0},   {2024, 1, 1, 0, 60, 0},
               {2024, 1, 1, 0, 0, 60},  {1969, 12, 31, 23, 0, 0}, {3001, 1, 2, 0, 0, 0}};
    for (auto& b : bad) {
        // Shows the failing row as a date, for example 20241301 for month 13.
        SCOPED_TRACE(b.y * 10000 + b.mo * 100 + b.d);
        CTime t(b.y, b.mo, b.d, b.h, b.mi, b.s);
        EXPECT_EQ(t.GetTime(), -1);
        struct tm tm;
        EXPECT_EQ(t.GetLocalTm(&tm), nullptr);
        EXPECT_EQ(t.GetYear(), 0);
        EXPECT_EQ(t.GetMonth(), 0);
        EXPECT_EQ(t.GetDay(), 0);
        EXPECT_EQ(t.GetHour(), -1);
        EXPECT_EQ(t.GetMinute(), -1);
        EXPECT_EQ(t.GetSecond(), -1);
        EXPECT_EQ(t.GetDayOfWeek(), 0);
        SYSTEMTIME st;
        EXPECT_FALSE(t.GetAsSystemTime(st));
        EXPECT_EQ(Str(t.Format(u"%d.%m.%Y")), u"");
    }
    // The first local second of 1970 in UTC+1 is before the epoch.
    EXPECT_EQ(CTime(1970, 1, 1, 0, 59, 59).GetTime(), -1);
    // One second later the result is 0, a valid time that must not be confused with the -1 of a
    // failure.
    EXPECT_EQ(CTime(1970, 1, 1, 1, 0, 0).GetTime(), 0);
    // Day 31 of a short month rolls over, as mktime does.
    EXPECT_EQ(CTime(2023, 2, 31, 12, 0, 0).GetMonth(), 3);
}

TEST(CTime, FromFileTimeUsesTheCurrentOffset) {
    // POSIX zone strings count westward, so -5 means five hours ahead of UTC; midnight UTC is
    // therefore 05:00 local.
    TimeZone tz("XYZ-5");
    SYSTEMTIME utc{};
    utc.wYear = 2024;
    utc.wMonth = 1;
    utc.wDay = 1;
    FILETIME ft;
    // The conversion ignores wDayOfWeek, so leaving it 0 does no harm.
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    CTime t(ft);
    EXPECT_EQ(t.GetTime(), 1704067200);
    EXPECT_EQ(t.GetHour(), 5);
}

TEST(CTime, SpansAndArithmetic) {
    // 86400 + 7200 + 180 + 4 gives 93784 seconds. The total getters count across days, 26 hours
    // and 1563 minutes, while GetHours and GetMinutes return only the remainder within a day or an
    // hour.
    CTimeSpan s(1, 2, 3, 4);
    EXPECT_EQ(s.GetDays(), 1);
    EXPECT_EQ(s.GetTotalHours(), 26);
    EXPECT_EQ(s.GetHours(), 2);
    EXPECT_EQ(s.GetTotalMinutes(), 1563);
    EXPECT_EQ(s.GetMinutes(), 3);
    EXPECT_EQ(s.GetTotalSeconds(), 93784);
    EXPECT_EQ(s.GetSeconds(), 4);
    // Hours as the graphs build them: (hours / 24) days and the rest.
    CTimeSpan elapsed(49 / 24, 49 % 24, 59, 58);
    // 49 hours split into 2 days and 1 hour, and must add up to 49 hours again.
    EXPECT_EQ(elapsed.GetTotalSeconds(), 49 * 3600 + 59 * 60 + 58);

    CTime a(1000000), b = a + s;
    EXPECT_EQ(b.GetTime(), 1093784);
    EXPECT_EQ(b - a, s);
    EXPECT_EQ(b - s, a);
    EXPECT_TRUE(a < b && b > a && a <= a && a >= a && a != b);
    a += s;
    EXPECT_EQ(a, b);
    a -= CTimeSpan(0, 0, 0, 4);
    EXPECT_EQ(a.GetTime(), 1093780);
    // Spans are signed: one day and some hours minus two days is -79016 seconds.
    EXPECT_EQ((s - CTimeSpan(2, 0, 0, 0)).GetTotalSeconds(), 93784 - 2 * 86400);
    CTimeSpan t = s;
    t += s;
    t -= CTimeSpan(0, 0, 0, 1);
    EXPECT_EQ(t.GetTotalSeconds(), 2 * 93784 - 1);
    EXPECT_TRUE(CTimeSpan(5) < CTimeSpan(6));

    // The clock is read before and after, so the check holds even if a second passes in between.
    time_t before = time(nullptr);
    __time64_t now = CTime::GetCurrentTime().GetTime();
    EXPECT_GE(now, before);
    EXPECT_LE(now, time(nullptr));
}

TEST(CTime, FormatUsesTheMsvcCodesWithEnglishNames) {
    TimeZone tz(kBerlin);
    CTime t(1995, 3, 14, 12, 41, 29);
    // The '#' flag drops leading zeros, or selects the long form for %c and %x. An unknown code
    // such as %q and a single % at the end are copied unchanged. Day 73 is 31 + 28 + 14.
    struct {
        const char16_t* format;
        const char16_t* text;
    } cases[] = {
        {u"%d.%m.%Y %H:%M:%S", u"14.03.1995 12:41:29"},
        {u"%A %a %B %b", u"Tuesday Tue March Mar"},
        {u"%c", u"03/14/95 12:41:29"},
        {u"%#c", u"Tuesday, March 14, 1995, 12:41:29"},
        {u"%x|%X|%#x", u"03/14/95|12:41:29|Tuesday, March 14, 1995"},
        {u"%j %p %I %y %w", u"073 PM 12 95 2"},
        {u"%#j %#m %#y", u"73 3 95"},
        {u"%z %Z", u"+0100 CET"},
        {u"100%% %q %", u"100% %q %"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Str(t.Format(c.format)), c.text);
    EXPECT_EQ(Str(CTime(2001, 2, 3, 4, 5, 6).Format(u"%#d.%#m.%Y %#H:%#M:%#S")), u"3.2.2001 4:5:6");
    // Hour 0 is shown as 12 on the 12-hour clock.
    EXPECT_EQ(Str(CTime(2001, 2, 3, 0, 5, 6).Format(u"%I%p")), u"12AM");
    EXPECT_EQ(Str(t.FormatGmt(u"%H:%M %d.%m.%y")), u"11:41 14.03.95");

    // Week numbers and day of the year against the C library over two years.
    for (int day = 0; day < 730; day += 3) {
        // Spans add plain 86400-second days, so a switch to or from summer time shifts the local
        // hour by one. Starting at noon keeps that shift within the same date.
        CTime d = CTime(2023, 1, 1, 12, 0, 0) + CTimeSpan(day, 0, 0, 0);
        struct tm tm;
        ASSERT_NE(d.GetLocalTm(&tm), nullptr);
        char expected[64];
        strftime(expected, sizeof expected, "%U %W %j %w %d %m %y", &tm);
        // Widening byte by byte is enough, because these codes produce only ASCII digits and
        // spaces.
        std::u16string want(expected, expected + strlen(expected));
        EXPECT_EQ(Str(d.Format(u"%U %W %j %w %d %m %y")), want);
    }
}

// %D is the whole number of days without padding or limit, while hours, minutes and seconds are
// remainders with two digits. A code that spans do not know, here %x, stays in the text.
TEST(CTime, SpanFormat) {
    EXPECT_EQ(Str(CTimeSpan(3, 4, 5, 6).Format(u"%D days %H:%M:%S %%")), u"3 days 04:05:06 %");
    EXPECT_EQ(Str(CTimeSpan(0, 23, 59, 59).Format(u"%D/%H/%M/%S %x")), u"0/23/59/59 %x");
    EXPECT_EQ(Str(CTimeSpan(400, 0, 0, 0).Format(u"%D")), u"400");
}

} // namespace
