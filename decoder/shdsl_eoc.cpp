// SHDSL EOC trace records (0xE6): the receive status of the tester's SHDSL
// transceiver, one embedded-operations-channel message (source, destination,
// message ID and content), and with the FCS the transceiver's status octet.
#include "strings_core.h"
#include "strings_records.h"
#include "tester_fields.h"

namespace qxdec {
namespace {

// The only format value decoded here; a record whose first frame octet differs gets an error line
// and nothing else.
constexpr BYTE kFormat0 = 0;
// Counted against dataLen, which includes the line byte in front of the frame. The cursor counts
// from the frame and is therefore one less: 4 once the message ID has been read.
constexpr DWORD kHeaderLength = 5; // line byte, format, status, addresses, message ID
constexpr DWORD kFcsLength = 3;    // two FCS octets and the transceiver status
constexpr int kContentIndent = 25;

// What the table row takes from a parse.
struct EocParse {
    bool fcs = false; // bit 6 of octet 2 is 0: FCS and transceiver status follow
    // Tells a message ID of 0 from a record that ended before its ID.
    bool haveId = false;
    BYTE id = 0;
};

// The list ends at the IDS_NONE entry, not at code 0, so 0 can also be a real code. The entry
// after it is the text for unlisted codes.
const tCodeText kReceiveStatus[] = {
    {0, IDS_EOC_OK}, {1, IDS_EOC_C161_OVERFLOW}, {2, IDS_EOC_UNKNOWN_MESSAGE}, {3, IDS_EOC_NO_STATUS},
    {0, IDS_NONE},   {0, IDS_NOT_ALLOWED},
};
const tCodeText kAddresses[] = {
    {0, IDS_EOC_ADDR_ADJACENT},
    {1, IDS_EOC_ADDR_STU_C},
    {2, IDS_EOC_ADDR_STU_R},
    {3, IDS_EOC_ADDR_REG1},
    {4, IDS_EOC_ADDR_REG2},
    {5, IDS_EOC_ADDR_REG3},
    {6, IDS_EOC_ADDR_REG4},
    {7, IDS_EOC_ADDR_REG5},
    {8, IDS_EOC_ADDR_REG6},
    {9, IDS_EOC_ADDR_REG7},
    {10, IDS_EOC_ADDR_REG8},
    {15, IDS_EOC_ADDR_BROADCAST},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
// Holds single IDs only; EocMessageName tests the ranges first. IDs 4 and 132 share one text.
const tCodeText kMessages[] = {
    {1, IDS_EOC_MSG_1},     {2, IDS_EOC_MSG_2},     {3, IDS_EOC_MSG_3},     {4, IDS_EOC_MSG_4},
    {5, IDS_EOC_MSG_5},     {6, IDS_EOC_MSG_6},     {7, IDS_EOC_MSG_7},     {8, IDS_EOC_MSG_8},
    {9, IDS_EOC_MSG_9},     {10, IDS_EOC_MSG_10},   {11, IDS_EOC_MSG_11},   {12, IDS_EOC_MSG_12},
    {15, IDS_EOC_MSG_15},   {17, IDS_EOC_MSG_17},   {18, IDS_EOC_MSG_18},   {19, IDS_EOC_MSG_19},
    {20, IDS_EOC_MSG_20},   {21, IDS_EOC_MSG_21},   {22, IDS_EOC_MSG_22},   {23, IDS_EOC_MSG_23},
    {120, IDS_EOC_MSG_120}, {121, IDS_EOC_MSG_121}, {129, IDS_EOC_MSG_129}, {130, IDS_EOC_MSG_130},
    {131, IDS_EOC_MSG_131}, {132, IDS_EOC_MSG_4},   {133, IDS_EOC_MSG_133}, {134, IDS_EOC_MSG_134},
    {136, IDS_EOC_MSG_136}, {137, IDS_EOC_MSG_137}, {139, IDS_EOC_MSG_139}, {140, IDS_EOC_MSG_140},
    {141, IDS_EOC_MSG_141}, {142, IDS_EOC_MSG_142}, {144, IDS_EOC_MSG_144}, {145, IDS_EOC_MSG_145},
    {146, IDS_EOC_MSG_146}, {147, IDS_EOC_MSG_147}, {148, IDS_EOC_MSG_148}, {149, IDS_EOC_MSG_149},
    {150, IDS_EOC_MSG_150}, {151, IDS_EOC_MSG_151}, {0, IDS_NONE},          {0, IDS_RESERVED},
};
const tCodeText kOkFail[] = {{0, IDS_EOC_OK}, {1, IDS_EOC_FAIL}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kOkOverflow[] = {{0, IDS_EOC_OK}, {1, IDS_EOC_OVERFLOW}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
// The polarity is the reverse of the neighbouring lists: here 1 is the good value and 0 the bad
// one.
const tCodeText kFcsCheck[] = {{0, IDS_EOC_INCORRECT}, {1, IDS_EOC_OK}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kOkAborted[] = {{0, IDS_EOC_OK}, {1, IDS_EOC_ABORTED}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kAddrIdentification[] = {
    {0, IDS_EOC_BROADCAST_ADDR}, {1, IDS_EOC_PROGRAMMED_ADDR}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};

// The name of an EOC message ID, the ranges included.
WORD EocMessageName(DWORD id) {
    // Both ends of each range belong to it. ID 88 gets the line management name, while 89 is in no
    // range and no table entry and so becomes reserved.
    if (id >= 64 && id <= 88) return IDS_EOC_MSG_LINE_MGMT;
    if (id >= 112 && id <= 119) return IDS_EOC_MSG_PROPRIETARY;
    if (id >= 192 && id <= 216) return IDS_EOC_MSG_SEGMENT_MGMT;
    if (id >= 240 && id <= 247) return IDS_EOC_MSG_PROPRIETARY_RSP;
    return LookupText(kMessages, id);
}

// Text callback of kMessageId. It takes the ID from the context's current value, because a plain
// value list cannot express the ranges.
int MessageNameText(DecodeContext* c, const tValDesc* d) {
    return EmitString(*c, Cat(d->meaningCategory), 1, 10, EocMessageName(c->value));
}

// Bit fields, addresses and the message ID show no number: their value
// category is DCAT_RAW, which no caller sets.
#define QXD_EOC_NAMED(mask, shift, label, values)                                                            \
    {                                                                                                        \
        mask, shift, {                                                                                       \
            "%1u    ", label, values, nullptr, 1, 0, 2, 0, 2                                                 \
        }                                                                                                    \
    }

const tFieldDesc kReceiveStatusField = QXD_EOC_NAMED(0xC0, 6, IDS_EOC_LBL_RECEIVE_STATUS, kReceiveStatus);
// The channel has no value list, so unlike the named fields it is shown as a number.
const tFieldDesc kChannel = {0x1F, 0, QXD_TR_FIELD("%-2u   ", IDS_EOC_LBL_CHANNEL, nullptr)};
const tFieldDesc kSource = QXD_EOC_NAMED(0xF0, 4, IDS_EOC_LBL_SOURCE, kAddresses);
const tFieldDesc kDestination = QXD_EOC_NAMED(0x0F, 0, IDS_EOC_LBL_DESTINATION, kAddresses);
const tValDesc kMessageId = {"%1u    ", IDS_EOC_LBL_MESSAGE_ID, nullptr, MessageNameText, 1, 0, 2, 0, 2};
const tValDesc kFcs1 = QXD_TR_FIELD("0x%02X    ", IDS_EOC_LBL_FCS1, nullptr);
const tValDesc kFcs2 = QXD_TR_FIELD("0x%02X    ", IDS_EOC_LBL_FCS2, nullptr);
// One entry for each of the low five bits of the status octet, highest first. The loop in
// DecodeShdslEocRecord relies on this order and on the size of 5.
const tFieldDesc kTransceiverStatus[5] = {
    QXD_EOC_NAMED(0x10, 4, IDS_EOC_LBL_CONTROL_SEQ, kOkFail),
    QXD_EOC_NAMED(0x08, 3, IDS_EOC_LBL_RECEIVE_DATA, kOkOverflow),
    QXD_EOC_NAMED(0x04, 2, IDS_EOC_LBL_FCS_CHECK, kFcsCheck),
    QXD_EOC_NAMED(0x02, 1, IDS_EOC_LBL_RECEIVE_MESSAGE, kOkAborted),
    QXD_EOC_NAMED(0x01, 0, IDS_EOC_LBL_ADDR_ID, kAddrIdentification),
};
#undef QXD_EOC_NAMED

// Reports the early end of a record. A full output buffer takes precedence over DECODE_CANNOT, so
// that callers stop writing.
int MessageTooShort(DecodeContext& c) {
    EmitErrorIn(c, kTrTextBit, 2, IDS_EOC_TOO_SHORT);
    return c.overflow ? DECODE_FULL : DECODE_CANNOT;
}

// The message: addresses, message ID, content and FCS. 1 when the record
// ends inside it.
int DecodeMessage(DecodeContext& c, EocParse& p) {
    TesterTitle(c, IDS_EOC_TITLE_MESSAGE);
    if (c.AtEnd()) return MessageTooShort(c);
    QXD_TRY(DecodeField(c, kSource, 0));
    // Source and destination share one octet, so the cursor moves only after both: 0x12 is source
    // 1, destination 2.
    QXD_TRY(DecodeFieldEx(c, kDestination, 0, false));
    ++c.cur;
    if (c.AtEnd()) return MessageTooShort(c);
    // Kept before the octet is rendered, so the table row has the ID even if the rest of the
    // decode fails.
    p.id = c.Octet();
    p.haveId = true;
    QXD_TRY(DecodeOctet(c, kMessageId, 0));
    ++c.cur;

    const DWORD length = c.rec.dataLen;
    const DWORD fixed = kHeaderLength + (p.fcs ? kFcsLength : 0);
    // Must come before the subtraction, which is unsigned and would wrap. With FCS the fixed part
    // is 5 + 3 = 8, so a dataLen of 7 is too short and one of 12 leaves 4 content octets.
    if (length < fixed) return MessageTooShort(c);
    const DWORD content = length - fixed;
    EmitString(c, DCAT_TEXT, 2, 1, IDS_EOC_LBL_CONTENT);
    if (content) {
        EmitString(c, DCAT_TEXT, 1, 10, IDS_EOC_AS_BELOW);
        EndLine(c, DCAT_TEXT);
        QXD_TRY(EmitHexLines(c, DCAT_TEXT, 0, 2, content, c.frame + c.cur, kContentIndent));
    } else {
        EmitString(c, DCAT_TEXT, 1, 10, IDS_EOC_EMPTY);
        QXD_TRY(EndLine(c, DCAT_TEXT));
    }
    // Leaves the cursor on the first FCS octet, or at the end of the record when there is no FCS.
    c.cur += content;
    if (!p.fcs) return c.Status();
    // Both reads lie inside the record, because the length test above already counted the FCS
    // octets.
    QXD_TRY(RenderValue(c, c.OctetAt(c.cur), kFcs1, 0));
    QXD_TRY(RenderValue(c, c.OctetAt(c.cur + 1), kFcs2, 0));
    c.cur += 2;
    return EndLine(c, DCAT_TEXT);
}

// Needs at least one octet, since the format is read before any test for the end. The results go
// into p as they are found, so p is partly filled when the decode stops early.
int DecodeShdslEocRecord(DecodeContext& c, EocParse& p) {
    if (c.Octet() != kFormat0) {
        EmitError(c, IDS_EOC_BAD_FORMAT);
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    TesterTitle(c, IDS_EOC_TITLE);
    QXD_TRY(Advance(c, 1));
    // Octet 0x43 has this bit clear, so FCS follows; its receive status is 1 and its channel 3.
    p.fcs = !(c.Octet() & 0x20);
    QXD_TRY(DecodeField(c, kReceiveStatusField, 0));
    QXD_TRY(DecodeFieldEx(c, kChannel, 0, false));
    ++c.cur;

    const int message = DecodeMessage(c, p);
    if (message == DECODE_FULL) return DECODE_FULL;
    // A message that ended early has already shown its error, so the context's status is returned
    // instead of DECODE_CANNOT. Without FCS there is no transceiver octet to show.
    if (message != DECODE_OK || !p.fcs) return c.Status();

    TesterTitle(c, IDS_EOC_TITLE_SOCRATES);
    if (c.AtEnd()) return MessageTooShort(c) == DECODE_FULL ? DECODE_FULL : DECODE_OK;
    // Only the first field of the octet passes true; the other four continue the same octet and
    // pass false.
    QXD_TRY(DecodeFieldEx(c, kTransceiverStatus[0], 0, true));
    for (int i = 1; i < 5; ++i)
        QXD_TRY(DecodeFieldEx(c, kTransceiverStatus[i], 0, false));
    return c.Status();
}

int DecodeShdslEoc(DecodeContext& c) {
    EocParse p;
    return DecodeShdslEocRecord(c, p);
}

} // namespace

// Both outputs are written even when false is returned. The message name is 0 if no ID was read,
// and the direction flag is simply whether the record carries FCS.
bool ParseShdslEocForRow(DecodeContext& c, WORD* message, bool* netToUser) {
    EocParse p;
    // The octet test must stay first, as the decoder reads the format octet unconditionally.
    const bool parsed = c.rec.HasOctets() && DecodeShdslEocRecord(c, p) == DECODE_OK;
    *message = p.haveId ? EocMessageName(p.id) : 0;
    *netToUser = p.fcs;
    return parsed;
}

const RecordDecoder kDecodeShdslEoc = DecodeShdslEoc;

} // namespace qxdec
