/*
 * Maps the small codes stored in records to string-table ids, and those ids to text. Each array is
 * wrapped in a table that carries its length and the id for codes outside it, so callers index by
 * raw record bytes without checking them first. An entry's position is its code, so inserting or
 * reordering ids changes what stored records show.
 */
#include "kellabels.h"

#include "mpstrings.h"

namespace {

constexpr UINT kLineKinds[] = {5564, 5565, 5566, 5567, 5568, 5569, 5570, 5713, 5924,
                               5925, 5926, 6202, 6203, 6309, 6310, 6323, 6692};
constexpr UINT kKelPairs[] = {8038, 8039, 8040, 8041, 8042, 6204, 6205, 6206, 6207, 6208};
constexpr UINT kKelFrequencies[] = {5571, 5572, 5573, 5574, 5575, 5576};
constexpr UINT kIsoRanges[] = {5577, 5578, 5579, 5580};
constexpr UINT kCommands[] = {5918, 5919, 5920, 5921, 5922, 6684, 6685,
                              6686, 6687, 6688, 6689, 6690, 6691, 7595};
constexpr UINT kWirings[] = {6235, 6236, 6237, 6238, 6239, 6240, 6241, 6242};
constexpr UINT kLineOpts[] = {6199, 6200};
constexpr UINT kKelVoltages[] = {6229, 6230, 6231, 6232, 6233, 6234};
constexpr UINT kSusceptibilities[] = {6321, 6322};
constexpr UINT kInputResistances[] = {6411, 6412};
constexpr UINT kKindUnits[] = {5883, 5884, 5885, 5886, 5887, 5888, 5889, 5890};

// N comes from the array itself, so the bound follows when ids are appended. Only the pointer is
// kept, so the array must have static storage.
template <size_t N> constexpr KelLabelTable LabelTableOf(const UINT (&ids)[N], UINT pastEnd) {
    return KelLabelTable{ids, N, pastEnd};
}

} // namespace

CString CopperText(UINT id) {
    return MpLoadString(id);
}

CString KelLabelled(UINT label, const CString& value) {
    return CopperText(label) + u" " + value;
}

const KelLabelTable KelLineKindNames = LabelTableOf(kLineKinds, kCopperUnknownValue);
const KelLabelTable KelPairNames = LabelTableOf(kKelPairs, kCopperUnknownValue);
const KelLabelTable KelFrequencyNames = LabelTableOf(kKelFrequencies, kCopperUnknownValue);
const KelLabelTable KelIsoRangeNames = LabelTableOf(kIsoRanges, kCopperUnknownValue);
const KelLabelTable KelCommandNames = LabelTableOf(kCommands, kCopperUnknownValue);
// A past-end id of 0 gives an empty text: kind 8 shows no unit, not the unknown-value message.
const KelLabelTable KelKindUnitNames = LabelTableOf(kKindUnits, 0);
const KelLabelTable KelWiringNames = LabelTableOf(kWirings, kCopperUnknownValue);
const KelLabelTable KelLineOptNames = LabelTableOf(kLineOpts, kCopperUnknownValue);
const KelLabelTable KelVoltageNames = LabelTableOf(kKelVoltages, kCopperUnknownValue);
const KelLabelTable KelSusceptibilityNames = LabelTableOf(kSusceptibilities, kCopperUnknownValue);
const KelLabelTable KelInputResistanceNames = LabelTableOf(kInputResistances, kCopperUnknownValue);

// Codes can share a name and differ in unit, as 12 and 13 do (5565 with 8061 or 8062). A missing
// row would be zero-filled without a compile error.
const KelUnitRow KelUnitTable[KEL_UNIT_COUNT] = {
    {kCopperUnknownValue, 5927},
    {6323, 8060},
    {5566, 5885},
    {5567, 5886},
    {5569, 5888},
    {5570, 5889},
    {5713, 5890},
    {5924, 5927},
    {5925, 5927},
    {6325, 8054},
    {6309, 6324},
    {5564, 5883},
    {5565, 8061},
    {5565, 8062},
};

// The code is signed, so both bounds are needed; -1 and 14 both give the unknown-value text.
CString KelUnitName(int code) {
    return CopperText(code >= 0 && code < KEL_UNIT_COUNT ? KelUnitTable[code].nameId : kCopperUnknownValue);
}

CString KelUnitText(int code) {
    return CopperText(code >= 0 && code < KEL_UNIT_COUNT ? KelUnitTable[code].unitId : kCopperUnknownValue);
}
