// Types shared by the supplementary-service operations: party numbers,
// subaddresses and addresses with their presentation variants, the served
// user number, the basic service, the embedded Q.931 information elements
// and the generalized time (ETS 300 196-1 addressing and basic-service
// elements).
#include "rose_tree.h"
#include "strings_rose.h"

namespace qxdec::rose {

// A const at namespace scope has internal linkage unless it was declared extern before. Nodes used
// by other sources, such as this one and kNull, therefore need their declaration in a header
// included here.
const AsnNode kBoolean = Boolean();
const AsnNode kNull = Node(kAsnNull);
// The whole argument of operation 19; the text it is shown under comes from that operation's row
// in the argument table.
const AsnNode kPresentationAllowedIndicator = Boolean();

// ---- Party number ----

const tCodeText kPublicTypeTexts[] = {
    {0, IDS_R_unknown},
    {1, IDS_R_InternationalNumber},
    {2, IDS_R_NationalNumber},
    {3, IDS_R_NetworkSpecificNumber},
    {4, IDS_R_SubscriberNumber},
    {6, IDS_R_AbbreviatedNumber},
    QXD_TEXTS_END,
};
// Level 2 precedes level 1 in the coding: code 1 is the level 2 number and code 2 the level 1
// number. As in the public table, 5 has no row, so a 6 must not be looked up by position.
const tCodeText kPrivateTypeTexts[] = {
    {0, IDS_R_unknown},
    {1, IDS_R_Level2RegionalNumber},
    {2, IDS_R_Level1RegionalNumber},
    {3, IDS_R_PTNSpecificNumber},
    {4, IDS_R_LocalNumber},
    {6, IDS_R_AbbreviatedNumber},
    QXD_TEXTS_END,
};

// 18 is the universal tag of NumericString. One node serves every digit field of a party number;
// the entries that use it supply the different names.
const AsnNode kNumberDigits = String(18, 20);
const AsnNode kPublicTypeOfNumber = Enumerated(kPublicTypeTexts);
const AsnNode kPrivateTypeOfNumber = Enumerated(kPrivateTypeTexts);

// The type comes before the digits. A1 0A 0A 01 02 12 05 31 32 33 34 35 is a public party number
// of type 2 (national) with the digits 12345.
const AsnMember kPublicPartyNumberMembers[] = {
    Required(Named(IDS_R_PublicTypeOfNumber, kPublicTypeOfNumber)),
    Required(Named(IDS_R_PublicNumberDigits, kNumberDigits)),
};
const AsnNode kPublicPartyNumber = Sequence(kPublicPartyNumberMembers);

const AsnMember kPrivatePartyNumberMembers[] = {
    Required(Named(IDS_R_PrivateTypeOfNumber, kPrivateTypeOfNumber)),
    Required(Named(IDS_R_PrivateNumberDigits, kNumberDigits)),
};
const AsnNode kPrivatePartyNumber = Sequence(kPrivatePartyNumberMembers);

// Tags 2, 6 and 7 are not assigned here, so each row states its tag. The forms with tags 1 and 5
// are sequences with a type of number; the others are bare digit strings.
const AsnEntry kPartyNumberAlternatives[] = {
    Implicit(IDS_R_UnknownPartyNumber, 0, kNumberDigits),
    Implicit(IDS_R_PublicPartyNumber, 1, kPublicPartyNumber),
    Implicit(IDS_R_DataPartyNumber, 3, kNumberDigits),
    Implicit(IDS_R_TelexPartyNumber, 4, kNumberDigits),
    Implicit(IDS_R_PrivatePartyNumber, 5, kPrivatePartyNumber),
    Implicit(IDS_R_NationalStandardPartyNumber, 8, kNumberDigits),
};
const AsnNode kPartyNumber = Choice(kPartyNumberAlternatives);

// ---- Subaddress and address ----

const AsnNode kSubaddressOctets = String(4, 20);

const AsnMember kUserSpecifiedSubaddressMembers[] = {
    Required(Named(IDS_R_SubaddressInformation, kSubaddressOctets)),
    Optional(Named(IDS_R_OddCountIndicator, kBoolean)),
};
const AsnNode kUserSpecifiedSubaddress = Sequence(kUserSpecifiedSubaddressMembers);

// Told apart by universal tag: the user-specified form is a SEQUENCE (30), the NSAP form a bare
// OCTET STRING (04).
const AsnEntry kPartySubaddressAlternatives[] = {
    Named(IDS_R_UserSpecifiedSubaddress, kUserSpecifiedSubaddress),
    Named(IDS_R_NSAPSubaddress, kSubaddressOctets),
};
const AsnNode kPartySubaddress = Choice(kPartySubaddressAlternatives);

// The optional subaddress can be recognized safely because its tags, 30 and 04, are universal
// while those of a party number are context-specific.
const AsnMember kAddressMembers[] = {
    Required(Named(IDS_R_PartyNumber, kPartyNumber)),
    Optional(Named(IDS_R_PartySubaddress, kPartySubaddress)),
};
const AsnNode kAddress = Sequence(kAddressMembers);

// ---- Presentation ----

const tCodeText kScreeningTexts[] = {
    {0, IDS_R_UserProvidedNotScreened},
    {1, IDS_R_UserProvidedVerifiedAndPassed},
    {2, IDS_R_UserProvidedVerifiedAndFailed},
    {3, IDS_R_NetProvided},
    QXD_TEXTS_END,
};
const AsnNode kScreeningIndicator = Enumerated(kScreeningTexts);

// The screening indicator stands between number and subaddress, so this cannot be built by
// appending a member to kAddress.
const AsnMember kAddressScreenedMembers[] = {
    Required(Named(IDS_R_PartyNumber, kPartyNumber)),
    Required(Named(IDS_R_ScreeningIndicator, kScreeningIndicator)),
    Optional(Named(IDS_R_PartySubaddress, kPartySubaddress)),
};
const AsnNode kAddressScreened = Sequence(kAddressScreenedMembers);

// Tags 0 and 3 carry the same contents and differ only in whether presentation is allowed. The
// address is a sequence, so an implicit tag can replace its 30 by A0 or A3.
const AsnEntry kPresentedAddressScreenedAlternatives[] = {
    Implicit(IDS_R_PresentationAllowedAddress, 0, kAddressScreened),
    Implicit(IDS_R_PresentationRestricted, 1, kNull),
    Implicit(IDS_R_NumberNotAvailableDueToInterworking, 2, kNull),
    Implicit(IDS_R_PresentationRestrictedAddress, 3, kAddressScreened),
};
const AsnNode kPresentedAddressScreened = Choice(kPresentedAddressScreenedAlternatives);

// Same tags as above, but the contents are a party number, which is a choice. Its own tag has to
// survive, hence the explicit form: unknown digits under tag 0 start with A0, a length and then
// 80.
const AsnEntry kPresentedNumberUnscreenedAlternatives[] = {
    Explicit(IDS_R_PresentationAllowedNumber, 0, kPartyNumber),
    Implicit(IDS_R_PresentationRestricted, 1, kNull),
    Implicit(IDS_R_NumberNotAvailableDueToInterworking, 2, kNull),
    Explicit(IDS_R_PresentationRestrictedNumber, 3, kPartyNumber),
};
const AsnNode kPresentedNumberUnscreened = Choice(kPresentedNumberUnscreenedAlternatives);

const AsnEntry kServedUserNrAlternatives[] = {
    Named(IDS_R_IndividualNumber, kPartyNumber),
    Named(IDS_R_AllNumbers, kNull),
};
// A NULL (05 00) stands for all numbers; a context tag means one individual number follows.
const AsnNode kServedUserNr = Choice(kServedUserNrAlternatives);

// ---- Basic service ----

const tCodeText kBasicServiceTexts[] = {
    {0, IDS_R_AllServices},
    {1, IDS_R_Speech},
    {2, IDS_R_UnrestrictedDigitalInformation},
    {3, IDS_R_Audio3k1Hz},
    {4, IDS_R_UnrestrictedDigitalInformationWithTonesAndAnnouncements},
    {5, IDS_R_Multirate},
    {32, IDS_R_Telephony3k1Hz},
    {33, IDS_R_Teletex},
    {34, IDS_R_TelefaxGroup4Class1},
    {35, IDS_R_VideotexSyntaxBased},
    {36, IDS_R_Videotelephony},
    {37, IDS_R_TelefaxGroup2_3},
    {38, IDS_R_Telephony7kHz},
    {39, IDS_R_EuroFileTransfer},
    {40, IDS_R_FileTransferAndAccessManagement},
    {41, IDS_R_VideoConference},
    {42, IDS_R_AudioGraphicConference},
    QXD_TEXTS_END,
};
const AsnNode kBasicService = Enumerated(kBasicServiceTexts);

// ---- Embedded elements and time ----

const AsnNode kQ931Octets = String(4, 0xFFFF, DecodeEmbeddedIeList);
// Written out as a row because the tag is application class, number 0 (identifier octet 40), where
// the Implicit entries in these tables use context tags.
const AsnEntry kQ931InformationElementEntry = {IDS_R_Q931InformationElement, kClassApplication, 0, 1,
                                               &kQ931Octets};
// Ref turns an entry with its own tag back into a node, so that it can be placed wherever a type
// is expected.
const AsnNode kQ931InformationElement = Ref(kQ931InformationElementEntry);

const AsnNode kVisibleString = String(26);
// GeneralizedTime is a VisibleString under universal tag 24, so the identifier octet is 18 hex and
// not the 1A of a VisibleString.
const AsnEntry kGeneralizedTimeEntry = {IDS_R_GeneralizedTime, kClassUniversal, 24, 1, &kVisibleString};
const AsnNode kGeneralizedTime = Ref(kGeneralizedTimeEntry);

} // namespace qxdec::rose
