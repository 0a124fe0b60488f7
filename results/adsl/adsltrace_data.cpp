/*
 * Turns a stored ADSL event trace into dated, coloured lines for display and into CSV rows.
 * DecodeAdslTrace checks the header, puts the entries into time order and dates each one by its
 * tick distance from the reference in the header; the CSV writer uses the same decoding. A trace
 * may lack a date of its own, so callers pass in an earlier one, which AdslTraceDateBefore can
 * find in the container. Traces of types 36 and 74 also have byte-swapping functions here, which
 * must cover the same multi-byte fields that the decoder reads.
 */
#include "adsltrace_data.h"

#include "csvline.h"
#include "hmp5.h"

#include <ctime>
#include <initializer_list>

namespace {

// The header holds the reference tick at byte 1, five date bytes from 5, then three words: total
// count at 10, stored count at 12 and ring index at 14. An entry is a four-byte tick, a kind byte
// and a code byte.
constexpr size_t kHeaderSize = 16, kEntrySize = 6;
constexpr COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0);

struct CodeText {
    BYTE code;
    LPCWSTR text;
};

// Runs of consecutive codes: the first code, then one text per code.
struct CodeRun {
    BYTE first;
    // The arrays behind these lists live as long as kLineStates because it is a static aggregate
    // initialised with braces. Giving CodeRun a constructor would end that and leave the lists
    // dangling.
    std::initializer_list<LPCWSTR> texts;
};

const CodeText kUserToNet[] = {{3, u"Open"},
                               {4, u"Close"},
                               {5, u"Try ADSL"},
                               {6, u"Try VDSL"},
                               {13, u"Send dying gasp"},
                               {14, u"Orderly shutdown"}};

const CodeText kNetToUser[] = {
    {18, u"Operational mode available"},
    {33, u"Open rejected"},
    {34, u"Open failed response"},
    {36, u"Connection opened"},
    {37, u"Connection closed"},
    {38, u"Close rejected"},
    {40, u"Orderly shutdown executed"},
    {41, u"Orderly shutdown rejected"},
    {48, u"Orderly shutdown ack"},
    {49, u"Orderly shutdown nack"},
    {52, u"Dying gasp sent"},
    {53, u"Dying gasp rejected"},
    {65, u"Signal lost"},
    {66, u"Suicide request"},
    {80, u"Frame lost"},
    {81, u"Margin lost"},
    {82, u"Power lost"},
    {83, u"Cell delineation lost fast"},
    {84, u"Cell delineation lost slow"},
    {185, u"Line rate changed"},
    {239, u"Graph Min/Max reset from user"},
    {240, u"Error counter reset from net side"},
    {241, u"Error counter reset from user"},
    {242, u"SNR margin graph requested"},
    {243, u"Open diagnostic"},
    {244, u"Diagnostic mode fail"},
    {245, u"Diagnostic data available"},
};

