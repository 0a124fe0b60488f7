// The Cause element: location, recommendation, cause class and number, and
// the diagnostics chosen by the cause number (conditions, a whole element,
// lists of element identifiers, bearer attributes, message types, timers).
#include "ie_fields.h"
#include "shared_codes.h"
#include "strings_core.h"
#include "strings_ie.h"
#include "strings_l2.h"
#include "strings_l3.h"

namespace qxdec {
namespace {

// Decodes a cause element and the diagnostics attached to it. The entry function at the end reads
// location, optional recommendation and cause number, then hands the remaining octets to a switch
// on that number. Diagnostics may themselves contain elements or identifiers, so the helpers look
// these up in the protocol tables of the layer state and can call other element decoders. While
// doing so they temporarily change the codesets or the element end in that shared state, and must
// put the old values back before returning, on errors too.
const tCodeText kRecommendations[] = {
    {0, IDS_Q_REC_Q931}, {3, IDS_Q_REC_X21}, {4, IDS_Q_REC_X25},
    {5, IDS_Q_REC_PLMN}, {0, IDS_NONE},      {0, IDS_RESERVED},
};
// Indexed by the top three bits of the seven-bit cause. Classes 0 and 1 share a text, so causes 1
// and 16 are both shown as normal.
const tCodeText kCauseClasses[] = {
    {0, IDS_Q_CLASS_NORMAL},
    {1, IDS_Q_CLASS_NORMAL},
    {2, IDS_Q_CLASS_RESOURCE},
    {3, IDS_Q_CLASS_NOT_AVAILABLE},
    {4, IDS_Q_CLASS_NOT_IMPLEMENTED},
    {5, IDS_Q_CLASS_INVALID},
    {6, IDS_Q_CLASS_PROTOCOL},
    {7, IDS_Q_CLASS_INTERWORKING},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kNationalCauses[] = {
    {88, IDS_Q_CAUSE_NAT_88}, {89, IDS_Q_CAUSE_NAT_89}, {90, IDS_Q_CAUSE_NAT_90}, {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kConditions[] = {
    {0, IDS_UNKNOWN}, {1, IDS_Q_PERMANENT}, {2, IDS_Q_TRANSIENT}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
// Attribute numbers are coded as digit characters, not as binary values: with bit 8 removed, octet
// 0xB1 gives 0x31, the character '1'.
const tCodeText kAttributes[] = {
    {'1', IDS_Q_ATTR_1}, {'2', IDS_Q_ATTR_2}, {'3', IDS_Q_ATTR_3}, {'4', IDS_Q_ATTR_4},
    {'5', IDS_Q_ATTR_5}, {'6', IDS_Q_ATTR_6}, {'7', IDS_Q_ATTR_7}, {'8', IDS_Q_ATTR_8},
    {'9', IDS_Q_ATTR_9}, {0, IDS_NONE},       {0, IDS_RESERVED},
};

const tFieldDesc kRecommendation = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_RECOMMENDATION, kRecommendations);
const tFieldDesc kCauseClass = QXD_IE_FIELD(0x70, 4, "%-3u  ", IDS_QL_CAUSE_CLASS, kCauseClasses);
const tFieldDesc kCauseValueBits = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_CAUSE_VALUE_BITS, nullptr);
// Shows the cause as one number after its two parts. It is written out as a value descriptor
// because the caller passes the seven-bit number in, instead of having it cut from the octet by a
// mask.
const tValDesc kCauseNumber = {"%-3u  ", IDS_QL_CAUSE_NUMBER, nullptr, nullptr, 1, 20, 18, 20, 18};
const tFieldDesc kCondition = QXD_IE_FIELD(0x03, 0, "%-3u  ", IDS_QL_CONDITION, kConditions);
const tFieldDesc kAttributeNumber = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_ATTRIBUTE_NUMBER, kAttributes);
const tFieldDesc kRejectedAttribute = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_REJECTED_ATTRIBUTE, nullptr);
const tFieldDesc kAvailableAttribute = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_AVAILABLE_ATTRIBUTE, nullptr);
const tFieldDesc kChannelType = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_CHANNEL_TYPE, kChannelTypes);
const tFieldDesc kClearingCause = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_CLEARING_CAUSE, nullptr);
const tFieldDesc kDiagMessage = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_DIAG_MESSAGE, nullptr);
const tValDesc kDiagNationalMessage = QXD_IE_OCTET(IDS_QL_DIAG_NATIONAL_MESSAGE, nullptr);

