// Bearer capability and low layer compatibility: transfer capability, mode
// and rate, then the layer octets (layer 1 with the V.110 and V.120 rate
// adaption octets, layer 2, layer 3).
#include "ie_fields.h"
#include "strings_core.h"
#include "strings_ie.h"

namespace qxdec {
namespace {

// In these tables the IDS_NONE row ends the real codes and the row after it is the text for a code
// not found. The code 0 in both is a filler, as the genuine 0 in the first row shows.
const tCodeText kCapabilities[] = {
    {0, IDS_Q_ITC_SPEECH},  {8, IDS_Q_ITC_UDI},    {9, IDS_Q_ITC_RDI}, {16, IDS_Q_ITC_AUDIO},
    {17, IDS_Q_ITC_UDI_TA}, {24, IDS_Q_ITC_VIDEO}, {0, IDS_NONE},      {0, IDS_RESERVED},
};
const tCodeText kModes[] = {
    {0, IDS_Q_MODE_CIRCUIT}, {2, IDS_Q_MODE_PACKET}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kRates[] = {
    {0, IDS_Q_RATE_PACKET}, {16, IDS_Q_RATE_64},   {17, IDS_Q_RATE_2X64}, {19, IDS_Q_RATE_384},
    {21, IDS_Q_RATE_1536},  {23, IDS_Q_RATE_1920}, {0, IDS_NONE},         {0, IDS_RESERVED},
};
const tCodeText kStructures[] = {
    {0, IDS_Q_STRUCT_DEFAULT},      {1, IDS_Q_STRUCT_8KHZ}, {4, IDS_Q_STRUCT_SDU},
    {7, IDS_Q_STRUCT_UNSTRUCTURED}, {0, IDS_NONE},          {0, IDS_RESERVED},
};
const tCodeText kConfigurations[] = {{0, IDS_Q_POINT_TO_POINT}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kEstablishments[] = {{0, IDS_Q_DEMAND}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kSymmetries[] = {{0, IDS_Q_BIDIRECTIONAL}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kLayerIds[] = {
    {1, IDS_Q_LAYER1_ID}, {2, IDS_Q_LAYER2_ID}, {3, IDS_Q_LAYER3_ID}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
const tCodeText kL1Protocols[] = {
    {1, IDS_Q_L1_V110}, {2, IDS_Q_L1_ULAW}, {3, IDS_Q_L1_ALAW},      {4, IDS_Q_L1_G721},
    {5, IDS_Q_L1_H221}, {6, IDS_Q_L1_H223}, {7, IDS_Q_L1_NON_CCITT}, {8, IDS_Q_L1_V120},
    {9, IDS_Q_L1_X31},  {0, IDS_NONE},      {0, IDS_RESERVED},
};
const tCodeText kSyncAsync[] = {
    {0, IDS_Q_SYNCHRONOUS}, {1, IDS_Q_ASYNCHRONOUS}, {0, IDS_NONE}, {0, IDS_RESERVED}};
const tCodeText kNegotiations[] = {
    {0, IDS_Q_INBAND_NOT_POSSIBLE}, {1, IDS_Q_INBAND_POSSIBLE}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// The row is chosen by a 5-bit code and not by the speed: 8 is 9.6 and 21 is 0.1345. Codes 17 and
// 20 have no row and read as reserved.
const tCodeText kUserRates[] = {
    {0, IDS_Q_UR_E_BITS},
    {1, IDS_Q_UR_0_6},
    {2, IDS_Q_UR_1_2},
    {3, IDS_Q_UR_2_4},
    {4, IDS_Q_UR_3_6},
    {5, IDS_Q_UR_4_8},
    {6, IDS_Q_UR_7_2},
    {7, IDS_Q_UR_8},
    {8, IDS_Q_UR_9_6},
    {9, IDS_Q_UR_14_4},
    {10, IDS_Q_UR_16},
    {11, IDS_Q_UR_19_2},
    {12, IDS_Q_UR_32},
    {13, IDS_Q_UR_38_4},
    {14, IDS_Q_UR_48},
    {15, IDS_Q_UR_56},
    {16, IDS_Q_UR_64},
    {18, IDS_Q_UR_57_6},
    {19, IDS_Q_UR_28_8},
    {21, IDS_Q_UR_0_1345},
    {22, IDS_Q_UR_0_100},
    {23, IDS_Q_UR_0_075_1_2},
    {24, IDS_Q_UR_1_2_0_075},
    {25, IDS_Q_UR_0_050},
    {26, IDS_Q_UR_0_075},
    {27, IDS_Q_UR_0_110},
    {28, IDS_Q_UR_0_150},
    {29, IDS_Q_UR_0_200},
    {30, IDS_Q_UR_0_300},
    {31, IDS_Q_UR_12},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kIntermediateRates[] = {
    {0, IDS_Q_NOT_USED}, {1, IDS_Q_IR_8}, {2, IDS_Q_IR_16},
    {3, IDS_Q_IR_32},    {0, IDS_NONE},   {0, IDS_RESERVED},
};
// Builds a complete two-value table for a one-bit field, with its closing rows. The macro is
// undefined again after the last use, so it stays local to this block.
#define QXD_BIT_TEXTS(name, zero, one)                                                                       \
    const tCodeText name[] = {{0, zero}, {1, one}, {0, IDS_NONE}, {0, IDS_RESERVED}}
QXD_BIT_TEXTS(kNicTx, IDS_Q_NIC_TX_0, IDS_Q_NIC_TX_1);
QXD_BIT_TEXTS(kNicRx, IDS_Q_NIC_RX_0, IDS_Q_NIC_RX_1);
QXD_BIT_TEXTS(kFlowTx, IDS_Q_FLOW_TX_0, IDS_Q_FLOW_TX_1);
QXD_BIT_TEXTS(kFlowRx, IDS_Q_FLOW_RX_0, IDS_Q_FLOW_RX_1);
QXD_BIT_TEXTS(kHeaders, IDS_Q_HEADER_0, IDS_Q_HEADER_1);
QXD_BIT_TEXTS(kMultiFrames, IDS_Q_MULTI_FRAME_0, IDS_Q_MULTI_FRAME_1);
QXD_BIT_TEXTS(kOpModes, IDS_Q_OP_MODE_0, IDS_Q_OP_MODE_1);
QXD_BIT_TEXTS(kLliTexts, IDS_Q_LLI_0, IDS_Q_LLI_1);
QXD_BIT_TEXTS(kAssignors, IDS_Q_ASSIGNOR_0, IDS_Q_ASSIGNOR_1);
QXD_BIT_TEXTS(kInbands, IDS_Q_INBAND_0, IDS_Q_INBAND_1);
QXD_BIT_TEXTS(kDuplexModes, IDS_Q_HALF_DUPLEX, IDS_Q_FULL_DUPLEX);
QXD_BIT_TEXTS(kOutband, IDS_Q_OUTBAND_NOT_POSSIBLE, IDS_Q_OUTBAND_POSSIBLE);
#undef QXD_BIT_TEXTS
const tCodeText kStopBits[] = {
    {0, IDS_Q_NOT_USED}, {1, IDS_Q_BITS_1}, {2, IDS_Q_BITS_1_5},
    {3, IDS_Q_BITS_2},   {0, IDS_NONE},     {0, IDS_RESERVED},
};
// The code is not the number of bits: 1 means 5 data bits, 2 means 7 and 3 means 8.
const tCodeText kDataBits[] = {
    {0, IDS_Q_NOT_USED}, {1, IDS_Q_BITS_5}, {2, IDS_Q_BITS_7},
    {3, IDS_Q_BITS_8},   {0, IDS_NONE},     {0, IDS_RESERVED},
};
const tCodeText kParities[] = {
    {0, IDS_Q_PARITY_ODD}, {2, IDS_Q_PARITY_EVEN}, {3, IDS_Q_PARITY_NONE}, {4, IDS_Q_PARITY_0},
    {5, IDS_Q_PARITY_1},   {0, IDS_NONE},          {0, IDS_RESERVED},
};
// Unlike the other tables, this one also ends in IDS_NONE as its text for codes not found.
// ModemText depends on that to tell a missing name from a found one; with IDS_RESERVED there, its
// ranges would no longer be reached.
const tCodeText kModems[] = {
    {17, IDS_Q_MODEM_V21},    {18, IDS_Q_MODEM_V22}, {19, IDS_Q_MODEM_V22BIS},
    {20, IDS_Q_MODEM_V23},    {21, IDS_Q_MODEM_V26}, {22, IDS_Q_MODEM_V26BIS},
    {23, IDS_Q_MODEM_V26TER}, {24, IDS_Q_MODEM_V27}, {25, IDS_Q_MODEM_V27BIS},
    {26, IDS_Q_MODEM_V27TER}, {27, IDS_Q_MODEM_V29}, {28, IDS_Q_MODEM_V32},
    {30, IDS_Q_MODEM_V34},    {0, IDS_NONE},         {0, IDS_NONE},
};
const tCodeText kBcL2Protocols[] = {
    {2, IDS_Q_L2_Q921}, {6, IDS_Q_L2_X25}, {12, IDS_Q_L2_LAN}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
// Low layer compatibility has its own list and names more protocols than the bearer capability
// list above; code 13, for instance, has a name here and is reserved there.
const tCodeText kLlcL2Protocols[] = {
    {1, IDS_Q_LLC2_BASIC}, {2, IDS_Q_LLC2_Q921}, {6, IDS_Q_LLC2_X25},      {7, IDS_Q_LLC2_X25_MULTILINK},
    {8, IDS_Q_LLC2_LAPB},  {9, IDS_Q_LLC2_ARM},  {10, IDS_Q_LLC2_NRM},     {11, IDS_Q_LLC2_ABM},
    {12, IDS_Q_LLC2_LAN},  {13, IDS_Q_LLC2_X75}, {17, IDS_Q_LLC2_ISO7776}, {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kBcL3Protocols[] = {
    {2, IDS_Q_L3_Q931}, {6, IDS_Q_L3_X25}, {11, IDS_Q_L3_TR9577}, {0, IDS_NONE}, {0, IDS_RESERVED},
};
const tCodeText kLlcL3Protocols[] = {
    {2, IDS_Q_LLC3_Q931},    {6, IDS_Q_LLC3_X25},  {7, IDS_Q_LLC3_ISO8208}, {8, IDS_Q_LLC3_ISO8348},
    {9, IDS_Q_LLC3_ISO8473}, {10, IDS_Q_LLC3_T70}, {0, IDS_NONE},           {0, IDS_RESERVED},
};
// There is no real code in front of the end mark, so whatever value comes in reads as to be
// defined.
const tCodeText kToBeDefined[] = {{0, IDS_NONE}, {0, IDS_Q_TO_BE_DEFINED}};
// The high half of the protocol number says little alone. For 12 the text points on to the line of
// the low half, which names the protocol.
const tCodeText kAddL3Msb[] = {{12, IDS_Q_SEE_BELOW}, {0, IDS_NONE}, {0, IDS_RESERVED}};
// Looked up with both halves joined into one byte, so the keys are full 8-bit values and not the
// 4-bit ones of the single fields.
const tCodeText kAddL3Protocols[] = {
    {0xCC, IDS_Q_ADD_L3_IP}, {0xCF, IDS_Q_ADD_L3_PPP}, {0, IDS_NONE}, {0, IDS_RESERVED}};

// Mask and shift belong together: the shift is the number of bits below the mask, so that the
// table is searched with a value counted from 0. The transfer mode, with mask 0x60 and shift 5,
// turns 0x40 into 2, packet mode.
const tFieldDesc kCapability = QXD_IE_FIELD(0x1F, 0, "%-3u  ", IDS_QL_TRANSFER_CAPABILITY, kCapabilities);
const tFieldDesc kTransferMode = QXD_IE_FIELD(0x60, 5, "%-3u  ", IDS_QL_TRANSFER_MODE, kModes);
const tFieldDesc kTransferRate = QXD_IE_FIELD(0x1F, 0, "%-3u  ", IDS_QL_TRANSFER_RATE, kRates);
const tFieldDesc kStructure = QXD_IE_FIELD(0x70, 4, "%-3u  ", IDS_QL_STRUCTURE, kStructures);
const tFieldDesc kConfiguration = QXD_IE_FIELD(0x0C, 2, "%-3u  ", IDS_QL_CONFIGURATION, kConfigurations);
const tFieldDesc kEstablishment = QXD_IE_FIELD(0x03, 0, "%-3u  ", IDS_QL_ESTABLISHMENT, kEstablishments);
const tFieldDesc kSymmetry = QXD_IE_FIELD(0x60, 5, "%-3u  ", IDS_QL_SYMMETRY, kSymmetries);
// Uses the rate table of the forward direction, as the rate from destination to origin has the
// same coding.
const tFieldDesc kRateDestOrig = QXD_IE_FIELD(0x1F, 0, "%-3u  ", IDS_QL_RATE_DEST_ORIG, kRates);
const tFieldDesc kLayerId = QXD_IE_FIELD(0x60, 5, "%-3u  ", IDS_QL_LAYER_ID, kLayerIds);
const tFieldDesc kL1Protocol = QXD_IE_FIELD(0x1F, 0, "%-3u  ", IDS_QL_L1_PROTOCOL, kL1Protocols);
const tFieldDesc kSync = QXD_IE_FIELD(0x40, 6, "%1u    ", IDS_QL_SYNC_ASYNC, kSyncAsync);
const tFieldDesc kNegotiation = QXD_IE_FIELD(0x20, 5, "%1u    ", IDS_QL_NEGOTIATION, kNegotiations);
const tFieldDesc kUserRate = QXD_IE_FIELD(0x1F, 0, "%-3u  ", IDS_QL_USER_RATE, kUserRates);
const tFieldDesc kIntermediateRate =
    QXD_IE_FIELD(0x60, 5, "%-3u  ", IDS_QL_INTERMEDIATE_RATE, kIntermediateRates);
const tFieldDesc kNicOnTx = QXD_IE_FIELD(0x10, 4, "%1u    ", IDS_QL_NIC_TX, kNicTx);
const tFieldDesc kNicOnRx = QXD_IE_FIELD(0x08, 3, "%1u    ", IDS_QL_NIC_RX, kNicRx);
const tFieldDesc kFlowOnTx = QXD_IE_FIELD(0x04, 2, "%1u    ", IDS_QL_FLOW_TX, kFlowTx);
const tFieldDesc kFlowOnRx = QXD_IE_FIELD(0x02, 1, "%1u    ", IDS_QL_FLOW_RX, kFlowRx);
const tFieldDesc kHeader = QXD_IE_FIELD(0x40, 6, "%1u    ", IDS_QL_HEADER, kHeaders);
const tFieldDesc kMultiFrame = QXD_IE_FIELD(0x20, 5, "%1u    ", IDS_QL_MULTI_FRAME, kMultiFrames);
const tFieldDesc kOpMode = QXD_IE_FIELD(0x10, 4, "%1u    ", IDS_QL_OP_MODE, kOpModes);
const tFieldDesc kLli = QXD_IE_FIELD(0x08, 3, "%1u    ", IDS_QL_LLI, kLliTexts);
const tFieldDesc kAssignor = QXD_IE_FIELD(0x04, 2, "%1u    ", IDS_QL_ASSIGNOR, kAssignors);
const tFieldDesc kInband = QXD_IE_FIELD(0x02, 1, "%1u    ", IDS_QL_INBAND, kInbands);
const tFieldDesc kStopBitsField = QXD_IE_FIELD(0x60, 5, "%-3u  ", IDS_QL_STOP_BITS, kStopBits);
const tFieldDesc kDataBitsField = QXD_IE_FIELD(0x18, 3, "%-3u  ", IDS_QL_DATA_BITS, kDataBits);
const tFieldDesc kParity = QXD_IE_FIELD(0x07, 0, "%-3u  ", IDS_QL_PARITY, kParities);
const tFieldDesc kDuplex = QXD_IE_FIELD(0x40, 6, "%1u    ", IDS_QL_DUPLEX, kDuplexModes);
// Has no table because part of the texts come from ranges; ModemText supplies the text.
const tFieldDesc kModem = QXD_IE_FIELD(0x3F, 0, "%-3u  ", IDS_QL_MODEM, nullptr);
const tFieldDesc kBcL2Protocol = QXD_IE_FIELD(0x1F, 0, "%-3u  ", IDS_QL_L2_PROTOCOL, kBcL2Protocols);
const tFieldDesc kLlcL2Protocol = QXD_IE_FIELD(0x1F, 0, "%-3u  ", IDS_QL_L2_PROTOCOL, kLlcL2Protocols);
const tFieldDesc kOptL2 = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_OPT_L2, kToBeDefined);
const tFieldDesc kBcL3Protocol = QXD_IE_FIELD(0x1F, 0, "%-3u  ", IDS_QL_L3_PROTOCOL, kBcL3Protocols);
const tFieldDesc kLlcL3Protocol = QXD_IE_FIELD(0x1F, 0, "%-3u  ", IDS_QL_L3_PROTOCOL, kLlcL3Protocols);
const tFieldDesc kOptL3 = QXD_IE_FIELD(0x7F, 0, "%-3u  ", IDS_QL_OPT_L3, kToBeDefined);
const tFieldDesc kAddL3MsbField = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_ADD_L3_MSB, kAddL3Msb);
const tFieldDesc kAddL3LsbField = QXD_IE_FIELD(0x0F, 0, "%-3u  ", IDS_QL_ADD_L3_LSB, nullptr);
const tFieldDesc kNegotiationIndicator =
    QXD_IE_FIELD(0x40, 6, "%1u    ", IDS_QL_NEGOTIATION_INDICATOR, kOutband);

constexpr BYTE kProtocolV110 = 1;
constexpr BYTE kProtocolV120 = 8;
constexpr BYTE kProtocolTr9577 = 11;

// The modem names, then the ranges that the coding leaves to national and
// user-specified use; everything else is reserved.
WORD ModemText(BYTE value) {
    // Named modems come first. Of the rest, 0 to 6 and 32 to 47 are national use and 48 to 63
    // user-specified, the callers having masked the value to 6 bits. What remains, such as 7 to
    // 16, 29 and 31, is reserved.
    const WORD name = LookupText(kModems, value);
    if (name != IDS_NONE) return name;
    if (value <= 6 || (value >= 32 && value <= 47)) return IDS_Q_NATIONAL_USE;
    if (value >= 48) return IDS_Q_USER_SPECIFIED;
    return IDS_RESERVED;
}

// The sub-decoders below leave the cursor on the last octet they decoded,
// or at the element's end when a required octet was missing.

// Octet 4 and its extensions 4a and 4b.
int TransferModeOctets(DecodeContext& c, int indent) {
    // The octet is read before the cursor moves, since its top bit decides later whether an
    // extension follows: set means last octet of the group, clear means one more. 0x90 is circuit
    // mode (0) with rate code 16, 64 kbit/s, and ends the group at once.
    const BYTE o4 = c.Octet();
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kTransferMode, indent));
    QXD_TRY(DecodeField(c, kTransferRate, indent));
    if (o4 & 0x80) return c.Status();
    QXD_IE_NEXT(c);
    const BYTE o4a = c.Octet();
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kStructure, indent));
    QXD_TRY(DecodeField(c, kConfiguration, indent));
    QXD_TRY(DecodeField(c, kEstablishment, indent));
    if (o4a & 0x80) return c.Status();
    // When the announced octet is missing, the cursor is left at the element's end, which
    // DecodeCapability tests for after the call.
    QXD_IE_NEXT(c);
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kSymmetry, indent));
    return DecodeField(c, kRateDestOrig, indent);
}

// Octets 5b to 5d of V.110 and V.120 rate adaption.
int RateAdaptionOctets(DecodeContext& c, BYTE protocol, int indent) {
    const BYTE o5b = c.Octet();
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    if (protocol == kProtocolV110) {
        for (const tFieldDesc* f : {&kIntermediateRate, &kNicOnTx, &kNicOnRx, &kFlowOnTx, &kFlowOnRx})
            QXD_TRY(DecodeField(c, *f, indent));
    } else {
        for (const tFieldDesc* f : {&kHeader, &kMultiFrame, &kOpMode, &kLli, &kAssignor, &kInband})
            QXD_TRY(DecodeField(c, *f, indent));
    }
    QXD_TRY(DecodeField(c, SpareField(0x01), indent));
    if (o5b & 0x80) return c.Status();
    QXD_IE_NEXT(c);
    // Octet 5c packs three fields: 0xBB ends the group and gives stop bits code 1 (1 bit), data
    // bits code 3 (8 bits) and parity code 3 (none).
    const BYTE o5c = c.Octet();
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kStopBitsField, indent));
    QXD_TRY(DecodeField(c, kDataBitsField, indent));
    QXD_TRY(DecodeField(c, kParity, indent));
    if (o5c & 0x80) return c.Status();
    QXD_IE_NEXT(c);
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, kDuplex, indent));
    return FieldText(c, kModem, indent, ModemText(c.Octet() & 0x3F));
}

