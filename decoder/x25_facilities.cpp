// The facility field of X.25 call set-up and clearing packets and the
// registration field of registration packets: classes, codes, parameter
// lengths and the decoding of each parameter.
#include "shared_codes.h"
#include "strings_core.h"
#include "strings_records.h"
#include "x25_decoder.h"

#include <cstring>

namespace qxdec {
namespace {

// Walks a length-prefixed list of facilities or registration elements and shows each one's class,
// code, name and parameter. The top two bits of a code octet give the class, which fixes the
// parameter length, and the low six bits select a decoder from the table in force. The walk sets
// paramEnd before it calls a decoder; the decoder moves the cursor within that limit, and the walk
// then shows what is left and goes on from paramEnd. A marker facility changes tableSet and with
// it the names and decoders of what follows. A faulty parameter ends its own decoding but not the
// walk; full output ends both.
typedef int (*ParamDecoder)(DecodeContext& c, X25State& s);

// One table row: the low six bits of the code octet, the parameter decoder and the string id of
// the name. The class is not stored here, since it follows from the list the row stands in.
struct Facility {
    BYTE code;
    ParamDecoder decode;
    WORD name;
};

// Facilities of the four classes; a list ends with a null decoder.
struct FacilityTables {
    // Indexed by the top two bits of the code octet, 0 for class A to 3 for class D. No entry may
    // be null, because Find reads the first row without a test.
    const Facility* byClass[4];
};

// ---- Value lists ----

const tCodeText kClasses[] = {
    {0, IDS_X25_CLASS_A}, {1, IDS_X25_CLASS_B}, {2, IDS_X25_CLASS_C},
    {3, IDS_X25_CLASS_D}, {0, IDS_NONE},        {0, IDS_NOT_ALLOWED},
};
// Marker values with a text. Of these, 15 alone switches to the DTE names in Marker; 0 and 255
// lead to the set without names.
const tCodeText kMarkers[] = {
    {0, IDS_X25_MARKER_0}, {15, IDS_X25_MARKER_15}, {255, IDS_X25_MARKER_255},
    {0, IDS_NONE},         {0, IDS_NOT_ALLOWED},
};
// The two-bit values 0 and 1 both fall to the text behind the end entry, not requested.
const tCodeText kFastSelect[] = {
    {2, IDS_X25_FAST_SELECT_2}, {3, IDS_X25_FAST_SELECT_3}, {0, IDS_NONE}, {0, IDS_X25_NOT_REQUESTED}};
const tCodeText kRequested[] = {
    {0, IDS_X25_NOT_REQUESTED}, {1, IDS_X25_REQUESTED}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
// Codes 3 to 13 have a text; 0 to 2, 14 and 15 show as not allowed.
const tCodeText kThroughput[] = {
    {3, IDS_X25_THROUGHPUT_3},   {4, IDS_X25_THROUGHPUT_4},   {5, IDS_X25_THROUGHPUT_5},
    {6, IDS_X25_THROUGHPUT_6},   {7, IDS_X25_THROUGHPUT_7},   {8, IDS_X25_THROUGHPUT_8},
    {9, IDS_X25_THROUGHPUT_9},   {10, IDS_X25_THROUGHPUT_10}, {11, IDS_X25_THROUGHPUT_11},
    {12, IDS_X25_THROUGHPUT_12}, {13, IDS_X25_THROUGHPUT_13}, {0, IDS_NONE},
    {0, IDS_NOT_ALLOWED},
};
// These are the values of bits 8-7 for which RedirectionCause splits the octet, so this list and
// the limit there have to change together.
const tCodeText kModifiedCauses[] = {
    {2, IDS_X25_MODIFIED_2}, {3, IDS_X25_MODIFIED_3}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kDeflectionCause[] = {{3, IDS_X25_MODIFIED_3}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
// Compared with the whole octet. The listed causes lie below 0x80, so they do not collide with the
// split form, whose top bit is set.
const tCodeText kRedirectionCauses[] = {
    {1, IDS_X25_REDIRECT_1},   {7, IDS_X25_REDIRECT_7}, {9, IDS_X25_REDIRECT_9},
    {15, IDS_X25_REDIRECT_15}, {0, IDS_NONE},           {0, IDS_NOT_ALLOWED},
};
const tCodeText kPacketSizes[] = {
    {4, IDS_X25_PACKET_SIZE_4},   {5, IDS_X25_PACKET_SIZE_5},
    {6, IDS_X25_PACKET_SIZE_6},   {7, IDS_X25_PACKET_SIZE_7},
    {8, IDS_X25_PACKET_SIZE_8},   {9, IDS_X25_PACKET_SIZE_9},
    {10, IDS_X25_PACKET_SIZE_10}, {11, IDS_X25_PACKET_SIZE_11},
    {12, IDS_X25_PACKET_SIZE_12}, {0, IDS_NONE},
    {0, IDS_NOT_ALLOWED},
};
// Zero is the one refused size. Other values get the empty text, as the number itself says enough.
const tCodeText kWindowSizes[] = {{0, IDS_NOT_ALLOWED}, {0, IDS_NONE}, {0, IDS_EMPTY}};
// The text for ordinary values is the unit, so 200 reads as 200 milliseconds, while 65535 has a
// text of its own instead.
const tCodeText kTransitDelay[] = {{65535, IDS_X25_NOT_SPECIFIED}, {0, IDS_NONE}, {0, IDS_X25_MILLISECONDS}};
const tCodeText kUsed[] = {{0, IDS_X25_NOT_USED}, {1, IDS_X25_USED}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kExtensionTypes[] = {
    {0, IDS_X25_EXT_TYPE_0}, {2, IDS_X25_EXT_TYPE_2}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kPriorities[] = {{255, IDS_X25_UNSPECIFIED}, {0, IDS_NONE}, {0, IDS_EMPTY}};
// All four values of the two-bit field are listed, so the text behind the end entry is not reached
// from kProtectionFormat.
const tCodeText kProtectionFormats[] = {
    {0, IDS_X25_PROTECTION_0},
    {1, IDS_X25_PROTECTION_1},
    {2, IDS_X25_PROTECTION_2},
    {3, IDS_RESERVED},
    {0, IDS_NONE},
    {0, IDS_NOT_ALLOWED},
};
const tCodeText kInvokeCodes[] = {
    {0, IDS_X25_REVOKE}, {1, IDS_X25_INVOKE}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kInvoked[] = {
    {0, IDS_X25_REVOKED}, {1, IDS_X25_INVOKED}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kAvailable[] = {
    {0, IDS_X25_NOT_AVAILABLE}, {1, IDS_X25_AVAILABLE}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kNegotiable[] = {
    {0, IDS_X25_NOT_NEGOTIABLE}, {1, IDS_X25_NEGOTIABLE}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};

// ---- Descriptors ----

const tFieldDesc kFacilityClass = {0xC0, 6, QXD_X25_BODY("%1u    ", IDS_X25_LBL_FACILITY_CLASS, kClasses)};
// Together with the class descriptor this covers the whole octet: 0x49 is class 1, that is B, and
// code 9, the transit delay.
const tFieldDesc kFacilityCode = {0x3F, 0, QXD_X25_NUM("%-2u   ", IDS_X25_LBL_FACILITY_CODE, nullptr)};
const tFieldDesc kRegistrationClass = {0xC0, 6,
                                       QXD_X25_BODY("%1u    ", IDS_X25_LBL_REGISTRATION_CLASS, kClasses)};
const tFieldDesc kRegistrationCode = {0x3F, 0,
                                      QXD_X25_NUM("%-2u   ", IDS_X25_LBL_REGISTRATION_CODE, nullptr)};
const tValDesc kFacilityLength = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_FACILITY_LENGTH, nullptr);
const tValDesc kRegistrationLength = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_REGISTRATION_LENGTH, nullptr);
const tValDesc kParameterLength = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_PARAMETER_LENGTH, nullptr);

const tValDesc kMarker = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_PARAMETER, kMarkers);
const tFieldDesc kFastSelectField = {0xC0, 6, QXD_X25_BODY("%1u    ", IDS_X25_LBL_FAST_SELECT, kFastSelect)};
// The digits in such names are the highest and lowest bit covered, counted from 1: mask 0x3E is
// bits 6 to 2, and kSpare85 with 0xF0 is bits 8 to 5.
const tFieldDesc kSpare62 = {0x3E, 1, QXD_X25_SPARE("%-2u   ", IDS_X25_LBL_SPARE, kReservedZero)};
const tFieldDesc kSpare82 = {0xFE, 1, QXD_X25_SPARE("%-3u  ", IDS_X25_LBL_SPARE, kReservedZero)};
const tFieldDesc kSpare85 = {0xF0, 4, QXD_X25_SPARE("%-2u   ", IDS_X25_LBL_SPARE, kReservedZero)};
const tFieldDesc kSpare8 = {0x80, 7, QXD_X25_SPARE("%1u    ", IDS_X25_LBL_SPARE, kReservedZero)};
const tFieldDesc kReverseCharging = {0x01, 0,
                                     QXD_X25_BODY("%1u    ", IDS_X25_LBL_REVERSE_CHARGING, kRequested)};
const tFieldDesc kThroughputCalled = {0xF0, 4,
                                      QXD_X25_BODY("%-2u   ", IDS_X25_LBL_CALLED_TO_CALLING, kThroughput)};
const tFieldDesc kThroughputCalling = {0x0F, 0,
                                       QXD_X25_BODY("%-2u   ", IDS_X25_LBL_CALLING_TO_CALLED, kThroughput)};
const tFieldDesc kChargingInfo = {0x01, 0, QXD_X25_BODY("%1u    ", IDS_X25_LBL_CHARGING_INFO, kRequested)};
const tFieldDesc kModifiedCause = {0xC0, 6, QXD_X25_BODY("%1u    ", IDS_X25_LBL_CAUSE, kModifiedCauses)};
// Same bits as kModifiedCause, but with a text for 3 alone, so a 2 shows as not allowed.
const tFieldDesc kDeflectedCause = {0xC0, 6, QXD_X25_BODY("%1u    ", IDS_X25_LBL_CAUSE, kDeflectionCause)};
const tFieldDesc kPattern = {0x3F, 0, QXD_X25_NUM("%-2u   ", IDS_X25_LBL_PATTERN, nullptr)};
const tValDesc kRedirectionCause = QXD_X25_BODY("%-3u  ", IDS_X25_LBL_CAUSE, kRedirectionCauses);
const tFieldDesc kPacketSizeCalled = {0x0F, 0,
                                      QXD_X25_BODY("%-2u   ", IDS_X25_LBL_CALLED_TO_CALLING, kPacketSizes)};
const tFieldDesc kPacketSizeCalling = {0x0F, 0,
                                       QXD_X25_BODY("%-2u   ", IDS_X25_LBL_CALLING_TO_CALLED, kPacketSizes)};
const tFieldDesc kWindowCalled = {0x7F, 0,
                                  QXD_X25_NUM("%-3u  ", IDS_X25_LBL_CALLED_TO_CALLING, kWindowSizes)};
const tFieldDesc kWindowCalling = {0x7F, 0,
                                   QXD_X25_NUM("%-3u  ", IDS_X25_LBL_CALLING_TO_CALLED, kWindowSizes)};
const tValDesc kTransitDelayField = QXD_X25_NUM("%-5u", IDS_X25_LBL_TRANSIT_DELAY, kTransitDelay);
const tValDesc kCumulativeDelay = QXD_X25_NUM("%-5u", IDS_X25_LBL_CUMULATIVE_DELAY, kTransitDelay);
const tValDesc kRequestedDelay = QXD_X25_NUM("%-5u", IDS_X25_LBL_REQUESTED_DELAY, kTransitDelay);
const tValDesc kMaximumDelay = QXD_X25_NUM("%-5u", IDS_X25_LBL_MAXIMUM_DELAY, kTransitDelay);
const tValDesc kDays = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_DAYS, nullptr);
const tValDesc kHours = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_HOURS, nullptr);
const tValDesc kMinutes = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_MINUTES, nullptr);
const tValDesc kSecondsValue = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_SECONDS, nullptr);
const tValDesc kOriginalLength = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_ORIGINAL_LENGTH, nullptr);
const tValDesc kAlternativeLength = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_ALTERNATIVE_LENGTH, nullptr);
const tFieldDesc kExpedited = {0x01, 0, QXD_X25_BODY("%1u    ", IDS_X25_LBL_EXPEDITED, kUsed)};
const tFieldDesc kCalledExtType = {0xC0, 6,
                                   QXD_X25_BODY("%1u    ", IDS_X25_LBL_CALLED_EXT_TYPE, kExtensionTypes)};