// Bit 8 of an identifier separates single-octet elements (set) from those of variable length
// (clear).
const tFieldDesc kListedIeType = QXD_IE_FIELD(0x80, 7, "%1u    ", IDS_LBL_TYPE, kIeTypes);
const tFieldDesc kListedIdentifier = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_LBL_IE, nullptr);
const tFieldDesc kListedGenericIdentifier = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_LBL_IE, kCodingUnknown);
const tValDesc kListedLength = QXD_IE_OCTET(IDS_LBL_LENGTH, nullptr);
const tFieldDesc kListedShiftIdentifier = QXD_IE_FIELD(0x70, 4, "%-3u  ", IDS_LBL_IE, kShiftNames);
const tFieldDesc kListedShiftProcedure =
    QXD_IE_FIELD(0x08, 3, "%1u    ", IDS_LBL_PROCEDURE, kShiftProcedures);
const tFieldDesc kListedShiftCodeset = QXD_IE_FIELD(0x07, 0, "%1u    ", IDS_LBL_CODESET, nullptr);

// Lets NestedElement recognise a cause inside a cause and stop the recursion.
constexpr BYTE kCauseIdentifier = 0x08;

// The same number can have different texts: 88 is taken from the national table with coding 2 and
// from the common table with coding 0. Other codings get no text.
WORD CauseText(BYTE coding, BYTE cause) {
    if (coding == 0) return LookupText(kCauseTexts, cause);
    if (coding == 2) return LookupText(kNationalCauses, cause);
    return IDS_NONE;
}

// Searches the element list of one codeset. The list ends at the first entry without a decoder, so
// an entry returned from here has one and callers need only test for null. Null also results when
// the protocol has no lists or none for the codeset.
const tIeEntry* FindElement(const DecodeContext& c, bool single, BYTE codeset, BYTE key) {
    const tProtTables* t = c.ls.prot ? c.ls.prot : &kEmptyTables;
    const tIeEntry* const* lists = single ? t->singleOctet : t->variableLength;
    if (!lists) return nullptr;
    // The mask keeps the index within eight codesets.
    for (const tIeEntry* e = lists[codeset & 7]; e && e->decoder; ++e)
        if (e->key == key) return e;
    return nullptr;
}

// A single-octet element or identifier at the cursor (the cursor does not
// move); a shift changes the codesets of the layer state.
int SingleOctet(DecodeContext& c, int indent) {
    LayerState& ls = c.ls;
    const BYTE o = c.Octet();
    // The upper half of the octet without bit 8 is the key; the lower half is the element's
    // content.
    const BYTE key = (o >> 4) & 0x07;
    // Key 1 is a shift, octets 0x90 to 0x9F. With bit 0x08 clear it locks: 0x96 makes codeset 6
    // active and locked, while 0x9E only makes it active and leaves the locked one as it was.
    if (key == 1) {
        QXD_TRY(DecodeField(c, kListedShiftIdentifier, indent));
        QXD_TRY(DecodeField(c, kListedShiftProcedure, indent));
        const bool locking = !(o & 0x08);
        const BYTE codeset = o & 0x07;
        QXD_TRY(
            FieldText(c, WithTexts(kListedShiftCodeset, nullptr), indent, LookupText(kCodesets, codeset)));
        // Tells IeIdentifierList that this octet was the shift itself, so that a non-locking
        // codeset survives until the next identifier.
        ls.wasShift = true;
        ls.activeCodeset = codeset;
        if (locking) ls.lockedCodeset = codeset;
        ls.locking = locking;
        return c.Status();
    }
    if (const tIeEntry* e = FindElement(c, true, ls.activeCodeset, key)) return e->decoder(&c, indent);
    return DecodeField(c, kListedGenericIdentifier, indent);
}

