// Profile names by kind and the copy of one profile onto another.
#include "profilecopy.h"

#include "structfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A profile sub-block: container id, profile index, sub id, then data.
std::vector<BYTE> Sub(WORD id, BYTE index, WORD subId, std::vector<BYTE> data) {
    std::vector<BYTE> r{0, 0, (BYTE)id, (BYTE)(id >> 8), index, (BYTE)subId, (BYTE)(subId >> 8)};
    r.insert(r.end(), data.begin(), data.end());
    r[0] = (BYTE)r.size();
    r[1] = (BYTE)(r.size() >> 8);
    return r;
}
std::vector<BYTE> Text(const std::string& text, size_t size, size_t lead = 0) {
    std::vector<BYTE> d(lead + size, 0);
    std::copy_n(text.begin(), std::min(text.size(), size), d.begin() + (long)lead);
    return d;
}
struct Config {
    CStructFile file;
    void Add(const std::vector<BYTE>& record) { ASSERT_TRUE(file.AddRecords(record.data(), 1)); }
    // The data bytes (from offset 7) of the first record with that id, index and sub id.
    std::vector<BYTE> Data(WORD id, BYTE index, WORD subId) const {
        for (BYTE* r = file.NextRecord(nullptr); r; r = file.NextRecord(r))
            if ((r[2] | r[3] << 8) == id && r[4] == index && (r[5] | r[6] << 8) == subId)
                return std::vector<BYTE>(r + 7, r + (r[0] | r[1] << 8));
        return {};
    }
};
std::u16string Name(const tagHCFG_COPY_PROFILE_ARRAY_TYPE& kind, int i) {
    return kind.szNames[i];
}

} // namespace

TEST(ProfileCopy, NamesByKindInOrder) {
    Config c;
    c.Add(Sub(0xa0, 0, 0x12, Text("Voip A", 15)));
    c.Add(Sub(0x10d, 0, 0x05, Text("RFC profile", 24)));
    c.Add(Sub(0xa5, 0, 0x01, Text("Access 0  ", 15, 2))); // trailing blanks kept
    c.Add(Sub(0xa5, 1, 0x80, Text("Access one long name", 24, 2)));
    c.Add(Sub(0xa5, 2, 0x01, Text("cut", 1, 2)));              // block ends inside the field
    c.Add(Sub(0xf9, 3, 0x0f, Text("0123456789ABCDEFGH", 18))); // longer than the field
    const auto kinds = CollectCopyProfiles(c.file);
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0].wRubricId, 0xa5);
    EXPECT_EQ(kinds[1].wRubricId, 0xa0);
    EXPECT_EQ(kinds[2].wRubricId, 0xf9);
    EXPECT_EQ(kinds[3].wRubricId, 0x10d);
    ASSERT_EQ(kinds[0].nNames, 3);
    EXPECT_EQ(Name(kinds[0], 0), u"Access 0  ");
    EXPECT_EQ(Name(kinds[0], 1), u"Access one long name");
    EXPECT_EQ(Name(kinds[0], 2), u"c");
    EXPECT_EQ(Name(kinds[2], 0), u"0123456789ABCDE");
    EXPECT_EQ(CopyProfileIndex(kinds[2], 0), 3);
    EXPECT_EQ(CopyProfilePosition(kinds[2], 3), 0);
    EXPECT_EQ(CopyProfilePosition(kinds[2], 0), -1);
    EXPECT_EQ(CopyProfileIndex(kinds[2], 1), -1);

    // More than 64 names offer the first 64; no names offer no kind.
    Config many;
    for (int i = 0; i < 70; ++i)
        many.Add(Sub(0xa0, (BYTE)i, 0x23, Text("p" + std::to_string(i), 24)));
    const auto manyKinds = CollectCopyProfiles(many.file);
    ASSERT_EQ(manyKinds.size(), 1u);
    EXPECT_EQ(manyKinds[0].nNames, 64);
    EXPECT_EQ(Name(manyKinds[0], 63), u"p63");
    EXPECT_TRUE(CollectCopyProfiles(CStructFile()).empty());
}

TEST(ProfileCopy, CopiesMatchingSubBlocks) {
    Config c;
    c.Add(Sub(0xa0, 0, 0x12, Text("Source", 15)));
    c.Add(Sub(0xa0, 0, 0x06, {1, 2, 3, 4}));
    c.Add(Sub(0xa0, 1, 0x12, Text("Target", 15)));
    c.Add(Sub(0xa0, 1, 0x06, {9, 9}));       // shorter than the source's
    c.Add(Sub(0xa0, 1, 0x07, {5, 5, 5}));    // the source has none: kept
    c.Add(Sub(0xa0, 0, 0x08, {7, 7}));       // the target has none: not copied
    c.Add(Sub(0xa0, 1, 0x09, {6, 6, 6, 6})); // longer than the source's
    c.Add(Sub(0xa0, 0, 0x09, {1}));
    c.Add(Sub(0xa5, 1, 0x06, {8, 8, 8, 8})); // another kind
    EXPECT_EQ(CopyProfileBlocks(c.file, 0xa0, 0, 1), 3);
    EXPECT_EQ(c.Data(0xa0, 1, 0x12), Text("Source", 15)); // the name goes with it
    EXPECT_EQ(c.Data(0xa0, 1, 0x06), (std::vector<BYTE>{1, 2}));
    EXPECT_EQ(c.Data(0xa0, 1, 0x07), (std::vector<BYTE>{5, 5, 5}));
    EXPECT_EQ(c.Data(0xa0, 1, 0x09), (std::vector<BYTE>{1, 6, 6, 6}));
    EXPECT_EQ(c.Data(0xa5, 1, 0x06), (std::vector<BYTE>{8, 8, 8, 8}));
    EXPECT_EQ(c.Data(0xa0, 0, 0x06), (std::vector<BYTE>{1, 2, 3, 4}));

    // Onto itself: every sub-block keeps its contents.
    EXPECT_EQ(CopyProfileBlocks(c.file, 0xa0, 0, 0), 4);
    EXPECT_EQ(c.Data(0xa0, 0, 0x06), (std::vector<BYTE>{1, 2, 3, 4}));
}

TEST(ProfileCopy, AProfileWithoutNameKeepsTheIndexesRight) {
    // Profiles 0 and 2 have names, profile 1 none: position 1 is profile 2.
    Config c;
    c.Add(Sub(0xf9, 0, 0x0f, Text("line 0", 15)));
    c.Add(Sub(0xf9, 0, 0x01, {0}));
    c.Add(Sub(0xf9, 1, 0x01, {1}));
    c.Add(Sub(0xf9, 2, 0x0f, Text("line 2", 15)));
    c.Add(Sub(0xf9, 2, 0x01, {2}));
    const auto kinds = CollectCopyProfiles(c.file);
    ASSERT_EQ(kinds.size(), 1u);
    const int target = CopyProfileIndex(kinds[0], 1);
    ASSERT_EQ(target, 2);
    CopyProfileBlocks(c.file, 0xf9, (BYTE)CopyProfileIndex(kinds[0], 0), (BYTE)target);
    EXPECT_EQ(c.Data(0xf9, 1, 0x01), (std::vector<BYTE>{1}));
    EXPECT_EQ(c.Data(0xf9, 2, 0x01), (std::vector<BYTE>{0}));
    EXPECT_EQ(c.Data(0xf9, 2, 0x0f), Text("line 0", 15));
}
