// The V5 decoders' shared parts: the protocol index of an envelope-function
// address, the layer-3 tables of each protocol, and the element decoders the
// tables name.
#pragma once

#include "decoders.h"
#include "shared_codes.h"
#include "strings_records.h"

namespace qxdec {

// Protocol index (LayerState::v5Protocol) by envelope-function address.
enum V5Protocol : BYTE {
    kV5Pstn = 0,
    kV5Control = 1,
    kV5Bcc = 2,
    kV5Protection = 3,
    kV5LinkControl = 4,
    kV5Reserved = 5,
    kV5IsdnPort = 6,
};
BYTE V5ProtocolOf(WORD efAddress);

constexpr BYTE kV5Discriminator = 0x48;

// Layer-3 tables by envelope-function address (kEmptyTables for an address
// without tables of its own).
const tProtTables* V5TablesOf(WORD efAddress);

// Single-octet element decoders (v5_tables.cpp).
int DecodeV5LineInformation(DecodeContext* c, int indent);
int DecodeV5State(DecodeContext* c, int indent);
int DecodeV5AutonomousSequence(DecodeContext* c, int indent);
int DecodeV5SequenceResponse(DecodeContext* c, int indent);
int DecodeV5PulseNotification(DecodeContext* c, int indent);
int DecodeV5PerformanceGrading(DecodeContext* c, int indent);
int DecodeV5RejectionCauseSingle(DecodeContext* c, int indent);

// Variable-length element decoders (v5_elements*.cpp).
int DecodeV5SequenceNumber(DecodeContext* c, int indent);
int DecodeV5CadencedRinging(DecodeContext* c, int indent);
int DecodeV5PulsedSignal(DecodeContext* c, int indent);
int DecodeV5SteadySignal(DecodeContext* c, int indent);
int DecodeV5DigitSignal(DecodeContext* c, int indent);
int DecodeV5RecognitionTime(DecodeContext* c, int indent);
int DecodeV5EnableAutonomousAck(DecodeContext* c, int indent);
int DecodeV5DisableAutonomousAck(DecodeContext* c, int indent);
int DecodeV5Cause(DecodeContext* c, int indent);
int DecodeV5ResourceUnavailable(DecodeContext* c, int indent);
int DecodeV5EnableMetering(DecodeContext* c, int indent);
int DecodeV5MeteringReport(DecodeContext* c, int indent);
int DecodeV5Attenuation(DecodeContext* c, int indent);
int DecodeV5ControlFunctionElement(DecodeContext* c, int indent);
int DecodeV5ControlFunctionId(DecodeContext* c, int indent);
int DecodeV5Variant(DecodeContext* c, int indent);
int DecodeV5InterfaceId(DecodeContext* c, int indent);
int DecodeV5UserPortId(DecodeContext* c, int indent);
int DecodeV5IsdnPortChannelId(DecodeContext* c, int indent);
int DecodeV5TimeSlotId(DecodeContext* c, int indent);
int DecodeV5MultiSlotMap(DecodeContext* c, int indent);
int DecodeV5BccRejectCause(DecodeContext* c, int indent);
int DecodeV5BccProtocolErrorCause(DecodeContext* c, int indent);
int DecodeV5ConnectionIncomplete(DecodeContext* c, int indent);
int DecodeV5PhysicalCChannelId(DecodeContext* c, int indent);
int DecodeV5ProtectionRejectionCause(DecodeContext* c, int indent);
int DecodeV5ProtectionProtocolErrorCause(DecodeContext* c, int indent);
int DecodeV5LinkControlFunction(DecodeContext* c, int indent);

// Category bit numbers of element fields: raw columns, label, value and
// meaning; the diagnostic parts show only with DCAT_IE_HEX.
#define QXD_V5_IE(format, label, values)                                                                     \
    { format, label, values, nullptr, 1, 20, 18, 20, 18 }
// Spare bits show only with the bit columns.
#define QXD_V5_SPARE(format, label, values)                                                                  \
    { format, label, values, nullptr, 1, 20, 20, 20, 20 }
// A number that is the information itself shows with the label.
#define QXD_V5_NUM(format, label, values)                                                                    \
    { format, label, values, nullptr, 1, 20, 18, 18, 18 }
#define QXD_V5_DIAG(format, label, values)                                                                   \
    { format, label, values, nullptr, 1, 20, 19, 20, 19 }

// Bit 8 of an octet that must be the element's last.
inline constexpr tFieldDesc kV5ExtensionFinal = {
    0x80, 7, QXD_V5_IE("%1u    ", IDS_V5R_LBL_EXTENSION, kFinalOctetOnly)};

// Helpers of the element decoders (v5_elements.cpp).
// Steps past the octet just decoded, the element's last one.
int V5StepPast(DecodeContext& c);
// A two-octet field whose second octet must lie inside the element.
int V5Field2(DecodeContext& c, const tField2Desc& f, int indent);
// The diagnostic after a cause octet: the message type and the element
// identifier of the faulty message.
int DecodeV5Diagnostic(DecodeContext& c, int indent);
// The rest of the element decoded as a list of elements, under a title.
int DecodeV5NestedIeList(DecodeContext& c, int indent, UINT title);
// An extension bit that must be 1 and a field in bits 7-1: the whole
// content of many elements.
int DecodeV5ExtAndField(DecodeContext& c, int indent, const tFieldDesc& field);

} // namespace qxdec
