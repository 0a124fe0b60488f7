// The copper test unit's settings pages: measuring frequency, isolation
// range, susceptibility, polarity, and the wire type and auto-test profile
// it uses.
#include "copperpages.h"

#include "blocklookups.h"

#include <algorithm>

namespace {

// Shows and stores the settings of one configuration block as grid rows: first a shared table of
// rows, then, for pages given a list of profile record ids, a wire profile row and an auto test
// profile row built by hand. A row exists only while its byte is not the absent-setting marker, so
// row numbers vary with the block. FillGrid and SaveGrid must therefore walk the rows in the same
// order and under the same conditions, and ShownRows gives both the count. The profile lists are
// read from other records of the configuration when they are needed, not kept.
constexpr HcfgRow SettingRow(const char16_t* label, int offset, std::span<const HcfgOption> options,
                             int gateOffset = -1) {
    return {.kind = HcfgRowKind::Choice,
            .pszLabel = label,
            .nOffset = offset,
            .options = options,
            .nGateOffset = gateOffset,
            .show = {.nOffset = offset, .bNotMarker = true}};
}
// Byte 4 is the gate of the frequency list here, while the other layout keeps its isolation limit
// in that byte, so the two tables are not interchangeable.
const HcfgRow kFrequencyRows[] = {SettingRow(u"C frequency:", 5, kKelvaneFrequencies, 4),
                                  SettingRow(u"Iso-R measure limit:", 6, kKelvaneIsoLimits)};
const HcfgRow kRobustnessRows[] = {SettingRow(u"Iso-R measure limit:", 4, kKelvaneIsoLimits),
                                   SettingRow(u"Susceptibility:", 5, kKelvaneSusceptibilities),
                                   SettingRow(u"Polarity:", 6, kKelvanePolarities)};

constexpr int kWireProfile = 7;
constexpr int kAutoTestProfile = 8;
constexpr BYTE kNoWireType = 255;
const char16_t kNoWireTypeText[] = u"No wire type";

// The auto-test profile layouts the pages list, and where their names lie.
struct AutoTestProfileName {
    WORD wId;
    int nOffset;
};
// Offsets count from the start of the record. An id that a page lists but that has no entry here
// would add no name, and the names after it would move up one place.
const AutoTestProfileName kAutoTestProfileNames[] = {
    {0x10f, 0x9b}, {0x110, 0xaa}, {0x114, 0xb9}, {0x118, 0xb9}};
constexpr int kProfileNameWidth = 24;

const WORD kOldestProfiles[] = {0x10f};
const WORD kFirstFourProfiles[] = {0x10f, 0x110, 0x114, 0x118};

// A block too short for the byte counts as lacking the setting. The length test must come first,
// and the callers rely on it when they index pData themselves.
bool SettingShown(HcfgBytes bytes, int offset) {
    return bytes.Has(offset, 1) && bytes.pData[offset] != kHcfgAbsentSetting;
}

} // namespace

// An empty profileIds switches off both profile rows, whatever the block holds in their bytes.
CKelvanePage::CKelvanePage(CWnd* pParent, std::span<const HcfgRow> rows, std::span<const WORD> profileIds)
    : CHcfgFillSavePage(pParent), m_Rows(rows), m_ProfileIds(profileIds) {}

CKelvane::CKelvane(CWnd* pParent) : CKelvanePage(pParent, kFrequencyRows, {}) {}
CKelvane02::CKelvane02(CWnd* pParent) : CKelvanePage(pParent, kFrequencyRows, kOldestProfiles) {}
CKelvane03::CKelvane03(CWnd* pParent) : CKelvanePage(pParent, kRobustnessRows, kFirstFourProfiles) {}

// The header row is not counted: two shared rows with both profile settings present give 4, and
// the grid then has 5 rows.
int CKelvanePage::ShownRows(HcfgBytes bytes) const {
    int rows = HcfgShownRows(bytes, m_Rows);
    if (!m_ProfileIds.empty())
        rows += int(SettingShown(bytes, kWireProfile)) + int(SettingShown(bytes, kAutoTestProfile));
    return rows;
}

