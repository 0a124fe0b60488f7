// The traffic generator pages of layouts 03 to 07 as tables of rows, and
// the creators of their classes.
#include "trafficgenpages.h"
#include "trafficrows.h"

#include "rubricpagecreator.h"

namespace {

// The stored number is one below the layer's, so a byte of 2 shows as "L3".
const HcfgOption kLayer[] = {{u"L1", 0}, {u"L2", 1}, {u"L3", 2}, {u"L4", 3}};
const HcfgOption kGenModes[] = {{u"Time", 0}, {u"Packets", 1}, {u"Endless", 2}};

// The rows in front of the VLAN record; layouts from 04 on hold the IP
// protocol in front of the own address, which moves the fields behind by one.
constexpr HcfgRow kDecimalBandwidth = {.kind = HcfgRowKind::Decimal,
                                       .pszLabel = u"Bandwidth:",
                                       .nOffset = 7,
                                       .nWidth = 4,
                                       .pszFormat = u"%.03f Mbit/s",
                                       .nScale = 1000};
// Whole Mbit/s; CAdslTrafficGen02 shows 1 for less than 1000 kbit/s.
constexpr HcfgRow kWholeBandwidth = {.kind = HcfgRowKind::Scaled,
                                     .pszLabel = u"Bandwidth:",
                                     .nOffset = 7,
                                     .nWidth = 4,
                                     .pszFormat = u"%d Mbit/s",
                                     .nScale = 1000};
// Grid row 0 is the header and row 1 the layer, which puts the bandwidth of layout 02 in row 2.
// Layout 01 has no layer row and passes 1 instead.
constexpr int kBandwidthRow = 2;
// In layouts 02 to 07 this row has to stay the fourth and the number of frames the fifth:
// OnEndEditCell finds both by those row numbers unless the rules go by label.
constexpr HcfgRow kGenDurationRow = {.kind = HcfgRowKind::Duration,
                                     .pszLabel = u"Duration:",
                                     .nOffset = 14,
                                     .nWidth = 2,
                                     .nAux = 13,
                                     .nAux2 = 12};
// "%lu", so that a count above 2^31 comes back whole.
constexpr HcfgRow kGenFramesRow = HcfgRowAt(HcfgRowKind::Number, u"Number of frames:", 16, 4, u"%lu Packets");

// The own IP mode lies nine bytes before the layer in these layouts, so layer 61 gives 52. The
// extra argument is either empty or a row with its own trailing comma, because the own UDP port
// follows it without one. It stands behind the own address and so leaves rows 4 and 5 where the
// edit rules expect them.
#define TRAFFIC_GEN_FRONT_ROWS(layer, bandwidth, shift, ...)                                                 \
    HcfgChoiceAt(u"Layer:", layer, kLayer), bandwidth, HcfgChoiceAt(u"Mode:", 11, kGenModes),                \
        kGenDurationRow, kGenFramesRow, HcfgRowAt(HcfgRowKind::Number, u"Frame size:", 20, 2, u"%d Bytes"),  \
        HcfgChoiceAt(u"L3 - IPv4 - Own IP mode:", layer - 9, kTrafficOwnIpMode),                             \
        HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Own address:", 22 + shift),                               \
        __VA_ARGS__ HcfgRowAt(HcfgRowKind::Number, u"L4 - Own UDP port:", 26 + shift, 2),                    \
        HcfgRowAt(HcfgRowKind::Mac, u"L2 - Destination MAC address:", 28 + shift),                           \
        HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Destination address:", 34 + shift),                       \
        HcfgRowAt(HcfgRowKind::Number, u"L4 - Destination UDP port:", 38 + shift, 2),                        \
        HcfgRowAt(HcfgRowKind::Number, u"Follow-up time:", 40 + shift, 1, u"%d s"),                          \
        HcfgRowAt(HcfgRowKind::Number, u"TTL:", 41 + shift)

