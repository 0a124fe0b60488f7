// The ROSE component structure (invoke, return result, return error, reject
// with their problem codes), the local operation and error values, the
// object identifier tree of the globally identified operations and errors,
// and the argument and result types of each operation by its value.
#include "rose_tree.h"
#include "strings_rose.h"

namespace qxdec {
namespace {

// ---- Local values ----

const tCodeText kOperationTexts[] = {
    {1, IDS_R_UserUserService},
    {2, IDS_R_CugCall},
    {3, IDS_R_MCIDRequest},
    {4, IDS_R_Begin3PTY},
    {5, IDS_R_End3PTY},
    {6, IDS_R_EctExecute},
    {7, IDS_R_ActivationDiversion},
    {8, IDS_R_DeactivationDiversion},
    {9, IDS_R_ActivationStatusNotificationDiv},
    {10, IDS_R_DeactivationStatusNotificationDiv},
    {11, IDS_R_InterrogationDiversion},
    {12, IDS_R_DiversionInformation},
    {13, IDS_R_CallDeflection},
    {14, IDS_R_CallRerouting},
    {15, IDS_R_DivertingLegInformation2},
    {17, IDS_R_InterrogateServedUserNumbers},
    {18, IDS_R_DivertingLegInformation1},
    {19, IDS_R_DivertingLegInformation3},
    {20, IDS_R_ExplicitReservationCreationControl},
    {21, IDS_R_ExplicitReservationManagement},
    {22, IDS_R_ExplicitReservationCancel},
    {30, IDS_R_ChargingRequest},
    {31, IDS_R_AOCSCurrency},
    {32, IDS_R_AOCSSpecialArr},
    {33, IDS_R_AOCDCurrency},
    {34, IDS_R_AOCDChargingUnit},
    {35, IDS_R_AOCECurrency},
    {36, IDS_R_AOCEChargingUnit},
    {37, IDS_R_IdentificationOfCharge},
    {40, IDS_R_BeginCONF},
    {41, IDS_R_AddCONF},
    {42, IDS_R_SplitCONF},
    {43, IDS_R_DropCONF},
    {44, IDS_R_IsolateCONF},
    {45, IDS_R_ReattachCONF},
    {46, IDS_R_PartyDISC},
    {49, IDS_R_IdentifyConferee},
    {66, IDS_R_UUSRequest},
    QXD_TEXTS_END,
};

// Errors are numbered independently of operations: 1 is a user-to-user service as an operation but
// a rejection by the network as an error. The codes have gaps, such as 5, 13 and 22, so rows are
// matched by value.
const tCodeText kErrorTexts[] = {
    {0, IDS_R_NotSubscribed},
    {1, IDS_R_RejectedByNetwork},
    {2, IDS_R_RejectedByUser},
    {3, IDS_R_NotAvailable},
    {4, IDS_R_NotImplemented},
    {6, IDS_R_InvalidServedUserNr},
    {7, IDS_R_InvalidCallState},
    {8, IDS_R_BasicServiceNotProvided},
    {9, IDS_R_NotIncomingCall},
    {10, IDS_R_SupplementaryServiceInteractionNotAllowed},
    {11, IDS_R_ResourceUnvailable},
    {12, IDS_R_InvalidDivertedToNr},
    {14, IDS_R_SpecialServiceNr},
    {15, IDS_R_DiversionToServedUserNr},
    {16, IDS_R_InvalidOrUnregisteredCUGIndex},
    {17, IDS_R_RequestedBasicServiceViolatedCUGConstraints},
    {18, IDS_R_OutgoingCallsBarredWithinCUG},
    {19, IDS_R_IncomingCallsBarredWithinCUG},
    {20, IDS_R_UserNotMemberOfCUG},
    {21, IDS_R_InconsistencyInDesignatedFacilityAndSubscriberClass},
    {23, IDS_R_IncomingCallAccepted},
    {24, IDS_R_NumberOfDiversionsExceeded},
    {26, IDS_R_NoChargingInfoAvailable},
    {28, IDS_R_IllConferenceId},
    {29, IDS_R_IllPartyId},
    {30, IDS_R_NumberOfPartiesExceeded},
    {31, IDS_R_NotActive},
    {32, IDS_R_NotAllowed},
    {33, IDS_R_MaximumNumberOfReservationsReached},
    {34, IDS_R_NoExplicitReservationExistsOrInvalidReservationIndicator},
    {35, IDS_R_UnwantedReservationCreated},
    {36, IDS_R_ImplicitReservationUsed},
    {46, IDS_R_NotActivated},
    {48, IDS_R_RequestAlreadyAccepted},
    QXD_TEXTS_END,
};

// The four problem tables reuse the same small codes. Which table applies is decided by the
// context tag of the problem, not by the code.
const tCodeText kGeneralProblemTexts[] = {
    {0, IDS_R_UnrecognizedComponent},
    {1, IDS_R_MistypedComponent},
    {2, IDS_R_BadlyStructuredComponent},
    QXD_TEXTS_END,
};
const tCodeText kInvokeProblemTexts[] = {
    {0, IDS_R_DuplicateInvocation},      {1, IDS_R_UnrecognizedOperation},    {2, IDS_R_MistypedArgument},
    {3, IDS_R_ResourceLimitation},       {4, IDS_R_InitiatorReleasing},       {5, IDS_R_UnrecognizedLinkedID},
    {6, IDS_R_LinkedResponseUnexpected}, {7, IDS_R_UnexpectedChildOperation}, QXD_TEXTS_END,
};
// Code 2 has the same text as in the invoke table, but code 0 differs: here it is an unrecognized
// invocation, there a duplicate one.
const tCodeText kReturnResultProblemTexts[] = {
    {0, IDS_R_UnrecognizedInvocation},
    {1, IDS_R_ResultResponseUnexpected},
    {2, IDS_R_MistypedArgument},
    QXD_TEXTS_END,
};
const tCodeText kReturnErrorProblemTexts[] = {
    {0, IDS_R_UnrecognizedInvocation}, {1, IDS_R_ErrorResponseUnexpected}, {2, IDS_R_UnrecognizedError},
    {3, IDS_R_UnexpectedError},        {4, IDS_R_MistypedParameter},       QXD_TEXTS_END,
};

// ---- Object identifier tree ----

constexpr DWORD kNoSavedArc = kNoSavedValue;
// Closes an arc list. Each level needs this row, since the lists are passed as bare pointers
// without a length.
#define QXD_ARCS_END                                                                                         \
    { kAsnListEnd, IDS_NONE, kNoSavedArc, nullptr }

// A leaf holds its arc, its name, the value saved when the identifier ends there, and null for no
// further arcs. The saved value then stands for the operation in the argument and result tables.
const AsnOidArc kStatusRequestLeaves[] = {{1, IDS_R_StatusRequest, 0xFF50, nullptr}, QXD_ARCS_END};
// Inner arcs only lead on, so they carry kNoSavedArc and a child list. In BER, 0.4.0.196.9.1 is 04
// 00 81 44 09 01: the first octet joins arcs 0 and 4, and 81 44 is 196.
const AsnOidArc kStandard196[] = {{9, IDS_R_status_request_procedure, kNoSavedArc, kStatusRequestLeaves},
                                  QXD_ARCS_END};

// The saved values do not follow the arcs: the two errors at arcs 20 and 21 have 0xFF80 and
// 0xFF81, and the operations start at 0xFF82. The argument table depends on this assignment, so
// the values must not be renumbered here alone.
const AsnOidArc kScfLeaves[] = {
    {1, IDS_R_ActivationSCF, 0xFF82, nullptr},
    {2, IDS_R_DeactivationSCF, 0xFF83, nullptr},
    {3, IDS_R_InterrogationSCF, 0xFF84, nullptr},
    {4, IDS_R_InterrogateSCFList, 0xFF85, nullptr},
    {5, IDS_R_ActivationStatusNotificationSCF, 0xFF86, nullptr},
    {6, IDS_R_DeactivationStatusNotificationSCF, 0xFF87, nullptr},
    {20, IDS_R_NoScreeningListSpecified, 0xFF80, nullptr},
    {21, IDS_R_InvalidScreeningListID, 0xFF81, nullptr},
    QXD_ARCS_END,
};
const AsnOidArc kStandard207[] = {{2, IDS_R_SCF_operations_and_errors, kNoSavedArc, kScfLeaves},
                                  QXD_ARCS_END};

// All four operations have a row of their own in kArguments, and none in kResults, where the
// closing row applies.
const AsnOidArc kFreephoneLeaves[] = {
    {1, IDS_R_CallFPH, 0xFF70, nullptr},
    {2, IDS_R_Monitor_T_FPH, 0xFF71, nullptr},
    {3, IDS_R_Free_T_FPH, 0xFF72, nullptr},
    {4, IDS_R_Call_T_FPH, 0xFF73, nullptr},
    QXD_ARCS_END,
};
const AsnOidArc kStandard210[] = {{1, IDS_R_freephone_operations, kNoSavedArc, kFreephoneLeaves},
                                  QXD_ARCS_END};

// Arcs 1 to 11 are operations and 20 to 28 errors, while the saved values run on without a gap
// from 0xFF00 to 0xFF13. Arc 20 therefore saves 0xFF0B, not 0xFF00 plus its arc.
const AsnOidArc kCcbsLeaves[] = {
    {1, IDS_R_CallInfoRetain, 0xFF00, nullptr},
    {2, IDS_R_CCBSRequest, 0xFF01, nullptr},
    {3, IDS_R_CCBSDeactivate, 0xFF02, nullptr},
    {4, IDS_R_CCBSInterrogate, 0xFF03, nullptr},
    {5, IDS_R_CCBSErase, 0xFF04, nullptr},
    {6, IDS_R_CCBSRemoteUserFree, 0xFF05, nullptr},
    {7, IDS_R_CCBSCall, 0xFF06, nullptr},
    {8, IDS_R_CCBSStatusRequest, 0xFF07, nullptr},
    {9, IDS_R_CCBSFree, 0xFF08, nullptr},
    {10, IDS_R_EraseCallLinkageID, 0xFF09, nullptr},
    {11, IDS_R_CCBSStopAlerting, 0xFF0A, nullptr},
    {20, IDS_R_InvalidCallLinkageID, 0xFF0B, nullptr},
    {21, IDS_R_InvalidCCBSReference, 0xFF0C, nullptr},
    {22, IDS_R_LongTermDenial, 0xFF0D, nullptr},
    {23, IDS_R_ShortTermDenial, 0xFF0E, nullptr},
    {24, IDS_R_CCBSIsAlreadyActivated, 0xFF0F, nullptr},
    {25, IDS_R_AlreadyAccepted, 0xFF10, nullptr},
    {26, IDS_R_OutgoingCCBSQueueFull, 0xFF11, nullptr},
    {27, IDS_R_CallFailureReasonNotBusy, 0xFF12, nullptr},
    {28, IDS_R_NotReadyForCall, 0xFF13, nullptr},
    QXD_ARCS_END,
};
// The two denial errors share their texts with the list above but save values of their own. Of the
// operations here, only 0xFF20 has a row in the argument and result tables.
const AsnOidArc kCcbsTLeaves[] = {
    {1, IDS_R_CCBS_T_Request, 0xFF20, nullptr},
    {2, IDS_R_CCBS_T_Call, 0xFF21, nullptr},
    {3, IDS_R_CCBS_T_Suspend, 0xFF22, nullptr},
    {4, IDS_R_CCBS_T_Resume, 0xFF23, nullptr},
    {5, IDS_R_CCBS_T_RemoteUserFree, 0xFF24, nullptr},
    {6, IDS_R_CCBS_T_Available, 0xFF25, nullptr},
    {20, IDS_R_LongTermDenial, 0xFF26, nullptr},
    {21, IDS_R_ShortTermDenial, 0xFF27, nullptr},
    QXD_ARCS_END,
};
// The arc below the standard picks the list, and the same leaf arc then means different things:
// 359.1.1 is CallInfoRetain and 359.2.1 the request of the private network variant.
const AsnOidArc kStandard359[] = {
    {1, IDS_R_operations_and_errors, kNoSavedArc, kCcbsLeaves},
    {2, IDS_R_private_networks_operations_and_errors, kNoSavedArc, kCcbsTLeaves},
    QXD_ARCS_END,
};

// Arcs 1 to 6 save 0xFF60 to 0xFF65 and the error at arc 21 follows with 0xFF66. 0xFF61 has no
// argument row, so it falls to the closing row of the table.
const AsnOidArc kEctLeaves[] = {
    {1, IDS_R_ExplicitEctExecute, 0xFF60, nullptr},
    {2, IDS_R_RequestSubaddress, 0xFF61, nullptr},
    {3, IDS_R_SubaddressTransfer, 0xFF62, nullptr},
    {4, IDS_R_EctLinkIdRequest, 0xFF63, nullptr},
    {5, IDS_R_EctInform, 0xFF64, nullptr},
    {6, IDS_R_EctLoopTest, 0xFF65, nullptr},
    {21, IDS_R_LinkIdNotAssignedByNetwork, 0xFF66, nullptr},
    QXD_ARCS_END,
};
const AsnOidArc kStandard369[] = {{1, IDS_R_operations_and_errors, kNoSavedArc, kEctLeaves}, QXD_ARCS_END};

// Three operations, then six errors from arc 10 on; the saved values continue from 0xFF92 to
// 0xFF93 across the jump in the arcs.
const AsnOidArc kMwiLeaves[] = {
    {1, IDS_R_MWIActivate, 0xFF90, nullptr},
    {2, IDS_R_MWIDeactivate, 0xFF91, nullptr},
    {3, IDS_R_MWIIndicate, 0xFF92, nullptr},
    {10, IDS_R_InvalidReceivingUserNr, 0xFF93, nullptr},
    {11, IDS_R_ReceivingUserNotSubscribed, 0xFF94, nullptr},
    {12, IDS_R_ControllingUserNotRegistered, 0xFF95, nullptr},
    {13, IDS_R_IndicationNotDelivered, 0xFF96, nullptr},
    {14, IDS_R_MaxNumOfControllingUserReached, 0xFF97, nullptr},
    {15, IDS_R_MaxNumOfActiveInstancesReached, 0xFF98, nullptr},
    QXD_ARCS_END,
};
const AsnOidArc kStandard745[] = {{1, IDS_R_operations_and_errors, kNoSavedArc, kMwiLeaves}, QXD_ARCS_END};

// Its saved value comes directly after the last one of the list above, though it belongs to
// another standard. Saved values must be unique over the whole tree, not just within a standard.
const AsnOidArc kOcbLeaves[] = {{7, IDS_R_OcbInvoked, 0xFF99, nullptr}, QXD_ARCS_END};
const AsnOidArc kStandard1001[] = {{1, IDS_R_operations_and_errors, kNoSavedArc, kOcbLeaves}, QXD_ARCS_END};

// Both operations use the CCBS types in the argument and result tables: 0xFF30 takes the same
// result as 0xFF01, and 0xFF31 the same argument and result as 0xFF03.
const AsnOidArc kCcnrLeaves[] = {
    {1, IDS_R_CCNRRequest, 0xFF30, nullptr},
    {2, IDS_R_CCNRInterrogate, 0xFF31, nullptr},
    QXD_ARCS_END,
};
// Shares argument and result types with 0xFF20, the CCBS request for private networks.
const AsnOidArc kCcnrTLeaves[] = {{1, IDS_R_CCNR_T_Request, 0xFF40, nullptr}, QXD_ARCS_END};
// Arc 1065 takes two octets, 88 29, as 8 * 128 + 41. Arcs 1 and 2 below it separate the public
// from the private network operations, as under 359.
const AsnOidArc kStandard1065[] = {
    {1, IDS_R_operations_and_errors, kNoSavedArc, kCcnrLeaves},
    {2, IDS_R_private_networks_operations_and_errors, kNoSavedArc, kCcnrTLeaves},
    QXD_ARCS_END,
};

// Standard numbers under etsi have no name text of their own.
const AsnOidArc kEtsiStandards[] = {
    {196, IDS_NONE, kNoSavedArc, kStandard196},
    {207, IDS_NONE, kNoSavedArc, kStandard207},
    {210, IDS_NONE, kNoSavedArc, kStandard210},
    {359, IDS_NONE, kNoSavedArc, kStandard359},
    {369, IDS_NONE, kNoSavedArc, kStandard369},
    {745, IDS_NONE, kNoSavedArc, kStandard745},
    {1001, IDS_NONE, kNoSavedArc, kStandard1001},
    {1065, IDS_NONE, kNoSavedArc, kStandard1065},
    QXD_ARCS_END,
};
// Arc 0 here is etsi; together with the arcs above it gives the prefix 0.4.0 shared by every
// identifier that saves a value.
const AsnOidArc kIdentifiedOrganisation[] = {{0, IDS_R_etsi, kNoSavedArc, kEtsiStandards}, QXD_ARCS_END};
const AsnOidArc kCcitt[] = {{4, IDS_R_identified_organisation, kNoSavedArc, kIdentifiedOrganisation},
                            QXD_ARCS_END};
#undef QXD_ARCS_END

// ---- Arguments and results by operation ----

// {value, type, name the type is shown under, missing type not reported}
#define QXD_TYPE(value, node, name)                                                                          \
    { value, &node, name, 0 }
// The operations of the list's last row (any other value with a name) take
// no argument, or one this decoder does not know in detail: a component is
// shown generically under the operation's name.
#define QXD_OTHERS_END                                                                                       \
    {kAsnOtherNamed, &kAsnAnyNode, IDS_NONE, 1}, {                                                           \
        kAsnListEnd, nullptr, IDS_NONE, 0                                                                    \
    }

// Local operation values and saved values of object identifiers share this one key space: local
// ones end at 66, saved ones start at 0xFF00. An operation must have the same key here and in
// kResults. Local operations such as 3 to 6 and 20 to 22 have no row and are covered by the
// closing one, which must stay last.
const AsnDefined kArguments[] = {
    QXD_TYPE(1, rose::kUserUserArgument, IDS_NONE),
    QXD_TYPE(2, rose::kCugCallArgument, IDS_NONE),
    QXD_TYPE(7, rose::kActivationDiversionArgument, IDS_NONE),
    QXD_TYPE(8, rose::kDeactivationDiversionArgument, IDS_NONE),
    QXD_TYPE(9, rose::kActivationDiversionArgument, IDS_NONE),
    QXD_TYPE(10, rose::kDeactivationDiversionArgument, IDS_NONE),
    QXD_TYPE(11, rose::kInterrogationDiversionArgument, IDS_NONE),
    QXD_TYPE(12, rose::kDiversionInformationArgument, IDS_NONE),
    QXD_TYPE(13, rose::kCallDeflectionArgument, IDS_NONE),
    QXD_TYPE(14, rose::kCallReroutingArgument, IDS_NONE),
    QXD_TYPE(15, rose::kDivertingLegInformation2Argument, IDS_NONE),
    QXD_TYPE(18, rose::kDivertingLegInformation1Argument, IDS_NONE),
    QXD_TYPE(19, rose::kPresentationAllowedIndicator, IDS_R_PresentationAllowedIndicator),
    QXD_TYPE(30, rose::kChargingCase, IDS_R_ChargingCase),
    QXD_TYPE(31, rose::kAocsCurrencyArgument, IDS_NONE),
    QXD_TYPE(32, rose::kAocsSpecialArrArgument, IDS_NONE),
    QXD_TYPE(33, rose::kAocdCurrencyArgument, IDS_NONE),
    QXD_TYPE(34, rose::kAocdChargingUnitArgument, IDS_NONE),
    QXD_TYPE(35, rose::kAoceCurrencyArgument, IDS_NONE),
    QXD_TYPE(36, rose::kAoceChargingUnitArgument, IDS_NONE),
    QXD_TYPE(37, rose::kChargingAssociation, IDS_R_ChargingAssociation),
    QXD_TYPE(40, rose::kConfSize, IDS_R_ConfSize),
    QXD_TYPE(41, rose::kConferenceId, IDS_R_ConferenceId),
    QXD_TYPE(42, rose::kSplitConfArgument, IDS_NONE),
    QXD_TYPE(43, rose::kPartyId, IDS_R_PartyId),
    QXD_TYPE(44, rose::kPartyId, IDS_R_PartyId),
    QXD_TYPE(45, rose::kPartyId, IDS_R_PartyId),
    QXD_TYPE(46, rose::kPartyId, IDS_R_PartyId),
    QXD_TYPE(49, rose::kPartyId, IDS_R_PartyId),
    QXD_TYPE(66, rose::kUserUserArgument, IDS_NONE),
    QXD_TYPE(0xFF00, rose::kCallLinkageId, IDS_R_CallLinkageId),
    QXD_TYPE(0xFF01, rose::kCallLinkageId, IDS_R_CallLinkageId),
    QXD_TYPE(0xFF02, rose::kCcbsReference, IDS_R_CCBSReference),
    QXD_TYPE(0xFF03, rose::kCcbsInterrogateArgument, IDS_NONE),
    QXD_TYPE(0xFF04, rose::kCcbsEraseArgument, IDS_NONE),
    QXD_TYPE(0xFF05, rose::kCcbsRemoteUserFreeArgument, IDS_NONE),
    QXD_TYPE(0xFF06, rose::kCcbsReference, IDS_R_CCBSReference),
    QXD_TYPE(0xFF07, rose::kCcbsStatusRequestArgument, IDS_NONE),
    QXD_TYPE(0xFF08, rose::kCcbsRemoteUserFreeArgument, IDS_NONE),
    QXD_TYPE(0xFF09, rose::kCallLinkageId, IDS_R_CallLinkageId),
    QXD_TYPE(0xFF0A, rose::kCcbsReference, IDS_R_CCBSReference),
    QXD_TYPE(0xFF20, rose::kCcbsTRequestArgument, IDS_NONE),
    QXD_TYPE(0xFF30, rose::kCallLinkageId, IDS_R_CallLinkageId),
    QXD_TYPE(0xFF31, rose::kCcbsInterrogateArgument, IDS_NONE),
    QXD_TYPE(0xFF40, rose::kCcbsTRequestArgument, IDS_NONE),
    QXD_TYPE(0xFF50, rose::kStatusRequestArgument, IDS_NONE),
    QXD_TYPE(0xFF60, rose::kLinkId, IDS_R_LinkId),
    QXD_TYPE(0xFF62, rose::kPartySubaddress, IDS_R_TransferredToSubaddress),
    QXD_TYPE(0xFF63, rose::kLinkId, IDS_R_LinkId),
    QXD_TYPE(0xFF64, rose::kEctInformArgument, IDS_NONE),
    QXD_TYPE(0xFF65, rose::kCallTransferIdentity, IDS_R_CallTransferIdentity),
    QXD_TYPE(0xFF70, rose::kPartyNumber, IDS_R_CalledFreePhoneNo),
    QXD_TYPE(0xFF71, rose::kMonitorTFphArgument, IDS_NONE),
    QXD_TYPE(0xFF72, rose::kFreeTFphArgument, IDS_NONE),
    QXD_TYPE(0xFF73, rose::kCallTFphArgument, IDS_NONE),
    QXD_TYPE(0xFF82, rose::kActivationScfArgument, IDS_NONE),
    QXD_TYPE(0xFF83, rose::kDeactivationScfArgument, IDS_NONE),
    QXD_TYPE(0xFF84, rose::kInterrogationScfArgument, IDS_NONE),
    QXD_TYPE(0xFF85, rose::kInterrogateScfListArgument, IDS_NONE),
    QXD_TYPE(0xFF86, rose::kActivationScfArgument, IDS_NONE),
    QXD_TYPE(0xFF87, rose::kDeactivationScfArgument, IDS_NONE),
    QXD_TYPE(0xFF90, rose::kMwiActivateArgument, IDS_NONE),
    QXD_TYPE(0xFF91, rose::kMwiDeactivateArgument, IDS_NONE),
    QXD_TYPE(0xFF92, rose::kMwiIndicateArgument, IDS_NONE),
    QXD_OTHERS_END,
};

// Keyed like kArguments but filled independently: operation 17 has a result row and no argument
// row, 13 the reverse. The rows for 0xFF84 and 0xFF85 accept any type, yet still give the result a
// specific name, which the closing row would not.
const AsnDefined kResults[] = {
    QXD_TYPE(11, rose::kIntResultList, IDS_R_IntResultList),
    QXD_TYPE(17, rose::kServedUserNumberList, IDS_R_ServedUserNumberList),
    QXD_TYPE(30, rose::kChargingRequestResult, IDS_NONE),
    QXD_TYPE(40, rose::kBeginConfResult, IDS_NONE),
    QXD_TYPE(41, rose::kPartyId, IDS_R_PartyId),
    QXD_TYPE(0xFF01, rose::kCcbsRequestResult, IDS_NONE),
    QXD_TYPE(0xFF03, rose::kCcbsInterrogateResult, IDS_NONE),
    QXD_TYPE(0xFF07, rose::kCcbsStatusRequestResult, IDS_NONE),
    QXD_TYPE(0xFF20, rose::kBoolean, IDS_R_RetentionSupported),
    QXD_TYPE(0xFF30, rose::kCcbsRequestResult, IDS_NONE),
    QXD_TYPE(0xFF31, rose::kCcbsInterrogateResult, IDS_NONE),
    QXD_TYPE(0xFF40, rose::kBoolean, IDS_R_RetentionSupported),
    QXD_TYPE(0xFF50, rose::kStatusResult, IDS_R_StatusResult),
    QXD_TYPE(0xFF63, rose::kLinkId, IDS_R_LinkId),
    QXD_TYPE(0xFF65, rose::kLoopResult, IDS_R_LoopResult),
    QXD_TYPE(0xFF84, kAsnAnyNode, IDS_R_IntResultSCF),
    QXD_TYPE(0xFF85, kAsnAnyNode, IDS_R_ScreeningListIndication),
    QXD_OTHERS_END,
};
#undef QXD_TYPE
#undef QXD_OTHERS_END

// No error carries a parameter that is decoded in detail.
const AsnDefined kParameters[] = {{kAsnListEnd, nullptr, IDS_NONE, 0}};

// ---- Components ----

const AsnNode kInvokeId = IntegerRange(-32768, 32767);
// Unlike the invoke id it refers to, this one has no range attached.
const AsnNode kLinkedId = Integer();
// Defining marks the value as the one that selects the type of a later AnyDefinedBy member;
// without it the argument and result tables would have no key to look up.
const AsnNode kLocalOperation = Defining(Integer(kOperationTexts));
const AsnNode kLocalError = Defining(Integer(kErrorTexts));
// Used for operations and errors alike, since one identifier tree holds both. The key here is the
// value saved at the leaf, not the arcs themselves.
const AsnNode kGlobalValue = Defining(Node(kAsnObjectId));

// INTEGER (02) means a local value and OBJECT IDENTIFIER (06) a global one. 06 06 04 00 82 67 01
// 02 is 0.4.0.359.1.2, which saves 0xFF01 and so selects the call linkage id as argument.
const AsnEntry kOperationAlternatives[] = {
    Named(IDS_R_LocalValue, kLocalOperation),
    Named(IDS_R_GlobalValue, kGlobalValue),
};
const AsnNode kOperationValue = Choice(kOperationAlternatives);
const AsnEntry kErrorAlternatives[] = {
    Named(IDS_R_LocalValue, kLocalError),
    Named(IDS_R_GlobalValue, kGlobalValue),
};
const AsnNode kErrorValue = Choice(kErrorAlternatives);

// Argument and result are both tied to the operation value but use different tables, because one
// operation can take one type and return another. The parameter is tied to the error value.
const AsnNode kArgument = AnyDefinedBy(IDS_R_Operation_value, kArguments);
const AsnNode kResultNode = AnyDefinedBy(IDS_R_Operation_value, kResults);
const AsnNode kParameter = AnyDefinedBy(IDS_R_Error_value, kParameters);

// The operation value must be read before the argument that depends on it. The linked id needs its
// tag 0: as a plain INTEGER it could not be told from a local operation value. In A1 09 02 01 01
// 02 01 1E 0A 01 01 the invoke id is 1, the operation 30 (charging request) and the argument
// charging case 1, during a call.
const AsnMember kInvokeMembers[] = {
    Required(Named(IDS_R_InvokeID, kInvokeId)),
    Optional(Implicit(IDS_R_Linked_ID, 0, kLinkedId)),
    Required(Named(IDS_R_Operation_value, kOperationValue)),
    Required(Named(IDS_R_Argument, kArgument)),
};
const AsnNode kInvoke = Sequence(kInvokeMembers);

// The operation value is repeated here because a return result stands alone, and the type of the
// result cannot be found without it.
const AsnMember kResultMembers[] = {
    Required(Named(IDS_R_Operation_value, kOperationValue)),
    Required(Named(IDS_R_Result, kResultNode)),
};
const AsnNode kResultSequence = Sequence(kResultMembers);
// Value and result are present or absent together, which is why they share one optional sequence.
// A bare confirmation is just A2 03 02 01 01, an acknowledgement of invoke id 1.
const AsnMember kReturnResultMembers[] = {
    Required(Named(IDS_R_InvokeID, kInvokeId)),
    Optional(Named(IDS_R_SEQUENCE, kResultSequence)),
};
const AsnNode kReturnResult = Sequence(kReturnResultMembers);

// Carries the error value directly in the component, not in an inner sequence as a return result
// does, and names no operation.
const AsnMember kReturnErrorMembers[] = {
    Required(Named(IDS_R_InvokeID, kInvokeId)),
    Required(Named(IDS_R_Error_value, kErrorValue)),
    Required(Named(IDS_R_Parameter, kParameter)),
};
const AsnNode kReturnError = Sequence(kReturnErrorMembers);

// The problem codes are plain integers, not ENUMERATED; their own tags disappear anyway under the
// implicit tags below.
const AsnNode kGeneralProblem = Integer(kGeneralProblemTexts);
const AsnNode kInvokeProblem = Integer(kInvokeProblemTexts);
const AsnNode kReturnResultProblem = Integer(kReturnResultProblemTexts);
const AsnNode kReturnErrorProblem = Integer(kReturnErrorProblemTexts);
// The tag selects the text table, so the same content octet reads differently: 80 01 02 is a badly
// structured component, 81 01 02 a mistyped argument and 83 01 02 an unrecognized error.
const AsnEntry kProblemAlternatives[] = {
    Implicit(IDS_R_GeneralProblem, 0, kGeneralProblem),
    Implicit(IDS_R_InvokeProblem, 1, kInvokeProblem),
    Implicit(IDS_R_ReturnResultProblem, 2, kReturnResultProblem),
    Implicit(IDS_R_ReturnErrorProblem, 3, kReturnErrorProblem),
};
const AsnNode kProblem = Choice(kProblemAlternatives);
// A NULL takes the place of the invoke id when the rejected component yielded none. The member
// list below enters this choice without a name, so just the chosen alternative is named.
const AsnEntry kRejectIdAlternatives[] = {
    Named(IDS_R_InvokeID, kInvokeId),
    Named(IDS_R_No_InvokeID, rose::kNull),
};
const AsnNode kRejectId = Choice(kRejectIdAlternatives);
// A4 05 05 00 80 01 02 rejects a component without an invoke id, for general problem 2.
const AsnMember kRejectMembers[] = {
    Required(Named(IDS_NONE, kRejectId)),
    Required(Named(IDS_R_Problem, kProblem)),
};
const AsnNode kReject = Sequence(kRejectMembers);

// All four are sequences under implicit tags, so a component starts with A1, A2, A3 or A4. This
// first octet decides which layout applies to everything after it.
const AsnEntry kComponentAlternatives[] = {
    Implicit(IDS_R_InvokeComp, 1, kInvoke),
    Implicit(IDS_R_ReturnResultComp, 2, kReturnResult),
    Implicit(IDS_R_ReturnErrorComp, 3, kReturnError),
    Implicit(IDS_R_RejectComp, 4, kReject),
};
const AsnNode kComponents = Choice(kComponentAlternatives);

} // namespace

// Entry point of the grammar: it stands outside the unnamed namespace, while the nodes it leads to
// remain private to this source.
const AsnEntry kRoseComponents = Named(IDS_R_Components, kComponents);

// Root of the identifier tree, matched against the first arc. Only arc 0 leads on to leaves with
// saved values; 1 and 2 have a name but no children, so identifiers below them select no row by a
// saved value. The end row is spelled out because the macro for it is no longer defined here.
const AsnOidArc kRoseOidTree[] = {
    {0, IDS_R_ccitt, kNoSavedValue, kCcitt},
    {1, IDS_R_iso, kNoSavedValue, nullptr},
    {2, IDS_R_joint_iso_ccitt, kNoSavedValue, nullptr},
    {kAsnListEnd, IDS_NONE, kNoSavedValue, nullptr},
};

} // namespace qxdec