const tFieldDesc kCalledExtLength = {0x3F, 0, QXD_X25_NUM("%-2u   ", IDS_X25_LBL_CALLED_EXT_LENGTH, nullptr)};
const tFieldDesc kCallingExtType = {0xC0, 6,
                                    QXD_X25_BODY("%1u    ", IDS_X25_LBL_CALLING_EXT_TYPE, kExtensionTypes)};
const tFieldDesc kCallingExtLength = {0x3F, 0,
                                      QXD_X25_NUM("%-2u   ", IDS_X25_LBL_CALLING_EXT_LENGTH, nullptr)};
// Indexed by the position of the octet within a group of three in Priority, so the order here is
// the order of the octets.
const tValDesc kPriorityLabels[3] = {
    QXD_X25_NUM("%-3u  ", IDS_X25_LBL_PRIORITY_DATA, kPriorities),
    QXD_X25_NUM("%-3u  ", IDS_X25_LBL_PRIORITY_GAIN, kPriorities),
    QXD_X25_NUM("%-3u  ", IDS_X25_LBL_PRIORITY_KEEP, kPriorities),
};
const tFieldDesc kProtectionFormat = {
    0xC0, 6, QXD_X25_BODY("%1u    ", IDS_X25_LBL_PROTECTION_FORMAT, kProtectionFormats)};
