// User-to-user signalling, closed user group, completion of calls to busy
// subscribers and on no reply (CCBS, CCNR, also in private networks), the
// status request, explicit call transfer, conference, freephone and message
// waiting indication.
#include "rose_tree.h"
#include "strings_rose.h"

namespace qxdec::rose {

// ---- User-to-user signalling ----

const tCodeText kServiceTexts[] = {
    {1, IDS_R_Service1},
    {2, IDS_R_Service2},
    {3, IDS_R_Service3},
    QXD_TEXTS_END,
};
// An INTEGER with named values, not an ENUMERATED. The codes start at 1, so 0 has no text.
const AsnNode kService = Integer(kServiceTexts);
// Implicit tags replace the type's own tag, so the bytes no longer show that a value is an INTEGER
// or a BOOLEAN; the nodes given here supply that. For example, 81 01 02 is tag 1 with value 2,
// shown as Service2.
const AsnMember kUserUserMembers[] = {
    Required(Implicit(IDS_R_Service, 1, kService)),
    Required(Implicit(IDS_R_Preferred, 2, kBoolean)),
};
const AsnNode kUserUserArgument = Sequence(kUserUserMembers);

// ---- Closed user group ----

const AsnNode kCugIndex = IntegerRange(0, 32767);
// Both members are optional, so an empty sequence is valid. The tags identify a member that comes
// alone: 82 01 05 is index 5 without the OARequested flag.
const AsnMember kCugCallMembers[] = {
    Optional(Implicit(IDS_R_OARequested, 1, kBoolean)),
    Optional(Implicit(IDS_R_CUGIndex, 2, kCugIndex)),
};
const AsnNode kCugCallArgument = Sequence(kCugCallMembers);

// ---- CCBS and CCNR ----

const tCodeText kRecallModeTexts[] = {
    {0, IDS_R_SpecificRecall},
    {1, IDS_R_GlobalRecall},
    QXD_TEXTS_END,
};
// The code is one less than the digit in the timer's name: 1 is T_CCBS2_timeout and 2 is
// T_CCBS3_timeout.
const tCodeText kEraseReasonTexts[] = {
    {0, IDS_R_Normal_unspecified},
    {1, IDS_R_T_CCBS2_timeout},
    {2, IDS_R_T_CCBS3_timeout},
    {3, IDS_R_Basic_call_failed},
    QXD_TEXTS_END,
};
// The result of a CCBS status request: TRUE is free.
const tCodeText kFreeTexts[] = {
    {0, IDS_R_Busy},
    {0, IDS_NONE},
    {0, IDS_R_Free},
};

const AsnNode kCallLinkageId = IntegerRange(0, 127);
// The range equals that of kCallLinkageId, but the nodes are separate because they describe
// different values. Up to 127, a BER INTEGER fits in one content octet.
const AsnNode kCcbsReference = IntegerRange(0, 127);
const AsnNode kRecallMode = Enumerated(kRecallModeTexts);
const AsnNode kEraseReason = Enumerated(kEraseReasonTexts);

const AsnMember kCcbsInterrogateMembers[] = {
    Optional(Named(IDS_R_CCBSReference, kCcbsReference)),
    Optional(Named(IDS_R_PartyNumberOfA, kPartyNumber)),
};
const AsnNode kCcbsInterrogateArgument = Sequence(kCcbsInterrogateMembers);

// The first four members match kCcbsRemoteUserFreeMembers in type and order; the erase reason is
// added at the end. A change to the common part probably concerns both arrays.
const AsnMember kCcbsEraseMembers[] = {
    Required(Named(IDS_R_RecallMode, kRecallMode)),
    Required(Named(IDS_R_CCBSReference, kCcbsReference)),
    Required(Named(IDS_R_AddressOfB, kAddress)),
    Required(Named(IDS_R_Q931InfoElement, kQ931InformationElement)),
    Required(Named(IDS_R_CCBSEraseReason, kEraseReason)),
};
const AsnNode kCcbsEraseArgument = Sequence(kCcbsEraseMembers);

const AsnMember kCcbsRemoteUserFreeMembers[] = {
    Required(Named(IDS_R_RecallMode, kRecallMode)),
    Required(Named(IDS_R_CCBSReference, kCcbsReference)),
    Required(Named(IDS_R_AddressOfB, kAddress)),
    Required(Named(IDS_R_Q931InfoElement, kQ931InformationElement)),
};
const AsnNode kCcbsRemoteUserFreeArgument = Sequence(kCcbsRemoteUserFreeMembers);

// The remote-user-free members without the address of B.
const AsnMember kCcbsStatusRequestMembers[] = {
    Required(Named(IDS_R_RecallMode, kRecallMode)),
    Required(Named(IDS_R_CCBSReference, kCcbsReference)),
    Required(Named(IDS_R_Q931InfoElement, kQ931InformationElement)),
};
const AsnNode kCcbsStatusRequestArgument = Sequence(kCcbsStatusRequestMembers);

// The two flags are both BOOLEAN and optional, so tags 1 and 2 are needed to tell them apart. The
// two addresses also share a type but carry no tag: the destination is the required first member,
// and the originating address comes last.
const AsnMember kCcbsTRequestMembers[] = {
    Required(Named(IDS_R_DestinationAddress, kAddress)),
    Required(Named(IDS_R_Q931InfoElement, kQ931InformationElement)),
    Optional(Implicit(IDS_R_RetentionSupported, 1, kBoolean)),
    Optional(Implicit(IDS_R_PresentationAllowedIndicator, 2, kBoolean)),
    Optional(Named(IDS_R_OriginatingAddress, kAddress)),
};
const AsnNode kCcbsTRequestArgument = Sequence(kCcbsTRequestMembers);

const AsnMember kCcbsRequestResultMembers[] = {
    Required(Named(IDS_R_RecallMode, kRecallMode)),
    Required(Named(IDS_R_CCBSReference, kCcbsReference)),
};
const AsnNode kCcbsRequestResult = Sequence(kCcbsRequestResultMembers);

// Here the CCBS reference follows the address and the Q.931 element, whereas the erase and
// remote-user-free arguments put it before them. There is no recall mode at this level;
// kCcbsInterrogateResultMembers holds one for the whole list.
const AsnMember kCallInformationMembers[] = {
    Required(Named(IDS_R_AddressOfB, kAddress)),
    Required(Named(IDS_R_Q931InfoElement, kQ931InformationElement)),
    Required(Named(IDS_R_CCBSReference, kCcbsReference)),
    Optional(Named(IDS_R_SubAddressOfA, kPartySubaddress)),
};
const AsnNode kCallInformation = Sequence(kCallInformationMembers);
// The list elements have no name of their own, so the label is the type name.
const AsnEntry kCallInformationElement = Named(IDS_R_SEQUENCE, kCallInformation);
// A SEQUENCE OF, so the order of the calls is significant, unlike in the SET OF lists of the
// diversion services.
const AsnNode kCallDetails = SequenceOf(kCallInformationElement);

const AsnMember kCcbsInterrogateResultMembers[] = {
    Required(Named(IDS_R_RecallMode, kRecallMode)),
    Optional(Named(IDS_R_CallDetails, kCallDetails)),
};
const AsnNode kCcbsInterrogateResult = Sequence(kCcbsInterrogateResultMembers);

// The result is a bare BOOLEAN with no sequence around it. In BER, 00 is FALSE and any other
// content octet is TRUE, so FF reads as Free.
const AsnNode kCcbsStatusRequestResult = Boolean(kFreeTexts);

// ---- Status request ----

const tCodeText kCompatibilityModeTexts[] = {
    {0, IDS_R_AllBasicServices},
    {1, IDS_R_OneOrMoreBasicServices},
    QXD_TEXTS_END,
};
// Zero means free here, while a zero in the CCBS status result means busy. The two tables must not
// be exchanged.
const tCodeText kStatusResultTexts[] = {
    {0, IDS_R_CompatibleAndFree},
    {1, IDS_R_CompatibleAndBusy},
    {2, IDS_R_Incompatible},
    QXD_TEXTS_END,
};
const AsnNode kCompatibilityMode = Enumerated(kCompatibilityModeTexts);
const AsnMember kStatusRequestMembers[] = {
    Required(Named(IDS_R_CompatibilityMode, kCompatibilityMode)),
    Required(Named(IDS_R_Q931InfoElement, kQ931InformationElement)),
};
const AsnNode kStatusRequestArgument = Sequence(kStatusRequestMembers);
// The result is the ENUMERATED itself; only the argument is a sequence.
const AsnNode kStatusResult = Enumerated(kStatusResultTexts);

// ---- Explicit call transfer ----

const tCodeText kCallStatusTexts[] = {
    {0, IDS_R_Alerting},
    {1, IDS_R_Active},
    QXD_TEXTS_END,
};
const tCodeText kLoopResultTexts[] = {
    {0, IDS_R_InsufficientInformation},
    {1, IDS_R_NoLoopExists},
    {2, IDS_R_SimultaneousTransfer},
    QXD_TEXTS_END,
};
// The range is that of a signed 16-bit value. BER integers are two's complement, so the content
// octets FF 7F are -129, not 65407.
const AsnNode kLinkId = IntegerRange(-32768, 32767);
// The signed 8-bit range: a single content octet FE is -2, not 254.
const AsnNode kCallTransferIdentity = IntegerRange(-128, 127);
const AsnNode kLoopResult = Enumerated(kLoopResultTexts);
const AsnNode kCallStatus = Enumerated(kCallStatusTexts);
// The call status is labelled with its type name, ENUMERATED. The label does not affect the
// decoding, which follows kCallStatus.
const AsnMember kEctInformMembers[] = {
    Required(Named(IDS_R_ENUMERATED, kCallStatus)),
    Optional(Named(IDS_R_RedirectionNumber, kPresentedNumberUnscreened)),
};
const AsnNode kEctInformArgument = Sequence(kEctInformMembers);

// ---- Conference ----

const AsnNode kConfSize = IntegerRange(0, 127);
const AsnNode kConferenceId = IntegerRange(0, 127);
const AsnNode kPartyId = IntegerRange(0, 127);
// Both members are INTEGER without a tag, so only the order tells the conference from the party.
const AsnMember kSplitConfMembers[] = {
    Required(Named(IDS_R_ConferenceId, kConferenceId)),
    Required(Named(IDS_R_PartyId, kPartyId)),
};
const AsnNode kSplitConfArgument = Sequence(kSplitConfMembers);
// The same pair as in kSplitConfMembers, but the party may be absent. A single integer is then the
// conference, because that member is required and comes first.
const AsnMember kBeginConfResultMembers[] = {
    Required(Named(IDS_R_ConferenceId, kConferenceId)),
    Optional(Named(IDS_R_PartyId, kPartyId)),
};
const AsnNode kBeginConfResult = Sequence(kBeginConfResultMembers);

// ---- Freephone ----

const AsnNode kQueueIdentity = IntegerRange(0, 127);
const AsnNode kFphReference = IntegerRange(0, 127);
const AsnMember kMonitorTFphMembers[] = {
    Required(Named(IDS_R_Q931InformationElement, kQ931InformationElement)),
    Required(Named(IDS_R_ServedUserDestination, kPartyNumber)),
    Optional(Named(IDS_R_QueueIdentity, kQueueIdentity)),
};
const AsnNode kMonitorTFphArgument = Sequence(kMonitorTFphMembers);
// The served user destination precedes the reference here, while kCallTFphMembers starts with the
// reference.
const AsnMember kFreeTFphMembers[] = {
    Required(Named(IDS_R_ServedUserDestination, kPartyNumber)),
    Required(Named(IDS_R_FphReference, kFphReference)),
};
const AsnNode kFreeTFphArgument = Sequence(kFreeTFphMembers);
// Only the reference is required; the called freephone number may be left out.
const AsnMember kCallTFphMembers[] = {
    Required(Named(IDS_R_FphReference, kFphReference)),
    Optional(Named(IDS_R_CalledFreePhoneNo, kPartyNumber)),
};
const AsnNode kCallTFphArgument = Sequence(kCallTFphMembers);

// ---- Message waiting indication ----

const tCodeText kMessageStatusTexts[] = {
    {0, IDS_R_AddedMessage},
    {1, IDS_R_RemovedMessage},
    QXD_TEXTS_END,
};
const tCodeText kModeTexts[] = {
    {0, IDS_R_Deferred},
    {1, IDS_R_Immediate},
    {2, IDS_R_Combined},
    QXD_TEXTS_END,
};
// The upper half of this range needs three content octets, since BER integers are signed: 40000 is
// sent as 00 9C 40. Without the leading zero it would read as a negative number.
const AsnNode kNumberOfMessages = IntegerRange(0, 65535);
const AsnNode kMessageRef = IntegerRange(0, 65535);
const AsnNode kMessageStatus = Enumerated(kMessageStatusTexts);
const AsnNode kMode = Enumerated(kModeTexts);
const AsnMember kMessageIdMembers[] = {
    Required(Named(IDS_R_MessageRef, kMessageRef)),
    Required(Named(IDS_R_Status, kMessageStatus)),
};
// Used as one component of the activate and indicate arguments, where an explicit tag wraps the
// whole sequence, so the reference and the status stay together.
const AsnNode kMessageId = Sequence(kMessageIdMembers);

// The tags are numbered for this argument alone. Because the basic service is untagged here, the
// number of messages has tag 2, the provider number 3, the time 4 and the message id 5; in
// kMwiIndicateMembers each of these is one higher. The controlling user and provider numbers share
// a type, so their tags decide which one was sent.
const AsnMember kMwiActivateMembers[] = {
    Required(Named(IDS_R_ReceivingUserNr, kPartyNumber)),
    Required(Named(IDS_R_BasicService, kBasicService)),
    Optional(Explicit(IDS_R_ControllingUserNr, 1, kPartyNumber)),
    Optional(Explicit(IDS_R_NumberOfMessages, 2, kNumberOfMessages)),
    Optional(Explicit(IDS_R_ControllingUserProviderNr, 3, kPartyNumber)),
    Optional(Explicit(IDS_R_Time, 4, kGeneralizedTime)),
    Optional(Explicit(IDS_R_MessageId, 5, kMessageId)),
    Optional(Explicit(IDS_R_Mode, 6, kMode)),
};
const AsnNode kMwiActivateArgument = Sequence(kMwiActivateMembers);

// No member is tagged, although the controlling user number and the mode are tagged in the
// activate argument. The required basic service stands between the two party numbers and keeps
// them apart.
const AsnMember kMwiDeactivateMembers[] = {
    Required(Named(IDS_R_ReceivingUserNr, kPartyNumber)),
    Required(Named(IDS_R_BasicService, kBasicService)),
    Optional(Named(IDS_R_ControllingUserNr, kPartyNumber)),
    Optional(Named(IDS_R_Mode, kMode)),
};
const AsnNode kMwiDeactivateArgument = Sequence(kMwiDeactivateMembers);

// Every member is optional and tagged, so an empty sequence is valid. The basic service takes tag
// 2, which moves the later tags up by one from kMwiActivateMembers: A3 wraps the number of
// messages here but the provider number there. There is no receiving user number and no mode.
const AsnMember kMwiIndicateMembers[] = {
    Optional(Explicit(IDS_R_ControllingUserNr, 1, kPartyNumber)),
    Optional(Explicit(IDS_R_BasicService, 2, kBasicService)),
    Optional(Explicit(IDS_R_NumberOfMessages, 3, kNumberOfMessages)),
    Optional(Explicit(IDS_R_ControllingUserProviderNr, 4, kPartyNumber)),
    Optional(Explicit(IDS_R_Time, 5, kGeneralizedTime)),
    Optional(Explicit(IDS_R_MessageId, 6, kMessageId)),
};
const AsnNode kMwiIndicateArgument = Sequence(kMwiIndicateMembers);

} // namespace qxdec::rose
