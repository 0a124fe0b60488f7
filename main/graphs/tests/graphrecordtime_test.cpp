// Record stamps as local times on days the clock changes: the conversion
// looks the time zone up once an hour (or a minute where the clock changes
// within the hour), and must give what converting each stamp on its own
// gives.
#include "graph_family_records.h"
#include "graph_test_host.h"
#include "graphtrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace graphrecordtime_test {
namespace {

class Zone {
public:
    explicit Zone(const char* tz) : old_(getenv("TZ") ? getenv("TZ") : "") {
        setenv("TZ", tz, 1);
        tzset();
    }
    ~Zone() {
        setenv("TZ", old_.c_str(), 1);
        tzset();
    }

private:
    std::string old_;
};

_STRACE Stamped(int year, int month, int day, int hour, int minute, int second) {
    _STRACE r{};
    graphrecords::StampAt(r, year, month, day, hour, minute, second);
    return r;
}

// Whether t shows the fields in the zone (the local time exists and is t).
bool Shows(__time64_t t, int year, int month, int day, int hour, int minute, int second) {
    const time_t tt = (time_t)t;
    tm local{};
    localtime_r(&tt, &local);
    return local.tm_year + 1900 == year && local.tm_mon + 1 == month && local.tm_mday == day &&
           local.tm_hour == hour && local.tm_min == minute && local.tm_sec == second;
}

TEST(GraphRecordTime, DaysTheClockChangesOnConvertAsEachStampOnItsOwn) {
    const struct {
        const char* zone;
        int year, month, day;
        int changeHour; // the local hour the clock changes in
        bool skips;     // forward: some local times do not occur
    } days[] = {
        {"Europe/Paris", 2026, 3, 29, 2, true},        {"Europe/Paris", 2026, 10, 25, 2, false},
        {"Europe/Paris", 2026, 6, 1, 12, false},       {"Australia/Lord_Howe", 2026, 10, 4, 2, true},
        {"Australia/Lord_Howe", 2026, 4, 5, 1, false}, {"America/St_Johns", 2026, 11, 1, 1, false},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(std::string(d.zone) + " " + std::to_string(d.month) + "/" + std::to_string(d.day));
        Zone zone(d.zone);
        int checked = 0, missing = 0;
        for (int s = 0; s < 86400; ++s) {
            const int hour = s / 3600, minute = s / 60 % 60, second = s % 60;
            // Every second near the change, else every 7th.
            if ((hour < d.changeHour - 1 || hour > d.changeHour + 1) && s % 7 != 0) continue;
            const __time64_t got =
                GraphRecordTime(Stamped(d.year, d.month, d.day, hour, minute, second)).GetTime();
            const __time64_t alone = CTime(d.year, d.month, d.day, hour, minute, second, -1).GetTime();
            if (Shows(alone, d.year, d.month, d.day, hour, minute, second)) {
                // A time the clock shows (once or twice): one of its instants.
                EXPECT_TRUE(Shows(got, d.year, d.month, d.day, hour, minute, second))
                    << hour << ":" << minute << ":" << second << " gave " << got << ", alone " << alone;
                ++checked;
            } else {
                // A time the clock skips: near what converting it alone gives.
                EXPECT_LE(std::llabs(got - alone), 3600) << hour << ":" << minute << ":" << second;
                ++missing;
            }
        }
        EXPECT_GT(checked, 10000);
        EXPECT_EQ(missing > 0, d.skips);
    }
    // The conversions kept for the last hour looked up were of another
    // zone: leave none of them to the tests after this one.
    GraphRecordTime(Stamped(2001, 1, 1, 0, 0, 0));
}

} // namespace
} // namespace graphrecordtime_test
