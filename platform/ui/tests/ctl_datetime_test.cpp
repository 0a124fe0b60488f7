/*
 * Drives the date-time picker and month calendar classes with window messages, injected keys and
 * mouse clicks, then compares what the control shows, stores and reports. A test makes a parent
 * window, creates a control in it and sets a known start time; where notifications matter,
 * recording starts only after that, so the lists hold just what the simulated user caused. Times
 * are compared as fixed-width strings, which makes a failed check readable and lets a test cut out
 * the date alone.
 */
#include "ctl_test_support.h"

using namespace ctltest;

namespace {

// Nothing is validated, so a test can build an impossible date on purpose, such as Make(2023, 2,
// 29). The day of the week stays 0 whatever the date.
SYSTEMTIME Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    SYSTEMTIME st{};
    st.wYear = (WORD)y;
    st.wMonth = (WORD)mo;
    st.wDay = (WORD)d;
    st.wHour = (WORD)h;
    st.wMinute = (WORD)mi;
    st.wSecond = (WORD)s;
    return st;
}

HWND MakePicker(HWND parent, DWORD style, int id = 100, RECT r = {10, 10, 210, 31}) {
    return MakeControl(parent, DATETIMEPICK_CLASS, WS_TABSTOP | style, r, id);
}

// The message's result is dropped, so this cannot tell GDT_NONE from a valid date. Tests that care
// about the check box send DTM_GETSYSTEMTIME themselves.
SYSTEMTIME Get(HWND dtp) {
    SYSTEMTIME st{};
    SendMessageW(dtp, DTM_GETSYSTEMTIME, 0, (LPARAM)&st);
    return st;
}

// Weekday and milliseconds are left out, so comparisons ignore them. Zero padding keeps the date
// in the first 10 characters, which substr(0, 10) relies on.
std::string Str(const SYSTEMTIME& st) {
    char buf[64];
    snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour,
             st.wMinute, st.wSecond);
    return buf;
}

// The values the parent was told with DTN_DATETIMECHANGE.
struct Changes {
    std::vector<std::string> values;
    std::vector<DWORD> flags;
    // The callback captures this, so the object has to stay in place for as long as notifications
    // can arrive.
    void Record() {
        RecordNotify([this](const NMHDR* h) -> std::optional<LRESULT> {
            if (h->code == DTN_DATETIMECHANGE) {
                auto* c = (const NMDATETIMECHANGE*)h;
                values.push_back(Str(c->st));
                flags.push_back(c->dwFlags);
            }
            return std::nullopt;
        });
    }
};

} // namespace