// Layer 1 octet 5 and 5a; *goOn false when octets follow that no coding
// here describes.
int Layer1Octets(DecodeContext& c, int indent, bool* goOn) {
    const BYTE o5 = c.Octet();
    const BYTE protocol = o5 & 0x1F;
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kLayerId, indent));
    QXD_TRY(DecodeField(c, kL1Protocol, indent));
    // A set top bit ends layer 1 here, as in 0xA3: layer 1 with protocol 3, A-law, and no rate
    // octets.
    if (o5 & 0x80) return c.Status();
    QXD_IE_NEXT(c);
    const BYTE o5a = c.Octet();
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kSync, indent));
    QXD_TRY(DecodeField(c, kNegotiation, indent));
    QXD_TRY(DecodeField(c, kUserRate, indent));
    if (o5a & 0x80) return c.Status();
    // Octet 5a has announced another octet, but its layout is known for V.110 and V.120 alone.
    // Going on would make the caller take that octet for the start of a new layer.
    if (protocol != kProtocolV110 && protocol != kProtocolV120) {
        *goOn = false;
        return c.Status();
    }
    QXD_IE_NEXT(c);
    return RateAdaptionOctets(c, protocol, indent);
}

// In a bearer capability the group is a single octet, and its top bit is shown but not followed.
// In low layer compatibility a clear top bit announces one more octet.
int Layer2Octets(DecodeContext& c, bool llc, int indent) {
    const BYTE o6 = c.Octet();
    QXD_TRY(DecodeField(c, llc ? kExtOptional : kExtFinal, indent));
    QXD_TRY(DecodeField(c, kLayerId, indent));
    QXD_TRY(DecodeField(c, llc ? kLlcL2Protocol : kBcL2Protocol, indent));
    if (!llc || (o6 & 0x80)) return c.Status();
    QXD_IE_NEXT(c);
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    return DecodeField(c, kOptL2, indent);
}