const tFieldDesc kProtectionRest = {0x3F, 0, QXD_X25_NUM("%-2u   ", IDS_X25_LBL_UNNAMED, nullptr)};
const tValDesc kProtectionLength = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_LENGTH, nullptr);

// Registration parameters
const tFieldDesc kThroughputFromDte = {0xF0, 4, QXD_X25_BODY("%-2u   ", IDS_X25_LBL_FROM_DTE, kThroughput)};
const tFieldDesc kThroughputFromDce = {0x0F, 0, QXD_X25_BODY("%-2u   ", IDS_X25_LBL_FROM_DCE, kThroughput)};
const tFieldDesc kPacketSizeFromDte = {0x0F, 0, QXD_X25_BODY("%-2u   ", IDS_X25_LBL_FROM_DTE, kPacketSizes)};
const tFieldDesc kPacketSizeFromDce = {0x0F, 0, QXD_X25_BODY("%-2u   ", IDS_X25_LBL_FROM_DCE, kPacketSizes)};
const tFieldDesc kWindowFromDte = {0x7F, 0, QXD_X25_NUM("%-3u  ", IDS_X25_LBL_FROM_DTE, kWindowSizes)};
const tFieldDesc kWindowFromDce = {0x7F, 0, QXD_X25_NUM("%-3u  ", IDS_X25_LBL_FROM_DCE, kWindowSizes)};
const tFieldDesc kUnnamed84 = {0xF8, 3, QXD_X25_SPARE("%-2u   ", IDS_X25_LBL_UNNAMED, kReservedZero)};
const tFieldDesc kUnnamed8 = {0x80, 7, QXD_X25_SPARE("%1u    ", IDS_X25_LBL_UNNAMED, kReservedZero)};
const tValDesc kUnnamedOctet = QXD_X25_SPARE("%-3u  ", IDS_X25_LBL_UNNAMED, kReservedZero);
const tFieldDesc kUnnamed82 = {0xFE, 1, QXD_X25_SPARE("%-3u  ", IDS_X25_LBL_UNNAMED, kReservedZero)};
const tFieldDesc kUnnamed86 = {0xE0, 5, QXD_X25_SPARE("%1u    ", IDS_X25_LBL_UNNAMED, kReservedZero)};
// Has no value list, unlike its neighbours, so a nonzero high half ahead of a channel group is
// shown without a verdict.
const tFieldDesc kUnnamed85 = {0xF0, 4, QXD_X25_SPARE("%-2u   ", IDS_X25_LBL_UNNAMED, nullptr)};
const tFieldDesc kChannelGroup = {0x0F, 0, QXD_X25_NUM("%-2u   ", IDS_X25_LBL_LCGN, nullptr)};
const tValDesc kLcnValue = QXD_X25_NUM("%-3u  ", IDS_X25_LBL_LCN, nullptr);
// Joins 4 bits of the first octet and 8 of the second to a 12-bit count: 0x01 0x00 is 256, and
// 4095 is the largest.
const tField2Desc kTotalChannels = {0x0F, 0xFF, 0, 0,
                                    QXD_X25_NUM("%-4u ", IDS_X25_LBL_TOTAL_CHANNELS, nullptr)};

// A one-bit field with its texts.
tFieldDesc BitField(int bit, UINT label, const tCodeText* values) {
    // Mask and shift both come from the bit number, counted from 0: bit 5 gives mask 0x20 and
    // shift 5, so the value is 0 or 1. The label is filled in afterwards, with a cast to the
    // narrower WORD.
    tFieldDesc f = {static_cast<BYTE>(1u << bit), static_cast<BYTE>(bit), QXD_X25_BODY("%1u    ", 0, values)};
    f.val.label = static_cast<WORD>(label);
    return f;
}

// ---- Cursor within a parameter ----

int UnexpectedEnd(DecodeContext& c, const X25State& s) {
    EmitError(c, IDS_X25_UNEXPECTED_FACILITY_END);
    // Placing the cursor on the end tells the field walk that nothing is left to show; it then
    // continues with the next facility, since DECODE_CANNOT does not stop it.
    c.cur = s.paramEnd;
    return c.overflow ? DECODE_FULL : DECODE_CANNOT;
}

// Moves n octets when that stays before the parameter's end.
int SkipInFacility(DecodeContext& c, const X25State& s, DWORD n) {
    // The comparison is strict because callers read an octet at the new position. With paramEnd at
    // 12 a step of 1 from 10 succeeds, while one from 11 would land on the next facility and is an
    // error.
    if (c.cur + n < s.paramEnd) {
        c.cur += n;
        return DECODE_OK;
    }
    return UnexpectedEnd(c, s);
}

// Steps past the octet just decoded.
int Past(DecodeContext& c) {
    // Unlike SkipInFacility this may land on paramEnd, which is where a decoder ends after its
    // last octet.
    ++c.cur;
    return c.Status();
}

// Returns 0 once the cursor is at or behind the end, as the unsigned difference would otherwise
// wrap to a huge count.
DWORD Left(const DecodeContext& c, const X25State& s) {
    return c.cur < s.paramEnd ? s.paramEnd - c.cur : 0;
}

// Fallback for leftovers: lists the octets up to paramEnd and moves the cursor there, which makes
// it a fitting last step of a decoder.
int UnknownParameter(DecodeContext& c, X25State& s) {
    return X25ShowOctets(c, Left(c, s), IDS_X25_UNKNOWN_PARAMETER_LIST, IDS_X25_UNKNOWN_PARAMETER);
}

// Digits within the parameter: never more than its octets hold.
int ParamDigits(DecodeContext& c, X25State& s, DWORD count, UINT label, UINT title) {
    // An octet holds two digits, less one if the high half of the current octet is used up: 3
    // octets with the low half next leave 5. The callers clear lowNext first, so nothing is
    // subtracted from an empty rest.
    const DWORD room = 2 * Left(c, s) - (s.lowNext ? 1 : 0);
    if (count > room) count = room;
    return X25Digits(c, s, count, label, title);
}

// ---- Parameter decoders (the cursor on the first parameter octet) ----

int Marker(DecodeContext& c, X25State& s) {
    const BYTE p = c.Octet();
    QXD_TRY(DecodeOctet(c, kMarker, 0));
    // Takes effect from the next facility on. No marker value leads back to set 0, so the network
    // names hold just up to the first marker; a later marker of 15 can still switch from set 2 to
    // set 1.
    s.tableSet = p == 15 ? 1 : 2;
    return Past(c);
}

