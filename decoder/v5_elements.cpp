// Contents of the V5 information elements of the PSTN and Control
// protocols, and the helpers that the elements of all V5 protocols share:
// extension bits, the diagnostic of cause elements and nested element lists.
#include "shared_codes.h"
#include "strings_core.h"
#include "strings_l2.h"
#include "strings_l3.h"
#include "strings_records.h"
#include "v5_decoders.h"

namespace qxdec {
namespace {

// In these code tables the row with IDS_NONE closes the list of codes, and the row after it holds
// the text for a code that isn't listed. Here both values of the bit have a row.
const tCodeText kExtEither[] = {
    {0, IDS_OCTET_EXTENDED}, {1, IDS_FINAL_OCTET}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// A 1 has no row, so it falls to the last one and reads as not allowed: these octets must be
// followed by another.
const tCodeText kExtExtended[] = {{0, IDS_OCTET_EXTENDED}, {0, IDS_NONE}, {0, IDS_NOT_ALLOWED}};

// The pulse and steady rows are macros so that the single tables and the combined kV5Signals are
// built from the same rows and can't drift apart.
#define QXD_PULSE_TYPES                                                                                      \
    {127, IDS_V5R_PULSE_127}, {126, IDS_V5R_PULSE_126}, {125, IDS_V5R_PULSE_125}, {124, IDS_V5R_PULSE_124},  \
        {123, IDS_V5R_PULSE_123}, {122, IDS_V5R_PULSE_122}, {121, IDS_V5R_PULSE_121},                        \
        {120, IDS_V5R_PULSE_120}, {119, IDS_V5R_PULSE_119}, {118, IDS_V5R_PULSE_118},                        \
        {117, IDS_V5R_PULSE_117}, {116, IDS_V5R_PULSE_116}, {115, IDS_V5R_PULSE_115},                        \
        {114, IDS_V5R_PULSE_114}, {113, IDS_V5R_PULSE_113}, {112, IDS_V5R_PULSE_112},                        \
        {111, IDS_V5R_PULSE_111}, {110, IDS_V5R_PULSE_110}, {109, IDS_V5R_PULSE_109},                        \
        {108, IDS_V5R_PULSE_108}, {                                                                          \
        107, IDS_V5R_PULSE_107                                                                               \
    }

#define QXD_STEADY_SIGNALS                                                                                   \
    {0, IDS_V5R_STEADY_0}, {1, IDS_V5R_STEADY_1}, {2, IDS_V5R_STEADY_2}, {3, IDS_V5R_STEADY_3},              \
        {4, IDS_V5R_STEADY_4}, {5, IDS_V5R_STEADY_5}, {6, IDS_V5R_STEADY_6}, {7, IDS_V5R_STEADY_7},          \
        {8, IDS_V5R_STEADY_8}, {9, IDS_V5R_STEADY_9}, {10, IDS_V5R_STEADY_10}, {11, IDS_V5R_STEADY_11},      \
        {12, IDS_V5R_STEADY_12}, {13, IDS_V5R_STEADY_13}, {14, IDS_V5R_STEADY_14}, {15, IDS_V5R_STEADY_15},  \
        {16, IDS_V5R_STEADY_16}, {17, IDS_V5R_STEADY_17}, {18, IDS_V5R_STEADY_18}, {19, IDS_V5R_STEADY_19},  \
        {20, IDS_V5R_STEADY_20}, {21, IDS_V5R_STEADY_21}, {22, IDS_V5R_STEADY_22}, {23, IDS_V5R_STEADY_23},  \
        {24, IDS_V5R_STEADY_24}, {25, IDS_V5R_STEADY_25}, {26, IDS_V5R_STEADY_26}, {27, IDS_V5R_STEADY_27},  \
    {                                                                                                        \
        28, IDS_V5R_STEADY_28                                                                                \
    }

const tCodeText kPulseTypes[] = {QXD_PULSE_TYPES, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kSteadySignals[] = {QXD_STEADY_SIGNALS, {0, IDS_NONE}, {0, IDS_RESERVED}};
// Steady codes run from 0 to 28 and pulse codes from 107 to 127, so one 7-bit value tells which
// kind of signal it is. A value between them, such as 50, gets the reserved text.
// DecodeV5EnableAutonomousAck relies on this gap when it splits the two kinds at 64.
const tCodeText kV5Signals[] = {QXD_STEADY_SIGNALS, QXD_PULSE_TYPES, {0, IDS_NONE}, {0, IDS_RESERVED}};
#undef QXD_STEADY_SIGNALS
#undef QXD_PULSE_TYPES
const tCodeText kSuppression[] = {
    {0, IDS_V5R_SUPPRESSION_0},
    {1, IDS_V5R_SUPPRESSION_1},
    {2, IDS_V5R_SUPPRESSION_2},
    {3, IDS_V5R_SUPPRESSION_3},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kAckRequests[] = {
    {0, IDS_V5R_ACK_0}, {1, IDS_V5R_ACK_1}, {2, IDS_V5R_ACK_2},
    {3, IDS_V5R_ACK_3}, {0, IDS_NONE},      {0, IDS_RESERVED},
};
const tCodeText kDigitAck[] = {
    {0, IDS_V5R_DIGIT_ACK_0}, {1, IDS_V5R_DIGIT_ACK_1}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// Counts name only their invalid value.
const tCodeText kInvalidZero[] = {{0, IDS_V5R_INVALID}, {0, IDS_NONE}, {0, IDS_EMPTY}};
// Code 2 has no row and so gets the reserved text.
const tCodeText kCauseTypes[] = {
    {0, IDS_V5R_CAUSE_0},   {1, IDS_V5R_CAUSE_1},   {3, IDS_V5R_CAUSE_3},   {4, IDS_V5R_CAUSE_4},
    {5, IDS_V5R_CAUSE_5},   {6, IDS_V5R_CAUSE_6},   {7, IDS_V5R_CAUSE_7},   {8, IDS_V5R_CAUSE_8},
    {9, IDS_V5R_CAUSE_9},   {10, IDS_V5R_CAUSE_10}, {11, IDS_V5R_CAUSE_11}, {12, IDS_V5R_CAUSE_12},
    {13, IDS_V5R_CAUSE_13}, {0, IDS_NONE},          {0, IDS_RESERVED},
};
// Type 0 has a row of its own; the values 1 to 127 share the national text of the last row.
const tCodeText kRateTypes[] = {{0, IDS_V5R_RATE_TYPE_0}, {0, IDS_NONE}, {0, IDS_V5R_RATE_TYPE_NATIONAL}};
const tCodeText kRepetition[] = {
    {0, IDS_V5R_REPETITION_0},
    {1, IDS_V5R_REPETITION_ETSI},
    {2, IDS_V5R_REPETITION_ETSI},
    {3, IDS_V5R_REPETITION_3},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kReportTypes[] = {
    {0, IDS_V5R_REPORT_0}, {1, IDS_V5R_REPORT_1}, {2, IDS_V5R_REPORT_2},
    {3, IDS_V5R_REPORT_3}, {0, IDS_NONE},         {0, IDS_RESERVED},
};
const tCodeText kFailureReasons[] = {
    {0, IDS_CODING_UNKNOWN}, {1, IDS_V5R_PORT_BLOCKED}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// An FE1xx element has its own number as code and an FE2xx element has 16 plus its number: FE205
// is 16 + 5 = 21. Codes 18 and 20 have no row and read as reserved.
const tCodeText kControlElements[] = {
    {1, IDS_V5R_FE101},  {2, IDS_V5R_FE102},  {3, IDS_V5R_FE103},  {4, IDS_V5R_FE104},
    {5, IDS_V5R_FE105},  {6, IDS_V5R_FE106},  {17, IDS_V5R_FE201}, {19, IDS_V5R_FE203},
    {21, IDS_V5R_FE205}, {22, IDS_V5R_FE206}, {23, IDS_V5R_FE207}, {24, IDS_V5R_FE208},
    {25, IDS_V5R_FE209}, {26, IDS_V5R_FE210}, {0, IDS_NONE},       {0, IDS_RESERVED},
};
const tCodeText kControlIds[] = {
    {0, IDS_V5R_CFID_0},   {1, IDS_V5R_CFID_1},   {2, IDS_V5R_CFID_2},   {3, IDS_V5R_CFID_3},
    {4, IDS_V5R_CFID_4},   {5, IDS_V5R_CFID_5},   {6, IDS_V5R_CFID_6},   {7, IDS_V5R_CFID_7},
    {8, IDS_V5R_CFID_8},   {16, IDS_V5R_CFID_16}, {17, IDS_V5R_CFID_17}, {18, IDS_V5R_CFID_18},
    {19, IDS_V5R_CFID_19}, {20, IDS_V5R_CFID_20}, {0, IDS_NONE},         {0, IDS_RESERVED},
};

// A field starts with its mask and the right shift that brings it down to the lowest bit. The mask
// 0x60 with shift 5, used further down, turns the octet 0x45 into 2.
const tFieldDesc kExtensionEither = {0x80, 7, QXD_V5_IE("%1u    ", IDS_V5R_LBL_EXTENSION, kExtEither)};
const tFieldDesc kExtensionExtended = {0x80, 7, QXD_V5_IE("%1u    ", IDS_V5R_LBL_EXTENSION, kExtExtended)};

const tFieldDesc kSequenceNumber = {0x7F, 0, QXD_V5_NUM("%-3u  ", IDS_V5R_LBL_SEQUENCE_NUMBER, nullptr)};
const tFieldDesc kCadencedRinging = {0x7F, 0, QXD_V5_NUM("%-3u  ", IDS_V5R_LBL_CADENCED_RINGING, nullptr)};
const tFieldDesc kAttenuation = {0x7F, 0, QXD_V5_NUM("%-3u  ", IDS_V5R_LBL_ATTENUATION, nullptr)};
const tFieldDesc kVariant = {0x7F, 0, QXD_V5_NUM("%-3u  ", IDS_V5R_LBL_VARIANT, nullptr)};
const tFieldDesc kPulseType = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_PULSE_TYPE, kPulseTypes)};
const tFieldDesc kSuppressionField = {0x60, 5, QXD_V5_IE("%1u    ", IDS_V5R_LBL_SUPPRESSION, kSuppression)};
const tFieldDesc kPulseDuration = {0x1F, 0, QXD_V5_NUM("%-2u   ", IDS_V5R_LBL_PULSE_DURATION, nullptr)};
const tFieldDesc kAckRequest = {0x60, 5, QXD_V5_IE("%1u    ", IDS_V5R_LBL_ACK_REQUEST, kAckRequests)};
const tFieldDesc kNumberOfPulses = {0x1F, 0, QXD_V5_NUM("%-2u   ", IDS_V5R_LBL_NUMBER_OF_PULSES, nullptr)};
const tFieldDesc kSteadySignal = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_STEADY_SIGNAL, kSteadySignals)};
const tFieldDesc kDigitAckField = {0x40, 6, QXD_V5_IE("%1u    ", IDS_V5R_LBL_DIGIT_ACK, kDigitAck)};
const tFieldDesc kDigitSpare = {0x30, 4, QXD_V5_SPARE("%1u    ", IDS_V5R_LBL_SPARE, kReservedZero)};
// The value table names just 0, as invalid; digits 1 to 15 show as plain numbers.
const tFieldDesc kDigitInformation = {0x0F, 0,
                                      QXD_V5_NUM("%-2u   ", IDS_V5R_LBL_DIGIT_INFORMATION, kInvalidZero)};
const tFieldDesc kV5Signal = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_SIGNAL, kV5Signals)};
const tFieldDesc kSpareBit7 = {0x40, 6, QXD_V5_SPARE("%1u    ", IDS_V5R_LBL_SPARE, kReservedZero)};
const tFieldDesc kDurationType = {0x3F, 0, QXD_V5_NUM("%-2u   ", IDS_V5R_LBL_DURATION_TYPE, nullptr)};
const tFieldDesc kResponse = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_RESPONSE, kV5Signals)};
const tFieldDesc kCauseType = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_CAUSE_TYPE, kCauseTypes)};
const tFieldDesc kRateType = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_RATE_TYPE, kRateTypes)};
// The masks take seven bits of the first octet and five of the second, a 12-bit count of at most
// 4095, hence the format four characters wide. Bits 7-6 of the second octet stay free for the
// repetition field here and for the report type beside kPulseCount.
const tField2Desc kReportingCount = {0x7F, 0x1F, 0, 3,
                                     QXD_V5_NUM("%-4u ", IDS_V5R_LBL_REPORTING_COUNT, kInvalidZero)};
