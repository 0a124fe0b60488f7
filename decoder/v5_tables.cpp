// The layer-3 tables of the V5 protocols (PSTN, Control, BCC, Protection,
// Link control): message types, the element lists of codeset 0 and the
// single-octet element names the filter editor offers; the table of
// protocols by envelope-function address; the single-octet elements.
#include "strings_core.h"
#include "strings_l3.h"
#include "strings_records.h"
#include "v5_decoders.h"

namespace qxdec {
namespace {

// Supplies the data by which V5 layer 3 is named and decoded, and the small decoders of its
// single-octet elements. V5TablesOf maps an envelope address to a set of tables; from there a
// message type leads to its text, and an element code, by codeset, to a decoder and a name. The
// same code can mean different things in different protocols, so a lookup has to start from the
// right protocol's tables. Element lists have no stored length and stop at an end entry, which has
// to stay last. The single-octet decoders split one octet into the kind in bits 7-5 and a
// parameter in the low half.
constexpr tIeEntry kEnd = {0, nullptr, IDS_NONE};

// ---- Message types ----

const tCodeText kPstnMessages[] = {
    {0x00, IDS_V5R_MSG_ESTABLISH},
    {0x01, IDS_V5R_MSG_ESTABLISH_ACK},
    {0x02, IDS_V5R_MSG_SIGNAL},
    {0x03, IDS_V5R_MSG_SIGNAL_ACK},
    {0x08, IDS_V5R_MSG_DISCONNECT},
    {0x09, IDS_V5R_MSG_DISCONNECT_COMPLETE},
    {0x0C, IDS_V5R_MSG_STATUS_ENQUIRY},
    {0x0D, IDS_V5R_MSG_STATUS},
    {0x0E, IDS_V5R_MSG_PROTOCOL_PARAMETER},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
// The entry with IDS_NONE closes the codes, and the text after it stands for a code not listed:
// 0x14 shows as unknown coding.
const tCodeText kControlMessages[] = {
    {0x10, IDS_V5R_MSG_PORT_CONTROL},
    {0x11, IDS_V5R_MSG_PORT_CONTROL_ACK},
    {0x12, IDS_V5R_MSG_COMMON_CONTROL},
    {0x13, IDS_V5R_MSG_COMMON_CONTROL_ACK},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
// 0x1D here and 0x2A in the BCC list share one text for a protocol error, but each code is found
// in its own protocol's list alone.
const tCodeText kProtectionMessages[] = {
    {0x18, IDS_V5R_MSG_SWITCH_OVER_REQ},
    {0x19, IDS_V5R_MSG_SWITCH_OVER_COM},
    {0x1A, IDS_V5R_MSG_OS_SWITCH_OVER_COM},
    {0x1B, IDS_V5R_MSG_SWITCH_OVER_ACK},
    {0x1C, IDS_V5R_MSG_SWITCH_OVER_REJECT},
    {0x1D, IDS_V5R_MSG_PROTOCOL_ERROR},
    {0x1E, IDS_V5R_MSG_RESET_SN_COM},
    {0x1F, IDS_V5R_MSG_RESET_SN_ACK},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
const tCodeText kBccMessages[] = {
    {0x20, IDS_V5R_MSG_ALLOCATION},
    {0x21, IDS_V5R_MSG_ALLOCATION_COMPLETE},
    {0x22, IDS_V5R_MSG_ALLOCATION_REJECT},
    {0x23, IDS_V5R_MSG_DE_ALLOCATION},
    {0x24, IDS_V5R_MSG_DE_ALLOCATION_COMPLETE},
    {0x25, IDS_V5R_MSG_DE_ALLOCATION_REJECT},
    {0x26, IDS_V5R_MSG_AUDIT},
    {0x27, IDS_V5R_MSG_AUDIT_COMPLETE},
    {0x28, IDS_V5R_MSG_AN_FAULT},
    {0x29, IDS_V5R_MSG_AN_FAULT_ACK},
    {0x2A, IDS_V5R_MSG_PROTOCOL_ERROR},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
const tCodeText kLinkControlMessages[] = {
    {0x30, IDS_V5R_MSG_LINK_CONTROL},
    {0x31, IDS_V5R_MSG_LINK_CONTROL_ACK},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
// No V5 protocol has national message types.
const tCodeText kNoNationalMessages[] = {{0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};

// ---- Single-octet elements (key: bits 7-5 of the octet) ----

const tCodeText kV5SingleOctetKinds[] = {
    {0, IDS_V5R_IE_LINE_INFORMATION},
    {1, IDS_V5R_IE_STATE},
    {2, IDS_V5R_IE_AUTONOMOUS_SEQUENCE},
    {3, IDS_V5R_IE_SEQUENCE_RESPONSE},
    {4, IDS_V5R_IE_PULSE_NOTIFICATION},
    {6, IDS_V5R_IE_PERFORMANCE_GRADING},
    {7, IDS_V5R_IE_REJECTION_CAUSE},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
// The low half can hold 0 to 15; 5 and above show as reserved.
const tCodeText kLineParameters[] = {
    {0, IDS_V5R_IMPEDANCE_RESET},
    {1, IDS_V5R_IMPEDANCE_SET},
    {2, IDS_V5R_LOW_LOOP_IMPEDANCE},
    {3, IDS_V5R_ANOMALOUS_LOOP_IMPEDANCE},
    {4, IDS_V5R_ANOMALOUS_LINE_CONDITION},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
// States 0 to 7 are numbered through, 15 has a text of its own, and 8 to 14 fall to the text for
// unused codes.
const tCodeText kFsmStates[] = {
    {0, IDS_V5R_AN0}, {1, IDS_V5R_AN1},      {2, IDS_V5R_AN2},
    {3, IDS_V5R_AN3}, {4, IDS_V5R_AN4},      {5, IDS_V5R_AN5},
    {6, IDS_V5R_AN6}, {7, IDS_V5R_AN7},      {15, IDS_V5R_NOT_APPLICABLE},
    {0, IDS_NONE},    {0, IDS_V5R_NOT_USED},
};
const tCodeText kPerformanceGrades[] = {
    {0, IDS_V5R_NORMAL_GRADE}, {1, IDS_V5R_DEGRADE}, {0, IDS_NONE}, {0, IDS_V5R_NOT_USED}};
const tCodeText kRejectionCauses[] = {
    {0, IDS_V5R_VARIANT_UNKNOWN},
    {1, IDS_V5R_VARIANT_NOT_READY},
    {2, IDS_V5R_REPROVISIONING},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};

// Selects bits 7-5; bit 8 is masked out. In 0x93 the kind is 1, State, and the low half 3 goes to
// kFsmState as AN3.
const tFieldDesc kV5SingleKind = {
    0x70, 4, {"%-3u  ", IDS_LBL_IE, kV5SingleOctetKinds, nullptr, 1, 20, 17, 20, 17}};
const tFieldDesc kLineParameter = {0x0F, 0, QXD_V5_IE("%-2u   ", IDS_V5R_LBL_PARAMETER, kLineParameters)};
const tFieldDesc kFsmState = {0x0F, 0, QXD_V5_IE("%-2u   ", IDS_V5R_LBL_FSM_STATE, kFsmStates)};
// No text list: the sequence type is a plain number from 0 to 15, as is the response type below.
const tFieldDesc kSequenceType = {0x0F, 0, QXD_V5_NUM("%-2u   ", IDS_V5R_LBL_SEQUENCE_TYPE, nullptr)};
const tFieldDesc kResponseType = {0x0F, 0, QXD_V5_NUM("%-2u   ", IDS_V5R_LBL_RESPONSE_TYPE, nullptr)};
const tFieldDesc kPerformanceGrade = {
    0x0F, 0, QXD_V5_IE("%-2u   ", IDS_V5R_LBL_PERFORMANCE_GRADE, kPerformanceGrades)};
const tFieldDesc kRejectionCause = {0x0F, 0,
                                    QXD_V5_IE("%-2u   ", IDS_V5R_LBL_REJECTION_CAUSE, kRejectionCauses)};

// The names the filter editor offers, by filter code (the octet AND 0x70,
// and AND 0x7F for Pulse-notification, which is shown by name only).
const tCodeText kPstnSingleNames0[] = {
    {0x40, IDS_V5R_IE_PULSE_NOTIFICATION},
    {0x00, IDS_V5R_IE_LINE_INFORMATION},
    {0x10, IDS_V5R_IE_STATE},
    {0x20, IDS_V5R_IE_AUTONOMOUS_SEQUENCE},
    {0x30, IDS_V5R_IE_SEQUENCE_RESPONSE},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
// These codes are the kind shifted back into place: kind 6 is 0x60 and kind 7 is 0x70, matching
// the keys 6 and 7 of kControlSingle0.
const tCodeText kControlSingleNames0[] = {
    {0x60, IDS_V5R_IE_PERFORMANCE_GRADING},
    {0x70, IDS_V5R_IE_REJECTION_CAUSE},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
const tCodeText kV5NoSingleNames[] = {{0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};

// A protocol or codeset without elements still gets a list with an end entry, so that a search by
// code stops at once and finds nothing.
const tIeEntry kV5NoElements[] = {kEnd};

// The key is the kind from bits 7-5. The name field stays IDS_NONE because the decoders show the
// name themselves, from kV5SingleOctetKinds or, for Pulse-notification, from kPstnSingleNames0.
const tIeEntry kPstnSingle0[] = {
    {0, DecodeV5LineInformation, IDS_NONE},    {1, DecodeV5State, IDS_NONE},
    {2, DecodeV5AutonomousSequence, IDS_NONE}, {3, DecodeV5SequenceResponse, IDS_NONE},
    {4, DecodeV5PulseNotification, IDS_NONE},  kEnd,
};
const tIeEntry kControlSingle0[] = {
    {6, DecodeV5PerformanceGrading, IDS_NONE}, {7, DecodeV5RejectionCauseSingle, IDS_NONE}, kEnd};

// Codes 0x22 and 0x23 appear in the Control list too, with other decoders: here they are metering
// elements, there the variant and the interface identifier.
const tIeEntry kPstnVariable0[] = {
    {0x00, DecodeV5SequenceNumber, IDS_V5R_IE_PSTN_SEQUENCE_NUMBER},
    {0x01, DecodeV5CadencedRinging, IDS_V5R_IE_CADENCED_RINGING},
    {0x02, DecodeV5PulsedSignal, IDS_V5R_IE_PULSED_SIGNAL},
    {0x03, DecodeV5SteadySignal, IDS_V5R_IE_STEADY_SIGNAL},
    {0x04, DecodeV5DigitSignal, IDS_V5R_IE_DIGIT_SIGNAL},
    {0x10, DecodeV5RecognitionTime, IDS_V5R_IE_RECOGNITION_TIME},
    {0x11, DecodeV5EnableAutonomousAck, IDS_V5R_IE_ENABLE_AUTO_ACK},
    {0x12, DecodeV5DisableAutonomousAck, IDS_V5R_IE_DISABLE_AUTO_ACK},
    {0x13, DecodeV5Cause, IDS_V5R_IE_CAUSE},
    {0x14, DecodeV5ResourceUnavailable, IDS_V5R_IE_RESOURCE_UNAVAILABLE},
    {0x22, DecodeV5EnableMetering, IDS_V5R_IE_ENABLE_METERING},
    {0x23, DecodeV5MeteringReport, IDS_V5R_IE_METERING_REPORT},
    {0x24, DecodeV5Attenuation, IDS_V5R_IE_ATTENUATION},
    kEnd,
};
const tIeEntry kControlVariable0[] = {
    {0x20, DecodeV5ControlFunctionElement, IDS_V5R_IE_CONTROL_FUNCTION_ELEMENT},
    {0x21, DecodeV5ControlFunctionId, IDS_V5R_IE_CONTROL_FUNCTION_ID},
    {0x22, DecodeV5Variant, IDS_V5R_IE_VARIANT},
    {0x23, DecodeV5InterfaceId, IDS_V5R_IE_INTERFACE_ID},
    kEnd,
};
const tIeEntry kBccVariable0[] = {
    {0x40, DecodeV5UserPortId, IDS_V5R_IE_USER_PORT_ID},
    {0x41, DecodeV5IsdnPortChannelId, IDS_V5R_IE_ISDN_PORT_CHANNEL_ID},
    {0x42, DecodeV5TimeSlotId, IDS_V5R_IE_V5_TIME_SLOT_ID},
    {0x43, DecodeV5MultiSlotMap, IDS_V5R_IE_MULTI_SLOT_MAP},
    {0x44, DecodeV5BccRejectCause, IDS_V5R_IE_REJECT_CAUSE},
    {0x45, DecodeV5BccProtocolErrorCause, IDS_V5R_IE_PROTOCOL_ERROR_CAUSE},
    {0x46, DecodeV5ConnectionIncomplete, IDS_V5R_IE_CONNECTION_INCOMPLETE},
    kEnd,
};
// 0x50 uses the decoder that serves 0x00 of the PSTN protocol; just the name differs, so a change
// to that decoder shows in both protocols.
const tIeEntry kProtectionVariable0[] = {
    {0x50, DecodeV5SequenceNumber, IDS_V5R_IE_SEQUENCE_NUMBER},
    {0x51, DecodeV5PhysicalCChannelId, IDS_V5R_IE_PHYSICAL_C_CHANNEL_ID},
    {0x52, DecodeV5ProtectionRejectionCause, IDS_V5R_IE_REJECTION_CAUSE},
    {0x53, DecodeV5ProtectionProtocolErrorCause, IDS_V5R_IE_PROTOCOL_ERROR_CAUSE},
    kEnd,
};
const tIeEntry kLinkControlVariable0[] = {
    {0x30, DecodeV5LinkControlFunction, IDS_V5R_IE_LINK_CONTROL_FUNCTION},
    kEnd,
};

// Element lists by codeset: V5 has codeset 0 only.
#define QXD_CODESET0(list0, none)                                                                            \
    { list0, none, none, none, none, none, none, none }

// The index is the codeset, 0 to 7. Entry 0 is the real list and entries 1 to 7 point to the empty
// one, so no slot is null.
const tIeEntry* const kPstnSingle[8] = QXD_CODESET0(kPstnSingle0, kV5NoElements);
const tIeEntry* const kControlSingle[8] = QXD_CODESET0(kControlSingle0, kV5NoElements);
// BCC, Protection and Link control share this: they have variable-length elements but no
// single-octet ones.
const tIeEntry* const kNoSingle[8] = QXD_CODESET0(kV5NoElements, kV5NoElements);
const tCodeText* const kPstnSingleNames[8] = QXD_CODESET0(kPstnSingleNames0, kV5NoSingleNames);
const tCodeText* const kControlSingleNames[8] = QXD_CODESET0(kControlSingleNames0, kV5NoSingleNames);
const tCodeText* const kV5NoSingleNamesByCodeset[8] = QXD_CODESET0(kV5NoSingleNames, kV5NoSingleNames);
const tIeEntry* const kPstnVariable[8] = QXD_CODESET0(kPstnVariable0, kV5NoElements);
const tIeEntry* const kControlVariable[8] = QXD_CODESET0(kControlVariable0, kV5NoElements);
const tIeEntry* const kBccVariable[8] = QXD_CODESET0(kBccVariable0, kV5NoElements);
const tIeEntry* const kProtectionVariable[8] = QXD_CODESET0(kProtectionVariable0, kV5NoElements);
const tIeEntry* const kLinkControlVariable[8] = QXD_CODESET0(kLinkControlVariable0, kV5NoElements);
#undef QXD_CODESET0

// The order is message types, national message types, single-octet decoders, their filter names,
// variable-length decoders; the last three are arrays by codeset.
const tProtTables kPstnTables = {kPstnMessages, kNoNationalMessages, kPstnSingle, kPstnSingleNames,
                                 kPstnVariable};
const tProtTables kControlTables = {kControlMessages, kNoNationalMessages, kControlSingle,
                                    kControlSingleNames, kControlVariable};
const tProtTables kBccTables = {kBccMessages, kNoNationalMessages, kNoSingle, kV5NoSingleNamesByCodeset,
                                kBccVariable};
const tProtTables kProtectionTables = {kProtectionMessages, kNoNationalMessages, kNoSingle,
                                       kV5NoSingleNamesByCodeset, kProtectionVariable};
const tProtTables kLinkControlTables = {kLinkControlMessages, kNoNationalMessages, kNoSingle,
                                        kV5NoSingleNamesByCodeset, kLinkControlVariable};

} // namespace

// Ended by address 0, whose tables (those of an unknown protocol) serve
// every other address.
const tV5ProtEntry kV5Protocols[] = {
    {0x1FF0, kV5Discriminator, &kPstnTables, 0},        {0x1FF1, kV5Discriminator, &kControlTables, 0},
    {0x1FF2, kV5Discriminator, &kBccTables, 0},         {0x1FF3, kV5Discriminator, &kProtectionTables, 0},
    {0x1FF4, kV5Discriminator, &kLinkControlTables, 0}, {0, kV5Discriminator, &kEmptyTables, 0},
};

// Walks the list until the address matches or the end entry with address 0 is reached, so the
// result is never null. 0x1FF3 gives the Protection tables; 0x1FF5, an ISDN port address or 0
// itself gives kEmptyTables.
const tProtTables* V5TablesOf(WORD efAddress) {
    const tV5ProtEntry* e = kV5Protocols;
    while (e->efAddress != 0 && e->efAddress != efAddress)
        ++e;
    return e->tables;
}

// Shows the kind, then the low half by the descriptor handed in; 0x82 is kind 0 with parameter 2,
// low loop impedance.
int DecodeV5LineInformation(DecodeContext* c, int indent) {
    return DecodeSingleOctetFields(*c, kV5SingleKind, &kLineParameter, indent);
}

int DecodeV5State(DecodeContext* c, int indent) {
    return DecodeSingleOctetFields(*c, kV5SingleKind, &kFsmState, indent);
}

// 0xA5 is kind 2 with sequence type 5, shown as a number without a text.
int DecodeV5AutonomousSequence(DecodeContext* c, int indent) {
    return DecodeSingleOctetFields(*c, kV5SingleKind, &kSequenceType, indent);
}

int DecodeV5SequenceResponse(DecodeContext* c, int indent) {
    return DecodeSingleOctetFields(*c, kV5SingleKind, &kResponseType, indent);
}

// Goes by the filter name table instead of the kind and parameter descriptors, so the low half
// does not appear as a parameter.
int DecodeV5PulseNotification(DecodeContext* c, int indent) {
    return DecodeSingleOctetByTable(*c, kPstnSingleNames0, indent);
}

// 0xE1 is kind 6 with grade 1, the degraded one.
int DecodeV5PerformanceGrading(DecodeContext* c, int indent) {
    return DecodeSingleOctetFields(*c, kV5SingleKind, &kPerformanceGrade, indent);
}

// This is the Control protocol's single-octet cause, 0xF2 for kind 7 and cause 2; the Protection
// element 0x52 of the same name has its own decoder.
int DecodeV5RejectionCauseSingle(DecodeContext* c, int indent) {
    return DecodeSingleOctetFields(*c, kV5SingleKind, &kRejectionCause, indent);
}

} // namespace qxdec
