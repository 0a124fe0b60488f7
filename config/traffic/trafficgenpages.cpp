// The traffic generator pages of layouts 03 to 07 as tables of rows, and
// the creators of their classes.
#include "trafficgenpages.h"

#include "rubricpagecreator.h"

namespace {

const HcfgOption kLayer[] = {{u"L1", 0}, {u"L2", 1}, {u"L3", 2}, {u"L4", 3}};
const HcfgOption kMode[] = {{u"Time", 0}, {u"Packets", 1}, {u"Endless", 2}};
const HcfgOption kOwnIpMode[] = {{u"Static IP", 0}, {u"DHCP client", 1}};
const HcfgOption kMacCheck[] = {
    {u"No check", 0}, {u"In source", 1}, {u"In destination", 2}, {u"In source or destination", 3}};

constexpr HcfgRow Row(HcfgRowKind kind, const char16_t* label, int offset, int width = 1,
                      const char16_t* format = nullptr) {
    return {.kind = kind, .pszLabel = label, .nOffset = offset, .nWidth = width, .pszFormat = format};
}
constexpr HcfgRow Choice(const char16_t* label, int offset, std::span<const HcfgOption> options) {
    return {.kind = HcfgRowKind::Choice, .pszLabel = label, .nOffset = offset, .options = options};
}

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
constexpr int kBandwidthRow = 2;

#define TRAFFIC_GEN_FRONT_ROWS(layer, bandwidth, shift, ...)                                                 \
    Choice(u"Layer:", layer, kLayer), bandwidth, Choice(u"Mode:", 11, kMode),                                \
        HcfgRow{.kind = HcfgRowKind::Duration,                                                               \
                .pszLabel = u"Duration:",                                                                    \
                .nOffset = 14,                                                                               \
                .nWidth = 2,                                                                                 \
                .nAux = 13,                                                                                  \
                .nAux2 = 12},                                                                                \
        Row(HcfgRowKind::Number, u"Number of frames:", 16, 4, u"%lu Packets"),                               \
        Row(HcfgRowKind::Number, u"Frame size:", 20, 2, u"%d Bytes"),                                        \
        Choice(u"L3 - IPv4 - Own IP mode:", layer - 9, kOwnIpMode),                                          \
        Row(HcfgRowKind::Ipv4, u"L3 - IPv4 - Own address:", 22 + shift),                                     \
        __VA_ARGS__ Row(HcfgRowKind::Number, u"L4 - Own UDP port:", 26 + shift, 2),                          \
        Row(HcfgRowKind::Mac, u"L2 - Destination MAC address:", 28 + shift),                                 \
        Row(HcfgRowKind::Ipv4, u"L3 - IPv4 - Destination address:", 34 + shift),                             \
        Row(HcfgRowKind::Number, u"L4 - Destination UDP port:", 38 + shift, 2),                              \
        Row(HcfgRowKind::Number, u"Follow-up time:", 40 + shift, 1, u"%d s"),                                \
        Row(HcfgRowKind::Number, u"TTL:", 41 + shift)

const HcfgRow kFront02[] = {TRAFFIC_GEN_FRONT_ROWS(55, kWholeBandwidth, 0, )};
const HcfgRow kFront03[] = {TRAFFIC_GEN_FRONT_ROWS(60, kDecimalBandwidth, 0, )};
const HcfgRow kFront04[] = {TRAFFIC_GEN_FRONT_ROWS(
    61, kDecimalBandwidth, 1, Row(HcfgRowKind::HexByte, u"L3 - IPv4 - IP protocol:", 22), )};

#undef TRAFFIC_GEN_FRONT_ROWS

const HcfgOption kNoYes[] = {{u"No", 0}, {u"Yes", 1}};
// Layout 02's 4-byte VLAN record: a priority of 251 means the layout has none.
const HcfgRow kVlan02[] = {
    Choice(u"Use VLAN:", 42, kNoYes),
    Row(HcfgRowKind::Number, u"L2 - VLAN ID:", 43, 2),
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"L2 - VLAN priority:",
     .nOffset = 45,
     .show = {.nOffset = 45, .bNotMarker = true}},
};
const HcfgRow kBack02[] = {
    Row(HcfgRowKind::Ipv4, u"L3 - IPv4 - Net mask:", 47),
    Row(HcfgRowKind::Ipv4, u"Gateway:", 51),
};
const HcfgRow kBack03[] = {
    Row(HcfgRowKind::Ipv4, u"L3 - IPv4 - Net mask:", 52),
    Row(HcfgRowKind::Ipv4, u"Gateway:", 56),
};
// Layout 04 has the first two rows, 05 the first four, 06 and 07 all.
const HcfgRow kBack04[] = {
    Row(HcfgRowKind::Ipv4, u"L3 - IPv4 - Net mask:", 53), Row(HcfgRowKind::Ipv4, u"Gateway:", 57),
    Row(HcfgRowKind::Number, u"L2 - VPI:", 62),           Row(HcfgRowKind::Number, u"L2 - VCI:", 63, 2),
    Choice(u"L2 - Own MAC check:", 65, kMacCheck),
};

