// LAPD (layer 2 of the D channel): address, control field in its I, S and U
// formats, TEI management in UI frames of SAPI 63, the FRMR information field
// and XID information.
#include "decoders.h"
#include "shared_codes.h"
#include "strings_core.h"
#include "strings_l2.h"

namespace qxdec {

// ---- Value lists ----

const tCodeText kSapiNames[] = {
    {0, IDS_SAPI_CC},    {1, IDS_SAPI_PM}, {16, IDS_SAPI_X25},
    {63, IDS_SAPI_MGMT}, {0, IDS_NONE},    {0, IDS_RESERVED},
};
const tCodeText kIFormatNames[] = {{0, IDS_TYPE_I}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
// Keys are the control octet masked with 0xEC and shifted right by two, which drops the P/F bit
// and the two format bits: 0x6F becomes 0x6C and then 0x1B, SABME.
const tCodeText kUFormatNames[] = {
    {0x1B, IDS_TYPE_SABME}, {0x03, IDS_TYPE_DM}, {0x00, IDS_TYPE_UI},
    {0x10, IDS_TYPE_DISC},  {0x18, IDS_TYPE_UA}, {0x21, IDS_TYPE_FRMR},
    {0x2B, IDS_TYPE_XID},   {0, IDS_NONE},       {0, IDS_CODING_UNKNOWN},
};
const tCodeText kSFormatNames[] = {
    {0, IDS_TYPE_RR}, {1, IDS_TYPE_RNR}, {2, IDS_TYPE_REJ}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN},
};

namespace {

constexpr BYTE kUTypeUI = 0x00;
constexpr BYTE kUTypeFRMR = 0x21;
constexpr BYTE kUTypeXID = 0x2B;
constexpr BYTE kSapiTeiManagement = 63;

const tCodeText kInformationFormat[] = {{0, IDS_FMT_INFORMATION}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kSUFormat[] = {
    {1, IDS_FMT_SUPERVISORY},
    {3, IDS_FMT_UNNUMBERED},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
const tCodeText kPoll[] = {{0, IDS_NOT_SET}, {1, IDS_P_SOLICIT}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kFinal[] = {{0, IDS_NOT_SET}, {1, IDS_F_RESPONSE}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kTeiEntity[] = {{0x0F, IDS_TEI_ENTITY}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kTeiReference[] = {{0, IDS_NONE}, {0, IDS_TEI_REFERENCE}};
const tCodeText kTeiMessages[] = {
    {1, IDS_TEI_MSG_REQUEST},   {2, IDS_TEI_MSG_ASSIGNED},
    {3, IDS_TEI_MSG_DENIED},    {4, IDS_TEI_MSG_CHECK_REQ},
    {5, IDS_TEI_MSG_CHECK_RSP}, {6, IDS_TEI_MSG_REMOVE},
    {7, IDS_TEI_MSG_VERIFY},    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
const tCodeText kFrmrCr[] = {
    {0, IDS_FRMR_WAS_CMD}, {1, IDS_FRMR_WAS_RSP}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kFrmrZ[] = {{0, IDS_NOT_SET}, {1, IDS_FRMR_Z}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kFrmrY[] = {{0, IDS_NOT_SET}, {1, IDS_FRMR_Y}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kFrmrX[] = {{0, IDS_NOT_SET}, {1, IDS_FRMR_X}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kFrmrW[] = {{0, IDS_NOT_SET}, {1, IDS_FRMR_W}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};

// ---- Special functions ----

int TeiRangeMeaning(DecodeContext* c, const tValDesc*) {
    // The value is the seven-bit field already shifted down, so 127 is the one value left for
    // broadcast after 0 to 63 and 64 to 126.
    const UINT id = c->value <= 63 ? IDS_TEI_NON_AUTO : c->value <= 126 ? IDS_TEI_AUTO : IDS_TEI_BROADCAST;
    return EmitString(*c, DCAT_L2, 1, 10, id);
}

int AiMeaning(DecodeContext* c, const tValDesc*) {
    const WORD id = TeiAiMeaning(*c, static_cast<BYTE>(c->value));
    // Id 0 means the message type has no rule for Ai, so no text is printed and the current status
    // is passed on.
    return id ? EmitString(*c, DCAT_L2, 1, 10, id) : c->Status();
}

// ---- Descriptors: {mask, shift, {format, label, values, special, lineEnd, raw, label, value, meaning}} ----

const tFieldDesc kSapi = {0xFC, 2, {"%-2u   ", IDS_LBL_SAPI, kSapiNames, nullptr, 1, 10, 9, 10, 9}};
const tFieldDesc kTei = {0xFE, 1, {"%-3u  ", IDS_LBL_TEI, nullptr, TeiRangeMeaning, 1, 10, 9, 9, 0}};

const tFieldDesc kNs = {0xFE, 1, {"%-3u  ", IDS_LBL_NS, nullptr, nullptr, 1, 10, 9, 9, 9}};
const tFieldDesc kIFormat = {
    0x01, 0, {"%1u    ", IDS_LBL_FORMAT, kInformationFormat, nullptr, 1, 10, 10, 10, 10}};
const tFieldDesc kIType = {0x00, 0, {"", IDS_LBL_TYPE, kIFormatNames, nullptr, 1, 10, 9, 0, 9}};
const tFieldDesc kNr = {0xFE, 1, {"%-3u  ", IDS_LBL_NR, nullptr, nullptr, 1, 10, 9, 9, 9}};
const tFieldDesc kPBit1 = {0x01, 0, {"%1u    ", IDS_LBL_P, kPoll, nullptr, 1, 10, 9, 10, 9}};
const tFieldDesc kFBit1 = {0x01, 0, {"%1u    ", IDS_LBL_F, kFinal, nullptr, 1, 10, 9, 10, 9}};
const tFieldDesc kSReserved = {0xF0, 4, {"", IDS_RESERVED_LABEL, kReservedZero, nullptr, 1, 10, 10, 0, 10}};
const tFieldDesc kSType = {0x0C, 2, {"", IDS_LBL_TYPE, kSFormatNames, nullptr, 1, 10, 9, 0, 9}};
const tFieldDesc kSUFormatField = {
    0x03, 0, {"%1u    ", IDS_LBL_FORMAT, kSUFormat, nullptr, 1, 10, 10, 10, 10}};
const tFieldDesc kUType = {0xEC, 2, {"", IDS_LBL_TYPE, kUFormatNames, nullptr, 1, 10, 9, 0, 9}};
const tFieldDesc kPBit5 = {0x10, 4, {"%1u    ", IDS_LBL_P, kPoll, nullptr, 1, 10, 9, 10, 9}};
const tFieldDesc kFBit5 = {0x10, 4, {"%1u    ", IDS_LBL_F, kFinal, nullptr, 1, 10, 9, 10, 9}};

const tValDesc kTeiEntityOctet = {"", IDS_RESERVED_LABEL, kTeiEntity, nullptr, 1, 10, 10, 0, 10};
const tValDesc kTeiRi = {"%-5u", IDS_LBL_RI, kTeiReference, nullptr, 1, 10, 9, 9, 9};
const tValDesc kTeiMessage = {"%1u    ", IDS_LBL_MESSAGE, kTeiMessages, nullptr, 1, 10, 9, 10, 9};
const tFieldDesc kAi = {0xFE, 1, {"%-3u  ", IDS_LBL_AI, nullptr, AiMeaning, 1, 10, 9, 9, 0}};
const tFieldDesc kAiE = {0x01, 0, {"%1u    ", IDS_LBL_E, kExtendedOrFinal, nullptr, 1, 10, 10, 10, 10}};

const tValDesc kFrmrReservedOctet = {"", IDS_RESERVED_LABEL, kReservedZero, nullptr, 1, 10, 10, 0, 10};
const tFieldDesc kFrmrVs = {0xFE, 1, {"%-3u  ", IDS_LBL_VS, nullptr, nullptr, 1, 10, 9, 9, 9}};
const tFieldDesc kFrmrReservedBit = {
    0x01, 0, {"", IDS_RESERVED_LABEL, kReservedZero, nullptr, 1, 10, 10, 0, 10}};
const tFieldDesc kFrmrVr = {0xFE, 1, {"%-3u  ", IDS_LBL_VR, nullptr, nullptr, 1, 10, 9, 9, 9}};
const tFieldDesc kFrmrCrBit = {0x01, 0, {"%1u    ", IDS_LBL_CR, kFrmrCr, nullptr, 1, 10, 9, 10, 9}};
const tFieldDesc kFrmrReservedHigh = {
    0xF0, 4, {"", IDS_RESERVED_LABEL, kReservedZero, nullptr, 1, 10, 10, 0, 10}};
const tFieldDesc kFrmrZBit = {0x08, 3, {"%1u    ", IDS_LBL_Z, kFrmrZ, nullptr, 1, 10, 9, 10, 9}};
const tFieldDesc kFrmrYBit = {0x04, 2, {"%1u    ", IDS_LBL_Y, kFrmrY, nullptr, 1, 10, 9, 10, 9}};
const tFieldDesc kFrmrXBit = {0x02, 1, {"%1u    ", IDS_LBL_X, kFrmrX, nullptr, 1, 10, 9, 10, 9}};
const tFieldDesc kFrmrWBit = {0x01, 0, {"%1u    ", IDS_LBL_W, kFrmrW, nullptr, 1, 10, 9, 10, 9}};

// The frame must have an octet at the cursor.
int NeedLapdOctet(DecodeContext& c) {
    if (!c.AtEnd()) return DECODE_OK;
    EmitError(c, IDS_UNEXPECTED_END);
    return DECODE_CANNOT;
}

// The control field at the cursor. For the rejected control field of an
// FRMR frame (display) the layer state is left alone.
int DecodeControlField(DecodeContext& c, bool display) {
    LayerState& ls = c.ls;
    const BYTE o = c.Octet();
    if (!(o & 0x01)) {
        QXD_TRY(DecodeField(c, kNs, 0));
        QXD_TRY(DecodeField(c, kIFormat, 0));
        // A rejected control field must not replace the type of the FRMR frame that reports it, so
        // only the frame's own field is stored.
        if (!display) {
            ls.format = 0;
            ls.type = 0;
            ls.typeName = IDS_TYPE_I;
            ls.typeDecoded = true;
        }
        QXD_TRY(DecodeField(c, kIType, 0));
        QXD_TRY(Advance(c, 1));
        if (!display) ls.nr = c.Octet() >> 1;
        QXD_TRY(DecodeField(c, kNr, 0));
        QXD_TRY(DecodeField(c, kPBit1, 0));
    } else if ((o & 0x03) == 0x01) {
        const BYTE code = (o >> 2) & 0x03;
        QXD_TRY(DecodeField(c, kSReserved, 0));
        if (!display) {
            ls.format = 1;
            ls.type = code;
            ls.typeName = LookupText(kSFormatNames, code);
            ls.typeDecoded = true;
        }
        QXD_TRY(DecodeField(c, kSType, 0));
        QXD_TRY(DecodeField(c, kSUFormatField, 0));
        QXD_TRY(Advance(c, 1));
        if (!display) ls.nr = c.Octet() >> 1;
        QXD_TRY(DecodeField(c, kNr, 0));
        // isCommand is set while the address is decoded (see DecodeIsdnAddress), so the address
        // has to come before the control field.
        QXD_TRY(DecodeField(c, ls.isCommand ? kPBit1 : kFBit1, 0));
    } else {
        const BYTE code = (o & 0xEC) >> 2;
        if (!display) {
            ls.format = 3;
            ls.type = code;
            ls.typeName = LookupText(kUFormatNames, code);
            ls.typeDecoded = true;
        }
        QXD_TRY(DecodeField(c, kUType, 0));
        QXD_TRY(DecodeField(c, ls.isCommand ? kPBit5 : kFBit5, 0));
        QXD_TRY(DecodeField(c, kSUFormatField, 0));
    }
    ++c.cur; // step past the (last) control octet
    return DECODE_OK;
}

// Reads the fixed part first: entity octet, two-octet reference and message type. After that comes
// a list of one or more Ai octets that runs until an extension bit is set. On success the cursor
// stands behind the last of them.
int DecodeTeiManagement(DecodeContext& c) {
    LayerState& ls = c.ls;
    EndLine(c, DCAT_L2);
    EmitString(c, DCAT_L2, 0, 1, IDS_TITLE_TEI);
    QXD_TRY(EndLine(c, DCAT_L2));
    QXD_TRY(NeedLapdOctet(c));
    QXD_TRY(DecodeOctet(c, kTeiEntityOctet, 0));
    QXD_TRY(Advance(c, 1));
    QXD_TRY(DecodeWord(c, kTeiRi, 0));
    QXD_TRY(Advance(c, 2));
    ls.teiMessageDecoded = true;
    // Has to be stored before the loop, because AiMeaning chooses its text through TeiAiMeaning by
    // this type.
    ls.teiMessageType = c.Octet();
    QXD_TRY(DecodeOctet(c, kTeiMessage, 0));
    for (;;) {
        QXD_TRY(Advance(c, 1));
        const BYTE o = c.Octet();
        // At most 7 are counted; from the eighth on each overwrites the eighth place.
        ls.ai[ls.aiCount < 7 ? ls.aiCount : 7] = o >> 1;
        if (ls.aiCount < 7) ++ls.aiCount;
        QXD_TRY(DecodeField(c, kAi, 0));
        QXD_TRY(DecodeField(c, kAiE, 0));
        // A set low bit marks the last Ai octet. Without it the loop goes on until one of its
        // calls fails, so a list that lacks its final octet does not end as DECODE_OK.
        if (o & 0x01) {
            ++c.cur;
            return DECODE_OK;
        }
    }
}

int DecodeFrmrInformation(DecodeContext& c) {
    QXD_TRY(NeedLapdOctet(c));
    EmitString(c, DCAT_L2, c.labelColumn, 8, IDS_FRMR_REJECTED);
    QXD_TRY(EndLine(c, DCAT_L2));
    // Has to be read before DecodeControlField moves the cursor off the rejected octet.
    const bool rejectedU = (c.Octet() & 0x03) == 0x03;
    QXD_TRY(DecodeControlField(c, true));
    if (rejectedU) {
        QXD_TRY(NeedLapdOctet(c));
        QXD_TRY(DecodeOctet(c, kFrmrReservedOctet, 0));
        ++c.cur;
    }
    QXD_TRY(NeedLapdOctet(c));
    QXD_TRY(DecodeField(c, kFrmrVs, 0));
    QXD_TRY(DecodeField(c, kFrmrReservedBit, 0));
    QXD_TRY(Advance(c, 1));
    QXD_TRY(DecodeField(c, kFrmrVr, 0));
    QXD_TRY(DecodeField(c, kFrmrCrBit, 0));
    QXD_TRY(Advance(c, 1));
    QXD_TRY(DecodeField(c, kFrmrReservedHigh, 0));
    QXD_TRY(DecodeField(c, kFrmrZBit, 0));
    QXD_TRY(DecodeField(c, kFrmrYBit, 0));
    QXD_TRY(DecodeField(c, kFrmrXBit, 0));
    QXD_TRY(DecodeField(c, kFrmrWBit, 0));
    ++c.cur;
    return DECODE_OK;
}

// Steps 5 to 8 of the layer-2 section: address, control field and what
// follows it. A non-zero result ends the section early.
int DecodeLayer2Body(DecodeContext& c) {
    LayerState& ls = c.ls;
    // The address comes first because what follows needs its results: isCommand picks the P or F
    // texts, and sapi separates TEI management from layer-3 data in UI frames.
    QXD_TRY(c.protocol == 1 ? DecodeV5DataLinkAddress(c) : DecodeIsdnAddress(c));
    QXD_TRY(DecodeControlField(c, false));
    if (ls.format == 0) {
        ls.carriesL3 = true;
        return DECODE_OK;
    }
    if (ls.format == 3 && ls.type == kUTypeUI) {
        if (ls.sapi != kSapiTeiManagement) {
            ls.carriesL3 = true;
            return DECODE_OK;
        }
        QXD_TRY(DecodeTeiManagement(c));
    } else if (ls.format == 3 && ls.type == kUTypeFRMR) {
        QXD_TRY(DecodeFrmrInformation(c));
    } else if (ls.format == 3 && ls.type == kUTypeXID && !c.AtEnd()) {
        // XID information is shown undecoded as one block up to the end, so nothing is left for
        // the surplus check. An XID frame without information skips this branch.
        QXD_TRY(EmitUndecoded(c, IDS_XID_INFO, IDS_CODING_UNKNOWN, 8, 10, 9, 0, c.Remaining()));
        c.cur = c.end;
        return DECODE_OK;
    }
    // Reached by S frames, by U frames of the other types and after TEI management or FRMR. Octets
    // still left over are shown as surplus.
    if (!c.AtEnd()) QXD_TRY(EmitUndecoded(c, IDS_L2_SURPLUS, IDS_CODING_UNKNOWN, 0, 10, 9, 0, c.Remaining()));
    return DECODE_OK;
}

} // namespace

WORD SapiShortName(BYTE sapi) {
    switch (sapi) {
    case 0:
        return IDS_SAPI_SHORT_CC;
    case 1:
        return IDS_SAPI_SHORT_PM;
    case 16:
        return IDS_SAPI_SHORT_X25;
    case 63:
        return IDS_SAPI_SHORT_MGMT;
    default:
        return IDS_RESERVED;
    }
}

// Judges Ai by ls.teiMessageType, which must be set beforehand. Type 1 accepts only 127 and type 2
// only 64 to 126, so in type 2 the value 70 is assigned and 20 is not allowed. Types 4 to 7
// separate just 127 from the rest. A type outside 1 to 7 gives 0, which callers have to test
// before they use it as a string id.
WORD TeiAiMeaning(const DecodeContext& c, BYTE ai) {
    const bool group = ai == 127;
    const bool automatic = ai >= 64 && ai <= 126;
    switch (c.ls.teiMessageType) {
    case 1:
        return group ? IDS_AI_ANY : IDS_NOT_ALLOWED;
    case 2:
        return automatic ? IDS_AI_ASSIGNED : IDS_NOT_ALLOWED;
    case 3:
        return group ? IDS_AI_NONE_AVAILABLE : automatic ? IDS_AI_DENIED : IDS_NOT_ALLOWED;
    case 4:
        return group ? IDS_AI_CHECK_ALL : IDS_AI_TO_CHECK;
    case 5:
        return group ? IDS_NOT_ALLOWED : IDS_AI_IN_USE;
    case 6:
        return group ? IDS_AI_REMOVE_ALL : IDS_AI_TO_REMOVE;
    case 7:
        return group ? IDS_NOT_ALLOWED : IDS_AI_TO_CHECK;
    default:
        return 0;
    }
}

// Consumes the two address octets and stores SAPI, C/R, TEI and whether the frame is a command.
// From the user side, 0xFC 0xFF gives SAPI 63, C/R 0 and so a command, and TEI 127.
int DecodeIsdnAddress(DecodeContext& c) {
    LayerState& ls = c.ls;
    const BYTE a1 = c.Octet();
    ls.addressDecoded = true;
    ls.sapi = a1 >> 2;
    ls.crBit = (a1 & 0x02) != 0;
    // The meaning of C/R depends on the sender: the user side sends commands with 0 and the
    // network side with 1, so the bit is inverted for one direction.
    ls.isCommand = c.userToNet ? !ls.crBit : ls.crBit;
    QXD_TRY(DecodeField(c, kSapi, 0));
    QXD_TRY(DecodeFieldEx(c, c.userToNet ? kCrUN : kCrNU, 0, false));
    QXD_TRY(DecodeField(c, kEa1, 0));
    QXD_TRY(Advance(c, 1));
    ls.teiDecoded = true;
    ls.tei = c.Octet() >> 1;
    QXD_TRY(DecodeField(c, kTei, 0));
    QXD_TRY(DecodeField(c, kEa2, 0));
    // The control octet has to be there, as DecodeControlField reads it without a check of its
    // own.
    return Advance(c, 1);
}

int DecodeLayer2(DecodeContext& c) {
    LayerState& ls = c.ls;
    SetLabelColumn(c, 10);
    // The decoded flags are set again only as each part is reached, so after a frame that breaks
    // off they still tell which values in the state belong to it.
    ls.addressDecoded = ls.teiDecoded = ls.typeDecoded = ls.carriesL3 = ls.efAddressDecoded = false;
    ls.teiMessageDecoded = false;
    ls.aiCount = 0;
    if (c.protocol == 1 && DecodeV5EnvelopeAddress(c) != DECODE_OK) return c.Status();
    EmitString(c, DCAT_L2, 0, 1, IDS_TITLE_L2);
    EndLine(c, DCAT_L2);
    if (c.AtEnd()) {
        EmitError(c, IDS_UNEXPECTED_END);
        // A V5 frame that ends after its envelope-function address ended
        // early; a frame without any octet cannot be decoded.
        return c.ls.efAddressDecoded ? c.Status() : DECODE_CANNOT;
    }
    if (DecodeLayer2Body(c) != DECODE_OK) {
        // Shown as far as it was read; no layer 3.
        ls.carriesL3 = false;
        return c.Status();
    }
    return EndLine(c, DCAT_L2);
}

int DecodeLayer2Short(DecodeContext& c) {
    if (!c.Has(DCAT_L2)) return DECODE_OK;
    c.mask &= ~static_cast<DWORD>(DCAT_L2_BITS);
    SetLabelColumn(c, 10);
    EmitString(c, DCAT_L2, 0, 1, IDS_TITLE_L2);
    EndLine(c, DCAT_L2);
    QXD_TRY(NeedLapdOctet(c));
    QXD_TRY(DecodeField(c, kSapi, 0));
    QXD_TRY(Advance(c, 1));
    QXD_TRY(DecodeField(c, kTei, 0));
    return EndLine(c, DCAT_L2);
}

} // namespace qxdec
