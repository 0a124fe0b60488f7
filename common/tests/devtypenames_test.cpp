/*
 * Checks that looking up a device type name stays bounded: codes past the table and negative ones
 * yield entry 13.
 */
#include "devtypenames.h"

#include <gtest/gtest.h>

namespace {

TEST(DevTypeNamesTest, LookUpIsBoundedForAnyCode) {
    EXPECT_EQ(DevTypeNames[0], CString(u"Nano"));
    EXPECT_EQ(DevTypeNames[13], CString(u"Unknown"));
    // A code without a model shows its number.
    EXPECT_EQ(DevTypeNames[63], CString(u"63"));
    // Comparing addresses proves the same entry, not merely equal text.
    for (int code : {64, 70, 255, 100000, -1})
        EXPECT_EQ(&DevTypeNames[code], &DevTypeNames[13]) << code;
    for (int code = 0; code < DevTypeNames.GetSize(); ++code)
        EXPECT_FALSE(DevTypeNames[code].IsEmpty()) << code;
}

} // namespace
