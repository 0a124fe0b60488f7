// Calendar arithmetic and date/time format pictures for the date and time
// picker and the month calendar.
#include "ui/ctl_datetime.h"

#include <algorithm>

namespace qx::ui::ctl {

namespace {

// Turns calendar dates into a running day count and back, and turns format pictures into text.
// Weekdays and day steps go through DayNumber; AddDays then walks the count back into year, month
// and day, while AddMonths works on a count of months. For text, ParseFormat splits a picture into
// Field pieces once, and FormatTime joins what FieldText gives for each piece. The functions share
// no changing state, so they can be called in any order, but DayNumber expects years from 1601 on,
// the range ValidSystemTime checks.
bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Days since 1601-01-01 (a Monday), for day arithmetic.
long long DayNumber(int y, int m, int d) {
    long long n = 0;
    int y0 = y - 1601;
    // Adds one day for each leap year completed before y. This simple division works because 1601
    // opens a 400-year cycle. For 2000-03-01, y0 is 399, giving 145635 + 99 - 3 + 0 = 145731. The
    // leap day of y itself comes from DaysInMonth in the loop below, which adds 31 + 29 here for
    // 145791.
    n += 365LL * y0 + y0 / 4 - y0 / 100 + y0 / 400;
    for (int i = 1; i < m; ++i)
        n += DaysInMonth(y, i);
    return n + d - 1;
}

// Pads with zeros on the left but never cuts, so 7 with two digits gives "07" and 2024 stays
// whole.
std::u16string Number(int v, int minDigits) {
    std::u16string s = NumberText(v, false, 10);
    while ((int)s.size() < minDigits)
        s.insert(s.begin(), u'0');
    return s;
}

} // namespace

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the table index in bounds; a month outside 1-12 counts as 30 days.
    if (month < 1 || month > 12) return 30;
    return month == 2 && Leap(year) ? 29 : days[month - 1];
}

int DayOfWeek(int year, int month, int day) {
    // The + 1 moves Monday, day 0 of the count, to 1 so that Sunday comes out as 0. For
    // 2000-03-01, 145792 % 7 is 3, a Wednesday.
    return (int)((DayNumber(year, month, day) + 1) % 7); // 1601-01-01 was a Monday
}

bool ValidSystemTime(const SYSTEMTIME& st) {
    // The month is checked before DaysInMonth uses it. wDayOfWeek is not looked at, so a time with
    // a stale weekday still passes.
    return st.wYear >= 1601 && st.wYear <= 30827 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
           st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 &&
           st.wSecond < 60 && st.wMilliseconds < 1000;
}

void FixDayOfWeek(SYSTEMTIME& st) {
    st.wDayOfWeek = (WORD)DayOfWeek(st.wYear, st.wMonth, st.wDay);
}

int CompareTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    // Most significant part first: the first one that differs decides. The weekday is left out as
    // well, so it cannot make equal dates differ.
    const WORD SYSTEMTIME::*order[] = {&SYSTEMTIME::wYear, &SYSTEMTIME::wMonth,  &SYSTEMTIME::wDay,
                                       &SYSTEMTIME::wHour, &SYSTEMTIME::wMinute, &SYSTEMTIME::wSecond};
    for (auto f : order)
        if (a.*f != b.*f) return a.*f < b.*f ? -1 : 1;
    return 0;
}

SYSTEMTIME AddDays(const SYSTEMTIME& st, int days) {
    SYSTEMTIME r = st;
    long long n = DayNumber(st.wYear, st.wMonth, st.wDay) + days;
    int y = 1601;
    while (true) {
        int len = Leap(y) ? 366 : 365;
        if (n < len) break;
        n -= len;
        ++y;
    }
    // A date before 1601 leaves the loop at once with a negative count, and the input comes back
    // unchanged.
    if (n < 0) return st;
    int m = 1;
    // n is now a zero-based day within year y and smaller than the year's length, so m cannot pass
    // 12. For 2024-02-28 plus 2 days, n is 60; taking off 31 and 29 leaves 0 in month 3, which is
    // March 1.
    while (n >= DaysInMonth(y, m)) {
        n -= DaysInMonth(y, m);
        ++m;
    }
    r.wYear = (WORD)y;
    r.wMonth = (WORD)m;
    r.wDay = (WORD)(n + 1);
    FixDayOfWeek(r);
    return r;
}

SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months) {
    SYSTEMTIME r = st;
    // Counting months from zero lets one division carry the year both ways. 2024-01-31 plus 1
    // gives 24289, so year 2024, month 2, and the day drops to 29 below. January 2024 minus 1
    // gives 24287, December 2023.
    int total = st.wYear * 12 + (st.wMonth - 1) + months;
    int y = total / 12, m = total % 12 + 1;
    if (y < 1601 || y > 30827) return st;
    r.wYear = (WORD)y;
    r.wMonth = (WORD)m;
    r.wDay = (WORD)std::min<int>(st.wDay, DaysInMonth(y, m));
    FixDayOfWeek(r);
    return r;
}