constexpr HcfgLimit ByLabel(const char16_t* label, long long min, long long max, const char16_t* unit = u"") {
    return {HcfgLimitMatch::Label, 0, label, min, max, unit, HcfgStar::ToMinimum};
}
#define TRAFFIC_GEN_LIMITS(frameMax)                                                                         \
    ByLabel(u"Frame size:", 64, frameMax, u" Bytes"), ByLabel(u"Follow-up time:", 1, 10, u" s"),             \
        ByLabel(u"L2 - VPI:", 0, 255), ByLabel(u"L2 - VCI:", 32, 65535)

const HcfgLimit kLimits02[] = {
    ByLabel(u"Bandwidth:", 1, 1000, u" Mbit/s"), ByLabel(u"Frame size:", 64, 1518, u" Bytes"),
    ByLabel(u"Follow-up time:", 1, 10, u" s"),   ByLabel(u"L2 - VLAN ID:", 0, 4095),
    ByLabel(u"L2 - VLAN priority:", 0, 7),
};
const HcfgLimit kLimits03[] = {TRAFFIC_GEN_LIMITS(1522)};
const HcfgLimit kLimits04[] = {TRAFFIC_GEN_LIMITS(1596)};
const HcfgLimit kLimits06[] = {TRAFFIC_GEN_LIMITS(4088)};
const HcfgLimit kLimits07[] = {TRAFFIC_GEN_LIMITS(10232)};

#undef TRAFFIC_GEN_LIMITS

const std::span<const HcfgRow> kAllBack04(kBack04);

CString WholeBandwidth(DWORD kbits) {
    CString text;
    text.Format(u"%d Mbit/s", int(kbits < 1000 ? 1 : kbits / 1000));
    return text;
}

} // namespace

CAdslTrafficGen02::CAdslTrafficGen02(CWnd* pParent)
    : CTrafficGenPage(pParent, kFront02, kVlan02, kBack02, kLimits02) {}

void CAdslTrafficGen02::FillGrid() {
    CTrafficGenPage::FillGrid();
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    if (bytes.Has(7, 4)) HcfgSetCellText(m_Grid, kBandwidthRow, WholeBandwidth(HcfgGetField(bytes, 7, 4)));
}

// A bandwidth still shown as filled keeps its kbit/s (999 stays 999).
void CAdslTrafficGen02::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const DWORD before = HcfgGetField(bytes, 7, 4);
    CTrafficGenPage::SaveGrid();
    if (bytes.Has(7, 4) && HcfgCellText(m_Grid, kBandwidthRow) == WholeBandwidth(before))
        HcfgSetField(bytes, 7, 4, before);
}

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

#define TRAFFIC_GEN_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "trafficgenpagelist.inc"
#undef TRAFFIC_GEN_PAGE
