// Virtual-line protocol, ATM and VLAN pages.
#include "vlpages.h"

#include <algorithm>
#include <cstring>

namespace {

const HcfgOption kProtocol[] = {{u"IP", 0}, {u"PPP", 1}, {u"PPTP", 2}};
const HcfgOption kEncapsulation[] = {{u"LLC", 0}, {u"VC-MUX", 1}};
const HcfgOption kNoYes[] = {{u"No", 0}, {u"Yes", 1}};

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
     .options = kNoYes,
     .show = {.nOffset = 11, .bNotMarker = true}},
};
const HcfgLimit kAtmLimits[] = {{HcfgLimitMatch::Row, 1, nullptr, 0, 127},
                                {HcfgLimitMatch::Row, 2, nullptr, 32, 255}};

const HcfgRow kVlanRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Use VLAN:", .nOffset = 7, .options = kNoYes},
    {.kind = HcfgRowKind::Number, .pszLabel = u"L2 - VLAN ID:", .nOffset = 8, .nWidth = 2},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"L2 - VLAN priority:",
     .nOffset = 10,
     .show = {.nOffset = 10, .bNotMarker = true}},
};
const HcfgLimit kVlanLimits[] = {{HcfgLimitMatch::Row, 2, nullptr, 0, 4095},
                                 {HcfgLimitMatch::Row, 3, nullptr, 0, 7}};

constexpr int kVlanRecord = 7;
// What the VLAN rows read of the record: its 9 bytes and, for the second
// VLAN's priority marker, up to record offset 11.
constexpr int kVlanRecordReach = 12;

} // namespace

CVLProtocol::CVLProtocol(CWnd* pParent) : CHcfgRowTablePage(pParent, kProtocolRows) {}
CVLAtm::CVLAtm(CWnd* pParent) : CHcfgRowTablePage(pParent, kAtmRows, kAtmLimits) {}
CVLVLAN::CVLVLAN(CWnd* pParent) : CHcfgRowTablePage(pParent, kVlanRows, kVlanLimits) {}

CVLVLAN02::CVLVLAN02(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

// The frame's rows read the record and bytes behind it: they get a copy of
// what the block holds there (zeroes past its end), and only the record's
// bytes inside the block are written back.
void CVLVLAN02::FillGrid() {
    const HcfgBytes record = HcfgBlockBytes(m_pBlock).From(kVlanRecord);
    BYTE copy[kVlanRecordReach] = {};
    std::memcpy(copy, record.pData ? record.pData : copy,
                size_t(std::clamp(record.nLength, 0, kVlanRecordReach)));
    HcfgSetRowCount(m_Grid, 1);
    int row = 1;
    FillVlanRows(reinterpret_cast<const tagL2_VLAN_TYPE*>(copy), &m_Grid, &row);
}

void CVLVLAN02::SaveGrid() {
    const HcfgBytes record = HcfgBlockBytes(m_pBlock).From(kVlanRecord);
    if (!record.pData) return;
    BYTE copy[kVlanRecordReach] = {};
    std::memcpy(copy, record.pData, size_t(std::clamp(record.nLength, 0, kVlanRecordReach)));
    int row = 1;
    ReadVlanRows(reinterpret_cast<tagL2_VLAN_TYPE*>(copy), &m_Grid, &row);
    std::memcpy(record.pData, copy, size_t(std::clamp(record.nLength, 0, int(sizeof(tagL2_VLAN_TYPE)))));
}

void CVLVLAN02::OnEndEditCell(int nRow, int) {
    const CString label = m_Grid.GetItemText(nRow, 0);
    for (int n = 1; n <= 2; ++n) {
        CString id, priority;
        id.Format(u"L2 - VLAN%d ID:", n);
        priority.Format(u"L2 - VLAN%d priority:", n);
        const long long most = label == id ? 4095 : label == priority ? 7 : -1;
        if (most < 0) continue;
        // Limited only: the value reaches the block with the next save.
        HcfgApplyLimit(m_Grid, nRow, {HcfgLimitMatch::Row, nRow, nullptr, 0, most, u"", HcfgStar::ToMinimum});
        return;
    }
    SaveGrid();
    FillGrid();
}
