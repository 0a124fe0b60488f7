/*
 * Turns the body of a PPP trace record into rows of time, direction and text, and writes those
 * rows as CSV. DecodePppTrace checks the head of the body, puts the ring of stored events back
 * into time order and fills each row through PppTraceTimeText and SignalText. WritePppTraceCsv
 * decodes the body itself, so it needs no earlier call. The functions work on their arguments and
 * share only constant tables.
 */
#include "ppptrace_data.h"

#include "csvline.h"
#include "formatters.h"

#include <algorithm>

namespace {

// The ring of 80 entries of 6 bytes starts at 15 and so ends at 15 + 80 * 6 = 495, where the rate
// block begins.
constexpr size_t kRingAt = 15, kPppTraceEntrySize = 6, kRatesAt = 495;
// One tick is 10 ms: 24 * 3600 * 100 = 8640000.
constexpr DWORD kTicksPerDay = 8640000;
// Both are indexes into kSignals and must follow if its order changes.
constexpr BYTE kPapAcknowledge = 22, kChapSuccess = 26;

// Indexed by the signal byte of an entry, so the order is part of the record format: a text
// inserted in the middle would rename the signals after it.
const char16_t* const kSignals[] = {u"PPPoE running",
                                    u"LCP running",
                                    u"PAP running",
                                    u"CHAP running",
                                    u"IPCP running",
                                    u"PPTP running",
                                    u"PADI",
                                    u"PADO",
                                    u"PADR",
                                    u"PADS",
                                    u"LCP config request",
                                    u"LCP config acknowledge",
                                    u"LCP config not acknowledge",
                                    u"LCP config rejected",
                                    u"LCP termination request",
                                    u"LCP termination acknowledge",
                                    u"LCP code rejected",
                                    u"LCP protocol rejected",
                                    u"LCP echo request",
                                    u"LCP echo reply",
                                    u"LCP disconnect request",
                                    u"PAP authentication request",
                                    u"PAP authentication acknowledge",
                                    u"PAP authentication not acknowledge",
                                    u"CHAP challenge",
                                    u"CHAP response",
                                    u"CHAP success",
                                    u"CHAP failure",
                                    u"IPCP config request",
                                    u"IPCP config acknowledge",
                                    u"IPCP config not acknowledge",
                                    u"IPCP config rejected",
                                    u"IPCP termination request",
                                    u"IPCP termination acknowledge",
                                    u"IPCP code rejected",
                                    u"IPv6CP config request",
                                    u"IPv6CP config acknowledge",
                                    u"IPv6CP config not acknowledge",
                                    u"IPv6CP config rejected",
                                    u"IPv6CP termination request",
                                    u"IPv6CP termination acknowledge",
                                    u"IPv6CP code rejected"};

// The 42 texts cover codes 0 to 41; a higher byte gets the fallback text instead of reading past
// the table.
CString SignalText(BYTE code) {
    return code < std::size(kSignals) ? CString(kSignals[code]) : CString(u"Unknown trace signal");
}

// month must lie in 1 to 12, since it indexes the table unchecked; PppTraceTimeText tests that
// before it calls.
int MonthLength(int month, int year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Two-digit years are 20yy, so every fourth is a leap year.
    return month == 2 && year % 4 == 0 ? 29 : kDays[month - 1];
}

bool HasRates(WORD type) {
    return type == 228 || type == 491 || type == 558;
}

} // namespace

CString PppTraceTimeText(const PppStartTime& start, DWORD elapsedTicks) {
    const DWORD days = elapsedTicks / kTicksPerDay;
    DWORD rest = elapsedTicks % kTicksPerDay;
    // Within a day, so none of these can overflow.
    long minutes = long(start.hour) * 60 + start.minute + long(rest / 6000);
    rest %= 6000;
    // The start has no seconds, so these come from the elapsed time alone: a rest of 1234 gives 12
    // s and 340 ms.
    const int second = int(rest / 100), millisecond = int(rest % 100) * 10;
    // A start of 31.12.99 23:59 plus 6000 ticks makes 1440 minutes. One day is carried, day
    // becomes 32, and the loop below turns that into 01.01.00 with the time back at 00:00.
    long day = start.day + long(days) + minutes / 1440;
    minutes %= 1440;
    int month = start.month, year = start.year;
    // An all-zero start has month 0 and skips the calendar, which leaves the plain day count in
    // day.
    if (month >= 1 && month <= 12 && day >= 1) {
        while (day > MonthLength(month, year)) {
            day -= MonthLength(month, year);
            if (++month > 12) month = 1, year = (year + 1) % 100;
        }
    }
    CString text;
    text.Format(u"%.2ld.%.2d.%.2d  %.2ld:%.2ld:%.2d:%.3d", day, month, year, minutes / 60, minutes % 60,
                second, millisecond);
    return text;
}

