// The tester's WLAN: SSID, password, channel (layouts 03 and 04) and the
// DHCP service on it. The four layouts differ in the password's width and
// the channel row, every later field moving with them.
#include "dhcprange.h"
#include "networkoptions.h"
#include "servicepages.h"

#include <array>

namespace {

// Where a layout keeps its fields.
struct WlanLayout {
    int nPasswordWidth;
    int nStart;          // the DHCP start address; end, domain name and lease time follow
    // Text serves as the mark for no channel here, since a channel row is never a text row.
    HcfgRowKind channel; // Choice, Number, or none (Text: no channel row)
};

// Builds the rows at compile time in grid order. Without a channel only six are filled and the
// seventh stays empty, which is why the pages take their rows through Shown.
constexpr std::array<HcfgRow, 7> WlanRows(const WlanLayout& layout) {
    std::array<HcfgRow, 7> rows{};
    int n = 0;
    rows[n++] = {
        .kind = HcfgRowKind::Text, .pszLabel = u"SSID:", .nOffset = 4, .nWidth = 33, .nMaxChars = 32};
    rows[n++] = {.kind = HcfgRowKind::Scrambled,
                 .pszLabel = u"Password:",
                 .nOffset = 37,
                 .nWidth = layout.nPasswordWidth,
                 .pszMask = kHcfgManagMask};
    if (layout.channel != HcfgRowKind::Text)
        rows[n++] = {.kind = layout.channel,
                     .pszLabel = u"Channel (2,4 GHz = 1...11; 5 GHz = 52,56,60,64):",
                     .nOffset = 78,
                     .options = kHcfgWlanChannels};
    rows[n++] = {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Start IP:", .nOffset = layout.nStart};
    rows[n++] = {.kind = HcfgRowKind::Ipv4, .pszLabel = u"End IP:", .nOffset = layout.nStart + 4};
    rows[n++] = {.kind = HcfgRowKind::Text,
                 .pszLabel = u"Domain name:",
                 .nOffset = layout.nStart + 8,
                 .nWidth = 50,
                 .nMaxChars = 49};
    // The cell counts whole hours while the block holds seconds: 3 is stored as 10800.
    rows[n++] = {.kind = HcfgRowKind::Scaled,
                 .pszLabel = u"Reserve time:",
                 .nOffset = layout.nStart + 58,
                 .nWidth = 4,
                 .pszFormat = kHcfgHoursFormat,
                 .nScale = kHcfgSecondsPerHour};
    return rows;
}

// The start follows from the password's end: 37 + 26 = 63 and 37 + 41 = 78. The channel byte at 78
// moves it to 79.
constexpr auto kWlan01Rows = WlanRows({26, 63, HcfgRowKind::Text});
constexpr auto kWlan02Rows = WlanRows({41, 78, HcfgRowKind::Text});
constexpr auto kWlan03Rows = WlanRows({41, 79, HcfgRowKind::Number});
constexpr auto kWlan04Rows = WlanRows({41, 79, HcfgRowKind::Choice});

// Layouts without a channel row have one row less.
constexpr std::span<const HcfgRow> Shown(const std::array<HcfgRow, 7>& rows, bool bChannelRow) {
    // The result points into the array passed in, so that array has to outlive the page; the four
    // constants above do.
    return std::span<const HcfgRow>(rows).first(bChannelRow ? 7 : 6);
}

// Grid rows, one higher than the index in the row table.
enum { kSsidRow = 1, kPasswordRow = 2, kChannelRow = 3 };
constexpr int kSsidMin = 1, kSsidMax = 32, kPasswordMin = 8;
const HcfgLimit kChannelLimit{.match = HcfgLimitMatch::Row, .nRow = kChannelRow, .nMin = 1, .nMax = 11};

} // namespace

CWlanConfigPage::CWlanConfigPage(CWnd* pParent, std::span<const HcfgRow> rows, int nPasswordMax,
                                 bool bChannelRow, bool bClampChannel)
    : CHcfgRowTablePage(pParent, rows), m_nPasswordMax(nPasswordMax), m_nStartRow(bChannelRow ? 4 : 3),
      m_bClampChannel(bClampChannel) {}

// Runs after an edit in any row and corrects the cells before they are saved, so the block
// receives the corrected values. The range and both lengths are checked whichever row was edited.
void CWlanConfigPage::OnEndEditCell(int nRow, int) {
    HcfgKeepDhcpRange(m_Grid, m_nStartRow, m_nStartRow + 1);
    if (m_Grid.GetRowCount() > kSsidRow) KeepCellLength(kSsidRow, 1, kSsidMin, kSsidMax);
    if (m_Grid.GetRowCount() > kPasswordRow) KeepCellLength(kPasswordRow, 1, kPasswordMin, m_nPasswordMax);
    // Tied to the edited row so that a stored channel such as 52 survives edits elsewhere.
    if (m_bClampChannel && nRow == kChannelRow && m_Grid.GetRowCount() > kChannelRow)
        HcfgApplyLimit(m_Grid, kChannelRow, kChannelLimit);
    // Has to stay last: a correction made after it would show in the grid but not reach the block.
    SaveGrid();
}

// The password limit is one below the field's width, 25 of 26 here and 40 of 41 in the other
// layouts.
CWlanConfig::CWlanConfig(CWnd* pParent)
    : CWlanConfigPage(pParent, Shown(kWlan01Rows, false), 25, false, false) {}
CWlanConfig02::CWlanConfig02(CWnd* pParent)
    : CWlanConfigPage(pParent, Shown(kWlan02Rows, false), 40, false, false) {}
// The only layout whose channel is typed as a number, and the only one that limits it.
CWlanConfig03::CWlanConfig03(CWnd* pParent)
    : CWlanConfigPage(pParent, Shown(kWlan03Rows, true), 40, true, true) {}
CWlanConfig04::CWlanConfig04(CWnd* pParent)
    : CWlanConfigPage(pParent, Shown(kWlan04Rows, true), 40, true, false) {}
