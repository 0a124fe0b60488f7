// X.25 packets in the D channel (SAPI 16): the packet header with its
// general format identifier, logical channel and packet type, and the body
// of each packet type: addresses, causes and diagnostic codes, facilities,
// registrations and user data.
#include "strings_core.h"
#include "strings_records.h"
#include "x25_decoder.h"

#include <cstring>

namespace qxdec {
namespace {

// Decodes one X.25 packet into output lines. DecodeX25PacketLayer sets c.valueOffset and calls
// DecodePacket, which looks ahead at the third octet, sorts the packet into data, flow control or
// other, and decodes the three header octets; Body then picks the decoder for the rest. The
// descriptors and value lists say how a field is masked, labelled and named. The decoders share
// the cursor c.cur, which the field calls leave in place and the code here moves on, and one
// X25State per packet, which carries the direction, the kept cause and the half octet reached
// inside an address.
constexpr BYTE kModulo8 = 1;

// ---- Value lists ----

const tCodeText kTypesUserToNet[] = {
    {0x00, IDS_X25_PKT_DATA},
    {0x01, IDS_X25_PKT_RR},
    {0x05, IDS_X25_PKT_RNR},
    {0x09, IDS_X25_PKT_REJ},
    {0x0B, IDS_X25_PKT_CALL_REQUEST},
    {0x0F, IDS_X25_PKT_CALL_ACCEPTED},
    {0x13, IDS_X25_PKT_CLEAR_REQUEST},
    {0x17, IDS_X25_PKT_CLEAR_CONFIRMATION},
    {0x1B, IDS_X25_PKT_RESET_REQUEST},
    {0x1F, IDS_X25_PKT_RESET_CONFIRMATION},
    {0x23, IDS_X25_PKT_INTERRUPT},
    {0x27, IDS_X25_PKT_INTERRUPT_CONFIRMATION},
    {0xF1, IDS_X25_PKT_DIAGNOSTIC},
    {0xF3, IDS_X25_PKT_REGISTRATION_REQUEST},
    {0xF7, IDS_X25_PKT_REGISTRATION_CONFIRMATION},
    {0xFB, IDS_X25_PKT_RESTART_REQUEST},
    {0xFF, IDS_X25_PKT_RESTART_CONFIRMATION},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
// The codes are the same as in the other direction; the names differ for call, clear, reset and
// restart. DecodePacket looks up a reduced type rather than the raw third octet, so data stands
// here as 0x00 and RR as 0x01, without their sequence numbers.
const tCodeText kTypesNetToUser[] = {
    {0x00, IDS_X25_PKT_DATA},
    {0x01, IDS_X25_PKT_RR},
    {0x05, IDS_X25_PKT_RNR},
    {0x09, IDS_X25_PKT_REJ},
    {0x0B, IDS_X25_PKT_INCOMING_CALL},
    {0x0F, IDS_X25_PKT_CALL_CONNECTED},
    {0x13, IDS_X25_PKT_CLEAR_INDICATION},
    {0x17, IDS_X25_PKT_CLEAR_CONFIRMATION},
    {0x1B, IDS_X25_PKT_RESET_INDICATION},
    {0x1F, IDS_X25_PKT_RESET_CONFIRMATION},
    {0x23, IDS_X25_PKT_INTERRUPT},
    {0x27, IDS_X25_PKT_INTERRUPT_CONFIRMATION},
    {0xF1, IDS_X25_PKT_DIAGNOSTIC},
    {0xF3, IDS_X25_PKT_REGISTRATION_REQUEST},
    {0xF7, IDS_X25_PKT_REGISTRATION_CONFIRMATION},
    {0xFB, IDS_X25_PKT_RESTART_INDICATION},
    {0xFF, IDS_X25_PKT_RESTART_CONFIRMATION},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kDBit[] = {{0, IDS_X25_D_BIT_0}, {1, IDS_X25_D_BIT_1}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kGfi[] = {
    {0, IDS_X25_GFI_0}, {1, IDS_X25_GFI_1}, {2, IDS_X25_GFI_2},
    {3, IDS_X25_GFI_3}, {0, IDS_NONE},      {0, IDS_NOT_ALLOWED},
};
const tCodeText kMBit[] = {
    {0, IDS_X25_NO_MORE_DATA}, {1, IDS_X25_MORE_DATA}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
// 0 is the sole known value, so another value gets IDS_NOT_ALLOWED from the row after IDS_NONE.
// Giving a field this list is how a must-be-zero rule is shown. New values in a list belong before
// IDS_NONE.
const tCodeText kZero[] = {{0, IDS_EMPTY}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kConstantZero[] = {{0, IDS_CONSTANT}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};

// Causes: each public data network cause with bit 8 set is the same cause
// of a private data network.
const tCodeText kClearingCauses[] = {
    {0, IDS_X25_DTE_ORIGINATED},
    {128, IDS_X25_DTE_ORIGINATED},
    {1, IDS_X25_CLR_1},
    {3, IDS_X25_CLR_3},
    {5, IDS_X25_CLR_5},
    {9, IDS_X25_CLR_9},
    {11, IDS_X25_CLR_11},
    {13, IDS_X25_CLR_13},
    {17, IDS_X25_CLR_17},
    {19, IDS_X25_CLR_19},
    {21, IDS_X25_CLR_21},
    {25, IDS_X25_CLR_25},
    {33, IDS_X25_CLR_33},
    {41, IDS_X25_CLR_41},
    {57, IDS_X25_CLR_57},
    {129, IDS_X25_CLR_129},
    {131, IDS_X25_CLR_131},
    {133, IDS_X25_CLR_133},
    {137, IDS_X25_CLR_137},
    {139, IDS_X25_CLR_139},
    {141, IDS_X25_CLR_141},
    {145, IDS_X25_CLR_145},
    {147, IDS_X25_CLR_147},
    {149, IDS_X25_CLR_149},
    {153, IDS_X25_CLR_153},
    {161, IDS_X25_CLR_161},
    {169, IDS_X25_CLR_169},
    {185, IDS_X25_CLR_185},
    {193, IDS_X25_GATEWAY_PROCEDURE},
    {195, IDS_X25_GATEWAY_CONGESTION},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
// The public and the private form of a cause are separate rows: 7 and 7 + 128 = 135 have their own
// texts. 0 and 128 share one text here, but DiagnosticCode tells them apart.
const tCodeText kResettingCauses[] = {
    {0, IDS_X25_DTE_ORIGINATED},
    {128, IDS_X25_DTE_ORIGINATED},
    {1, IDS_X25_RST_1},
    {3, IDS_X25_RST_3},
    {5, IDS_X25_RST_5},
    {7, IDS_X25_RST_7},
    {9, IDS_X25_RST_9},
    {15, IDS_X25_RST_15},
    {17, IDS_X25_RST_17},
    {29, IDS_X25_RST_29},
    {129, IDS_X25_RST_129},
    {131, IDS_X25_RST_131},
    {133, IDS_X25_RST_133},
    {135, IDS_X25_RST_135},
    {137, IDS_X25_RST_137},
    {143, IDS_X25_RST_143},
    {145, IDS_X25_RST_145},
    {157, IDS_X25_RST_157},
    {193, IDS_X25_GATEWAY_PROCEDURE},
    {195, IDS_X25_GATEWAY_CONGESTION},
    {199, IDS_X25_GATEWAY_OPERATIONAL},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kRestartingCauses[] = {
    {0, IDS_X25_DTE_ORIGINATED},
    {128, IDS_X25_DTE_ORIGINATED},
    {1, IDS_X25_LOCAL_PROCEDURE_ERROR},
    {3, IDS_X25_NETWORK_CONGESTION},
    {7, IDS_X25_NETWORK_OPERATIONAL},
    {127, IDS_X25_REGISTRATION_CONFIRMED},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kRegistrationCauses[] = {
    {3, IDS_X25_INVALID_FACILITY_REQUEST},
    {5, IDS_X25_NETWORK_CONGESTION},
    {19, IDS_X25_LOCAL_PROCEDURE_ERROR},
    {127, IDS_X25_REGISTRATION_CONFIRMED},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};

// ---- Descriptors ----

const tFieldDesc kQBit = {0x80, 7, QXD_X25_HDR_NUM("%1u    ", IDS_X25_LBL_Q_BIT, nullptr)};
// The number formats fill five characters whatever the field: %1u with four blanks, %-2u with
// three, %-3u with two, %-4u with one. Keep that sum in a new descriptor so that the columns stay
// in line.
const tFieldDesc kDBitField = {0x40, 6, QXD_X25_HDR("%1u    ", IDS_X25_LBL_D_BIT, kDBit)};
const tFieldDesc kFlowBits = {0xC0, 6, QXD_X25_SPARE("%1u    ", IDS_X25_LBL_UNNAMED, kConstantZero)};
const tFieldDesc kBit8Zero = {0x80, 7, QXD_X25_SPARE("%1u    ", IDS_X25_LBL_UNNAMED, kZero)};
const tFieldDesc kBits87Zero = {0xC0, 6, QXD_X25_SPARE("%1u    ", IDS_X25_LBL_UNNAMED, kZero)};
// Mask first, then shift: an octet 0x10 masked with 0x30 and shifted right by 4 gives 1, which is
// kModulo8. The two bits above have descriptors of their own because their meaning depends on the
// packet type.
const tFieldDesc kGfiField = {0x30, 4, QXD_X25_HDR("%1u    ", IDS_X25_LBL_GFI, kGfi)};
const tFieldDesc kLcgn = {0x0F, 0, QXD_X25_HDR_NUM("%-2u   ", IDS_X25_LBL_LCGN, nullptr)};
const tValDesc kLcn = QXD_X25_HDR_NUM("%-3u  ", IDS_X25_LBL_LCN, nullptr);
// The channel of restart, registration and diagnostic packets must be 0.
const tFieldDesc kLcgnZero = {0x0F, 0, QXD_X25_HDR_NUM("%-2u   ", IDS_X25_LBL_LCGN, kZero)};
const tValDesc kLcnZero = QXD_X25_HDR_NUM("%-3u  ", IDS_X25_LBL_LCN, kZero);
const tFieldDesc kPr = {0xE0, 5, QXD_X25_HDR_NUM("%1u    ", IDS_X25_LBL_PR, nullptr)};
const tFieldDesc kMBitField = {0x10, 4, QXD_X25_HDR("%1u    ", IDS_X25_LBL_M_BIT, kMBit)};
const tFieldDesc kPs = {0x0E, 1, QXD_X25_HDR_NUM("%1u    ", IDS_X25_LBL_PS, nullptr)};
// The user-to-network list serves both directions here and in kFlowType, because the rows a data
// or flow control packet can reach (0, 1, 5 and 9) are the same in both lists.
const tFieldDesc kDataType = {0x01, 0, QXD_X25_HDR("%1u    ", IDS_X25_LBL_PACKET_TYPE, kTypesUserToNet)};
const tFieldDesc kFlowType = {0x1F, 0, QXD_X25_HDR("%-2u   ", IDS_X25_LBL_PACKET_TYPE, kTypesUserToNet)};
const tValDesc kTypeUN = QXD_X25_HDR("%-3u  ", IDS_X25_LBL_PACKET_TYPE, kTypesUserToNet);
const tValDesc kTypeNU = QXD_X25_HDR("%-3u  ", IDS_X25_LBL_PACKET_TYPE, kTypesNetToUser);

const tValDesc kX25ClearingCause = QXD_X25_BODY("%-3u  ", IDS_X25_LBL_CLEARING_CAUSE, kClearingCauses);
const tValDesc kResettingCause = QXD_X25_BODY("%-3u  ", IDS_X25_LBL_RESETTING_CAUSE, kResettingCauses);
const tValDesc kRestartingCause = QXD_X25_BODY("%-3u  ", IDS_X25_LBL_RESTARTING_CAUSE, kRestartingCauses);
const tValDesc kRegistrationCause = QXD_X25_BODY("%-3u  ", IDS_X25_LBL_CAUSE, kRegistrationCauses);
// The code's text comes from DiagnosticText, by the kept cause.
const tValDesc kDiagnosticCode = {"%-3u  ", IDS_X25_LBL_DIAGNOSTIC_CODE, nullptr, nullptr, 0, 20, 18, 20, 18};

const tFieldDesc kCallingLength = {0xF0, 4, QXD_X25_NUM("%-2u   ", IDS_X25_LBL_CALLING_LENGTH, nullptr)};
const tFieldDesc kCalledLength = {0x0F, 0, QXD_X25_NUM("%-2u   ", IDS_X25_LBL_CALLED_LENGTH, nullptr)};
const tFieldDesc kDteLength = {0xF0, 4, QXD_X25_NUM("%-2u   ", IDS_X25_LBL_DTE_LENGTH, nullptr)};
const tFieldDesc kDceLength = {0x0F, 0, QXD_X25_NUM("%-2u   ", IDS_X25_LBL_DCE_LENGTH, nullptr)};
// The 12-bit logical channel identifier of an erroneous header, which
// must be 0.
const tField2Desc kLciZero = {0x0F, 0xFF, 0, 0, QXD_X25_BODY("%-4u ", IDS_X25_LBL_UNNAMED, kZero)};

// ---- Diagnostic codes ----

struct DiagnosticName {
    BYTE code;
    WORD id;
};
// Codes with a text of their own. The rows are compared in turn, so their order is free, but of
// two rows with the same code the first would win. 128 to 143 are left out because
// DiagnosticTableText answers for them before it searches.
const DiagnosticName kDiagnostics[] = {
    {0, IDS_X25_DIAG_0},     {1, IDS_X25_DIAG_1},     {2, IDS_X25_DIAG_2},     {16, IDS_X25_DIAG_16},
    {17, IDS_X25_DIAG_17},   {18, IDS_X25_DIAG_18},   {19, IDS_X25_DIAG_19},   {20, IDS_X25_DIAG_20},
    {21, IDS_X25_DIAG_21},   {22, IDS_X25_DIAG_22},   {23, IDS_X25_DIAG_23},   {24, IDS_X25_DIAG_24},
    {25, IDS_X25_DIAG_25},   {26, IDS_X25_DIAG_26},   {27, IDS_X25_DIAG_27},   {28, IDS_X25_DIAG_28},
    {29, IDS_X25_DIAG_29},   {32, IDS_X25_DIAG_32},   {33, IDS_X25_DIAG_33},   {34, IDS_X25_DIAG_34},
    {35, IDS_X25_DIAG_35},   {36, IDS_X25_DIAG_36},   {37, IDS_X25_DIAG_37},   {38, IDS_X25_DIAG_38},
    {39, IDS_X25_DIAG_39},   {40, IDS_X25_DIAG_40},   {41, IDS_X25_DIAG_41},   {42, IDS_X25_DIAG_42},
    {43, IDS_X25_DIAG_43},   {44, IDS_X25_DIAG_44},   {45, IDS_X25_DIAG_45},   {48, IDS_X25_DIAG_48},
    {49, IDS_X25_DIAG_49},   {50, IDS_X25_DIAG_50},   {51, IDS_X25_DIAG_51},   {52, IDS_X25_DIAG_52},
    {64, IDS_X25_DIAG_64},   {65, IDS_X25_DIAG_65},   {66, IDS_X25_DIAG_66},   {67, IDS_X25_DIAG_67},
    {68, IDS_X25_DIAG_68},   {69, IDS_X25_DIAG_69},   {70, IDS_X25_DIAG_70},   {71, IDS_X25_DIAG_71},
    {72, IDS_X25_DIAG_72},   {73, IDS_X25_DIAG_73},   {74, IDS_X25_DIAG_74},   {75, IDS_X25_DIAG_75},
    {76, IDS_X25_DIAG_76},   {77, IDS_X25_DIAG_77},   {80, IDS_X25_DIAG_80},   {81, IDS_X25_DIAG_81},
    {82, IDS_X25_DIAG_82},   {83, IDS_X25_DIAG_83},   {112, IDS_X25_DIAG_112}, {113, IDS_X25_DIAG_113},
    {114, IDS_X25_DIAG_114}, {115, IDS_X25_DIAG_115}, {116, IDS_X25_DIAG_116}, {117, IDS_X25_DIAG_117},
    {118, IDS_X25_DIAG_118}, {119, IDS_X25_DIAG_119}, {120, IDS_X25_DIAG_120}, {121, IDS_X25_DIAG_121},
    {122, IDS_X25_DIAG_122}, {144, IDS_X25_DIAG_144}, {145, IDS_X25_DIAG_145}, {146, IDS_X25_DIAG_146},
    {147, IDS_X25_DIAG_147}, {160, IDS_X25_DIAG_160}, {161, IDS_X25_DIAG_161}, {162, IDS_X25_DIAG_162},
    {163, IDS_X25_DIAG_163}, {164, IDS_X25_DIAG_164}, {165, IDS_X25_DIAG_165}, {166, IDS_X25_DIAG_166},
    {167, IDS_X25_DIAG_167}, {224, IDS_X25_DIAG_224}, {225, IDS_X25_DIAG_225}, {226, IDS_X25_DIAG_226},
    {227, IDS_X25_DIAG_227}, {228, IDS_X25_DIAG_228}, {229, IDS_X25_DIAG_229}, {230, IDS_X25_DIAG_230},
    {231, IDS_X25_DIAG_231}, {232, IDS_X25_DIAG_232}, {233, IDS_X25_DIAG_233}, {234, IDS_X25_DIAG_234},
    {235, IDS_X25_DIAG_235}, {240, IDS_X25_DIAG_240}, {241, IDS_X25_DIAG_241}, {242, IDS_X25_DIAG_242},
    {243, IDS_X25_DIAG_243}, {244, IDS_X25_DIAG_244}, {245, IDS_X25_DIAG_245}, {246, IDS_X25_DIAG_246},
    {247, IDS_X25_DIAG_247}, {248, IDS_X25_DIAG_248}, {249, IDS_X25_DIAG_249}, {250, IDS_X25_DIAG_250},
};

// Gives the text a code has by itself, before DiagnosticCode lets the cause override it. 130 gives
// IDS_X25_DIAG_128, 18 its own row, and 3, which has no row, IDS_X25_DIAG_NOT_ASSIGNED.
WORD DiagnosticTableText(BYTE code) {
    if (code >= 128 && code <= 143) return IDS_X25_DIAG_128;
    for (const DiagnosticName& d : kDiagnostics)
        if (d.code == code) return d.id;
    return IDS_X25_DIAG_NOT_ASSIGNED;
}

// "Diagnostic Code" with the text the kept cause gives the code.
int DiagnosticCode(DecodeContext& c, const X25State& s) {
    // The octet stays under the cursor; each caller steps over it afterwards.
    const BYTE code = c.Octet();
    QXD_TRY(DecodeOctet(c, kDiagnosticCode, 0));
    // A parse-only run leaves before any text is chosen. The caller still moves the cursor, so
    // both kinds of run go through the packet in the same steps.
    if (c.ParseOnly()) return DECODE_OK;
    WORD text = DiagnosticTableText(code);
    bool privateNetwork = false;
    // A DIAGNOSTIC packet carries no cause, so it counts as coming from the network, as does a
    // code for which no cause was kept.
    const bool networkCause = s.diagnosticPacket || !s.causeKept || (s.cause >= 1 && s.cause <= 127);
    // Cause 128 replaces the table's text for any code, while cause 0 below keeps it: code 18
    // reads as IDS_X25_DTE_SPECIFIC after 128 and as IDS_X25_DIAG_18 after 0.
    if (s.causeKept && s.cause == 128 && !s.diagnosticPacket) {
        text = IDS_X25_DTE_SPECIFIC;
    } else if (s.causeKept && s.cause == 0 && !s.diagnosticPacket) {
        // the table's text
    } else if (networkCause) {
        // With cause 5, code 145 becomes IDS_X25_NETWORK_SPECIFIC although the table has a row for
        // it; code 18 keeps its row.
        if (code >= 128) text = IDS_X25_NETWORK_SPECIFIC;
    } else {
        // What remains here are causes from 129 up. With cause 133, code 145 keeps its table text
        // and gets IDS_X25_PRIVATE_NETWORK after it; code 18 gets the table text alone.
        privateNetwork = code >= 129 && code <= 176;
    }
    // kDiagnosticCode has no value list, so DecodeOctet shows the number without a name and the
    // chosen text is added here.
    EmitString(c, Cat(18), 1, 10, text);
    if (privateNetwork) EmitString(c, Cat(18), 1, 10, IDS_X25_PRIVATE_NETWORK);
    return EndLine(c, Cat(18));
}

// The first two octets of a packet header: Q bit, D bit, general format
// identifier and logical channel.
int HeaderOctets(DecodeContext& c) {
    // The first field of an octet goes through DecodeField, the others of the same octet through
    // DecodeFieldEx with false. Keep this pattern when adding a field. The caller makes sure that
    // two octets are there.
    QXD_TRY(DecodeField(c, kQBit, 0));
    QXD_TRY(DecodeFieldEx(c, kDBitField, 0, false));
    QXD_TRY(DecodeFieldEx(c, kGfiField, 0, false));
    QXD_TRY(DecodeFieldEx(c, kLcgn, 0, false));
    QXD_TRY(Advance(c, 1));
    // The cursor is left on the second octet, so the caller has to step over it.
    return DecodeOctet(c, kLcn, 0);
}

// Octets left over after the decoded fields.
int RestCheck(DecodeContext& c, UINT title) {
    // Reaching the end exactly is the normal case and writes nothing. Otherwise the rest is shown
    // under the given title, so that no octet of the packet is dropped silently.
    if (c.AtEnd()) return c.Status();
    QXD_TRY(EmitUndecoded(c, title, IDS_CODING_UNKNOWN, 0, 20, 17, 0, c.Remaining()));
    // EmitUndecoded leaves the cursor where it was, so it is moved here to mark the rest as used.
    c.cur = c.end;
    return c.Status();
}

// Call this before c.Octet() wherever a field is mandatory. It returns a failure itself instead of
// c.Status(), so that the caller stops, and prefers DECODE_FULL when c.overflow is set.
int NeedOctet(DecodeContext& c) {
    if (!c.AtEnd()) return DECODE_OK;
    EmitError(c, IDS_UNEXPECTED_END);
    return c.overflow ? DECODE_FULL : DECODE_CANNOT;
}

// Calling and called address lengths, the called and then the calling
// address, and the spare half that completes the last octet.
int AddressBlock(DecodeContext& c, X25State& s, bool registration) {
    QXD_TRY(NeedOctet(c));
    // Kept in a local because the cursor moves on before the digits are read. The lower half
    // counts the address that comes first: 0x23 means 3 called digits, then 2 calling digits.
    // These 5 digits take two and a half octets, so the calling address starts in a lower half and
    // a spare half follows.
    const BYTE lengths = c.Octet();
    QXD_TRY(DecodeField(c, registration ? kDteLength : kCallingLength, 0));
    QXD_TRY(DecodeFieldEx(c, registration ? kDceLength : kCalledLength, 0, false));
    ++c.cur;
    // Digits start in the upper half of the next octet. Both X25Digits calls go on from this flag,
    // so it must not be reset between them.
    s.lowNext = false;
    if (registration) {
        QXD_TRY(X25Digits(c, s, lengths & 0x0F, IDS_X25_LBL_DCE_DIGIT, IDS_X25_DCE_ADDRESS));
        QXD_TRY(X25Digits(c, s, lengths >> 4, IDS_X25_LBL_DTE_DIGIT, IDS_X25_DTE_ADDRESS));
    } else {
        QXD_TRY(X25Digits(c, s, lengths & 0x0F, IDS_X25_LBL_CALLED_DIGIT, IDS_X25_CALLED_ADDRESS));
        QXD_TRY(X25Digits(c, s, lengths >> 4, IDS_X25_LBL_CALLING_DIGIT, IDS_X25_CALLING_ADDRESS));
    }
    return X25SpareHalf(c, s);
}

// The address block and the facilities are mandatory here: a packet ending before either one is an
// error. What follows the facilities is user data, without a length of its own.
int CallSetup(DecodeContext& c, X25State& s) {
    QXD_TRY(AddressBlock(c, s, false));
    QXD_TRY(NeedOctet(c));
    QXD_TRY(X25Facilities(c, s));
    if (!c.AtEnd()) QXD_TRY(X25ShowOctets(c, c.Remaining(), IDS_X25_CALL_DATA_LIST, IDS_X25_CALL_DATA));
    return c.Status();
}

// Each part is optional but the order is fixed, so a packet may end after any of them, even
// directly after the header.
int CallAccepted(DecodeContext& c, X25State& s) {
    if (!c.AtEnd()) QXD_TRY(AddressBlock(c, s, false));
    if (!c.AtEnd()) QXD_TRY(X25Facilities(c, s));
    if (!c.AtEnd()) QXD_TRY(X25ShowOctets(c, c.Remaining(), IDS_X25_CALLED_DATA_LIST, IDS_X25_CALLED_DATA));
    return c.Status();
}

// A cause kept for the diagnostic code's text.
int Cause(DecodeContext& c, X25State& s, const tValDesc& d) {
    QXD_TRY(NeedOctet(c));
    // Stored before the diagnostic code is decoded, since DiagnosticCode chooses its text by this
    // value.
    s.cause = c.Octet();
    s.causeKept = true;
    QXD_TRY(DecodeOctet(c, d, 0));
    ++c.cur;
    return DECODE_OK;
}

// A diagnostic code after a cause; a network-to-user packet must have one.
int OptionalDiagnostic(DecodeContext& c, X25State& s) {
    if (c.AtEnd()) {
        // Unlike NeedOctet, this writes the error but returns c.Status(), the same result as for
        // the permitted omission in the other direction.
        if (!s.userToNet) EmitError(c, IDS_UNEXPECTED_END);
        return c.Status();
    }
    QXD_TRY(DiagnosticCode(c, s));
    ++c.cur;
    return DECODE_OK;
}

// After the cause the parts are tested for one by one, so the short form of cause and diagnostic
// code passes through the later tests without output.
int Clearing(DecodeContext& c, X25State& s) {
    QXD_TRY(Cause(c, s, kX25ClearingCause));
    QXD_TRY(OptionalDiagnostic(c, s));
    if (!c.AtEnd()) QXD_TRY(AddressBlock(c, s, false));
    if (!c.AtEnd()) QXD_TRY(X25Facilities(c, s));
    if (!c.AtEnd()) QXD_TRY(X25ShowOctets(c, c.Remaining(), IDS_X25_CLEAR_DATA_LIST, IDS_X25_CLEAR_DATA));
    return c.Status();
}

// Has no user data part, so octets after the facilities are reported as undecoded.
int ClearConfirmation(DecodeContext& c, X25State& s) {
    if (!c.AtEnd()) QXD_TRY(AddressBlock(c, s, false));
    if (!c.AtEnd()) QXD_TRY(X25Facilities(c, s));
    return RestCheck(c, IDS_X25_REST_UNDECODED);
}

// Both packet types have the same body and differ just in the list that names the cause.
int ResetOrRestart(DecodeContext& c, X25State& s, const tValDesc& cause) {
    QXD_TRY(Cause(c, s, cause));
    QXD_TRY(OptionalDiagnostic(c, s));
    return RestCheck(c, IDS_X25_REST_UNDECODED);
}

// The explanation of a DIAGNOSTIC packet: the header of the erroneous
// packet, or its octets.
int DiagnosticPacket(DecodeContext& c, X25State& s) {
    // Must be set before DiagnosticCode runs: it makes codes from 128 up read as
    // IDS_X25_NETWORK_SPECIFIC.
    s.diagnosticPacket = true;
    QXD_TRY(NeedOctet(c));
    const BYTE code = c.Octet();
    QXD_TRY(DiagnosticCode(c, s));
    ++c.cur;
    if (c.AtEnd()) return c.Status();
    QXD_TRY(X25Heading(c, IDS_X25_DIAG_EXPLANATION));
    const bool header = code == 48 || code == 49 || code == 52 || code == 53;
    const bool channelOnly = code == 50 || code == 51;
    // Both forms below decode two octets. With fewer left, or with another code, the explanation
    // is listed octet by octet at the end of the method.
    if ((header || channelOnly) && c.Remaining() >= 2) {
        if (header) {
            QXD_TRY(HeaderOctets(c));
        } else {
            QXD_TRY(DecodeField(c, kQBit, 0));
            QXD_TRY(DecodeFieldEx(c, kDBitField, 0, false));
            QXD_TRY(DecodeFieldEx(c, kGfiField, 0, false));
            QXD_TRY(DecodeField2(c, kLciZero, 0));
            // The channel field spans two octets and leaves the cursor on the first. This step
            // brings it to the second, where HeaderOctets also stops, so that the common step
            // below fits both branches.
            ++c.cur;
        }
        ++c.cur;
        if (!c.AtEnd())
            QXD_TRY(X25ShowOctets(c, c.Remaining(), IDS_X25_DIAG_EXPLANATION_LIST,
                                  IDS_X25_DIAG_EXPLANATION_OCTET));
        return c.Status();
    }
    return X25ShowOctets(c, c.Remaining(), IDS_X25_ERRONEOUS_LIST, IDS_X25_ERRONEOUS_OCTET);
}

int Registration(DecodeContext& c, X25State& s, bool confirmation) {
    if (confirmation) {
        QXD_TRY(Cause(c, s, kRegistrationCause));
        // In a confirmation the diagnostic code is mandatory in either direction, hence NeedOctet
        // and not OptionalDiagnostic.
        QXD_TRY(NeedOctet(c));
        QXD_TRY(DiagnosticCode(c, s));
        ++c.cur;
    }
    QXD_TRY(AddressBlock(c, s, true));
    if (!c.AtEnd()) QXD_TRY(X25Registration(c, s));
    return RestCheck(c, IDS_X25_REST_UNDECODED);
}

// Runs with the cursor just after the type octet. One set of cases serves both directions, because
// a request and its indication share a code, such as 0x0B for call request and incoming call.
int Body(DecodeContext& c, X25State& s) {
    switch (s.type) {
    case kX25CallRequest:
        return CallSetup(c, s);
    case kX25CallAccepted:
        return CallAccepted(c, s);
    case kX25ClearRequest:
        return Clearing(c, s);
    case kX25ClearConfirmation:
        return ClearConfirmation(c, s);
    case kX25ResetRequest:
        return ResetOrRestart(c, s, kResettingCause);
    case kX25RestartRequest:
        return ResetOrRestart(c, s, kRestartingCause);
    case kX25Interrupt:
        // Called without an end test, so an interrupt packet without data shows an empty list.
        return X25ShowOctets(c, c.Remaining(), IDS_X25_INTERRUPT_DATA_LIST, IDS_X25_INTERRUPT_DATA);
    case kX25Diagnostic:
        return DiagnosticPacket(c, s);
    case kX25RegistrationRequest:
        return Registration(c, s, false);
    case kX25RegistrationConfirmation:
        return Registration(c, s, true);
    case kX25ResetConfirmation:
    case kX25InterruptConfirmation:
    case kX25RestartConfirmation:
        // These confirmations end with the header, so anything that follows is undecoded.
        return RestCheck(c, IDS_X25_REST_UNDECODED);
    default:
        // An unlisted type such as 0x2F gets here. If nothing follows its header, no further line
        // is written.
        return RestCheck(c, IDS_X25_UNKNOWN_PACKET);
    }
}

// General format identifier and logical channel; a packet whose channel
// must be 0 flags any other value.
int Channel(DecodeContext& c, bool zeroChannel, BYTE* gfi) {
    *gfi = (c.Octet() >> 4) & 0x03;
    // Continues in the first octet, whose upper two bits the caller has already shown, and leaves
    // the cursor on the second octet. The identifier is handed back so that the caller can test it
    // after the channel has been displayed.
    QXD_TRY(DecodeFieldEx(c, kGfiField, 0, false));
    QXD_TRY(DecodeFieldEx(c, zeroChannel ? kLcgnZero : kLcgn, 0, false));
    ++c.cur;
    return DecodeOctet(c, zeroChannel ? kLcnZero : kLcn, 0);
}

int FormatNotSupported(DecodeContext& c) {
    // The fields decoded so far stay in the output; only the rest of the packet is given up.
    EmitErrorIn(c, 17, 2, IDS_X25_FORMAT_NOT_SUPPORTED);
    return c.overflow ? DECODE_FULL : DECODE_CANNOT;
}

int DecodePacket(DecodeContext& c) {
    LayerState& ls = c.ls;
    // The look-ahead at the type octet needs three octets, so this test has to come first.
    if (c.Remaining() < 3) {
        EmitErrorIn(c, 17, 2, IDS_X25_TOO_SHORT);
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    // A new state for each packet, so a cause or a half-read address cannot carry over into the
    // next one.
    X25State s;
    s.userToNet = c.userToNet;
    const BYTE typeOctet = c.OctetAt(c.cur + 2);
    const bool data = !(typeOctet & 0x01);
    // Flow control packets hold the receive number in the upper three bits, so the lower five
    // decide: 0xA1 gives code 0x01, RR, with receive number 5.
    const BYTE flowCode = typeOctet & 0x1F;
    const bool flow = !data && (flowCode == 0x01 || flowCode == 0x05 || flowCode == 0x09);
    // Sequence numbers are taken out here; otherwise 0xA1 would match no row of the type lists and
    // no case of the later tests. The other types keep the whole octet.
    s.type = data ? 0 : flow ? flowCode : typeOctet;
    // Set before any field is decoded, so the name is there even if decoding stops later.
    ls.x25PacketName = LookupText(s.userToNet ? kTypesUserToNet : kTypesNetToUser, s.type);

    BYTE gfi = 0;
    if (data) {
        QXD_TRY(DecodeField(c, kQBit, 0));
        QXD_TRY(DecodeFieldEx(c, kDBitField, 0, false));
        QXD_TRY(Channel(c, false, &gfi));
        // The third octet is split below by the modulo 8 layout with 3-bit sequence numbers. With
        // another identifier the same masks would show wrong numbers, so decoding stops before
        // that octet.
        if (gfi != kModulo8) return FormatNotSupported(c);
        ++c.cur;
        // An octet 0x4A, binary 010 0 101 0, shows receive number 2, more-data bit 0, send number
        // 5 and type 0.
        QXD_TRY(DecodeField(c, kPr, 0));
        QXD_TRY(DecodeFieldEx(c, kMBitField, 0, false));
        QXD_TRY(DecodeFieldEx(c, kPs, 0, false));
        QXD_TRY(DecodeFieldEx(c, kDataType, 0, false));
        ++c.cur;
        return X25ShowOctets(c, c.Remaining(), IDS_X25_USER_DATA_LIST, IDS_X25_USER_DATA);
    }
    if (flow) {
        QXD_TRY(DecodeField(c, kFlowBits, 0));
        QXD_TRY(Channel(c, false, &gfi));
        if (gfi != kModulo8) return FormatNotSupported(c);
        ++c.cur;
        QXD_TRY(DecodeField(c, kPr, 0));
        QXD_TRY(DecodeFieldEx(c, kFlowType, 0, false));
        ++c.cur;
        return RestCheck(c, IDS_X25_REST_UNDECODED);
    }
    // Of the packets that are neither data nor flow control, these two use the D bit, so just bit
    // 8 has to be 0. For the others both upper bits have to be 0.
    if (s.type == kX25CallRequest || s.type == kX25CallAccepted) {
        QXD_TRY(DecodeField(c, kBit8Zero, 0));
        QXD_TRY(DecodeFieldEx(c, kDBitField, 0, false));
    } else {
        QXD_TRY(DecodeField(c, kBits87Zero, 0));
    }
    // These packets concern the whole interface and not one call, so another channel than 0 is
    // flagged. Decoding goes on all the same.
    const bool zeroChannel = s.type == kX25Diagnostic || s.type == kX25RegistrationRequest ||
                             s.type == kX25RegistrationConfirmation || s.type == kX25RestartRequest ||
                             s.type == kX25RestartConfirmation;
    QXD_TRY(Channel(c, zeroChannel, &gfi));
    ++c.cur;
    QXD_TRY(DecodeOctet(c, s.userToNet ? kTypeUN : kTypeNU, 0));
    ++c.cur;
    return Body(c, s);
}

} // namespace

int X25ShowOctets(DecodeContext& c, DWORD count, UINT listTitle, UINT octetText, int extra) {
    // Clamped first, so a count taken from the packet cannot run past its end.
    if (count > c.Remaining()) count = c.Remaining();
    // Writes a line even without octets. Callers that want no line for an absent part test AtEnd
    // first.
    if (count == 0) {
        EmitString(c, Cat(18), c.labelColumn + extra, 8, listTitle);
        EmitString(c, Cat(18), 1, 10, IDS_X25_EMPTY_LIST);
        return EndLine(c, Cat(18));
    }
    QXD_TRY(EmitUndecoded(c, listTitle, octetText, 8, 20, 18, extra, count));
    // Shows the same octets once more as quoted text. Both calls read from c.cur, so the cursor
    // moves only after them.
    QXD_TRY(EmitQuotedRange(c, 18, c.cur, c.cur + count, 1, extra));
    c.cur += count;
    return c.Status();
}

int X25Heading(DecodeContext& c, UINT id) {
    EmitString(c, Cat(18), c.labelColumn, 13, id);
    return EndLine(c, Cat(18));
}

// Reads count digits of four bits each, from the half octet s.lowNext points to, and leaves that
// flag for the next address. Three digits from octets 0x12 0x3F give "123", with the cursor still
// on the second octet and its lower half pending.
int X25Digits(DecodeContext& c, X25State& s, DWORD count, UINT digitLabel, UINT title) {
    if (count == 0) return DECODE_OK;
    // Each digit shows with the bit columns; the address line shows them all.
    const tFieldDesc high = {0xF0, 4, QXD_X25_SPARE("%1u    ", static_cast<WORD>(digitLabel), nullptr)};
    // Built on each call because the label depends on which address is being read.
    const tFieldDesc low = {0x0F, 0, QXD_X25_SPARE("%1u    ", static_cast<WORD>(digitLabel), nullptr)};
    char digits[2 * 256 + 3];
    size_t n = 0;
    digits[n++] = '"';
    for (DWORD i = 0; i < count; ++i) {
        if (!s.lowNext) {
            QXD_TRY(NeedOctet(c));
            digits[n++] = static_cast<char>('0' + (c.Octet() >> 4));
            QXD_TRY(DecodeField(c, high, 0));
            s.lowNext = true;
        } else {
            // Needs no end test: the upper half of this octet was read before and the cursor has
            // not moved since.
            digits[n++] = static_cast<char>('0' + (c.Octet() & 0x0F));
            QXD_TRY(DecodeFieldEx(c, low, 0, false));
            s.lowNext = false;
            ++c.cur;
        }
        // Keeps room in the buffer for the closing quote. The 4-bit lengths of AddressBlock give
        // at most 15 digits, far below this limit.
        if (n >= sizeof(digits) - 2) break;
    }
    digits[n++] = '"';
    // Reached after the digits have been read; if the packet ends early, the method has already
    // returned and no address line appears.
    EmitString(c, Cat(18), c.labelColumn, 8, title);
    WriteEntry(c, Cat(18), 10, 1, digits, n);
    return EndLine(c, Cat(18));
}

int X25SpareHalf(DecodeContext& c, X25State& s) {
    static const tCodeText kSpare[] = {{0, IDS_EMPTY}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
    static const tFieldDesc kSpareHalf = {0x0F, 0, QXD_X25_SPARE("%-2u   ", IDS_X25_LBL_SPARE, kSpare)};
    // An even number of digits ends on an octet boundary and leaves nothing to show. After an odd
    // number the cursor still stands on the last address octet, and without the step below the
    // facilities would be read from that octet.
    if (!s.lowNext) return DECODE_OK;
    QXD_TRY(DecodeFieldEx(c, kSpareHalf, 0, false));
    s.lowNext = false;
    ++c.cur;
    return DECODE_OK;
}

int DecodeX25PacketLayer(DecodeContext& c) {
    // Cleared first, so a packet that is too short does not keep the name of the one before.
    c.ls.x25PacketName = 0;
    c.valueOffset = 22;
    const int r = DecodePacket(c);
    // DecodePacket has many early returns, so its result is held until the offset is set back to
    // 8; a direct return would leave 22 in force for later output.
    c.valueOffset = 8;
    return r;
}

} // namespace qxdec
