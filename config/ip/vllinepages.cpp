// Virtual-line protocol, ATM and VLAN pages.
#include "vlanrecordrows.h"
#include "vlpages.h"

#include <algorithm>
#include <cstring>

namespace {

const HcfgOption kProtocol[] = {{u"IP", 0}, {u"PPP", 1}, {u"PPTP", 2}};
const HcfgOption kEncapsulation[] = {{u"LLC", 0}, {u"VC-MUX", 1}};

const HcfgRow kProtocolRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Protocol:", .nOffset = 7, .options = kProtocol},
};

// VPI and VCI read the last three characters of their cells; the VCI keeps
// the low 8 bits of them in its u16.
const HcfgRow kAtmRows[] = {
    {.kind = HcfgRowKind::Number, .pszLabel = u"VPI:", .nOffset = 7, .nReadLast = 3},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"VCI:",
     .nOffset = 8,
     .nWidth = 2,
     .nReadLast = 3,
     .nStoredBits = 8},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Encapsulation:", .nOffset = 10, .options = kEncapsulation},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"with ethernet:",
     .nOffset = 11,
     .options = kHcfgNoYes,
     .show = {.nOffset = 11, .bNotMarker = true}},
};
const HcfgLimit kAtmLimits[] = {{HcfgLimitMatch::Row, 1, nullptr, 0, 127},
                                {HcfgLimitMatch::Row, 2, nullptr, 32, 255}};

const HcfgRow kVlanRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Use VLAN:", .nOffset = 7, .options = kHcfgNoYes},
    {.kind = HcfgRowKind::Number, .pszLabel = u"L2 - VLAN ID:", .nOffset = 8, .nWidth = 2},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"L2 - VLAN priority:",
     .nOffset = 10,
     .show = {.nOffset = 10, .bNotMarker = true}},
};

constexpr int kVlanRecord = 7;

} // namespace

CVLProtocol::CVLProtocol(CWnd* pParent) : CHcfgRowTablePage(pParent, kProtocolRows) {}
CVLAtm::CVLAtm(CWnd* pParent) : CHcfgRowTablePage(pParent, kAtmRows, kAtmLimits) {}
CVLVLAN::CVLVLAN(CWnd* pParent) : CHcfgRowTablePage(pParent, kVlanRows, kHcfgVlanLimits) {}

CVLVLAN02::CVLVLAN02(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CVLVLAN02::FillGrid() {
    HcfgSetRowCount(m_Grid, 1);
    int row = 1;
    HcfgFillVlanRecordRows(m_Grid, HcfgBlockBytes(m_pBlock), kVlanRecord, &row);
}

void CVLVLAN02::SaveGrid() {
    int row = 1;
    HcfgSaveVlanRecordRows(m_Grid, HcfgBlockBytes(m_pBlock), kVlanRecord, &row);
}

// An ID or priority is only limited: the value reaches the block with the
// next save.
void CVLVLAN02::OnEndEditCell(int nRow, int) {
    if (HcfgLimitVlanRow(m_Grid, nRow)) return;
    SaveGrid();
    Refill();
}
