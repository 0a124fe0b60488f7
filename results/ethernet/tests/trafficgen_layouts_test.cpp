// The traffic generator's offset table for the fields the newer layouts
// add: destination IPv6, NDP, flow label, DHCPv6 and BGP, and where the
// result block starts.
#include "eth_records.h"
#include "trafficgen_data.h"

#include <gtest/gtest.h>

namespace trafficgen_layouts_test {

using namespace ethtest;

std::u16string Value(const std::vector<std::vector<std::u16string>>& rows, const std::u16string& label) {
    for (const auto& row : rows)
        if (row[0] == label) return row[1];
    return u"<no row>";
}

TEST(TrafficGenLayouts, NewerFieldsAndTheResultBlock) {
    const struct {
        WORD type;
        size_t shift, result;
        bool bgp;
    } layouts[] = {{441, 0, 105, false}, {460, 0, 106, false}, {474, 0, 139, true}, {624, 1, 140, true}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.type);
        Bytes b = ZeroBody(l.type);
        b[0] = 1;
        const size_t c = 8 + l.shift;
        b[c + 67] = 1;            // IPv6
        SetW(b, c + 68, 0x2001);  // first group of the destination IPv6
        b[c + 84] = 1;            // NDP
        SetD(b, c + 86, 0xABCDE); // flow label
        b[c + 90] = 4;            // DHCPv6: PEN only
        SetD(b, c + 93, 99);
        if (l.bgp) b[c + 98] = 2;      // BGP optional
        SetD(b, l.result + 57, 31337); // frame loss absolute
        const Bytes record = RecordBytes(5, l.type, b);
        TestGrid config({u"Parameter", u"Value"}), common({u"Common", u"Value"}),
            stats({u"Statistics", u"Tx", u"Rx"}), connection({u"Connection", u"Value"});
        FillTrafficGen(AsRecord(record), 5, config.grid, common.grid, stats.grid, connection.grid);
        const auto rows = config.Texts();
        EXPECT_EQ(Value(rows, u"L3 - IP version:"), u"IPv6");
        EXPECT_EQ(Value(rows, u"L3 - Destination IPv6:"), u"2001::0000");
        EXPECT_EQ(Value(rows, u"L3 - Use destination NDP:"), u"Yes");
        EXPECT_EQ(Value(rows, u"L3 - Flow label:"), u"703710");
        EXPECT_EQ(Value(rows, u"DHCPv6 Pen:"), u"99");
        EXPECT_EQ(Value(rows, u"L3 - BGP - mode:"), l.bgp ? u"Optional" : u"<no row>");
        EXPECT_EQ(Value(common.Texts(), u"Frame loss absolute:"), u"31337");
    }
}

} // namespace trafficgen_layouts_test