// TTL ends at 41, the VLAN record takes 42 to 45 and the own IP mode comes out at 55 - 9 = 46,
// just in front of the net mask at 47.
const HcfgRow kFront02[] = {TRAFFIC_GEN_FRONT_ROWS(55, kWholeBandwidth, 0, )};
const HcfgRow kFront03[] = {TRAFFIC_GEN_FRONT_ROWS(60, kDecimalBandwidth, 0, )};
// The protocol takes offset 22, so with a shift of 1 the own address moves to 23 and TTL to 42.
// The VLAN record therefore starts at 43, the offset the constructors of these pages pass.
const HcfgRow kFront04[] = {TRAFFIC_GEN_FRONT_ROWS(
    61, kDecimalBandwidth, 1, HcfgRowAt(HcfgRowKind::HexByte, u"L3 - IPv4 - IP protocol:", 22), )};

#undef TRAFFIC_GEN_FRONT_ROWS

// Layout 02's 4-byte VLAN record: a priority of 251 means the layout has none.
const HcfgRow kVlan02[] = {
    HcfgChoiceAt(u"Use VLAN:", 42, kHcfgNoYes),
    HcfgRowAt(HcfgRowKind::Number, u"L2 - VLAN ID:", 43, 2),
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"L2 - VLAN priority:",
     .nOffset = 45,
     .show = {.nOffset = 45, .bNotMarker = true}},
};
const HcfgRow kBack02[] = {
    HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Net mask:", 47),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Gateway:", 51),
};
// Five bytes further on than in layout 02, since the two-VLAN record from 42 takes more room than
// the 4-byte one.
const HcfgRow kBack03[] = {
    HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Net mask:", 52),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Gateway:", 56),
};
// Layout 04 has the first two rows, 05 the first four, 06 and 07 all.
const HcfgRow kBack04[] = {
    HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Net mask:", 53),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Gateway:", 57),
    HcfgRowAt(HcfgRowKind::Number, u"L2 - VPI:", 62),
    HcfgRowAt(HcfgRowKind::Number, u"L2 - VCI:", 63, 2),
    HcfgChoiceAt(u"L2 - Own MAC check:", 65, kTrafficMacCheck),
};

// VLAN numbers are absent here because the edit rules hand those rows to HcfgLimitVlanRow. Layouts
// 03 and 04 have no VPI or VCI row, so these two limits matter from layout 05 on.
#define TRAFFIC_GEN_LIMITS(frameMax)                                                                         \
    HcfgLabelLimit(u"Frame size:", 64, frameMax, u" Bytes"),                                                 \
        HcfgLabelLimit(u"Follow-up time:", 1, 10, u" s"), HcfgLabelLimit(u"L2 - VPI:", 0, 255),              \
        HcfgLabelLimit(u"L2 - VCI:", 32, 65535)

// Bandwidth and VLAN limits belong in this table: a page without a VLAN offset takes the branch of
// OnEndEditCell that knows no other limits, apart from duration and number of frames.
const HcfgLimit kLimits02[] = {
    HcfgLabelLimit(u"Bandwidth:", 1, 1000, u" Mbit/s"), HcfgLabelLimit(u"Frame size:", 64, 1518, u" Bytes"),
    HcfgLabelLimit(u"Follow-up time:", 1, 10, u" s"),   HcfgLabelLimit(u"L2 - VLAN ID:", 0, 4095),
    HcfgLabelLimit(u"L2 - VLAN priority:", 0, 7),
};
const HcfgLimit kLimits03[] = {TRAFFIC_GEN_LIMITS(1522)};
// Serves layouts 04 and 05.
const HcfgLimit kLimits04[] = {TRAFFIC_GEN_LIMITS(1596)};
const HcfgLimit kLimits06[] = {TRAFFIC_GEN_LIMITS(4088)};
// Layouts 06 and 07 share all their rows and differ only in this largest frame size.
const HcfgLimit kLimits07[] = {TRAFFIC_GEN_LIMITS(10232)};

// A span, so that the constructors can cut off the rows an older layout lacks with first(). The
// pages keep spans too, which is why the tables must have static storage.
const std::span<const HcfgRow> kAllBack04(kBack04);