// Three forms branch off after octet 7: low layer compatibility takes one optional octet, a bearer
// capability with TR 9577 takes two that together name a protocol, and a bearer capability with
// another protocol cannot be extended and clears the flag for the caller.
int Layer3Octets(DecodeContext& c, bool llc, int indent, bool* goOn) {
    const BYTE o7 = c.Octet();
    const BYTE protocol = o7 & 0x1F;
    QXD_TRY(DecodeField(c, kExtOptional, indent));
    QXD_TRY(DecodeField(c, kLayerId, indent));
    QXD_TRY(DecodeField(c, llc ? kLlcL3Protocol : kBcL3Protocol, indent));
    if (o7 & 0x80) return c.Status();
    if (!llc && protocol != kProtocolTr9577) {
        // Only the protocol identification of TR 9577 extends this octet.
        *goOn = false;
        return c.Status();
    }
    QXD_IE_NEXT(c);
    if (llc) {
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        return DecodeField(c, kOptL3, indent);
    }
    // The high half has to be kept until the next octet supplies the low half. 0x0C followed by
    // 0x8C gives 0xC and 0xC, joined to 0xCC, which is IP; a low half of 0xF gives 0xCF, PPP. The
    // joined name appears on the line of the low half.
    const BYTE msb = c.Octet() & 0x0F;
    QXD_TRY(DecodeField(c, kExtExtended, indent));
    QXD_TRY(DecodeField(c, SpareField(0x70), indent));
    QXD_TRY(DecodeField(c, kAddL3MsbField, indent));
    QXD_IE_NEXT(c);
    const BYTE lsb = c.Octet() & 0x0F;
    QXD_TRY(DecodeField(c, kExtFinal, indent));
    QXD_TRY(DecodeField(c, SpareField(0x70), indent));
    return FieldText(c, kAddL3LsbField, indent, LookupText(kAddL3Protocols, (msb << 4) | lsb));
}