// "No wire type" takes entry 0, so a stored value n stands at entry n + 1; the fill and the save
// both depend on this shift.
std::vector<CString> CKelvanePage::WireProfiles() const {
    std::vector<CString> texts{kNoWireTypeText};
    const std::vector<CString> names = HcfgFindWireTypeNames(m_pConfig, WireTypeBlock::LastOfTwentyNamed);
    texts.insert(texts.end(), names.begin(), names.end());
    return texts;
}

std::vector<CString> CKelvanePage::AutoTestProfiles() const {
    std::vector<CString> names;
    HcfgForEachRecord(m_pConfig, [&](const BYTE* pRecord, int length) {
        const WORD id = HcfgRecordId(pRecord, length);
        if (std::find(m_ProfileIds.begin(), m_ProfileIds.end(), id) == m_ProfileIds.end()) return true;
        for (const AutoTestProfileName& source : kAutoTestProfileNames) {
            if (source.wId != id) continue;
            // Only the part of the name inside the block is read.
            const int n = std::clamp(length - source.nOffset, 0, kProfileNameWidth);
            // A 0x10f record of 160 bytes has 5 left after offset 155, so 5 characters are read. A
            // record that ends before its name still adds an empty entry, which keeps the later
            // names at their positions.
            names.push_back(n > 0 ? HcfgFromAnsi(pRecord + source.nOffset, n) : CString());
        }
        return true;
    });
    return names;
}

void CKelvanePage::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, 1 + ShownRows(bytes));
    const HcfgRowContext ctx{.grid = m_Grid, .bytes = bytes, .pConfig = m_pConfig, .prefix = CString()};
    int row = 1;
    HcfgFillRows(ctx, m_Rows, &row);
    if (m_ProfileIds.empty()) return;
    if (SettingShown(bytes, kWireProfile)) {
        HcfgSetLabel(m_Grid, row, u"Wire profile:");
        const BYTE value = bytes.pData[kWireProfile];
        const std::vector<CString> texts = WireProfiles();
        // With three names the list has 4 entries: value 2 gives entry 3, while value 3 would need
        // entry 4 and gives -1.
        HcfgFillListCell(m_Grid, row, texts,
                         value == kNoWireType            ? 0
                         : value + 1 < int(texts.size()) ? value + 1
                                                         : -1);
        ++row;
    }
    if (SettingShown(bytes, kAutoTestProfile)) {
        HcfgSetLabel(m_Grid, row, u"Auto test profile:");
        const std::vector<CString> names = AutoTestProfiles();
        HcfgFillListChoiceRow(m_Grid, row, bytes, kAutoTestProfile, 1, &names);
    }
}

void CKelvanePage::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    // A different row count means the grid was not filled for the block's present shape; saving by
    // row number would then put cells into the wrong settings, so nothing is stored.
    if (m_Grid.GetRowCount() != 1 + ShownRows(bytes)) return;
    const HcfgRowContext ctx{.grid = m_Grid, .bytes = bytes, .pConfig = m_pConfig, .prefix = CString()};
    int row = 1;
    HcfgSaveRows(ctx, m_Rows, &row);
    if (m_ProfileIds.empty()) return;
    if (SettingShown(bytes, kWireProfile) && HcfgCellEdited(m_Grid, row)) {
        // The picked entry, else the last equal name, else "No wire type".
        const int found = HcfgFindCellText(m_Grid, row, WireProfiles(), true);
        if (found > 0) bytes.pData[kWireProfile] = BYTE(found - 1);
        if (found == 0) bytes.pData[kWireProfile] = kNoWireType;
        HcfgRememberCell(m_Grid, row);
    }
    // The row is passed even when its cell was not edited, or the auto test profile would be read
    // from the wire profile's cell.
    if (SettingShown(bytes, kWireProfile)) ++row;
    if (SettingShown(bytes, kAutoTestProfile)) {
        const std::vector<CString> names = AutoTestProfiles();
        HcfgSaveListChoiceRow(m_Grid, row, bytes, kAutoTestProfile, 1, &names, true);
    }
}
