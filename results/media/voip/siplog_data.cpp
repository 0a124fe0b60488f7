/*
 * Turns the SIP message log of a record body into grid rows or CSV lines. Both outputs take the
 * same path: ReadSipLogRing checks the block's head and lists the entry indices oldest first,
 * SetSipLogReference updates the caller's reference, and each entry's tick, direction and code
 * then become text. The reference must be updated before an entry is formatted, because times are
 * counted from it. It belongs to the caller and outlives the call, so a date from an earlier block
 * can still serve a later one.
 */
#include "siplog_data.h"

#include "csvline.h"
#include "mpstrings.h"

#include <cstdint>
#include <iterator>

namespace {

// The index is the code less 10000, so the order is fixed by the stored codes; a new text can only
// go at the end.
const char16_t* const kRequests[] = {u"SIP unknown", u"SIP invite",    u"SIP acknowledge", u"SIP cancel",
                                     u"SIP options", u"SIP bye",       u"SIP refer",       u"SIP register",
                                     u"SIP message", u"SIP subscribe", u"SIP info",        u"SIP notify"};

const struct {
    WORD code;
    const char16_t* reason;
} kResponses[] = {
    {100, u"Trying"},
    {180, u"Ringing"},
    {181, u"Call is being forwarded"},
    {182, u"Queued"},
    {183, u"Session progress"},
    {200, u"Ok"},
    {202, u"Accepted"},
    {300, u"Multiple choices"},
    {301, u"Moved permanently"},
    {302, u"Moved temporarily"},
    {305, u"Use proxy"},
    {380, u"Alternative service"},
    {400, u"Bad request"},
    {401, u"Unauthorized"},
    {402, u"Payment required"},
    {403, u"Forbidden"},
    {404, u"Not found"},
    {405, u"Method not allowed"},
    {406, u"Not acceptable"},
    {407, u"Proxy authentification required"},
    {408, u"Request timeout"},
    {410, u"Gone"},
    {412, u"Condition request failed"},
    {413, u"Request entity too large"},
    {414, u"Request-URI too long"},
    {415, u"Unsupported media type"},
    {416, u"Unsupported URI scheme"},
    {417, u"Unknown resource priority"},
    {420, u"Bad extension"},
    {421, u"Extension required"},
    {422, u"Session interval too small"},
    {423, u"Interval too brief"},
    {428, u"Use identity header"},
    {429, u"Provide referrer ID"},
    {433, u"Anonymity disallowed"},
    {436, u"Bad identity info"},
    {437, u"Unsupported certificate"},
    {438, u"Invalid ID header"},
    {440, u"Max-Breadth exceeded"},
    {470, u"Consent needed"},
    {480, u"Temporarily unavailable"},
    {481, u"Call/Transaction does not exist"},
    {482, u"Loop detected"},
    {483, u"Too many hops"},
    {484, u"Address incomplete"},
    {485, u"Ambiguous"},
    {486, u"Busy here"},
    {487, u"Request terminated"},
    {488, u"Not acceptable here"},
    {489, u"Bad event"},
    {491, u"Request pending"},
    {493, u"Undecipherable"},
    {494, u"Security agreement request"},
    {500, u"Server internal error"},
    {501, u"Not implemented"},
    {502, u"Bad gateway"},
    {503, u"Service unavailable"},
    {504, u"Server timeout"},
    {505, u"Version not supported"},
    {513, u"Message too long"},
    {580, u"Precondition failure"},
    {600, u"Busy everywhere"},
    {603, u"Decline"},
    {604, u"Does not exist anywhere"},
    {606, u"Not acceptable"},
};

// The block starts with three state bytes, then the tick (3 to 6), five date bytes (7 to 11) and
// the entries. An entry is a code word, a direction byte and a tick of four bytes, 7 in all, so
// 100 entries end at 12 + 700 = 712, which is kSipLogBlockSize.
constexpr size_t kReferenceTick = 3, kReferenceDate = 7, kSipLogFirstEntry = 12, kSipLogEntrySize = 7;
constexpr UINT kLogDataError = 60299, kNoLogData = 60298, kAttention = 60300;

} // namespace