// A text's place in its run fixes its code, so an insertion shifts all later codes of that run.
// Code 189 is 176 + 13, "Showtime". The runs must not overlap, since the first match wins, and
// codes between them, such as 151 to 159, are unknown.
const CodeRun kLineStates[] = {
    {0, {u"Modem idle"}},
    {8, {u"Wait for activating", u"Handshake"}},
    {16, {u"Activating"}},
    {32, {u"Showtime"}},
    {128,
     {u"Initializing",
      u"Detecting",
      u"Set password",
      u"Set serial",
      u"Rebooting",
      u"Startup",
      u"Initial (O1)",
      u"Standby (O2)",
      u"Serial no. (O3)",
      u"Ranging (O4)",
      u"Operation (O5)",
      u"Popup, LOS or LOF alarm (O6)",
      u"Emergency Stop state",
      u"SFP detected, but this is not right sfp",
      u"Ploam state: O1.1, Initial off-sync state",
      u"Ploam state: O1.2, Initial profile learning state",
      u"Ploam state: O23, Serial number state",
      u"Ploam state: O5.1, Associated state",
      u"Ploam state: O5.2, Pending state",
      u"Ploam state: O8, Downstream tuning state",
      u"Ploam state: O8.1, Downstream tuning off-sync state",
      u"Ploam state: O8.2, Downstream tuning profile learning state",
      u"Ploam state: O9, Upstream tuning state"}},
    {160,
     {u"Modem reset", u"Modem ready", u"Connection failed", u"Modem idle", u"Modem quiet", u"Handshake",
      u"Modem full init", u"Showtime", u"Modem retrain", u"Diagnostic", u"Short init", u"Unknown mode"}},
    {176,
     {u"Initialize",
      u"Exception",
      u"Idle request",
      u"Modem Idle",
      u"Silent request",
      u"Silent",
      u"Handshake",
      u"Modem full Init.",
      u"Discovery",
      u"Training",
      u"Analysis",
      u"Exchange",
      u"Showtime no sync.",
      u"Showtime",
      u"Fastretrain",
      u"Lowpower L2",
      u"Loop diagnostic active",
      u"Loop diagnostic data exchange",
      u"Loop diagnostic data request",
      u"Loop diagnostic complete",
      u"Resync.",
      u"Test",
      u"Test loop",
      u"Test reverb.",
      u"Test medley",
      u"Test showtime lock",
      u"Self test active",
      u"Self test data request",
      u"Self test complete",
      u"Lowpower L3",
      u"Unknown",
      u"Orderly shutdown",
      u"Orderly shutdown request",
      u"Line state bonding CLR",
      u"Disabled",
      u"Prefail",
      u"HW config.",
      u"GHS first message",
      u"GHS bonding complete",
      u"T1.413",
      u"Short init entry",
      u"Self test request",
      u"BPT active",
      u"BPT complete",
      u"MFD"}},
};

// Not the same set as SyncFailureCauseText: 2 and 3 have a text only here, and 10 only there.
const CodeText kFailures[] = {{2, u"No common mode"},
                              {3, u"Opposite mode"},
                              {5, u"Incompatible line conditions"},
                              {15, u"Protocol error"},
                              {20, u"Message error"},
                              {25, u"Spurious ATU detected"},
                              {40, u"Forced silence"},
                              {45, u"Unselectable operation mode"}};

// Keeps the raw code readable when no table knows it; code 9 gives "Unknown signal [0x09]".
CString Unknown(BYTE code) {
    CString text;
    text.Format(u"Unknown signal [0x%.2X]", code);
    return text;
}

// A linear search, so the rows need no sorting; the array length comes from the argument's type.
template <size_t N> CString Lookup(const CodeText (&table)[N], BYTE code) {
    for (const CodeText& row : table)
        if (row.code == code) return row.text;
    return Unknown(code);
}

// Code 9 falls into the run that starts at 8, with offset 1, and gives "Handshake".
CString LineState(BYTE code) {
    for (const CodeRun& run : kLineStates)
        if (code >= run.first && size_t(code - run.first) < run.texts.size())
            return run.texts.begin()[code - run.first];
    return Unknown(code);
}

// The reference of one trace body: tick and local date, second 0. A body
// whose date bytes are all zero takes the date of the trace before it.
struct Reference {
    DWORD tick = 0;
    AdslTraceDate date;
};

// The year byte counts from 2000, as CalendarTime shows by adding 100 to get years since 1900.
AdslTraceDate ReadDate(IsdnBytes body) {
    AdslTraceDate d;
    d.year = body.ByteOr(5, 0);
    d.month = body.ByteOr(6, 0);
    d.day = body.ByteOr(7, 0);
    d.hour = body.ByteOr(8, 0);
    d.minute = body.ByteOr(9, 0);
    return d;
}

Reference ReadReference(IsdnBytes body, const AdslTraceDate& previous) {
    Reference r;
    r.tick = body.Dword(1);
    r.date = ReadDate(body);
    // Only the date is borrowed; the tick stays this body's own. If the earlier date is unset too,
    // EventTime ends up in CarriedTime with zeros.
    if (!r.date.IsSet()) r.date = previous;
    return r;
}

// Signed and wider than the date bytes, because sums may pass their range or drop below zero
// before the carries.
struct TimeFields {
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
};