const tFieldDesc kRepetitionField = {0x60, 5, QXD_V5_IE("%1u    ", IDS_V5R_LBL_REPETITION, kRepetition)};
const tField2Desc kPulseCount = {0x7F, 0x1F, 0, 3, QXD_V5_NUM("%-4u ", IDS_V5R_LBL_PULSE_COUNT, nullptr)};
const tFieldDesc kReportType = {0x60, 5, QXD_V5_IE("%1u    ", IDS_V5R_LBL_REPORT_TYPE, kReportTypes)};
const tFieldDesc kFailureReason = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_FAILURE_REASON, kFailureReasons)};
const tFieldDesc kControlElement = {0x7F, 0,
                                    QXD_V5_IE("%-3u  ", IDS_V5R_LBL_CONTROL_ELEMENT, kControlElements)};
const tFieldDesc kControlId = {0x7F, 0, QXD_V5_IE("%-3u  ", IDS_V5R_LBL_CONTROL_ID, kControlIds)};
// A value without mask and shift, because the number fills whole octets.
const tValDesc kV5InterfaceId = QXD_V5_NUM("%-4u", IDS_V5R_LBL_INTERFACE_ID, nullptr);

// The diagnostic: the faulty message's type and one element identifier.
const tFieldDesc kDiagReserved = {0x80, 7, QXD_V5_DIAG("%1u    ", IDS_RESERVED_LABEL, kReservedZero)};
const tFieldDesc kDiagIeType = {0x80, 7, QXD_V5_DIAG("%1u    ", IDS_LBL_TYPE, kIeTypes)};
// Has no value table, because the element's name depends on the protocol: DecodeV5Diagnostic looks
// it up and writes it on a line of its own.
const tFieldDesc kDiagIdentifier = {0x7F, 0, {"%-3u  ", IDS_LBL_IE, nullptr, nullptr, 1, 20, 19, 19, 19}};