// Code 486 gives "Response: 486  [Busy here]". An empty reason marks a code that was not found, so
// a table row must not have an empty text.
CString GetSipResponseText(WORD code) {
    CString reason;
    for (const auto& r : kResponses)
        if (r.code == code) {
            reason = r.reason;
            break;
        }
    if (reason.IsEmpty()) reason = MpLoadString(59490);
    CString text;
    text.Format(u"Response: %u  [%s]", unsigned(code), reason.GetString());
    return text;
}

// Testing the lower bound first keeps the unsigned subtraction from wrapping for small codes.
// 10001 gives "SIP invite"; 10012 is past the table and is shown as a response number.
CString GetSipMessageText(WORD code) {
    if (code >= 10000 && code - 10000u < std::size(kRequests)) return CString(kRequests[code - 10000]);
    return GetSipResponseText(code);
}

CString SipDirectionText(BYTE direction) {
    return direction == 1 ? CString(u"U->N") : direction == 0 ? CString(u"N->U") : CString();
}

// One check covers the four tick bytes and the five date bytes, so a cut block changes neither.
void SetSipLogReference(SipLogReference& ref, const CMpRecordReader& r, size_t block) {
    if (!r.Has(block + kReferenceTick, 9)) return;
    ref.tick = r.GetDword(block + kReferenceTick);
    const size_t d = block + kReferenceDate;
    // The tick has already been replaced here, so a date that stays is counted from the new tick.
    if (!r.GetByte(d) && !r.GetByte(d + 1) && !r.GetByte(d + 2) && !r.GetByte(d + 3) && !r.GetByte(d + 4))
        return;
    ref.year = r.GetByte(d);
    ref.month = r.GetByte(d + 1);
    ref.day = r.GetByte(d + 2);
    ref.hour = r.GetByte(d + 3);
    ref.minute = r.GetByte(d + 4);
}

// Ticks are hundredths of a second, 8640000 to a day. The reference has no seconds, so its tick
// stands for the full minute. With a reference of 23:59 on day 30 of month 4, a tick 6150 later is
// one minute and 1.5 seconds on, which gives 00:00:01:500 on day 1 of month 5. A counter that
// wrapped in between still works: tick 5 against 0xFFFFFFFB is a difference of 10.
CString FormatSipLogTime(const SipLogReference& ref, DWORD tick) {
    // The difference as a signed 32-bit value, taken modulo 2^32 so that it
    // never overflows.
    const int32_t d = static_cast<int32_t>(static_cast<uint32_t>(tick - ref.tick));
    const int days = d / 8640000;
    int rest = d % 8640000;
    const int hours = rest / 360000;
    rest %= 360000;
    const int minutes = rest / 6000;
    rest %= 6000;
    const int seconds = rest / 100, millisecond = rest % 100 * 10;
    int minute = ref.minute + minutes, hour = ref.hour + hours, day = ref.day + days, month = ref.month,
        year = ref.year;
    // Minutes are carried before hours and hours before days, as each carry can push the next unit
    // over its limit. One subtraction is enough here, because the difference adds at most 59
    // minutes and 23 hours to the reference.
    if (minute > 59) minute -= 60, ++hour;
    if (hour > 23) hour -= 24, ++day;
    bool february = false;
    if (day > 30 && (month == 4 || month == 6 || month == 9 || month == 11)) {
        day -= 30, ++month;
    } else if (day > 31 && (month == 1 || month == 3 || month == 5 || month == 7 || month == 8 ||
                            month == 10 || month == 12)) {
        day -= 31, ++month;
    } else if (month == 2 && day > 28) {
        day -= 28, month = 3, february = true;
    }
    if (!february && month > 12) month -= 12, ++year;
    CString text;
    text.Format(u"%.2d.%.2d.%.2d  %.2d:%.2d:%.2d:%.3d", day, month, year, hour, minute, seconds, millisecond);
    return text;
}