// The reference plus the elapsed time by single carries, each applied once:
// seconds into minutes, minutes into hours, hours into days, the day past
// its month's end into the next month (February at 28), a month past 12
// into the next year. A negative part borrows the same way. Used where the
// calendar cannot date the reference.
TimeFields CarriedTime(const AdslTraceDate& ref, int year, long long seconds) {
    TimeFields t;
    // Division truncates towards zero, so both parts keep the sign of the time. For -90 seconds
    // from minute 10, rest gives second -30 and minute 9; the borrow then makes it minute 8,
    // second 30.
    const long long days = seconds / 86400, rest = seconds % 86400;
    t.second = int(rest % 60);
    t.minute = ref.minute + int(rest / 60 % 60);
    t.hour = ref.hour + int(rest / 3600);
    t.day = ref.day + int(days);
    t.month = ref.month;
    t.year = year;
    // One step is enough for valid reference times: the added part is at most 59 minutes or 23
    // hours, so a sum plus its incoming carry stays below twice the size.
    auto carry = [](int& low, int& high, int size) {
        if (low > size - 1) {
            low -= size;
            ++high;
        } else if (low < 0) {
            low += size;
            --high;
        }
    };
    // The order runs from the smallest unit up, because each carry can push the next unit over its
    // limit.
    carry(t.second, t.minute, 60);
    carry(t.minute, t.hour, 60);
    carry(t.hour, t.day, 24);
    // The month's length is judged by the month before any carry.
    const int m = t.month;
    const bool thirty = m == 4 || m == 6 || m == 9 || m == 11;
    const bool thirtyOne = m == 1 || m == 3 || m == 5 || m == 7 || m == 8 || m == 10 || m == 12;
    if (thirty && t.day > 30) {
        t.day -= 30;
        ++t.month;
    } else if (thirtyOne && t.day > 31) {
        t.day -= 31;
        ++t.month;
    } else if (m == 2 && t.day > 28) {
        t.day -= 28;
        t.month = 3;
    }
    // Needed after a carry out of December: day 32 of month 12 has become day 1 of month 13, and
    // now becomes month 1 of the next year.
    if (t.month > 12) {
        t.month -= 12;
        ++t.year;
    }
    return t;
}

// The reference plus the elapsed time through the local calendar; false
// when the reference is no calendar date.
bool CalendarTime(const AdslTraceDate& ref, int year, long long seconds, TimeFields* t) {
    // mktime would not reject such fields but normalise them, turning month 0 into December of the
    // year before. A day 31 in a shorter month does pass and is rolled over: 31 April is taken as
    // 1 May.
    if (ref.month < 1 || ref.month > 12 || ref.day < 1 || ref.day > 31 || ref.hour > 23 || ref.minute > 59)
        return false;
    struct tm start {};
    start.tm_year = year + 100;
    start.tm_mon = ref.month - 1;
    start.tm_mday = ref.day;
    start.tm_hour = ref.hour;
    start.tm_min = ref.minute;
    // Lets mktime work out whether daylight saving time applies on that date. The elapsed seconds
    // are added to the absolute time, so an event across a clock change shows the local hour valid
    // then.
    start.tm_isdst = -1;
    const time_t base = mktime(&start);
    const time_t when = time_t(base + seconds);
    struct tm local {};
    // The failure value of mktime is tested first, and t is not written before this point, so the
    // caller can fall back to the carries.
    if (base == time_t(-1) || localtime_r(&when, &local) == nullptr) return false;
    t->day = local.tm_mday;
    t->month = local.tm_mon + 1;
    // Back to years since 2000, the unit that CarriedTime also returns: tm_year 125 gives 25.
    t->year = local.tm_year + 1900 - 2000;
    t->hour = local.tm_hour;
    t->minute = local.tm_min;
    t->second = local.tm_sec;
    return true;
}

