// Information elements of the national 1TR6 protocol: cause, addresses,
// call identity, channel identification, network-specific facilities and
// the codeset-6 elements (service indicator, charging, date/time, facility
// select and state, state of the called user, transmission attributes).
#include "ie_fields.h"
#include "strings_core.h"
#include "strings_ie.h"
#include "strings_l3.h"

namespace qxdec {
namespace {

// Code tables end with two rows: IDS_NONE marks the end of the real codes, and the row behind it
// holds the text for a code that was not found. The mark is the text and not the code, since other
// tables here have a genuine row for code 0 in front of it.
const tCodeText kCausesToUser[] = {
    {1, IDS_T_CAUSE_1},     {3, IDS_T_CAUSE_3},     {7, IDS_T_CAUSE_7},     {8, IDS_T_CAUSE_8},
    {10, IDS_T_CAUSE_10},   {16, IDS_T_CAUSE_16},   {17, IDS_T_CAUSE_17},   {32, IDS_T_CAUSE_32},
    {33, IDS_T_CAUSE_33},   {34, IDS_T_CAUSE_34},   {35, IDS_T_CAUSE_35},   {37, IDS_T_CAUSE_37},
    {48, IDS_T_NOT_USED},   {49, IDS_T_NOT_USED},   {50, IDS_T_NOT_USED},   {53, IDS_T_CAUSE_53},
    {56, IDS_T_CAUSE_56},   {57, IDS_T_CAUSE_57},   {58, IDS_T_CAUSE_58},   {59, IDS_T_CAUSE_59},
    {61, IDS_T_CAUSE_61},   {62, IDS_T_CAUSE_62},   {89, IDS_T_CAUSE_89},   {90, IDS_T_CAUSE_90},
    {112, IDS_T_CAUSE_112}, {113, IDS_T_CAUSE_113}, {114, IDS_T_CAUSE_114}, {115, IDS_T_CAUSE_115},
    {127, IDS_T_CAUSE_127}, {0, IDS_NONE},          {0, IDS_RESERVED},
};
// Causes sent by the user towards the network have their own, shorter list. Cause 1, for example,
// has a name towards the user but reads as reserved in this direction.
const tCodeText kCausesToNetwork[] = {
    {50, IDS_T_NOT_USED}, {57, IDS_T_CAUSE_57}, {59, IDS_T_CAUSE_59},
    {62, IDS_T_CAUSE_62}, {0, IDS_NONE},        {0, IDS_RESERVED},
};
const tCodeText kNationalCoding[] = {{2, IDS_CODING_NATIONAL}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kTr6Locations[] = {
    {4, IDS_T_PUBLIC_NETWORK}, {5, IDS_T_PRIVATE_NETWORK}, {15, IDS_T_NO_ORIGIN}, {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kTr6AddressTypes[] = {
    {0, IDS_UNKNOWN}, {1, IDS_Q_TON_INTERNATIONAL}, {2, IDS_Q_TON_NATIONAL}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
const tCodeText kPlans[] = {{0, IDS_UNKNOWN}, {1, IDS_T_ISDN_PLAN}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kTr6BasicChannels[] = {
    {0, IDS_Q_NO_CHANNEL},  {1, IDS_Q_B1_CHANNEL}, {2, IDS_Q_B2_CHANNEL},
    {3, IDS_Q_ANY_CHANNEL}, {0, IDS_NONE},         {0, IDS_RESERVED},
};
// Used when the channel is given by number: code 1 only points to the channel number octet that
// follows, and code 2 has no row, so it reads as reserved.
const tCodeText kNumberedChannels[] = {
    {0, IDS_Q_NO_CHANNEL}, {1, IDS_T_SEE_CHANNEL_NUMBER}, {3, IDS_Q_ANY_CHANNEL}, {0, IDS_NONE},
    {0, IDS_RESERVED},
};
// Shared by the facilities element and the facility select element, so a row added here changes
// the text of both.
const tCodeText kFacilityCodes[] = {
    {1, IDS_T_FAC_1},   {2, IDS_T_FAC_2},   {3, IDS_T_FAC_3},   {14, IDS_T_FAC_14}, {15, IDS_T_FAC_15},
    {16, IDS_T_FAC_16}, {17, IDS_T_FAC_17}, {18, IDS_T_FAC_18}, {19, IDS_T_FAC_19}, {20, IDS_T_FAC_20},
    {21, IDS_T_FAC_21}, {23, IDS_T_FAC_23}, {26, IDS_T_FAC_26}, {27, IDS_T_FAC_27}, {29, IDS_T_FAC_29},
    {30, IDS_T_FAC_30}, {31, IDS_T_FAC_31}, {35, IDS_T_FAC_35}, {36, IDS_T_FAC_36}, {255, IDS_T_FAC_255},
    {0, IDS_NONE},      {0, IDS_RESERVED},
};
const tCodeText kServices[] = {
    {1, IDS_T_SERVICE_1},   {2, IDS_T_SERVICE_2},   {3, IDS_T_SERVICE_3},   {4, IDS_T_SERVICE_4},
    {5, IDS_T_SERVICE_5},   {7, IDS_T_SERVICE_7},   {8, IDS_T_SERVICE_8},   {9, IDS_T_SERVICE_9},
    {10, IDS_T_SERVICE_10}, {13, IDS_T_SERVICE_13}, {14, IDS_T_SERVICE_14}, {15, IDS_T_SERVICE_15},
    {16, IDS_T_SERVICE_16}, {0, IDS_NONE},          {0, IDS_RESERVED},
};
const tCodeText kPhones[] = {
    {1, IDS_T_PHONE_31}, {2, IDS_T_PHONE_ANALOGUE}, {3, IDS_T_PHONE_7}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
const tCodeText kAbServices[] = {
    {1, IDS_T_AB_FAX2}, {2, IDS_T_AB_FAX3}, {3, IDS_T_AB_MODEM},
    {4, IDS_T_AB_BTX},  {0, IDS_NONE},      {0, IDS_RESERVED},
};
// The codes of this table and the next are those of the additional information octet; the numbers
// in the text names follow another count. Code 12 here, for instance, selects IDS_T_UC_19.
const tCodeText kX21Services[] = {
    {4, IDS_T_UC_4}, {5, IDS_T_UC_5}, {6, IDS_T_UC_6}, {12, IDS_T_UC_19}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
const tCodeText kX25Services[] = {
    {1, IDS_T_UC_8},  {2, IDS_T_UC_9},     {3, IDS_T_UC_10}, {4, IDS_T_UC_11},
    {5, IDS_T_UC_13}, {6, IDS_T_X25_19_2}, {0, IDS_NONE},    {0, IDS_RESERVED},
};
const tCodeText kVideoServices[] = {
    {1, IDS_T_SOUND_31}, {2, IDS_T_SOUND_7}, {3, IDS_T_PICTURE}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
// For facilities whose additional information octet carries nothing: 0 reads as not relevant,
// another value as reserved.
const tCodeText kNotRelevant[] = {{0, IDS_T_NOT_RELEVANT}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kClosures[] = {
    {2, IDS_T_CLOSURE_2}, {3, IDS_T_CLOSURE_3}, {4, IDS_T_CLOSURE_4},
    {5, IDS_T_CLOSURE_5}, {0, IDS_NONE},        {0, IDS_RESERVED},
};
const tCodeText kAsyncModes[] = {{3, IDS_T_ASYNCHRONOUS}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kAsyncProtocols[] = {{3, IDS_T_V110}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// The coding does not rise with the size: 0 stands for 8 data bits and 1 for 7.
const tCodeText kTr6DataBits[] = {{0, IDS_Q_BITS_8}, {1, IDS_Q_BITS_7}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kTr6StopBits[] = {{0, IDS_Q_BITS_1}, {1, IDS_Q_BITS_2}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kTr6Parities[] = {
    {0, IDS_Q_PARITY_NONE}, {1, IDS_Q_PARITY_EVEN}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// Shared by both forms of the data transfer octet. The asynchronous form has three rate bits and
// reaches codes 0 to 7; the synchronous form has four and also reaches 8, 9 and 15.
const tCodeText kTr6Rates[] = {
    {0, IDS_T_RATE_1200},  {1, IDS_T_RATE_1200_75}, {2, IDS_T_RATE_75_1200},        {3, IDS_T_RATE_2400},
    {4, IDS_T_RATE_4800},  {5, IDS_T_RATE_9600},    {6, IDS_T_RATE_14400},          {7, IDS_T_RATE_19200},
    {8, IDS_T_RATE_48000}, {9, IDS_T_RATE_56000},   {15, IDS_T_INBAND_NEGOTIATION}, {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kSyncModes[] = {
    {5, IDS_T_SYNCHRONOUS}, {3, IDS_T_ASYNCHRONOUS}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kSyncProtocols[] = {{0, IDS_T_V110}, {1, IDS_T_V120}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kChargeKinds[] = {{1, IDS_T_SUMMED_CHARGING}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kActiveServices[] = {
    {1, IDS_T_ACTIVE_1},   {2, IDS_T_ACTIVE_2},   {3, IDS_T_ACTIVE_3}, {21, IDS_T_ACTIVE_21},
    {22, IDS_T_ACTIVE_22}, {23, IDS_T_ACTIVE_23}, {0, IDS_NONE},       {0, IDS_RESERVED},
};
const tCodeText kCalledStates[] = {
    {1, IDS_T_NO_INFORMATION}, {2, IDS_T_USER_CALLED}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kFlags[] = {{0, IDS_T_INDICATION}, {1, IDS_T_REQUEST}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kTr6Attributes[] = {
    {0, IDS_T_NO_SATELLITE}, {1, IDS_T_SATELLITE_1}, {2, IDS_T_SATELLITE_2},
    {3, IDS_T_SATELLITE_3},  {0, IDS_NONE},          {0, IDS_RESERVED},
};

// No text table is attached because the right one depends on the direction of the frame;
// Decode1tr6CauseIe looks the text up and passes it in.
const tFieldDesc kTr6CauseNumber = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_CAUSE_NUMBER, nullptr);
const tFieldDesc kCoding = QXD_IE_FIELD(0x60, 5, "%-3u  ", IDS_QL_CODING_STANDARD, kNationalCoding);
const tFieldDesc kTr6Location = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_LOCATION, kTr6Locations);
const tFieldDesc kTr6AddressType = QXD_IE_FIELD(0x70, 4, "%-3u  ", IDS_TL_ADDRESS_TYPE, kTr6AddressTypes);
const tFieldDesc kPlan = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_NUMBERING_PLAN, kPlans);
const tValDesc kCallIdentity = QXD_IE_OCTET(IDS_QL_CALL_IDENTITY, nullptr);
const tFieldDesc kNotUsedHigh = QXD_IE_FIELD(0xF0, 4, "%-3u  ", IDS_TL_NOT_USED, nullptr);
const tFieldDesc kNotUsedBit3 = QXD_IE_FIELD(0x04, 2, "%1u    ", IDS_TL_NOT_USED, nullptr);
const tValDesc kNotUsedOctet = QXD_IE_OCTET(IDS_TL_NOT_USED, nullptr);
const tValDesc kTr6ChannelNumber = QXD_IE_OCTET(IDS_QL_CHANNEL_NUMBER, nullptr);
const tValDesc kTr6FacilityCode = QXD_IE_OCTET(IDS_TL_FACILITY_CODE, kFacilityCodes);
// The service and additional information octets have no fixed table either. What a value means
// depends on the element or on the service before it, so the callers pass the text to OctetText.
const tValDesc kService = QXD_IE_OCTET(IDS_TL_SERVICE, nullptr);
const tValDesc kAdditional = QXD_IE_OCTET(IDS_TL_ADDITIONAL, nullptr);
// Written out in full instead of through QXD_IE_OCTET because it names a renderer, RenderChar; the
// values are positional and must keep the member order of tValDesc.
const tValDesc kEazInit = {"%-3u  ", IDS_TL_EAZ_INIT, nullptr, RenderChar, 1, 20, 18, 20, 18};
const tValDesc kEazCon = {"%-3u  ", IDS_TL_EAZ_CON, nullptr, RenderChar, 1, 20, 18, 20, 18};
const tValDesc kCugIndex = {"%-3u  ", IDS_TL_CUG_INDEX, nullptr, RenderChar, 1, 20, 18, 20, 18};
const tFieldDesc kAsyncMode = QXD_IE_FIELD(0xC0, 6, "%-3u  ", IDS_TL_TRANSFER_MODE, kAsyncModes);
// Describes a value and not a bit field: DataTransferOctet passes in the two top bits already
// shifted down, together with their text.
const tValDesc kTr6L1Protocol = {"%-3u  ", IDS_QL_L1_PROTOCOL, nullptr, nullptr, 1, 20, 18, 20, 18};
const tFieldDesc kTr6DataBitsField = QXD_IE_FIELD(0x20, 5, "%1u    ", IDS_QL_DATA_BITS, kTr6DataBits);
const tFieldDesc kTr6StopBitsField = QXD_IE_FIELD(0x10, 4, "%1u    ", IDS_QL_STOP_BITS, kTr6StopBits);
const tFieldDesc kTr6Parity = QXD_IE_FIELD(0x08, 3, "%1u    ", IDS_QL_PARITY, kTr6Parities);
const tFieldDesc kAsyncRate = QXD_IE_FIELD(0x07, 0, "%-3u  ", IDS_QL_USER_RATE, kTr6Rates);
const tFieldDesc kSyncMode = QXD_IE_FIELD(0xE0, 5, "%-3u  ", IDS_TL_TRANSFER_MODE, kSyncModes);
const tFieldDesc kSyncProtocol = QXD_IE_FIELD(0x10, 4, "%1u    ", IDS_QL_L1_PROTOCOL, kSyncProtocols);
const tFieldDesc kSyncRate = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_USER_RATE, kTr6Rates);
const tValDesc kChargeKind = QXD_IE_OCTET(IDS_TL_CHARGE_KIND, kChargeKinds);
const tValDesc kDateTime = {"%-3u  ", IDS_TL_DATE_TIME, nullptr, RenderChar, 1, 20, 18, 20, 18};
const tValDesc kCalledState = QXD_IE_OCTET(IDS_TL_STATE, kCalledStates);
const tFieldDesc kFlag = QXD_IE_FIELD(0x80, 7, "%1u    ", IDS_TL_FLAG, kFlags);
const tFieldDesc kAttribute = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_TL_ATTRIBUTES, kTr6Attributes);

constexpr BYTE kDataTransfer = 7;
constexpr BYTE kChangeOfServiceOneSided = 18;
constexpr BYTE kChangeOfServiceBilateral = 19;

// Service 0 stands for all services in the facility elements. The service indicator element does
// not come through here, so a 0 there gets the fallback text of kServices.
WORD ServiceText(BYTE service) {
    return service == 0 ? IDS_T_SERVICE_ALL : LookupText(kServices, service);
}

// The additional information of a service (other than data transfer).
WORD AdditionalInfoText(BYTE service, BYTE value) {
    // The value has a meaning of its own for services 1, 2, 3, 8 and 16. The group from 4 to 15
    // repeats the name of the service whatever the value is, and a service in neither group reads
    // as unknown coding.
    switch (service) {
    case 1:
        return LookupText(kPhones, value);
    case 2:
        return LookupText(kAbServices, value);
    case 3:
        return LookupText(kX21Services, value);
    case 8:
        return LookupText(kX25Services, value);
    case 16:
        return LookupText(kVideoServices, value);
    case 4:
    case 5:
    case 9:
    case 10:
    case 13:
    case 14:
    case 15:
        return LookupText(kServices, service);
    default:
        return IDS_CODING_UNKNOWN;
    }
}

// The additional information of the data transfer service: a range below
// 160, else the rate adaption bits.
int DataTransferOctet(DecodeContext& c, int indent) {
    const BYTE v = c.Octet();
    // Below 160 the octet is one plain number: 0 is the data transfer service itself, 1 to 63 and
    // 64 to 127 are two reserved ranges, and 128 to 159 is for private applications.
    if (v < 160) {
        const WORD text = v == 0    ? IDS_T_SERVICE_7
                          : v < 64  ? IDS_T_RESERVED_TELEKOM
                          : v < 128 ? IDS_T_RESERVED_ZVEI
                                    : IDS_T_PRIVATE_APPLICATIONS;
        return OctetText(c, kAdditional, indent, text);
    }
    QXD_TRY(LabelLine(c, DCAT_IE_HEX, indent, IDS_TL_ADDITIONAL));
    // Both top bits set means asynchronous. 0xC5 gives mode 3, protocol 3 (V.110), 8 data bits, 1
    // stop bit, no parity and rate code 5, which is 9600. Mode and protocol are read from the same
    // two bits and shown on two lines.
    if (v >= 192) {
        QXD_TRY(DecodeField(c, kAsyncMode, indent));
        QXD_TRY(ValueLine(c, kTr6L1Protocol, v >> 6, indent, LookupText(kAsyncProtocols, v >> 6)));
        for (const tFieldDesc* f : {&kTr6DataBitsField, &kTr6StopBitsField, &kTr6Parity, &kAsyncRate})
            QXD_TRY(DecodeField(c, *f, indent));
        return c.Status();
    }
    // What is left is 160 to 191, where the top three bits are 5, synchronous. 0xA5 gives mode 5,
    // protocol 0 (V.110) and rate code 5, which is 9600.
    QXD_TRY(DecodeField(c, kSyncMode, indent));
    QXD_TRY(DecodeField(c, kSyncProtocol, indent));
    return DecodeField(c, kSyncRate, indent);
}

// The service must be the one read from the octet before, since it decides how this one is split.
// The cursor stays on the octet, and the caller moves on or finishes the element.
int AdditionalOctet(DecodeContext& c, BYTE service, int indent) {
    if (service == kDataTransfer) return DataTransferOctet(c, indent);
    return OctetText(c, kAdditional, indent, AdditionalInfoText(service, c.Octet()));
}

// The parameters of a facility code from the cursor on.
int FacilityParameters(DecodeContext& c, BYTE code, int indent) {
    switch (code) {
    case 1:
        return PlainOctets(c, IDS_TL_CLOSURE, kClosures, -1, indent);
    case 2:
    case 3:
        // These parameters have the layout of an address element, so its decoder runs on the rest
        // of this element, from the present cursor to the same end.
        return Decode1tr6AddressIe(&c, indent);
    case 15:
        QXD_TRY(DecodeOctet(c, kTr6ChannelNumber, indent));
        return FinishIe(c);
    case kChangeOfServiceOneSided:
    case kChangeOfServiceBilateral:
        QXD_TRY(DecodeOctet(c, kEazInit, indent));
        QXD_IE_NEXT(c);
        QXD_TRY(DecodeOctet(c, kEazCon, indent));
        return FinishIe(c);
    case 21: {
        // The start is kept because the cursor moves on: the two index octets are decoded one by
        // one, and then the range from the first of them to the element's end is shown once more
        // as quoted text.
        const DWORD from = c.cur;
        QXD_TRY(DecodeOctet(c, kCugIndex, indent));
        QXD_IE_NEXT(c);
        QXD_TRY(DecodeOctet(c, kCugIndex, indent));
        QXD_TRY(EmitQuotedRange(c, 18, from, IeEnd(c), 1, indent));
        return FinishIe(c);
    }
    default:
        return c.Status();
    }
}

} // namespace

// An empty cause element is valid and stands for cause 16, so it gets a line of its own unless the
// run only parses. The text of the cause octet comes from the table for the frame's direction; a
// second octet with coding and location is optional.
int Decode1tr6CauseIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.ParseOnly() ? DECODE_OK : TextLine(c, indent, IDS_Q_CAUSE_16);
    // The top bit is the extension bit and no part of the cause: 0x90 is cause 16.
    const BYTE cause = c.Octet() & 0x7F;
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(FieldText(c, kTr6CauseNumber, indent,
                      LookupText(c.userToNet ? kCausesToNetwork : kCausesToUser, cause)));
    if (!MoreInIe(c)) return FinishIe(c);
    // The fields of one octet are decoded without moving the cursor, so the step to the next octet
    // has to be made here. An octet of 0xC4 then gives coding 2 (national) and location 4 (public
    // network).
    ++c.cur;
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kCoding, indent));
    QXD_TRY(DecodeField(c, SpareField(0x10), indent));
    QXD_TRY(DecodeField(c, kTr6Location, indent));
    return FinishIe(c);
}

// The first octet holds type and plan: 0xA1 gives address type 2 (national) and plan 1 (ISDN). The
// cursor then moves on without a check, so DecodeNumberDigits can be entered at the element's end
// when no digits follow.
int Decode1tr6AddressIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kTr6AddressType, indent));
    QXD_TRY(DecodeField(c, kPlan, indent));
    ++c.cur;
    return DecodeNumberDigits(c, indent);
}

int Decode1tr6CallIdentityIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeOctet(c, kCallIdentity, indent));
    return FinishIe(c);
}

int Decode1tr6ChannelIdIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    const BYTE o = c.Octet();
    // The high nibble selects the meaning of the two lowest bits. 0x89 has nibble 8 and channel 1,
    // the B1 channel; 0xA9 has nibble 10, where 1 refers to the channel number octet. Other
    // nibbles read as reserved.
    const BYTE kind = o >> 4;
    QXD_TRY(DecodeField(c, kNotUsedHigh, indent));
    QXD_TRY(DecodeField(c, kPreferredExclusive, indent));
    QXD_TRY(DecodeField(c, kNotUsedBit3, indent));
    const WORD text = kind == 8    ? LookupText(kTr6BasicChannels, o & 0x03)
                      : kind == 10 ? LookupText(kNumberedChannels, o & 0x03)
                                   : IDS_RESERVED;
    QXD_TRY(FieldText(c, kChannelSelect, indent, text));
    // The selection octet may stand alone. If more follows, the octet behind it is shown as not
    // used, and the one after that is the channel number.
    if (!MoreInIe(c)) return FinishIe(c);
    ++c.cur;
    QXD_TRY(DecodeOctet(c, kNotUsedOctet, indent));
    QXD_IE_NEXT(c);
    QXD_TRY(DecodeOctet(c, kTr6ChannelNumber, indent));
    return FinishIe(c);
}

// The octets come in a fixed order: one not used, facility code, service, additional information,
// then parameters that depend on the code. Code and service are kept in locals because later
// octets are read in their light, when the cursor has already passed them.
int Decode1tr6FacilitiesIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeOctet(c, kNotUsedOctet, indent));
    QXD_IE_NEXT(c);
    const BYTE code = c.Octet();
    QXD_TRY(DecodeOctet(c, kTr6FacilityCode, indent));
    QXD_IE_NEXT(c);
    const BYTE service = c.Octet();
    QXD_TRY(OctetText(c, kService, indent, ServiceText(service)));
    QXD_IE_NEXT(c);
    // The two change of service facilities are the ones whose additional information is
    // interpreted by service; for other codes the octet is expected to be 0.
    if (code == kChangeOfServiceOneSided || code == kChangeOfServiceBilateral)
        QXD_TRY(AdditionalOctet(c, service, indent));
    else
        QXD_TRY(OctetText(c, kAdditional, indent, LookupText(kNotRelevant, c.Octet())));
    if (!MoreInIe(c)) return FinishIe(c);
    ++c.cur;
    return FacilityParameters(c, code, indent);
}

int Decode1tr6ServiceIndicatorIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    const BYTE service = c.Octet();
    QXD_TRY(OctetText(c, kService, indent, LookupText(kServices, service)));
    QXD_IE_NEXT(c);
    QXD_TRY(AdditionalOctet(c, service, indent));
    return FinishIe(c);
}

int Decode1tr6ChargingIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeOctet(c, kChargeKind, indent));
    // The cursor may now be at the element's end, when a charge kind comes without digits;
    // CharacterOctets is called all the same.
    ++c.cur;
    return CharacterOctets(c, IDS_TL_CHARGE_DIGIT, false, 1, indent);
}

// Works in two passes: first a line for each octet, then the same octets together as one quoted
// text, so that the date can be read in one piece. An empty element writes neither.
int Decode1tr6DateTimeIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    const DWORD from = c.cur;
    for (; !IeEmpty(c); ++c.cur)
        QXD_TRY(DecodeOctet(c, kDateTime, indent));
    // The cursor not having moved means that there were no octets to quote; a run that only parses
    // stops here too, before text is written.
    if (c.cur == from || c.ParseOnly()) return c.Status();
    QXD_TRY(EmitQuotedText(c, DCAT_IE, c.frame + from, c.cur - from, ValueColumn(c, indent)));
    return EndLine(c, DCAT_IE);
}

int Decode1tr6FacilitySelectIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeOctet(c, kTr6FacilityCode, indent));
    QXD_IE_NEXT(c);
    QXD_TRY(OctetText(c, kService, indent, ServiceText(c.Octet())));
    return FinishIe(c);
}

int Decode1tr6FacilityStateIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    // Here an empty element carries information, namely that no facility is active, so it gets a
    // line unless the run only parses.
    if (IeEmpty(c)) return c.ParseOnly() ? DECODE_OK : TextLine(c, indent, IDS_T_NO_FACILITY_ACTIVE);
    return PlainOctets(c, IDS_TL_ACTIVE_SERVICE, kActiveServices, -1, indent);
}

int Decode1tr6CalledStateIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeOctet(c, kCalledState, indent));
    return FinishIe(c);
}

// Each octet is a complete entry, a flag in the top bit and a 7-bit attribute: 0x81 is a request
// (1) with attribute 1. The loop advances the cursor itself and ends at the element's end, so an
// empty element writes nothing.
int Decode1tr6TransmissionAttributesIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    for (; !IeEmpty(c); ++c.cur) {
        QXD_TRY(DecodeField(c, kFlag, indent));
        QXD_TRY(DecodeField(c, kAttribute, indent));
    }
    return c.Status();
}

int Decode1tr6UserUserIe(DecodeContext* cp, int indent) {
    return UserInformationOctets(*cp, false, indent);
}

} // namespace qxdec
