// Contents of the V5 information elements of the BCC, Protection and Link
// control protocols.
#include "shared_codes.h"
#include "strings_core.h"
#include "strings_records.h"
#include "v5_decoders.h"

#include <cstring>

namespace qxdec {
namespace {

const tCodeText kPortApplications[] = {
    {0, IDS_V5R_ISDN}, {1, IDS_V5R_PSTN}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// The top three bits must be binary 100, so a valid channel octet lies between 0x80 and 0x9F; 0x85
// is the constant 4 with time slot 5.
const tCodeText kConstantFour[] = {{4, IDS_CONSTANT}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
// Lists no codes, so the range text goes with whatever time slot is shown.
const tCodeText kPortTsRange[] = {{0, IDS_NONE}, {0, IDS_V5R_PORT_TS_RANGE}};
const tCodeText kOverride[] = {
    {0, IDS_V5R_NOT_REQUESTED}, {1, IDS_V5R_REQUESTED}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kBccRejectCauses[] = {
    {0, IDS_V5R_BCC_REJECT_0},   {1, IDS_V5R_BCC_REJECT_1},   {2, IDS_V5R_BCC_REJECT_2},
    {3, IDS_V5R_BCC_REJECT_3},   {4, IDS_V5R_BCC_REJECT_4},   {5, IDS_V5R_BCC_REJECT_5},
    {6, IDS_V5R_BCC_REJECT_6},   {7, IDS_V5R_BCC_REJECT_7},   {8, IDS_V5R_BCC_REJECT_8},
    {9, IDS_V5R_BCC_REJECT_9},   {10, IDS_V5R_BCC_REJECT_10}, {11, IDS_V5R_BCC_REJECT_11},
    {12, IDS_V5R_BCC_REJECT_12}, {13, IDS_V5R_BCC_REJECT_13}, {14, IDS_V5R_BCC_REJECT_14},
    {15, IDS_V5R_BCC_REJECT_15}, {16, IDS_V5R_BCC_REJECT_16}, {0, IDS_NONE},
    {0, IDS_RESERVED},
};
// Shares most texts with the PSTN cause table, but codes 11 and 15 have texts of their own here
// and others in the protection table, so the two protocols need separate tables.
const tCodeText kBccProtocolErrors[] = {
    {1, IDS_V5R_PERR_1},    {4, IDS_V5R_CAUSE_4},   {5, IDS_V5R_CAUSE_5},
    {6, IDS_V5R_CAUSE_6},   {7, IDS_V5R_CAUSE_7},   {8, IDS_V5R_CAUSE_8},
    {9, IDS_V5R_CAUSE_9},   {10, IDS_V5R_CAUSE_10}, {11, IDS_V5R_PERR_BCC_11},
    {12, IDS_V5R_CAUSE_12}, {13, IDS_V5R_CAUSE_13}, {15, IDS_V5R_PERR_BCC_15},
    {0, IDS_NONE},          {0, IDS_RESERVED},
};
const tCodeText kProtectionProtocolErrors[] = {
    {1, IDS_V5R_PERR_1},    {4, IDS_V5R_CAUSE_4},   {7, IDS_V5R_CAUSE_7},
    {8, IDS_V5R_CAUSE_8},   {9, IDS_V5R_CAUSE_9},   {11, IDS_V5R_PERR_PROT_11},
    {12, IDS_V5R_CAUSE_12}, {13, IDS_V5R_CAUSE_13}, {15, IDS_V5R_PERR_PROT_15},
    {0, IDS_NONE},          {0, IDS_RESERVED},
};
// Reasons 1 and 2 borrow the texts of BCC reject causes 1 and 11. The numbering differs, so the
// reject table itself can't serve here.
const tCodeText kIncompleteReasons[] = {
    {0, IDS_V5R_INCOMPLETE_0},
    {1, IDS_V5R_BCC_REJECT_1},
    {2, IDS_V5R_BCC_REJECT_11},
    {3, IDS_V5R_INCOMPLETE_3},
    {4, IDS_V5R_INCOMPLETE_4},
    {5, IDS_V5R_INCOMPLETE_5},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kProtectionRejectCauses[] = {
    {0, IDS_V5R_PROT_REJECT_0}, {1, IDS_V5R_PROT_REJECT_1},
    {2, IDS_V5R_PROT_REJECT_2}, {3, IDS_V5R_PROT_REJECT_3},
    {4, IDS_V5R_PROT_REJECT_4}, {5, IDS_V5R_PROT_REJECT_5},
    {6, IDS_V5R_PROT_REJECT_6}, {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kLinkFunctions[] = {
    {0, IDS_V5R_LINK_0}, {1, IDS_V5R_LINK_1}, {2, IDS_V5R_LINK_2}, {3, IDS_V5R_LINK_3}, {4, IDS_V5R_LINK_4},
    {5, IDS_V5R_LINK_5}, {6, IDS_V5R_LINK_6}, {7, IDS_V5R_LINK_7}, {0, IDS_NONE},       {0, IDS_RESERVED},
};

const tFieldDesc kPortApplication = {0x01, 0,
                                     QXD_V5_IE("%1u    ", IDS_V5R_LBL_PORT_APPLICATION, kPortApplications)};
const tFieldDesc kSpareBit2 = {0x02, 1, QXD_V5_SPARE("%1u    ", IDS_V5R_LBL_SPARE, kReservedZero)};
// Six bits of the first octet and seven of the second make a 13-bit number, at most 8191. The bits
// left out are the port application and a spare bit in the first octet and the extension bit in
// the second.
const tField2Desc kIsdnPort = {0xFC, 0xFE, 1, 2, QXD_V5_NUM("%-5u", IDS_V5R_LBL_ISDN_PORT, nullptr)};
const tFieldDesc kPortEa = {0x01, 0, QXD_V5_IE("%1u    ", IDS_V5R_LBL_EA_LONG, kFinalOctetOnly)};
// Seven bits and eight bits make a 15-bit number, at most 32767; just the port application bit is
// left out, so this form has no extension bit.
const tField2Desc kPstnPort = {0xFE, 0xFF, 0, 1, QXD_V5_NUM("%-5u", IDS_V5R_LBL_PSTN_PORT, nullptr)};
const tFieldDesc kChannelSpare = {0xE0, 5, QXD_V5_SPARE("%1u    ", IDS_V5R_LBL_SPARE, kConstantFour)};
const tFieldDesc kPortTimeSlot = {0x1F, 0, QXD_V5_NUM("%-2u   ", IDS_V5R_LBL_PORT_TS, kPortTsRange)};
const tValDesc kLinkId = QXD_V5_NUM("%-3u  ", IDS_V5R_LBL_LINK_ID, nullptr);
const tFieldDesc kSpareBits87 = {0xC0, 6, QXD_V5_SPARE("%1u    ", IDS_V5R_LBL_SPARE, kReservedZero)};
const tFieldDesc kSpareBits86 = {0xE0, 5, QXD_V5_SPARE("%1u    ", IDS_V5R_LBL_SPARE, kReservedZero)};
const tFieldDesc kOverrideField = {0x20, 5, QXD_V5_IE("%1u    ", IDS_V5R_LBL_OVERRIDE, kOverride)};
const tFieldDesc kTimeSlot = {0x1F, 0, QXD_V5_NUM("%-2u   ", IDS_V5R_LBL_TIME_SLOT, nullptr)};
const tFieldDesc kMapSpare = {0x01, 0, QXD_V5_SPARE("%1u    ", IDS_V5R_LBL_SPARE, kReservedZero)};
const tFieldDesc kBccRejectCause = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_REJECT_CAUSE, kBccRejectCauses)};
const tFieldDesc kBccProtocolError = {0x7F, 0,
                                      QXD_V5_IE("%-3u  ", IDS_V5R_LBL_PROTOCOL_ERROR, kBccProtocolErrors)};
const tFieldDesc kProtectionProtocolError = {
    0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_PROTOCOL_ERROR, kProtectionProtocolErrors)};
const tFieldDesc kIncompleteReason = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_REASON, kIncompleteReasons)};
const tFieldDesc kProtectionRejectCause = {
    0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_REJECT_CAUSE, kProtectionRejectCauses)};
const tFieldDesc kLinkFunction = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_LINK_FUNCTION, kLinkFunctions)};

