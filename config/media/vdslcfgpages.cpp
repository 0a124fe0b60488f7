// VDSL firmware and carrier sets of an access profile.
#include "xdsloptpages.h"

#include <vector>

namespace {

constexpr int kAvailableAt = 7;
const HcfgOption kFirmware[] = {{u"A", 0, 1}, {u"B", 1, 2}};

// A firmware's feature-set row: shown while the firmware is available and
// its u16 of feature sets is not 0, whose low byte offers the options.
struct FirmwareFeatureSets {
    BYTE bFirmware;
    int nSetsAt;
    int nChoiceAt;
    const char16_t* pszLabel;
};
const FirmwareFeatureSets kFeatureSetRows[] = {{1, 10, 12, u"Firmware A:"}, {2, 13, 15, u"Firmware B:"}};

constexpr int kVdslEntries = 3, kFirstEntryAt = 7, kEntryBytes = 2;
const char16_t* const kCarrierLabels[] = {u"Carrier set A43:", u"Carrier set B43:", u"Carrier set V43:"};
const char16_t kYes[] = u"Yes";

} // namespace

CVdslFirmware::CVdslFirmware(CWnd* pParent) : CHcfgRowTablePage(pParent, {}) {}

void CVdslFirmware::PlaceRows() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgRow firmware = HcfgChoiceAt(u"Firmware:", 9, kFirmware);
    firmware.nGateOffset = kAvailableAt;
    m_Shown = {firmware};
    const DWORD available = HcfgGetField(bytes, kAvailableAt, 1);
    for (const FirmwareFeatureSets& sets : kFeatureSetRows) {
        if (!(available & sets.bFirmware) || HcfgGetField(bytes, sets.nSetsAt, 2) == 0) continue;
        HcfgRow row = HcfgChoiceAt(sets.pszLabel, sets.nChoiceAt, VdslFeatureSetOptions());
        row.nGateOffset = sets.nSetsAt;
        m_Shown.push_back(row);
    }
    m_Rows = m_Shown;
}

void CVdslFirmware::FillGrid() {
    PlaceRows();
    CHcfgRowTablePage::FillGrid();
}

void CVdslFirmware::SaveGrid() {
    PlaceRows();
    CHcfgRowTablePage::SaveGrid();
}

CVdslCarrierSet::CVdslCarrierSet(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

void CVdslCarrierSet::OnEndEditCell(int, int) {
    SaveGrid();
}

void CVdslCarrierSet::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, 1 + kVdslEntries);
    for (int row = 1; row <= kVdslEntries; ++row) {
        HcfgSetLabel(m_Grid, row, kCarrierLabels[row - 1]);
        HcfgPlainCell(m_Grid, row);
        HcfgSetCellText(m_Grid, row, CString());
    }
    // Entries in block order: a later entry of the same number wins its row.
    for (int e = 0; e < kVdslEntries; ++e) {
        const int at = kFirstEntryAt + kEntryBytes * e;
        if (!bytes.Has(at, kEntryBytes)) break;
        const int row = bytes.pData[at] + 1;
        if (row > kVdslEntries) continue;
        HcfgFillListCell(m_Grid, row, {kYes, u"No"}, bytes.pData[at + 1] ? 0 : 1);
    }
}

void CVdslCarrierSet::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    for (int e = 0; e < kVdslEntries; ++e) {
        const int at = kFirstEntryAt + kEntryBytes * e;
        if (!bytes.Has(at, kEntryBytes)) break;
        const int row = bytes.pData[at] + 1;
        // An entry of an unknown carrier set has no row and keeps its byte.
        if (row > kVdslEntries || !HcfgCellEdited(m_Grid, row)) continue;
        bytes.pData[at + 1] = HcfgCellText(m_Grid, row) == kYes ? 1 : 0;
    }
}
