// Calendar arithmetic and date formats shared by the date and time picker
// (ctl_datetime.cpp) and the month calendar (ctl_monthcal.cpp).
#pragma once
#pragma GCC visibility push(default)

#include "ui/ctl_common.h"

#include <string>
#include <vector>

namespace qx::ui::ctl {

int DaysInMonth(int year, int month);
// 0 = Sunday.
int DayOfWeek(int year, int month, int day);
// A plausible date and time (month 1-12, a day of that month, hours < 24, ...).
bool ValidSystemTime(const SYSTEMTIME& st);
// Sets wDayOfWeek from the date.
void FixDayOfWeek(SYSTEMTIME& st);
// Orders two times by date and time (milliseconds ignored).
int CompareTime(const SYSTEMTIME& a, const SYSTEMTIME& b);
// Moves a date by whole days (across months and years).
SYSTEMTIME AddDays(const SYSTEMTIME& st, int days);
// Moves a date by months, keeping the day within the new month.
SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months);

// English (United States) names, as the layer's one locale.
const char16_t* MonthName(int month, bool abbreviated);
const char16_t* DayName(int dayOfWeek, bool abbreviated);

// One piece of a date/time format picture ("M/d/yyyy", "h:mm:ss tt").
enum class FieldKind { Literal, Year, Month, Day, DayName, Hour12, Hour24, Minute, Second, AmPm };
struct Field {
    FieldKind kind = FieldKind::Literal;
    int width = 1;       // letters in the picture (yy, yyyy, MMM, ...)
    std::u16string text; // literal text
    bool Editable() const { return kind != FieldKind::Literal && kind != FieldKind::DayName; }
};
std::vector<Field> ParseFormat(const std::u16string& picture);
std::u16string FieldText(const Field& f, const SYSTEMTIME& st);
std::u16string FormatTime(const std::vector<Field>& fields, const SYSTEMTIME& st);

// The picture the DTS_* style asks for.
std::u16string DefaultPicture(DWORD style);

// A registered message a date and time picker sends the month calendar it
// drops, naming itself (wParam) as the window to notify.
UINT MonthCalTargetMessage();
// A registered message a dropped month calendar sends that window when a
// click falls outside it (the drop is cancelled).
UINT MonthCalCancelMessage();

} // namespace qx::ui::ctl

#pragma GCC visibility pop
