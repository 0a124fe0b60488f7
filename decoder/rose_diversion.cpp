// Diversion services (activation, deactivation, interrogation, their status
// notifications, diversion information, call deflection, call rerouteing and
// the diverting-leg information) and selective call forwarding.
#include "rose_tree.h"
#include "strings_rose.h"

namespace qxdec::rose {

// Cfu is 0 here but 1 in kDiversionReasonTexts, where 0 stands for unknown. The same number
// therefore reads differently in the two tables: 1 is Cfb as a procedure and Cfu as a reason, so
// one table must not stand in for the other.
const tCodeText kProcedureTexts[] = {
    {0, IDS_R_Cfu},
    {1, IDS_R_Cfb},
    {2, IDS_R_Cfnr},
    QXD_TEXTS_END,
};
// Codes 1 to 3 are the kProcedureTexts codes plus one, because unknown takes 0. CdAlerting and
// CdImmediate, 4 and 5, have no counterpart among the procedures.
const tCodeText kDiversionReasonTexts[] = {
    {0, IDS_R_unknown},    {1, IDS_R_Cfu},         {2, IDS_R_Cfb}, {3, IDS_R_Cfnr},
    {4, IDS_R_CdAlerting}, {5, IDS_R_CdImmediate}, QXD_TEXTS_END,
};
const tCodeText kSubscriptionOptionTexts[] = {
    {0, IDS_R_NoNotification},
    {1, IDS_R_NotificationWithoutDivertedToNr},
    {2, IDS_R_NotificationWithDivertedToNr},
    QXD_TEXTS_END,
};

const AsnNode kProcedure = Enumerated(kProcedureTexts);
const AsnNode kDiversionReason = Enumerated(kDiversionReasonTexts);
const AsnNode kSubscriptionOption = Enumerated(kSubscriptionOptionTexts);
// This counter has no range, unlike kRerouteingCounter. It belongs to the second diverting-leg
// argument, so a value such as 6 is within its type here but outside that of a call rerouteing.
const AsnNode kDiversionCounter = Integer();
// The range starts at 1, so a counter of 0 lies outside it.
const AsnNode kRerouteingCounter = IntegerRange(1, 5);

// ---- Activation, deactivation and their notifications ----

const AsnMember kActivationDiversionMembers[] = {
    Required(Named(IDS_R_Procedure, kProcedure)),
    Required(Named(IDS_R_BasicService, kBasicService)),
    Required(Named(IDS_R_ForwardedToAddress, kAddress)),
    Required(Named(IDS_R_ServedUserNr, kServedUserNr)),
};
const AsnNode kActivationDiversionArgument = Sequence(kActivationDiversionMembers);

// The activation members without the forwarded-to address. The rest keep the same order, which
// matters because in an ASN.1 SEQUENCE the components are sent in the order of their definition.
const AsnMember kDeactivationDiversionMembers[] = {
    Required(Named(IDS_R_Procedure, kProcedure)),
    Required(Named(IDS_R_BasicService, kBasicService)),
    Required(Named(IDS_R_ServedUserNr, kServedUserNr)),
};
const AsnNode kDeactivationDiversionArgument = Sequence(kDeactivationDiversionMembers);

// ---- Interrogation ----

const AsnMember kInterrogationDiversionMembers[] = {
    Required(Named(IDS_R_Procedure, kProcedure)),
    Optional(Named(IDS_R_BasicService, kBasicService)),
    Required(Named(IDS_R_ServedUserNr, kServedUserNr)),
};
const AsnNode kInterrogationDiversionArgument = Sequence(kInterrogationDiversionMembers);

// The same four components as in kActivationDiversionMembers, but with the served user first and
// the procedure third. The order is part of the encoding, so the two arrays cannot be merged.
const AsnMember kIntResultMembers[] = {
    Required(Named(IDS_R_ServedUserNr, kServedUserNr)),
    Required(Named(IDS_R_BasicService, kBasicService)),
    Required(Named(IDS_R_Procedure, kProcedure)),
    Required(Named(IDS_R_ForwardedToAddress, kAddress)),
};
const AsnNode kIntResult = Sequence(kIntResultMembers);
const AsnEntry kIntResultElement = Named(IDS_R_IntResult, kIntResult);
// The order of elements in an ASN.1 SET OF has no meaning, and the set may be empty. Each element
// is a complete kIntResult sequence, labelled through kIntResultElement.
const AsnNode kIntResultList = SetOf(kIntResultElement);

const AsnEntry kServedUserNumberElement = Named(IDS_R_PartyNumber, kPartyNumber);
const AsnNode kServedUserNumberList = SetOf(kServedUserNumberElement);

// ---- Diversion information, deflection, rerouteing, diverting legs ----

const AsnMember kDiversionInformationMembers[] = {
    Required(Named(IDS_R_DiversionReason, kDiversionReason)),
    Required(Named(IDS_R_BasicService, kBasicService)),
    Optional(Named(IDS_R_ServedUserSubaddress, kPartySubaddress)),
    Optional(Explicit(IDS_R_CallingAddress, 0, kPresentedAddressScreened)),
    Optional(Explicit(IDS_R_OriginalCalledNumber, 1, kPresentedNumberUnscreened)),
    Optional(Explicit(IDS_R_LastDivertingNr, 2, kPresentedNumberUnscreened)),
    Optional(Explicit(IDS_R_LastDivertingReason, 3, kDiversionReason)),
    Optional(Named(IDS_R_UserInfo, kQ931InformationElement)),
};
// The original called number and the last diverting number share one type and are both optional,
// so only tags 1 and 2 tell which is present when one is missing. The tags are explicit: the
// tagged component wraps a complete inner one. A last diverting reason sent as A3 03 0A 01 02 is
// tag 3 around an ENUMERATED of value 2, which kDiversionReasonTexts gives as Cfb.
const AsnNode kDiversionInformationArgument = Sequence(kDiversionInformationMembers);

const AsnMember kCallDeflectionMembers[] = {
    Required(Named(IDS_R_DeflectionAddress, kAddress)),
    Optional(Named(IDS_R_PresentationAllowedDivertedToUser, kPresentationAllowedIndicator)),
};
const AsnNode kCallDeflectionArgument = Sequence(kCallDeflectionMembers);

// The tags start at 1, and the members before them carry none. The last rerouteing number is
// required although tagged; the two members after it are optional, and tags 2 and 3 show which of
// them was sent.
const AsnMember kCallReroutingMembers[] = {
    Required(Named(IDS_R_RerouteingReason, kDiversionReason)),
    Required(Named(IDS_R_CalledAddress, kAddress)),
    Required(Named(IDS_R_RerouteingCounter, kRerouteingCounter)),
    Required(Named(IDS_R_Q931InfoElement, kQ931InformationElement)),
    Required(Explicit(IDS_R_LastRerouteingNr, 1, kPresentedNumberUnscreened)),
    Optional(Explicit(IDS_R_SubscriptionOption, 2, kSubscriptionOption)),
    Optional(Explicit(IDS_R_CallingPartySubaddress, 3, kPartySubaddress)),
};
const AsnNode kCallReroutingArgument = Sequence(kCallReroutingMembers);

// The reason and the subscription option are both plain ENUMERATED values, so their position alone
// separates them. The content 0A 01 01 0A 01 02 reads as reason Cfu, then
// NotificationWithDivertedToNr. Swapping the two rows would give wrong texts without changing the
// structure.
const AsnMember kDivertingLegInformation1Members[] = {
    Required(Named(IDS_R_DiversionReason, kDiversionReason)),
    Required(Named(IDS_R_SubscriptionOption, kSubscriptionOption)),
    Optional(Named(IDS_R_DivertedToNumber, kPresentedNumberUnscreened)),
};
const AsnNode kDivertingLegInformation1Argument = Sequence(kDivertingLegInformation1Members);

// Both numbers have the same type and either may be absent. Tag 2 alone therefore means the
// original called number, not the diverting number.
const AsnMember kDivertingLegInformation2Members[] = {
    Required(Named(IDS_R_DiversionCounter, kDiversionCounter)),
    Required(Named(IDS_R_DiversionReason, kDiversionReason)),
    Optional(Explicit(IDS_R_DivertingNr, 1, kPresentedNumberUnscreened)),
    Optional(Explicit(IDS_R_OriginalCalledNr, 2, kPresentedNumberUnscreened)),
};
const AsnNode kDivertingLegInformation2Argument = Sequence(kDivertingLegInformation2Members);

// ---- Selective call forwarding ----

const tCodeText kScfProcedureTexts[] = {
    {0, IDS_R_Scfu},
    {1, IDS_R_Scfb},
    {2, IDS_R_Scfnr},
    QXD_TEXTS_END,
};
// Code 0 is the narrower choice, OnlyListsInUse. This is an ENUMERATED and not a BOOLEAN, so it
// needs its own text table.
const tCodeText kScfEveryListTexts[] = {
    {0, IDS_R_OnlyListsInUse},
    {1, IDS_R_EveryList},
    QXD_TEXTS_END,
};
const AsnNode kScfProcedure = Enumerated(kScfProcedureTexts);
// Zero is outside the range; that no value was given is expressed by leaving out the optional
// member.
const AsnNode kScfInUse = IntegerRange(1, 15);
const AsnNode kScfEveryList = Enumerated(kScfEveryListTexts);
const AsnNode kScreeningListIdentifier = Integer();

const AsnMember kActivationScfMembers[] = {
    Required(Named(IDS_R_SCFProcedure, kScfProcedure)),  Required(Named(IDS_R_BasicService, kBasicService)),
    Required(Named(IDS_R_ForwardedToAddress, kAddress)), Required(Named(IDS_R_ServedUserNr, kServedUserNr)),
    Optional(Named(IDS_R_SCFInUse, kScfInUse)),
};
const AsnNode kActivationScfArgument = Sequence(kActivationScfMembers);

// The selective activation members without the forwarded-to address; the optional SCFInUse stays
// last in both.
const AsnMember kDeactivationScfMembers[] = {
    Required(Named(IDS_R_SCFProcedure, kScfProcedure)),
    Required(Named(IDS_R_BasicService, kBasicService)),
    Required(Named(IDS_R_ServedUserNr, kServedUserNr)),
    Optional(Named(IDS_R_SCFInUse, kScfInUse)),
};
const AsnNode kDeactivationScfArgument = Sequence(kDeactivationScfMembers);

// Unlike kInterrogationDiversionMembers, this has neither a procedure nor a basic service, and the
// served user comes first.
const AsnMember kInterrogationScfMembers[] = {
    Required(Named(IDS_R_ServedUserNr, kServedUserNr)),
    Required(Named(IDS_R_SCFEveryList, kScfEveryList)),
};
const AsnNode kInterrogationScfArgument = Sequence(kInterrogationScfMembers);

const AsnMember kInterrogateScfListMembers[] = {
    Required(Named(IDS_R_ScreeningListIdentifier, kScreeningListIdentifier)),
    Required(Named(IDS_R_ServedUserNr, kServedUserNr)),
};
const AsnNode kInterrogateScfListArgument = Sequence(kInterrogateScfListMembers);

} // namespace qxdec::rose
