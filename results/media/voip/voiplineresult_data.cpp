/*
 * Turns a line result record into a result grid and a log grid, and into CSV lines. A table gives
 * the offsets and the parts each type has; a flags byte, where the type has one, then tells which
 * parts this record holds. Type 136 carries a timed log read through the shared SIP log functions,
 * the older types an untimed one read here. The converters at the end bring the older types to
 * host order, which has to happen before decoding.
 */
#include "voiplineresult_data.h"

#include "../../isdn/bertblocks.h"
#include "errortexts.h"
#include "mpstrings.h"
#include "sipregistration_data.h"

#include <algorithm>

namespace {

struct LineResultLayout {
    WORD type;
    int flags; // -1: none, every part shown
    size_t result, log;
    bool timedLog;
    int registration; // version, -1: none
    size_t registrationAt, time;
};

// In types 78 to 108 the log fills 3 + 100 * 3 = 303 bytes, so for 78 the time follows at 3 + 303
// = 306. In type 136 it fills 12 + 100 * 7 = 712, which puts the registration at 716.
const LineResultLayout kLineResultLayouts[] = {
    {78, -1, 1, 3, false, -1, 0, 306},
    {98, -1, 1, 3, false, 0, 306, 370},
    {108, 1, 2, 4, false, 1, 307, 372},
    {136, 1, 2, 4, true, 1, 716, 781},
};

enum : BYTE { kBitResult = 1, kBitLog = 16, kBitRegistration = 32 };
constexpr size_t kUntimedFirstEntry = 3, kUntimedEntrySize = 3;

const LineResultLayout* FindLineResultLayout(const CMpRecordReader& r) {
    // A record still in big-endian order is treated like an unknown type, as the fields are read
    // in host order.
    if (!r.IsValid() || r.IsBigEndian()) return nullptr;
    for (const LineResultLayout& l : kLineResultLayouts)
        if (l.type == r.GetType()) return &l;
    return nullptr;
}

void AddLineResultRow(IsdnGrid& grid, UINT label, const CString& value) {
    AddMediaRow(grid, {MpLoadString(label), value});
}

// Result, error when not OK, and time.
void AddResultRows(IsdnGrid& grid, const CMpRecordReader& r, const LineResultLayout& l) {
    if (!r.Has(l.result, 2)) return;
    const bool ok = r.GetByte(l.result) != 0;
    AddLineResultRow(grid, 60294, MpLoadString(ok ? 60295 : 60296));
    if (!ok) AddLineResultRow(grid, 60297, CErrors().GetIpTestErrorText(r.GetByte(l.result + 1)));
    if (r.Has(l.time, 4)) {
        CString time;
        // Stored as seconds, minutes, then a word of hours: 5, 30 and 2 give "2:30:05".
        time.Format(u"%d:%.2d:%.2d", int(r.GetWord(l.time + 2)), int(r.GetByte(l.time + 1)),
                    int(r.GetByte(l.time)));
        AddLineResultRow(grid, 60235, time);
    }
}

// The registration block's rows, built once for both result pages.
void AddRegistrationRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, int version) {
    IpItems items;
    AddSipRegistrationItems(items, IpBytes{r.GetBody(), r.GetBodySize()}, at, version);
    for (const IpItem& item : items.Items())
        AddMediaRow(grid, {item.label, item.value});
}

// The untimed log: direction and message; the state's text in column 1.
void AddUntimedLogRows(IsdnGrid& grid, const CMpRecordReader& r, size_t block, VoipLineResult& out) {
    const SipLogRing ring = ReadSipLogRing(r, block, kUntimedFirstEntry, kUntimedEntrySize);
    if (ring.state != SipLogRing::Entries) {
        AddMediaRow(grid, {CString(), MpLoadString(ring.state == SipLogRing::DataError ? 60299 : 60298)});
        return;
    }
    out.attentionShown = ring.wrapped;
    if (ring.wrapped) out.attention = MpLoadString(60300);
    for (const size_t i : ring.indices) {
        // An entry is a message word and then a direction byte. With the log at 3, entry 2 starts
        // at 3 + 3 + 2 * 3 = 12 and has its direction at 14.
        const size_t at = block + kUntimedFirstEntry + i * kUntimedEntrySize;
        const BYTE direction = r.GetByte(at + 2);
        auto& row = grid.AddRow();
        row[0].text = SipDirectionText(direction);
        row[1].text = GetSipMessageText(r.GetWord(at));
        // 1 is blue and 0 is red; other directions keep the default colour.
        if (direction <= 1) row[0].textColor = row[1].textColor = direction == 1 ? kIsdnBlue : kIsdnRed;
    }
}

BOOL WriteLineResultRows(HANDLE file, void (*add)(IsdnGrid&, const CMpRecordReader&, const LineResultLayout&),
                         const CMpRecordReader& r, const LineResultLayout& l) {
    IsdnGrid rows = MediaGrid({CString(), CString()});
    add(rows, r, l);
    return WriteMediaCsvRows(file, rows);
}