// Common walk for both elements; llc selects the wider protocol tables and the extra octets that
// low layer compatibility allows. It goes from the capability octet through the transfer mode
// group to the layer groups, each of which hands back the cursor on its last octet.
int DecodeCapability(DecodeContext& c, bool llc, int indent) {
    if (IeEmpty(c)) return c.Status();
    const BYTE o3 = c.Octet();
    const BYTE coding = (o3 >> 5) & 0x03;
    QXD_TRY(DecodeField(c, llc ? kExtOptional : kExtFinal, indent));
    QXD_TRY(DecodeField(c, kCodingStandard, indent));
    // The capability names hold for coding standard 0. For another coding the value is shown
    // without a text, and the rest of the element is left to UnknownCodingStandard, since its
    // layout is not known either.
    QXD_TRY(DecodeField(c, coding == 0 ? kCapability : WithTexts(kCapability, nullptr), indent));
    if (coding != 0) return UnknownCodingStandard(c);
    // Octet 3a exists in low layer compatibility and is announced by a clear top bit. A bearer
    // capability goes straight on to octet 4 whatever that bit says.
    if (llc && !(o3 & 0x80)) {
        QXD_IE_NEXT(c);
        QXD_TRY(DecodeField(c, kExtFinal, indent));
        QXD_TRY(DecodeField(c, kNegotiationIndicator, indent));
        QXD_TRY(DecodeField(c, SpareField(0x3F), indent));
    }
    QXD_IE_NEXT(c);
    QXD_TRY(TransferModeOctets(c, indent));
    // Layer octets while the element lasts; bits 7-6 name the layer.
    for (;;) {
        // This test has to come first: a group that lacked a required octet leaves the cursor at
        // the element's end, where there is no current octet to finish.
        if (IeEmpty(c)) return c.Status();
        if (!MoreInIe(c)) return FinishIe(c);
        // The next octet is inspected before the cursor moves to it, so that one without a layer
        // number stays undecoded for FinishIe. 0xA3 gives 5 AND 3 = 1, layer 1. The order of the
        // layers is not checked, nor whether one repeats.
        const BYTE layer = (c.OctetAt(c.cur + 1) >> 5) & 0x03;
        if (layer == 0) return FinishIe(c);
        ++c.cur;
        // Set anew for each group because the sub-decoders only clear it. The loop ends in any
        // case, as each round moves the cursor on by at least one octet.
        bool goOn = true;
        if (layer == 1)
            QXD_TRY(Layer1Octets(c, indent, &goOn));
        else if (layer == 2)
            QXD_TRY(Layer2Octets(c, llc, indent));
        else
            QXD_TRY(Layer3Octets(c, llc, indent, &goOn));
        if (IeEmpty(c)) return c.Status();
        // The octets still ahead continue a group in an unknown layout, so reading a layer number
        // from them would give false results.
        if (!goOn) return FinishIe(c);
    }
}

} // namespace

