// High layer compatibility, user-user, escape for extension, segmented
// message and charge advice.
#include "ie_fields.h"
#include "strings_core.h"
#include "strings_ie.h"
#include "strings_l3.h"

namespace qxdec {
namespace {

// Decodes five elements whose later octets depend on earlier ones: a coding standard, a protocol
// discriminator, a message type or an extension bit decides which list or layout applies next.
// Deciding octets are copied to locals before the cursor moves on, and meanings that a single list
// cannot give are computed and passed to FieldText or OctetText. The segmented message decoder
// also writes to the LayerState, where it records the segment's position in the frame and can
// extend the element's end to the end of the frame.
const tCodeText kInterpretations[] = {{4, IDS_Q_INTERPRETATION_FIRST}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kPresentationMethods[] = {{1, IDS_Q_PROFILE}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// Used for octet 4 when the coding standard is CCITT. Characteristics 96 to 98 also select the
// video list for octet 4a.
const tCodeText kHighLayers[] = {
    {1, IDS_Q_HLC_TELEPHONY},
    {4, IDS_Q_HLC_FAX_G23},
    {33, IDS_Q_HLC_FAX_G4},
    {36, IDS_Q_HLC_36},
    {40, IDS_Q_HLC_40},
    {49, IDS_Q_HLC_49},
    {50, IDS_Q_HLC_50},
    {51, IDS_Q_HLC_51},
    {53, IDS_Q_HLC_53},
    {56, IDS_Q_HLC_56},
    {65, IDS_Q_HLC_65},
    {66, IDS_Q_HLC_66},
    {94, IDS_Q_HLC_94},
    {95, IDS_Q_HLC_95},
    {96, IDS_Q_HLC_96},
    {97, IDS_Q_HLC_97},
    {98, IDS_Q_HLC_98},
    {99, IDS_Q_HLC_VIDEO_RESERVED},
    {100, IDS_Q_HLC_VIDEO_RESERVED},
    {101, IDS_Q_HLC_VIDEO_RESERVED},
    {102, IDS_Q_HLC_VIDEO_RESERVED},
    {103, IDS_Q_HLC_VIDEO_RESERVED},
    {104, IDS_Q_HLC_104},
    {107, IDS_Q_HLC_VIDEO_RESERVED},
    {108, IDS_Q_HLC_VIDEO_RESERVED},
    {109, IDS_Q_HLC_VIDEO_RESERVED},
    {110, IDS_Q_HLC_VIDEO_RESERVED},
    {111, IDS_Q_HLC_VIDEO_RESERVED},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
// Replaces kHighLayers when the coding standard is national.
const tCodeText kNationalHighLayers[] = {{65, IDS_Q_HLC_EUROFILE}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// Octet 4a after a characteristic of the video services.
const tCodeText kVideoCharacteristics[] = {
    {1, IDS_Q_EHLC_1}, {2, IDS_Q_EHLC_2}, {33, IDS_Q_EHLC_33}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
// Octet 4a after any other characteristic (maintenance, management).
const tCodeText kBasicHighLayers[] = {
    {1, IDS_Q_HLC_TELEPHONY},
    {4, IDS_Q_HLC_FAX_G23},
    {33, IDS_Q_HLC_FAX_G4},
    {36, IDS_Q_HLC_36},
    {40, IDS_Q_HLC_40},
    {49, IDS_Q_HLC_49},
    {50, IDS_Q_HLC_50},
    {51, IDS_Q_HLC_51},
    {53, IDS_Q_HLC_53},
    {56, IDS_Q_HLC_56},
    {65, IDS_Q_HLC_65},
    {97, IDS_Q_HLC_97},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
// Lists only the values outside the ranges that UserProtocolText handles first; others, such as 5,
// get the reserved text.
const tCodeText kUserProtocols[] = {
    {0, IDS_Q_UU_USER_SPECIFIC}, {1, IDS_Q_UU_OSI},  {2, IDS_Q_UU_X244}, {3, IDS_Q_UU_SYSTEM_MANAGEMENT},
    {4, IDS_Q_IA5_CHARACTERS},   {7, IDS_Q_UU_V120}, {8, IDS_Q_UU_Q931}, {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kFirstSegment[] = {
    {0, IDS_Q_SUBSEQUENT_SEGMENT}, {1, IDS_Q_FIRST_SEGMENT}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// Only the national coding has an entry, so the other three codings are shown as reserved.
const tCodeText kChargeCodings[] = {{2, IDS_CODING_NATIONAL}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kChargingTypes[] = {
    {0, IDS_Q_FREE_OF_CHARGE},   {1, IDS_Q_CHARGE_DURATION}, {2, IDS_Q_CHARGE_ANSWER},
    {3, IDS_Q_CHARGE_INCREMENT}, {4, IDS_Q_TOTAL_CHARGE},    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kChargingPeriods[] = {
    {8, IDS_Q_PERIOD_100MS}, {9, IDS_Q_PERIOD_1S}, {10, IDS_Q_PERIOD_10S},
    {11, IDS_Q_PERIOD_1MIN}, {0, IDS_NONE},        {0, IDS_RESERVED},
};
// An empty list: each value falls through to the entry after IDS_NONE, so the number is always
// followed by "in seconds".
const tCodeText kSeconds[] = {{0, IDS_NONE}, {0, IDS_Q_IN_SECONDS}};

const tFieldDesc kInterpretation = QXD_IE_FIELD(0x1C, 2, "%-3u  ", IDS_QL_INTERPRETATION, kInterpretations);
const tFieldDesc kPresentationMethod =
    QXD_IE_FIELD(0x03, 0, "%-3u  ", IDS_QL_PRESENTATION_METHOD, kPresentationMethods);
// No list, because the meaning depends on the coding standard and presentation method in octet 3.
const tFieldDesc kHighLayer = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_HIGH_LAYER, nullptr);
const tFieldDesc kExtHighLayer = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_EXT_HIGH_LAYER, nullptr);
const tValDesc kUserProtocol = QXD_IE_OCTET(IDS_QL_USER_PROTOCOL, nullptr);
const tFieldDesc kEscapeIdentifier = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_ESCAPE_IDENTIFIER, nullptr);
const tFieldDesc kFirstSegmentField = QXD_IE_FIELD(0x80, 7, "%1u    ", IDS_QL_FIRST_SEGMENT, kFirstSegment);
const tFieldDesc kRemaining = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_SEGMENTS_REMAINING, nullptr);
const tFieldDesc kSegmentedType = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_SEGMENTED_TYPE, nullptr);
const tValDesc kSegmentedNationalType = QXD_IE_OCTET(IDS_QL_SEGMENTED_NATIONAL_TYPE, nullptr);
const tFieldDesc kChargeCoding = QXD_IE_FIELD(0x60, 5, "%-3u  ", IDS_QL_CODING_STANDARD, kChargeCodings);
const tFieldDesc kChargingType = QXD_IE_FIELD(0x07, 0, "%-3u  ", IDS_QL_CHARGING_TYPE, kChargingTypes);
const tFieldDesc kChargingPeriod = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_CHARGING_PERIOD, kChargingPeriods);
// Same bits and label as kChargingPeriod, but the number is itself a count of seconds instead of a
// period code.
const tFieldDesc kChargingSeconds = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_CHARGING_PERIOD, kSeconds);
const tFieldDesc kMultiplier = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_PERIOD_MULTIPLIER, nullptr);
// Wider number format than the octet fields, since the value can span several octets.
const tValDesc kChargingUnits = {"%-5u", IDS_QL_CHARGING_UNITS, nullptr, nullptr, 1, 20, 18, 20, 18};

constexpr BYTE kSegmentMessage = 0x60;
constexpr BYTE kUserProtocolIa5 = 4;
constexpr DWORD kMaxChargingUnitOctets = 3;

// The ranges are tested before the list: 20 and 80 give another layer 3 protocol, 65 national use
// and 75 ETSI. What remains, 0 to 15 and 255, is looked up.
WORD UserProtocolText(BYTE pd) {
    if ((pd >= 16 && pd <= 63) || (pd >= 80 && pd <= 254)) return IDS_Q_UU_OTHER_L3;
    if (pd >= 64 && pd <= 71) return IDS_Q_NATIONAL_USE;
    if (pd >= 72 && pd <= 79) return IDS_Q_UU_ETSI;
    return LookupText(kUserProtocols, pd);
}

} // namespace

int DecodeHighLayerCompatibilityIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    const BYTE o3 = c.Octet();
    // In 0x91 the coding is 0, the interpretation (0x91 & 0x1C) >> 2 is 4, and the presentation
    // method is 1, so `profile` is true. An octet 4 of 0x81 then shows characteristic 1,
    // telephony.
    const BYTE coding = (o3 >> 5) & 0x03;
    const bool profile = (o3 & 0x03) == 1;
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kCodingStandard, indent));
    QXD_TRY(DecodeField(c, kInterpretation, indent));
    QXD_TRY(DecodeField(c, kPresentationMethod, indent));
    QXD_IE_NEXT(c);
    const BYTE o4 = c.Octet();
    const BYTE characteristic = o4 & 0x7F;
    // Stays without a meaning when the method is not a profile or the coding is neither CCITT nor
    // national; the number is still shown.
    WORD text = IDS_NONE;
    if (profile && coding == 0) text = LookupText(kHighLayers, characteristic);
    if (profile && coding == 2) text = LookupText(kNationalHighLayers, characteristic);
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(FieldText(c, kHighLayer, indent, text));
    // A clear bit 8 announces octet 4a, which must then be present.
    if (!(o4 & 0x80)) {
        QXD_IE_NEXT(c);
        const BYTE extended = c.Octet() & 0x7F;
        text = IDS_NONE;
        // Octet 4a gets a meaning for CCITT coding only. The list depends on octet 4: after
        // characteristic 96 the value 2 is found in the video list, while after 94 it is looked up
        // in the basic list and shown as reserved.
        if (profile && coding == 0)
            text = LookupText(characteristic >= 96 && characteristic <= 98 ? kVideoCharacteristics
                                                                           : kBasicHighLayers,
                              extended);
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        QXD_TRY(FieldText(c, kExtHighLayer, indent, text));
    }
    // The cursor is on octet 4 or 4a here, so one step passes the last decoded octet in both
    // cases.
    return FinishIe(c);
}

int DecodeUserUserIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    // Decides both the meaning text and how the user octets are rendered.
    const BYTE pd = c.Octet();
    QXD_TRY(OctetText(c, kUserProtocol, indent, UserProtocolText(pd)));
    ++c.cur;
    return UserInformationOctets(c, pd == kUserProtocolIa5, indent);
}

int DecodeEscapeIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kEscapeIdentifier, indent));
    ++c.cur;
    // The -1 leaves out the quoted text, so the contents appear only as octet lines.
    return PlainOctets(c, IDS_QL_ESCAPE_CONTENTS, nullptr, -1, indent);
}

// First-segment flag, segments remaining and the type of the segmented
// message; in a SEGMENT message the record is marked as a segment, and the
// octets after the element are its share of the message.
int DecodeSegmentedMessageIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    LayerState& ls = c.ls;
    if (IeEmpty(c)) return c.Status();
    // Saved because the cursor moves before the flag and count are recorded: 0x83 means first
    // segment with 3 remaining, 0x02 a later one with 2 remaining.
    const BYTE o1 = c.Octet();
    QXD_TRY(DecodeField(c, kFirstSegmentField, indent));
    QXD_TRY(DecodeField(c, kRemaining, indent));
    QXD_IE_NEXT(c);
    const BYTE type = c.Octet() & 0x7F;
    BYTE national = 0;
    QXD_TRY(DecodeField(c, kReservedBit8, indent));
    QXD_TRY(FieldText(c, kSegmentedType, indent, LookupText(MessageNames(c), type)));
    // Type 0 is an escape: the real message type is in the next octet and is looked up in the
    // national names.
    if (type == 0) {
        QXD_IE_NEXT(c);
        national = c.Octet();
        QXD_TRY(OctetText(c, kSegmentedNationalType, indent, LookupText(NationalMessageNames(c), national)));
    }
    // Taken before ls.ieEnd is changed further down; after that, IeEnd would return the end of the
    // frame.
    const DWORD elementEnd = IeEnd(c);
    // Recorded before any payload is rendered. With the element ending at 20 and the frame at 100,
    // the offset is 20 and the length 80.
    if (ls.messageType == kSegmentMessage) {
        ls.isSegment = true;
        ls.firstSegment = (o1 & 0x80) != 0;
        ls.segmentsRemaining = o1 & 0x7F;
        ls.segmentedType = type;
        ls.segmentedNationalType = national;
        ls.segmentDataOffset = elementEnd;
        ls.segmentDataLength = c.end - elementEnd;
    }
    // If the element holds octets beyond those decoded, the cursor stops just before them and the
    // element's end stays as it was.
    if (MoreInIe(c)) return FinishIe(c);
    // The rest of the frame is the segment's payload.
    c.cur = elementEnd;
    // Skipped when the element ends the frame, so no label without data appears.
    if (c.cur < c.end) QXD_TRY(EmitUndecoded(c, IDS_Q_SEGMENT_DATA, IDS_NONE, 8, 20, 18, 0, c.end - c.cur));
    // The element's end moves along with the cursor, so the payload counts as part of this element
    // and the cursor does not lie beyond ieEnd.
    ls.ieEnd = c.end;
    c.cur = c.end;
    return c.Status();
}

int DecodeChargeAdviceIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    // Bit 8 is tested after the fields are shown: 0xC3 has coding 2, spare bits 0 and charging
    // type 3, with no period octets, while 0x43 requires them.
    const BYTE o3 = c.Octet();
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kChargeCoding, indent));
    QXD_TRY(DecodeField(c, SpareField(0x18), indent));
    QXD_TRY(DecodeField(c, kChargingType, indent));
    if (!(o3 & 0x80)) {
        QXD_IE_NEXT(c);
        // Bit 8 of this octet selects the layout. Clear, it holds a period code and a multiplier
        // octet must follow: 0x09 0x85 is 1 second times 5. Set, it stands alone and holds
        // seconds: 0x8A is 10 seconds.
        if (!(c.Octet() & 0x80)) {
            QXD_TRY(DecodeField(c, kExtOptional, indent));
            QXD_TRY(DecodeField(c, kChargingPeriod, indent));
            QXD_IE_NEXT(c);
            QXD_TRY(DecodeField(c, kExtFinal, indent));
            QXD_TRY(DecodeField(c, kMultiplier, indent));
        } else {
            QXD_TRY(DecodeField(c, kExtFinal, indent));
            QXD_TRY(DecodeField(c, kChargingSeconds, indent));
        }
    }
    // At most three octets of charging units, least significant first.
    if (!MoreInIe(c)) return FinishIe(c);
    // The units are optional, and the check above guarantees at least one octet, so the count
    // below cannot be 0 or wrap around.
    ++c.cur;
    DWORD count = IeEnd(c) - c.cur;
    // Octets beyond the third are left unread: with five left, three are decoded and the cursor
    // stops before the other two.
    if (count > kMaxChargingUnitOctets) count = kMaxChargingUnitOctets;
    // With 0x2C 0x01 the number is 0x2C + 0x01 * 256 = 300 units.
    QXD_TRY(DecodeNumberLE(c, kChargingUnits, indent, static_cast<int>(count)));
    // The cursor moves by the capped count, to just past the last octet that went into the number.
    c.cur += count;
    return c.Status();
}

} // namespace qxdec