// A one-bit field of a time-slot map, labelled with its time slot.
int MapBit(DecodeContext& c, BYTE mask, UINT labelFormat, unsigned slot, int indent, bool startsOctet) {
    const BYTE octet = c.Octet();
    const DWORD value = (octet & mask) ? 1 : 0;
    // Set before the parse-only exit, so the value is stored in both modes.
    c.value = value;
    if (c.ParseOnly()) return DECODE_OK;
    BeginLine(c, Cat(18), c.baseIndent);
    // The offset and the raw byte are written once per octet, with its first bit; the other bits
    // add just their pattern.
    if (startsOctet) EmitOffsetAndByte(c, c.cur, 20);
    EmitBitPattern(c, Cat(20), startsOctet ? 1 : 9, 7, mask, octet);
    char label[40];
    const char* format = LoadDecoderString(labelFormat);
    // If the label text can't be loaded, the bare slot number serves as label.
    FormatInto(label, sizeof(label), format ? format : "%u", slot);
    WriteEntry(c, Cat(18), 8, indent + 2, label, std::strlen(label));
    if (c.Has(Cat(18)))
        EmitFormatted(c, Cat(18), 1, 9, "%1u    ", value);
    else
        WriteEntry(c, Cat(18), 9, 6, "", 0);
    return EndLine(c, Cat(18));
}