// Meaning callback of kV5DiagMessage. Message names belong to the protocol in c->ls.prot, so a
// fixed value table can't hold them. When no protocol is set, kEmptyTables stands in and the
// lookup has no null pointer to follow.
int DiagMessageName(DecodeContext* c, const tValDesc* d) {
    const tProtTables* t = c->ls.prot ? c->ls.prot : &kEmptyTables;
    return EmitString(*c, Cat(d->meaningCategory), 1, 10, LookupText(t->messageTypes, c->value));
}
const tFieldDesc kV5DiagMessage = {
    0x7F, 0, {"%-3u  ", IDS_LBL_MESSAGE, nullptr, DiagMessageName, 1, 20, 19, 20, 19}};

const tFieldDesc kGenericSingle = {0x7F, 0, QXD_V5_DIAG("%-3u  ", IDS_LBL_IE, kCodingUnknown)};

// Searches the first list, lists[0]. Returns null both for missing lists and for an unknown key,
// and the diagnostic then shows a generic text.
const tIeEntry* FindIe(const tIeEntry* const* lists, BYTE key) {
    if (!lists) return nullptr;
    // An entry without a decoder marks the end, so a table entry that lacks one would also hide
    // the entries behind it.
    for (const tIeEntry* e = lists[0]; e && e->decoder; ++e)
        if (e->key == key) return e;
    return nullptr;
}