// The event time: the reference plus the signed tick difference
// (centiseconds), the centiseconds taken forward so that an event before
// the reference is dated before it. A month past 12 is the next year's;
// the calendar dates a valid reference (so that 29 February of a leap year
// and the ends of the months stay right over any span), the single carries
// any other.
CString EventTime(const Reference& ref, DWORD tick, bool fourDigitYear) {
    // The unsigned subtraction wraps and the cast restores the sign, so a tick counter that
    // overflowed between reference and event still works: from 0xFFFFFFF0 to 0x10 is 32
    // centiseconds. The span is limited to about 248 days either way.
    const long long d = int32_t(tick - ref.tick);
    long long seconds = d / 100, centi = d % 100;
    // An event 150 centiseconds before the reference gives -1 second and -50; this turns them into
    // -2 seconds and +50, the same moment with a fraction that can be printed.
    if (centi < 0) {
        centi += 100;
        --seconds;
    }
    AdslTraceDate date = ref.date;
    int year = date.year;
    // Must come before CalendarTime, which refuses months above 12. Only one year is taken off, so
    // month 25 becomes 13 and goes to the carries.
    if (date.month > 12) {
        date.month = BYTE(date.month - 12);
        ++year;
    }
    TimeFields t;
    if (!CalendarTime(date, year, seconds, &t)) t = CarriedTime(date, year, seconds);
    // Without any date the year stays 0 in the grid too.
    if (fourDigitYear && ref.date.IsSet()) t.year += 2000;
    CString text;
    // The last field shows milliseconds, hence the factor: 7 centiseconds print as 070. The
    // precision of two is a minimum, so a four-digit year prints in full.
    text.Format(u"%.2d.%.2d.%.2d  %.2d:%.2d:%.2d:%.3d", t.day, t.month, t.year, t.hour, t.minute, t.second,
                int(centi * 10));
    return text;
}

// Types 36 and 74 come big-endian from some testers: the counts, the
// reference tick and the stored entries' ticks, in the body the page and the
// CSV read (where the container version puts it).
void SwapTrace(CMpByteSwapper& body, size_t capacity) {
    body.Word(12);
    body.Word(10);
    body.Word(14);
    body.Dword(1);
    // The stored count is usable only after its swap above, and only if the body reaches past byte
    // 13. Limiting it to the capacity keeps a wrong count from driving the loop beyond the trace's
    // entries.
    const size_t stored = body.GetSize() >= 14 ? MpGetWord(body.GetBody() + 12) : 0;
    const size_t n = stored < capacity ? stored : capacity;
    for (size_t i = 0; i < n; ++i)
        body.Dword(kHeaderSize + kEntrySize * i);
}

void SwapTrace36(CMpByteSwapper& body) {
    SwapTrace(body, kAdslTraceCapacity40);
}

void SwapTrace74(CMpByteSwapper& body) {
    SwapTrace(body, kAdslTraceCapacity80);
}

} // namespace

MP_BYTE_ORDER(36, SwapTrace36);
MP_BYTE_ORDER(74, SwapTrace74);

// Line states (kind 3) and failures (kind 4) have no direction and leave the column empty.
CString AdslTraceDirection(BYTE kind) {
    if (kind == 1) return u"U->N";
    if (kind == 2) return u"N->U";
    return CString();
}

// The kind selects the table, and the same code differs between them: 5 is "Try ADSL" for kind 1
// and "Incompatible line conditions" for kind 4. An unknown code is shown in hex, whereas an
// unknown kind gives an empty text.
CString AdslTraceInfo(BYTE kind, BYTE code) {
    switch (kind) {
    case 1:
        return Lookup(kUserToNet, code);
    case 2:
        return Lookup(kNetToUser, code);
    case 3:
        return LineState(code);
    case 4:
        return Lookup(kFailures, code);
    default:
        return CString();
    }
}

// One nonzero byte is enough, so a set date need not be a valid calendar date; CalendarTime checks
// that separately.
bool AdslTraceDate::IsSet() const {
    return year || month || day || hour || minute;
}

// Walks the records in container order up to the given one and lets each dated trace overwrite the
// last, so the nearest earlier date wins. The result is unset when no dated trace comes before it.
// A record that is not met in the walk gets the last date in the container.
AdslTraceDate AdslTraceDateBefore(const CHmp5& container, const tagMpRecord* record) {
    AdslTraceDate date;
    const BYTE version = container.GetVersion();
    BYTE* at = nullptr;
    for (int i = 0, n = container.GetRecordCount(); i < n; ++i) {
        at = container.NextRecord(at);
        if (!at || at == reinterpret_cast<const BYTE*>(record)) break;
        const auto* other = reinterpret_cast<const tagMpRecord*>(at);
        const WORD type = IsdnWholeType(other);
        if (type != kAdslTraceType36 && type != kAdslTraceType74 && type != kAdslTracePairType) continue;
        IsdnBytes body = IsdnRecordBody(other, version);
        // A pair record starts with its pair number; dropping that byte puts the date at the
        // offsets ReadDate expects.
        if (type == kAdslTracePairType) body = body.Sub(1);
        const AdslTraceDate own = ReadDate(body);
        if (own.IsSet()) date = own;
    }
    return date;
}

