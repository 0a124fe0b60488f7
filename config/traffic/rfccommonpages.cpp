// The RFC 2544 common settings pages of layouts 01 to 09 as layout tables,
// and the creators of their classes.
#include "rfccommonpages.h"
#include "trafficrows.h"

#include "rubricpagecreator.h"

namespace {

using K = HcfgRowKind;

// The byte stored for a layer is its number less one, so L4 is held as 3, and a stored 0 matches
// none of these options.
const HcfgOption kCommonLayers[] = {{u"L2", 1}, {u"L3", 2}, {u"L4", 3}};

// The arguments are byte offsets in the settings block, and layouts 04 to 09 differ in them: 75,
// 77, 79 in layout 04 and 9, 11, 13 from layout 07 on. The macro ends without a comma, so the row
// list using it has to add one.
#define RFC_TEST_SWITCHES(throughput, latency, frameLoss)                                                    \
    HcfgChoiceAt(u"Throughput test:", throughput, kHcfgOffOn),                                               \
        HcfgChoiceAt(u"Latency test:", latency, kHcfgOffOn),                                                 \
        HcfgChoiceAt(u"Frame loss test:", frameLoss, kHcfgOffOn)

// The maximum data rate rows, the layer and the MAC address (layouts 01 to 04).
#define RFC_RATE_ROWS(absoluteFormat)                                                                        \
    HcfgChoiceAt(u"Max. data rate value type:", 7, kTrafficValueTypes),                                      \
        HcfgRow{.kind = K::Scaled,                                                                           \
                .pszLabel = u"Max. data rate relative:",                                                     \
                .nOffset = 12,                                                                               \
                .nWidth = 2,                                                                                 \
                .pszFormat = u"%d %%",                                                                       \
                .nScale = 100},                                                                              \
        HcfgRow{.kind = K::Decimal,                                                                          \
                .pszLabel = u"Max. data rate absolute:",                                                     \
                .nOffset = 8,                                                                                \
                .nWidth = 4,                                                                                 \
                .pszFormat = absoluteFormat,                                                                 \
                .nScale = 1000},                                                                             \
        HcfgChoiceAt(u"Layer:", 32, kCommonLayers), HcfgRowAt(K::Mac, u"L2 - Destination MAC address:", 22)

// Own IP mode, addresses and ports of layouts 01 to 04.
#define RFC_ADDRESS_ROWS(ownIpMode, gateway, netMask)                                                        \
    HcfgChoiceAt(u"L3 - IPv4 - Own IP mode:", ownIpMode, kTrafficOwnIpMode),                                 \
        HcfgRowAt(K::Ipv4, u"L3 - IPv4 - Own address:", 18),                                                 \
        HcfgRowAt(K::Ipv4, u"L3 - IPv4 - Destination address:", 14),                                         \
        HcfgRowAt(K::Ipv4, u"Gateway:", gateway), HcfgRowAt(K::Ipv4, u"L3 - IPv4 - Net mask:", netMask),     \
        HcfgRowAt(K::Number, u"L4 - Own UDP port:", 30, 2),                                                  \
        HcfgRowAt(K::Number, u"L4 - Destination UDP port:", 28, 2)

// The VCI's two bytes follow the VPI byte directly, so one offset places both rows: 73 puts the
// VPI at 73 and the VCI at 74 and 75.
#define RFC_ATM_ROWS(vpi)                                                                                    \
    HcfgRowAt(K::Number, u"L2 - VPI:", vpi), HcfgRowAt(K::Number, u"L2 - VCI:", vpi + 1, 2)

// Layouts 01 to 03 share these rows. The format given here has to agree with pszAbsoluteFormat in
// their layout tables, which is "%.1f Mbit/s" as well.
const HcfgRow kCommonRateRows1[] = {RFC_RATE_ROWS(u"%.1f Mbit/s")};
// Layout 04 puts the test switches in front and shows the absolute rate with three decimals. Its
// layout table repeats that format, so both have to change together.
const HcfgRow kCommonFront04[] = {RFC_TEST_SWITCHES(75, 77, 79), RFC_RATE_ROWS(u"%.3f Mbit/s")};
// Single VLAN fields at 33 to 36, used in place of the two-VLAN record of the other layouts. The
// show condition of the priority row tests the priority's own byte at 36, not the "Use VLAN" byte
// at 33.
const HcfgRow kCommonVlan01[] = {
    HcfgChoiceAt(u"Use VLAN:", 33, kHcfgNoYes),
    HcfgRowAt(K::Number, u"L2 - VLAN ID:", 34, 2),
    {.kind = K::Number,
     .pszLabel = u"L2 - VLAN priority:",
     .nOffset = 36,
     .show = {.nOffset = 36, .bNotMarker = true}},
};
// The net mask stands in front of the gateway in the block although the rows show the gateway
// first: mode at 59, mask at 60 to 63, gateway from 64. The macro's arguments follow the order of
// the rows, so the larger offset comes second.
const HcfgRow kCommonBack01[] = {RFC_ADDRESS_ROWS(59, 64, 60)};
// Layout 02 has the first seven rows.
const HcfgRow kCommonBack03[] = {RFC_ADDRESS_ROWS(64, 69, 65), RFC_ATM_ROWS(73)};
// The fields lie end to end: the gateway fills 85 to 88, the VPI is at 89, the VCI at 90 and 91,
// and the ARP switch at 92. A moved address block therefore moves the ATM and ARP offsets too.
const HcfgRow kCommonBack04[] = {RFC_ADDRESS_ROWS(80, 85, 81), RFC_ATM_ROWS(89),
                                 HcfgChoiceAt(u"L3 - IPv4 - Use ARP:", 92, kHcfgNoYes)};

// These layouts have no data rate rows. The MAC address fills 16 to 21, right up to the
// destination port at 22 in the rows behind the VLAN rows.
const HcfgRow kCommonFront05[] = {RFC_TEST_SWITCHES(37, 39, 41), HcfgChoiceAt(u"Layer:", 26, kCommonLayers),
                                  HcfgRowAt(K::Mac, u"L2 - Destination MAC address:", 16)};
// Layout 05 has all rows but the last.
const HcfgRow kCommonBack06[] = {
    HcfgChoiceAt(u"L3 - IPv4 - Own IP mode:", 42, kTrafficOwnIpMode),
    HcfgRowAt(K::Ipv4, u"L3 - IPv4 - Own address:", 12),
    HcfgRowAt(K::Ipv4, u"L3 - IPv4 - Destination address:", 8),
    HcfgChoiceAt(u"L3 - IPv4 - Use ARP:", 54, kHcfgNoYes),
    HcfgRowAt(K::HexByte, u"L3 - IPv4 - IP protocol:", 7),
    HcfgRowAt(K::Ipv4, u"Gateway:", 47),
    HcfgRowAt(K::Ipv4, u"L3 - IPv4 - Net mask:", 43),
    HcfgRowAt(K::Number, u"L4 - Own UDP port:", 24, 2),
    HcfgRowAt(K::Number, u"L4 - Destination UDP port:", 22, 2),
    RFC_ATM_ROWS(51),
    HcfgChoiceAt(u"L2 - Own MAC check:", 55, kTrafficMacCheck),
};

// Here the ATM rows stand in front of the VLAN rows, while layouts 03 to 06 have them behind. The
// VCI ends at 32, just before the IPv6 layout's fields that begin at 33.
const HcfgRow kCommonFront07[] = {RFC_TEST_SWITCHES(9, 11, 13), HcfgChoiceAt(u"Layer:", 7, kCommonLayers),
                                  RFC_ATM_ROWS(30)};

// The rows behind the VLAN rows of layouts 07 to 09; from layout 08 on the
// DHCPv6 prefix moves the IPv6 fields by one.
const HcfgRow kCommonBack07[] = {
    TRAFFIC_IPV6_LAYOUT_ROWS(20, 14, 33, 34, 39, 63, 59, 67, 35, 68, 69, 43, 80, 75, )};
// The prefix byte takes offset 75, which pushes the last two offsets of kCommonBack07 from 75 to
// 76 and from 80 to 81; the other twelve are the same. The extra row is handed to the macro as a
// further argument, where kCommonBack07 passes an empty one.
const HcfgRow kCommonBack08[] = {
    TRAFFIC_IPV6_LAYOUT_ROWS(20, 14, 33, 34, 39, 63, 59, 67, 35, 68, 69, 43, 81, 76,
                             HcfgChoiceAt(u"L3 - IPv6 - DHCPv6 client use prefix:", 75, kHcfgNoYes), )};

// The destination port comes first in the block and the own port two bytes later, the reverse of
// the row order: 81 gives the destination port at 81 and the own port at 83.
#define RFC_PORT_ROWS(destination)                                                                           \
    HcfgRowAt(K::Number, u"L4 - Own UDP port:", destination + 2, 2),                                         \
        HcfgRowAt(K::Number, u"L4 - Destination UDP port:", destination, 2)
const HcfgRow kCommonTail07[] = {RFC_PORT_ROWS(81)};
const HcfgRow kCommonTail08[] = {RFC_PORT_ROWS(82)};
// The ports move from 82 to 115 because layout 09 has its BGP fields from 82 on.
const HcfgRow kCommonTail09[] = {RFC_PORT_ROWS(115)};

#undef RFC_TEST_SWITCHES
#undef RFC_RATE_ROWS
#undef RFC_ADDRESS_ROWS
#undef RFC_ATM_ROWS
#undef RFC_PORT_ROWS

// A limit names its row by the label alone, so a changed row label has to be changed here in the
// same way. Layout 01 brings limits for VLAN ID and priority because its VLAN rows are plain table
// rows.
const HcfgLimit kCommonLimits01[] = {
    HcfgLabelLimit(u"Max. data rate relative:", 1, 100, u" %"),
    HcfgLabelLimit(u"L2 - VLAN ID:", 0, 4095),
    HcfgLabelLimit(u"L2 - VLAN priority:", 0, 7),
    HcfgLabelLimit(u"L4 - Own UDP port:", 1, 65535),
    HcfgLabelLimit(u"L4 - Destination UDP port:", 1, 65535),
};
// Layout 02 has the first three, 03 and 04 the first five, 05 and 06 the
// second to fifth, 07 to 09 from the second on.
const HcfgLimit kCommonLimits[] = {
    HcfgLabelLimit(u"Max. data rate relative:", 1, 100, u" %"),
    HcfgLabelLimit(u"L4 - Own UDP port:", 1, 65535),
    HcfgLabelLimit(u"L4 - Destination UDP port:", 1, 65535),
    HcfgLabelLimit(u"L2 - VPI:", 0, 255),
    HcfgLabelLimit(u"L2 - VCI:", 32, 65535),
    TRAFFIC_IPV6_LIMITS,
};
// The layouts cut their limits out of this span by position, so the order of kCommonLimits
// matters. An entry inserted at the front would shift each cut: first(3) would then lose the
// destination port.
const std::span<const HcfgLimit> kCommonAllLimits(kCommonLimits);
// The seven address rows come first and the two ATM rows last, so first(7) gives layout 02 a page
// without VPI and VCI.
const std::span<const HcfgRow> kCommonAllBack03(kCommonBack03);
// The ATM macro counts as two rows, which makes twelve in all; first(11) ends with the VCI and
// leaves out the own MAC check.
const std::span<const HcfgRow> kCommonAllBack06(kCommonBack06);

// nVlanOffset keeps its default of -1, which selects vlanRows. The frame list's eight entries of
// two bytes fill 37 to 52.
const RfcCommonLayout kCommonLayout01 = {.frameSizes = RfcFrameSizes::Fixed,
                                         .nListOffset = 37,
                                         .front = kCommonRateRows1,
                                         .vlanRows = kCommonVlan01,
                                         .back = kCommonBack01,
                                         .limits = kCommonLimits01,
                                         .pszAbsoluteFormat = u"%.1f Mbit/s",
                                         .bRefill = false};
// The frame list starts at 42 here, five bytes later than in layout 01, and the VLAN fields at 33
// are now a two-VLAN record.
const RfcCommonLayout kCommonLayout02 = {.frameSizes = RfcFrameSizes::Fixed,
                                         .nListOffset = 42,
                                         .front = kCommonRateRows1,
                                         .nVlanOffset = 33,
                                         .back = kCommonAllBack03.first(7),
                                         .limits = kCommonAllLimits.first(3),
                                         .pszAbsoluteFormat = u"%.1f Mbit/s"};
const RfcCommonLayout kCommonLayout03 = {.frameSizes = RfcFrameSizes::Fixed,
                                         .nListOffset = 42,
                                         .front = kCommonRateRows1,
                                         .nVlanOffset = 33,
                                         .back = kCommonBack03,
                                         .limits = kCommonAllLimits.first(5),
                                         .pszAbsoluteFormat = u"%.1f Mbit/s",
                                         .bAbsoluteComma = true};
// With free sizes two arrays work together: the order list fills 42 to 57, and the eight two-byte
// sizes follow at 58 to 73, ahead of the first test switch at 75.
const RfcCommonLayout kCommonLayout04 = {.frameSizes = RfcFrameSizes::Free,
                                         .nListOffset = 42,
                                         .nSizesOffset = 58,
                                         .front = kCommonFront04,
                                         .nVlanOffset = 33,
                                         .back = kCommonBack04,
                                         .limits = kCommonAllLimits.first(5),
                                         .pszAbsoluteFormat = u"%.3f Mbit/s",
                                         .bAbsoluteComma = true};
// The frame size kind stays None, so nListOffset keeps its default of 0 and names no list. Without
// a relative rate row the limits start at the second entry, and subspan(1, 4) ends with the VCI.
const RfcCommonLayout kCommonLayout05 = {.front = kCommonFront05,
                                         .nVlanOffset = 27,
                                         .back = kCommonAllBack06.first(11),
                                         .limits = kCommonAllLimits.subspan(1, 4)};
const RfcCommonLayout kCommonLayout06 = {.front = kCommonFront05,
                                         .nVlanOffset = 27,
                                         .back = kCommonBack06,
                                         .limits = kCommonAllLimits.subspan(1, 4)};
// The UDP ports sit in the tail instead of the back rows, so that layout 09 can put its BGP rows
// between the two with the same page body.
const RfcCommonLayout kCommonLayout07 = {.front = kCommonFront07,
                                         .nVlanOffset = 21,
                                         .back = kCommonBack07,
                                         .tail = kCommonTail07,
                                         .limits = kCommonAllLimits.subspan(1)};
const RfcCommonLayout kCommonLayout08 = {.front = kCommonFront07,
                                         .nVlanOffset = 21,
                                         .back = kCommonBack08,
                                         .tail = kCommonTail08,
                                         .limits = kCommonAllLimits.subspan(1)};
// The back rows are those of layout 08; the BGP offset, the moved ports and the rule that keeps
// one test switched on make the difference.
const RfcCommonLayout kCommonLayout09 = {.front = kCommonFront07,
                                         .nVlanOffset = 21,
                                         .back = kCommonBack08,
                                         .nBgpOffset = 82,
                                         .tail = kCommonTail09,
                                         .limits = kCommonAllLimits.subspan(1),
                                         .bKeepOneTest = true};

} // namespace

