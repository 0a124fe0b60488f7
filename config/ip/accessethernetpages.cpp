// The Ethernet port pages and the Ethernet loop pages.
#include "accesspages.h"
#include "vlanrecordrows.h"

#include <iterator>

namespace {

// The stored values don't follow the speed: 0 is 100 MBit, 1 is 10 MBit, 2 is 1 GBit.
const HcfgOption kSpeed[] = {{u"100 MBit", 0}, {u"10 MBit", 1}, {u"1 GBit", 2}};
const HcfgOption kDuplex[] = {{u"Full duplex", 0}, {u"Half duplex", 1}};
// The port rows exist while auto negotiation is off (byte 7 = 1).
constexpr HcfgShowIf kNegotiationOff{.nOffset = 7, .nEquals = 1};
// The switch itself has no show condition, so it is always there to bring the others back: one row
// while byte 7 is 0, four while it is 1.
const HcfgRow kEthernetRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Auto negotiation:", .nOffset = 7, .options = kHcfgOnZeroOff},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"Speed:",
     .nOffset = 8,
     .options = kSpeed,
     .show = kNegotiationOff},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"Duplex mode:",
     .nOffset = 9,
     .options = kDuplex,
     .show = kNegotiationOff},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"Flow control:",
     .nOffset = 10,
     .options = kHcfgOnZeroOff,
     .show = kNegotiationOff},
};

const HcfgOption kMacMode[] = {{u"Only own MAC", 0}, {u"Loop everything", 1}};
// A layer is offered while its bit of the layers-offered byte is set; the
// pages never write that byte.
const HcfgOption kLoopLayers[] = {{u"L1", 0, 0x01}, {u"L2", 1, 0x02}, {u"L3", 2, 0x04}, {u"L4", 3, 0x08}};
const HcfgOption kOwnIpMode[] = {{u"Static IP", 0}, {u"DHCP client", 1}};
const HcfgOption kLoopIpVersions[] = {{u"IPv4", 0}, {u"IPv6", 1}};

constexpr HcfgRow MacMode(int at) {
    return HcfgChoiceAt(u"L2 - MAC mode:", at, kMacMode);
}
// Two bytes take part: the one at offeredAt filters the list, the one at "at" takes the choice.
// With 0x05 offered, L1 and L3 are listed, and picking L3 stores 2, not its bit 0x04.
constexpr HcfgRow Layer(int at, int offeredAt) {
    return {.kind = HcfgRowKind::Choice,
            .pszLabel = u"Layer:",
            .nOffset = at,
            .options = kLoopLayers,
            .nGateOffset = offeredAt};
}
constexpr HcfgRow OwnIpMode(int at) {
    return HcfgChoiceAt(u"L3 - IPv4 - Own IP mode:", at, kOwnIpMode);
}
// The four address bytes end right before the mode byte: 14 to 17 with the mode at 18, or 19 to 22
// with it at 23.
constexpr HcfgRow OwnAddress(int at) {
    return HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Own address:", at);
}
// Layout 5 shows VPI and VCI behind the VLAN record, layouts 6 and 7 in front of it; their offsets
// in the block stay the same.
constexpr HcfgRow kLoopVpiRow = HcfgRowAt(HcfgRowKind::Number, u"L2 - VPI:", 24);
constexpr HcfgRow kLoopVciRow = HcfgRowAt(HcfgRowKind::Number, u"L2 - VCI:", 25, 2);

// Layouts 1 and 2: MAC mode, then the layer offered by byte 9.
const HcfgRow kLoop02Rows[] = {MacMode(7), Layer(8, 9)};
// Takes only the first row, the MAC mode. No record offset is given, so it stays -1 and the page
// uses the base class's fill and save.
const AccessEthLoopLayout kLoop01{.front = std::span(kLoop02Rows, 1)};
const AccessEthLoopLayout kLoop02{.front = kLoop02Rows};

// Layout 03: its own VLAN block at 10 (no priority row while it holds 251).
const HcfgRow kLoop03Rows[] = {
    Layer(8, 9),
    MacMode(7),
    HcfgChoiceAt(u"Use VLAN:", 10, kHcfgNoYes),
    HcfgRowAt(HcfgRowKind::Number, u"L2 - VLAN ID:", 11, 2),
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"L2 - VLAN priority:",
     .nOffset = 13,
     .show = {.nOffset = 13, .bNotMarker = true}},
    OwnIpMode(18),
    OwnAddress(14),
};
const HcfgLimit kLoop03Limits[] = {HcfgLabelLimit(u"L2 - VLAN ID:", 0, 4095),
                                   HcfgLabelLimit(u"L2 - VLAN priority:", 0, 7)};
const AccessEthLoopLayout kLoop03{.front = kLoop03Rows, .limits = kLoop03Limits};