// A body without a full header, or with a ring index above the capacity, returns with shown false
// and no lines. Callers must test shown, since a valid trace may have no entries either.
AdslTrace DecodeAdslTrace(IsdnBytes body, size_t capacity, bool fourDigitYear,
                          const AdslTraceDate& previous) {
    AdslTrace trace;
    if (!body.Has(0, kHeaderSize)) return trace;
    const WORD total = body.Word(10), stored = body.Word(12), ring = body.Word(14);
    if (ring > capacity) return trace;
    trace.shown = true;
    // More events were counted than kept, so the oldest are gone. The message names the capacity,
    // not the stored count.
    trace.attention = total > stored;
    if (trace.attention)
        trace.attentionText.Format(u"Attention: Only the last %d entries are displayed!", int(capacity));
    const Reference ref = ReadReference(body, previous);
    const size_t n = stored < capacity ? stored : capacity;
    // A full buffer is a ring whose oldest entry stands at the ring index.
    std::vector<size_t> order;
    // With a capacity of 40 and ring index 3 the order is 3 to 39, then 0 to 2. An index equal to
    // the capacity leaves the first loop empty and gives plain storage order. A buffer that is not
    // full ignores the index.
    if (n == capacity) {
        for (size_t i = ring; i < capacity; ++i)
            order.push_back(i);
        for (size_t i = 0; i < ring; ++i)
            order.push_back(i);
    } else {
        for (size_t i = 0; i < n; ++i)
            order.push_back(i);
    }
    for (size_t index : order) {
        const size_t at = kHeaderSize + index * kEntrySize;
        // Skips instead of stopping, because in a ring the entries that follow in time can lie
        // nearer the start of the body and still be present.
        if (!body.Has(at, kEntrySize)) continue; // the record ends before the entry
        const BYTE kind = body.data[at + 4], code = body.data[at + 5];
        AdslTraceLine line;
        line.time = EventTime(ref, body.Dword(at), fourDigitYear);
        line.direction = AdslTraceDirection(kind);
        line.info = AdslTraceInfo(kind, code);
        line.colour = kind == 1 ? kBlue : kind == 2 ? kRed : CLR_DEFAULT;
        trace.lines.push_back(line);
    }
    return trace;
}

// TRUE also covers having nothing to write, as for a type 36 record or a trace that cannot be
// shown; FALSE means that a write failed.
BOOL WriteAdslTraceCsv(HANDLE file, const tagMpRecord* record, BYTE version, const AdslTraceDate& previous) {
    const WORD type = IsdnWholeType(record);
    if (type != kAdslTraceType74 && type != kAdslTracePairType) return TRUE;
    IsdnBytes body = IsdnRecordBody(record, version);
    CString title = u"Text";
    if (type == kAdslTracePairType) {
        if (!body.Has(0)) return TRUE;
        // The stored pair number counts from 0 and is shown from 1.
        title.Format(u"Text Pair %d", body.data[0] + 1);
        body = body.Sub(1);
    }
    // Both accepted types are read with the larger capacity, and the file gets two-digit years.
    const AdslTrace trace = DecodeAdslTrace(body, kAdslTraceCapacity80, false, previous);
    if (!trace.shown) return TRUE;
    const CString none;
    if (!WriteCsvLine(0, title, none, none, none, none, file, TRUE)) return FALSE;
    if (!WriteCsvLine(1, u"Time:", u"Direction:", u"Info:", none, none, file, TRUE)) return FALSE;
    // Every line keeps its three columns, empty ones too.
    for (const AdslTraceLine& line : trace.lines) {
        // The leading separator leaves the first column empty. A line state, which has no
        // direction, comes out as ";time;;info;", so its info stays in the right column.
        const CString text = u";" + line.time + u";" + line.direction + u";" + line.info + u";\n";
        if (!WriteUtf16Le(file, text.GetString(), size_t(text.GetLength()))) return FALSE;
    }
    return TRUE;
}