// One octet, three fields: 0x81 is fast select 2, spare 0 and reverse charging 1. The first call
// opens the octet, and the later ones pass false because they belong to the same octet.
int FastSelect(DecodeContext& c, X25State&) {
    QXD_TRY(DecodeField(c, kFastSelectField, 0));
    QXD_TRY(DecodeFieldEx(c, kSpare62, 0, false));
    QXD_TRY(DecodeFieldEx(c, kReverseCharging, 0, false));
    return Past(c);
}

// Both directions share the octet: 0xA9 is class 10 from called to calling and 9 from calling to
// called.
int ThroughputClass(DecodeContext& c, X25State&) {
    QXD_TRY(DecodeField(c, kThroughputCalled, 0));
    QXD_TRY(DecodeFieldEx(c, kThroughputCalling, 0, false));
    return Past(c);
}

// Serves the basic and the extended forms, since the digit count follows from the parameter
// length: one octet in class A gives 2 digits, two octets in class B give 4.
int CugIndex(DecodeContext& c, X25State& s) {
    s.lowNext = false;
    return ParamDigits(c, s, 2 * Left(c, s), IDS_X25_LBL_INDEX_DIGIT, IDS_X25_INDEX);
}

int ChargingRequest(DecodeContext& c, X25State&) {
    QXD_TRY(DecodeField(c, kSpare82, 0));
    QXD_TRY(DecodeFieldEx(c, kChargingInfo, 0, false));
    return Past(c);
}

// The cause of a modified or redirected call: with bits 8-7 of 2 or 3 a
// cause and a pattern, else the whole octet.
int RedirectionCause(DecodeContext& c, bool deflection) {
    const BYTE o = c.Octet();
    // For 0x85 the top bits are 2. As a modified address that is cause 2 with pattern 5; as a
    // deflection, where the limit is 3, it is looked up whole as 133. The cursor stays put in
    // either case, and the caller moves on.
    if ((o >> 6) >= (deflection ? 3 : 2)) {
        QXD_TRY(DecodeField(c, deflection ? kDeflectedCause : kModifiedCause, 0));
        return DecodeFieldEx(c, kPattern, 0, false);
    }
    return DecodeOctet(c, kRedirectionCause, 0);
}

int AddressModified(DecodeContext& c, X25State&) {
    QXD_TRY(RedirectionCause(c, false));
    return Past(c);
}

// Two octets, the called direction first. The step between them goes through SkipInFacility, so a
// parameter of one octet would end in an error and not read on into the next facility.
int PacketSize(DecodeContext& c, X25State& s) {
    QXD_TRY(DecodeField(c, kSpare85, 0));
    QXD_TRY(DecodeFieldEx(c, kPacketSizeCalled, 0, false));
    QXD_TRY(SkipInFacility(c, s, 1));
    QXD_TRY(DecodeField(c, kSpare85, 0));
    QXD_TRY(DecodeFieldEx(c, kPacketSizeCalling, 0, false));
    return Past(c);
}

// Same shape as PacketSize, but with 7-bit sizes, so just bit 8 of each octet is spare.
int WindowSize(DecodeContext& c, X25State& s) {
    QXD_TRY(DecodeField(c, kSpare8, 0));
    QXD_TRY(DecodeFieldEx(c, kWindowCalled, 0, false));
    QXD_TRY(SkipInFacility(c, s, 1));
    QXD_TRY(DecodeField(c, kSpare8, 0));
    QXD_TRY(DecodeFieldEx(c, kWindowCalling, 0, false));
    return Past(c);
}

int Rpoa(DecodeContext& c, X25State& s) {
    const DWORD length = Left(c, s);
    s.lowNext = false;
    // Two octets make one code of four digits. The count comes from the length, so the digits fit
    // without the limit of ParamDigits, and an even digit count leaves lowNext as it was.
    for (DWORD i = 0; i < length / 2; ++i)
        QXD_TRY(X25Digits(c, s, 4, IDS_X25_LBL_TRANSIT_DIGIT, IDS_X25_TRANSIT_CODE));
    // A class D parameter can have an odd length: with 5 octets two codes are shown, then the
    // error and the last octet as a list.
    if (length % 2) {
        EmitError(c, IDS_X25_RPOA_LENGTH_FALSE);
        return UnknownParameter(c, s);
    }
    return c.Status();
}

// A 16-bit value within the parameter.
int Word(DecodeContext& c, X25State& s, const tValDesc& d) {
    // Tested before the read because both octets are taken at once; a single remaining octet would
    // pull in the first one of the next facility.
    if (Left(c, s) < 2) return UnexpectedEnd(c, s);
    QXD_TRY(DecodeWord(c, d, 0));
    c.cur += 2;
    return DECODE_OK;
}

int TransitDelay(DecodeContext& c, X25State& s) {
    return Word(c, s, kTransitDelayField);
}

// Heads one tariff period; callers count from 1. If the resource string cannot be loaded, the
// plain number is printed, and FormatInto is given the size of the buffer.
int Tariff(DecodeContext& c, DWORD period) {
    const char* format = LoadDecoderString(IDS_X25_TARIFF_PERIOD);
    char text[64];
    FormatInto(text, sizeof(text), format ? format : "%u", static_cast<unsigned>(period));
    WriteEntry(c, Cat(18), 13, c.labelColumn, text, std::strlen(text));
    return EndLine(c, Cat(18));
}

int CallDuration(DecodeContext& c, X25State& s) {
    // The order is that of the octets; the same index is used for the values collected in v.
    static const tValDesc* const kParts[4] = {&kDays, &kHours, &kMinutes, &kSecondsValue};
    // A period takes four octets, so a parameter of 8 gives two periods. Testing for 4 up front
    // lets the inner loop read without further checks.
    for (DWORD period = 1; Left(c, s) >= 4; ++period) {
        QXD_TRY(Tariff(c, period));
        DWORD v[4];
        for (int i = 0; i < 4; ++i) {
            // Kept aside because the combined line can be written only after all four octets are
            // decoded: 0, 1, 30, 5 becomes "0:01:30:05".
            v[i] = c.Octet();
            QXD_TRY(DecodeOctet(c, *kParts[i], 0));
            ++c.cur;
        }
        FormatText(c, "\"%u:%02u:%02u:%02u\"", static_cast<unsigned>(v[0]), static_cast<unsigned>(v[1]),
                   static_cast<unsigned>(v[2]), static_cast<unsigned>(v[3]));
        EmitString(c, Cat(18), c.labelColumn, 8, IDS_X25_LBL_DURATION);
        EmitText(c, Cat(18), 1, 10);
        QXD_TRY(EndLine(c, Cat(18)));
    }
    // One to three octets can remain here; they do not make a period and are reported and listed.
    if (Left(c, s) == 0) return c.Status();
    EmitError(c, IDS_X25_DURATION_LENGTH_FALSE);
    return UnknownParameter(c, s);
}

