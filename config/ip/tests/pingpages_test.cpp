// The IP ping and trace route pages in the editor's tree on files on disk:
// targets chosen from the IP address table found first, rows shown by the
// tester's features, and numbers limited by row at every edit.
#include "hcfg_page_fixture.h"
#include "pingpages.h"

#include <string>
#include <vector>

namespace pingpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Padded;
constexpr WORD kAccessProfile = 0xA5;

const Bytes kPing = Join({{0}, Le32(4), Le16(1000), Le16(64)});
const Bytes kPing01 = Join({kPing, {2}});
// In range: every edit clamps all limited rows.
const Bytes kTraceRoute = Join({{0}, Le16(20), Le16(3), Le16(5000), Le16(33434)});

// A 55-byte entry: an IPv4 address (type 0) or a name.
Bytes Entry55(BYTE type, const Bytes& address, const std::string& name) {
    return Join({{type}, address, Padded(name, 50)});
}
// A 71-byte entry: type, IPv4, IPv6 groups, name.
Bytes Entry71(BYTE type, const Bytes& groups, const std::string& name) {
    return Join({{type}, Bytes(4, 0), groups, Padded(name, 50)});
}

struct PingPages : HcfgPageFixture {
    Bytes Saved(WORD subId) {
        const Bytes block = SavedBlock(kAccessProfile, subId);
        return block.size() < 7 ? Bytes{} : Bytes(block.begin() + 7, block.end());
    }
};

} // namespace