PppTrace DecodePppTrace(IpBytes body, WORD wholeType) {
    PppTrace trace;
    const bool rates = HasRates(wholeType);
    if (!rates && wholeType != 142 && wholeType != 280) return trace;
    // A ring index of 80 passes and wraps to slot 0 through the modulo below.
    if (!body.Has(9, 6) || body.Word(13) > kPppTraceEntries) return trace;
    trace.filled = true;
    const DWORD startTick = body.Dword(0);
    PppStartTime start;
    if (body.Has(4, 5)) start = {body.data[4], body.data[5], body.data[6], body.data[7], body.data[8]};
    const WORD logged = body.Word(9), stored = body.Word(11), ring = body.Word(13);
    trace.notice = logged > stored;
    const int count = std::min<int>(stored, kPppTraceEntries);
    const bool rateHeld = rates && body.Has(kRatesAt, 10);
    const WORD rateIndex = body.Word(kRatesAt);
    for (int i = 0; i < count; ++i) {
        // Until the ring is full, its entries lie in order from slot 0. Once it is full, ring is
        // the slot of the oldest one: 78 gives the order 78, 79, 0, 1 and so on up to 77.
        const int index = count < kPppTraceEntries ? i : (ring + i) % kPppTraceEntries;
        const size_t at = kRingAt + kPppTraceEntrySize * size_t(index);
        // In a full ring a missing slot can be followed by held ones, so the loop goes on instead
        // of ending here.
        if (!body.Has(at, kPppTraceEntrySize)) continue;
        PppTraceRow row;
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // it is 32 ticks, or 320 ms.
        row.time = PppTraceTimeText(start, body.Dword(at) - startTick);
        row.tx = body.data[at + 4] == 0;
        row.direction = row.tx ? u"Tx" : u"Rx";
        const BYTE signal = body.data[at + 5];
        row.info = SignalText(signal);
        // rateIndex names a slot of the ring, not a row, so it is compared with index and not with
        // i.
        if (rateHeld && index == rateIndex && (signal == kPapAcknowledge || signal == kChapSuccess)) {
            row.rates = trace.rateColumns = true;
            row.rateUp = FormatScaledU32(body.Dword(kRatesAt + 2), CString(u"kBit/s"), 0, FALSE);
            row.rateDown = FormatScaledU32(body.Dword(kRatesAt + 6), CString(u"kBit/s"), 0, FALSE);
        }
        trace.rows.push_back(row);
    }
    return trace;
}

BOOL WritePppTraceCsv(HANDLE file, IpBytes body, WORD wholeType) {
    const PppTrace trace = DecodePppTrace(body, wholeType);
    // A record that does not decode is no write error; FALSE is kept for failed writes.
    if (!trace.filled) return TRUE;
    if (!WriteIpCsvTitle(file, IDS_PPP_TRACE_TITLE) ||
        !WriteIpCsvColumns(file, {CString(u"Time:"), CString(u"Direction:"), CString(u"Info:")}))
        return FALSE;
    for (const PppTraceRow& row : trace.rows) {
        if (!WriteIpCsvColumns(file, {row.time, row.direction, row.info})) return FALSE;
        // The CSV has no rate columns: the rates follow their event on a line of their own.
        if (row.rates && !WriteCsvLine(3, CString(u"Data rate up:"), row.rateUp, CString(u"Data rate down:"),
                                       row.rateDown, CString(), file, TRUE))
            return FALSE;
    }
    return TRUE;
}