// The page keeps a reference to its layout, not a copy, so a layout has to outlive its pages.
// These tables last as long as the program; a temporary would not do.
CRfcCommonCfg::CRfcCommonCfg(CWnd* pParent) : CRfcCommonPage(pParent, kCommonLayout01) {}
CRfcCommonCfg02::CRfcCommonCfg02(CWnd* pParent) : CRfcCommonPage(pParent, kCommonLayout02) {}
CRfcCommonCfg03::CRfcCommonCfg03(CWnd* pParent) : CRfcCommonPage(pParent, kCommonLayout03) {}
CRfcCommonCfg04::CRfcCommonCfg04(CWnd* pParent) : CRfcCommonPage(pParent, kCommonLayout04) {}
CRfcCommonCfg05::CRfcCommonCfg05(CWnd* pParent) : CRfcCommonPage(pParent, kCommonLayout05) {}
CRfcCommonCfg06::CRfcCommonCfg06(CWnd* pParent) : CRfcCommonPage(pParent, kCommonLayout06) {}
CRfcCommonCfg07::CRfcCommonCfg07(CWnd* pParent) : CRfcCommonPage(pParent, kCommonLayout07) {}
CRfcCommonCfg08::CRfcCommonCfg08(CWnd* pParent) : CRfcCommonPage(pParent, kCommonLayout08) {}
CRfcCommonCfg09::CRfcCommonCfg09(CWnd* pParent) : CRfcCommonPage(pParent, kCommonLayout09) {}

// The list names the page classes through this macro, so it has to be defined before the include.
// It is undefined afterwards, which leaves the name free for another use of the list.
#define RFC_COMMON_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "rfccommonpagelist.inc"
#undef RFC_COMMON_PAGE