// A map of time slots 31 down to 1 in four octets; bit 1 of the fourth is
// spare.
int SlotMap(DecodeContext& c, UINT labelFormat, int indent) {
    unsigned slot = 31;
    for (int octet = 0; octet < 4; ++octet) {
        QXD_TRY(AdvanceInIe(c, 1));
        const int bits = octet < 3 ? 8 : 7;
        // The slot number runs on across the octets: 31-24, 23-16, 15-8 and 7-1. In the third
        // octet 0x10 is the bit at b = 3, which is slot 15 - 3 = 12.
        for (int b = 0; b < bits; ++b, --slot)
            QXD_TRY(MapBit(c, static_cast<BYTE>(0x80 >> b), labelFormat, slot, indent, b == 0));
    }
    return DecodeFieldEx(c, kMapSpare, indent, false);
}

// A link identifier octet and a time slot octet.
int TimeSlotId(DecodeContext& c, int indent, bool withOverride) {
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeOctet(c, kLinkId, indent));
    QXD_TRY(AdvanceInIe(c, 1));
    if (withOverride) {
        QXD_TRY(DecodeField(c, kSpareBits87, indent));
        QXD_TRY(DecodeFieldEx(c, kOverrideField, indent, false));
    } else {
        QXD_TRY(DecodeField(c, kSpareBits86, indent));
    }
    QXD_TRY(DecodeFieldEx(c, kTimeSlot, indent, false));
    return V5StepPast(c);
}

// A cause octet and the diagnostic after it.
int CauseWithDiagnostic(DecodeContext& c, int indent, const tFieldDesc& cause) {
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, cause, indent, false));
    return DecodeV5Diagnostic(c, indent);
}

} // namespace

// ---- BCC ----

int DecodeV5UserPortId(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    // Both forms of the port number need two octets; with fewer, nothing is shown and the cursor
    // doesn't move.
    if (c.ls.ieLength < 2) return c.Status();
    // Bit 1 of the first octet picks the layout of both octets: 0x01 means a PSTN port, 0x00 an
    // ISDN port.
    const bool pstn = c.Octet() & 0x01;
    QXD_TRY(DecodeFieldEx(c, kPortApplication, indent, true));
    if (pstn) {
        QXD_TRY(V5Field2(c, kPstnPort, indent));
        // V5Field2 leaves the cursor on the first octet, so the step covers both.
        c.cur += 2;
        return c.Status();
    }
    QXD_TRY(DecodeFieldEx(c, kSpareBit2, indent, false));
    QXD_TRY(V5Field2(c, kIsdnPort, indent));
    // The extension bit lies in the second octet, next to the low part of the port number.
    QXD_TRY(AdvanceInIe(c, 1));
    QXD_TRY(DecodeFieldEx(c, kPortEa, indent, false));
    return V5StepPast(c);
}

int DecodeV5IsdnPortChannelId(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kChannelSpare, indent));
    QXD_TRY(DecodeFieldEx(c, kPortTimeSlot, indent, false));
    return V5StepPast(c);
}

int DecodeV5TimeSlotId(DecodeContext* c, int indent) {
    return TimeSlotId(*c, indent, true);
}

// Nine octets in full: the link identifier and two maps of four. No step is needed between the
// parts, as SlotMap moves to its first octet itself.
int DecodeV5MultiSlotMap(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeOctet(c, kLinkId, indent));
    QXD_TRY(SlotMap(c, IDS_V5R_LBL_V5_TS_BIT, indent));
    QXD_TRY(SlotMap(c, IDS_V5R_LBL_UP_TS_BIT, indent));
    return V5StepPast(c);
}

int DecodeV5BccRejectCause(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, kBccRejectCause, indent, false));
    // Steps past the cause first, since the nested list must start on its first element. The
    // protocol error causes instead stay on the cause octet for their diagnostic.
    QXD_TRY(V5StepPast(c));
    // A cause without a diagnostic ends here, so no empty title is shown.
    if (c.cur >= c.ls.ieEnd) return DECODE_OK;
    return DecodeV5NestedIeList(c, indent, IDS_V5R_LBL_DIAGNOSTIC);
}

int DecodeV5BccProtocolErrorCause(DecodeContext* c, int indent) {
    return CauseWithDiagnostic(*c, indent, kBccProtocolError);
}

int DecodeV5ConnectionIncomplete(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kIncompleteReason);
}

// ---- Protection ----

int DecodeV5PhysicalCChannelId(DecodeContext* c, int indent) {
    return TimeSlotId(*c, indent, false);
}

int DecodeV5ProtectionRejectionCause(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kProtectionRejectCause);
}

int DecodeV5ProtectionProtocolErrorCause(DecodeContext* c, int indent) {
    return CauseWithDiagnostic(*c, indent, kProtectionProtocolError);
}

// ---- Link control ----

int DecodeV5LinkControlFunction(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kLinkFunction);
}

} // namespace qxdec