// The identifiers of a list of elements (diagnostics of causes 43, 88, 96,
// 99 and 100), with the codeset shifts among them.
int IeIdentifierList(DecodeContext& c, int indent) {
    LayerState& ls = c.ls;
    // The outer message is still being walked with these values, so shifts inside the list must
    // not leak into it.
    const BYTE active = ls.activeCodeset, locked = ls.lockedCodeset;
    const bool locking = ls.locking, wasShift = ls.wasShift;
    // A list starts in codeset 0, whatever codeset the message itself is in.
    ls.activeCodeset = ls.lockedCodeset = 0;
    ls.locking = true;
    int result = DECODE_OK;
    // Errors are collected in result instead of returning from the loop, because the codeset state
    // has to be restored below in every case.
    for (; !IeEmpty(c) && result == DECODE_OK; ++c.cur) {
        ls.wasShift = false;
        const BYTE o = c.Octet();
        result = DecodeField(c, kListedIeType, indent);
        if (result) break;
        if (o & 0x80) {
            result = SingleOctet(c, indent);
        } else {
            const tIeEntry* e = FindElement(c, false, ls.activeCodeset, o & 0x7F);
            result = DecodeField(c, kListedIdentifier, indent);
            if (!result) result = TextLine(c, indent, e ? e->name : IDS_CODING_UNKNOWN);
        }
        // Ends a non-locking shift after one identifier. For 0x9E followed by 0x01 and 0x02, the
        // first is looked up in codeset 6 and the second in the locked codeset 0. The round of the
        // shift itself is skipped because wasShift is then set.
        if (!ls.wasShift && !ls.locking) ls.activeCodeset = ls.lockedCodeset;
    }
    ls.activeCodeset = active;
    ls.lockedCodeset = locked;
    ls.locking = locking;
    ls.wasShift = wasShift;
    return result;
}

// One complete element (diagnostics of causes 2, 22 and 82), decoded within
// the cause's end; the cursor ends after it.
int NestedElement(DecodeContext& c, int indent) {
    const BYTE o = c.Octet();
    QXD_TRY(DecodeField(c, kListedIeType, indent));
    if (o & 0x80) {
        // The octet may be a shift, which would change the codesets of the outer message. The
        // state is restored before the result is tested, so a failure cannot skip it.
        const LayerState saved = c.ls;
        const int r = SingleOctet(c, indent);
        c.ls = saved;
        QXD_TRY(r);
        return FinishIe(c);
    }
    const BYTE identifier = o & 0x7F;
    const tIeEntry* e = FindElement(c, false, 0, identifier);
    QXD_TRY(DecodeField(c, WithTexts(kListedIdentifier, nullptr), indent));
    QXD_TRY(TextLine(c, indent, e ? e->name : IDS_CODING_UNKNOWN));
    QXD_IE_NEXT(c);
    DWORD length = c.Octet();
    QXD_TRY(DecodeOctet(c, kListedLength, indent));
    ++c.cur;
    const DWORD left = IeEnd(c) - c.cur;
    // The length comes from the message and can exceed the cause. With 3 octets left and a length
    // of 5, an error is shown and 3 are decoded.
    if (length > left) {
        QXD_TRY(EmitError(c, IDS_IE_TOO_LONG));
        length = left;
    }
    const DWORD end = c.cur + length;
    const LayerState saved = c.ls;
    // Decoders find their end in the layer state, so the nested element's limits replace those of
    // the cause during the call.
    c.ls.ieEnd = end;
    c.ls.ieLength = static_cast<WORD>(length);
    int r;
    // A cause carried in a cause's diagnostics is not decoded again, so the
    // nesting stays one level deep.
    if (e && identifier != kCauseIdentifier) {
        r = e->decoder(&c, indent + 2);
        // The nested decoder succeeded but stopped early; the remaining octets are shown as
        // undecoded.
        if (r == DECODE_OK && c.cur < end) {
            EmitError(c, IDS_IE_CONTENT_SHORTER);
            r = EmitUndecoded(c, IDS_IE_UNDECODED, IDS_CODING_UNKNOWN, 8, 20, 19, 0, end - c.cur);
        }
    } else {
        r = DumpIeContent(&c, indent + 2);
    }
    // Restores the cause's own limits and moves behind the nested element, however far its decoder
    // got, before an error is passed on.
    c.ls = saved;
    c.cur = end;
    QXD_TRY(r);
    return c.Status();
}

// Diagnostics of causes 57, 58 and 65: the attribute number, then the
// rejected and the available attribute, each also shown as the bearer
// capability field it names.
int AttributeDiagnostics(DecodeContext& c, int indent) {
    const BYTE attribute = c.Octet() & 0x7F;
    BYTE o = c.Octet();
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kAttributeNumber, indent));
    for (const tFieldDesc* f : {&kRejectedAttribute, &kAvailableAttribute}) {
        // Bit 8 of the previous octet ends the chain. For 0x31, 0x08, 0x90 both attributes are
        // shown; had the second octet been 0x88, only the rejected one would be.
        if (o & 0x80) break;
        QXD_IE_NEXT(c);
        o = c.Octet();
        QXD_TRY(DecodeField(c, kExtOptional, indent));
        QXD_TRY(DecodeField(c, *f, indent));
        // Reads the same octet again, this time as the bearer capability field selected by the
        // attribute character.
        QXD_TRY(DecodeBearerAttribute(c, attribute, indent + 4));
    }
    return FinishIe(c);
}

