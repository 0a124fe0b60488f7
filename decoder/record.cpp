// Preparation of a record, shared by every decoding path: the trailer of the
// extended frame types, the frame length and CRC state, the direction, and a
// fresh context for the call.
#include "context.h"

#include <cstring>

namespace qxdec {
namespace {

constexpr BYTE kNone = 0xFF;
constexpr DWORD kTrailerLength = 6;
constexpr BYTE kTrailerMark = 6;

// Row slot -> table column.
const BYTE kIsdnColumns[15] = {0, 1, 2, 3, 4, kNone, kNone, 5, 6, 7, 8, 9, 10, 11, 12};
const BYTE kV5Columns[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Copies through memcpy, so p needs no alignment; the value is taken in host byte order.
DWORD ReadU32(const BYTE* p) {
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

// Any protocol other than 0 gets the V5 map, whereas ColumnCount gives 0 for values above 1.
const BYTE* ColumnMap(BYTE protocol) {
    return protocol == 0 ? kIsdnColumns : kV5Columns;
}

int ColumnCount(BYTE protocol) {
    return protocol == 0 ? 13 : protocol == 1 ? 15 : 0;
}

void PrepareRecord(const _STRACE* rec, PreparedRecord& r) {
    r = PreparedRecord();
    r.rec = rec;
    if (!rec) return;
    const BYTE* head = reinterpret_cast<const BYTE*>(rec);
    r.devId = ReadU32(head + 0);
    r.number = ReadU32(head + 4);
    r.time0 = ReadU32(head + 8);
    r.time1 = ReadU32(head + 12);
    r.rawType = head[16];
    r.type = r.rawType;
    const BYTE flag = head[17];
    const DWORD wLen = static_cast<DWORD>(head[18]) | (static_cast<DWORD>(head[19]) << 8);
    r.data = head + 20;
    r.storedLen = wLen;
    r.dataLen = wLen;
    r.realLen = wLen;
    r.crcError = flag != 0;
    // A trailer counts only if the type is an extended one, at least six octets are stored and the
    // last of them is 6. With wLen 30 that leaves dataLen 24, and the type is folded to the plain
    // one, so later tests on it need not know the extended types.
    if ((r.rawType == STRACE_DCH_TN_EX || r.rawType == STRACE_DCH_NT_EX) && wLen >= kTrailerLength &&
        r.data[wLen - 1] == kTrailerMark) {
        const BYTE* trailer = r.data + wLen - kTrailerLength;
        r.trailer = true;
        r.type = r.rawType == STRACE_DCH_TN_EX ? STRACE_DCH_TN : STRACE_DCH_NT;
        r.dataLen = wLen - kTrailerLength;
        r.realLen = static_cast<BYTE>(trailer[2] + 1);
        r.crcError = trailer[4] != 0;
    }
}

void SetFrame(DecodeContext& c) {
    if (c.rec.HasOctets()) {
        // The first stored octet is not part of the frame, so both pointer and length step over
        // it.
        c.frame = c.rec.data + 1;
        c.end = c.rec.dataLen - 1;
    } else {
        c.frame = nullptr;
        c.end = 0;
    }
    c.cur = 0;
}

void SetupContext(DecodeContext& c, tDecodeParam* param, DecodeMode mode) {
    c.param = param;
    c.mode = mode;
    // The capacity must be read before size is cleared below, as the same field carries the
    // capacity in and the bytes written out.
    c.capacity = param->size;
    c.out = param->out;
    c.size = 0;
    c.overflow = false;
    param->size = 0;
    param->overflow = 0;
    c.mask = param->mask;

    const tDecodeSettings* s = param->settings;
    c.protocol = s ? s->protocol : 0;
    param->columnMap = ColumnMap(c.protocol);

    PrepareRecord(param->rec, c.rec);
    SetFrame(c);

    bool userToNet = true;
    if (c.rec.type == STRACE_DCH_NT) userToNet = false;
    if (c.rec.type == STRACE_L1_STATUS) userToNet = c.rec.Data(2) == 0;
    // Comes last so that the swap reverses the status records as well as the frames.
    if (s && s->swapDirection) userToNet = !userToNet;
    c.userToNet = userToNet;
}

} // namespace qxdec