// The octet after the extension bit of an element with one more octet
// when the bit says so: 0 when the element has no such octet.
bool Extended(const DecodeContext& c) {
    // Looks at the octet under the cursor, so it must be asked before the cursor moves on. 0x22
    // gives true, 0xA2 gives false.
    return !(c.Octet() & 0x80);
}

// Suppression indicator and pulse duration type, then, when extended, the
// acknowledgement request and number of pulses.
int PulseOctets(DecodeContext& c, int indent) {
    // Decoding a field leaves the cursor where it is, so several fields can read one octet and
    // AdvanceInIe makes the step to the next. For 0x22 0xA5 the first octet gives suppression 1
    // and duration 2, and its clear bit 8 leads to the second, with acknowledgement request 1 and
    // 5 pulses. The cursor ends on the last octet read; the caller steps past it.
    QXD_TRY(DecodeField(c, kExtensionEither, indent));
    QXD_TRY(DecodeFieldEx(c, kSuppressionField, indent, false));
    QXD_TRY(DecodeFieldEx(c, kPulseDuration, indent, false));
    if (!Extended(c)) return DECODE_OK;
    QXD_TRY(AdvanceInIe(c, 1));
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, kAckRequest, indent, false));
    return DecodeFieldEx(c, kNumberOfPulses, indent, false);
}

} // namespace