// The diagnostics from the cursor; the cursor ends after what was decoded
// (octets left over are reported by the walk).
int CauseDiagnostics(DecodeContext& c, BYTE cause, BYTE coding, int indent) {
    // The number alone selects the layout. The coding standard matters only for cause 86, whose
    // diagnostics hold another cause number to be named.
    switch (cause) {
    case 1:
    case 3:
    case 16:
    case 49:
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        QXD_TRY(DecodeField(c, SpareField(0x7C), indent));
        QXD_TRY(DecodeField(c, kCondition, indent));
        return FinishIe(c);
    case 2:
    case 22:
    case 82:
        return NestedElement(c, indent);
    case 21:
        return PlainOctets(c, IDS_QL_USER_DIAGNOSTIC, nullptr, -1, indent);
    case 29:
    case 50:
    case 69:
        return PlainOctets(c, IDS_QL_FACILITY_IDENT, nullptr, -1, indent);
    case 43:
    case 88:
    case 96:
    case 99:
    case 100:
        return IeIdentifierList(c, indent);
    case 57:
    case 58:
    case 65:
        return AttributeDiagnostics(c, indent);
    case 66:
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        QXD_TRY(DecodeField(c, SpareField(0x70), indent));
        QXD_TRY(DecodeField(c, kChannelType, indent));
        return FinishIe(c);
    case 86:
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        QXD_TRY(FieldText(c, kClearingCause, indent, CauseText(coding, c.Octet() & 0x7F)));
        return FinishIe(c);
    case 97:
    case 98:
    case 101: {
        const BYTE message = c.Octet() & 0x7F;
        QXD_TRY(DecodeField(c, kReservedBit8, indent));
        QXD_TRY(DecodeField(c, WithTexts(kDiagMessage, MessageNames(c)), indent));
        // Message type 0 is an escape: the real type follows in the next octet and is looked up
        // among the national names.
        if (message == 0) {
            QXD_IE_NEXT(c);
            QXD_TRY(
                OctetText(c, kDiagNationalMessage, indent, LookupText(NationalMessageNames(c), c.Octet())));
        }
        return FinishIe(c);
    }
    case 102:
        return CharacterOctets(c, IDS_QL_TIMER_NUMBER, true, 1, indent);
    default:
        return c.Status();
    }
}

} // namespace

int DecodeCauseIe(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (IeEmpty(c)) return c.Status();
    const BYTE o3 = c.Octet();
    const BYTE coding = (o3 >> 5) & 0x03;
    // CCITT and national causes are decoded; other coding standards are not.
    const bool known = coding == 0 || coding == 2;
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kCodingStandard, indent));
    QXD_TRY(DecodeField(c, SpareField(0x10), indent));
    QXD_TRY(DecodeField(c, known ? kLocation : WithTexts(kLocation, nullptr), indent));
    // The layout behind the first octet is not assumed for other coding standards, so decoding
    // ends here.
    if (!known) return UnknownCodingStandard(c);
    // A clear bit 8 announces the recommendation octet. In 0x80, 0x90 the cause follows at once;
    // in 0x00, 0x80, 0x90 the middle octet is recommendation 0.
    if (!(o3 & 0x80)) {
        QXD_IE_NEXT(c);
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        QXD_TRY(DecodeField(c, kRecommendation, indent));
    }
    QXD_IE_NEXT(c);
    // For 0x90 the lines show class 1, value 0 and the whole number, 16.
    const BYTE cause = c.Octet() & 0x7F;
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kCauseClass, indent));
    QXD_TRY(DecodeField(c, kCauseValueBits, indent));
    QXD_TRY(ValueLine(c, kCauseNumber, cause, indent, CauseText(coding, cause)));
    if (!MoreInIe(c)) return FinishIe(c);
    // Without output the diagnostics need no decoding, so the cursor goes straight to the end of
    // the element.
    if (c.ParseOnly()) {
        c.cur = IeEnd(c);
        return DECODE_OK;
    }
    QXD_TRY(LabelLine(c, DCAT_IE_HEX, indent, IDS_QL_DIAGNOSTICS));
    ++c.cur;
    // Diagnostics are shown only with the hex category. Otherwise they are skipped on purpose, and
    // moving the cursor to the end keeps them from being counted as left over.
    if (!c.Has(DCAT_IE_HEX)) {
        c.cur = IeEnd(c);
        return c.Status();
    }
    return CauseDiagnostics(c, cause, coding, indent);
}

} // namespace qxdec