int SegmentCount(DecodeContext& c, X25State& s) {
    s.lowNext = false;
    // A period is 8 octets: 8 digits, or 4 octets, for one direction and as many for the other.
    // Even counts end on an octet boundary, so clearing lowNext once before the loop is enough.
    for (DWORD period = 1; Left(c, s) >= 8; ++period) {
        QXD_TRY(Tariff(c, period));
        QXD_TRY(X25Digits(c, s, 8, IDS_X25_LBL_SEGMENTS_TO_DIGIT, IDS_X25_SEGMENTS_TO));
        QXD_TRY(X25Digits(c, s, 8, IDS_X25_LBL_SEGMENTS_FROM_DIGIT, IDS_X25_SEGMENTS_FROM));
    }
    if (Left(c, s) == 0) return c.Status();
    EmitError(c, IDS_X25_SEGMENT_LENGTH_FALSE);
    return UnknownParameter(c, s);
}

// An address length octet and its digits; `fixed` octets of the parameter
// are not digits. A length that does not fit is replaced by what fits.
int LengthAndDigits(DecodeContext& c, X25State& s, const tValDesc& lengthDesc, DWORD paramLength, DWORD fixed,
                    UINT digitLabel, UINT title) {
    DWORD digits = c.Octet();
    QXD_TRY(DecodeOctet(c, lengthDesc, 0));
    QXD_TRY(SkipInFacility(c, s, 1));
    // What the parameter has room for once the fixed octets are taken off; a parameter shorter
    // than that gives 0 instead of wrapping.
    const DWORD octets = paramLength > fixed ? paramLength - fixed : 0;
    // Digits are rounded up to octets: 7 digits need 4, which fits a parameter of 6 with 2 fixed
    // octets. A count of 9 would need 5, so it is reported and replaced by 8.
    if ((digits + 1) / 2 != octets) {
        digits = 2 * octets;
        EmitError(c, IDS_X25_ADDRESS_LENGTH_FALSE);
    }
    s.lowNext = false;
    QXD_TRY(ParamDigits(c, s, digits, digitLabel, title));
    // After an odd number of digits the low half of the last octet is still open; it is shown here
    // and not taken for a digit.
    return X25SpareHalf(c, s);
}

int RedirectionNotification(DecodeContext& c, X25State& s) {
    // Read before the cursor moves, as LengthAndDigits needs the full length. The 2 passed on
    // stands for the cause octet and the address length octet.
    const DWORD length = Left(c, s);
    QXD_TRY(RedirectionCause(c, true));
    QXD_TRY(SkipInFacility(c, s, 1));
    return LengthAndDigits(c, s, kOriginalLength, length, 2, IDS_X25_LBL_ORIGINAL_DIGIT,
                           IDS_X25_ORIGINAL_ADDRESS);
}

// Differs from RedirectionNotification in that the first octet is split into cause and pattern
// whatever its top bits are.
int DeflectionSelection(DecodeContext& c, X25State& s) {
    const DWORD length = Left(c, s);
    QXD_TRY(DecodeField(c, kDeflectedCause, 0));
    QXD_TRY(DecodeFieldEx(c, kPattern, 0, false));
    QXD_TRY(SkipInFacility(c, s, 1));
    return LengthAndDigits(c, s, kAlternativeLength, length, 2, IDS_X25_LBL_ALTERNATIVE_DIGIT,
                           IDS_X25_ALTERNATIVE_ADDRESS);
}

int MonetaryUnit(DecodeContext& c, X25State& s) {
    return X25ShowOctets(c, Left(c, s), IDS_X25_CHARGING_OCTETS, IDS_X25_CHARGING_OCTET);
}

int NuiSelection(DecodeContext& c, X25State& s) {
    return X25ShowOctets(c, Left(c, s), IDS_X25_NUI_OCTETS, IDS_X25_NUI_OCTET);
}

// Also used by the field walk for a facility without a table row or with a shortened parameter,
// and by Protection for surplus octets.
int ParameterList(DecodeContext& c, X25State& s) {
    return X25ShowOctets(c, Left(c, s), IDS_X25_PARAMETER_LIST, IDS_X25_FACILITY_PARAMETER);
}

int ExpeditedData(DecodeContext& c, X25State&) {
    QXD_TRY(DecodeField(c, kSpare82, 0));
    QXD_TRY(DecodeFieldEx(c, kExpedited, 0, false));
    return Past(c);
}

// Address extension: type, length in semi-octets, digits.
int AddressExtension(DecodeContext& c, X25State& s, bool called) {
    const DWORD length = Left(c, s);
    // Six bits, so at most 63 digits; the top two bits of the same octet are the type.
    DWORD digits = c.Octet() & 0x3F;
    QXD_TRY(DecodeField(c, called ? kCalledExtType : kCallingExtType, 0));
    QXD_TRY(DecodeFieldEx(c, called ? kCalledExtLength : kCallingExtLength, 0, false));
    QXD_TRY(SkipInFacility(c, s, 1));
    // Type and length share one octet, so one is taken off where LengthAndDigits takes two. Length
    // 6 with 9 digits agrees at 5 octets; 12 digits would need 6 and become 10. The walk calls
    // decoders just for nonempty parameters, so length - 1 does not wrap.
    if ((digits + 1) / 2 != length - 1) {
        digits = 2 * length - 2;
        EmitError(c, IDS_X25_ADDRESS_LENGTH_FALSE);
    }
    s.lowNext = false;
    QXD_TRY(ParamDigits(c, s, digits, called ? IDS_X25_LBL_CALLED_EXT_DIGIT : IDS_X25_LBL_CALLING_EXT_DIGIT,
                        called ? IDS_X25_CALLED_EXTENSION : IDS_X25_CALLING_EXTENSION));
    return X25SpareHalf(c, s);
}

int CalledExtension(DecodeContext& c, X25State& s) {
    return AddressExtension(c, s, true);
}

int CallingExtension(DecodeContext& c, X25State& s) {
    return AddressExtension(c, s, false);
}

int EndToEndDelay(DecodeContext& c, X25State& s) {
    static const tValDesc* const kDelays[3] = {&kCumulativeDelay, &kRequestedDelay, &kMaximumDelay};
    // The delays are recognised by position, so a shorter parameter simply leaves out the later
    // ones: 4 octets show the cumulative and the requested delay.
    for (int i = 0; i < 3 && Left(c, s) >= 2; ++i)
        QXD_TRY(Word(c, s, *kDelays[i]));
    if (Left(c, s) == 0) return c.Status();
    // An odd octet or octets beyond the three values are listed here without an error line.
    return UnknownParameter(c, s);
}

