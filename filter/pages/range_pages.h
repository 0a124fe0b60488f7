// The two pages under "Range": the date/time window and the record-number
// window.
#pragma once

#include "../filter_page.h"

#include <afxcmn.h>

// Date and time window. The record keeps TRACE_TIME values: word 0 the
// year (bits 0-11), month (12-15), day (16-20), hour (21-25) and minute
// (26-31), word 1 the second in bits 0-5 with other data above.
class CFilt_Time : public CFilterActivePage {
public:
    CFilt_Time();

    // The local time a stored value stands for. A value with no day, month
    // or year is first given 1970-01-02 (in the record too); a value that
    // still forms no local time is shown as 1970-01-02 00:00:00.
    static CTime TimeOf(TRACE_TIME& value);
    // Writes the date of `date` and the time of `time` into the value
    // (year, month, day 0, hour 31, minute 63, second 63 when either has
    // no local time), keeping the bits of word 1 above the second.
    static void Put(TRACE_TIME& value, const CTime& date, const CTime& time);

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    DECLARE_MESSAGE_MAP()

private:
    void EnablePickers(BOOL enable);

    CTime m_fromDate, m_fromTime, m_toDate, m_toTime;
};

// Record-number window: the first and last record shown, counted from 1.
class CFilt_FrameNo : public CFilterActivePage {
public:
    CFilt_FrameNo();

    DECLARE_FILTER_PAGE()

protected:
    afx_msg void OnActive();
    DECLARE_MESSAGE_MAP()

private:
    CSpinButtonCtrl m_from, m_to;
};