const char16_t* MonthName(int month, bool abbreviated) {
    static const char16_t* full[] = {u"January",   u"February", u"March",    u"April",
                                     u"May",       u"June",     u"July",     u"August",
                                     u"September", u"October",  u"November", u"December"};
    static const char16_t* abbr[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                     u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
    // An out-of-range month gets the nearest name (0 gives January, 13 December) instead of
    // reading past the table.
    int i = std::clamp(month, 1, 12) - 1;
    return abbreviated ? abbr[i] : full[i];
}

const char16_t* DayName(int dayOfWeek, bool abbreviated) {
    static const char16_t* full[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                     u"Thursday", u"Friday", u"Saturday"};
    static const char16_t* abbr[] = {u"Sun", u"Mon", u"Tue", u"Wed", u"Thu", u"Fri", u"Sat"};
    int i = std::clamp(dayOfWeek, 0, 6);
    return abbreviated ? abbr[i] : full[i];
}

std::vector<Field> ParseFormat(const std::u16string& p) {
    std::vector<Field> out;
    // Adds to the last field if that is literal already, so neighbouring literal text, quoted or
    // not, ends up in one field: "h 'o''clock'" gives an hour and " o'clock".
    auto literal = [&](char16_t c) {
        if (out.empty() || out.back().kind != FieldKind::Literal) out.push_back(Field{});
        out.back().text.push_back(c);
    };
    size_t i = 0;
    while (i < p.size()) {
        char16_t c = p[i];
        if (c == u'\'') {
            // Quoted text; two quotes stand for one.
            ++i;
            // A picture that ends before the closing quote is accepted, with the rest taken as
            // literal text.
            while (i < p.size()) {
                if (p[i] == u'\'') {
                    if (i + 1 < p.size() && p[i + 1] == u'\'') {
                        literal(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal(p[i++]);
            }
            continue;
        }
        // A run of one letter makes one field and its length is the width. Case matters: M is the
        // month and m the minute, H the 24-hour and h the 12-hour clock.
        size_t n = 1;
        while (i + n < p.size() && p[i + n] == c)
            ++n;
        Field f;
        f.width = (int)n;
        switch (c) {
        case u'y':
            f.kind = FieldKind::Year;
            break;
        case u'M':
            f.kind = FieldKind::Month;
            break;
        case u'd':
            f.kind = n >= 3 ? FieldKind::DayName : FieldKind::Day;
            break;
        case u'h':
            f.kind = FieldKind::Hour12;
            break;
        case u'H':
            f.kind = FieldKind::Hour24;
            break;
        case u'm':
            f.kind = FieldKind::Minute;
            break;
        case u's':
            f.kind = FieldKind::Second;
            break;
        case u't':
            f.kind = FieldKind::AmPm;
            break;
        default:
            for (size_t k = 0; k < n; ++k)
                literal(c);
            i += n;
            continue;
        }
        out.push_back(f);
        i += n;
    }
    return out;
}

std::u16string FieldText(const Field& f, const SYSTEMTIME& st) {
    switch (f.kind) {
    case FieldKind::Literal:
        return f.text;
    case FieldKind::Year:
        // For 2005, "yy" gives "05" and "y" gives "5"; three or more letters give the full year.
        if (f.width <= 2) return Number(st.wYear % 100, f.width == 2 ? 2 : 1);
        return Number(st.wYear, 4);
    case FieldKind::Month:
        if (f.width >= 4) return MonthName(st.wMonth, false);
        if (f.width == 3) return MonthName(st.wMonth, true);
        return Number(st.wMonth, f.width);
    case FieldKind::Day:
        return Number(st.wDay, f.width);
    case FieldKind::DayName:
        // The weekday is worked out from the date, so a wrong wDayOfWeek in st does no harm here.
        return DayName(DayOfWeek(st.wYear, st.wMonth, st.wDay), f.width == 3);
    case FieldKind::Hour12: {
        // Hours 0 and 12 both leave 0, which a 12-hour clock shows as 12.
        int h = st.wHour % 12;
        return Number(h ? h : 12, std::min(f.width, 2));
    }
    case FieldKind::Hour24:
        return Number(st.wHour, std::min(f.width, 2));
    case FieldKind::Minute:
        return Number(st.wMinute, std::min(f.width, 2));
    case FieldKind::Second:
        return Number(st.wSecond, std::min(f.width, 2));
    case FieldKind::AmPm:
        return f.width == 1 ? std::u16string(st.wHour < 12 ? u"A" : u"P")
                            : std::u16string(st.wHour < 12 ? u"AM" : u"PM");
    }
    return {};
}

std::u16string FormatTime(const std::vector<Field>& fields, const SYSTEMTIME& st) {
    std::u16string s;
    for (auto& f : fields)
        s += FieldText(f, st);
    return s;
}

std::u16string DefaultPicture(DWORD style) {
    // These styles span several bits and share some with other styles (DTS_TIMEFORMAT includes the
    // DTS_UPDOWN bit), so all their bits must match. The century format also contains the
    // DTS_LONGDATEFORMAT bit and must be tested before it.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return u"h:mm:ss tt";
    if ((style & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT) return u"M/d/yyyy";
    if (style & DTS_LONGDATEFORMAT) return u"dddd, MMMM d, yyyy";
    return u"M/d/yyyy";
}

UINT MonthCalTargetMessage() {
    // The system returns the same number for the same string, which is how sender and receiver
    // agree on it. It is asked for once and then kept.
    static const UINT msg = RegisterWindowMessageW(u"QxMonthCalTarget");
    return msg;
}

UINT MonthCalCancelMessage() {
    static const UINT msg = RegisterWindowMessageW(u"QxMonthCalCancel");
    return msg;
}

} // namespace qx::ui::ctl