int Priority(DecodeContext& c, X25State& s) {
    const bool call = s.type == kX25CallRequest;
    // The same octets mean different things by packet: in a call request the target from the user
    // side and what is available from the network side, in other packets the priority selected.
    const UINT heading = !call         ? IDS_X25_SELECTED_PRIORITY
                         : s.userToNet ? IDS_X25_TARGET_PRIORITY
                                       : IDS_X25_AVAILABLE_PRIORITY;
    // Up to two groups of three octets. Both loops test for remaining octets, so a parameter may
    // stop anywhere: 4 octets fill the first group and the first value of the second, and 3 octets
    // give no second heading.
    for (int group = 0; group < 2 && Left(c, s) > 0; ++group) {
        QXD_TRY(X25Heading(c, group == 0 ? heading : IDS_X25_LOWEST_PRIORITY));
        for (int i = 0; i < 3 && Left(c, s) > 0; ++i) {
            QXD_TRY(DecodeOctet(c, kPriorityLabels[i], 0));
            ++c.cur;
        }
    }
    if (Left(c, s) == 0) return c.Status();
    // Reached with more than six octets.
    EmitError(c, IDS_X25_PRIORITY_LENGTH_FALSE);
    return UnknownParameter(c, s);
}

// A protection level: its length and octets.
int ProtectionLevel(DecodeContext& c, X25State& s, UINT heading) {
    QXD_TRY(X25Heading(c, heading));
    // The length counts octets here, not digits as in the address parameters. Reading it needs one
    // octet, which Protection checks before the call.
    DWORD length = c.Octet();
    QXD_TRY(DecodeOctet(c, kProtectionLength, 0));
    ++c.cur;
    // Compared after the length octet is passed: a length of 5 with 3 octets left is reported and
    // cut to 3, so the list stays within the parameter.
    if (length > Left(c, s)) {
        length = Left(c, s);
        EmitError(c, IDS_X25_PROTECTION_LENGTH_FALSE);
    }
    return X25ShowOctets(c, length, IDS_X25_PROTECTION_LIST, IDS_X25_PROTECTION_OCTET);
}

int Protection(DecodeContext& c, X25State& s) {
    QXD_TRY(DecodeField(c, kProtectionFormat, 0));
    QXD_TRY(DecodeFieldEx(c, kProtectionRest, 0, false));
    ++c.cur;
    // Both levels are optional. A cut first level uses up the parameter, so the second is then
    // skipped.
    if (Left(c, s) > 0) QXD_TRY(ProtectionLevel(c, s, IDS_X25_ACTUAL_PROTECTION));
    if (Left(c, s) > 0) QXD_TRY(ProtectionLevel(c, s, IDS_X25_LOWEST_PROTECTION));
    if (Left(c, s) == 0) return c.Status();
    EmitError(c, IDS_X25_PROTECTION_LENGTH_FALSE);
    return ParameterList(c, s);
}

// ---- Registration parameters ----

int DefaultThroughput(DecodeContext& c, X25State&) {
    // Laid out like ThroughputClass, with the direction from the DTE in the high half and that
    // from the DCE in the low half.
    QXD_TRY(DecodeField(c, kThroughputFromDte, 0));
    QXD_TRY(DecodeFieldEx(c, kThroughputFromDce, 0, false));
    return Past(c);
}

// One-bit facilities from bit `first` down, with their labels.
int Bits(DecodeContext& c, int first, const UINT* labels, const tCodeText* const* values, int count) {
    for (int i = 0; i < count; ++i) {
        // Labels and value lists run parallel to falling bit numbers: first 2 and count 3 cover
        // bits 2, 1 and 0, so count may not exceed first + 1.
        const tFieldDesc f = BitField(first - i, labels[i], values[i]);
        // The flag is true for bit 7 alone, which opens an octet. Callers starting lower have to
        // decode the bits above first, so that the octet is already open.
        QXD_TRY(DecodeFieldEx(c, f, 0, first - i == 7));
    }
    return DECODE_OK;
}

int NegotiatedP1(DecodeContext& c, X25State& s) {
    static const UINT kLabels[3] = {IDS_X25_LBL_D_BIT_MODIFICATION, IDS_X25_LBL_RETRANSMISSION,
                                    IDS_X25_LBL_EXTENDED_SEQUENCE};
    // By direction: the user side asks to invoke or revoke, the network side reports what has been
    // invoked or revoked.
    const tCodeText* texts = s.userToNet ? kInvokeCodes : kInvoked;
    const tCodeText* const values[3] = {texts, texts, texts};
    QXD_TRY(DecodeField(c, kUnnamed84, 0));
    QXD_TRY(Bits(c, 2, kLabels, values, 3));
    return Past(c);
}

// Seven facilities in bits 6 to 0 of the first octet, under an unnamed top bit, with texts chosen
// by direction as in NegotiatedP1. The second octet carries no named bits and is shown as one
// reserved value.
int NegotiatedAnyTime(DecodeContext& c, X25State& s) {
    static const UINT kLabels[7] = {IDS_X25_LBL_CHARGING_INFO,          IDS_X25_LBL_THROUGHPUT_CLASS,
                                    IDS_X25_LBL_FLOW_CONTROL,           IDS_X25_LBL_REVERSE_ACCEPTANCE,
                                    IDS_X25_LBL_FAST_SELECT_ACCEPTANCE, IDS_X25_LBL_OUTGOING_BARRED,
                                    IDS_X25_LBL_INCOMING_BARRED};
    const tCodeText* texts = s.userToNet ? kInvokeCodes : kInvoked;
    const tCodeText* const values[7] = {texts, texts, texts, texts, texts, texts, texts};
    QXD_TRY(DecodeField(c, kUnnamed8, 0));
    QXD_TRY(Bits(c, 6, kLabels, values, 7));
    QXD_TRY(SkipInFacility(c, s, 1));
    QXD_TRY(DecodeOctet(c, kUnnamedOctet, 0));
    return Past(c);
}

// Uses the reporting texts whatever the direction, unlike the two negotiated parameters.
int NonNegotiable(DecodeContext& c, X25State&) {
    static const UINT kLabels[1] = {IDS_X25_LBL_LOCAL_CHARGING};
    static const tCodeText* const kValues[1] = {kInvoked};
    QXD_TRY(DecodeField(c, kUnnamed82, 0));
    QXD_TRY(Bits(c, 0, kLabels, kValues, 1));
    return Past(c);
}

// The octets are split as in PacketSize; the first is the direction from the DTE, the second that
// from the DCE.
int DefaultPacketSize(DecodeContext& c, X25State& s) {
    QXD_TRY(DecodeField(c, kSpare85, 0));
    QXD_TRY(DecodeFieldEx(c, kPacketSizeFromDte, 0, false));
    QXD_TRY(SkipInFacility(c, s, 1));
    QXD_TRY(DecodeField(c, kSpare85, 0));
    QXD_TRY(DecodeFieldEx(c, kPacketSizeFromDce, 0, false));
    return Past(c);
}

int DefaultWindowSize(DecodeContext& c, X25State& s) {
    QXD_TRY(DecodeField(c, kSpare8, 0));
    QXD_TRY(DecodeFieldEx(c, kWindowFromDte, 0, false));
    QXD_TRY(SkipInFacility(c, s, 1));
    QXD_TRY(DecodeField(c, kSpare8, 0));
    QXD_TRY(DecodeFieldEx(c, kWindowFromDce, 0, false));
    return Past(c);
}

