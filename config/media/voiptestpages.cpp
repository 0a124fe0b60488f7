// VoIP test settings of an access profile: the call destination, the QoS
// marks of RTP and SIP packets, call acceptance and the ringing check.
#include "mediapages.h"

#include <algorithm>

namespace {

const HcfgOption kInputTypes[] = {{u"TOS", 0}, {u"DSCP", 1}};
const HcfgOption kAcceptance[] = {{u"Automatic", 0}, {u"Echo test", 1}};

constexpr HcfgRow HexRow(const char16_t* label, int offset) {
    return {.kind = HcfgRowKind::HexByte, .pszLabel = label, .nOffset = offset, .bHexAfterX = true};
}
// Grid row 0 is the heading, so the entry at index i stands in grid row i + 1. The limits below
// and OnEndEditCell address rows by these numbers: a row inserted or moved here must be followed
// there.
const HcfgRow kQosRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"RTP input type:", .nOffset = 7, .options = kInputTypes},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"SIP input type:", .nOffset = 8, .options = kInputTypes},
    HexRow(u"RTP TOS:", 9),
    HexRow(u"RTP DSCP:", 10),
    HexRow(u"SIP TOS:", 11),
    HexRow(u"SIP DSCP:", 12),
    {.kind = HcfgRowKind::Number, .pszLabel = u"RTP VLAN priority:", .nOffset = 13},
    {.kind = HcfgRowKind::Number, .pszLabel = u"SIP VLAN priority:", .nOffset = 14},
};
// Rows 7 and 8 are the two VLAN priorities, a three-bit value in the Ethernet tag, hence 0 to 7.
const HcfgLimit kQosLimits[] = {{.nRow = 7, .nMin = 0, .nMax = 7}, {.nRow = 8, .nMin = 0, .nMax = 7}};
// DSCP has six bits, so 63 (0x3F) is its largest value.
constexpr int kMaxDscp = 63;

const HcfgRow kWaitRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Call acceptance:", .nOffset = 7, .options = kAcceptance}};
const HcfgRow kMultiCallRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Ringing check:", .nOffset = 7, .options = kHcfgNoYes}};

} // namespace

// The base is built before m_TestRows exists, so it gets an empty row set and the body hands over
// the real one. The row points into this page's own m_Destinations.
CVoipTestConfig::CVoipTestConfig(CWnd* pParent)
    : CHcfgRowTablePage(pParent, {}), m_TestRows{{.kind = HcfgRowKind::NameList,
                                                  .pszLabel = u"VoIP call destination:",
                                                  .nOffset = 7,
                                                  .pNames = &m_Destinations.list}} {
    m_Rows = m_TestRows;
}

void CVoipTestConfig::FillGrid() {
    // Must precede the base fill, which reaches the names through the row's pointer to this list.
    m_Destinations.Find(m_pConfig, false, u"VoIP destination %d", 100);
    CHcfgRowTablePage::FillGrid();
}

void CVoipTestConfig::SaveGrid() {
    m_Destinations.Find(m_pConfig, false, u"VoIP destination %d", 100);
    CHcfgRowTablePage::SaveGrid();
}

CVoIPQoS::CVoIPQoS(CWnd* pParent) : CHcfgRowTablePage(pParent, kQosRows, kQosLimits) {}

void CVoIPQoS::OnEndEditCell(int nRow, int nCol) {
    // Only the DSCP rows are capped here, before the base handles the edit: 0x50 (80) becomes
    // 0x3F, while 0x2E stays.
    if (nRow == 4 || nRow == 6) {
        CString text;
        text.Format(u"0x%.2X", std::min(HcfgReadHexAfterX(HcfgCellText(m_Grid, nRow)), kMaxDscp));
        HcfgSetCellText(m_Grid, nRow, text);
    }
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}

CVoIPWait::CVoIPWait(CWnd* pParent) : CHcfgRowTablePage(pParent, kWaitRows) {}

CVoipMultiCall01::CVoipMultiCall01(CWnd* pParent) : CHcfgRowTablePage(pParent, kMultiCallRows) {}

void CVoipMultiCall01::FillGrid() {
    HcfgSetRowCount(m_Grid, 1);
    CHcfgRowTablePage::FillGrid();
}

void CVoipMultiCall01::OnEndEditCell(int, int) {
    // Saving comes first, since a refill from the block would overwrite the edit just made.
    SaveGrid();
    FillGrid();
}