// Layout 01: bit/s, no layer and no VLAN.
const HcfgRow kRows01[] = {
    {.kind = HcfgRowKind::Scaled,
     .pszLabel = u"Bandwidth:",
     .nOffset = 7,
     .nWidth = 4,
     .pszFormat = u"%d kbit/s",
     .nScale = 1000},
    HcfgChoiceAt(u"Mode:", 11, kGenModes),
    kGenDurationRow,
    kGenFramesRow,
    HcfgRowAt(HcfgRowKind::Number, u"Frame size:", 20, 2, u"%d Bytes"),
    HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Own address:", 22),
    HcfgRowAt(HcfgRowKind::Number, u"L4 - Own UDP port:", 26, 2),
    HcfgRowAt(HcfgRowKind::Mac, u"L2 - Destination MAC address:", 28),
    HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Destination address:", 34),
    HcfgRowAt(HcfgRowKind::Number, u"L4 - Destination UDP port:", 38, 2),
    HcfgRowAt(HcfgRowKind::Number, u"Follow-up time:", 40, 1, u"%d s"),
    HcfgRowAt(HcfgRowKind::Number, u"TTL:", 41),
};
const HcfgLimit kLimits01[] = {
    HcfgLabelLimit(u"Bandwidth:", 1, 1000, u" kbit/s"),
    HcfgLabelLimit(u"Frame size:", 64, 1518, u" Bytes"),
    HcfgLabelLimit(u"Follow-up time:", 1, 10, u" s"),
};

// Layouts 08 to 10: layer and ATM, the VLAN rows, the IPv6 layout's rows,
// the BGP rows (10), then the stream.
const HcfgRow kFront08[] = {
    HcfgChoiceAt(u"Layer:", 61, kLayer),
    HcfgRowAt(HcfgRowKind::Number, u"L2 - VPI:", 62),
    HcfgRowAt(HcfgRowKind::Number, u"L2 - VCI:", 63, 2),
};
// The arguments are block offsets in the order of the rows, not of the bytes. From dhcp 90 follow
// the options at 91 and the PEN at 92 to 95; from the traffic class at 85 follows the flow label
// at 86 to 89.
const HcfgRow kBack08[] = {
    TRAFFIC_IPV6_LAYOUT_ROWS(65, 29, 67, 52, 23, 57, 53, 22, 35, 66, 90, 68, 84, 85, )};
// The prefix choice at 96 lies directly behind the PEN, and the BGP data of layout 10 starts
// behind it at 97.
const HcfgRow kBack09[] = {
    TRAFFIC_IPV6_LAYOUT_ROWS(65, 29, 67, 52, 23, 57, 53, 22, 35, 66, 90, 68, 84, 85,
                             HcfgChoiceAt(u"L3 - IPv6 - DHCPv6 client use prefix:", 96, kHcfgNoYes), )};
// Duration and number of frames stand behind a varying number of VLAN and BGP rows here, so they
// can only be found by label.
const HcfgRow kTail08[] = {
    HcfgRowAt(HcfgRowKind::Number, u"L4 - Own UDP port:", 27, 2),
    HcfgRowAt(HcfgRowKind::Number, u"L4 - Destination UDP port:", 39, 2),
    kDecimalBandwidth,
    HcfgChoiceAt(u"Mode:", 11, kGenModes),
    kGenDurationRow,
    kGenFramesRow,
    HcfgRowAt(HcfgRowKind::Number, u"Frame size:", 20, 2, u"%d Bytes"),
    HcfgRowAt(HcfgRowKind::Number, u"Follow-up time:", 41, 1, u"%d s"),
    HcfgRowAt(HcfgRowKind::Number, u"TTL:", 42),
};
const HcfgLimit kLimits08[] = {TRAFFIC_GEN_LIMITS(10232), TRAFFIC_IPV6_LIMITS};

#undef TRAFFIC_GEN_LIMITS

} // namespace

// bandwidthRow counts the header as row 0. The format must give the same text as the page's
// bandwidth row and limit, since SaveGrid compares the cell with it. Only the pointer is kept, so
// pass a literal.
CWholeBandwidthPage::CWholeBandwidthPage(CWnd* pParent, std::span<const HcfgRow> front,
                                         std::span<const HcfgRow> vlanRows, std::span<const HcfgRow> back,
                                         std::span<const HcfgLimit> limits, int bandwidthRow,
                                         const char16_t* pszFormat)
    : CTrafficGenPage(pParent, front, vlanRows, back, limits), m_nBandwidthRow(bandwidthRow),
      m_pszFormat(pszFormat) {}

