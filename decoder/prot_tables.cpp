// The layer-3 protocol tables: message types, national message types and
// the element lists of each codeset for Q.931 (DSS1), CorNet-T and 1TR6, and
// the table of protocols by discriminator. Elements without a decoder of
// their own have DumpIeContent, so they are named and their contents shown
// as undecoded octets.
#include "ie_fields.h"
#include "strings_core.h"
#include "strings_l3.h"
#include "strings_l3_names.h"

namespace qxdec {

// Single-octet element decoders (ie_single_octet.cpp).
int DecodeType2Ie(DecodeContext* c, int indent);
// Sits at key 3 of the codeset 0 single-octet lists. The key is (octet >> 4) & 7 and leaves out
// the low four bits, so 0xB0 to 0xBF all belong here: 0xB7 gives 3.
int DecodeCongestionIe(DecodeContext* c, int indent);
int DecodeRepeatIe(DecodeContext* c, int indent);
// Facility and Extended facility (rose_facility.cpp).
int DecodeFacilityIe(DecodeContext* c, int indent);

namespace {

// Ends a tCodeText list. The end is told by the id and not by the code, because code 0 can be a
// real row, as with {0x00, IDS_MSG_ESCAPE}. The row straight after it must exist too: its id is
// the text for codes not found.
constexpr WORD kEndOfList = IDS_NONE;
// Last row of each tIeEntry list. Key 0 cannot mark the end, since kQ931Codeset0 has a real
// element 0x00, and neither can the name, since the single-octet rows carry IDS_NONE beside a
// working decoder. Only the null decoder sets this row apart in every list.
constexpr tIeEntry kIeListEnd = {0, nullptr, IDS_NONE};

// ---- Message types ----

const tCodeText kQ931Messages[] = {
    {0x00, IDS_MSG_ESCAPE},
    {0x01, IDS_MSG_ALERTING},
    {0x02, IDS_MSG_CALL_PROCEEDING},
    {0x03, IDS_MSG_PROGRESS},
    {0x05, IDS_MSG_SETUP},
    {0x07, IDS_MSG_CONNECT},
    {0x0D, IDS_MSG_SETUP_ACKNOWLEDGE},
    {0x0F, IDS_MSG_CONNECT_ACKNOWLEDGE},
    {0x14, IDS_MSG_NEGOTIATE},
    {0x1C, IDS_MSG_NEGOTIATE_COMPLETE},
    {0x20, IDS_MSG_USER_INFORMATION},
    {0x21, IDS_MSG_SUSPEND_REJECT},
    {0x22, IDS_MSG_RESUME_REJECT},
    {0x23, IDS_MSG_MODIFY_REJECT},
    {0x24, IDS_MSG_HOLD},
    {0x25, IDS_MSG_SUSPEND},
    {0x26, IDS_MSG_RESUME},
    {0x27, IDS_MSG_MODIFY},
    {0x28, IDS_MSG_HOLD_ACKNOWLEDGE},
    {0x2D, IDS_MSG_SUSPEND_ACKNOWLEDGE},
    {0x2E, IDS_MSG_RESUME_ACKNOWLEDGE},
    {0x2F, IDS_MSG_MODIFY_COMPLETE},
    {0x30, IDS_MSG_HOLD_REJECT},
    {0x31, IDS_MSG_RETRIEVE},
    {0x33, IDS_MSG_RETRIEVE_ACKNOWLEDGE},
    {0x37, IDS_MSG_RETRIEVE_REJECT},
    {0x40, IDS_MSG_DETACH},
    {0x45, IDS_MSG_DISCONNECT},
    {0x46, IDS_MSG_RESTART},
    {0x48, IDS_MSG_DETACH_ACKNOWLEDGE},
    {0x4D, IDS_MSG_RELEASE},
    {0x4E, IDS_MSG_RESTART_ACKNOWLEDGE},
    {0x5A, IDS_MSG_RELEASE_COMPLETE},
    {0x60, IDS_MSG_SEGMENT},
    {0x62, IDS_MSG_FACILITY},
    {0x64, IDS_MSG_REGISTER},
    {0x68, IDS_MSG_CANCEL_ACKNOWLEDGE},
    {0x6A, IDS_MSG_FACILITY_ACKNOWLEDGE},
    {0x6C, IDS_MSG_REGISTER_ACKNOWLEDGE},
    {0x6E, IDS_MSG_NOTIFY},
    {0x70, IDS_MSG_CANCEL_REJECT},
    {0x72, IDS_MSG_FACILITY_REJECT},
    {0x74, IDS_MSG_REGISTER_REJECT},
    {0x75, IDS_MSG_STATUS_ENQUIRY},
    {0x79, IDS_MSG_CONGESTION_CONTROL},
    {0x7B, IDS_MSG_INFORMATION},
    {0x7D, IDS_MSG_STATUS},
    {0, kEndOfList},
    {0, IDS_CODING_UNKNOWN},
};

// National message types have a list of their own in tProtTables; Q.931 and CorNet-T share this
// one. Its three codes carry the same string ids as in kQ931Messages, so a changed name has to be
// changed in both.
const tCodeText kQ931NationalMessages[] = {
    {0x64, IDS_MSG_REGISTER},        {0x6C, IDS_MSG_REGISTER_ACKNOWLEDGE},
    {0x74, IDS_MSG_REGISTER_REJECT}, {0, kEndOfList},
    {0, IDS_CODING_UNKNOWN},
};

// Cannot be merged with kQ931Messages, because several codes mean something else: 0x64 is FACILITY
// REGISTER here and REGISTER there, and 0x5A is RELEASE ACKNOWLEDGE here and RELEASE COMPLETE
// there.
const tCodeText k1tr6N1Messages[] = {
    {0x00, IDS_MSG_ESCAPE},
    {0x01, IDS_MSG_ALERTING},
    {0x02, IDS_MSG_CALL_SENT},
    {0x05, IDS_MSG_SETUP},
    {0x07, IDS_MSG_CONNECT},
    {0x0D, IDS_MSG_SETUP_ACKNOWLEDGE},
    {0x0F, IDS_MSG_CONNECT_ACKNOWLEDGE},
    {0x20, IDS_MSG_USER_INFORMATION},
    {0x21, IDS_MSG_SUSPEND_REJECT},
    {0x22, IDS_MSG_RESUME_REJECT},
    {0x25, IDS_MSG_SUSPEND},
    {0x26, IDS_MSG_RESUME},
    {0x2D, IDS_MSG_SUSPEND_ACKNOWLEDGE},
    {0x2E, IDS_MSG_RESUME_ACKNOWLEDGE},
    {0x40, IDS_MSG_DETACH},
    {0x45, IDS_MSG_DISCONNECT},
    {0x4D, IDS_MSG_RELEASE},
    {0x5A, IDS_MSG_RELEASE_ACKNOWLEDGE},
    {0x60, IDS_MSG_FACILITY},
    {0x63, IDS_MSG_STATUS},
    {0x64, IDS_MSG_FACILITY_REGISTER},
    {0x65, IDS_MSG_FACILITY_REJECT},
    {0x66, IDS_MSG_FACILITY_CANCEL},
    {0x67, IDS_MSG_CANCEL_REJECT},
    {0x68, IDS_MSG_FACILITY_ACKNOWLEDGE},
    {0x69, IDS_MSG_CONGESTION_CONTROL},
    {0x6C, IDS_MSG_REGISTER_ACKNOWLEDGE},
    {0x6D, IDS_MSG_INFORMATION},
    {0x6E, IDS_MSG_CANCEL_ACKNOWLEDGE},
    {0x6F, IDS_MSG_REGISTER_REJECT},
    {0, kEndOfList},
    {0, IDS_CODING_UNKNOWN},
};

// Reuses codes of the N1 list with other meanings, so the discriminator has to be known before a
// message type is named: 0x63 is FACILITY STATUS under 0x40 but STATUS under 0x41. There is no row
// for code 0, which therefore gets the text for unknown codes.
const tCodeText k1tr6N0Messages[] = {
    {0x61, IDS_MSG_REGISTER_INDICATION},
    {0x62, IDS_MSG_CANCEL_INDICATION},
    {0x63, IDS_MSG_FACILITY_STATUS},
    {0x64, IDS_MSG_STATUS_ACKNOWLEDGE},
    {0x65, IDS_MSG_STATUS_REJECT},
    {0x66, IDS_MSG_FACILITY_INFORMATION},
    {0x67, IDS_MSG_INFORMATION_ACKNOWLEDGE},
    {0x68, IDS_MSG_INFORMATION_REJECT},
    {0x69, IDS_MSG_OPEN},
    {0x75, IDS_MSG_CLOSE},
    {0x77, IDS_MSG_CLOSE_ACKNOWLEDGE},
    {0, kEndOfList},
    {0, IDS_CODING_UNKNOWN},
};

// ---- Variable-length elements by codeset ----

const tIeEntry kQ931Codeset0[] = {
    {0x00, DecodeSegmentedMessageIe, IDS_IE_SEGMENTED_MESSAGE},
    {0x04, DecodeBearerCapabilityIe, IDS_IE_BEARER_CAPABILITY},
    {0x08, DecodeCauseIe, IDS_IE_CAUSE},
    {0x0C, DecodeCallingNumberIe, IDS_IE_CONNECTED_NUMBER},
    {0x0D, DecodeFacilityIe, IDS_IE_EXTENDED_FACILITY},
    {0x10, DecodeOctetListIe, IDS_IE_CALL_IDENTITY},
    {0x14, DecodeCallStateIe, IDS_IE_CALL_STATE},
    {0x18, DecodeChannelIdIe, IDS_IE_CHANNEL_IDENTIFICATION},
    {0x1C, DecodeFacilityIe, IDS_IE_FACILITY},
    {0x1E, DecodeProgressIe, IDS_IE_PROGRESS_INDICATOR},
    {0x20, DecodeNetworkFacilitiesIe, IDS_IE_NETWORK_SPECIFIC_FACILITIES},
    {0x27, DecodeNotificationIe, IDS_IE_NOTIFICATION_INDICATOR},
    {0x28, DecodeDisplayIe, IDS_IE_DISPLAY},
    {0x29, DecodeDateTimeIe, IDS_IE_DATE_TIME},
    {0x2C, DecodeKeypadIe, IDS_IE_KEYPAD_FACILITY},
    {0x32, DumpIeContent, IDS_IE_INFORMATION_REQUEST},
    {0x34, DecodeSignalIe, IDS_IE_SIGNAL},
    {0x36, DecodeSwitchhookIe, IDS_IE_SWITCHHOOK},
    {0x38, DecodeFeatureActivationIe, IDS_IE_FEATURE_ACTIVATION},
    {0x39, DecodeFeatureIndicationIe, IDS_IE_FEATURE_INDICATION},
    {0x3A, DumpIeContent, IDS_IE_SERVICE_PROFILE_IDENTIFICATION},
    {0x3B, DumpIeContent, IDS_IE_ENDPOINT_IDENTIFIER},
    {0x40, DumpIeContent, IDS_IE_INFORMATION_RATE},
    {0x42, DumpIeContent, IDS_IE_END_TO_END_TRANSIT_DELAY},
    {0x43, DumpIeContent, IDS_IE_TRANSIT_DELAY_SELECTION_AND_INDICATION},
    {0x44, DumpIeContent, IDS_IE_PACKET_LAYER_BINARY_PARAMETERS},
    {0x45, DumpIeContent, IDS_IE_PACKET_LAYER_WINDOW_SIZE},
    {0x46, DumpIeContent, IDS_IE_PACKET_SIZE},
    {0x47, DumpIeContent, IDS_IE_MINIMUM_THROUGHPUT_CLASS},
    {0x4C, DecodeCallingNumberIe, IDS_IE_CONNECTED_NUMBER},
    {0x4D, DecodeSubaddressIe, IDS_IE_CONNECTED_SUBADDRESS},
    {0x6C, DecodeCallingNumberIe, IDS_IE_CALLING_PARTY_NUMBER},
    {0x6D, DecodeSubaddressIe, IDS_IE_CALLING_PARTY_SUBADDRESS},
    {0x70, DecodeCalledNumberIe, IDS_IE_CALLED_PARTY_NUMBER},
    {0x71, DecodeSubaddressIe, IDS_IE_CALLED_PARTY_SUBADDRESS},
    {0x74, DecodeRedirectingNumberIe, IDS_IE_REDIRECTING_NUMBER},
    {0x76, DecodeRedirectionNumberIe, IDS_IE_REDIRECTION_NUMBER},
    {0x78, DecodeTransitNetworkIe, IDS_IE_TRANSIT_NETWORK_SELECTION},
    {0x79, DecodeRestartIndicatorIe, IDS_IE_RESTART_INDICATOR},
    {0x7C, DecodeLowLayerCompatibilityIe, IDS_IE_LOW_LAYER_COMPATIBILITY},
    {0x7D, DecodeHighLayerCompatibilityIe, IDS_IE_HIGH_LAYER_COMPATIBILITY},
    {0x7E, DecodeUserUserIe, IDS_IE_USER_USER},
    {0x7F, DecodeEscapeIe, IDS_IE_ESCAPE_FOR_EXTENSION},
    kIeListEnd,
};

// An element identifier has meaning only together with its codeset: 0x32 is party category here,
// while in codeset 0 it is information request.
const tIeEntry kQ931Codeset5[] = {
    {0x1A, DecodeChargeAdviceIe, IDS_IE_CHARGE_ADVICE},
    {0x32, DumpIeContent, IDS_IE_PARTY_CATEGORY},
    kIeListEnd,
};

const tIeEntry kQ931Codeset6[] = {
    {0x1A, DecodeChargeAdviceIe, IDS_IE_CHARGE_ADVICE},
    kIeListEnd,
};

// Every row goes to DumpIeContent, even where codeset 0 has a decoder for the same key and name.
// Display 0x28 is read by DecodeDisplayIe in codeset 0 but shown as plain octets here, so a
// decoder added to one list does nothing for the other.
const tIeEntry kQ931Codeset7[] = {
    {0x01, DumpIeContent, IDS_IE_PRIVATE_NETWORK_SPECIFIC_FACILITY},
    {0x02, DumpIeContent, IDS_IE_CHARGING_INFORMATION},
    {0x03, DumpIeContent, IDS_IE_CLASSMARKS},
    {0x04, DumpIeContent, IDS_IE_PERSONAL_IDENTIFICATION_NUMBER},
    {0x05, DumpIeContent, IDS_IE_USER_NUMBER},
    {0x06, DumpIeContent, IDS_IE_DOWNLOAD_VERSION},
    {0x0C, DumpIeContent, IDS_IE_EQUIPMENT_IDENTIFICATION},
    {0x0E, DumpIeContent, IDS_IE_USER_NAME},
    {0x15, DumpIeContent, IDS_IE_CALL_SUBSTATE_NOTIFICATION},
    {0x1C, DumpIeContent, IDS_IE_CONNECTION_IDENTIFIER_OF_CALLING_PARTY},
    {0x1D, DumpIeContent, IDS_IE_CONNECTION_IDENTIFIER_OF_CALLED_PARTY},
    {0x1E, DumpIeContent, IDS_IE_CONNECTION_IDENTIFIER_OF_REDIRECTION_PARTY},
    {0x1F, DumpIeContent, IDS_IE_CONNECTION_IDENTIFIER_OF_CONNECTED_PARTY},
    {0x24, DumpIeContent, IDS_IE_TERMINAL_CAPABILITIES},
    {0x26, DumpIeContent, IDS_IE_FEATURE_PRESENTATION},
    {0x28, DumpIeContent, IDS_IE_DISPLAY},
    {0x38, DumpIeContent, IDS_IE_FEATURE_ACTIVATION},
    {0x39, DumpIeContent, IDS_IE_FEATURE_INDICATION},
    {0x3A, DumpIeContent, IDS_IE_TERMINAL_EQUIPMENT_DESCRIPTION},
    {0x3B, DumpIeContent, IDS_IE_TERMINAL_SELECTION_IDENTIFIER},
    {0x50, DumpIeContent, IDS_IE_HOP_COUNTER},
    {0x51, DumpIeContent, IDS_IE_TENANT_IDENTIFICATION_OF_CALLED_PARTY},
    {0x52, DumpIeContent, IDS_IE_TENANT_IDENTIFICATION_OF_CONNECTED_PARTY},
    {0x53, DumpIeContent, IDS_IE_TENANT_IDENTIFICATION_OF_REDIRECTING_PARTY},
    {0x54, DumpIeContent, IDS_IE_TENANT_IDENTIFICATION_OF_REDIRECTION_PARTY},
    {0x55, DumpIeContent, IDS_IE_TENANT_IDENTIFICATION_OF_CALLING_PARTY},
    {0x61, DumpIeContent, IDS_IE_REDIRECTION_PARTY_NAME},
    {0x63, DumpIeContent, IDS_IE_REDIRECTING_PARTY_NAME},
    {0x65, DumpIeContent, IDS_IE_ACCOUNT_CODE_PROJECT_NUMBER},
    {0x67, DumpIeContent, IDS_IE_CALLED_PARTY_NAME},
    {0x73, DumpIeContent, IDS_IE_CALLING_PARTY_NAME},
    {0x79, DumpIeContent, IDS_IE_RESTART_INDICATOR},
    {0x7A, DumpIeContent, IDS_IE_CHANGE_REPORT_STATUS},
    {0x7B, DumpIeContent, IDS_IE_CHANGE_REPORT_DATA},
    {0x7C, DumpIeContent, IDS_IE_CONNECTED_PARTY_NAME},
    kIeListEnd,
};

// A subset of kQ931Codeset7 with the same keys and names. The lists are separate, so a row added
// to one does not reach the other: 0x0E, user name, is known in codeset 7 of Q.931 but has no row
// for CorNet-T.
const tIeEntry kCornetCodeset7[] = {
    {0x01, DumpIeContent, IDS_IE_PRIVATE_NETWORK_SPECIFIC_FACILITY},
    {0x02, DumpIeContent, IDS_IE_CHARGING_INFORMATION},
    {0x06, DumpIeContent, IDS_IE_DOWNLOAD_VERSION},
    {0x15, DumpIeContent, IDS_IE_CALL_SUBSTATE_NOTIFICATION},
    {0x26, DumpIeContent, IDS_IE_FEATURE_PRESENTATION},
    {0x28, DumpIeContent, IDS_IE_DISPLAY},
    {0x3A, DumpIeContent, IDS_IE_TERMINAL_EQUIPMENT_DESCRIPTION},
    {0x3B, DumpIeContent, IDS_IE_TERMINAL_SELECTION_IDENTIFIER},
    {0x61, DumpIeContent, IDS_IE_REDIRECTION_PARTY_NAME},
    {0x67, DumpIeContent, IDS_IE_CALLED_PARTY_NAME},
    {0x73, DumpIeContent, IDS_IE_CALLING_PARTY_NAME},
    {0x7C, DumpIeContent, IDS_IE_CONNECTED_PARTY_NAME},
    kIeListEnd,
};

// Only the display element shares its decoder with Q.931. Decode1tr6AddressIe serves three keys,
// 0x0C, 0x6C and 0x70, and the name in the row is what tells connected, origination and
// destination address apart.
const tIeEntry k1tr6Codeset0[] = {
    {0x08, Decode1tr6CauseIe, IDS_IE_CAUSE},
    {0x0C, Decode1tr6AddressIe, IDS_IE_CONNECTED_ADDRESS},
    {0x10, Decode1tr6CallIdentityIe, IDS_IE_CALL_IDENTITY},
    {0x18, Decode1tr6ChannelIdIe, IDS_IE_CHANNEL_IDENTIFICATION},
    {0x20, Decode1tr6FacilitiesIe, IDS_IE_NETWORK_SPECIFIC_FACILITIES},
    {0x28, DecodeDisplayIe, IDS_IE_DISPLAY},
    {0x6C, Decode1tr6AddressIe, IDS_IE_ORIGINATION_ADDRESS},
    {0x70, Decode1tr6AddressIe, IDS_IE_DESTINATION_ADDRESS},
    {0x7E, Decode1tr6UserUserIe, IDS_IE_USER_USER},
    kIeListEnd,
};

// The small keys overlap those of codeset 0, as with 0x08, which is cause there and additional
// transmission attributes here, so the two lists cannot be joined.
const tIeEntry k1tr6Codeset6[] = {
    {0x01, Decode1tr6ServiceIndicatorIe, IDS_IE_SERVICE_INDICATOR},
    {0x02, Decode1tr6ChargingIe, IDS_IE_CHARGING_INFORMATION},
    {0x03, Decode1tr6DateTimeIe, IDS_IE_DATE_TIME},
    {0x05, Decode1tr6FacilitySelectIe, IDS_IE_FACILITY_SELECT},
    {0x06, Decode1tr6FacilityStateIe, IDS_IE_STATE_OF_FACILITY},
    {0x07, Decode1tr6CalledStateIe, IDS_IE_STATE_OF_THE_CALLED_USER},
    {0x08, Decode1tr6TransmissionAttributesIe, IDS_IE_ADDITIONAL_TRANSMISSION_ATTRIBUTES},
    kIeListEnd,
};

// Fills codeset slots that define nothing. As a list of just the end row it is walked like any
// other, so the codeset rows below never hold a null pointer.
const tIeEntry kNoElements[] = {
    kIeListEnd,
};

// ---- Single-octet elements by codeset (key: bits 7-5 of the octet) ----

const tIeEntry kQ931SingleCodeset0[] = {
    {2, DecodeType2Ie, IDS_NONE},
    {3, DecodeCongestionIe, IDS_NONE},
    {5, DecodeRepeatIe, IDS_NONE},
    kIeListEnd,
};
const tIeEntry kQ931SingleCodeset7[] = {
    {5, DecodeRepeatIe, IDS_NONE},
    kIeListEnd,
};
// As kQ931SingleCodeset0 but without key 5, so an octet such as 0xD1 has no decoder under CorNet-T
// or 1TR6.
const tIeEntry kOtherSingleCodeset0[] = {
    {2, DecodeType2Ie, IDS_NONE},
    {3, DecodeCongestionIe, IDS_NONE},
    kIeListEnd,
};

// ---- Single-octet element names with their filter codes ----

const tCodeText kShiftOnlyNames[] = {
    {0x10, IDS_SHIFT},
    {0, kEndOfList},
    {0, IDS_CODING_UNKNOWN},
};
// Codes here are octets with the top bit cleared, and their high digit is the key of the decoder
// row: 0x50 belongs to key 5. Key 2 has two names, 0x20 and 0x21, but one decoder, so
// DecodeType2Ie takes both. Shift, 0x10, would be key 1 and has no decoder row in these lists.
const tCodeText kQ931SingleNames0[] = {
    {0x10, IDS_SHIFT},
    {0x20, IDS_MORE_DATA},
    {0x21, IDS_SENDING_COMPLETE},
    {0x30, IDS_CONGESTION_LEVEL},
    {0x50, IDS_REPEAT_INDICATOR},
    {0, kEndOfList},
    {0, IDS_CODING_UNKNOWN},
};
const tCodeText kQ931SingleNames7[] = {
    {0x10, IDS_SHIFT},
    {0x50, IDS_REPEAT_INDICATOR},
    {0, kEndOfList},
    {0, IDS_CODING_UNKNOWN},
};
const tCodeText kOtherSingleNames0[] = {
    {0x10, IDS_SHIFT}, {0x20, IDS_MORE_DATA},   {0x30, IDS_CONGESTION_LEVEL},
    {0, kEndOfList},   {0, IDS_CODING_UNKNOWN},
};
const tCodeText kNoSingleNames[] = {
    {0, kEndOfList},
    {0, IDS_CODING_UNKNOWN},
};
// Both rows are needed although there are no messages: a lookup that meets the end row takes its
// text from the row after it, and with that row gone it would read past the array.
const tCodeText kNoMessages[] = {
    {0, kEndOfList},
    {0, IDS_CODING_UNKNOWN},
};

// ---- Codeset rows ----

const tIeEntry* const kQ931Single[8] = {kQ931SingleCodeset0, kNoElements, kNoElements, kNoElements,
                                        kNoElements,         kNoElements, kNoElements, kQ931SingleCodeset7};
// Shared by CorNet-T and both 1TR6 tables, so a decoder added here takes effect in all three.
const tIeEntry* const kOtherSingle[8] = {kOtherSingleCodeset0, kNoElements, kNoElements, kNoElements,
                                         kNoElements,          kNoElements, kNoElements, kNoElements};
const tIeEntry* const kNoneByCodeset[8] = {kNoElements, kNoElements, kNoElements, kNoElements,
                                           kNoElements, kNoElements, kNoElements, kNoElements};

// Indexed by codeset like kQ931Single; slot n here has to name what slot n there decodes. Slots 1
// to 6 have no decoders and still offer shift.
const tCodeText* const kQ931SingleNames[8] = {kQ931SingleNames0, kShiftOnlyNames,  kShiftOnlyNames,
                                              kShiftOnlyNames,   kShiftOnlyNames,  kShiftOnlyNames,
                                              kShiftOnlyNames,   kQ931SingleNames7};
const tCodeText* const kOtherSingleNames[8] = {kOtherSingleNames0, kShiftOnlyNames, kShiftOnlyNames,
                                               kShiftOnlyNames,    kShiftOnlyNames, kShiftOnlyNames,
                                               kShiftOnlyNames,    kShiftOnlyNames};
const tCodeText* const kNoSingleNamesByCodeset[8] = {kNoSingleNames, kNoSingleNames, kNoSingleNames,
                                                     kNoSingleNames, kNoSingleNames, kNoSingleNames,
                                                     kNoSingleNames, kNoSingleNames};

// The index is the codeset: identifier 0x1A is found under 5 and 6 as charge advice and has no row
// under 0.
const tIeEntry* const kQ931Variable[8] = {kQ931Codeset0, kNoElements,   kNoElements,   kNoElements,
                                          kNoElements,   kQ931Codeset5, kQ931Codeset6, kQ931Codeset7};
// Slot 0 is the Q.931 list itself, so each change to kQ931Codeset0 changes CorNet-T as well. Slots
// 5 and 6 are empty, which leaves charge advice without a decoder here.
const tIeEntry* const kCornetVariable[8] = {kQ931Codeset0, kNoElements, kNoElements, kNoElements,
                                            kNoElements,   kNoElements, kNoElements, kCornetCodeset7};
// Used for N0 and N1 alike; the two differ in their message types and not in their elements.
const tIeEntry* const k1tr6Variable[8] = {k1tr6Codeset0, kNoElements, kNoElements,   kNoElements,
                                          kNoElements,   kNoElements, k1tr6Codeset6, kNoElements};

struct DiscriminatorEntry {
    // 0xFF is taken by the end row and cannot be given to a protocol of its own.
    BYTE discriminator;
    const tProtTables* tables;
};

} // namespace

// The values are matched to tProtTables by position. The two message lists have the same type, and
// so do the single-octet and variable-length arrays, so a swapped pair would compile and give
// wrong names.
const tProtTables kQ931Tables = {kQ931Messages, kQ931NationalMessages, kQ931Single, kQ931SingleNames,
                                 kQ931Variable};
const tProtTables kCornetTables = {kQ931Messages, kQ931NationalMessages, kOtherSingle, kOtherSingleNames,
                                   kCornetVariable};
const tProtTables k1tr6N0Tables = {k1tr6N0Messages, kNoMessages, kOtherSingle, kOtherSingleNames,
                                   k1tr6Variable};
const tProtTables k1tr6N1Tables = {k1tr6N1Messages, kNoMessages, kOtherSingle, kOtherSingleNames,
                                   k1tr6Variable};
// Stands for protocols without tables. With all members set, it can be used like any other: each
// lookup meets an end row at once.
const tProtTables kEmptyTables = {kNoMessages, kNoMessages, kNoneByCodeset, kNoSingleNamesByCodeset,
                                  kNoneByCodeset};

// 0x0B and 0x0C share one name although only 0x0C has tables of its own in kProtocols. A new
// protocol needs a row here, a row there and a case in DiscriminatorShortName; if one is
// forgotten, that place treats it as unknown.
const tCodeText kDiscriminatorNames[] = {
    {0x08, IDS_PD_Q931},    {0x0B, IDS_PD_CORNET}, {0x0C, IDS_PD_CORNET},   {0x40, IDS_PD_1TR6_N0},
    {0x41, IDS_PD_1TR6_N1}, {0, kEndOfList},       {0, IDS_CODING_UNKNOWN},
};

namespace {
// Ended by 0xFF, whose tables serve every discriminator not listed.
const DiscriminatorEntry kProtocols[] = {
    {0x08, &kQ931Tables},   {0x0B, &kEmptyTables},  {0x0C, &kCornetTables},
    {0x40, &k1tr6N0Tables}, {0x41, &k1tr6N1Tables}, {0xFF, &kEmptyTables},
};
} // namespace

// Never returns null. Rows are tried in order: 0x41 stops at the fifth, while an unlisted value
// such as 0x55 runs on to the 0xFF row and receives kEmptyTables. The result points to constant
// data that nobody has to free.
const tProtTables* ProtocolTables(BYTE discriminator) {
    const DiscriminatorEntry* e = kProtocols;
    // The test for 0xFF keeps the walk inside the array; it also means a discriminator of 0xFF
    // ends on the last row like a miss.
    while (e->discriminator != 0xFF && e->discriminator != discriminator)
        ++e;
    return e->tables;
}

// Gives the id of a string, not text. It is coarser than kDiscriminatorNames, which tells N0 from
// N1: 0x40 and 0x41 both give IDS_PD_SHORT_1TR6.
WORD DiscriminatorShortName(BYTE discriminator) {
    switch (discriminator) {
    case 0x08:
        return IDS_PD_SHORT_Q931;
    case 0x0B:
    case 0x0C:
        return IDS_PD_SHORT_CORNET;
    case 0x40:
    case 0x41:
        return IDS_PD_SHORT_1TR6;
    default:
        return IDS_CODING_UNKNOWN;
    }
}

// ---- V5 protocols by envelope-function address ----

const tCodeText kV5ProtocolNames[] = {
    {0x1FF0, IDS_V5_PSTN},
    {0x1FF1, IDS_V5_CONTROL},
    {0x1FF2, IDS_V5_BCC},
    {0x1FF3, IDS_V5_PROTECTION},
    {0x1FF4, IDS_V5_LINK},
    {0x1FF5, IDS_RESERVED_LABEL},
    {0x1FF6, IDS_RESERVED_LABEL},
    {0x1FF7, IDS_RESERVED_LABEL},
    {0x1FF8, IDS_RESERVED_LABEL},
    {0x1FF9, IDS_RESERVED_LABEL},
    {0x1FFA, IDS_RESERVED_LABEL},
    {0x1FFB, IDS_RESERVED_LABEL},
    {0x1FFC, IDS_RESERVED_LABEL},
    {0x1FFD, IDS_RESERVED_LABEL},
    {0x1FFE, IDS_RESERVED_LABEL},
    {0x1FFF, IDS_RESERVED_LABEL},
    {0, kEndOfList},
    {0, IDS_V5_ISDN_PORT},
};

} // namespace qxdec