TEST(DateTimePicker, ShowsTheTimeInTheStylesFormats) {
    HWND top = MakeParent();
    SYSTEMTIME st = Make(2024, 3, 5, 14, 5, 9);
    struct Case {
        DWORD style;
        const char16_t* text;
    } cases[] = {
        {DTS_SHORTDATEFORMAT, u"3/5/2024"},
        {DTS_LONGDATEFORMAT, u"Tuesday, March 5, 2024"},
        {DTS_TIMEFORMAT, u"2:05:09 PM"},
    };
    int id = 100;
    for (auto& c : cases) {
        HWND d = MakePicker(top, c.style, ++id);
        ASSERT_TRUE(SendMessageW(d, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st));
        EXPECT_EQ(WindowText(d), c.text);
        // The style limits only the display: a picker that shows just the date still returns
        // 14:05:09.
        EXPECT_EQ(Str(Get(d)), "2024-03-05 14:05:09");
    }
    HWND d = MakePicker(top, 0, ++id);
    SendMessageW(d, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    // Quoted parts are literal, and a doubled quote inside one stands for a single apostrophe. MM
    // is the month and mm the minute.
    SendMessageW(d, DTM_SETFORMATW, 0, (LPARAM)u"dd'.'MM'.'yy HH:mm 'o''clock'");
    EXPECT_EQ(WindowText(d), u"05.03.24 14:05 o'clock");
    // Nonsense and "no date" without the check box are refused.
    SYSTEMTIME bad = Make(2023, 2, 29);
    // 2023 is not a leap year, so February 29 does not exist.
    EXPECT_FALSE(SendMessageW(d, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&bad));
    EXPECT_FALSE(SendMessageW(d, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    // bad now serves as the output buffer. GDT_VALID shows that neither refused call took the date
    // away.
    EXPECT_EQ(SendMessageW(d, DTM_GETSYSTEMTIME, 0, (LPARAM)&bad), GDT_VALID);
}

TEST(DateTimePicker, KeysEditTheSelectedField) {
    HWND top = MakeParent();
    HWND t = MakePicker(top, DTS_TIMEFORMAT);
    SYSTEMTIME st = Make(2024, 1, 31, 23, 0, 9);
    SendMessageW(t, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    Changes changes;
    changes.Record();
    SetFocus(t);   // the hour is selected
    Tap(VK_UP);    // 23 -> 0, same day
    Tap(VK_RIGHT); // minutes
    Tap(VK_DOWN);  // 0 -> 59
    // Each digit notifies: 4 replaces 59 and gives 00:04:09, then 5 makes the minutes 45.
    Type(u"45");   // typed over
    Tap(VK_RIGHT); // seconds
    Type(u"7");
    // Hour 0 is shown as 12 AM in the 12-hour format.
    EXPECT_EQ(WindowText(t), u"12:45:07 AM");
    EXPECT_EQ(changes.values,
              (std::vector<std::string>{"2024-01-31 00:00:09", "2024-01-31 00:59:09", "2024-01-31 00:04:09",
                                        "2024-01-31 00:45:09", "2024-01-31 00:45:07"}));
    // A month step keeps the day inside the new month.
    HWND d = MakePicker(top, DTS_SHORTDATEFORMAT, 101, {10, 40, 210, 61});
    SendMessageW(d, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    SetFocus(d);
    Tap(VK_UP); // the month field comes first in M/d/yyyy
    // January 31 plus one month would be February 31, so the day drops to 29, the last one in leap
    // year 2024.
    EXPECT_EQ(Str(Get(d)).substr(0, 10), "2024-02-29");
    // End takes the selected field to its highest value, here December.
    Tap(VK_END);
    EXPECT_EQ(Get(d).wMonth, 12);
    // A range holds what the user can reach.
    SYSTEMTIME range[2] = {Make(2024, 1, 1), Make(2024, 12, 31, 23, 59, 59)};
    SendMessageW(d, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, (LPARAM)range);
    Tap(VK_RIGHT);
    Tap(VK_RIGHT); // the year
    Tap(VK_UP);
    // The year step would give 2025-12-29, past the maximum, so year and month must both stay as
    // they were.
    EXPECT_EQ(Get(d).wYear, 2024);
    EXPECT_EQ(Get(d).wMonth, 12);
}

TEST(DateTimePicker, TheDroppedCalendarChoosesTheDay) {
    HWND top = MakeParent();
    HWND d = MakePicker(top, DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN);
    SYSTEMTIME st = Make(2024, 3, 15, 10, 30, 0);
    SendMessageW(d, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    Changes changes;
    changes.Record();
    RECT r{};
    GetClientRect(d, &r);
    ClickAt(d, r.right - 5, r.bottom / 2); // the drop button
    HWND cal = (HWND)SendMessageW(d, DTM_GETMONTHCAL, 0, 0);
    ASSERT_TRUE(cal);
    EXPECT_TRUE(IsWindowVisible(cal));
    RECT cr{}, dr{};
    GetWindowRect(cal, &cr);
    GetWindowRect(d, &dr);
    EXPECT_EQ(cr.top, dr.bottom);
    EXPECT_EQ(cr.right, dr.right); // right-aligned
    SYSTEMTIME shown{};
    SendMessageW(cal, MCM_GETCURSEL, 0, (LPARAM)&shown);
    EXPECT_EQ(shown.wDay, 15);
    // Find the cell of March 20 through the keyboard's own moves, then choose it with Enter.
    for (int i = 0; i < 5; ++i)
        Tap(VK_RIGHT);
    Tap(VK_RETURN);
    EXPECT_FALSE(SendMessageW(d, DTM_GETMONTHCAL, 0, 0));
    // The calendar chooses only a day, so the time 10:30 has to survive.
    EXPECT_EQ(Str(Get(d)), "2024-03-20 10:30:00");
    // Five arrow moves inside the calendar add nothing here; only Enter reports a change.
    EXPECT_EQ(changes.values, std::vector<std::string>{"2024-03-20 10:30:00"});
    // The order matters: the parent hears of the new date before it hears that the calendar
    // closed.
    EXPECT_EQ(NotifyCodes(d),
              (std::vector<UINT>{NM_SETFOCUS, DTN_DROPDOWN, DTN_DATETIMECHANGE, DTN_CLOSEUP}));
    // A click elsewhere cancels.
    Tap(VK_F4);
    cal = (HWND)SendMessageW(d, DTM_GETMONTHCAL, 0, 0);
    ASSERT_TRUE(cal);
    ClickAt(top, 300, 250);
    EXPECT_FALSE(SendMessageW(d, DTM_GETMONTHCAL, 0, 0));
    EXPECT_EQ(changes.values.size(), 1u);
}

TEST(DateTimePicker, CheckBoxAndSpinArrows) {
    HWND top = MakeParent();
    HWND d = MakePicker(top, DTS_SHOWNONE | DTS_UPDOWN);
    SYSTEMTIME st = Make(2024, 5, 1);
    SendMessageW(d, DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)&st);
    Changes changes;
    changes.Record();
    RECT r{};
    GetClientRect(d, &r);
    ClickAt(d, 8, r.bottom / 2); // the check box
    EXPECT_EQ(SendMessageW(d, DTM_GETSYSTEMTIME, 0, (LPARAM)&st), GDT_NONE);
    ClickAt(d, 8, r.bottom / 2);
    EXPECT_EQ(SendMessageW(d, DTM_GETSYSTEMTIME, 0, (LPARAM)&st), GDT_VALID);
    // Clearing and setting the box notify once each, and the flag tells the parent which of the
    // two it was.
    EXPECT_EQ(changes.flags, (std::vector<DWORD>{GDT_NONE, GDT_VALID}));
    ClickAt(d, r.right - 4, 3); // the upper spin arrow steps the month
    EXPECT_EQ(Get(d).wMonth, 6);
    ClickAt(d, r.right - 4, r.bottom - 3);
    ClickAt(d, r.right - 4, r.bottom - 3);
    // Two steps down from June: 6 - 2 = 4.
    EXPECT_EQ(Get(d).wMonth, 4);
    // Accepted here because of DTS_SHOWNONE; the same message is refused for a picker without that
    // style.
    EXPECT_TRUE(SendMessageW(d, DTM_SETSYSTEMTIME, GDT_NONE, 0));
    EXPECT_EQ(SendMessageW(d, DTM_GETSYSTEMTIME, 0, (LPARAM)&st), GDT_NONE);
}

TEST(MonthCalendar, ClicksAndKeysChooseDays) {
    HWND top = MakeParent();
    HWND cal = MakeControl(top, MONTHCAL_CLASS, 0, {10, 10, 210, 200});
    SYSTEMTIME st = Make(2024, 2, 28);
    ASSERT_TRUE(SendMessageW(cal, MCM_SETCURSEL, 0, (LPARAM)&st));
    std::vector<std::string> selected;
    RecordNotify([&](const NMHDR* h) -> std::optional<LRESULT> {
        if (h->code == MCN_SELECT) selected.push_back(Str(((const NMSELCHANGE*)h)->stSelStart).substr(0, 10));
        return std::nullopt;
    });
    SetFocus(cal);
    Tap(VK_DOWN); // a week on, into March
    SendMessageW(cal, MCM_GETCURSEL, 0, (LPARAM)&st);
    // February 2024 has 29 days, so 28 + 7 runs one day to the 29th and six more to March 6.
    EXPECT_EQ(Str(st).substr(0, 10), "2024-03-06");
    // Make left the weekday at 0, so 3 (Wednesday) must come from the control.
    EXPECT_EQ(st.wDayOfWeek, 3);
    Tap(VK_RETURN);
    // The "Today" line at the bottom chooses today.
    RECT need{};
    SendMessageW(cal, MCM_GETMINREQRECT, 0, (LPARAM)&need);
    EXPECT_GT(need.right, 100);
    SYSTEMTIME today{};
    SendMessageW(cal, MCM_GETTODAY, 0, (LPARAM)&today);
    // The minimum rectangle ends with the "Today" line, so a point 8 pixels above its bottom falls
    // in that line.
    ClickAt(cal, 20, need.bottom - 8);
    // The Down key and Enter together yield a single MCN_SELECT for March 6.
    EXPECT_EQ(selected, (std::vector<std::string>{"2024-03-06", Str(today).substr(0, 10)}));
    SYSTEMTIME feb30 = Make(2024, 2, 30);
    EXPECT_FALSE(SendMessageW(cal, MCM_SETCURSEL, 0, (LPARAM)&feb30));
}
