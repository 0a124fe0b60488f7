// ADSL profile properties: the access profile's name and its availability.
#include "configarray.h"
#include "xdsloptpages.h"

namespace {

// The availability field lies in front of the name, although the grid shows it second.
constexpr int kProfileNameOffset = 9, kAvailableOffset = 8;
constexpr int kAvailableFeature = 108;

// The name has to stay the first entry here and in the long table, because Shown cuts the list
// after one row.
const HcfgRow kShortRows[] = {
    HcfgTextAt(u"Name (max. 15 signs):", kProfileNameOffset, 15, 15, HcfgText::BlankKept),
    HcfgChoiceAt(u"Profile available:", kAvailableOffset, kHcfgNoYes),
};
const HcfgRow kLongRows[] = {
    HcfgTextAt(u"Name (max. 24 characters):", kProfileNameOffset, 24, 24, HcfgText::BlankKept),
    HcfgChoiceAt(u"Profile available:", kAvailableOffset, kHcfgNoYes),
};
const HcfgLength kShortLength[] = {{u"Name (max. 15 signs):", 15, true}};
const HcfgLength kLongLength[] = {{u"Name (max. 24 characters):", 24, true}};

} // namespace

// m_AllRows keeps the full table, as m_Rows may be narrowed to the name alone. Both are views, so
// the table passed in must outlive the page.
CAdslProfileNamePage::CAdslProfileNamePage(CWnd* pParent, std::span<const HcfgRow> rows,
                                           std::span<const HcfgLength> lengths)
    : CHcfgRowTablePage(pParent, rows, {}, lengths), m_AllRows(rows) {}

std::span<const HcfgRow> CAdslProfileNamePage::Shown() const {
    // Without feature flags the profile counts as lacking the feature, and only the name is shown.
    const bool available = m_pFlags && (*m_pFlags)[kAvailableFeature];
    return available ? m_AllRows : m_AllRows.first(1);
}

void CAdslProfileNamePage::FillGrid() {
    m_Rows = Shown();
    CHcfgRowTablePage::FillGrid();
}

void CAdslProfileNamePage::SaveGrid() {
    // Chosen anew, so that saving follows the flags as they stand now.
    m_Rows = Shown();
    CHcfgRowTablePage::SaveGrid();
}

CAdslProfileName::CAdslProfileName(CWnd* pParent) : CAdslProfileNamePage(pParent, kShortRows, kShortLength) {}

CAdslProfileName2::CAdslProfileName2(CWnd* pParent) : CAdslProfileNamePage(pParent, kLongRows, kLongLength) {}