int Availability(DecodeContext& c, X25State& s) {
    static const UINT kFirst[8] = {IDS_X25_LBL_REVERSE_CHARGING,     IDS_X25_LBL_REVERSE_ACCEPTANCE,
                                   IDS_X25_LBL_CHARGING_PER_CALL,    IDS_X25_LBL_CHARGING_PER_INTERFACE,
                                   IDS_X25_LBL_CALLED_LINE_MODIFIED, IDS_X25_LBL_D_BIT_MODIFICATION,
                                   IDS_X25_LBL_RETRANSMISSION,       IDS_X25_LBL_EXTENDED_SEQUENCE};
    // Goes position by position with kFirst, so a label moved there needs its list moved here: bit
    // 7, reverse charging, is available or not, while bit 6 is negotiable or not.
    static const tCodeText* const kFirstValues[8] = {kAvailable, kNegotiable, kAvailable,  kNegotiable,
                                                     kAvailable, kNegotiable, kNegotiable, kNegotiable};
    static const UINT kSecond[5] = {IDS_X25_LBL_RPOA_SELECTION, IDS_X25_LBL_CHANNEL_TYPES,
                                    IDS_X25_LBL_PACKET_SIZE_REG, IDS_X25_LBL_WINDOW_SIZE_REG,
                                    IDS_X25_LBL_THROUGHPUT_REG};
    static const tCodeText* const kSecondValues[5] = {kAvailable, kNegotiable, kNegotiable, kNegotiable,
                                                      kNegotiable};
    // Starts at bit 7 and so opens the octet itself. The second octet has three unnamed bits,
    // which are decoded first, and then bits 4 to 0.
    QXD_TRY(Bits(c, 7, kFirst, kFirstValues, 8));
    QXD_TRY(SkipInFacility(c, s, 1));
    QXD_TRY(DecodeField(c, kUnnamed86, 0));
    QXD_TRY(Bits(c, 4, kSecond, kSecondValues, 5));
    return Past(c);
}

int ChannelRanges(DecodeContext& c, X25State& s) {
    static const UINT kRanges[6] = {IDS_X25_LIC, IDS_X25_HIC, IDS_X25_LTC,
                                    IDS_X25_HTC, IDS_X25_LOC, IDS_X25_HOC};
    // Six ranges of 2 octets and a total of 2 make 14. This one test covers the fixed reads below;
    // a shorter parameter is listed undecoded.
    if (Left(c, s) < 14) return UnknownParameter(c, s);
    // Each bound is a channel group in the low half of one octet and a channel number in the next:
    // 0x01 0x20 is group 1, number 32.
    for (UINT range : kRanges) {
        QXD_TRY(X25Heading(c, range));
        QXD_TRY(DecodeField(c, kUnnamed85, 0));
        QXD_TRY(DecodeFieldEx(c, kChannelGroup, 0, false));
        ++c.cur;
        QXD_TRY(DecodeOctet(c, kLcnValue, 0));
        ++c.cur;
    }
    // The high half of this octet is shown by itself, then the low half joins the following octet
    // in kTotalChannels; the cursor passes both together afterwards.
    QXD_TRY(DecodeField(c, kUnnamed85, 0));
    QXD_TRY(DecodeField2(c, kTotalChannels, 0));
    c.cur += 2;
    if (Left(c, s) == 0) return c.Status();
    return UnknownParameter(c, s);
}

int UnknownRegistration(DecodeContext& c, X25State& s) {
    return X25ShowOctets(c, Left(c, s), IDS_X25_REGISTRATION_LIST, IDS_X25_REGISTRATION_PARAMETER);
}

// ---- Tables ----

constexpr Facility kFacilityEnd = {0, nullptr, 0};

// Class A, one parameter octet each. Codes repeat between classes: code 4 is the charging request
// here but a transit code in class B, as octets 0x04 and 0x44.
const Facility kNetworkA[] = {
    {0x00, Marker, IDS_X25_FAC_MARKER},
    {0x01, FastSelect, IDS_X25_FAC_FAST_SELECT},
    {0x02, ThroughputClass, IDS_X25_FAC_THROUGHPUT},
    {0x03, CugIndex, IDS_X25_FAC_CUG_BASIC},
    {0x04, ChargingRequest, IDS_X25_FAC_CHARGING_REQUEST},
    {0x08, AddressModified, IDS_X25_FAC_ADDRESS_MODIFIED},
    {0x09, CugIndex, IDS_X25_FAC_CUG_OA_BASIC},
    kFacilityEnd,
};
// Class B, two parameter octets each, which is what PacketSize, WindowSize and TransitDelay
// expect.
const Facility kNetworkB[] = {
    {0x01, CugIndex, IDS_X25_FAC_BCUG},
    {0x02, PacketSize, IDS_X25_FAC_PACKET_SIZE},
    {0x03, WindowSize, IDS_X25_FAC_WINDOW_SIZE},
    {0x04, Rpoa, IDS_X25_FAC_RPOA_BASIC},
    {0x07, CugIndex, IDS_X25_FAC_CUG_EXTENDED},
    {0x08, CugIndex, IDS_X25_FAC_CUG_OA_EXTENDED},
    {0x09, TransitDelay, IDS_X25_FAC_TRANSIT_DELAY},
    kFacilityEnd,
};
// Class D, with the parameter length in an octet of its own, so these decoders have to cope with
// lengths that do not suit them.
const Facility kNetworkD[] = {
    {0x01, CallDuration, IDS_X25_FAC_CALL_DURATION},
    {0x02, SegmentCount, IDS_X25_FAC_SEGMENT_COUNT},
    {0x03, RedirectionNotification, IDS_X25_FAC_REDIRECTION},
    {0x04, Rpoa, IDS_X25_FAC_RPOA_EXTENDED},
    {0x05, MonetaryUnit, IDS_X25_FAC_MONETARY_UNIT},
    {0x06, NuiSelection, IDS_X25_FAC_NUI},
    {0x11, DeflectionSelection, IDS_X25_FAC_DEFLECTION},
    {0x3F, ParameterList, IDS_X25_FAC_EXTENSION},
    kFacilityEnd,
};
// A marker is recognised in every table set, so that each section of the
// field can switch the names.
const Facility kMarkerOnly[] = {{0x00, Marker, IDS_X25_FAC_MARKER}, kFacilityEnd};
// Holds the end row alone, so a search in an unused class finds nothing.
const Facility kNoFacilities[] = {kFacilityEnd};
const Facility kDteA[] = {
    {0x00, Marker, IDS_X25_FAC_MARKER},
    {0x0A, ThroughputClass, IDS_X25_FAC_MIN_THROUGHPUT},
    {0x0B, ExpeditedData, IDS_X25_FAC_EXPEDITED},
    kFacilityEnd,
};
// The class D names that hold after a marker of 15; the same codes are looked up in kNetworkD
// before it.
const Facility kDteD[] = {
    {0x09, CalledExtension, IDS_X25_FAC_CALLED_EXTENSION},
    {0x0A, EndToEndDelay, IDS_X25_FAC_END_TO_END_DELAY},
    {0x0B, CallingExtension, IDS_X25_FAC_CALLING_EXTENSION},
    {0x12, Priority, IDS_X25_FAC_PRIORITY},
    {0x13, Protection, IDS_X25_FAC_PROTECTION},
    kFacilityEnd,
};
// The registration lists have no marker row, so code 0 shows as unknown and the names stay the
// same through the field.
const Facility kRegistrationA[] = {
    {0x02, DefaultThroughput, IDS_X25_REG_DEFAULT_THROUGHPUT},
    {0x05, NegotiatedP1, IDS_X25_REG_NEGOTIATED_P1},
    {0x06, NonNegotiable, IDS_X25_REG_NON_NEGOTIABLE},
    kFacilityEnd,
};
const Facility kRegistrationB[] = {
    {0x02, DefaultPacketSize, IDS_X25_REG_PACKET_SIZE},
    {0x03, DefaultWindowSize, IDS_X25_REG_WINDOW_SIZE},
    {0x05, NegotiatedAnyTime, IDS_X25_REG_NEGOTIATED_ANY},
    {0x06, Availability, IDS_X25_REG_AVAILABILITY},
    kFacilityEnd,
};
const Facility kRegistrationD[] = {{0x08, ChannelRanges, IDS_X25_REG_CHANNEL_RANGES}, kFacilityEnd};

