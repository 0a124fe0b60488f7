// The Ethernet port pages and the first two Ethernet loop layouts.
#include "accesspages.h"

namespace {

const HcfgOption kOnOff[] = {{u"On", 0}, {u"Off", 1}};
const HcfgOption kSpeed[] = {{u"100 MBit", 0}, {u"10 MBit", 1}, {u"1 GBit", 2}};
const HcfgOption kDuplex[] = {{u"Full duplex", 0}, {u"Half duplex", 1}};
// The port rows exist while auto negotiation is off (byte 7 = 1).
constexpr HcfgShowIf kNegotiationOff{.nOffset = 7, .nEquals = 1};
const HcfgRow kEthernetRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Auto negotiation:", .nOffset = 7, .options = kOnOff},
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
     .options = kOnOff,
     .show = kNegotiationOff},
};

const HcfgOption kMacMode[] = {{u"Only own MAC", 0}, {u"Loop everything", 1}};
// A layer is offered while its bit of byte 9 is set; the page never writes byte 9.
const HcfgOption kLayer[] = {{u"L1", 0, 0x01}, {u"L2", 1, 0x02}, {u"L3", 2, 0x04}, {u"L4", 3, 0x08}};
const HcfgRow kLoopRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"L2 - MAC mode:", .nOffset = 7, .options = kMacMode},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Layer:", .nOffset = 8, .options = kLayer, .nGateOffset = 9},
};
const std::span<const HcfgRow> kLoop1Rows{kLoopRows, 1};

} // namespace

CAdslEthernet::CAdslEthernet(CWnd* pParent) : CHcfgRowTablePage(pParent, kEthernetRows) {}

void CAdslEthernet::OnEndEditCell(int, int) {
    SaveGrid();
    FillGrid();
}

CAdslEthLoop::CAdslEthLoop(CWnd* pParent) : CHcfgRowTablePage(pParent, kLoop1Rows) {}
CAdslEthLoop02::CAdslEthLoop02(CWnd* pParent) : CHcfgRowTablePage(pParent, kLoopRows) {}
