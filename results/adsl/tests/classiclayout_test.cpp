// The layout table of the classic ADSL records.
#include "classiclayout.h"

#include <gtest/gtest.h>

namespace classiclayout_test {
namespace {

// Header, line block, first tone byte, bits, rated sets: each part starts
// where the one before ends and the last ends at the record's size.
TEST(AdslClassicLayout, PartsFollowEachOther) {
    for (uint16_t type : {23, 25, 29, 35, 41, 63, 76, 87, 106, 112, 114, 129}) {
        SCOPED_TRACE(type);
        const AdslClassicLayout* l = FindAdslClassicLayout(type);
        ASSERT_NE(l, nullptr);
        const size_t headerLength = AdslOwnNumberLengthOffset(l->headerLayout) + 1 + kAdslOwnNumberMax;
        EXPECT_EQ(l->lineOffset, l->headerOffset + headerLength);
        size_t at = l->lineOffset + l->lineLength;
        if (l->firstDsToneOffset) {
            EXPECT_EQ(l->firstDsToneOffset, at);
            ++at;
        }
        if (l->bitsOffset) {
            EXPECT_EQ(l->bitsOffset, at);
            at += l->bitsLength;
        }
        if (l->thresholdDown) {
            EXPECT_EQ(l->thresholdDown, at);
            at += l->thresholdLength;
        }
        if (l->thresholdUp) {
            EXPECT_EQ(l->thresholdUp, at);
            at += l->thresholdLength;
        }
        EXPECT_EQ(l->size, at);
    }
}

TEST(AdslClassicLayout, ToneTablesAndUnknownTypes) {
    // 512 tones from type 63 on, 256 before.
    ASSERT_NE(FindAdslClassicLayout(41), nullptr);
    ASSERT_NE(FindAdslClassicLayout(63), nullptr);
    EXPECT_EQ(FindAdslClassicLayout(41)->bitsLength, 128);
    EXPECT_EQ(FindAdslClassicLayout(63)->bitsLength, 256);
    for (uint16_t type : {0, 24, 67, 134, 0x8000 | 63})
        EXPECT_EQ(FindAdslClassicLayout(uint16_t(type)), nullptr) << type;
}

} // namespace
} // namespace classiclayout_test
