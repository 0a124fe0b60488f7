// The RFC 2544 selection pages, and the creators of their classes.
#include "rfcselectionpages.h"

#include "rubricpagecreator.h"

#include <algorithm>

namespace {

constexpr WORD kRfcProfile = 0x10D;
constexpr int kNameSubId = 5;

const HcfgProfileSource kTestNames[] = {{kRfcProfile, 7, 24, kNameSubId}};
const HcfgProfileLookup kTestProfiles = {.sources = kTestNames, .nSlots = 50};
const HcfgRow kTestRows[] = {
    {.kind = HcfgRowKind::Profiles,
     .pszLabel = u"RFC2544 profile:",
     .nOffset = 7,
     .pProfiles = &kTestProfiles},
};

// The port pages read a 25th byte behind the 24-character name.
const HcfgProfileSource kPortNames[] = {{kRfcProfile, 7, 25, kNameSubId}};

} // namespace

CRfc2544Profiles::CRfc2544Profiles(CWnd* pParent) : CHcfgRowTablePage(pParent, kTestRows) {}

CRfcPortPage::CRfcPortPage(CWnd* pParent, int ports, bool byDiscovery)
    : CHcfgFillSavePage(pParent), m_nPorts(ports), m_bInListOrder(byDiscovery) {}

CRfcPortPage::Profiles CRfcPortPage::FindProfiles() const {
    Profiles profiles;
    const HcfgProfileLookup lookup = {
        .sources = kPortNames, .nSlots = m_nPorts, .bInListOrder = m_bInListOrder};
    profiles.names = HcfgFindProfileSlots(m_pConfig, lookup).value_or(std::vector<std::optional<CString>>());
    profiles.names.resize(size_t(m_nPorts));
    for (int k = 0; k < m_nPorts; ++k) {
        const std::optional<CString>& name = profiles.names[size_t(k)];
        profiles.nHeld += name.has_value();
        CString placeholder;
        placeholder.Format(m_bInListOrder ? u"RFC profile %d" : u"[%d]", k + 1);
        profiles.texts.push_back(name ? *name : placeholder);
    }
    return profiles;
}

// From the header every time: the frame fills the shown page again after
// Apply and Discard.
void CRfcPortPage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const Profiles profiles = FindProfiles();
    HcfgSetRowCount(m_Grid, 1);
    m_RowPorts.clear();
    for (int port = 0; port < m_nPorts; ++port) {
        const int at = 7 + 2 * port;
        if (!bytes.Has(at, 2) || bytes.pData[at + 1] == 0) continue;
        m_RowPorts.push_back(port);
        const int row = int(m_RowPorts.size());
        HcfgSetRowCount(m_Grid, row + 1);
        CString label;
        label.Format(u"Port %d:", port + 1);
        HcfgSetLabel(m_Grid, row, label);
        HcfgFillListCell(m_Grid, row, profiles.texts, bytes.pData[at]);
    }
}

void CRfcPortPage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const Profiles profiles = FindProfiles();
    for (size_t i = 0; i < m_RowPorts.size(); ++i) {
        const int row = int(i) + 1, at = 7 + 2 * m_RowPorts[i];
        if (row >= m_Grid.GetRowCount() || !bytes.Has(at, 2) || !HcfgCellEdited(m_Grid, row)) continue;
        const CString text = HcfgCellText(m_Grid, row);
        // The picked entry (equal names told apart by their place).
        int profile = HcfgFindCellText(m_Grid, row, profiles.texts);
        // A placeholder: the profile number its last two characters give.
        if (m_bInListOrder && profile < 0 && profiles.nHeld < m_nPorts)
            profile = int(BYTE(HcfgReadInteger(text.Right(2)) - 1));
        if (profile < 0) continue;
        bytes.pData[at] = BYTE(profile);
        bytes.pData[at + 1] = 1;
        HcfgRememberCell(m_Grid, row);
    }
}

// Ports 1 and 2 on the same profile: port 2 goes to the next profile (the
// one before, from the last), numbered by the last two characters of its
// text and kept inside the page's profiles.
void CRfcPortPage::OnEndEditCell(int, int) {
    if (m_Grid.GetRowCount() > 2 && HcfgAnyCellEdited(m_Grid, {1, 2}) &&
        HcfgCellText(m_Grid, 1) == HcfgCellText(m_Grid, 2)) {
        CString text = HcfgCellText(m_Grid, 2);
        text.TrimRight();
        const long long n = HcfgReadInteger(text.Right(2));
        const long long v = std::clamp<long long>(n < m_nPorts - 1 ? n + 1 : n - 1, 1, m_nPorts);
        HcfgSetCellText(m_Grid, 2, FindProfiles().texts[size_t(v - 1)]);
    }
    SaveGrid();
}

CRfc2544_2Port::CRfc2544_2Port(CWnd* pParent) : CRfcPortPage(pParent, 20, true) {}
CRfc2544_2Port02::CRfc2544_2Port02(CWnd* pParent) : CRfcPortPage(pParent, 50, false) {}

#define RFC_SELECTION_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "rfcselectionpagelist.inc"
#undef RFC_SELECTION_PAGE
