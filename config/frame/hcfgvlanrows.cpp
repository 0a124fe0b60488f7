// The VLAN rows of the grid pages.
#include "hcfgframeresource.h"
#include "hcfgpagehelpers.h"
#include "hcfggridbasicdialog.h"

#include "grid/GridCellCombo.h"

#include <algorithm>

namespace {

constexpr int kVlanEntries = 2;

struct Option {
    UINT textId;
    BYTE value;
};
constexpr Option kModeOptions[] = {{IDS_HCFG_VLAN_NONE, 0}, {IDS_HCFG_VLAN_1, 1}, {IDS_HCFG_VLAN_1_2, 2}};
constexpr Option kTpidOptions[] = {{IDS_HCFG_TPID_8100, 0}, {IDS_HCFG_TPID_88A8, 1}};

CString Numbered(UINT formatId, int n) {
    CString text;
    text.Format(Loaded(formatId), n);
    return text;
}

// One VLAN entry: ID, priority and TPID selection, 4 bytes from offset 1 + 4 * (n - 1).
BYTE* Entry(tagL2_VLAN_TYPE* pVlan, int n) {
    return reinterpret_cast<BYTE*>(pVlan) + 1 + 4 * (n - 1);
}
const BYTE* Entry(const tagL2_VLAN_TYPE* pVlan, int n) {
    return reinterpret_cast<const BYTE*>(pVlan) + 1 + 4 * (n - 1);
}
// The byte that decides whether VLAN n has a priority row (offset 7 + 4 * (n - 1)).
bool HasPriority(const tagL2_VLAN_TYPE* pVlan, int n) {
    return Entry(pVlan, n)[6] != kHcfgVlanNoPriority;
}
int EntriesShown(BYTE mode) {
    return std::min<int>(mode, kVlanEntries);
}

// Column 1 of the row becomes a list of the options showing the one of value.
template <size_t N> void SetOptionCell(CGridCtrl* pGrid, int row, const Option (&options)[N], BYTE value) {
    if (!pGrid->SetCellType(row, 1, RUNTIME_CLASS(CGridCellCombo))) return;
    auto* cell = dynamic_cast<CGridCellCombo*>(pGrid->GetCell(row, 1));
    if (!cell) return;
    CStringArray texts;
    CString shown;
    for (const Option& option : options) {
        texts.Add(Loaded(option.textId));
        if (option.value == value) shown = Loaded(option.textId);
    }
    cell->SetOptions(texts);
    cell->SetStyle(CBS_DROPDOWNLIST);
    pGrid->SetItemText(row, 1, shown);
}
// The value of the option the cell shows; unchanged when none matches.
template <size_t N> void ReadOptionCell(CGridCtrl* pGrid, int row, const Option (&options)[N], BYTE& value) {
    const CString text = pGrid->GetItemText(row, 1);
    for (const Option& option : options)
        if (text == Loaded(option.textId)) value = option.value;
}
CString Decimal(int value) {
    CString text;
    text.Format(u"%d", value);
    return text;
}
// The decimal number the cell starts with; 0 for text that is no number.
int ReadDecimal(CGridCtrl* pGrid, int row) {
    return _ttoi(pGrid->GetItemText(row, 1));
}

} // namespace

void CHcfgGridBasicDialog::FillVlanRows(const tagL2_VLAN_TYPE* pVlan, CGridCtrl* pGrid, int* pRow) {
    int& row = *pRow;
    pGrid->InsertRow(Loaded(IDS_HCFG_VLAN_MODE));
    SetOptionCell(pGrid, row, kModeOptions, pVlan->bMode);
    ++row;
    for (int n = 1; n <= EntriesShown(pVlan->bMode); ++n) {
        const BYTE* entry = Entry(pVlan, n);
        pGrid->InsertRow(Numbered(IDS_HCFG_VLAN_ID, n));
        pGrid->InsertRow(u"");
        pGrid->SetItemText(row, 1, Decimal(entry[0] | entry[1] << 8));
        ++row;
        if (HasPriority(pVlan, n)) {
            pGrid->InsertRow(u"");
            pGrid->SetItemText(row, 0, Numbered(IDS_HCFG_VLAN_PRIORITY, n));
            pGrid->SetItemText(row, 1, Decimal(entry[2]));
            ++row;
        }
        pGrid->SetItemText(row, 0, Numbered(IDS_HCFG_VLAN_TPID, n));
        SetOptionCell(pGrid, row, kTpidOptions, entry[3]);
        ++row;
    }
}

void CHcfgGridBasicDialog::ReadVlanRows(tagL2_VLAN_TYPE* pVlan, CGridCtrl* pGrid, int* pRow) {
    int& row = *pRow;
    const int written = EntriesShown(pVlan->bMode);
    ReadOptionCell(pGrid, row, kModeOptions, pVlan->bMode);
    ++row;
    for (int n = 1; n <= written; ++n) {
        BYTE* entry = Entry(pVlan, n);
        const int id = ReadDecimal(pGrid, row);
        entry[0] = (BYTE)id;
        entry[1] = (BYTE)(id >> 8);
        ++row;
        if (HasPriority(pVlan, n)) {
            entry[2] = (BYTE)ReadDecimal(pGrid, row);
            ++row;
        }
        ReadOptionCell(pGrid, row, kTpidOptions, entry[3]);
        ++row;
    }
}