// Layouts 04 to 07: the layers offered at 7 and the two-VLAN record at 10.
constexpr int kLoopVlanRecord = 10;
const HcfgRow kLoop04Front[] = {Layer(9, 7), MacMode(8)};
const HcfgRow kLoop05Back[] = {OwnIpMode(23), OwnAddress(19), kLoopVpiRow, kLoopVciRow};
// The first two rows of layout 5, without VPI and VCI; a row put in front of them would change
// layout 4 as well.
const std::span<const HcfgRow> kLoop04Back(kLoop05Back, 2);
const HcfgRow kLoop06Front[] = {Layer(9, 7), MacMode(8), kLoopVpiRow, kLoopVciRow};
const HcfgRow kLoop07Back[] = {
    HcfgChoiceAt(u"L3 - IP version:", 27, kLoopIpVersions),
    OwnIpMode(23),
    OwnAddress(19),
    HcfgChoiceAt(u"L3 - IPv6 - DHCPv6 client mode:", 28, kHcfgDhcpv6Modes),
    HcfgChoiceAt(u"L3 - IPv6 - DHCPv6 client options:", 29, kHcfgDhcpv6Options),
    HcfgRowAt(HcfgRowKind::Number, u"L3 - IPv6 - DHCPv6 client pen:", 30, 4),
    HcfgChoiceAt(u"L3 - IPv6 - DHCPv6 client use prefix:", 34, kHcfgNoYes),
};
// All but the last row, so layout 6 lacks the prefix choice at 34. A row appended for layout 7
// would make that choice appear here too.
const std::span<const HcfgRow> kLoop06Back(kLoop07Back, std::size(kLoop07Back) - 1);
const HcfgLimit kLoop07Limits[] = {HcfgLabelLimit(u"L2 - VPI:", 0, 255),
                                   HcfgLabelLimit(u"L2 - VCI:", 32, 65535),
                                   HcfgLabelLimit(u"L3 - IPv6 - DHCPv6 client pen:", 0, 65535)};
// Leaves out the pen limit, as layout 5 has no such row; VPI and VCI must stay the first two
// entries.
const std::span<const HcfgLimit> kLoop05Limits(kLoop07Limits, 2);
const AccessEthLoopLayout kLoop04{.front = kLoop04Front, .nVlanOffset = kLoopVlanRecord, .back = kLoop04Back};
const AccessEthLoopLayout kLoop05{
    .front = kLoop04Front, .nVlanOffset = kLoopVlanRecord, .back = kLoop05Back, .limits = kLoop05Limits};
const AccessEthLoopLayout kLoop06{
    .front = kLoop06Front, .nVlanOffset = kLoopVlanRecord, .back = kLoop06Back, .limits = kLoop07Limits};
const AccessEthLoopLayout kLoop07{
    .front = kLoop06Front, .nVlanOffset = kLoopVlanRecord, .back = kLoop07Back, .limits = kLoop07Limits};

} // namespace

CAdslEthernet::CAdslEthernet(CWnd* pParent) : CHcfgRowTablePage(pParent, kEthernetRows) {}

// The save has to come first, because the refill decides from byte 7 of the block which rows to
// show. Switching to off stores 1 there, and the refill then adds the three port rows.
void CAdslEthernet::OnEndEditCell(int, int) {
    SaveGrid();
    Refill();
}

// The layout is kept by reference, so it must outlive the page, as the constants above do. The
// base class gets only the front rows; those behind the record are reached through the overrides
// below.
CAccessEthLoopPage::CAccessEthLoopPage(CWnd* pParent, const AccessEthLoopLayout& layout)
    : CHcfgRowTablePage(pParent, layout.front, layout.limits), m_Layout(layout) {
    SetEditedRowOnly(true);
}

void CAccessEthLoopPage::FillGrid() {
    if (m_Layout.nVlanOffset < 0) return CHcfgRowTablePage::FillGrid();
    HcfgFillRowsAroundVlanRecord(Context(), m_Layout.front, m_Layout.nVlanOffset, m_Layout.back);
}

// Must pass the same front, offset and back as the fill, or cells would be written to the bytes of
// other rows.
void CAccessEthLoopPage::SaveGrid() {
    if (m_Layout.nVlanOffset < 0) return CHcfgRowTablePage::SaveGrid();
    HcfgSaveRowsAroundVlanRecord(Context(), m_Layout.front, m_Layout.nVlanOffset, m_Layout.back);
}

void CAccessEthLoopPage::OnEndEditCell(int nRow, int nCol) {
    if (m_Layout.nVlanOffset < 0) return CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
    // Neither save nor refill runs for such a row, so until the next save the grid holds a value
    // the block doesn't have yet.
    if (HcfgLimitVlanRow(m_Grid, nRow)) return;
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
    Refill();
}

CAdslEthLoop::CAdslEthLoop(CWnd* pParent) : CAccessEthLoopPage(pParent, kLoop01) {}
CAdslEthLoop02::CAdslEthLoop02(CWnd* pParent) : CAccessEthLoopPage(pParent, kLoop02) {}
CAdslEthLoop03::CAdslEthLoop03(CWnd* pParent) : CAccessEthLoopPage(pParent, kLoop03) {}
// From here on the layouts carry the VLAN record, so these pages take the record branch in fill,
// save and edit.
CAdslEthLoop04::CAdslEthLoop04(CWnd* pParent) : CAccessEthLoopPage(pParent, kLoop04) {}
CAdslEthLoop05::CAdslEthLoop05(CWnd* pParent) : CAccessEthLoopPage(pParent, kLoop05) {}
CAdslEthLoop06::CAdslEthLoop06(CWnd* pParent) : CAccessEthLoopPage(pParent, kLoop06) {}
CAdslEthLoop07::CAdslEthLoop07(CWnd* pParent) : CAccessEthLoopPage(pParent, kLoop07) {}
