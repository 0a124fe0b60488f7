#include "voiplineresult_data.h"

#include "../../isdn/bertblocks.h"
#include "errortexts.h"
#include "mpstrings.h"
#include "resultblocks_out.h"

#include <algorithm>

namespace {

struct Layout {
    WORD type;
    int flags; // -1: none, every part shown
    size_t result, log;
    bool timedLog;
    int registration; // version, -1: none
    size_t registrationAt, time;
};

const Layout kLayouts[] = {
    {78, -1, 1, 3, false, -1, 0, 306},
    {98, -1, 1, 3, false, 0, 306, 370},
    {108, 1, 2, 4, false, 1, 307, 372},
    {136, 1, 2, 4, true, 1, 716, 781},
};

enum : BYTE { kBitResult = 1, kBitLog = 16, kBitRegistration = 32 };
constexpr size_t kUntimedFirstEntry = 3, kUntimedEntrySize = 3;

const Layout* FindLayout(const CMpRecordReader& r) {
    if (!r.IsValid() || r.IsBigEndian()) return nullptr;
    for (const Layout& l : kLayouts)
        if (l.type == r.GetType()) return &l;
    return nullptr;
}

CString Ipv4(const CMpRecordReader& r, size_t at) {
    const BYTE* p = r.GetBytes(at, 4);
    return p ? MpIpv4Text(p) : CString();
}

void AddRow(IsdnGrid& grid, UINT label, const CString& value) {
    AddMediaRow(grid, {MpLoadString(label), value});
}

// Result, error when not OK, and time.
void AddResultRows(IsdnGrid& grid, const CMpRecordReader& r, const Layout& l) {
    if (!r.Has(l.result, 2)) return;
    const bool ok = r.GetByte(l.result) != 0;
    AddRow(grid, 60294, MpLoadString(ok ? 60295 : 60296));
    if (!ok) AddRow(grid, 60297, CErrors().GetIpTestErrorText(r.GetByte(l.result + 1)));
    if (r.Has(l.time, 4)) {
        CString time;
        time.Format(u"%d:%.2d:%.2d", int(r.GetWord(l.time + 2)), int(r.GetByte(l.time + 1)),
                    int(r.GetByte(l.time)));
        AddRow(grid, 60235, time);
    }
}

// Version 0 (no flags, every field) and version 1 (a flag bit per field).
void AddRegistrationRows(IsdnGrid& grid, const CMpRecordReader& r, size_t at, int version) {
    BYTE flags = 0x3F;
    if (version == 1) {
        if (!r.Has(at, 1)) return;
        flags = r.GetByte(at++);
    }
    if ((flags & 1) && r.Has(at, 1)) AddRow(grid, 374, GetSipRegisterStateText(r.GetByte(at)));
    if ((flags & 2) && r.Has(at + 1, 1)) AddRow(grid, 7541, GetSipStatusCodeText(r.GetByte(at + 1)));
    const UINT addressLabels[] = {7600, 7601, 7550};
    for (size_t i = 0; i < 3; ++i)
        if ((flags & (4 << i)) && r.Has(at + 2 + 4 * i, 4))
            AddRow(grid, addressLabels[i], Ipv4(r, at + 2 + 4 * i));
    if ((flags & 32) && r.Has(at + 14, 1)) AddRow(grid, 7551, r.GetText(at + 14, 50));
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
        const size_t at = block + kUntimedFirstEntry + i * kUntimedEntrySize;
        const BYTE direction = r.GetByte(at + 2);
        auto& row = grid.AddRow();
        row[0].text = SipDirectionText(direction);
        row[1].text = GetSipMessageText(r.GetWord(at));
        if (direction <= 1) row[0].textColor = row[1].textColor = direction == 1 ? kIsdnBlue : kIsdnRed;
    }
}

BOOL WriteRows(HANDLE file, void (*add)(IsdnGrid&, const CMpRecordReader&, const Layout&),
               const CMpRecordReader& r, const Layout& l) {
    IsdnGrid rows = MediaGrid({CString(), CString()});
    add(rows, r, l);
    return WriteMediaCsvRows(file, rows);
}

void AddResultPart(IsdnGrid& grid, const CMpRecordReader& r, const Layout& l) {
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

CString GetSipRegisterStateText(BYTE code) {
    static const char16_t* const texts[] = {u"Failed",     u"Unregistered", u"Reg. sent",
                                            u"Auth. sent", u"Registered",   u"Rejected",
                                            u"Timeout",    u"No auth.",     u"Unknown"};
    return code < std::size(texts) ? CString(texts[code]) : MpLoadString(59490);
}

CString GetSipStatusCodeText(BYTE code) {
    static const char16_t* const texts[] = {
        u"Unauthorized", u"Forbidden", u"Not found", u"Authentication required", u"Not able to process URI",
        u"Code ok"};
    return code < std::size(texts) ? CString(texts[code]) : MpLoadString(59490);
}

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
    const Layout* l = FindLayout(r);
    const bool timed =
        l ? l->timedLog : r.IsValid() && !r.IsBigEndian() && r.GetType() > MP_VOIP_LINE_108_TYPE;
    out.grids.grids.push_back(timed ? MediaGrid({MpLoadString(733), MpLoadString(60313), MpLoadString(60314)})
                                    : MediaGrid({MpLoadString(60313), MpLoadString(60314)}));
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
    const Layout* l = FindLayout(r);
    if (!l || !l->timedLog) return TRUE;
    if (!WriteRows(file, AddResultPart, r, *l)) return FALSE;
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
    const size_t count = b[log + 1] ? kSipLogEntries : std::min<size_t>(b[log + 2], kSipLogEntries);
    for (size_t i = 0; i < count; ++i)
        body.Word(log + kUntimedFirstEntry + i * kUntimedEntrySize);
}

} // namespace

void SwapVoipLineRecord78(CMpByteSwapper& body) {
    SwapLine(body, 306, 3);
}

void SwapVoipLineRecord98(CMpByteSwapper& body) {
    SwapLine(body, 370, 3);
}

void SwapVoipLineRecord108(CMpByteSwapper& body) {
    SwapLine(body, 372, 4);
}