int DecodeBearerCapabilityIe(DecodeContext* c, int indent) {
    return DecodeCapability(*c, false, indent);
}

int DecodeLowLayerCompatibilityIe(DecodeContext* c, int indent) {
    return DecodeCapability(*c, true, indent);
}

// Decodes a single octet that carries one attribute, chosen by the character '1' to '9', with the
// same field descriptions as the full element. The cursor is not moved. Fields that share an octet
// in the element stand alone here, so the bits of their neighbours are decoded as spare. Another
// character writes nothing.
int DecodeBearerAttribute(DecodeContext& c, BYTE attribute, int indent) {
    switch (attribute) {
    case '1':
        QXD_TRY(DecodeField(c, kExtOptional, indent));
        return DecodeField(c, kCapability, indent);
    case '2':
        QXD_TRY(DecodeField(c, kTransferMode, indent));
        return DecodeField(c, SpareField(0x1F), indent);
    case '3':
        QXD_TRY(DecodeField(c, kExtOptional, indent));
        return DecodeField(c, kTransferRate, indent);
    case '4':
        QXD_TRY(DecodeField(c, kStructure, indent));
        return DecodeField(c, SpareField(0x0F), indent);
    case '5':
        // Configuration and establishment share octet 4a in the element but are attributes '5' and
        // '6' here. Each keeps its bit position, 0x0C and 0x03, and the rest of the seven low bits
        // is treated as spare.
        QXD_TRY(DecodeField(c, SpareField(0x70), indent));
        QXD_TRY(DecodeField(c, kConfiguration, indent));
        return DecodeField(c, SpareField(0x03), indent);
    case '6':
        QXD_TRY(DecodeField(c, SpareField(0x7C), indent));
        return DecodeField(c, kEstablishment, indent);
    case '7':
        QXD_TRY(DecodeField(c, kSymmetry, indent));
        return DecodeField(c, SpareField(0x1F), indent);
    case '8':
        QXD_TRY(DecodeField(c, kExtOptional, indent));
        return DecodeField(c, kRateDestOrig, indent);
    case '9': {
        // The layer number in the octet selects the protocol table, taken from the bearer
        // capability set: 0xA3 is layer 1 with protocol 3, A-law. For layer 0 the layer line is
        // all that is written.
        const BYTE layer = (c.Octet() >> 5) & 0x03;
        QXD_TRY(DecodeField(c, kLayerId, indent));
        if (layer == 1) return DecodeField(c, kL1Protocol, indent);
        if (layer == 2) return DecodeField(c, kBcL2Protocol, indent);
        if (layer == 3) return DecodeField(c, kBcL3Protocol, indent);
        return c.Status();
    }
    default:
        return c.Status();
    }
}

} // namespace qxdec
