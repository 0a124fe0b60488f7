// Building blocks of the information element decoders: the fields that
// many elements share, descriptor shorthands, and the cursor rules inside
// an element.
//
// A content decoder starts on the first content octet with the element's
// end in ls.ieEnd. It decodes the octet under the cursor; an octet that the
// coding requires is reached with AdvanceInIe (which reports an element
// that ends too early), an optional one only while the element lasts. It
// returns 0 when it is done, also when the element ended early, and leaves
// the cursor just past the last octet it decoded; only a full output buffer
// (4) is passed on.
#pragma once

#include "decoders.h"
#include "strings_ie.h"

#include <initializer_list>

namespace qxdec {

// Field of an element: raw columns with the layer-3 bits, label and meaning
// with DCAT_IE, the value with the layer-3 bits.
#define QXD_IE_FIELD(mask, shift, format, label, values)                                                     \
    tFieldDesc {                                                                                             \
        mask, shift, {                                                                                       \
            format, label, values, nullptr, 1, 20, 18, 20, 18                                                \
        }                                                                                                    \
    }
// A coding detail (extension and spare bits): label and meaning only with
// DCAT_IE_HEX.
#define QXD_IE_DETAIL(mask, shift, format, label, values)                                                    \
    tFieldDesc {                                                                                             \
        mask, shift, {                                                                                       \
            format, label, values, nullptr, 1, 20, 19, 20, 19                                                \
        }                                                                                                    \
    }
// A whole octet.
#define QXD_IE_OCTET(label, values)                                                                          \
    tValDesc {                                                                                               \
        "%-3u  ", label, values, nullptr, 1, 20, 18, 20, 18                                                  \
    }

// ---- Shared fields ----
extern const tFieldDesc kExtOptional; // bit 8: the octet may be the last or be extended
extern const tFieldDesc kExtFinal;    // bit 8: the octet must be the last of its group
extern const tFieldDesc kExtExtended; // bit 8: the octet must be extended
extern const tFieldDesc kCodingStandard;
extern const tFieldDesc kLocation;
extern const tFieldDesc kTypeOfNumber;
extern const tFieldDesc kNumberingPlan;
extern const tFieldDesc kPresentation;
extern const tFieldDesc kScreening;
extern const tFieldDesc kPreferredExclusive;
extern const tFieldDesc kNetworkIdType;
extern const tFieldDesc kNetworkIdPlan;
extern const tCodeText kCodingStandards[];
extern const tCodeText kCauseTexts[];
extern const tCodeText kChannelTypes[];
// "Reserved  " on bit 8: 0 shows nothing, 1 "<- Wert nicht erlaubt!"
// (shown with the layer-3 bits only).
extern const tFieldDesc kReservedBit8;
// The channel selection of a channel identification (bits 2-1).
inline constexpr tFieldDesc kChannelSelect = QXD_IE_FIELD(0x03, 0, "%-3u  ", IDS_QL_CHANNEL_SELECT, nullptr);

// "Spare" on the given bits: 0 "Constant", anything else not allowed.
tFieldDesc SpareField(BYTE mask);
// The field with another value list (null: no meaning text).
tFieldDesc WithTexts(tFieldDesc f, const tCodeText* values);

// ---- The element's extent ----
inline DWORD IeEnd(const DecodeContext& c) {
    return c.ls.ieEnd < c.end ? c.ls.ieEnd : c.end;
}
// True when the element holds an octet after the current one.
inline bool MoreInIe(const DecodeContext& c) {
    return c.cur + 1 < IeEnd(c);
}
inline bool IeEmpty(const DecodeContext& c) {
    return c.cur >= IeEnd(c);
}
// Steps past the octet just decoded; the decoder is done.
inline int FinishIe(DecodeContext& c) {
    ++c.cur;
    return c.Status();
}

// Moves to an octet that the coding requires; ends the decoder (0 or 4)
// when the element has none.
#define QXD_IE_NEXT(c)                                                                                       \
    do {                                                                                                     \
        if (AdvanceInIe(c, 1)) return (c).Status();                                                          \
    } while (0)
// Moves to an optional octet; ends the decoder when the element has none.
#define QXD_IE_NEXT_OPTIONAL(c)                                                                              \
    do {                                                                                                     \
        if (!MoreInIe(c)) return FinishIe(c);                                                                \
        ++(c).cur;                                                                                           \
    } while (0)

// ---- Rendering helpers ----
// The field, followed by the given meaning text (IDS_NONE: none) instead of
// a value list.
int FieldText(DecodeContext& c, tFieldDesc f, int indent, WORD text);
// The whole octet with the given meaning text (IDS_NONE: none).
int OctetText(DecodeContext& c, tValDesc d, int indent, WORD text);
// The field's value on a line of its own without raw columns, its label in
// the label column (a second reading of bits already shown).
int ValueLine(DecodeContext& c, const tValDesc& d, DWORD value, int indent, WORD text);
// Columns of the field lines of a decoder called with `indent`.
inline int ValueColumn(const DecodeContext& c, int indent) {
    return c.labelColumn + indent + c.valueOffset + 1;
}
// A label alone on its line, in the label column.
int LabelLine(DecodeContext& c, DWORD cat, int indent, WORD label);
// A text on a line of its own at the value column (category DCAT_IE).
int TextLine(DecodeContext& c, int indent, WORD text);
// The quoted text of the element's octets from `from` to the cursor: mode 1
// replaces octets outside 32..127, mode 0 only those below 32.
int QuotedSince(DecodeContext& c, DWORD from, int mode, int indent);

// Octet 3 of an element whose coding standard is not CCITT: everything
// after it is shown undecoded under "Unknown coding standard:".
int UnknownCodingStandard(DecodeContext& c);

// Every octet from the cursor to the element's end as a character: with a
// spare line for bit 8 and the character on bits 7-1 (spare7), or the whole
// octet; then their quoted text.
int CharacterOctets(DecodeContext& c, WORD label, bool spare7, int mode, int indent);
// Every octet from the cursor to the element's end as a plain octet; with
// quote >= 0 their quoted text follows in that mode.
int PlainOctets(DecodeContext& c, WORD label, const tCodeText* values, int quote, int indent);

// User information octets to the element's end: IA5 characters in quotes,
// otherwise with the names of control characters; then their quoted text.
int UserInformationOctets(DecodeContext& c, bool ia5, int indent);

// The protocol's message names (Segmented message, cause diagnostics).
const tCodeText* MessageNames(const DecodeContext& c);
const tCodeText* NationalMessageNames(const DecodeContext& c);
bool IsCornet(const DecodeContext& c);

// ---- Element decoders (the content decoders of the protocol tables) ----
int DecodeBearerCapabilityIe(DecodeContext* c, int indent);
int DecodeLowLayerCompatibilityIe(DecodeContext* c, int indent);
int DecodeCauseIe(DecodeContext* c, int indent);
int DecodeCallStateIe(DecodeContext* c, int indent);
int DecodeChannelIdIe(DecodeContext* c, int indent);
int DecodeProgressIe(DecodeContext* c, int indent);
int DecodeNetworkFacilitiesIe(DecodeContext* c, int indent);
int DecodeNotificationIe(DecodeContext* c, int indent);
int DecodeOctetListIe(DecodeContext* c, int indent);
int DecodeDisplayIe(DecodeContext* c, int indent);
int DecodeKeypadIe(DecodeContext* c, int indent);
int DecodeDateTimeIe(DecodeContext* c, int indent);
int DecodeSignalIe(DecodeContext* c, int indent);
int DecodeSwitchhookIe(DecodeContext* c, int indent);
int DecodeFeatureActivationIe(DecodeContext* c, int indent);
int DecodeFeatureIndicationIe(DecodeContext* c, int indent);
int DecodeCallingNumberIe(DecodeContext* c, int indent);
int DecodeCalledNumberIe(DecodeContext* c, int indent);
int DecodeRedirectingNumberIe(DecodeContext* c, int indent);
int DecodeRedirectionNumberIe(DecodeContext* c, int indent);
int DecodeSubaddressIe(DecodeContext* c, int indent);
int DecodeTransitNetworkIe(DecodeContext* c, int indent);
int DecodeRestartIndicatorIe(DecodeContext* c, int indent);
int DecodeHighLayerCompatibilityIe(DecodeContext* c, int indent);
int DecodeUserUserIe(DecodeContext* c, int indent);
int DecodeEscapeIe(DecodeContext* c, int indent);
int DecodeSegmentedMessageIe(DecodeContext* c, int indent);
int DecodeChargeAdviceIe(DecodeContext* c, int indent);

int Decode1tr6CauseIe(DecodeContext* c, int indent);
int Decode1tr6AddressIe(DecodeContext* c, int indent);
int Decode1tr6CallIdentityIe(DecodeContext* c, int indent);
int Decode1tr6ChannelIdIe(DecodeContext* c, int indent);
int Decode1tr6FacilitiesIe(DecodeContext* c, int indent);
int Decode1tr6UserUserIe(DecodeContext* c, int indent);
int Decode1tr6ServiceIndicatorIe(DecodeContext* c, int indent);
int Decode1tr6ChargingIe(DecodeContext* c, int indent);
int Decode1tr6DateTimeIe(DecodeContext* c, int indent);
int Decode1tr6FacilitySelectIe(DecodeContext* c, int indent);
int Decode1tr6FacilityStateIe(DecodeContext* c, int indent);
int Decode1tr6CalledStateIe(DecodeContext* c, int indent);
int Decode1tr6TransmissionAttributesIe(DecodeContext* c, int indent);

// Pieces shared between elements.
// The number digits from the cursor to the element's end.
int DecodeNumberDigits(DecodeContext& c, int indent);
// A bearer-capability field named by a cause diagnostic's attribute number
// ('1' to '9'), read from the current octet.
int DecodeBearerAttribute(DecodeContext& c, BYTE attribute, int indent);

} // namespace qxdec