const FacilityTables kNetworkTables = {{kNetworkA, kNetworkB, kNoFacilities, kNetworkD}};
const FacilityTables kDteTables = {{kDteA, kNoFacilities, kNoFacilities, kDteD}};
const FacilityTables kNoTables = {{kMarkerOnly, kNoFacilities, kNoFacilities, kNoFacilities}};
const FacilityTables kRegistrationTables = {{kRegistrationA, kRegistrationB, kNoFacilities, kRegistrationD}};

// The loop ends on the null decoder, before the code is compared, so the end row's code 0 is not
// taken for a match. The null result makes the walk show the octets undecoded.
const Facility* Find(const Facility* list, BYTE code) {
    for (const Facility* f = list; f->decode; ++f)
        if (f->code == code) return f;
    return nullptr;
}

// What differs between the two fields that share one walk: the descriptors of length, class and
// code, and whether the registration tables and the registration fallback apply.
struct FieldKind {
    const tValDesc* length;
    const tFieldDesc* cls;
    const tFieldDesc* code;
    bool registration;
};
const FieldKind kFacilityField = {&kFacilityLength, &kFacilityClass, &kFacilityCode, false};
const FieldKind kRegistrationField = {&kRegistrationLength, &kRegistrationClass, &kRegistrationCode, true};

// The field: its length, then facilities until the length is used up.
int DecodeFacilityField(DecodeContext& c, X25State& s, const FieldKind& kind) {
    // The length octet itself has to be there; a length of 0 is accepted and leaves the loop below
    // without a pass.
    if (c.AtEnd()) {
        EmitError(c, IDS_UNEXPECTED_END);
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    DWORD length = c.Octet();
    QXD_TRY(DecodeOctet(c, *kind.length, 0));
    ++c.cur;
    // A length beyond the packet is reported and cut, so that the limits derived from it stay
    // inside the data.
    if (length > c.Remaining()) {
        length = c.Remaining();
        EmitError(c, IDS_X25_FACILITIES_TOO_LONG);
    }
    const DWORD fieldEnd = c.cur + length;
    // Set anew for the field, so a marker from an earlier field has no effect on this one.
    s.tableSet = 0;
    // A pass consumes at least the code octet, so the loop ends. With length 3 and octets 0x42
    // 0x07 0x08 there is one pass: class B, code 2, packet sizes 7 and 8, and the cursor on the
    // end.
    while (c.cur < fieldEnd) {
        const BYTE o = c.Octet();
        const BYTE cls = o >> 6;
        const BYTE code = o & 0x3F;
        // Chosen anew in every pass, because the Marker decoder may have changed the set in the
        // pass before.
        const FacilityTables& tables = kind.registration ? kRegistrationTables
                                       : s.tableSet == 0 ? kNetworkTables
                                       : s.tableSet == 1 ? kDteTables
                                                         : kNoTables;
        const Facility* f = Find(tables.byClass[cls], code);
        QXD_TRY(DecodeField(c, *kind.cls, 0));
        QXD_TRY(DecodeFieldEx(c, *kind.code, 0, false));
        EmitString(c, Cat(18), c.labelColumn, 13, f ? f->name : IDS_CODING_UNKNOWN);
        QXD_TRY(EndLine(c, Cat(18)));
        ++c.cur;
        // Classes A, B and C have 1, 2 and 3 parameter octets; class D gets its length from the
        // next octet.
        DWORD paramLength = cls == 3 ? 0 : cls + 1u;
        if (cls == 3) {
            // A class D code as the last octet of the field has no length octet; without this test
            // the read would take an octet behind the field.
            if (c.cur >= fieldEnd) {
                EmitError(c, IDS_UNEXPECTED_END);
                return c.overflow ? DECODE_FULL : DECODE_CANNOT;
            }
            paramLength = c.Octet();
            QXD_TRY(DecodeOctet(c, kParameterLength, 0));
            ++c.cur;
        }
        const DWORD left = fieldEnd - c.cur;
        bool cut = false;
        // A parameter that runs past the field is cut to what is left. It is then listed and not
        // decoded, since its decoder could count on octets that are missing.
        if (paramLength > left) {
            paramLength = left;
            cut = true;
            EmitError(c, IDS_X25_PARAMETER_TOO_LONG);
        }
        // Has to be set before the decoder runs, as Left, SkipInFacility and UnexpectedEnd measure
        // against it.
        s.paramEnd = c.cur + paramLength;
        int r = DECODE_OK;
        if (cut || !f)
            r = kind.registration ? UnknownRegistration(c, s) : ParameterList(c, s);
        else if (paramLength > 0)
            r = f->decode(c, s);
        // Full output alone ends the walk here. After DECODE_CANNOT the rest of the parameter is
        // passed over and the next facility is decoded.
        if (r == DECODE_FULL) return r;
        // Octets a parameter decoder left are shown; then the next facility
        // follows.
        if (r == DECODE_OK && c.cur < s.paramEnd) QXD_TRY(UnknownParameter(c, s));
        // Brings the cursor to the next code octet whatever the decoder did, so a decoder that
        // stops early cannot shift the facilities behind it.
        c.cur = s.paramEnd;
    }
    return c.Status();
}

} // namespace

int X25Facilities(DecodeContext& c, X25State& s) {
    return DecodeFacilityField(c, s, kFacilityField);
}

int X25Registration(DecodeContext& c, X25State& s) {
    return DecodeFacilityField(c, s, kRegistrationField);
}

} // namespace qxdec