// Moves the cursor directly instead of through AdvanceInIe, because after the last octet it lands
// on ieEnd, where the element has no octet left to read.
int V5StepPast(DecodeContext& c) {
    ++c.cur;
    return c.Status();
}

int V5Field2(DecodeContext& c, const tField2Desc& f, int indent) {
    // With ieEnd at 10 and the cursor at 9 there is just one octet left: the field isn't decoded,
    // and the caller gets the result of a step beyond the element. On success the cursor stays on
    // the first of the two octets.
    if (c.cur + 1 >= c.ls.ieEnd) return AdvanceInIe(c, 1);
    return DecodeField2(c, f, indent);
}

// Empty content is accepted and shows nothing. Otherwise one octet is decoded, 0x85 giving
// extension 1 and field 5 for a 0x7F mask, and the cursor stops right after it even if the element
// is longer.
int DecodeV5ExtAndField(DecodeContext& c, int indent, const tFieldDesc& field) {
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, field, indent, false));
    return V5StepPast(c);
}

// Must be entered with the cursor still on the cause octet, not after it: the steps and the length
// checks below count from there.
int DecodeV5Diagnostic(DecodeContext& c, int indent) {
    const LayerState& ls = c.ls;
    // The length includes the cause octet: 1 means no diagnostic, 2 adds the message type, 3 adds
    // the element identifier.
    if (ls.ieLength < 2) return V5StepPast(c);
    // The parts below show only in this category, so without it the cursor jumps straight to the
    // end of the element.
    if (!c.Has(DCAT_IE_HEX)) {
        c.cur = ls.ieEnd;
        return c.Status();
    }
    EmitString(c, DCAT_IE_HEX, c.labelColumn + indent, 8, IDS_V5R_LBL_DIAGNOSTIC);
    QXD_TRY(EndLine(c, DCAT_IE_HEX));
    QXD_TRY(AdvanceInIe(c, 1));
    QXD_TRY(DecodeField(c, kDiagReserved, indent));
    QXD_TRY(DecodeFieldEx(c, kV5DiagMessage, indent, false));
    if (ls.ieLength < 3) return V5StepPast(c);
    QXD_TRY(AdvanceInIe(c, 1));
    // Remembers the identifier's position, since the element decoder called below may move the
    // cursor.
    const DWORD at = c.cur;
    const BYTE identifier = c.Octet();
    QXD_TRY(DecodeField(c, kDiagIeType, indent));
    const tProtTables* t = ls.prot ? ls.prot : &kEmptyTables;
    // Bit 8 tells the two kinds of element apart. 0xA3 is looked up among the single-octet
    // elements under (0xA3 >> 4) & 7 = 2, while 0x23 is looked up among the variable-length ones
    // under 0x23.
    if (identifier & 0x80) {
        // A single-octet element, as the element walk decodes one.
        if (const tIeEntry* e = FindIe(t->singleOctet, (identifier >> 4) & 0x07))
            QXD_TRY(e->decoder(&c, indent));
        else
            QXD_TRY(DecodeFieldEx(c, kGenericSingle, indent, false));
    } else {
        QXD_TRY(DecodeFieldEx(c, kDiagIdentifier, indent, false));
        const tIeEntry* e = FindIe(t->variableLength, identifier & 0x7F);
        // An identifier the protocol doesn't know still gets its line, with the unknown-coding
        // text.
        EmitString(c, DCAT_IE_HEX, c.labelColumn + c.valueOffset - 2 + indent, 10,
                   e ? e->name : IDS_CODING_UNKNOWN);
        QXD_TRY(EndLine(c, DCAT_IE_HEX));
    }
    // Puts the cursor after the identifier whichever branch ran, so the result doesn't depend on
    // how far the called decoder went.
    c.cur = at + 1;
    return c.Status();
}