TEST_F(PingPages, EveryPageOpensWithItsRowsAndSavesUnchanged) {
    const std::vector<HcfgPageCase> cases = {
        {0x09,
         "CAdslPing",
         kPing,
         {{u"IP table entry:", u"1"},
          {u"Number of pings:", u"4"},
          {u"Delay:", u"1000 ms"},
          {u"Packet size:", u"64 Byte"}}},
        {0x11,
         "CAdslPing01",
         kPing01,
         {{u"IP table entry:", u"1"},
          {u"Number of pings:", u"4"},
          {u"Delay:", u"1000 ms"},
          {u"Packet size:", u"64 Byte"},
          {u"Fragmentation:", u"Auto"}}},
        {0x0e,
         "CAdslTraceRoute",
         kTraceRoute,
         {{u"IP table entry:", u"1"},
          {u"Maximum hops:", u"20"},
          {u"Probes:", u"3"},
          {u"Timeout:", u"5000 ms"}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(kAccessProfile, cases), 3u);
}

TEST_F(PingPages, NumbersAreLimitedByRow) {
    const struct {
        WORD subId;
        int row;
        std::u16string typed, shown;
        size_t offset;
        Bytes stored;
    } cases[] = {
        {0x09, 3, u"50", u"100 ms", 5, Le16(100)},        {0x09, 4, u"20", u"36 Byte", 7, Le16(36)},
        {0x09, 2, u"123456", u"123456", 1, Le32(123456)}, {0x11, 2, u"123456", u"99999", 1, Le32(99999)},
        {0x11, 4, u"", u"36 Byte", 7, Le16(36)},          {0x0e, 2, u"40", u"25", 1, Le16(25)},
        {0x0e, 4, u"10", u"50 ms", 5, Le16(50)},          {0x0e, 3, u"0", u"1", 3, Le16(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subId << " row " << c.row);
        const Bytes payload = c.subId == 0x09 ? kPing : c.subId == 0x11 ? kPing01 : kTraceRoute;
        ShowSubBlock(kAccessProfile, c.subId, payload);
        Type(c.row, c.typed);
        EXPECT_EQ(Value(c.row), c.shown);
        Save();
        EXPECT_EQ(Saved(c.subId), hcfg_page_bytes::Patched(payload, c.offset, c.stored));
    }
    // Text that is no number is refused, whatever the limits.
    ShowSubBlock(kAccessProfile, 0x11, kPing01);
    TypeRefused(4, u"x");
    EXPECT_EQ(Value(4), u"64 Byte");
    Save();
    EXPECT_EQ(Saved(0x11), kPing01);
}

TEST_F(PingPages, FeaturesAddAndRemoveRows) {
    // Feature 109: the second ping page has no delay, size or fragmentation,
    // and their bytes stay as they are, however far out of range.
    const Bytes ping01 = Join({{0}, Le32(4), Le16(5), Le16(1), {9}});
    ShowSubBlock(kAccessProfile, 0x11, ping01);
    Offer({109});
    EXPECT_EQ(Rows(), 3);
    Type(2, u"7");
    Save();
    EXPECT_EQ(Saved(0x11), hcfg_page_bytes::Patched(ping01, 1, Le32(7)));

    // Feature 86: the trace route's port, limited from 1 and kept in 16 bits.
    ShowSubBlock(kAccessProfile, 0x0e, kTraceRoute);
    Offer({86});
    ASSERT_EQ(Rows(), 6);
    EXPECT_EQ(Shown().back(), (std::pair<std::u16string, std::u16string>{u"Port:", u"33434"}));
    TypeRefused(5, u"70000");
    EXPECT_EQ(Value(5), u"33434");
    Type(5, u"0");
    EXPECT_EQ(Value(5), u"1");
    Type(5, u"4464");
    Save();
    EXPECT_EQ(Saved(0x0e), hcfg_page_bytes::Patched(kTraceRoute, 7, Le16(4464)));
}

TEST_F(PingPages, TargetsComeFromTheTableFoundFirst) {
    // The first ping page reads 0xa7 only: byte 4 = 2, three targets.
    const auto ipv4Table = [](HcfgConfigBuilder& b) {
        const Bytes entries = Join({Entry55(0, {1, 2, 168, 192}, ""), Entry55(1, {0, 0, 0, 0}, "host"),
                                    Entry55(0, {9, 0, 0, 10}, "")});
        b.Block(0xA7, entries, 2);
        b.Block(0x14D, Bytes(15 * 71, 0));
    };
    ShowSubBlock(kAccessProfile, 0x09, Join({{3}, Bytes(kPing.begin() + 1, kPing.end())}), ipv4Table);
    EXPECT_EQ(Entries(1), (Texts{u"192.168.2.1", u"host", u"10.0.0.9"}));
    EXPECT_EQ(Value(1), u""); // target 3 lies past the table
    Type(3, u"2000");
    Save();
    EXPECT_EQ(Saved(0x09)[0], 3);

    // The other pages take the first of the five tables in list order.
    const auto twoTables = [](HcfgConfigBuilder& b) {
        Bytes ipv6(10 * 71, 0);
        const Bytes first = Entry71(1, Join({Le16(0x2001), Le16(0xdb8), Bytes(10, 0), Le16(0xab)}), "");
        const Bytes second = Entry71(2, Bytes(16, 0), "server");
        std::copy(first.begin(), first.end(), ipv6.begin());
        std::copy(second.begin(), second.end(), ipv6.begin() + 71);
        b.Block(0x123, Bytes(ipv6.begin() + 1, ipv6.end()), ipv6[0]);
        b.Block(0x124, Bytes(10 * 55 - 1, 0), 0);
    };
    ShowSubBlock(kAccessProfile, 0x0e, kTraceRoute, twoTables);
    ASSERT_EQ(Entries(1).size(), 10u);
    EXPECT_EQ(Entries(1)[0], u"2001:0db8:0000:0000:0000:0000:0000:00ab");
    EXPECT_EQ(Entries(1)[1], u"server");
    ASSERT_TRUE(Choose(1, u"server"));
    Save();
    EXPECT_EQ(Saved(0x0e)[0], 1);

    // Without any table: a plain number from 1 to 256; 0 is refused.
    ShowSubBlock(kAccessProfile, 0x11, kPing01);
    EXPECT_EQ(Value(1), u"1");
    TypeRefused(1, u"0");
    EXPECT_EQ(PageBlock()[7], 0);
    Type(1, u"256");
    Save();
    EXPECT_EQ(Saved(0x11)[0], 255);
}

} // namespace pingpages_test
