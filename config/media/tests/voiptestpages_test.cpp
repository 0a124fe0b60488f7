// The VoIP test settings of an access profile: the call destination from
// the first destination table or numbered, the QoS bytes with the DSCP
// clamp, call acceptance and the ringing check.
#include "hcfg_page_fixture.h"
#include "mediapages.h"

#include <functional>
#include <string>
#include <vector>

namespace voiptestpages_test {

namespace {

using Bytes = std::vector<BYTE>;
constexpr WORD kAccess = 0xA5;

struct VoipTestPages : HcfgPageFixture {
    // The payload of a sub-block starts at byte 7. A saved block shorter than that yields an empty
    // payload, so a missing save shows up as a failed comparison and not as an iterator past the
    // end.
    Bytes SavedPayload(WORD subId) {
        const Bytes block = SavedBlock(kAccess, subId);
        return block.size() < 7 ? Bytes() : Bytes(block.begin() + 7, block.end());
    }
};

// A destination table's bytes from offset 4 with the last entry named.
Bytes Table(size_t entries, size_t first, const std::string& last) {
    // The vector begins at block offset 4, so an entry area starting at first has first - 4 bytes
    // before it. Table(10, 5, "ten") is 1 + 500 bytes long, with the name at index 451.
    Bytes out(first - 4 + 50 * entries, 0);
    std::copy(last.begin(), last.end(), out.begin() + long(first - 4 + 50 * (entries - 1)));
    return out;
}

} // namespace

TEST_F(VoipTestPages, CallDestinationComesFromTheFirstTable) {
    // The byte at offset 4 stays 0 here, yet the case below expects ten options.
    const auto b0 = [](HcfgConfigBuilder& b) {
        const Bytes t = Table(10, 5, "ten");
        b.Block(0xB0, Bytes(t.begin() + 1, t.end()), t.front());
    };
    const auto big = [](HcfgConfigBuilder& b) {
        const Bytes t = Table(100, 4, "hundred");
        b.Block(0x153, Bytes(t.begin() + 1, t.end()), t.front());
    };
    // The stored byte is the zero-based entry: choosing entry 100 saves 99. In the two cases with
    // tables the comma operator fixes which table is added first.
    const struct {
        const char* what;
        std::function<void(HcfgConfigBuilder&)> more;
        size_t options;
        const char16_t* chosen;
        BYTE stored;
    } cases[] = {
        {"no table: a hundred numbered", {}, 100, u"VoIP destination 100", 99},
        {"a 0x153 first", [&](HcfgConfigBuilder& b) { big(b), b0(b); }, 100, u"hundred", 99},
        {"a 0xb0 first", [&](HcfgConfigBuilder& b) { b0(b), big(b); }, 10, u"ten", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSubBlock(kAccess, 0x6f, {0}, c.more);
        EXPECT_EQ(PageClass(), "CVoipTestConfig");
        EXPECT_EQ(Entries(1).size(), c.options);
        ASSERT_TRUE(Choose(1, c.chosen));
        Save();
        EXPECT_EQ(SavedPayload(0x6f), Bytes{c.stored});
    }
    // 200 lies past the hundred numbered entries, so the cell is empty. Touching it must not
    // replace the stored byte.
    ShowSubBlock(kAccess, 0xb4, {200});
    EXPECT_EQ(PageClass(), "CVoipTestConfig");
    EXPECT_EQ(Value(1), u"");
    Touch(1);
    Save();
    EXPECT_EQ(SavedPayload(0xb4), Bytes{200});
}

TEST_F(VoipTestPages, QosBytesAreHexadecimalAndDscpIsClamped) {
    const Bytes before = {0, 1, 0xB8, 0x2E, 0x60, 0x18, 5, 3};
    ShowSubBlock(kAccess, 0x73, before);
    EXPECT_EQ(PageClass(), "CVoIPQoS");
    EXPECT_EQ(Value(3), u"0xB8");
    EXPECT_EQ(Value(2), u"DSCP");
    // The offset counts from the payload start, so the block position is 7 more. Row 3 takes a
    // whole byte, while 0xFF in row 4 ends as 0x3F and 9 in row 7 as 7.
    const struct {
        int row;
        const char16_t* typed;
        std::u16string shown;
        size_t offset;
        BYTE stored;
    } cases[] = {
        {4, u"3F", u"0x3F", 3, 0x3F}, {4, u"0xFF", u"0x3F", 3, 63},    {3, u"0xFF", u"0xFF", 2, 0xFF},
        {5, u"x3F", u"0x3F", 4, 0x3F}, {6, u"0x3F7", u"0x3F", 5, 0x3F}, {7, u"9", u"7", 6, 7},
        {8, u"-1", u"0", 7, 0},        {5, u"zz", u"0x00", 4, 0},
    };
    for (const auto& c : cases) {
        // The trace number is 100 times the row plus the text length: 402 is "3F" typed in row 4.
        SCOPED_TRACE(std::u16string(c.typed).size() + 100 * size_t(c.row));
        // The page is not reloaded between cases, so a second case on a row starts from the value
        // the first one left.
        Type(c.row, c.typed);
        EXPECT_EQ(Value(c.row), c.shown);
        EXPECT_EQ(PageBlock().at(7 + c.offset), c.stored);
    }
}

TEST_F(VoipTestPages, AcceptanceAndRingingCheck) {
    ShowSubBlock(kAccess, 0x6a, {1});
    EXPECT_EQ(PageClass(), "CVoIPWait");
    EXPECT_EQ(Value(1), u"Echo test");
    ASSERT_TRUE(Choose(1, u"Automatic"));
    Save();
    EXPECT_EQ(SavedPayload(0x6a), Bytes{0});

    ShowSubBlock(kAccess, 0xa3, {5});
    EXPECT_EQ(PageClass(), "CVoipMultiCall01");
    EXPECT_EQ(Value(1), u"");
    // 5 matches no option. An edit that chooses nothing must leave it in the block, and only a
    // real choice replaces it.
    Touch(1);
    EXPECT_EQ(PageBlock().at(7), 5);
    ASSERT_TRUE(Choose(1, u"Yes"));
    EXPECT_EQ(Value(1), u"Yes");
    Save();
    EXPECT_EQ(SavedPayload(0xa3), Bytes{1});
}

} // namespace voiptestpages_test