// The state stays NoData when the three head bytes are not in the body or the present byte is
// zero. Entries with an empty index list is also possible, for instance with a fill of 0 in a ring
// that has not wrapped.
SipLogRing ReadSipLogRing(const CMpRecordReader& r, size_t block, size_t firstEntry, size_t entrySize) {
    SipLogRing ring;
    if (!r.Has(block, 3)) return ring;
    const BYTE present = r.GetByte(block), wrapped = r.GetByte(block + 1), fill = r.GetByte(block + 2);
    // Tested before the present byte, so a fill of 101 is a data error even in a log marked as not
    // present. 100 is still valid.
    if (fill > kSipLogEntries) {
        ring.state = SipLogRing::DataError;
        return ring;
    }
    if (!present) return ring;
    ring.state = SipLogRing::Entries;
    ring.wrapped = wrapped != 0;
    // Callers read the listed entries without a check of their own and rely on this one.
    const auto add = [&](size_t i) {
        if (r.Has(block + firstEntry + i * entrySize, entrySize)) ring.indices.push_back(i);
    };
    if (ring.wrapped) {
        // In a wrapped ring the fill byte is the slot to be written next, which holds the oldest
        // entry: 3 gives 3 to 99, then 0 to 2. A fill of 100 becomes 0. Without a wrap the fill is
        // simply the number of entries.
        const size_t oldest = fill % kSipLogEntries;
        for (size_t n = 0; n < kSipLogEntries; ++n)
            add((oldest + n) % kSipLogEntries);
    } else {
        for (size_t i = 0; i < fill; ++i)
            add(i);
    }
    return ring;
}

// The grid needs at least three columns for entry rows. The attention text is cleared first, so
// that one from an earlier log does not remain.
void AddSipLogRows(IsdnGrid& grid, const CMpRecordReader& r, size_t block, SipLogReference& ref,
                   int stateColumn, CString& attention) {
    attention.Empty();
    const SipLogRing ring = ReadSipLogRing(r, block, kSipLogFirstEntry, kSipLogEntrySize);
    if (ring.state != SipLogRing::Entries) {
        auto& row = grid.AddRow();
        // The row is added even when stateColumn does not fit the grid; it then stays empty.
        if (stateColumn >= 0 && size_t(stateColumn) < row.size())
            row[size_t(stateColumn)].text =
                MpLoadString(ring.state == SipLogRing::DataError ? kLogDataError : kNoLogData);
        return;
    }
    SetSipLogReference(ref, r, block);
    if (ring.wrapped) attention = MpLoadString(kAttention);
    for (const size_t i : ring.indices) {
        const size_t at = block + kSipLogFirstEntry + i * kSipLogEntrySize;
        const BYTE direction = r.GetByte(at + 2);
        auto& row = grid.AddRow();
        row[0].text = FormatSipLogTime(ref, r.GetDword(at + 3));
        row[1].text = SipDirectionText(direction);
        row[2].text = GetSipMessageText(r.GetWord(at));
        // Other direction values have an empty text and keep the default colour.
        if (direction <= 1) row[0].textColor = row[1].textColor = direction == 1 ? kIsdnBlue : kIsdnRed;
    }
}

// Follows the same steps as AddSipLogRows, so the file has the order of the page. The first failed
// write ends the export with FALSE; lines already written stay in the file.
BOOL WriteCsvSipLog(HANDLE file, const CMpRecordReader& r, size_t block, SipLogReference& ref) {
    const SipLogRing ring = ReadSipLogRing(r, block, kSipLogFirstEntry, kSipLogEntrySize);
    if (ring.state != SipLogRing::Entries) {
        const CString text = MpLoadString(ring.state == SipLogRing::DataError ? kLogDataError : kNoLogData);
        return WriteCsvLine(1, text, CString(), CString(), CString(), CString(), file, TRUE);
    }
    SetSipLogReference(ref, r, block);
    if (ring.wrapped &&
        !WriteCsvLine(1, MpLoadString(kAttention), CString(), CString(), CString(), CString(), file, TRUE))
        return FALSE;
    for (const size_t i : ring.indices) {
        const size_t at = block + kSipLogFirstEntry + i * kSipLogEntrySize;
        // The direction keeps its field when empty, so that the message
        // always stands in the fourth.
        const CString line = u";" + FormatSipLogTime(ref, r.GetDword(at + 3)) + u";" +
                             SipDirectionText(r.GetByte(at + 2)) + u";" + GetSipMessageText(r.GetWord(at)) +
                             u";\n";
        if (!WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()))) return FALSE;
    }
    return TRUE;
}