void AddResultPart(IsdnGrid& grid, const CMpRecordReader& r, const LineResultLayout& l) {
    // A type without flags counts as having all bits set. Type 78 still shows no registration,
    // because its version is -1.
    const BYTE flags = l.flags < 0 ? 0xFF : r.GetByte(size_t(l.flags));
    if (l.flags >= 0 && (!r.Has(size_t(l.flags), 1) || !flags)) {
        AddMediaRow(grid, {CString(), MpLoadString(495)});
        return;
    }
    if (flags & kBitResult) AddResultRows(grid, r, l);
    if (l.registration >= 0 && (flags & kBitRegistration))
        AddRegistrationRows(grid, r, l.registrationAt, l.registration);
}

} // namespace

// One object shared by the page and the CSV export, so the export works with what the page's
// decoding left in it.
SipLogReference& VoipLineResultReference() {
    static SipLogReference reference;
    return reference;
}

CMpRecordReader VoipLineRecord(const BYTE* record, BYTE version) {
    const CMpRecordReader r(record, version);
    const WORD type = r.IsValid() ? r.GetType() : 0;
    if (type == MP_VOIP_LINE_78_TYPE || type == MP_VOIP_LINE_98_TYPE || type == MP_VOIP_LINE_108_TYPE)
        return CMpRecordReader(record, 5);
    return r;
}

VoipLineResult DecodeVoipLineResult(const CMpRecordReader& r, SipLogReference& reference) {
    VoipLineResult out{{{MediaGrid({MpLoadString(59466), MpLoadString(59467)})}}, CString(), true};
    const LineResultLayout* l = FindLineResultLayout(r);
    // Without a layout the type alone picks the log's headings, so an unreadable record still
    // gives two grids, with no rows.
    const bool timed =
        l ? l->timedLog : r.IsValid() && !r.IsBigEndian() && r.GetType() > MP_VOIP_LINE_108_TYPE;
    out.grids.grids.push_back(timed ? MediaGrid({MpLoadString(733), MpLoadString(60313), MpLoadString(60314)})
                                    : MediaGrid({MpLoadString(60313), MpLoadString(60314)}));
    // attentionShown is still true here and at the return below, so without a log the line stays
    // visible with empty text.
    if (!l) return out;
    AddResultPart(out.grids.grids[0], r, *l);
    const bool log = l->flags < 0 || (r.Has(size_t(l->flags), 1) && (r.GetByte(size_t(l->flags)) & kBitLog));
    if (!log) return out;
    if (l->timedLog) {
        AddSipLogRows(out.grids.grids[1], r, l->log, reference, 1, out.attention);
        const SipLogRing ring = ReadSipLogRing(r, l->log, 12, 7);
        out.attentionShown = ring.state != SipLogRing::Entries || ring.wrapped;
    } else {
        AddUntimedLogRows(out.grids.grids[1], r, l->log, out);
    }
    return out;
}

BOOL ExportVoipLineResultCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader r(reinterpret_cast<const BYTE*>(record), version);
    const LineResultLayout* l = FindLineResultLayout(r);
    // Types other than 136 write nothing and still report success.
    if (!l || !l->timedLog) return TRUE;
    if (!WriteLineResultRows(file, AddResultPart, r, *l)) return FALSE;
    if (!r.Has(size_t(l->flags), 1) || !(r.GetByte(size_t(l->flags)) & kBitLog)) return TRUE;
    return WriteCsvSipLog(file, r, l->log, VoipLineResultReference());
}

namespace {

// The hours, then the message codes of the entries in use (never more
// than 100).
void SwapLine(CMpByteSwapper& body, size_t time, size_t log) {
    SwapWordAt2(body, time);
    if (body.GetSize() < log + 3) return;
    const BYTE* b = body.GetBody();
    // Once the ring has wrapped, all entries are in use and the count byte no longer matters.
    // Otherwise a count of 5 converts the words at log + 3, 6, 9, 12 and 15 and leaves the unused
    // ones alone.
    const size_t count = b[log + 1] ? kSipLogEntries : std::min<size_t>(b[log + 2], kSipLogEntries);
    for (size_t i = 0; i < count; ++i)
        body.Word(log + kUntimedFirstEntry + i * kUntimedEntrySize);
}

} // namespace

// The time and log offsets here and in the next two functions must match kLineResultLayouts.
void SwapVoipLineRecord78(CMpByteSwapper& body) {
    SwapLine(body, 306, 3);
}

void SwapVoipLineRecord98(CMpByteSwapper& body) {
    SwapLine(body, 370, 3);
}

void SwapVoipLineRecord108(CMpByteSwapper& body) {
    SwapLine(body, 372, 4);
}
