// xDSL auto detection (main-table block 0xe1): five entries of five rows.
// The access profile is offered by the names of the configuration's
// access profiles (their properties sub-blocks), in list order.
#include "autodetectpage.h"

#include "blocklookups.h"
#include "gridrows.h"
#include "hcfgpagehelpers.h"
#include "rubricpagecreator.h"

#include <algorithm>
#include <utility>

#define AUTO_DETECT_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "autodetectpagelist.inc"
#undef AUTO_DETECT_PAGE

namespace {

constexpr int kEntries = 5, kRowsPerEntry = 5, kMaxProfiles = 20;
const HcfgOption kAccessTypes[] = {{u"ADSL", 6}, {u"VDSL", 13}};
// The name of an access profile: 15 bytes at +9 of its properties sub-block.
const HcfgProfileSource kProfileNames[] = {
    {.wBlockId = 0xa5, .nNameOffset = 9, .nNameWidth = 15, .nSubId = 1}};
const HcfgProfileLookup kProfileLookup{
    .sources = kProfileNames, .nSlots = kMaxProfiles, .bInListOrder = true};

// Fields of entry n (from 1).
int IndexAt(int n) {
    return 4 + 2 * (n - 1);
}
int AvailableAt(int n) {
    return 5 + 2 * (n - 1);
}
int AccessAt(int n) {
    return 14 + 4 * (n - 1);
}
int ProfileAt(int n) {
    return 15 + 4 * (n - 1);
}
int MinutesAt(int n) {
    return 16 + 4 * (n - 1);
}

// "m:ss": minutes before the first ":", seconds behind it; without a colon
// the whole text gives the seconds.
std::pair<long long, long long> ReadTime(const CString& text) {
    const int colon = text.Find(u':');
    if (colon < 0) return {0, HcfgReadInteger(text)};
    return {HcfgReadInteger(text.Left(colon)), HcfgReadInteger(text.Mid(colon + 1))};
}

// At least 0:30, at most 60:00.
CString CorrectedTime(const CString& text) {
    auto [minutes, seconds] = ReadTime(text);
    minutes = std::clamp(minutes, 0LL, 60LL);
    seconds = std::clamp(seconds, 0LL, 59LL);
    if (minutes == 0 && seconds < 30) seconds = 30;
    if (minutes == 60) seconds = 0;
    CString out;
    out.Format(u"%d:%.02d", int(minutes), int(seconds));
    return out;
}

} // namespace

CXdslAutoDetect::CXdslAutoDetect(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

// Looked up again at every fill and save: the names follow the blocks.
void CXdslAutoDetect::FindProfiles() {
    m_Profiles = HcfgFindProfiles(m_pConfig, kProfileLookup).value_or(std::vector<CString>());
    if (!m_Profiles.empty()) return;
    for (int i = 1; i <= kMaxProfiles; ++i)
        m_Profiles.push_back(FormatNumbered(u"Profile %d", i));
}

void CXdslAutoDetect::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    FindProfiles();
    HcfgSetRowCount(m_Grid, kEntries * kRowsPerEntry + 1);
    for (int n = 1; n <= kEntries; ++n) {
        const int row = kRowsPerEntry * (n - 1) + 1;
        HcfgSetLabel(m_Grid, row, FormatNumbered(u"Profile %d available:", n));
        HcfgFillChoiceRow(m_Grid, row, bytes, AvailableAt(n), 1, kHcfgNoYes);
        HcfgSetLabel(m_Grid, row + 1, FormatNumbered(u"Profile %d index:", n));
        HcfgFillListChoiceRow(m_Grid, row + 1, bytes, IndexAt(n), 1, nullptr);
        HcfgSetLabel(m_Grid, row + 2, FormatNumbered(u"Profile %d access:", n));
        HcfgFillChoiceRow(m_Grid, row + 2, bytes, AccessAt(n), 1, kAccessTypes);
        HcfgSetLabel(m_Grid, row + 3, FormatNumbered(u"Profile %d XDSL profile name:", n));
        HcfgFillListChoiceRow(m_Grid, row + 3, bytes, ProfileAt(n), 1, &m_Profiles);
        HcfgSetLabel(m_Grid, row + 4, FormatNumbered(u"Profile %d time (minutes):", n));
        if (!bytes.Has(MinutesAt(n), 2)) {
            HcfgAbsentCell(m_Grid, row + 4);
            continue;
        }
        HcfgPlainCell(m_Grid, row + 4);
        CString time;
        time.Format(u"%d:%.02d", bytes.pData[MinutesAt(n)], bytes.pData[MinutesAt(n) + 1]);
        HcfgSetCellText(m_Grid, row + 4, time);
    }
    HcfgColourGroups(m_Grid, 1, kRowsPerEntry, kEntries);
}

void CXdslAutoDetect::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    FindProfiles();
    for (int n = 1; n <= kEntries; ++n) {
        const int row = kRowsPerEntry * (n - 1) + 1;
        HcfgSaveChoiceRow(m_Grid, row, bytes, AvailableAt(n), 1, kHcfgNoYes);
        HcfgSaveListChoiceRow(m_Grid, row + 1, bytes, IndexAt(n), 1, nullptr);
        HcfgSaveChoiceRow(m_Grid, row + 2, bytes, AccessAt(n), 1, kAccessTypes);
        // The first equal name; a cell still showing the stored profile keeps it.
        HcfgSaveListChoiceRow(m_Grid, row + 3, bytes, ProfileAt(n), 1, &m_Profiles, false, true);
        if (!bytes.Has(MinutesAt(n), 2)) continue;
        const auto [minutes, seconds] = ReadTime(HcfgCellText(m_Grid, row + 4));
        bytes.pData[MinutesAt(n)] = BYTE(minutes);
        bytes.pData[MinutesAt(n) + 1] = BYTE(seconds);
    }
}

void CXdslAutoDetect::OnEndEditCell(int nRow, int) {
    if (nRow > 0 && nRow % kRowsPerEntry == 0 && nRow < m_Grid.GetRowCount())
        HcfgSetCellText(m_Grid, nRow, CorrectedTime(HcfgCellText(m_Grid, nRow)));
    SaveGrid();
}
