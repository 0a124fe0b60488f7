// Advice of charge: the arguments of the charging request and of AOC-S,
// AOC-D and AOC-E in currency and in charging units, with the recorded
// currency and amount, the recorded units, the tariff of AOC-S and the
// charging association.
#include "rose_tree.h"
#include "strings_rose.h"

namespace qxdec::rose {

// The code is a power of ten shifted by three: 0 is 1/1000, 3 is 1 and 6 is 1000. Each row carries
// its code explicitly, and the end row closes the list.
const tCodeText kMultiplierTexts[] = {
    {0, IDS_R_OneThousandth}, {1, IDS_R_OneHundredth}, {2, IDS_R_OneTenth}, {3, IDS_R_One},
    {4, IDS_R_Ten},           {5, IDS_R_Hundred},      {6, IDS_R_Thousand}, QXD_TEXTS_END,
};
const tCodeText kTypeOfChargingInfoTexts[] = {
    {0, IDS_R_SubTotal},
    {1, IDS_R_Total},
    QXD_TEXTS_END,
};
// Shares codes 0 to 2 with the AOC-E table below, but stops there: a code such as 3 has a text in
// AOC-E only, so the two tables cannot be merged without changing what AOC-D shows.
const tCodeText kAocdBillingTexts[] = {
    {0, IDS_R_NormalCharging},
    {1, IDS_R_ReverseCharging},
    {2, IDS_R_CreditCardCharging},
    QXD_TEXTS_END,
};
const tCodeText kAoceBillingTexts[] = {
    {0, IDS_R_NormalCharging},
    {1, IDS_R_ReverseCharging},
    {2, IDS_R_CreditCardCharging},
    {3, IDS_R_CallForwardingUnconditional},
    {4, IDS_R_CallForwardingBusy},
    {5, IDS_R_CallForwardingNoReply},
    {6, IDS_R_CallDeflection},
    {7, IDS_R_CallTransfer},
    QXD_TEXTS_END,
};
const tCodeText kChargingCaseTexts[] = {
    {0, IDS_R_ChargingInformationAtCallSetup},
    {1, IDS_R_ChargingDuringACall},
    {2, IDS_R_ChargingAtTheEndOfACall},
    QXD_TEXTS_END,
};
const tCodeText kChargedItemTexts[] = {
    {0, IDS_R_BasicCommunication},
    {1, IDS_R_CallAttempt},
    {2, IDS_R_CallSetup},
    {3, IDS_R_UserToUserInfo},
    {4, IDS_R_OperationOfSupplementaryServ},
    QXD_TEXTS_END,
};
const tCodeText kChargingTypeTexts[] = {
    {0, IDS_R_ContinousCharging},
    {1, IDS_R_StepFunction},
    QXD_TEXTS_END,
};
// The steps are not uniform: codes 0 to 3 grow tenfold from 0.01 to 10 seconds, then 4, 5 and 6
// jump to 60, 3600 and 86400 seconds. A duration therefore cannot be computed as a power of ten
// from the code.
const tCodeText kScaleTexts[] = {
    {0, IDS_R_OneHundredthSecond}, {1, IDS_R_OneTenthSecond},
    {2, IDS_R_OneSecond},          {3, IDS_R_TenSecond},
    {4, IDS_R_OneMinute},          {5, IDS_R_OneHour},
    {6, IDS_R_TwentyFourHours},    QXD_TEXTS_END,
};
const tCodeText kVolumeUnitTexts[] = {
    {0, IDS_R_Octet},
    {1, IDS_R_Segment},
    {2, IDS_R_Message},
    QXD_TEXTS_END,
};

// ---- Currency, amount, time ----

const AsnNode kCurrency = String(22, 10);
// The upper bound is 2^24 - 1. BER integers are signed, so this largest value takes four content
// octets, 00 FF FF FF, and not three.
const AsnNode kCurrencyAmount = IntegerRange(0, 16777215);
const AsnNode kMultiplier = Enumerated(kMultiplierTexts);

// The amount is an integer that means nothing without its multiplier: 125 with multiplier 1 (one
// hundredth) is 1.25. Both members are required for that reason.
const AsnMember kAmountMembers[] = {
    Required(Implicit(IDS_R_CurrencyAmount, 1, kCurrencyAmount)),
    Required(Implicit(IDS_R_Multiplier, 2, kMultiplier)),
};
const AsnNode kAmount = Sequence(kAmountMembers);

const AsnNode kLengthOfTimeUnit = IntegerRange(0, 16777215);
const AsnNode kScale = Enumerated(kScaleTexts);
// Length and scale multiply: a length of 15 with scale 1 (a tenth of a second) is 1.5 seconds, and
// 6 with scale 4 is six minutes.
const AsnMember kTimeMembers[] = {
    Required(Implicit(IDS_R_LengthOfTimeUnit, 1, kLengthOfTimeUnit)),
    Required(Implicit(IDS_R_Scale, 2, kScale)),
};
const AsnNode kTime = Sequence(kTimeMembers);

// Implicit tags replace the universal ones, so the contents 81 03 45 55 52 A2 06 81 01 7D 82 01 01
// read as currency "EUR", then an amount of 125 hundredths, which is 1.25.
const AsnMember kRecordedCurrencyMembers[] = {
    Required(Implicit(IDS_R_Currency, 1, kCurrency)),
    Required(Implicit(IDS_R_Amount, 2, kAmount)),
};
const AsnNode kRecordedCurrency = Sequence(kRecordedCurrencyMembers);

// ---- Recorded units ----

const AsnNode kRecordedNumberOfUnits = IntegerRange(0, 16777215);
const AsnNode kRecordedTypeOfUnits = IntegerRange(1, 16);
// Neither alternative has a context tag; the universal tag decides, INTEGER (02) for a number and
// NULL (05) for a count that is not available.
const AsnEntry kUnitsAlternatives[] = {
    Named(IDS_R_RecordedNumberOfUnits, kRecordedNumberOfUnits),
    Named(IDS_R_NotAvailable, kNull),
};
const AsnNode kUnits = Choice(kUnitsAlternatives);
// Both members can be plain integers, so only their order tells them apart: 30 06 02 01 05 02 01
// 01 is 5 units of type 1. The choice is entered with IDS_NONE because it has no name of its own;
// its alternatives bring theirs.
const AsnMember kRecordedUnitsMembers[] = {
    Required(Named(IDS_NONE, kUnits)),
    Optional(Named(IDS_R_RecordedTypeOfUnits, kRecordedTypeOfUnits)),
};
const AsnNode kRecordedUnits = Sequence(kRecordedUnitsMembers);
// SequenceOf takes an entry, not a bare node, so that each repeated element has a name to be shown
// under.
const AsnEntry kRecordedUnitsElement = Named(IDS_R_RecordedUnits, kRecordedUnits);
const AsnNode kRecordedUnitsList = SequenceOf(kRecordedUnitsElement);

const AsnNode kTypeOfChargingInfo = Enumerated(kTypeOfChargingInfoTexts);
const AsnNode kAocdBillingId = Enumerated(kAocdBillingTexts);
const AsnNode kAoceBillingId = Enumerated(kAoceBillingTexts);

// ---- AOC-S ----

const AsnNode kChargingCase = Enumerated(kChargingCaseTexts);
const AsnNode kChargedItem = Enumerated(kChargedItemTexts);
const AsnNode kSpecialChargingCode = IntegerRange(1, 10);
const AsnNode kChargingType = Enumerated(kChargingTypeTexts);
const AsnNode kVolumeUnit = Enumerated(kVolumeUnitTexts);

// Time and granularity have the same type, and only tags 4 and 5 separate them. The text ids are
// specific to this tariff, although the nodes for currency and amount are shared with the other
// two.
const AsnMember kDurationCurrencyMembers[] = {
    Required(Implicit(IDS_R_DCurrency, 1, kCurrency)),         Required(Implicit(IDS_R_DAmount, 2, kAmount)),
    Required(Implicit(IDS_R_DChargingType, 3, kChargingType)), Required(Implicit(IDS_R_DTime, 4, kTime)),
    Optional(Implicit(IDS_R_DGranularity, 5, kTime)),
};
const AsnNode kDurationCurrency = Sequence(kDurationCurrencyMembers);

const AsnMember kFlatRateCurrencyMembers[] = {
    Required(Implicit(IDS_R_FRCurrency, 1, kCurrency)),
    Required(Implicit(IDS_R_FRAmount, 2, kAmount)),
};
const AsnNode kFlatRateCurrency = Sequence(kFlatRateCurrencyMembers);

const AsnMember kVolumeRateCurrencyMembers[] = {
    Required(Implicit(IDS_R_VRCurrency, 1, kCurrency)),
    Required(Implicit(IDS_R_VRAmount, 2, kAmount)),
    Required(Implicit(IDS_R_VRVolumeUnit, 3, kVolumeUnit)),
};
const AsnNode kVolumeRateCurrency = Sequence(kVolumeRateCurrencyMembers);

// The special charging code is the one alternative without a context tag and is known by the
// INTEGER tag. The last two carry no contents, so the tag is the whole message: free of charge
// arrives as 84 00.
const AsnEntry kTariffAlternatives[] = {
    Named(IDS_R_SpecialChargingCode, kSpecialChargingCode),
    Implicit(IDS_R_DurationCurrency, 1, kDurationCurrency),
    Implicit(IDS_R_FlatRateCurrency, 2, kFlatRateCurrency),
    Implicit(IDS_R_VolumeRateCurrency, 3, kVolumeRateCurrency),
    Implicit(IDS_R_FreeOfCharge, 4, kNull),
    Implicit(IDS_R_CurrencyInfoNotAvailable, 5, kNull),
};
const AsnNode kTariff = Choice(kTariffAlternatives);

// The charged item comes first as a plain ENUMERATED; the tariff follows as an unnamed choice, so
// its alternative appears directly beside the item.
const AsnMember kAocsCurrencyInfoMembers[] = {
    Required(Named(IDS_R_ChargedItem, kChargedItem)),
    Required(Named(IDS_NONE, kTariff)),
};
const AsnNode kAocsCurrencyInfo = Sequence(kAocsCurrencyInfoMembers);
const AsnEntry kAocsCurrencyInfoElement = Named(IDS_R_AOCSCurrencyInfo, kAocsCurrencyInfo);
const AsnNode kAocsCurrencyInfoList = SequenceOf(kAocsCurrencyInfoElement);

// NULL (05) against SEQUENCE (30) decides here. The special arrangement argument below works the
// same way, with an INTEGER in place of the list.
const AsnEntry kAocsCurrencyAlternatives[] = {
    Named(IDS_R_ChargeNotAvailable, kNull),
    Named(IDS_R_AOCSCurrencyInfoList, kAocsCurrencyInfoList),
};
const AsnNode kAocsCurrencyArgument = Choice(kAocsCurrencyAlternatives);

const AsnNode kAocsSpecialArrInfo = IntegerRange(1, 10);
const AsnEntry kAocsSpecialArrAlternatives[] = {
    Named(IDS_R_ChargeNotAvailable, kNull),
    Named(IDS_R_AOCSSpecialArrInfo, kAocsSpecialArrInfo),
};
const AsnNode kAocsSpecialArrArgument = Choice(kAocsSpecialArrAlternatives);

// Result of operation 30, whose argument is kChargingCase. The three alternatives have no context
// tags and stay distinct only because their universal tags differ: SEQUENCE, INTEGER and NULL. A
// further alternative of one of these types would need a tag.
const AsnEntry kChargingRequestResultAlternatives[] = {
    Named(IDS_R_AOCSCurrencyInfoList, kAocsCurrencyInfoList),
    Named(IDS_R_AOCSSpecialArrInfo, kAocsSpecialArrInfo),
    Named(IDS_R_ChargingInfosFollows, kNull),
};
const AsnNode kChargingRequestResult = Choice(kChargingRequestResultAlternatives);

// ---- AOC-D ----

const AsnMember kAocdSpecificCurrencyMembers[] = {
    Required(Implicit(IDS_R_RecordedCurrency, 1, kRecordedCurrency)),
    Required(Implicit(IDS_R_TypeOfChargingInfo, 2, kTypeOfChargingInfo)),
    Optional(Implicit(IDS_R_AOCDBillingId, 3, kAocdBillingId)),
};
const AsnNode kAocdSpecificCurrency = Sequence(kAocdSpecificCurrencyMembers);
const AsnEntry kAocdCurrencyInfoAlternatives[] = {
    Named(IDS_R_SpecificCurrency, kAocdSpecificCurrency),
    Implicit(IDS_R_FreeOfCharge, 1, kNull),
};
const AsnNode kAocdCurrencyInfo = Choice(kAocdCurrencyInfoAlternatives);
// A choice adds no octets of its own, so the nested one is recognized by the tags of its
// alternatives. The argument thus starts with 05 (not available), 30 (specific currency) or 81
// (free of charge).
const AsnEntry kAocdCurrencyAlternatives[] = {
    Named(IDS_R_ChargeNotAvailable, kNull),
    Named(IDS_R_AOCDCurrencyInfo, kAocdCurrencyInfo),
};
const AsnNode kAocdCurrencyArgument = Choice(kAocdCurrencyAlternatives);

// Mirrors the currency form with the same tags 1 to 3; only tag 1 differs in type, holding a list
// of recorded units in place of one recorded currency.
const AsnMember kAocdSpecificUnitsMembers[] = {
    Required(Implicit(IDS_R_RecordedUnitsList, 1, kRecordedUnitsList)),
    Required(Implicit(IDS_R_TypeOfChargingInfo, 2, kTypeOfChargingInfo)),
    Optional(Implicit(IDS_R_AOCDBillingId, 3, kAocdBillingId)),
};
const AsnNode kAocdSpecificUnits = Sequence(kAocdSpecificUnitsMembers);
const AsnEntry kAocdChargingUnitInfoAlternatives[] = {
    Named(IDS_R_SpecificChargingUnits, kAocdSpecificUnits),
    Implicit(IDS_R_FreeOfCharge, 1, kNull),
};
const AsnNode kAocdChargingUnitInfo = Choice(kAocdChargingUnitInfoAlternatives);
const AsnEntry kAocdChargingUnitAlternatives[] = {
    Named(IDS_R_ChargeNotAvailable, kNull),
    Named(IDS_R_AOCDChargingUnitInfo, kAocdChargingUnitInfo),
};
const AsnNode kAocdChargingUnitArgument = Choice(kAocdChargingUnitAlternatives);

// ---- AOC-E ----

const AsnNode kChargeIdentifier = IntegerRange(-32768, 32767);
// The party number is itself a choice, and ASN.1 does not let an implicit tag replace the tag of a
// choice, since that tag says which alternative follows. The explicit tag 0 wraps it, as in A0,
// length, then the number's own tag. This node is also the whole argument of operation 37.
const AsnEntry kChargingAssociationAlternatives[] = {
    Explicit(IDS_R_ChargeNumber, 0, kPartyNumber),
    Named(IDS_R_ChargeIdentifier, kChargeIdentifier),
};
const AsnNode kChargingAssociation = Choice(kChargingAssociationAlternatives);

const AsnMember kAoceSpecificCurrencyMembers[] = {
    Required(Implicit(IDS_R_RecordedCurrency, 1, kRecordedCurrency)),
    Optional(Implicit(IDS_R_AOCEBillingId, 2, kAoceBillingId)),
};
const AsnNode kAoceSpecificCurrency = Sequence(kAoceSpecificCurrencyMembers);
const AsnEntry kAoceCurrencyAlternatives[] = {
    Named(IDS_R_SpecificCurrency, kAoceSpecificCurrency),
    Implicit(IDS_R_FreeOfCharge, 1, kNull),
};
const AsnNode kAoceCurrency = Choice(kAoceCurrencyAlternatives);
// The charge itself is unnamed and required; the association after it is optional and begins with
// A0 or 02, or is absent when the sequence ends after the charge.
const AsnMember kAoceCurrencyInfoMembers[] = {
    Required(Named(IDS_NONE, kAoceCurrency)),
    Optional(Named(IDS_R_ChargingAssociation, kChargingAssociation)),
};
const AsnNode kAoceCurrencyInfo = Sequence(kAoceCurrencyInfoMembers);
const AsnEntry kAoceCurrencyArgumentAlternatives[] = {
    Named(IDS_R_ChargeNotAvailable, kNull),
    Named(IDS_R_AOCECurrencyInfo, kAoceCurrencyInfo),
};
const AsnNode kAoceCurrencyArgument = Choice(kAoceCurrencyArgumentAlternatives);

// The list sits at tag 1 as in AOC-D, but the billing id directly follows at tag 2 and takes its
// texts from the longer AOC-E table.
const AsnMember kAoceSpecificUnitsMembers[] = {
    Required(Implicit(IDS_R_RecordedUnitsList, 1, kRecordedUnitsList)),
    Optional(Implicit(IDS_R_AOCEBillingId, 2, kAoceBillingId)),
};
const AsnNode kAoceSpecificUnits = Sequence(kAoceSpecificUnitsMembers);
const AsnEntry kAoceUnitsAlternatives[] = {
    Named(IDS_R_SpecificChargingUnits, kAoceSpecificUnits),
    Implicit(IDS_R_FreeOfCharge, 1, kNull),
};
const AsnNode kAoceUnits = Choice(kAoceUnitsAlternatives);
const AsnMember kAoceChargingUnitInfoMembers[] = {
    Required(Named(IDS_NONE, kAoceUnits)),
    Optional(Named(IDS_R_ChargingAssociation, kChargingAssociation)),
};
const AsnNode kAoceChargingUnitInfo = Sequence(kAoceChargingUnitInfoMembers);
// As in the other charge arguments, 05 00 alone says that no charge is available; 30 opens the
// information sequence.
const AsnEntry kAoceChargingUnitAlternatives[] = {
    Named(IDS_R_ChargeNotAvailable, kNull),
    Named(IDS_R_AOCEChargingUnitInfo, kAoceChargingUnitInfo),
};
const AsnNode kAoceChargingUnitArgument = Choice(kAoceChargingUnitAlternatives);

} // namespace qxdec::rose
