/*
 * Turns times and time spans into text and calendar fields, and builds times from such fields.
 * Calendar output of a CTime first passes a range check and a conversion to a struct tm, local or
 * UTC; a time outside the range yields a null pointer, which becomes an empty string or a marker
 * value. FormatTm walks the format and hands each % field to Field, which may call FormatTm again
 * for composite fields. CTimeSpan has its own smaller formatter, which shares only the helpers for
 * digits and string-table formats.
 */
#include "mfc/ctime.h"
#include "win/time.h"
#include "win/time_zone.h"

#include <string>

namespace {

// The span the MSVC run-time converts: 1970-01-01 to 3000-12-31 23:59:59 UTC.
constexpr __time64_t kLastTime = 32535215999LL;

// The lower bound also rejects -1, the value the constructors leave for an unusable time.
bool Convertible(__time64_t t) {
    return t >= 0 && t <= kLastTime;
}

const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Stops at the terminator or after n characters, so n = 3 turns "Tuesday" into "Tue". The cast
// through unsigned char keeps bytes above 127 from being sign-extended into wrong UTF-16 units.
void Append(std::u16string& out, const char* s, size_t n = std::string::npos) {
    for (size_t i = 0; s[i] && i < n; ++i)
        out += (char16_t)(unsigned char)s[i];
}

// The width is a minimum and never cuts digits. The sign goes in front after padding, so -5 with
// width 2 gives "-05", and trim gives "-5".
void Number(std::u16string& out, long long v, int width, bool trim) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (!trim)
        while ((int)digits.size() < width)
            digits.insert(digits.begin(), '0');
    if (v < 0) out += u'-';
    Append(out, digits.c_str());
}

// Week of the year (00-53) with weeks starting on firstDay (0 Sunday, 1 Monday).
int WeekOfYear(const struct tm& tm, int firstDay) {
    // Days since the latest firstDay. When January 1 is a Sunday, tm_yday is 0: for firstDay 0
    // this is 0 and the week is 7 / 7 = 1; for firstDay 1 it is 6 and the week is 1 / 7 = 0.
    int wday = (tm.tm_wday + 7 - firstDay) % 7;
    return (tm.tm_yday + 7 - wday) / 7;
}

// Declared ahead because Field and FormatTm call each other.
void FormatTm(std::u16string& out, const char16_t* f, const struct tm& tm);

void Field(std::u16string& out, char16_t c, bool alt, const struct tm& tm) {
    // Midnight and noon both show as 12, while 13 becomes 1.
    int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    switch (c) {
    case u'a':
        Append(out, kDays[tm.tm_wday], 3);
        break;
    case u'A':
        Append(out, kDays[tm.tm_wday]);
        break;
    case u'b':
        Append(out, kMonths[tm.tm_mon], 3);
        break;
    case u'B':
        Append(out, kMonths[tm.tm_mon]);
        break;
    case u'c':
        // The long form reaches the long date through %#x. The recursion ends there, since the
        // formats for %x hold only plain fields.
        FormatTm(out, alt ? u"%#x, %H:%M:%S" : u"%m/%d/%y %H:%M:%S", tm);
        break;
    case u'x':
        FormatTm(out, alt ? u"%A, %B %#d, %Y" : u"%m/%d/%y", tm);
        break;
    case u'X':
        FormatTm(out, u"%H:%M:%S", tm);
        break;
    case u'd':
        Number(out, tm.tm_mday, 2, alt);
        break;
    case u'H':
        Number(out, tm.tm_hour, 2, alt);
        break;
    case u'I':
        Number(out, hour12, 2, alt);
        break;
    case u'j':
        Number(out, tm.tm_yday + 1, 3, alt);
        break;
    case u'm':
        Number(out, tm.tm_mon + 1, 2, alt);
        break;
    case u'M':
        Number(out, tm.tm_min, 2, alt);
        break;
    case u'S':
        Number(out, tm.tm_sec, 2, alt);
        break;
    case u'p':
        Append(out, tm.tm_hour < 12 ? "AM" : "PM");
        break;
    case u'U':
        Number(out, WeekOfYear(tm, 0), 2, alt);
        break;
    case u'W':
        Number(out, WeekOfYear(tm, 1), 2, alt);
        break;
    case u'w':
        Number(out, tm.tm_wday, 1, alt);
        break;
    case u'y':
        Number(out, (tm.tm_year + 1900) % 100, 2, alt);
        break;
    case u'Y':
        Number(out, tm.tm_year + 1900, 4, alt);
        break;
    case u'z': {
        // Seconds east of UTC. The sign is written first and the rest works on the magnitude:
        // -12600 gives "-", then 03 and 30, so "-0330". Zeros stay even with '#'.
        long off = tm.tm_gmtoff;
        out += off < 0 ? u'-' : u'+';
        if (off < 0) off = -off;
        Number(out, off / 3600, 2, false);
        Number(out, off / 60 % 60, 2, false);
        break;
    }
    case u'Z':
        if (tm.tm_zone) Append(out, tm.tm_zone);
        break;
    case u'%':
        out += u'%';
        break;
    // An unknown field is written back as it stood, including its '#'.
    default:
        out += u'%';
        if (alt) out += u'#';
        out += c;
    }
}

