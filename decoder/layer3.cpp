// Layer 3 of the D channel: protocol discriminator, call reference, message
// type and the walk over the information elements with their codeset
// shifts, lengths and contents. While it walks it notes the elements for the
// table row and for the filter.
#include "decoders.h"
#include "shared_codes.h"
#include "strings_core.h"
#include "strings_l2.h"
#include "strings_l3.h"
#include "strings_l3_names.h"
#include "v5_decoders.h"

namespace qxdec {
namespace {

// Decodes a layer-3 message from the cursor on and records what it finds in the layer state.
// DecodeLayer3 hands the frame to the V5 decoder or to a choice by SAPI; for SAPI 0 that leads to
// the message header and then to DecodeIeList. The list walk sends each element to a single-octet
// or a variable-length handler, and these find the decoder in the protocol tables through the
// active codeset. The header has to come first because its discriminator selects those tables. A
// handler that succeeds leaves the shared cursor on the first octet behind its element.
const tCodeText kCrFlagNames[] = {
    {0, IDS_CR_ORIGINATION}, {1, IDS_CR_DESTINATION}, {0, IDS_NONE}, {0, IDS_NONE}};
const tCodeText kLengthForms[] = {
    {0, IDS_LEN_SHORT}, {1, IDS_LEN_LONG}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};

int CrLengthMeaning(DecodeContext* c, const tValDesc*) {
    if (c->value == 0) {
        // A length of 0 has no value octet, so no call reference line would follow. With
        // DCAT_L3_BITS on, the text joins the length line; otherwise a complete call reference
        // line is written here.
        if (c->Has(DCAT_L3_BITS)) return EmitString(*c, DCAT_L3_BITS, 1, 10, IDS_DUMMY_CR);
        EmitString(*c, DCAT_L3, c->labelColumn, 8, IDS_LBL_CR_VALUE);
        EmitString(*c, DCAT_L3, 7, 10, IDS_DUMMY_CR);
        return EndLine(*c, DCAT_L3);
    }
    if (c->value > 3) return EmitString(*c, DCAT_L3_BITS, 1, 10, IDS_NOT_ALLOWED);
    return c->Status();
}

int GlobalCrMeaning(DecodeContext* c, const tValDesc* d) {
    return c->value == 0 ? EmitString(*c, Cat(d->meaningCategory), 1, 10, IDS_GLOBAL_CR) : c->Status();
}

const tProtTables& Tables(const DecodeContext& c) {
    return c.ls.prot ? *c.ls.prot : kEmptyTables;
}

int MessageName(DecodeContext* c, const tValDesc* d) {
    return EmitString(*c, Cat(d->meaningCategory), 1, 10, LookupText(Tables(*c).messageTypes, c->value));
}

int NationalMessageName(DecodeContext* c, const tValDesc* d) {
    return EmitString(*c, Cat(d->meaningCategory), 1, 10,
                      LookupText(Tables(*c).nationalMessageTypes, c->value));
}

int LockingShiftToZero(DecodeContext* c, const tValDesc* d) {
    // Reads the octet again because the value holds just the codeset, while the answer also needs
    // the procedure bit: 0x90 is a locking shift to codeset 0 and gets the text, 0x98 is
    // non-locking and does not.
    const BYTE o = c->Octet();
    if (!(o & 0x08) && (o & 0x07) == 0)
        return EmitString(*c, Cat(d->meaningCategory), 1, 10, IDS_NOT_APPLICABLE);
    return c->Status();
}

// ---- Descriptors ----

const tValDesc kPd = {"%-3u  ", IDS_LBL_PD, kDiscriminatorNames, nullptr, 1, 20, 17, 20, 17};
const tFieldDesc kCrReserved = {0xF0, 4, {"", IDS_RESERVED_LABEL, kReservedZero, nullptr, 1, 20, 20, 0, 20}};
const tFieldDesc kCrLength = {
    0x0F, 0, {"%-2u   ", IDS_LBL_CR_LENGTH, nullptr, CrLengthMeaning, 1, 20, 20, 20, 20}};
const tFieldDesc kCrFlag = {0x80, 7, {"%1u    ", IDS_LBL_CR_FLAG, kCrFlagNames, nullptr, 1, 20, 17, 20, 17}};
const tFieldDesc kCrValue1 = {
    0x7F, 0, {"%-3u  ", IDS_LBL_CR_VALUE, nullptr, GlobalCrMeaning, 1, 20, 17, 17, 17}};
const tField2Desc kCrValue2 = {
    0x7F, 0xFF, 0, 0, {"%-5u", IDS_LBL_CR_VALUE, nullptr, GlobalCrMeaning, 1, 20, 17, 17, 17}};
const tFieldDesc kMessageReserved = {
    0x80, 7, {"", IDS_RESERVED_LABEL, kReservedZero, nullptr, 1, 20, 20, 0, 20}};
const tFieldDesc kMessageType = {
    0x7F, 0, {"%-3u  ", IDS_LBL_MESSAGE, nullptr, MessageName, 1, 20, 17, 20, 17}};
const tValDesc kNationalType = {"%-3u  ", IDS_LBL_NAT_MSG, nullptr, NationalMessageName, 1, 20, 17, 20, 17};

const tFieldDesc kIeType = {0x80, 7, {"%1u    ", IDS_LBL_TYPE, kIeTypes, nullptr, 1, 20, 20, 20, 20}};
const tFieldDesc kIeIdentifier = {0x7F, 0, {"%-3u  ", IDS_LBL_IE, nullptr, nullptr, 0, 20, 17, 20, 17}};
const tValDesc kIeLength = {"%-3u  ", IDS_LBL_LENGTH, nullptr, nullptr, 1, 20, 20, 20, 20};
const tFieldDesc kLengthForm = {
    0x80, 7, {"%1u    ", IDS_LBL_LEN_FORM, kLengthForms, nullptr, 1, 20, 19, 20, 19}};
const tFieldDesc kShortLength = {0x7F, 0, {"%-3u", IDS_LBL_LENGTH, nullptr, nullptr, 1, 20, 19, 20, 19}};
const tFieldDesc kLengthOctets = {0x7F, 0, {"%-2u ", IDS_LBL_LEN_LEN, nullptr, nullptr, 1, 20, 19, 20, 19}};
const tValDesc kLongLength = {"%-4u", IDS_LBL_LENGTH, nullptr, nullptr, 1, 20, 19, 20, 19};

const tFieldDesc kShiftIdentifier = {
    0x70, 4, {"%-3u  ", IDS_LBL_IE, kShiftNames, nullptr, 1, 20, 17, 20, 17}};
const tFieldDesc kShiftProcedure = {
    0x08, 3, {"%1u    ", IDS_LBL_PROCEDURE, kShiftProcedures, nullptr, 1, 20, 17, 20, 17}};
const tFieldDesc kShiftCodeset = {
    0x07, 0, {"%1u    ", IDS_LBL_CODESET, kCodesets, LockingShiftToZero, 1, 20, 17, 20, 17}};
const tFieldDesc kGenericIdentifier = {
    0x7F, 0, {"%-3u  ", IDS_LBL_IE, kCodingUnknown, nullptr, 1, 20, 17, 20, 17}};
const tFieldDesc kGenericIdentifierNamed = {
    0x7F, 0, {"%-3u  ", IDS_LBL_IE, nullptr, nullptr, 0, 20, 17, 20, 17}};

const tIeEntry* FindEntry(const tIeEntry* const* lists, BYTE codeset, BYTE key) {
    if (!lists) return nullptr;
    // A list ends at the entry without a decoder, so a real entry must have one. The codeset is
    // cut to three bits as an index, and a codeset whose list is null finds nothing.
    for (const tIeEntry* e = lists[codeset & 7]; e && e->decoder; ++e)
        if (e->key == key) return e;
    return nullptr;
}

bool IsV5Message(const DecodeContext& c) {
    return c.protocol == 1 && c.ls.pd == kV5Discriminator;
}

int SingleOctetElement(DecodeContext& c, int indent) {
    LayerState& ls = c.ls;
    const DWORD start = c.cur;
    const BYTE o = c.Octet();
    const BYTE key = (o >> 4) & 0x07;
    if (key == 1 && !IsV5Message(c)) {
        ls.wasShift = true;
        // Noted before the codeset changes, so the filter sees the shift under the codeset it was
        // sent in.
        NoteFilterIe(c, o & 0x70);
        QXD_TRY(DecodeField(c, kShiftIdentifier, indent));
        QXD_TRY(DecodeFieldEx(c, kShiftProcedure, indent, false));
        QXD_TRY(DecodeFieldEx(c, kShiftCodeset, indent, false));
        const BYTE codeset = o & 0x07;
        const bool locking = !(o & 0x08);
        // 0x96 selects codeset 6 and locks it. 0x9E also selects 6 but leaves lockedCodeset alone,
        // and DecodeIeList goes back to that after the next element.
        ls.activeCodeset = codeset;
        if (locking) ls.lockedCodeset = codeset;
        ls.locking = locking;
    } else if (const tIeEntry* e = FindEntry(Tables(c).singleOctet, ls.activeCodeset, key)) {
        QXD_TRY(e->decoder(&c, indent));
    } else {
        NoteFilterIe(c, o & 0x7F);
        QXD_TRY(DecodeField(c, kGenericIdentifier, indent));
    }
    // Set from the start offset, so the walk advances by one octet whatever the decoder did with
    // the cursor.
    c.cur = start + 1;
    return DECODE_OK;
}

int VariableLengthElement(DecodeContext& c, int indent) {
    LayerState& ls = c.ls;
    const DWORD start = c.cur;
    const BYTE identifier = c.Octet();
    const tIeEntry* e = FindEntry(Tables(c).variableLength, ls.activeCodeset, identifier & 0x7F);
    const WORD name = e ? e->name : IDS_CODING_UNKNOWN;
    QXD_TRY(DecodeField(c, kIeIdentifier, indent));
    EmitString(c, DCAT_L3, 1, 10, name);
    QXD_TRY(EndLine(c, DCAT_L3));
    QXD_TRY(Advance(c, 1));

    DWORD length = 0;
    DWORD lengthOctets = 1;
    // Chosen by name and not by identifier, since the same identifier can stand for another
    // element in a different codeset or protocol.
    if (name == IDS_IE_EXTENDED_FACILITY) {
        const BYTE form = c.Octet();
        QXD_TRY(DecodeField(c, kLengthForm, indent));
        if (!(form & 0x80)) {
            length = form & 0x7F;
            QXD_TRY(DecodeFieldEx(c, kShortLength, indent, false));
        } else {
            const DWORD n = form & 0x7F;
            QXD_TRY(DecodeFieldEx(c, kLengthOctets, indent, false));
            QXD_TRY(Advance(c, 1));
            // At least one octet has to remain behind the n length octets, so n equal to the
            // remainder fails too: with n 2 and 2 octets left there is no content to decode.
            if (n >= c.Remaining()) {
                EmitError(c, IDS_UNEXPECTED_END);
                return DECODE_CANNOT;
            }
            QXD_TRY(DecodeNumber(c, kLongLength, indent, static_cast<int>(n)));
            // Held to 0xFFFF because ieLength is a WORD and a larger number would wrap: 0x10005
            // would turn into 5.
            length = c.value >= 0x10000 ? 0xFFFF : c.value;
            lengthOctets = n;
        }
    } else {
        length = c.Octet();
        QXD_TRY(DecodeOctet(c, kIeLength, indent));
    }
    if (length != 0) {
        QXD_TRY(Advance(c, lengthOctets));
    } else {
        // An element without content may be the last one, so the cursor is allowed to reach the
        // end here.
        c.cur = lengthOctets >= c.Remaining() ? c.end : c.cur + lengthOctets;
    }
    // The claimed length is cut to what the buffer holds, so ieEnd cannot lie behind the end: 10
    // claimed with 6 left is reported and then decoded as 6.
    if (length > c.Remaining()) {
        EmitError(c, IDS_IE_TOO_LONG);
        length = c.Remaining();
    }
    ls.ieLength = static_cast<WORD>(length);
    ls.ieEnd = c.cur + length;
    NoteRowIe(c, name, static_cast<WORD>(length + 2), start);
    NoteFilterIeCodeset(c, identifier);

    if (!e) return DumpIeContent(&c, indent + 2);
    QXD_TRY(e->decoder(&c, indent + 2));
    if (c.cur < ls.ieEnd) {
        EmitError(c, IDS_IE_CONTENT_SHORTER);
        QXD_TRY(EmitUndecoded(c, IDS_IE_UNDECODED, IDS_CODING_UNKNOWN, 8, 20, 19, 0, ls.ieEnd - c.cur));
    }
    // Whatever the decoder consumed, the walk goes on at the end given by the length, so one odd
    // element does not shift those after it. A decoder may stop early; the rest was shown as
    // undecoded above.
    c.cur = ls.ieEnd;
    return c.Status();
}

// SAPI 0: discriminator, call reference, message type, then the elements.
int CallControl(DecodeContext& c) {
    LayerState& ls = c.ls;
    QXD_TRY(Advance(c, 0));

    ls.pd = c.Octet();
    ls.pdShortName = DiscriminatorShortName(ls.pd);
    QXD_TRY(DecodeOctet(c, kPd, 0));
    ls.pdDecoded = true;
    QXD_TRY(Advance(c, 1));
    ls.prot = ProtocolTables(ls.pd);

    const BYTE length = c.Octet() & 0x0F;
    ls.crLength = length;
    QXD_TRY(DecodeField(c, kCrReserved, 0));
    QXD_TRY(DecodeFieldEx(c, kCrLength, 0, false));
    QXD_TRY(Advance(c, 1));
    // Only lengths 1 and 2 are decoded: 0x85 as a single octet is flag 1, destination, and value
    // 5. Longer references get an error line but are still skipped by their length, so the message
    // type is found.
    if (length == 1 || length == 2) {
        ls.crFlag = c.Octet() >> 7;
        ls.crFlagText = ls.crFlag ? IDS_CR_DEST_SHORT : IDS_CR_ORIGIN_SHORT;
        QXD_TRY(DecodeField(c, kCrFlag, 0));
        if (length == 1) {
            ls.crValue = c.Octet() & 0x7F;
            QXD_TRY(DecodeFieldEx(c, kCrValue1, 0, false));
        } else {
            QXD_TRY(DecodeField2(c, kCrValue2, 0));
            ls.crValue = static_cast<WORD>(c.value);
        }
    } else if (length >= 3) {
        QXD_TRY(EmitErrorIn(c, 17, 2, IDS_CR_UNDECODABLE));
    }
    QXD_TRY(Advance(c, length));
    ls.crDecoded = true;

    ls.messageTypeOffset = c.cur;
    ls.messageType = c.Octet() & 0x7F;
    ls.messageName = LookupText(Tables(c).messageTypes, ls.messageType);
    ls.messageDecoded = true;
    QXD_TRY(DecodeField(c, kMessageReserved, 0));
    QXD_TRY(DecodeFieldEx(c, kMessageType, 0, false));
    // Type 0 is an escape: the real type is in the next octet and has its own name list.
    if (ls.messageType == 0 && !IsV5Message(c)) {
        QXD_TRY(Advance(c, 1));
        ls.nationalType = c.Octet();
        ls.nationalName = LookupText(Tables(c).nationalMessageTypes, ls.nationalType);
        ls.nationalDecoded = true;
        QXD_TRY(DecodeOctet(c, kNationalType, 0));
    }
    ++c.cur;

    // The walk also runs under ParseOnly without any element output wanted, because it fills the
    // notes for row and filter.
    if (c.AtEnd() || !(c.Has(DCAT_IE) || c.ParseOnly())) return DECODE_OK;
    c.valueOffset = 22;
    EndLine(c, DCAT_IE);
    EmitString(c, DCAT_IE, 0, 1, IDS_TITLE_IES);
    EndLine(c, DCAT_IE);
    const int r = DecodeIeList(c, 0, true);
    // Put back before the result is returned, so that a failed walk does not leave the element
    // offset in place.
    c.valueOffset = 8;
    return r;
}

} // namespace

void NoteRowIe(DecodeContext& c, WORD name, WORD length, DWORD start) {
    if (c.mode != kModeTableRow) return;
    LayerState& ls = c.ls;
    if (ls.rowIeCount < QXD_ROW_IES)
        ls.rowIes[ls.rowIeCount++] = RowIe{name, length, start};
    else
        ls.rowIeMore = true;
}

// Stores the active codeset with the code, as a code alone is ambiguous across codesets. Entries
// beyond QXD_FILTER_IES are dropped without a mark, unlike in the row list.
void NoteFilterIe(DecodeContext& c, BYTE code) {
    if (c.mode != kModeFilter) return;
    LayerState& ls = c.ls;
    if (ls.filterSingleCount < QXD_FILTER_IES)
        ls.filterSingle[ls.filterSingleCount++] = FilterIe{ls.activeCodeset, code};
}

void NoteFilterIeCodeset(DecodeContext& c, BYTE identifier) {
    if (c.mode != kModeFilter) return;
    LayerState& ls = c.ls;
    if (ls.filterVariableCount < QXD_FILTER_IES)
        ls.filterVariable[ls.filterVariableCount++] = FilterIe{ls.activeCodeset, identifier};
}

int DumpIeContent(DecodeContext* cp, int) {
    DecodeContext& c = *cp;
    const DWORD end = c.ls.ieEnd < c.end ? c.ls.ieEnd : c.end;
    const DWORD count = c.cur < end ? end - c.cur : 0;
    if (count && c.Has(DCAT_IE_HEX)) {
        QXD_TRY(EmitUndecoded(c, IDS_IE_UNKNOWN_CONTENT, IDS_NONE, 8, 20, 19, 0, count));
        QXD_TRY(EmitQuotedRange(c, 18, c.cur, c.cur + count, 1, 0));
    }
    // The cursor moves to the element's end even when nothing is shown, so the walk can go on with
    // the next identifier.
    c.cur = end;
    return c.Status();
}

int DecodeSingleOctetByTable(DecodeContext& c, const tCodeText* names, int indent) {
    const BYTE o = c.Octet();
    // The list is keyed by all seven low bits: 0xA1 looks up 0x21. The cursor stays put;
    // SingleOctetElement steps past the octet.
    const WORD name = LookupText(names, o & 0x7F);
    NoteRowIe(c, name, 1, c.cur);
    NoteFilterIe(c, o & 0x7F);
    QXD_TRY(DecodeField(c, kGenericIdentifierNamed, indent));
    EmitString(c, DCAT_L3, 1, 10, name);
    return EndLine(c, DCAT_L3);
}

int DecodeSingleOctetFields(DecodeContext& c, const tFieldDesc& first, const tFieldDesc* second, int indent) {
    const BYTE o = c.Octet();
    const DWORD value = static_cast<DWORD>(o & first.mask) >> first.shift;
    NoteRowIe(c, first.val.values ? LookupText(first.val.values, value) : IDS_CODING_UNKNOWN, 1, c.cur);
    // Notes the kind without the value bits, so 0xB5 and 0xBF both count as 0x30 for the filter.
    NoteFilterIe(c, o & 0x70);
    QXD_TRY(DecodeField(c, first, indent));
    if (second) QXD_TRY(DecodeFieldEx(c, *second, indent, false));
    return DECODE_OK;
}

int DecodeIeList(DecodeContext& c, int indent, bool separators) {
    LayerState& ls = c.ls;
    ls.activeCodeset = 0;
    ls.lockedCodeset = 0;
    ls.locking = true;
    while (!c.AtEnd()) {
        ls.wasShift = false;
        const BYTE o = c.Octet();
        QXD_TRY(DecodeField(c, kIeType, indent));
        QXD_TRY((o & 0x80) ? SingleOctetElement(c, indent) : VariableLengthElement(c, indent));
        // The row is full, so walking on could add nothing to it; this counts as success.
        if (c.mode == kModeTableRow && ls.rowIeMore) return DECODE_OK;
        // A non-locking shift holds for one element. The shift itself must not trigger the return,
        // hence wasShift: after 0x9E the next element is read in codeset 6, and the one after it
        // in the locked codeset again.
        if (!ls.wasShift && !ls.locking) ls.activeCodeset = ls.lockedCodeset;
        if (separators) {
            EmitString(c, DCAT_IE, c.baseIndent, 1, IDS_IE_SEPARATOR);
            QXD_TRY(EndLine(c, DCAT_IE));
        }
    }
    return DECODE_OK;
}

int IsdnLayer3BySapi(DecodeContext& c) {
    switch (c.ls.sapi) {
    case 0:
        return CallControl(c);
    case 1:
        EmitErrorIn(c, 17, 2, IDS_NOTE_SAPI1_A);
        return EmitErrorIn(c, 17, 2, IDS_NOTE_SAPI1_B);
    case 16:
        return DecodeX25PacketLayer(c);
    case 63:
        return EmitErrorIn(c, 17, 2, IDS_NOTE_SAPI63);
    default:
        return c.Status();
    }
}

int DecodeLayer3(DecodeContext& c) {
    LayerState& ls = c.ls;
    // Stored before the early return, so the offset is also known for frames whose layer 3 is not
    // decoded.
    ls.l3Offset = c.cur;
    if (!ls.carriesL3 || !(c.Has(DCAT_L3) || c.ParseOnly())) return DECODE_OK;
    SetLabelColumn(c, 20);
    EmitString(c, DCAT_L3, 0, 1, IDS_TITLE_L3);
    EndLine(c, DCAT_L3);
    ls.pdDecoded = ls.crDecoded = ls.messageDecoded = ls.nationalDecoded = false;
    // A message that ends early is shown as far as it goes: only a full
    // buffer is passed on.
    if (c.protocol == 1)
        V5Layer3(c);
    else
        IsdnLayer3BySapi(c);
    return EndLine(c, DCAT_L3);
}

} // namespace qxdec
