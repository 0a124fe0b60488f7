// V5 frames: the envelope-function address that selects the V5 protocol,
// the data-link address, and layer 3: protocol discriminator, layer-3
// address, message type and the elements. Frames of ISDN user ports carry
// LAPD and Q.931 and are decoded as such.
#include "shared_codes.h"
#include "strings_core.h"
#include "strings_l2.h"
#include "strings_l3.h"
#include "strings_records.h"
#include "v5_decoders.h"

namespace qxdec {
namespace {

// Shows a V5 frame in three steps that share the layer state of the context: envelope-function
// address, data-link address, layer 3. The first step stores the address and the protocol derived
// from it, and the other two branch on that protocol, so it has to run first. For ISDN user ports
// both later steps hand over to the ISDN decoders. Layer 3 picks its tables by the envelope
// address, reads two address octets laid out by protocol, then the message type and the elements.
// The constant descriptors hold masks, shifts, texts and categories of the fields, while the
// functions move the cursor.
constexpr WORD kCommonControlAddress = 8177;

const tCodeText kV5Discriminators[] = {{0x48, IDS_V5R_PD_V5}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kV5AddressTypes[] = {
    {0, IDS_V5R_ADDR_TYPE_ISDN}, {1, IDS_V5R_ADDR_TYPE_PSTN}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kPstnPortText[] = {{0, IDS_NONE}, {0, IDS_V5R_PSTN_PORT}};
// 8177 is 0x1FF1, the envelope address of the Control protocol; here it marks the common control
// address, and another value names an ISDN port.
const tCodeText kIsdnOrCommon[] = {
    {kCommonControlAddress, IDS_V5R_COMMON_CONTROL}, {0, IDS_NONE}, {0, IDS_V5_ISDN_PORT}};
const tCodeText kBccSources[] = {
    {0, IDS_BCC_LE_CREATED}, {1, IDS_BCC_AN_CREATED}, {0, IDS_NONE}, {0, IDS_CODING_UNKNOWN}};
const tCodeText kBccReference[] = {{0, IDS_NONE}, {0, IDS_V5R_BCC_REFERENCE}};
const tCodeText kLogicalCChannel[] = {{0, IDS_NONE}, {0, IDS_V5R_LOGICAL_C_CHANNEL}};
const tCodeText kLinkIdText[] = {{0, IDS_NONE}, {0, IDS_V5R_LINK_ID}};

// ---- Layer 2: {mask, shift, {format, label, values, special, lineEnd, raw, label, value, meaning}} ----

const tFieldDesc kEfSpare = {
    0x02, 1, {"%1u    ", IDS_V5R_LBL_SPARE_SHORT, kReservedZero, nullptr, 1, 10, 10, 10, 10}};
// The masks keep 6 and 7 bits, which join to 13 once the two low bits of the first octet and the
// lowest bit of the second are dropped. Octets 0xFC 0xE1 give 0x3F and 0x70, together 0x1FF0 or
// 8176.
const tField2Desc kEfAddress = {
    0xFC, 0xFE, 1, 2, {"%-5u", IDS_V5R_LBL_EF_ADDRESS, kV5ProtocolNames, nullptr, 1, 10, 9, 9, 9}};
const tField2Desc kDlAddress = {
    0xFC, 0xFE, 1, 2, {"%-5u", IDS_V5R_LBL_DL_ADDRESS, kV5ProtocolNames, nullptr, 1, 10, 9, 9, 9}};

// ---- Layer 3 ----

const tValDesc kV5Pd = {"%-3u  ", IDS_LBL_PD, kV5Discriminators, nullptr, 1, 20, 17, 20, 17};
const tFieldDesc kV5AddressType = {
    0x01, 0, {"%1u    ", IDS_V5R_LBL_ADDR_TYPE, kV5AddressTypes, nullptr, 1, 20, 17, 20, 17}};
const tField2Desc kPstnAddress = {
    0xFE, 0xFF, 0, 1, {"%-5u", IDS_V5R_LBL_ADDRESS, kPstnPortText, nullptr, 1, 20, 17, 17, 17}};
const tFieldDesc kAddressSpareBit = {
    0x02, 1, {"%1u    ", IDS_V5R_LBL_SPARE_SHORT, kReservedZero, nullptr, 1, 20, 20, 20, 20}};
const tField2Desc kIsdnAddress = {
    0xFC, 0xFE, 1, 2, {"%-5u", IDS_V5R_LBL_ADDRESS, kIsdnOrCommon, nullptr, 1, 20, 17, 17, 17}};
const tFieldDesc kAddressEa = {0x01, 0, {"%1u    ", IDS_LBL_EA, kFinalOctetOnly, nullptr, 1, 20, 20, 20, 20}};
const tFieldDesc kBccSource = {
    0x80, 7, {"%1u    ", IDS_V5R_LBL_SOURCE_ID, kBccSources, nullptr, 1, 20, 17, 20, 17}};
const tField2Desc kBccAddress = {
    0x7F, 0x3F, 0, 2, {"%-5u", IDS_V5R_LBL_ADDRESS, kBccReference, nullptr, 1, 20, 17, 17, 17}};
const tFieldDesc kBccSpare = {
    0xC0, 6, {"%1u    ", IDS_V5R_LBL_SPARE_SHORT, kReservedZero, nullptr, 1, 20, 20, 20, 20}};
const tValDesc kProtectionAddress = {"%-5u", IDS_V5R_LBL_ADDRESS, kLogicalCChannel, nullptr, 1, 20, 17, 17,
                                     17};
const tValDesc kLinkSpare = {"%-3u  ", IDS_V5R_LBL_SPARE_SHORT, kReservedZero, nullptr, 1, 20, 20, 20, 20};
const tValDesc kLinkAddress = {"%-3u  ", IDS_V5R_LBL_ADDRESS, kLinkIdText, nullptr, 1, 20, 17, 17, 17};

// Called through kV5MessageType with the masked type in c->value; without a protocol table the
// empty tables supply the text, so the lookup has a list to work on.
int V5MessageName(DecodeContext* c, const tValDesc* d) {
    const tProtTables* t = c->ls.prot ? c->ls.prot : &kEmptyTables;
    return EmitString(*c, Cat(d->meaningCategory), 1, 10, LookupText(t->messageTypes, c->value));
}

const tFieldDesc kV5MessageReserved = {
    0x80, 7, {"", IDS_RESERVED_LABEL, kReservedZero, nullptr, 1, 20, 20, 0, 20}};
const tFieldDesc kV5MessageType = {
    0x7F, 0, {"%-3u  ", IDS_LBL_MESSAGE, nullptr, V5MessageName, 1, 20, 17, 20, 17}};

// Two octets must be left for an address.
int NeedTwo(DecodeContext& c) {
    if (c.Remaining() >= 2) return DECODE_OK;
    EmitError(c, IDS_UNEXPECTED_END);
    return c.overflow ? DECODE_FULL : DECODE_CANNOT;
}

// The layer-3 address by protocol; 1 for a reserved address, whose octets
// are shown undecoded.
int DecodeV5L3Address(DecodeContext& c) {
    LayerState& ls = c.ls;
    // Two octets of address plus the message type, which V5Layer3 reads right afterwards without a
    // check of its own.
    if (c.Remaining() < 3) {
        EmitError(c, IDS_UNEXPECTED_END);
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    const BYTE o1 = c.Octet();
    DWORD address = 0;
    switch (ls.v5Protocol) {
    case kV5Pstn:
    case kV5Control:
        QXD_TRY(DecodeFieldEx(c, kV5AddressType, 0, true));
        // Bit 1 set means a 15-bit PSTN address: 0x01 0x05 is port 5. Clear means a 13-bit ISDN
        // address followed by the EA bit: 0x00 0x0B is 5 as well.
        if (o1 & 0x01) {
            QXD_TRY(DecodeField2(c, kPstnAddress, 0));
            address = c.value;
        } else {
            QXD_TRY(DecodeFieldEx(c, kAddressSpareBit, 0, false));
            QXD_TRY(DecodeField2(c, kIsdnAddress, 0));
            address = c.value;
            // The EA bit sits in the second octet; the cursor goes back afterwards because the
            // common step at the end adds 2 from the first octet.
            ++c.cur;
            QXD_TRY(DecodeFieldEx(c, kAddressEa, 0, false));
            --c.cur;
        }
        break;
    case kV5Bcc:
        ls.v5BccFromAn = (o1 & 0x80) != 0;
        QXD_TRY(DecodeField(c, kBccSource, 0));
        QXD_TRY(DecodeField2(c, kBccAddress, 0));
        address = c.value;
        ++c.cur;
        QXD_TRY(DecodeFieldEx(c, kBccSpare, 0, false));
        --c.cur;
        break;
    case kV5Protection:
        QXD_TRY(DecodeWord(c, kProtectionAddress, 0));
        address = c.value;
        break;
    case kV5LinkControl:
        QXD_TRY(DecodeOctet(c, kLinkSpare, 0));
        ++c.cur;
        QXD_TRY(DecodeOctet(c, kLinkAddress, 0));
        address = c.value;
        --c.cur;
        break;
    // Reached for the reserved addresses 8181 to 8191, as V5Layer3 has sent ISDN ports elsewhere.
    // The return leaves v5Address untouched and keeps V5Layer3 from reading a message type.
    default:
        // A reserved address: its layer 3 is not known.
        QXD_TRY(EmitUndecoded(c, IDS_V5R_UNKNOWN_ADDRESS, IDS_CODING_UNKNOWN, 8, 20, 17, 0, 2));
        QXD_TRY(EmitQuotedRange(c, 17, c.cur, c.cur + 2, 1, 0));
        return c.overflow ? DECODE_FULL : DECODE_CANNOT;
    }
    ls.v5Address = static_cast<WORD>(address);
    ls.v5AddressDecoded = true;
    c.cur += 2;
    return DECODE_OK;
}

} // namespace

// The result is the distance from 8176, so kV5Pstn to kV5LinkControl have to run from 0 to 4 in
// the order of kV5Protocols: 8178 gives 2, the BCC protocol. An address below 8176 is an ISDN user
// port.
BYTE V5ProtocolOf(WORD efAddress) {
    if (efAddress >= 8176 && efAddress <= 8180) return static_cast<BYTE>(efAddress - 8176);
    if (efAddress >= 8181 && efAddress <= 8191) return kV5Reserved;
    return kV5IsdnPort;
}

int DecodeV5EnvelopeAddress(DecodeContext& c) {
    LayerState& ls = c.ls;
    EmitString(c, DCAT_L2, 0, 1, IDS_V5R_TITLE_EF);
    EndLine(c, DCAT_L2);
    QXD_TRY(NeedTwo(c));
    QXD_TRY(DecodeFieldEx(c, kEfSpare, 0, true));
    QXD_TRY(DecodeFieldEx(c, kEa1, 0, false));
    QXD_TRY(DecodeField2(c, kEfAddress, 0));
    ls.efAddress = static_cast<WORD>(c.value);
    ls.v5Protocol = V5ProtocolOf(ls.efAddress);
    ls.efAddressDecoded = true;
    ++c.cur;
    QXD_TRY(DecodeFieldEx(c, kEa2, 0, false));
    ++c.cur;
    return EndLine(c, DCAT_L2);
}

int DecodeV5DataLinkAddress(DecodeContext& c) {
    LayerState& ls = c.ls;
    if (ls.v5Protocol == kV5IsdnPort) return DecodeIsdnAddress(c);
    QXD_TRY(NeedTwo(c));
    ls.crBit = (c.Octet() & 0x02) != 0;
    // The bit has opposite senses by direction: from the user side 0 marks a command, from the
    // network side 1 does.
    ls.isCommand = c.userToNet ? !ls.crBit : ls.crBit;
    QXD_TRY(DecodeFieldEx(c, c.userToNet ? kCrUN : kCrNU, 0, true));
    QXD_TRY(DecodeFieldEx(c, kEa1, 0, false));
    QXD_TRY(DecodeField2(c, kDlAddress, 0));
    if (c.value != ls.efAddress) {
        // The envelope-function address stays in force.
        EmitErrorIn(c, 9, c.labelColumn, IDS_V5R_DL_DIFFERS);
        EmitErrorIn(c, 9, c.labelColumn, IDS_V5R_EF_USED);
    }
    ++c.cur;
    QXD_TRY(DecodeFieldEx(c, kEa2, 0, false));
    return Advance(c, 1);
}

int V5Layer3(DecodeContext& c) {
    LayerState& ls = c.ls;
    if (ls.v5Protocol == kV5IsdnPort) return IsdnLayer3BySapi(c);
    QXD_TRY(Advance(c, 0));
    ls.pd = c.Octet();
    ls.pdShortName = ls.pd == kV5Discriminator ? IDS_V5R_PD_SHORT : IDS_CODING_UNKNOWN;
    QXD_TRY(DecodeOctet(c, kV5Pd, 0));
    ls.pdDecoded = true;
    QXD_TRY(Advance(c, 1));
    // With a foreign discriminator the names come from the empty tables, yet the address below is
    // still read by the protocol of the envelope address.
    ls.prot = ls.pd == kV5Discriminator ? V5TablesOf(ls.efAddress) : &kEmptyTables;

    QXD_TRY(DecodeV5L3Address(c));

    ls.messageTypeOffset = c.cur;
    // Bit 8 is left out here and shown as reserved below; 0x90 is looked up as 0x10.
    ls.messageType = c.Octet() & 0x7F;
    ls.messageName = LookupText(ls.prot->messageTypes, ls.messageType);
    ls.messageDecoded = true;
    QXD_TRY(DecodeField(c, kV5MessageReserved, 0));
    QXD_TRY(DecodeFieldEx(c, kV5MessageType, 0, false));
    ++c.cur;

    // The table row shows no elements of V5 messages.
    if (c.mode == kModeTableRow || c.AtEnd() || !(c.Has(DCAT_IE) || c.ParseOnly())) return DECODE_OK;
    c.valueOffset = 22;
    EndLine(c, DCAT_IE);
    EmitString(c, DCAT_IE, 0, 1, IDS_TITLE_IES);
    EndLine(c, DCAT_IE);
    // The result is held so that the value offset goes back to 8 when the list fails as well.
    const int r = DecodeIeList(c, 0, true);
    c.valueOffset = 8;
    return r;
}

} // namespace qxdec