void FormatTm(std::u16string& out, const char16_t* f, const struct tm& tm) {
    for (; *f; ++f) {
        // A % at the very end has no field letter and is copied as text.
        if (*f != u'%' || !f[1]) {
            out += *f;
            continue;
        }
        ++f;
        // '#' is a flag only when a character follows. For a format ending in "%#", it goes to
        // Field as the letter itself, so the loop doesn't step past the terminator.
        bool alt = *f == u'#' && f[1];
        if (alt) ++f;
        Field(out, *f, alt, tm);
    }
}

CString Formatted(const struct tm* tm, LPCTSTR format) {
    // A null tm is how GetLocalTm and GetGmtTm report a time without fields, so that case ends
    // here as an empty string.
    if (!tm || !format) return CString();
    std::u16string out;
    FormatTm(out, format, *tm);
    return CString(out.c_str());
}

// A missing string gives an empty format, which the callers turn into an empty result.
CString LoadFormat(UINT id) {
    CString format;
    if (!format.LoadString(id)) return CString();
    return format;
}

} // namespace

// ---- CTimeSpan ----------------------------------------------------------------

CString CTimeSpan::Format(LPCTSTR pFormat) const {
    if (!pFormat) return CString();
    std::u16string out;
    // Each field is the remainder after the larger units: 93784 seconds with "%D %H:%M:%S" gives
    // "1 02:03:04". There is no '#' flag here.
    for (const char16_t* f = pFormat; *f; ++f) {
        if (*f != u'%' || !f[1]) {
            out += *f;
            continue;
        }
        switch (*++f) {
        case u'D':
            Number(out, GetDays(), 1, false);
            break;
        case u'H':
            Number(out, GetHours(), 2, false);
            break;
        case u'M':
            Number(out, GetMinutes(), 2, false);
            break;
        case u'S':
            Number(out, GetSeconds(), 2, false);
            break;
        case u'%':
            out += u'%';
            break;
        default:
            out += u'%';
            out += *f;
        }
    }
    return CString(out.c_str());
}

CString CTimeSpan::Format(UINT nID) const {
    CString format = LoadFormat(nID);
    return format.IsEmpty() ? CString() : Format(format.GetString());
}

// ---- CTime -----------------------------------------------------------------------

CTime WINAPI CTime::GetCurrentTime() noexcept {
    return CTime(::time(nullptr));
}

