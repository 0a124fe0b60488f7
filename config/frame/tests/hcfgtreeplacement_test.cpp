// Where blocks go in the tree, by id.
#include "hcfgtreeplacement.h"

#include <gtest/gtest.h>

namespace {
// Group names are string resources. The tests compare the loaded text, so they check the name a
// user sees and not a resource number.
CString Text(UINT id) {
    CString s;
    s.LoadString(id);
    return s;
}
} // namespace

// Looks each id up in two independent tables, the first-level groups and the fixed groups. An id
// can be in both (0xad), in one (0x10 or 0x132) or in neither (0x7777).
TEST(TreePlacement, GroupsOfBlockIds) {
    const struct {
        WORD id;
        const char16_t* firstLevel; // null: below the root
        const char16_t* fixed;      // null: none
    } cases[] = {
        {0x10, u"BERT", nullptr},
        {0x01, u"BERT", nullptr},
        {0x154, u"PESQ", nullptr},
        {0xa0, u"Profiles", nullptr},
        {0xad, u"Profiles", u"IPTV profiles"},
        {0x153, u"Profiles", u"VoIP profiles"},
        {0x132, nullptr, u"Server (Firmware, Configuration, Measurement prot.)"},
        {0x141, nullptr, u"Management profiles"},
        {0x14b, nullptr, u"Ookla\u00ae Server profiles"},
        {0x122, u"Zodov", nullptr},
        {0x142, u"Remote access", nullptr},
        {0x7777, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const int first = FindFirstLevelGroup(c.id);
        if (c.firstLevel) {
            // The result is an index, or -1 for no group, so it has to be checked before it is
            // used on the table.
            ASSERT_GE(first, 0);
            EXPECT_EQ(Text(HcfgFirstLevelGroups[first].nStringId), CString(c.firstLevel));
        } else {
            EXPECT_EQ(first, -1);
        }
        const int fixed = FindFixedGroup(c.id);
        if (c.fixed) {
            ASSERT_GE(fixed, 0);
            EXPECT_EQ(Text(HcfgFixedGroups[fixed].nStringId), CString(c.fixed));
        } else {
            EXPECT_EQ(fixed, -1);
        }
    }
    // A fixed group also names its home. These ids must have a fixed group, since the result is
    // used as an index directly.
    EXPECT_EQ(HcfgFixedGroups[FindFixedGroup(0x135)].home, HcfgGroupHome::CloudServices);
    EXPECT_EQ(HcfgFixedGroups[FindFixedGroup(0x14a)].home, HcfgGroupHome::RemoteAccess);
    EXPECT_EQ(Text(HcfgFirstLevelGroups[HCFG_GROUP_CLOUD_SERVICES].nStringId), CString(u"Cloud services"));
    EXPECT_EQ(Text(HcfgFirstLevelGroups[HCFG_GROUP_REMOTE_ACCESS].nStringId), CString(u"Remote access"));
}

TEST(TreePlacement, HiddenAccessesAndAccessSubGroups) {
    // The hidden ids are no closed range: 0x102 lies between two of them and is shown.
    for (WORD id : {0x100, 0x109, 0x151})
        EXPECT_TRUE(IsHiddenTreeBlock(id)) << id;
    for (WORD id : {0x102, 0x150, 0x01})
        EXPECT_FALSE(IsHiddenTreeBlock(id)) << id;
    EXPECT_TRUE(IsAccessesBlock(0x102));
    EXPECT_TRUE(IsAccessesBlock(0x10b));
    // 0x103 lies between two access ids without being one, so the test is for single ids here too.
    EXPECT_FALSE(IsAccessesBlock(0x103));
    // Sub ids 0x01 and 0x80 have no group and must give -1.
    const struct {
        WORD subId;
        const char16_t* group;
    } cases[] = {{0x02, u"ADSL"},   {0x7e, u"SHDSL"},  {0x4a, u"VDSL"}, {0x18, u"Bridge/Router"},
                 {0x8e, u"Bridge"}, {0xa0, u"Router"}, {0x01, nullptr}, {0x80, nullptr}};
    for (const auto& c : cases) {
        const int g = FindAccessSubGroup(c.subId);
        if (!c.group) {
            EXPECT_EQ(g, -1) << c.subId;
            continue;
        }
        ASSERT_GE(g, 0) << c.subId;
        EXPECT_EQ(Text(HcfgAccessSubGroups[g].nStringId), CString(c.group));
    }
}
