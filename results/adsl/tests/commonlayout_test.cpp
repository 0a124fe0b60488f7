// The envelope table of the ADSL common record.
#include "commonlayout.h"

#include <gtest/gtest.h>

namespace commonlayout_test {
namespace {

const uint16_t kTypes[] = {134, 139, 165, 169, 192, 282, 293, 317, 366, 380, 386, 406, 512, 529};

// The blocks follow each other without gaps, in their fixed order, up to the
// layout's length: a wrong offset anywhere in the table breaks the chain.
TEST(AdslCommonLayout, BlocksFollowEachOtherWithoutGaps) {
    for (uint16_t type : kTypes) {
        SCOPED_TRACE(type);
        const AdslCommonLayout* layout = FindAdslCommonLayout(type);
        ASSERT_NE(layout, nullptr);
        size_t at = layout->hasDiagnosticFlag ? 1 : 0;
        if (layout->configVersion != 0) {
            EXPECT_EQ(layout->configOffset, at);
            at += AdslConfigBlockLength(layout->configVersion);
        }
        EXPECT_EQ(layout->statusOffset, at);
        at += layout->statusLength;
        EXPECT_EQ(layout->resultOffset, at);
        at += layout->resultLength;
        if (layout->hasVerdict) {
            EXPECT_EQ(layout->verdictOffset, at);
            at += kAdslVerdictLength;
        }
        EXPECT_EQ(layout->referenceOffset, at);
        at += layout->referenceForm == AdslReferenceForm::Long ? kAdslLongReferenceLength : kAdslShortReferenceLength;
        EXPECT_EQ(layout->length, at);
        // The verdict and the long reference form came together.
        EXPECT_EQ(layout->hasVerdict, layout->referenceForm == AdslReferenceForm::Long);
    }
}

TEST(AdslCommonLayout, TypesThatShiftTheirBlocks) {
    const AdslCommonLayout* t134 = FindAdslCommonLayout(134);
    ASSERT_NE(t134, nullptr);
    EXPECT_EQ(t134->statusLength, 15);
    EXPECT_EQ(t134->resultOffset, 47);
    EXPECT_EQ(t134->resultVersion, 0);

    const AdslCommonLayout* t380 = FindAdslCommonLayout(380);
    ASSERT_NE(t380, nullptr);
    EXPECT_TRUE(t380->hasDiagnosticFlag);
    EXPECT_EQ(t380->configOffset, 1);

    const AdslCommonLayout* t529 = FindAdslCommonLayout(529);
    ASSERT_NE(t529, nullptr);
    EXPECT_EQ(t529->configVersion, 0);
    EXPECT_EQ(t529->statusOffset, 1);
    EXPECT_EQ(t529->resultOffset, 18);

    // 169 and 192 share a length but not a configuration version.
    ASSERT_NE(FindAdslCommonLayout(169), nullptr);
    ASSERT_NE(FindAdslCommonLayout(192), nullptr);
    EXPECT_EQ(FindAdslCommonLayout(169)->configVersion, 3);
    EXPECT_EQ(FindAdslCommonLayout(192)->configVersion, 4);
}

TEST(AdslCommonLayout, OtherTypeWordsHaveNoLayout) {
    for (uint16_t word : {uint16_t(0), uint16_t(63), uint16_t(135), uint16_t(0x8000 | 134), uint16_t(0x8000 | 529)})
        EXPECT_EQ(FindAdslCommonLayout(word), nullptr) << word;
    EXPECT_EQ(AdslConfigBlockLength(0), 0u);
    EXPECT_EQ(AdslConfigBlockLength(9), 0u);
}

} // namespace
} // namespace commonlayout_test
