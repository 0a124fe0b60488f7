// Single-octet information elements: more data and sending complete,
// congestion level, repeat indicator. (The shift is handled by the walk.)
#include "decoders.h"
#include "strings_core.h"
#include "strings_l3.h"

namespace qxdec {
namespace {

// Feeds value lists and field descriptors to two shared helpers, so the three decoders here hold
// no parsing of their own and leave moving the cursor past the octet to the walk that calls them.
const tCodeText kType2Names[] = {
    {0x20, IDS_MORE_DATA},
    {0x21, IDS_SENDING_COMPLETE},
    {0, IDS_NONE},
    {0, IDS_CODING_UNKNOWN},
};
// Bits 7-5 of a single-octet element.
const tCodeText kSingleOctetKinds[] = {
    {1, IDS_SHIFT}, {3, IDS_CONGESTION_LEVEL}, {5, IDS_REPEAT_INDICATOR},
    {0, IDS_NONE},  {0, IDS_CODING_UNKNOWN},
};
const tCodeText kCongestionLevels[] = {
    {0, IDS_RECEIVER_READY},
    {15, IDS_RECEIVER_NOT_READY},
    {0, IDS_NONE},
    {0, IDS_RESERVED},
};
const tCodeText kCodingStandards[] = {
    {0, IDS_CODING_CCITT}, {1, IDS_CODING_OTHER_INTL}, {2, IDS_CODING_NATIONAL}, {3, IDS_CODING_NETWORK},
    {0, IDS_NONE},         {0, IDS_RESERVED},
};

// Mask 0x70 picks the kind while the low four bits are left to the second descriptor: 0xBF gives
// 0x30 and so 3, the congestion level, and then 15, receiver not ready.
const tFieldDesc kKind = {0x70, 4, {"%-3u  ", IDS_LBL_IE, kSingleOctetKinds, nullptr, 1, 20, 17, 20, 17}};
const tFieldDesc kCongestion = {
    0x0F, 0, {"%-2u   ", IDS_LBL_CONGESTION, kCongestionLevels, nullptr, 1, 20, 18, 20, 18}};
const tFieldDesc kRepeat = {
    0x0F, 0, {"%-2u   ", IDS_LBL_REPEAT, kCodingStandards, nullptr, 1, 20, 18, 20, 18}};

} // namespace

int DecodeType2Ie(DecodeContext* c, int indent) {
    return DecodeSingleOctetByTable(*c, kType2Names, indent);
}

int DecodeCongestionIe(DecodeContext* c, int indent) {
    return DecodeSingleOctetFields(*c, kKind, &kCongestion, indent);
}

int DecodeRepeatIe(DecodeContext* c, int indent) {
    return DecodeSingleOctetFields(*c, kKind, &kRepeat, indent);
}

} // namespace qxdec
