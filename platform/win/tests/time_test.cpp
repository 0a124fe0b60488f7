/*
 * Checks the Win32 date, clock and time-zone calls against values worked out beforehand and
 * against the C library's clock and localtime_r. Ticks and FromTicks move between a FILETIME and a
 * single 64-bit count of 100 ns units, and St builds the calendar side. The TZ variable is state
 * of the whole process, so a test that needs a zone holds a TimeZone object, which installs it for
 * a scope and puts the former setting back.
 */
#include <windows.h>

#include "win/time_zone.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace {

// Central European rules written out, so that no zone database is needed.
const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// POSIX signs run the other way round: -10 means ten hours east of UTC. M10.1.0 is the first
// Sunday of October, at 2:00 when no time is given, so daylight time here spans the new year.
const char* kSydney = "AEST-10AEDT,M10.1.0,M4.1.0/3";

class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        const char* old = getenv("TZ");
        had_ = old != nullptr;
        // Copied, because the setenv that follows may invalidate the pointer from getenv.
        if (had_) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZone() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    std::string old_;
};

ULONGLONG Ticks(const FILETIME& ft) {
    // The cast comes before the shift, since shifting a 32-bit value by 32 is undefined. High 2
    // and low 0 give 0x200000000.
    return ((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime;
}

FILETIME FromTicks(ULONGLONG t) {
    FILETIME ft;
    ft.dwLowDateTime = (DWORD)t;
    ft.dwHighDateTime = (DWORD)(t >> 32);
    return ft;
}

SYSTEMTIME St(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
    SYSTEMTIME st{};
    st.wYear = y;
    st.wMonth = mo;
    st.wDay = d;
    st.wHour = h;
    st.wMinute = mi;
    st.wSecond = s;
    st.wMilliseconds = ms;
    return st;
}

TEST(Time, SystemTimeAndFileTimeConvertBothWays) {
    // 116444736000000000 is the distance from 1601 to 1970 in 100 ns units. To it come the Unix
    // seconds times 10000000 and the milliseconds times 10000: 789 ms gives 7890000. The weekday
    // counts from Sunday as 0 and is checked only on the way back.
    struct {
        SYSTEMTIME st;
        ULONGLONG ticks;
        WORD dayOfWeek;
    } cases[] = {
        {St(1601, 1, 1), 0, 1},
        {St(1970, 1, 1), 116444736000000000ULL, 4},
        {St(2000, 2, 29, 12, 34, 56, 789), 116444736000000000ULL + 951827696ULL * 10000000 + 7890000, 2},
        {St(2024, 12, 31, 23, 59, 59, 999), 116444736000000000ULL + 1735689599ULL * 10000000 + 9990000, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.st.wYear);
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&c.st, &ft));
        EXPECT_EQ(Ticks(ft), c.ticks);
        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.st.wYear);
        EXPECT_EQ(back.wMonth, c.st.wMonth);
        EXPECT_EQ(back.wDay, c.st.wDay);
        EXPECT_EQ(back.wHour, c.st.wHour);
        EXPECT_EQ(back.wMinute, c.st.wMinute);
        EXPECT_EQ(back.wSecond, c.st.wSecond);
        EXPECT_EQ(back.wMilliseconds, c.st.wMilliseconds);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek);
    }
}

