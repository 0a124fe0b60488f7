// IsdnDchSegMsg: the decode text of a segmented message, reassembled from
// the record and the neighbouring segment records of the trace, which are
// fetched through the caller's record callback. At most 8 segments; the
// search in each direction ends at the first record more than 4 seconds
// away from the last segment found.
#include "decoders.h"
#include "strings_core.h"
#include "strings_ie.h"

#include <cstring>

namespace qxdec {

DWORD DecodeSegmentedMessage(tDecodeParam* param);

namespace {

constexpr int kSlots = 8;
constexpr BYTE kMaxRemaining = kSlots - 1;
constexpr long long kT314Ms = 4000;

// One segment of the message: its record and what its Segmented message
// element said.
struct Segment {
    const _STRACE* rec = nullptr;
    PreparedRecord prep;
    bool userToNet = true;
    bool first = false;
    BYTE remaining = 0;
    DWORD dataOffset = 0; // frame offset of the segment's share of the message
    DWORD dataLength = 0;
};

// What every segment of the message has in common with the caller's.
struct Key {
    DWORD devId = 0;
    BYTE type = 0;
    BYTE sapi = 0, tei = 0, pd = 0;
    BYTE crFlag = 0, crLength = 0;
    WORD crValue = 0;
    BYTE segmentedType = 0, nationalType = 0;
    DWORD messageTypeOffset = 0, l3Offset = 0;
};

struct Reassembly {
    BYTE buffers[kSlots][STRACE_BUFFER_SIZE]; // fetched records, one per slot
    BYTE joined[STRACE_BUFFER_SIZE];
    Segment slots[kSlots];
    Key key;
    int callerSlot = kMaxRemaining;
    int startSlot = kMaxRemaining;
    long long callerTime = 0;
};

enum Match { kMatch, kSkip, kError };

int SegmentError(DecodeContext& c, UINT id) {
    c.mask = DCAT_TEXT;
    EmitError(c, id);
    return DECODE_CANNOT;
}

// Days from 1 Jan 1970 of a Gregorian date (any year the time stamp holds).
long long DaysFromCivil(long long y, long long m, long long d) {
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The record's time stamp in milliseconds.
long long RecordTime(const PreparedRecord& r) {
    unsigned month = (r.time0 >> 12) & 0xF;
    if (month < 1) month = 1;
    if (month > 12) month = 12;
    const long long days = DaysFromCivil(r.time0 & 0xFFF, month, (r.time0 >> 16) & 0x1F);
    const long long seconds =
        ((days * 24 + ((r.time0 >> 21) & 0x1F)) * 60 + (r.time0 >> 26)) * 60 + (r.time1 & 0x3F);
    return seconds * 1000 + ((r.time1 >> 6) & 0x3FF);
}

// later - earlier in milliseconds, kept to the 32-bit range.
long long TimeDifference(long long later, long long earlier) {
    long long d = later - earlier;
    if (d > 0x7FFFFFFFLL) d = 0x7FFFFFFFLL;
    if (d < -0x80000000LL) d = -0x80000000LL;
    return d;
}

// A parse-only context for a record; the output is never written.
void SetupParse(DecodeContext& p, const _STRACE* rec, const DecodeContext& caller, bool swap) {
    p.param = nullptr;
    p.mode = kModeDecode;
    p.mask = DCAT_PARSE_ONLY;
    p.protocol = caller.protocol;
    p.ls = LayerState{};
    PrepareRecord(rec, p.rec);
    SetFrame(p);
    bool userToNet = p.rec.type != STRACE_DCH_NT;
    if (swap) userToNet = !userToNet;
    p.userToNet = userToNet;
}

// Layers 2 and 3 of a frame, far enough to know its message type.
bool ParseFrame(DecodeContext& p) {
    return p.rec.IsFrame() && p.rec.HasOctets() && DecodeLayer2(p) == DECODE_OK && p.ls.carriesL3 &&
           DecodeLayer3(p) == DECODE_OK && p.ls.messageDecoded;
}

void KeepSegment(Segment& s, const DecodeContext& p, const _STRACE* rec) {
    s.rec = rec;
    s.prep = p.rec;
    s.userToNet = p.userToNet;
    s.first = p.ls.firstSegment;
    s.remaining = p.ls.segmentsRemaining;
    s.dataOffset = p.ls.segmentDataOffset;
    s.dataLength = p.ls.segmentDataLength;
}

// Decides whether a fetched record is the next segment of the message.
// Frames of other devices, directions, links or calls are skipped; a
// segment of the same call that does not fit is an error.
Match MatchSegment(DecodeContext& c, const DecodeContext& p, const Key& key, int expected, bool forward,
                   int* result) {
    const LayerState& ls = p.ls;
    if (p.rec.devId != key.devId || p.rec.type != key.type) return kSkip;
    if (ls.sapi != key.sapi || ls.tei != key.tei || !ls.isSegment) return kSkip;
    if (ls.pd != key.pd || ls.crFlag != key.crFlag || ls.crLength != key.crLength ||
        (key.crLength != 0 && ls.crValue != key.crValue))
        return kSkip;
    if (ls.segmentsRemaining > kMaxRemaining) {
        *result = SegmentError(c, IDS_SEG_TOO_MANY);
        return kError;
    }
    const bool sameType = ls.segmentedType == key.segmentedType &&
                          (key.segmentedType != 0 || ls.segmentedNationalType == key.nationalType);
    // Only the earliest segment of a message may say that it is the first.
    if (!sameType || ls.segmentsRemaining != expected || (forward && ls.firstSegment)) {
        *result = SegmentError(c, IDS_SEG_UNEXPECTED);
        return kError;
    }
    return kMatch;
}

// Fetches record `number` into the slot's buffer and prepares it for
// parsing; false when the trace has no such record (or a damaged one).
bool Fetch(DecodeContext& c, Reassembly& r, int slot, DWORD number, DecodeContext& p, bool swap) {
    tDecodeParam* param = c.param;
    if (!param->fetch) return false;
    BYTE* buffer = r.buffers[slot];
    std::memset(buffer, 0, STRACE_HEADER_SIZE);
    if (!param->fetch(param->user, number, STRACE_BUFFER_SIZE, buffer)) return false;
    const DWORD wLen = buffer[18] | (buffer[19] << 8);
    if (wLen > STRACE_BUFFER_SIZE - STRACE_HEADER_SIZE) return false;
    SetupParse(p, reinterpret_cast<const _STRACE*>(buffer), c, swap);
    return true;
}

// The record's own segment: its layers 2 and 3 parsed, the segment
// information taken from its Segmented message element.
int FindCallerSegment(DecodeContext& c, Reassembly& r) {
    if (!ParseFrame(c)) return SegmentError(c, IDS_SEG_CANT_DECODE);
    const LayerState& ls = c.ls;
    if (!ls.isSegment) return SegmentError(c, IDS_SEG_NO_ELEMENT);
    if (ls.segmentsRemaining > kMaxRemaining || (ls.segmentsRemaining == kMaxRemaining && !ls.firstSegment))
        return SegmentError(c, IDS_SEG_TOO_MANY);
    Key& k = r.key;
    k.devId = c.rec.devId;
    k.type = c.rec.type;
    k.sapi = ls.sapi;
    k.tei = ls.tei;
    k.pd = ls.pd;
    k.crFlag = ls.crFlag;
    k.crLength = ls.crLength;
    k.crValue = ls.crValue;
    k.segmentedType = ls.segmentedType;
    k.nationalType = ls.segmentedNationalType;
    k.messageTypeOffset = ls.messageTypeOffset;
    k.l3Offset = ls.l3Offset;
    r.callerSlot = kMaxRemaining - ls.segmentsRemaining;
    r.startSlot = r.callerSlot;
    r.callerTime = RecordTime(c.rec);
    KeepSegment(r.slots[r.callerSlot], c, c.rec.rec);
    return DECODE_OK;
}

int CollectEarlier(DecodeContext& c, Reassembly& r, bool swap) {
    const Segment& caller = r.slots[r.callerSlot];
    if (caller.first) return DECODE_OK;
    int expected = caller.remaining + 1;
    DWORD number = caller.prep.number;
    long long reference = r.callerTime;
    int slot = r.callerSlot - 1;
    DecodeContext p;
    for (;;) {
        if (number == 0) return SegmentError(c, IDS_SEG_NOT_ALL);
        --number;
        if (!Fetch(c, r, slot, number, p, swap)) return SegmentError(c, IDS_SEG_NOT_ALL);
        const long long time = RecordTime(p.rec);
        if (TimeDifference(reference, time) > kT314Ms) return SegmentError(c, IDS_SEG_TIMEOUT);
        if (!ParseFrame(p)) continue;
        int result = DECODE_OK;
        const Match m = MatchSegment(c, p, r.key, expected, false, &result);
        if (m == kError) return result;
        if (m == kSkip) continue;
        KeepSegment(r.slots[slot], p, reinterpret_cast<const _STRACE*>(r.buffers[slot]));
        if (p.ls.firstSegment) {
            r.startSlot = slot;
            return DECODE_OK;
        }
        if (slot == 0) return SegmentError(c, IDS_SEG_TOO_MANY);
        reference = time;
        ++expected;
        --slot;
    }
}

int CollectLater(DecodeContext& c, Reassembly& r, bool swap) {
    const Segment& caller = r.slots[r.callerSlot];
    if (caller.remaining == 0) return DECODE_OK;
    int expected = caller.remaining - 1;
    DWORD number = caller.prep.number;
    long long reference = r.callerTime;
    int slot = r.callerSlot + 1;
    DecodeContext p;
    for (;;) {
        if (number == 0xFFFFFFFF) return SegmentError(c, IDS_SEG_NOT_ALL);
        ++number;
        if (!Fetch(c, r, slot, number, p, swap)) return SegmentError(c, IDS_SEG_NOT_ALL);
        const long long time = RecordTime(p.rec);
        if (TimeDifference(time, reference) > kT314Ms) return SegmentError(c, IDS_SEG_TIMEOUT);
        if (!ParseFrame(p)) continue;
        int result = DECODE_OK;
        const Match m = MatchSegment(c, p, r.key, expected, true, &result);
        if (m == kError) return result;
        if (m == kSkip) continue;
        KeepSegment(r.slots[slot], p, reinterpret_cast<const _STRACE*>(r.buffers[slot]));
        if (expected == 0) return DECODE_OK;
        reference = time;
        --expected;
        if (++slot >= kSlots) return SegmentError(c, IDS_SEG_TOO_MANY);
    }
}

// The caller's record up to its message type, the segmented message type,
// then the segments' shares in order.
int Join(DecodeContext& c, Reassembly& r) {
    const Segment& caller = r.slots[r.callerSlot];
    const PreparedRecord& cr = caller.prep;
    BYTE* out = r.joined;
    std::memcpy(out, cr.rec, STRACE_HEADER_SIZE);
    out[16] = cr.type;
    out[17] = cr.crcError ? 1 : 0;
    BYTE* data = out + STRACE_HEADER_SIZE;
    const DWORD head = 1 + r.key.messageTypeOffset;
    if (head > cr.dataLen) return SegmentError(c, IDS_SEG_CANT_DECODE);
    std::memcpy(data, cr.data, head);
    DWORD length = head;
    data[length++] = r.key.segmentedType;
    if (r.key.segmentedType == 0) data[length++] = r.key.nationalType;
    for (int s = r.startSlot; s < kSlots; ++s) {
        const Segment& seg = r.slots[s];
        const DWORD from = 1 + seg.dataOffset;
        if (from > seg.prep.dataLen || seg.dataLength > seg.prep.dataLen - from)
            return SegmentError(c, IDS_SEG_CANT_DECODE);
        if (seg.dataLength > STRACE_MAX_DATA - length) return SegmentError(c, IDS_SEG_TOO_LONG);
        std::memcpy(data + length, seg.prep.data + from, seg.dataLength);
        length += seg.dataLength;
    }
    out[18] = static_cast<BYTE>(length);
    out[19] = static_cast<BYTE>(length >> 8);
    return DECODE_OK;
}

// The joined message decoded as if it had come in one frame, after the
// header lines of its segments.
int DecodeJoined(DecodeContext& c, Reassembly& r, DWORD mask) {
    c.mask = mask;
    const Key& k = r.key;
    const bool userToNet = r.slots[r.callerSlot].userToNet;
    PreparedRecord joined;
    PrepareRecord(reinterpret_cast<const _STRACE*>(r.joined), joined);
    const DWORD frameLength = joined.dataLen - 1;
    const DWORD l3Length = frameLength > k.l3Offset ? frameLength - k.l3Offset : 0;

    if (c.Has(DCAT_HEADER)) {
        WriteSourceLine(c);
        const char* format = LoadDecoderString(IDS_SEG_NUMBER);
        for (int s = r.startSlot; s < kSlots; ++s) {
            const Segment& seg = r.slots[s];
            EmitFormatted(c, DCAT_HEADER, 2, 4, format ? format : "%1u.", s - r.startSlot + 1);
            EmitString(c, DCAT_HEADER, 0, 3, IDS_SEG_SEGMENT);
            EndLine(c, DCAT_HEADER);
            WriteRecordLines(c, seg.prep, seg.userToNet, 4);
        }
        EndLine(c, DCAT_HEADER);
        EmitString(c, DCAT_HEADER, 2, 3, IDS_SEG_L3_LENGTH);
        EmitFormatted(c, DCAT_HEADER, 1, 4, "%-4u", l3Length);
        EndLine(c, DCAT_HEADER);
        QXD_TRY(EndLine(c, DCAT_HEADER));
    }

    c.rec = joined;
    SetFrame(c);
    c.ls = LayerState{};
    c.userToNet = userToNet;
    if (c.Has(DCAT_HEX)) {
        EmitString(c, DCAT_HEX, 0, 1, IDS_SEG_HEX_TITLE);
        EndLine(c, DCAT_HEX);
        EmitHexLines(c, DCAT_HEX, 0, 2, l3Length, c.frame + k.l3Offset, 2);
        QXD_TRY(EndLine(c, DCAT_HEX));
    }
    c.cur = 0;
    const int l2 = DecodeLayer2Short(c);
    if (l2 == DECODE_FULL) return l2;
    c.ls.sapi = k.sapi;
    c.ls.tei = k.tei;
    c.ls.addressDecoded = c.ls.teiDecoded = true;
    c.ls.carriesL3 = true;
    c.cur = k.l3Offset;
    return DecodeLayer3(c);
}

} // namespace

DWORD DecodeSegmentedMessage(tDecodeParam* param) {
    if (!param) return DECODE_CANNOT;
    const DWORD mask = param->mask;
    const _STRACE* rec = param->rec;
    const bool swap = param->settings && param->settings->swapDirection;
    DecodeContext c;
    SetupContext(c, param, kModeDecode);
    EmitString(c, DCAT_TEXT, 0, 1, IDS_TITLE_ISDN);
    EndLine(c, DCAT_TEXT);
    EmitString(c, DCAT_TEXT, 0, 1, IDS_TITLE_SEGMENTED);
    EndLine(c, DCAT_TEXT);

    param->mask = DCAT_PARSE_ONLY;
    c.mask = DCAT_PARSE_ONLY;
    int result = DECODE_CANNOT;
    if (rec) {
        Reassembly r;
        result = FindCallerSegment(c, r);
        if (result == DECODE_OK) result = CollectEarlier(c, r, swap);
        if (result == DECODE_OK) result = CollectLater(c, r, swap);
        if (result == DECODE_OK) result = Join(c, r);
        if (result == DECODE_OK) result = DecodeJoined(c, r, mask);
    }

    param->mask = mask;
    param->rec = rec;
    if (c.overflow) result = DECODE_FULL;
    return static_cast<DWORD>(result);
}

} // namespace qxdec
