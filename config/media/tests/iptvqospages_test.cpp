// IPTV QoS, MDI analysis and multicast VC pages: hexadecimal bytes with the
// DSCP clamp, ranges of the edited rows, packet loss in hundredths, VPI and
// VCI from their last characters.
#include "iptv_page_fixture.h"
#include "iptvpages.h"

#include <string>
#include <vector>

namespace iptvqospages_test {

namespace {

using Bytes = std::vector<BYTE>;
using namespace hcfg_page_bytes;
constexpr WORD kAccess = 0xA5;

struct QosPages : IptvPageFixture {
    // Shows the sub-block, runs the edits and compares the saved block.
    void Run(WORD sub, const char* cls, size_t end, const Patches& fields, const std::vector<IptvEdit>& edits,
             const Patches& stored) {
        SCOPED_TRACE(cls);
        // Patch offsets count from the start of the sub-block and end is its full length. Each run
        // shows a block of its own, so edits of an earlier run don't carry over.
        ShowSubBlock(kAccess, sub, Layout(end, fields));
        EXPECT_EQ(PageClass(), cls);
        const Bytes before = PageBlock();
        Do(edits);
        Save();
        // Rows that were not edited must keep their bytes, even values outside the range an edit
        // would allow.
        EXPECT_EQ(SavedBlock(kAccess, sub), Patched(before, stored));
    }
};

} // namespace

TEST_F(QosPages, QosBytesAndVlanPriority) {
    // Row 3 is held to six bits, so 0x7F becomes 0x3F (63), while row 2 takes a whole byte. The
    // priority has three bits, so 9 becomes 7. Row 2 is edited twice and the last value is stored.
    Run(0x9c, "CIPTVQoS", 11, {{7, {1}}, {8, {0xB8}}, {9, {0x2E}}, {10, {5}}},
        {{3, u"0x7F", u"0x3F"}, {2, u"0xFF", u"0xFF"}, {4, u"9", u"7"}, {2, u"0x12", u"0x12"}},
        {{8, {0x12}}, {9, {63}}, {10, {7}}});
}

TEST_F(QosPages, MdiAnalysisLayouts) {
    ShowSubBlock(kAccess, 0x3f, Layout(17, {{8, Le16(5)}, {10, {4, 3, 2, 239}}, {14, Le16(5000)}}));
    EXPECT_EQ(PageClass(), "CAdslMDIAnalysis");
    EXPECT_EQ(Shown(), (HcfgLines{{u"Mode:", u"Auto"},
                                  {u"Scan time:", u"5 Sec."},
                                  {u"Multicast address:", u"239.2.3.4"},
                                  {u"Port:", u"5000"},
                                  {u"Use IP header:", u"No"}}));
    Touch(4); // no edit: no row rewritten
    EXPECT_EQ(Value(2), u"5 Sec.");
    // The port is 0 in this block and stays so, because its row is not edited; in the next run a
    // typed 0 becomes 1.
    Run(0x3f, "CAdslMDIAnalysis", 17, {{8, Le16(5)}},
        {{2, u"0", u"1 Sec."},
         {2, u"20", u"10 Sec."},
         {3, u"239.1.1.300", u"0.0.0.0",
          u"Multicast address: \"239.1.1.300\" is refused.\n"
          u"Enter an IPv4 address: up to four numbers from 0 to 255 separated by full stops "
          u"(192.168.1.10; 10.1 stands for 0.0.10.1)\nThe value stays: 0.0.0.0"},
         {3, u"239.1.1.44", u"239.1.1.44"}},
        {{8, Le16(10)}, {10, {44, 1, 1, 239}}});

    // 12.345 comes out as 1235 hundredths, but 0.29 in the run below as 28.
    Run(0x44, "CAdslMDIAnalysis02", 27, {{8, Le16(3)}, {14, Le16(80)}},
        {{8, u"12.345", u"12.35 %"}, {6, u"2000", u"1000 ms"}, {7, u"5", u"5/s"}, {4, u"0", u"1"}},
        {{14, Le16(1)}, {17, Le32(1000)}, {21, Le16(5)}, {23, Le32(1235)}});
    Run(0x44, "CAdslMDIAnalysis02", 27, {{8, Le16(3)}, {14, Le16(80)}}, {{8, u"0.29", u"0.28 %"}},
        {{23, Le32(28)}});
    // Reads the value back from the file rather than from the edited cell.
    ASSERT_NE(OpenPage(kAccess, 0x44), nullptr);
    EXPECT_EQ(Value(8), u"0.28 %");
    Run(0x44, "CAdslMDIAnalysis02", 27, {{8, Le16(3)}, {14, Le16(80)}}, {{8, u"150", u"100.00 %"}},
        {{23, Le32(10000)}});
}

TEST_F(QosPages, MulticastVcs) {
    // Five bytes for each of three VCs: available, VPI, VCI in two bytes (0x03E8 is 1000) and
    // encapsulation. They fill four rows each, so the second VC starts at row 5 and offset 12.
    ShowSubBlock(kAccess, 0x38, Layout(22, {{7, {1, 8, 0xE8, 0x03, 1}}}));
    EXPECT_EQ(PageClass(), "CAdslMultipleVc");
    EXPECT_EQ(Rows(), 13);
    EXPECT_EQ(Label(5), u"2. Multicast VC available:");
    EXPECT_EQ(Value(3), u"1000");
    EXPECT_EQ(Value(4), u"VC-MUX");
    // Typed values are limited, VPI to 127 and VCI to 32 up to 255. Rows 10 and 11 belong to the
    // third VC, at offsets 18 and 19.
    Run(0x38, "CAdslMultipleVc", 22, {{7, {1, 8, 0xE8, 0x03, 1}}, {12, {0, 0, 40, 0, 0}}},
        {{6, u"200", u"127"}, {7, u"20", u"32"}, {11, u"300", u"255"}, {10, u"5", u"5"}},
        {{13, {127}}, {14, {32, 0}}, {18, {5}}, {19, {255, 0}}}); // the first VCI, 1000, not edited
}

} // namespace iptvqospages_test