// Divides without rounding: 2500 gives 2, 1999 gives 1, and 999 or 0 give 1 as well.
CString CWholeBandwidthPage::Shown(DWORD value) const {
    CString text;
    text.Format(m_pszFormat, int(value < 1000 ? 1 : value / 1000));
    return text;
}

void CWholeBandwidthPage::FillGrid() {
    // The base has to build the rows first; only then is there a bandwidth cell to overwrite.
    CTrafficGenPage::FillGrid();
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    if (bytes.Has(7, 4)) HcfgSetCellText(m_Grid, m_nBandwidthRow, Shown(HcfgGetField(bytes, 7, 4)));
}

// A bandwidth still shown as filled keeps its value (999 stays 999).
void CWholeBandwidthPage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // Read before the base saves, because that save writes the same four bytes.
    const DWORD before = HcfgGetField(bytes, 7, 4);
    CTrafficGenPage::SaveGrid();
    // A cell in whole thousands can't carry the rest: 2500 shows as 2, and saving that cell alone
    // would lose the 500. If the text still equals Shown(2500), 2500 goes back; an entered 3
    // differs and stays as the base saved it.
    if (bytes.Has(7, 4) && HcfgCellText(m_Grid, m_nBandwidthRow) == Shown(before))
        HcfgSetField(bytes, 7, 4, before);
}

CAdslTrafficGen::CAdslTrafficGen(CWnd* pParent)
    : CWholeBandwidthPage(pParent, kRows01, {}, {}, kLimits01, 1, u"%d kbit/s") {
    // Without a layer row the duration is row 3 and the number of frames row 4, so the fixed row
    // numbers would miss them. Without a VLAN offset the flag also makes each saving edit apply
    // the whole limit table.
    m_bRulesByLabel = true;
}
CAdslTrafficGen02::CAdslTrafficGen02(CWnd* pParent)
    : CWholeBandwidthPage(pParent, kFront02, kVlan02, kBack02, kLimits02, kBandwidthRow, u"%d Mbit/s") {}

// Passing a VLAN offset instead of rows also selects the edit rules that save and then refill the
// grid.
CAdslTrafficGen03::CAdslTrafficGen03(CWnd* pParent)
    : CTrafficGenPage(pParent, kFront03, 42, kBack03, kLimits03) {}
CAdslTrafficGen04::CAdslTrafficGen04(CWnd* pParent)
    : CTrafficGenPage(pParent, kFront04, 43, kAllBack04.first(2), kLimits04) {}
CAdslTrafficGen05::CAdslTrafficGen05(CWnd* pParent)
    : CTrafficGenPage(pParent, kFront04, 43, kAllBack04.first(4), kLimits04) {}
CAdslTrafficGen06::CAdslTrafficGen06(CWnd* pParent)
    : CTrafficGenPage(pParent, kFront04, 43, kBack04, kLimits06) {}
CAdslTrafficGen07::CAdslTrafficGen07(CWnd* pParent)
    : CTrafficGenPage(pParent, kFront04, 43, kBack04, kLimits07) {}

// This constructor turns on the rules by label; -1 leaves out the BGP rows.
CAdslTrafficGen08::CAdslTrafficGen08(CWnd* pParent)
    : CTrafficGenPage(pParent, kFront08, 43, kBack08, -1, kTail08, kLimits08) {}
CAdslTrafficGen09::CAdslTrafficGen09(CWnd* pParent)
    : CTrafficGenPage(pParent, kFront08, 43, kBack09, -1, kTail08, kLimits08) {}
// With a BGP offset, OnEndEditCell also runs the BGP limits before it saves.
CAdslTrafficGen10::CAdslTrafficGen10(CWnd* pParent)
    : CTrafficGenPage(pParent, kFront08, 43, kBack09, 97, kTail08, kLimits08) {}

// Each entry of the included list expands to HCFG_RUBRIC_PAGE for its class, so a new page class
// needs an entry there besides its constructor here.
#define TRAFFIC_GEN_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "trafficgenpagelist.inc"
#undef TRAFFIC_GEN_PAGE