TEST(Time, InvalidSystemTimesAreRefused) {
    SYSTEMTIME bad[] = {St(2020, 13, 1),       St(2020, 0, 1),           St(2021, 2, 29),
                        St(2020, 4, 31),       St(2020, 1, 0),           St(2020, 1, 1, 24),
                        St(2020, 1, 1, 0, 60), St(2020, 1, 1, 0, 0, 60), St(2020, 1, 1, 0, 0, 0, 1000),
                        St(1600, 12, 31)};
    for (auto& st : bad) {
        FILETIME ft{};
        SetLastError(0);
        EXPECT_FALSE(SystemTimeToFileTime(&st, &ft)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    }
    SYSTEMTIME leap = St(2020, 2, 29);
    FILETIME ft;
    EXPECT_TRUE(SystemTimeToFileTime(&leap, &ft));

    // With the top bit set the value is negative as a signed 64-bit number, and the conversion
    // must refuse it.
    FILETIME huge = FromTicks(0x8000000000000000ULL);
    SYSTEMTIME st;
    SetLastError(0);
    EXPECT_FALSE(FileTimeToSystemTime(&huge, &st));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

TEST(Time, CompareFileTimeOrdersFullValues) {
    // Neighbouring values whose low halves are in the opposite order, so a comparison that did not
    // put the high half first would fail.
    FILETIME a = FromTicks(0x00000001FFFFFFFFULL), b = FromTicks(0x0000000200000000ULL);
    EXPECT_EQ(CompareFileTime(&a, &b), -1);
    EXPECT_EQ(CompareFileTime(&b, &a), 1);
    EXPECT_EQ(CompareFileTime(&a, &a), 0);
}

TEST(Time, ClocksAgreeWithTheSystem) {
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    time_t now = time(nullptr);
    EXPECT_NEAR((double)qx::UnixSecondsFromFileTime(ft), (double)now, 2.0);

    TimeZone tz("XYZ-5"); // UTC+5 all year
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    GetLocalTime(&local);
    FILETIME fu, fl;
    SystemTimeToFileTime(&utc, &fu);
    SystemTimeToFileTime(&local, &fl);
    // The two clocks are read one after the other, hence the tolerance here; the conversion below
    // starts from one value and must be exact.
    EXPECT_NEAR((double)((LONGLONG)Ticks(fl) - (LONGLONG)Ticks(fu)) / 1e7, 5 * 3600.0, 2.0);

    FILETIME shifted, back;
    ASSERT_TRUE(FileTimeToLocalFileTime(&fu, &shifted));
    EXPECT_EQ(Ticks(shifted) - Ticks(fu), 5ULL * 3600 * 10000000);
    ASSERT_TRUE(LocalFileTimeToFileTime(&shifted, &back));
    EXPECT_EQ(Ticks(back), Ticks(fu));

    DWORD t32 = GetTickCount();
    ULONGLONG t64 = GetTickCount64();
    // The difference is cut to 32 bits, so it stays right after the 32-bit count has wrapped.
    EXPECT_LE((DWORD)(t64 - t32), 1000u) << "the 32-bit count is the low half of the 64-bit one";
    LARGE_INTEGER f, c1, c2;
    ASSERT_TRUE(QueryPerformanceFrequency(&f));
    ASSERT_TRUE(QueryPerformanceCounter(&c1));
    Sleep(20);
    ASSERT_TRUE(QueryPerformanceCounter(&c2));
    EXPECT_GE(c2.QuadPart - c1.QuadPart, f.QuadPart / 50);
    EXPECT_GE(GetTickCount64() - t64, 20u);
}

TEST(Time, TimeZoneInformationDescribesTheRules) {
    // Bias is the minutes to add to local time to get UTC, so Berlin has -60 and, with its
    // daylight bias, -120 in summer. Week 5 means the last one of the month. Hours are in the
    // local time in force before the change, hence 3 for Berlin's return to standard time.
    struct {
        const char* tz;
        LONG bias, daylightBias;
        WORD dstMonth, dstWeek, dstHour, stdMonth, stdWeek, stdHour;
    } zones[] = {
        {kBerlin, -60, -60, 3, 5, 2, 10, 5, 3},
        {kSydney, -600, -60, 10, 1, 2, 4, 1, 3},
        {"EST5EDT,M3.2.0,M11.1.0", 300, -60, 3, 2, 2, 11, 1, 2},
    };
    for (auto& z : zones) {
        SCOPED_TRACE(z.tz);
        TimeZone tz(z.tz);
        TIME_ZONE_INFORMATION tzi;
        DWORD id = GetTimeZoneInformation(&tzi);
        time_t now = time(nullptr);
        struct tm tm;
        localtime_r(&now, &tm);
        // The answer depends on the season in which the test runs, so the C library decides which
        // id is expected.
        EXPECT_EQ(id, tm.tm_isdst > 0 ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD);
        EXPECT_EQ(tzi.Bias, z.bias);
        EXPECT_EQ(tzi.StandardBias, 0);
        EXPECT_EQ(tzi.DaylightBias, z.daylightBias);
        EXPECT_EQ(tzi.DaylightDate.wMonth, z.dstMonth);
        EXPECT_EQ(tzi.DaylightDate.wDay, z.dstWeek);
        EXPECT_EQ(tzi.DaylightDate.wDayOfWeek, 0);
        EXPECT_EQ(tzi.DaylightDate.wHour, z.dstHour);
        EXPECT_EQ(tzi.StandardDate.wMonth, z.stdMonth);
        EXPECT_EQ(tzi.StandardDate.wDay, z.stdWeek);
        EXPECT_EQ(tzi.StandardDate.wHour, z.stdHour);
        EXPECT_EQ(tzi.StandardDate.wYear, 0);
        // UTC = local + bias, with the bias in force now.
        LONG biasNow = tzi.Bias + (id == TIME_ZONE_ID_DAYLIGHT ? tzi.DaylightBias : 0);
        EXPECT_EQ(-biasNow * 60, tm.tm_gmtoff);
    }
    TimeZone utc("UTC0");
    TIME_ZONE_INFORMATION tzi;
    EXPECT_EQ(GetTimeZoneInformation(&tzi), TIME_ZONE_ID_UNKNOWN);
    EXPECT_EQ(tzi.Bias, 0);
    EXPECT_EQ(tzi.DaylightDate.wMonth, 0);
    EXPECT_EQ(std::u16string(tzi.StandardName), u"UTC");
    EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
}

// The zone-dependent calls on several threads at once (the device links
// stamp records on their own threads) while the zone changes under the
// zone lock: each conversion sees one zone or the other, whole. Run under
// ThreadSanitizer this also shows that no conversion reads the zone while
// another thread's re-reading rewrites it.
TEST(Time, LocalTimeOnManyThreadsWhileTheZoneChanges) {
    // Gives the offset from UTC in minutes. One UTC reading feeds both sides, so no clock movement
    // gets into the difference.
    auto offsetNow = [] {
        FILETIME utc, local;
        GetSystemTimeAsFileTime(&utc);
        EXPECT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        return LONGLONG(Ticks(local) - Ticks(utc)) / 10000000 / 60;
    };
    const char* zones[] = {kSydney, kBerlin};
    LONGLONG offsets[2];
    for (int z = 0; z < 2; ++z) {
        TimeZone tz(zones[z]);
        offsets[z] = offsetNow();
    }
    TimeZone restore(kSydney);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0}, rounds{0};
    auto work = [&] {
        while (!stop) {
            SYSTEMTIME st;
            GetLocalTime(&st);
            LONGLONG offset = offsetNow();
            // A conversion that mixed the two zones could give an offset that is neither of them;
            // the year catches a structure that was not filled in.
            if ((offset != offsets[0] && offset != offsets[1]) || st.wYear < 2000) ++wrong;
            ++rounds;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back(work);
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard<std::mutex> zone(qx::TimeZoneLock());
            setenv("TZ", zones[i % 2], 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    stop = true;
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
    // Without a finished round, wrong == 0 would prove nothing.
    EXPECT_GT(rounds, 0);
}

} // namespace