// The cursor must be on the first nested element. What lies between it and the end of the outer
// element is taken as the list.
int DecodeV5NestedIeList(DecodeContext& c, int indent, UINT title) {
    EmitString(c, DCAT_IE, c.labelColumn + indent, 8, title);
    QXD_TRY(EndLine(c, DCAT_IE));
    // The nested elements are decoded through the same context, whose ls describes the current
    // element. Without this copy the outer element's length and end would be lost.
    const LayerState saved = c.ls;
    const DWORD savedEnd = c.end;
    // Narrows the data to the outer element so that the list can't run into the element after it.
    // When the data is cut short, say end 16 with ieEnd 20, the smaller end stays.
    if (saved.ieEnd < c.end) c.end = saved.ieEnd;
    // The result is held back until the saved state is in place again; returning early would leave
    // the context with the narrowed end.
    const int r = DecodeIeList(c, indent, false);
    c.ls = saved;
    c.end = savedEnd;
    // Skips what the list left undecoded, but goes no further than the data does.
    c.cur = saved.ieEnd < savedEnd ? saved.ieEnd : savedEnd;
    // A full output must reach the caller. Other results concern the nested list, so they give way
    // to the status of the restored outer context.
    return r == DECODE_FULL ? DECODE_FULL : c.Status();
}

// ---- PSTN ----

int DecodeV5SequenceNumber(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kSequenceNumber);
}

int DecodeV5CadencedRinging(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kCadencedRinging);
}

int DecodeV5Attenuation(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kAttenuation);
}

int DecodeV5SteadySignal(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kSteadySignal);
}

// Uses the combined signal table, as the signal can be a steady or a pulsed one.
int DecodeV5DisableAutonomousAck(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kV5Signal);
}

// For 0xFF 0x22 0xA5 this shows pulse type 127, then suppression 1, duration 2, request 1 and 5
// pulses.
int DecodeV5PulsedSignal(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, kPulseType, indent, false));
    // The length decides whether pulse octets follow, not bit 8 of the first octet, which must be
    // 1 in either case.
    if (c.ls.ieLength >= 2) {
        QXD_TRY(AdvanceInIe(c, 1));
        QXD_TRY(PulseOctets(c, indent));
    }
    return V5StepPast(c);
}

// One octet carries four fields: 0xC5 is extension 1, acknowledgement 1, spare 0 and digit 5.
int DecodeV5DigitSignal(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, kDigitAckField, indent, false));
    QXD_TRY(DecodeFieldEx(c, kDigitSpare, indent, false));
    QXD_TRY(DecodeFieldEx(c, kDigitInformation, indent, false));
    return V5StepPast(c);
}

// Needs two octets, the signal and the duration type; in 0x8A the second one gives spare 0 and
// duration type 10.
int DecodeV5RecognitionTime(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, kV5Signal, indent, false));
    QXD_TRY(AdvanceInIe(c, 1));
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, kSpareBit7, indent, false));
    QXD_TRY(DecodeFieldEx(c, kDurationType, indent, false));
    return V5StepPast(c);
}

int DecodeV5EnableAutonomousAck(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, kV5Signal, indent, false));
    QXD_TRY(AdvanceInIe(c, 1));
    const BYTE response = c.Octet() & 0x7F;
    QXD_TRY(DecodeField(c, kExtensionEither, indent));
    QXD_TRY(DecodeFieldEx(c, kResponse, indent, false));
    // The value of the response, not its extension bit, decides: pulse codes lie at 107 and above,
    // steady ones at 28 and below. So 127 calls for pulse octets and 5 ends the element here.
    if (response >= 64) {
        // A pulsed response: how the pulses are applied.
        QXD_TRY(AdvanceInIe(c, 1));
        QXD_TRY(PulseOctets(c, indent));
    }
    return V5StepPast(c);
}