// Starts at -1, so every early exit leaves the invalid marker. The day is checked only against 31,
// not against the length of the month.
CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) : m_time(-1) {
    if (nYear < 1900 || nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || nHour < 0 || nHour > 23 ||
        nMin < 0 || nMin > 59 || nSec < 0 || nSec > 59)
        return;
    struct tm tm = {};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMonth - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    tm.tm_isdst = nDST;
    time_t t = qx::MakeLocalTime(&tm);
    // Valid fields can still miss the span: the year 1950 passes the checks above but lies before
    // 1970, so m_time stays -1.
    if (Convertible(t)) m_time = t;
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST) {}

CTime::CTime(const FILETIME& ft, int nDST) : m_time(-1) {
    FILETIME local;
    SYSTEMTIME st;
    // If either conversion fails, m_time keeps -1. The assignment also takes over -1 when the
    // field constructor rejects the result.
    if (FileTimeToLocalFileTime(&ft, &local) && FileTimeToSystemTime(&local, &st)) *this = CTime(st, nDST);
}

struct tm* CTime::GetGmtTm(struct tm* ptm) const {
    // Rejecting out-of-range times here protects FormatTm, which indexes the name tables with
    // these fields.
    if (!ptm || !Convertible(m_time)) return nullptr;
    time_t t = m_time;
    return gmtime_r(&t, ptm);
}

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    if (!ptm || !Convertible(m_time)) return nullptr;
    *ptm = qx::LocalTimeOf(m_time);
    return ptm;
}

bool CTime::GetAsSystemTime(SYSTEMTIME& st) const {
    struct tm tm;
    // On failure st is left untouched.
    if (!GetLocalTm(&tm)) return false;
    st.wYear = (WORD)(tm.tm_year + 1900);
    st.wMonth = (WORD)(tm.tm_mon + 1);
    st.wDayOfWeek = (WORD)tm.tm_wday;
    st.wDay = (WORD)tm.tm_mday;
    st.wHour = (WORD)tm.tm_hour;
    st.wMinute = (WORD)tm.tm_min;
    st.wSecond = (WORD)tm.tm_sec;
    st.wMilliseconds = 0;
    return true;
}

int CTime::GetYear() const {
    struct tm tm;
    // The conditional runs GetLocalTm before tm is read, so the uninitialised struct is never used
    // when the conversion fails.
    return GetLocalTm(&tm) ? tm.tm_year + 1900 : 0;
}

int CTime::GetMonth() const {
    struct tm tm;
    return GetLocalTm(&tm) ? tm.tm_mon + 1 : 0;
}

int CTime::GetDay() const {
    struct tm tm;
    return GetLocalTm(&tm) ? tm.tm_mday : 0;
}

int CTime::GetHour() const {
    struct tm tm;
    // Failure is -1 rather than 0 here, because 0 is a real hour.
    return GetLocalTm(&tm) ? tm.tm_hour : -1;
}

int CTime::GetMinute() const {
    struct tm tm;
    return GetLocalTm(&tm) ? tm.tm_min : -1;
}

int CTime::GetSecond() const {
    struct tm tm;
    return GetLocalTm(&tm) ? tm.tm_sec : -1;
}

int CTime::GetDayOfWeek() const {
    struct tm tm;
    // tm_wday counts from 0 for Sunday; adding 1 leaves 0 free to mean failure.
    return GetLocalTm(&tm) ? tm.tm_wday + 1 : 0;
}

CString CTime::Format(LPCTSTR pszFormat) const {
    struct tm tm;
    // The result points at the local tm or is null, and Formatted handles both.
    return Formatted(GetLocalTm(&tm), pszFormat);
}

CString CTime::FormatGmt(LPCTSTR pszFormat) const {
    struct tm tm;
    return Formatted(GetGmtTm(&tm), pszFormat);
}

CString CTime::Format(UINT nFormatID) const {
    CString format = LoadFormat(nFormatID);
    return format.IsEmpty() ? CString() : Format(format.GetString());
}

CString CTime::FormatGmt(UINT nFormatID) const {
    CString format = LoadFormat(nFormatID);
    return format.IsEmpty() ? CString() : FormatGmt(format.GetString());
}
