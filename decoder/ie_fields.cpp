// Fields shared by the information element decoders, and the helpers that
// render computed meanings, character octets and quoted texts.
#include "ie_fields.h"
#include "shared_codes.h"
#include "strings_core.h"
#include "strings_ie.h"
#include "strings_l3.h"

namespace qxdec {
namespace {

// Holds the value lists and field descriptors that the element decoders share, and the functions
// that turn octets into labelled lines. A descriptor joins a mask and shift with a format, a label
// and a value list. DecodeField and DecodeOctet render it at c.cur and leave the cursor there, so
// several fields can be read from one octet and the loops here advance the cursor themselves. The
// state is in the DecodeContext: c.cur and IeEnd bound the reads, and ls.prot selects the message
// names. Quoted text comes after a loop, once the cursor has passed the last octet.
const tCodeText kExtOptionalTexts[] = {
    {0, IDS_OCTET_EXTENDED}, {1, IDS_FINAL_OCTET}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// The entry with IDS_NONE ends a list, and the entry after it supplies the text for values not
// listed. Here 1 gives "final octet" and 0 falls through to "not allowed". The end is marked by
// the text, not by the code, because 0 is also an ordinary code in many lists.
const tCodeText kExtFinalTexts[] = {{1, IDS_FINAL_OCTET}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kExtExtendedTexts[] = {{0, IDS_OCTET_EXTENDED}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};
const tCodeText kSpareTexts[] = {{0, IDS_CONSTANT}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};

// Codes without an entry, such as 6, get the reserved text.
const tCodeText kLocations[] = {
    {0, IDS_Q_LOC_USER},
    {1, IDS_Q_LOC_PRIVATE_LOCAL},
    {2, IDS_Q_LOC_PUBLIC_LOCAL},
    {3, IDS_Q_LOC_TRANSIT},
    {4, IDS_Q_LOC_PUBLIC_REMOTE},
    {5, IDS_Q_LOC_PRIVATE_REMOTE},
    {7, IDS_Q_LOC_INTERNATIONAL},
    {10, IDS_Q_LOC_BEYOND},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kTypesOfNumber[] = {
    {0, IDS_UNKNOWN},
    {1, IDS_Q_TON_INTERNATIONAL},
    {2, IDS_Q_TON_NATIONAL},
    {3, IDS_Q_TON_NETWORK},
    {4, IDS_Q_TON_SUBSCRIBER},
    {6, IDS_Q_TON_ABBREVIATED},
    {7, IDS_Q_RESERVED_FOR_EXTENSION},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kNumberingPlans[] = {
    {0, IDS_UNKNOWN},
    {1, IDS_Q_NPI_ISDN},
    {3, IDS_Q_NPI_DATA},
    {4, IDS_Q_NPI_TELEX},
    {8, IDS_Q_NPI_NATIONAL},
    {9, IDS_Q_NPI_PRIVATE},
    {15, IDS_Q_RESERVED_FOR_EXTENSION},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kPresentations[] = {
    {0, IDS_Q_PRES_ALLOWED}, {1, IDS_Q_PRES_RESTRICTED}, {2, IDS_Q_PRES_NOT_AVAILABLE},
    {0, IDS_NONE},           {0, IDS_RESERVED},
};
// The four entries cover both bits of the field, so the reserved text is not reached through
// kScreening.
const tCodeText kScreenings[] = {
    {0, IDS_Q_SCR_NOT_SCREENED}, {1, IDS_Q_SCR_PASSED}, {2, IDS_Q_SCR_FAILED},
    {3, IDS_Q_SCR_NETWORK},      {0, IDS_NONE},         {0, IDS_RESERVED},
};
const tCodeText kPreferredTexts[] = {
    {0, IDS_Q_PREFERRED}, {1, IDS_Q_EXCLUSIVE}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kNetworkIdTypes[] = {
    {0, IDS_Q_USER_SPECIFIED},
    {2, IDS_Q_NATIONAL_NETWORK_ID},
    {3, IDS_Q_INTERNATIONAL_NETWORK_ID},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kNetworkIdPlans[] = {
    {0, IDS_UNKNOWN}, {1, IDS_Q_CARRIER_CODE}, {3, IDS_Q_DATA_NETWORK_CODE}, {0, IDS_NONE}, {0, IDS_RESERVED},
};

} // namespace

// The extern declarations in the header give this list and the descriptors below external linkage.
// A namespace-scope const without one would be local to this file, and the other decoders would
// fail to link.
const tCodeText kCodingStandards[] = {
    {0, IDS_CODING_CCITT}, {1, IDS_CODING_OTHER_INTL}, {2, IDS_CODING_NATIONAL}, {3, IDS_CODING_NETWORK},
    {0, IDS_NONE},         {0, IDS_RESERVED},
};

// Cause values that have no entry, for example 4 or 5, get the reserved text from the entry after
// IDS_NONE.
const tCodeText kCauseTexts[] = {
    {1, IDS_Q_CAUSE_1},     {2, IDS_Q_CAUSE_2},     {3, IDS_Q_CAUSE_3},     {6, IDS_Q_CAUSE_6},
    {7, IDS_Q_CAUSE_7},     {16, IDS_Q_CAUSE_16},   {17, IDS_Q_CAUSE_17},   {18, IDS_Q_CAUSE_18},
    {19, IDS_Q_CAUSE_19},   {21, IDS_Q_CAUSE_21},   {22, IDS_Q_CAUSE_22},   {26, IDS_Q_CAUSE_26},
    {27, IDS_Q_CAUSE_27},   {28, IDS_Q_CAUSE_28},   {29, IDS_Q_CAUSE_29},   {30, IDS_Q_CAUSE_30},
    {31, IDS_Q_CAUSE_31},   {34, IDS_Q_CAUSE_34},   {38, IDS_Q_CAUSE_38},   {41, IDS_Q_CAUSE_41},
    {42, IDS_Q_CAUSE_42},   {43, IDS_Q_CAUSE_43},   {44, IDS_Q_CAUSE_44},   {47, IDS_Q_CAUSE_47},
    {49, IDS_Q_CAUSE_49},   {50, IDS_Q_CAUSE_50},   {57, IDS_Q_CAUSE_57},   {58, IDS_Q_CAUSE_58},
    {63, IDS_Q_CAUSE_63},   {65, IDS_Q_CAUSE_65},   {66, IDS_Q_CAUSE_66},   {69, IDS_Q_CAUSE_69},
    {70, IDS_Q_CAUSE_70},   {79, IDS_Q_CAUSE_79},   {81, IDS_Q_CAUSE_81},   {82, IDS_Q_CAUSE_82},
    {83, IDS_Q_CAUSE_83},   {84, IDS_Q_CAUSE_84},   {85, IDS_Q_CAUSE_85},   {86, IDS_Q_CAUSE_86},
    {88, IDS_Q_CAUSE_88},   {91, IDS_Q_CAUSE_91},   {95, IDS_Q_CAUSE_95},   {96, IDS_Q_CAUSE_96},
    {97, IDS_Q_CAUSE_97},   {98, IDS_Q_CAUSE_98},   {99, IDS_Q_CAUSE_99},   {100, IDS_Q_CAUSE_100},
    {101, IDS_Q_CAUSE_101}, {102, IDS_Q_CAUSE_102}, {111, IDS_Q_CAUSE_111}, {127, IDS_Q_CAUSE_127},
    {0, IDS_NONE},          {0, IDS_RESERVED},
};

const tCodeText kChannelTypes[] = {
    {3, IDS_Q_CHANNEL_B},   {6, IDS_Q_CHANNEL_H0}, {8, IDS_Q_CHANNEL_H11},
    {9, IDS_Q_CHANNEL_H12}, {0, IDS_NONE},         {0, IDS_RESERVED},
};

// The three extension fields read the same bit and differ only in their list, so the choice
// between them changes what is shown and not which octets are read. Whether an octet is followed
// by an extension is decided by the caller from bit 8.
const tFieldDesc kExtOptional = QXD_IE_DETAIL(0x80, 7, "%1u    ", IDS_QL_EXTENSION, kExtOptionalTexts);
const tFieldDesc kExtFinal = QXD_IE_DETAIL(0x80, 7, "%1u    ", IDS_QL_EXTENSION, kExtFinalTexts);
const tFieldDesc kExtExtended = QXD_IE_DETAIL(0x80, 7, "%1u    ", IDS_QL_EXTENSION, kExtExtendedTexts);
const tFieldDesc kCodingStandard = QXD_IE_FIELD(0x60, 5, "%-3u  ", IDS_QL_CODING_STANDARD, kCodingStandards);
const tFieldDesc kLocation = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_LOCATION, kLocations);
// Shares its octet with kNumberingPlan: 0x21 gives type (0x21 & 0x70) >> 4 = 2, national, and plan
// 0x21 & 0x0F = 1, ISDN.
const tFieldDesc kTypeOfNumber = QXD_IE_FIELD(0x70, 4, "%-3u  ", IDS_QL_TYPE_OF_NUMBER, kTypesOfNumber);
const tFieldDesc kNumberingPlan = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_NUMBERING_PLAN, kNumberingPlans);
const tFieldDesc kPresentation = QXD_IE_FIELD(0x60, 5, "%-3u  ", IDS_QL_PRESENTATION, kPresentations);
const tFieldDesc kScreening = QXD_IE_FIELD(0x03, 0, "%-3u  ", IDS_QL_SCREENING, kScreenings);
const tFieldDesc kPreferredExclusive = QXD_IE_FIELD(0x08, 3, "%1u    ", IDS_QL_PREFERRED, kPreferredTexts);
const tFieldDesc kNetworkIdType = QXD_IE_FIELD(0x70, 4, "%-3u  ", IDS_QL_NETWORK_ID_TYPE, kNetworkIdTypes);
const tFieldDesc kNetworkIdPlan = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_NETWORK_ID_PLAN, kNetworkIdPlans);
const tFieldDesc kReservedBit8 = {
    0x80, 7, {"", IDS_RESERVED_LABEL, kReservedZero, nullptr, 1, 20, 20, 0, 20}};

// The shift is the position of the lowest set bit, so the shown value starts at the mask's own
// bits: 0x1C gives 2, 0x70 gives 4 and 0x80 gives 7. The bits of the mask should be adjacent for
// the value to read naturally.
tFieldDesc SpareField(BYTE mask) {
    BYTE shift = 0;
    // Stopping at 7 keeps the shift within the octet, even for an empty mask.
    while (shift < 7 && !(mask & (1u << shift)))
        ++shift;
    return QXD_IE_DETAIL(mask, shift, "%-3u  ", IDS_QL_SPARE, kSpareTexts);
}

// The field is passed by value, so the shared constant keeps its own list. Only the pointer is
// stored; the list must outlive the returned field.
tFieldDesc WithTexts(tFieldDesc f, const tCodeText* values) {
    f.val.values = values;
    return f;
}

// For meanings that depend on more than the field's own value. The field is rendered without its
// list and with the line left open, the caller's text is added to the same line, and the line is
// then closed if the descriptor asked for that.
int FieldText(DecodeContext& c, tFieldDesc f, int indent, WORD text) {
    // Must be saved before the flag is cleared below; otherwise the line would never be closed.
    const bool lineEnd = f.val.lineEnd != 0;
    f.val.values = nullptr;
    f.val.special = nullptr;
    f.val.lineEnd = 0;
    QXD_TRY(DecodeField(c, f, indent));
    // In a parse-only pass the field has been handled and there is no line to complete.
    if (c.ParseOnly()) return DECODE_OK;
    if (text != IDS_NONE) EmitString(c, Cat(f.val.meaningCategory), 1, 10, text);
    return lineEnd ? EndLine(c, Cat(f.val.labelCategory)) : c.Status();
}

// Same scheme as FieldText, for a descriptor that covers the whole octet and so has no mask or
// shift.
int OctetText(DecodeContext& c, tValDesc d, int indent, WORD text) {
    const bool lineEnd = d.lineEnd != 0;
    d.values = nullptr;
    d.special = nullptr;
    d.lineEnd = 0;
    QXD_TRY(DecodeOctet(c, d, indent));
    if (c.ParseOnly()) return DECODE_OK;
    if (text != IDS_NONE) EmitString(c, Cat(d.meaningCategory), 1, 10, text);
    return lineEnd ? EndLine(c, Cat(d.labelCategory)) : c.Status();
}

// The value comes from the caller, so no octet is read and the cursor does not matter. Unlike
// FieldText it always ends the line, whatever the descriptor's lineEnd says.
int ValueLine(DecodeContext& c, const tValDesc& d, DWORD value, int indent, WORD text) {
    if (c.ParseOnly()) return DECODE_OK;
    // Works on a copy because the descriptor is a shared constant; its categories are still taken
    // from the original.
    tValDesc plain = d;
    plain.values = nullptr;
    plain.special = nullptr;
    plain.lineEnd = 0;
    QXD_TRY(RenderValue(c, value, plain, c.labelColumn + indent - 2));
    if (text != IDS_NONE) EmitString(c, Cat(d.meaningCategory), 1, 10, text);
    return EndLine(c, Cat(d.labelCategory));
}

int LabelLine(DecodeContext& c, DWORD cat, int indent, WORD label) {
    EmitString(c, cat, c.labelColumn + indent, 8, label);
    return EndLine(c, cat);
}

int TextLine(DecodeContext& c, int indent, WORD text) {
    EmitString(c, DCAT_IE, ValueColumn(c, indent), 10, text);
    return EndLine(c, DCAT_IE);
}

// Covers the octets from `from` up to but not including the cursor, so the cursor must already be
// past the last one: with from 5 and the cursor at 9, octets 5 to 8 are quoted.
int QuotedSince(DecodeContext& c, DWORD from, int mode, int indent) {
    return EmitQuotedRange(c, 18, from, c.cur, mode, indent);
}

// Call it with the cursor on octet 3, already rendered. If octet 3 ends the element, nothing is
// emitted and the cursor is left just past it.
int UnknownCodingStandard(DecodeContext& c) {
    ++c.cur;
    const DWORD end = IeEnd(c);
    if (c.cur < end) {
        QXD_TRY(
            EmitUndecoded(c, IDS_Q_UNKNOWN_CODING_STANDARD, IDS_CODING_UNKNOWN, 8, 20, 18, 2, end - c.cur));
        // Consumes the undecoded octets, so the caller finds the cursor at the element's end.
        c.cur = end;
    }
    return c.Status();
}

// With spare7 each octet gives two lines: 0x31 shows spare 0 and the character '1', while 0xB1
// shows spare 1, marked as not allowed, and the same '1'.
int CharacterOctets(DecodeContext& c, WORD label, bool spare7, int mode, int indent) {
    const DWORD from = c.cur;
    const tFieldDesc spare = SpareField(0x80);
    // Written out instead of using QXD_IE_FIELD because the macro leaves the renderer slot null,
    // and RenderChar is needed there.
    const tFieldDesc character = {0x7F, 0, {"%-3u  ", label, nullptr, RenderChar, 1, 20, 18, 20, 18}};
    const tValDesc whole = {"%-3u  ", label, nullptr, RenderChar, 1, 20, 18, 20, 18};
    for (; !IeEmpty(c); ++c.cur) {
        if (spare7) {
            QXD_TRY(DecodeField(c, spare, indent));
            QXD_TRY(DecodeField(c, character, indent));
        } else {
            QXD_TRY(DecodeOctet(c, whole, indent));
        }
    }
    return QuotedSince(c, from, mode, indent);
}

// A negative quote means no quoted text, since 0 is itself a valid mode. A null list shows the
// values without a meaning.
int PlainOctets(DecodeContext& c, WORD label, const tCodeText* values, int quote, int indent) {
    const DWORD from = c.cur;
    const tValDesc d = QXD_IE_OCTET(label, values);
    for (; !IeEmpty(c); ++c.cur)
        QXD_TRY(DecodeOctet(c, d, indent));
    return quote >= 0 ? QuotedSince(c, from, quote, indent) : c.Status();
}

// The ia5 flag selects both the renderer for each octet and the quoting mode, so the two stay
// consistent.
int UserInformationOctets(DecodeContext& c, bool ia5, int indent) {
    const DWORD from = c.cur;
    const tValDesc d = {
        "%-3u  ", IDS_QL_USER_INFORMATION, nullptr, ia5 ? RenderChar : RenderControlChar, 1, 20, 18, 20, 18};
    for (; !IeEmpty(c); ++c.cur)
        QXD_TRY(DecodeOctet(c, d, indent));
    return QuotedSince(c, from, ia5 ? 1 : 0, indent);
}

// A context without a protocol falls back to kEmptyTables, so ls.prot may be null here.
const tCodeText* MessageNames(const DecodeContext& c) {
    return (c.ls.prot ? c.ls.prot : &kEmptyTables)->messageTypes;
}

const tCodeText* NationalMessageNames(const DecodeContext& c) {
    return (c.ls.prot ? c.ls.prot : &kEmptyTables)->nationalMessageTypes;
}

// Compares the table's address, not its contents; a copy of kCornetTables would not match, and
// neither does a null protocol.
bool IsCornet(const DecodeContext& c) {
    return c.ls.prot == &kCornetTables;
}

} // namespace qxdec
