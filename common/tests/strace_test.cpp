/*
 * Checks how a SYSTEMTIME is packed into the two words of a TRACE_TIME and read back, which packed
 * times pass as valid, and how device ids are compared and changed. Validity is tested on times
 * that went through the packing, so the cases also rely on bad values surviving it.
 */
#include "strace.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Nothing is range-checked, so a case may hold month 13 or hour 24. The weekday stays 0.
SYSTEMTIME Time(int y, int mo, int d, int h, int mi, int s, int ms) {
    SYSTEMTIME st{};
    st.wYear = WORD(y);
    st.wMonth = WORD(mo);
    st.wDay = WORD(d);
    st.wHour = WORD(h);
    st.wMinute = WORD(mi);
    st.wSecond = WORD(s);
    st.wMilliseconds = WORD(ms);
    return st;
}

TEST(TraceRecordTest, PackedTimeBitsAndRoundTrip) {
    TRACE_TIME t;
    t.dw[0] = 0;
    t.dw[1] = 0xABCD0000u; // not part of the time
    PackTraceTime(&t, Time(2023, 11, 30, 23, 59, 58, 999));
    // Word 0 holds the year in bits 0 to 11, the month from bit 12, the day from 16, the hour from
    // 21 and the minute from 26.
    EXPECT_EQ(t.dw[0], 2023u | (11u << 12) | (30u << 16) | (23u << 21) | (59u << 26));
    // Word 1 holds the second in bits 0 to 5 and the milliseconds in bits 6 to 15; the upper half
    // keeps what it had.
    EXPECT_EQ(t.dw[1], 0xABCD0000u | 58u | (999u << 6));
    SYSTEMTIME st;
    UnpackTraceTime(t, &st);
    EXPECT_EQ(st.wYear, 2023);
    EXPECT_EQ(st.wMonth, 11);
    EXPECT_EQ(st.wDay, 30);
    EXPECT_EQ(st.wHour, 23);
    EXPECT_EQ(st.wMinute, 59);
    EXPECT_EQ(st.wSecond, 58);
    EXPECT_EQ(st.wMilliseconds, 999);

    // The local time is packed with its milliseconds and leaves the upper
    // half of word 1 alone.
    t.dw[1] = 0xFFFF0000u;
    SYSTEMTIME before;
    GetLocalTime(&before);
    PackLocalTime(&t);
    EXPECT_EQ(t.dw[1] & 0xFFFF0000u, 0xFFFF0000u);
    EXPECT_TRUE(IsTraceTimeValid(t));
    UnpackTraceTime(t, &st);
    // Only the year is compared, and with GE, because the clock runs on between the two readings.
    EXPECT_GE(st.wYear, before.wYear);
}

TEST(TraceRecordTest, TimeValidity) {
    struct Case {
        SYSTEMTIME st;
        bool valid;
    } cases[] = {
        {Time(1602, 1, 1, 0, 0, 0, 0), true},     {Time(1601, 12, 31, 0, 0, 0, 0), false},
        {Time(2000, 2, 29, 0, 0, 0, 0), true},    {Time(1900, 2, 29, 0, 0, 0, 0), false},
        {Time(2024, 2, 29, 0, 0, 0, 0), true},    {Time(2023, 2, 29, 0, 0, 0, 0), false},
        {Time(2023, 4, 31, 0, 0, 0, 0), false},   {Time(2023, 4, 0, 0, 0, 0, 0), true}, // day 0 passes
        {Time(2023, 0, 1, 0, 0, 0, 0), false},    {Time(2023, 13, 1, 0, 0, 0, 0), false},
        {Time(2023, 1, 1, 24, 0, 0, 0), false},   {Time(2023, 1, 1, 23, 60, 0, 0), false},
        {Time(2023, 1, 1, 23, 59, 60, 0), false}, {Time(2023, 1, 1, 23, 59, 59, 1000), false},
    };
    for (const Case& c : cases) {
        TRACE_TIME t{};
        // The bad values still fit their bit fields, such as 1000 in ten bits or 60 in six, so
        // they reach the check unchanged.
        PackTraceTime(&t, c.st);
        EXPECT_EQ(bool(IsTraceTimeValid(t)), c.valid)
            << c.st.wYear << "-" << c.st.wMonth << "-" << c.st.wDay << " " << c.st.wHour << ":"
            << c.st.wMinute << ":" << c.st.wSecond << "." << c.st.wMilliseconds;
    }
    TRACE_TIME none;
    // All ones put 15 in the month bits, so this mark cannot be mistaken for a valid time.
    none.dw[0] = none.dw[1] = 0xFFFFFFFFu;
    EXPECT_TRUE(IsNoTraceTime(none));
    EXPECT_FALSE(IsTraceTimeValid(none));
}

TEST(TraceRecordTest, DeviceIds) {
    EXPECT_TRUE(IsSameDevice(0x01020304u, 0x01FF0304u)); // byte 2 differs only
    EXPECT_FALSE(IsSameDevice(0x01020304u, 0x02020304u));
    EXPECT_FALSE(IsSameDevice(0x01020304u, 0x01020305u));
    EXPECT_FALSE(IsSameDevice(0x01020304u, 0x01020404u));
    // The whole low byte is replaced: 0x11 gives way to 0x02.
    EXPECT_EQ(SetDeviceDllIndex(0x01000311u, 2), 0x01000302u);
    EXPECT_EQ(DeviceIdByte(0x04030201u, 0), 1);
    EXPECT_EQ(DeviceIdByte(0x04030201u, 3), 4);
}

} // namespace
