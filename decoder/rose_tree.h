// The type tree of the supplementary-service components carried by the
// Facility elements: ROSE components (invoke, return result, return error,
// reject), the arguments and results of the operations of the ETSI
// supplementary-service modules, and the object identifier names of the
// globally identified operations and errors. The nodes named here are
// shared between the rose_*.cpp files.
#pragma once

#include "asn1_nodes.h"
#include "strings_core.h"

// Ends a value-text list: codes not listed show "coding unknown".
#define QXD_TEXTS_END                                                                                        \
    {0, IDS_NONE}, {                                                                                         \
        0, IDS_CODING_UNKNOWN                                                                                \
    }

namespace qxdec {

// Root entry "Components" and the object identifier tree (rose_components.cpp).
extern const AsnEntry kRoseComponents;
extern const AsnOidArc kRoseOidTree[];

// Facility element contents (rose_facility.cpp).
int DecodeFacilityIe(DecodeContext* c, int indent);

namespace rose {

// The content of a Q931InformationElement: an element list.
int DecodeEmbeddedIeList(DecodeContext* c, int indent, DWORD length, const BYTE* buffer);

// ---- Addressing and common types (rose_common.cpp) ----
extern const AsnNode kPartyNumber;
extern const AsnNode kPartySubaddress;
extern const AsnNode kAddress;
extern const AsnNode kPresentedAddressScreened;
extern const AsnNode kPresentedNumberUnscreened;
extern const AsnNode kServedUserNr;
extern const AsnNode kBasicService;
extern const AsnNode kQ931InformationElement; // REF [APPLICATION 0] IMPLICIT OCTET STRING
extern const AsnNode kGeneralizedTime;        // REF [UNIVERSAL 24] IMPLICIT VisibleString
extern const AsnNode kPresentationAllowedIndicator;
extern const AsnNode kBoolean;
extern const AsnNode kNull;

// ---- Advice of charge (rose_aoc.cpp) ----
extern const AsnNode kChargingCase;
extern const AsnNode kAocsCurrencyArgument;
extern const AsnNode kAocsSpecialArrArgument;
extern const AsnNode kAocdCurrencyArgument;
extern const AsnNode kAocdChargingUnitArgument;
extern const AsnNode kAoceCurrencyArgument;
extern const AsnNode kAoceChargingUnitArgument;
extern const AsnNode kChargingAssociation;
extern const AsnNode kChargingRequestResult;

// ---- Diversion and selective call forwarding (rose_diversion.cpp) ----
extern const AsnNode kActivationDiversionArgument;
extern const AsnNode kDeactivationDiversionArgument;
extern const AsnNode kInterrogationDiversionArgument;
extern const AsnNode kDiversionInformationArgument;
extern const AsnNode kCallDeflectionArgument;
extern const AsnNode kCallReroutingArgument;
extern const AsnNode kDivertingLegInformation1Argument;
extern const AsnNode kDivertingLegInformation2Argument;
extern const AsnNode kIntResultList;
extern const AsnNode kServedUserNumberList;
extern const AsnNode kActivationScfArgument;
extern const AsnNode kDeactivationScfArgument;
extern const AsnNode kInterrogationScfArgument;
extern const AsnNode kInterrogateScfListArgument;

// ---- Other services (rose_services.cpp) ----
extern const AsnNode kUserUserArgument;
extern const AsnNode kCugCallArgument;
extern const AsnNode kCallLinkageId;
extern const AsnNode kCcbsReference;
extern const AsnNode kCcbsInterrogateArgument;
extern const AsnNode kCcbsEraseArgument;
extern const AsnNode kCcbsRemoteUserFreeArgument;
extern const AsnNode kCcbsStatusRequestArgument;
extern const AsnNode kCcbsTRequestArgument;
extern const AsnNode kCcbsRequestResult;
extern const AsnNode kCcbsInterrogateResult;
extern const AsnNode kCcbsStatusRequestResult;
extern const AsnNode kStatusRequestArgument;
extern const AsnNode kStatusResult;
extern const AsnNode kLinkId;
extern const AsnNode kEctInformArgument;
extern const AsnNode kCallTransferIdentity;
extern const AsnNode kLoopResult;
extern const AsnNode kConfSize;
extern const AsnNode kConferenceId;
extern const AsnNode kPartyId;
extern const AsnNode kSplitConfArgument;
extern const AsnNode kBeginConfResult;
extern const AsnNode kMonitorTFphArgument;
extern const AsnNode kFreeTFphArgument;
extern const AsnNode kCallTFphArgument;
extern const AsnNode kMwiActivateArgument;
extern const AsnNode kMwiDeactivateArgument;
extern const AsnNode kMwiIndicateArgument;

} // namespace rose
} // namespace qxdec