// Doesn't step past the cause octet, because DecodeV5Diagnostic starts from it and makes that step
// itself.
int DecodeV5Cause(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
    QXD_TRY(DecodeFieldEx(c, kCauseType, indent, false));
    return DecodeV5Diagnostic(c, indent);
}

int DecodeV5ResourceUnavailable(DecodeContext* c, int indent) {
    if (c->ls.ieLength == 0) return DECODE_OK;
    return DecodeV5NestedIeList(*c, indent, IDS_V5R_FAILED_REQUEST);
}

// For 0x7E 0x00 0x02 0x25 0xA3 the pulse type is 126 and the rate type 0; the clear bit 8 of the
// second octet announces the count in the next two. The repetition is 1, from bits 7-6 of 0x25,
// and the fifth octet gives suppression 1 and duration 3.
int DecodeV5EnableMetering(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kExtensionExtended, indent));
    QXD_TRY(DecodeFieldEx(c, kPulseType, indent, false));
    QXD_TRY(AdvanceInIe(c, 1));
    const bool withCount = Extended(c);
    QXD_TRY(DecodeField(c, kExtensionEither, indent));
    QXD_TRY(DecodeFieldEx(c, kRateType, indent, false));
    // Counts the octets taken so far: pulse type and rate type, or four with the reporting count.
    // A length beyond it means that the suppression octet is present.
    DWORD used = 2;
    if (withCount) {
        QXD_TRY(AdvanceInIe(c, 1));
        QXD_TRY(DecodeField(c, kExtensionExtended, indent));
        QXD_TRY(V5Field2(c, kReportingCount, indent));
        // V5Field2 left the cursor on the first count octet; the repetition bits sit in the
        // second.
        QXD_TRY(AdvanceInIe(c, 1));
        QXD_TRY(DecodeFieldEx(c, kRepetitionField, indent, false));
        used = 4;
    }
    if (c.ls.ieLength > used) {
        QXD_TRY(AdvanceInIe(c, 1));
        QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
        QXD_TRY(DecodeFieldEx(c, kSuppressionField, indent, false));
        QXD_TRY(DecodeFieldEx(c, kPulseDuration, indent, false));
    }
    return V5StepPast(c);
}

// Two octets hold the pulse count and, in bits 7-6 of the second, the report type.
int DecodeV5MeteringReport(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    if (c.ls.ieLength == 0) return DECODE_OK;
    QXD_TRY(DecodeField(c, kExtensionExtended, indent));
    QXD_TRY(V5Field2(c, kPulseCount, indent));
    QXD_TRY(AdvanceInIe(c, 1));
    QXD_TRY(DecodeFieldEx(c, kReportType, indent, false));
    // The failure reason is the third octet, so the length tells whether it is there.
    if (c.ls.ieLength == 3) {
        QXD_TRY(AdvanceInIe(c, 1));
        QXD_TRY(DecodeField(c, kV5ExtensionFinal, indent));
        QXD_TRY(DecodeFieldEx(c, kFailureReason, indent, false));
    }
    return V5StepPast(c);
}

// ---- Control ----

int DecodeV5ControlFunctionElement(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kControlElement);
}

int DecodeV5ControlFunctionId(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kControlId);
}

int DecodeV5Variant(DecodeContext* c, int indent) {
    return DecodeV5ExtAndField(*c, indent, kVariant);
}

int DecodeV5InterfaceId(DecodeContext* cp, int indent) {
    DecodeContext& c = *cp;
    // Takes at most three octets and accepts a shorter number; octets after the third are left
    // unread.
    const DWORD count = c.ls.ieLength < 3 ? c.ls.ieLength : 3;
    if (count == 0) return DECODE_OK;
    QXD_TRY(DecodeNumberLE(c, kV5InterfaceId, indent, static_cast<int>(count)));
    // The number decoder is given the count but leaves the cursor on the first octet, so the step
    // over the number is made here.
    c.cur += count;
    return c.Status();
}

} // namespace qxdec
