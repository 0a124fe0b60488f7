/*
 * Turns code bytes of line-qualification records into texts and tone counts. The code is the index
 * into a table of string ids, so the order of the entries is part of the record format.
 */
#include "lqcodes.h"

#include "mpstrings.h"

namespace {

constexpr UINT kUnknownCodeId = 59490;

// The array size comes from the argument, so the bound follows the table. Mode code 1 loads string
// 5324; code 2 is past the end and loads kUnknownCodeId.
template <size_t N> CString LqTableText(const UINT (&ids)[N], BYTE code) {
    return MpLoadString(code < N ? ids[code] : kUnknownCodeId);
}

const UINT kLqModes[] = {5323, 5324};
const UINT kShortBandwidths[] = {5108, 5109, 5110, 5111, 5112};
const UINT kWideBandwidths[] = {5108, 5109, 5110, 5247, 5111, 5248};
// Runs parallel to kWideBandwidths: code 2 means 2048 tones, and codes 4 and 5 both mean 4096.
const int kWideBandwidthTones[] = {256, 512, 2048, 2782, 4096, 4096};
const UINT kBandPlans[] = {5256, 5257, 5258, 5259, 5260, 5261, 5262, 5263, 5264, 5265, 5266,
                           5267, 5268, 5269, 5270, 5271, 5272, 5273, 5274, 5275, 5276, 5277};
const UINT kImpedances[] = {5326, 5327, 5328, 5330};
const UINT kSendLevels[] = {5250, 5251, 5252, 5253};

} // namespace

CString LqModeText(BYTE code) {
    return LqTableText(kLqModes, code);
}

CString LqBandwidthText(BYTE code, bool wide) {
    return wide ? LqTableText(kWideBandwidths, code) : LqTableText(kShortBandwidths, code);
}

CString LqBandPlanText(BYTE code) {
    return LqTableText(kBandPlans, code);
}

CString LqImpedanceText(BYTE code) {
    return LqTableText(kImpedances, code);
}

CString LqSendLevelText(BYTE code) {
    return LqTableText(kSendLevels, code);
}

int LqBandwidthToneCount(BYTE code) {
    return code < std::size(kWideBandwidthTones) ? kWideBandwidthTones[code] : 0;
}
