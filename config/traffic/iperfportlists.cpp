// The port-list rows shared by the iPerf profile, iPerf client and
// Truepace pages.
#include "iperfportlists.h"

#include <algorithm>

namespace {

// Indexed by list, 0 for version 2 and 1 for version 3; the number counts the shown rows from 1,
// not the slots.
const char16_t* const kListLabels[2] = {u"Port v2 No. %d:", u"Port v3 No. %d:"};
// What an emptied first port of a list becomes.
constexpr int kFirstPortDefaults[2] = {5001, 5201};
// Both what the free row shows and what is typed to drop a port.
constexpr WCHAR kDash[] = u"-";

} // namespace

CIPerfPortListPage::CIPerfPortListPage(CWnd* pParent, std::span<const HcfgRow> rows,
                                       std::span<const HcfgLimit> limits, const IPerfPortList& v2,
                                       const IPerfPortList& v3)
    : CHcfgRowTablePage(pParent, rows, limits, kIPerfAccountLengths), m_Lists{v2, v3} {
    SetEditedRowOnly(true);
}

// Gives -1 unless the entry and the port it names both lie inside the block, so a result of 0 or
// more may be used as an offset without another check. With ports at 189 and entries at 229, entry
// 3 is read at 235; slot 5 there means the port at 199.
int CIPerfPortListPage::EntrySlot(const IPerfPortList& layout, int k) const {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const int entry = layout.nEntries + 2 * k;
    if (!bytes.Has(entry, 2)) return -1;
    const int slot = bytes.pData[entry];
    // A slot byte past the list never serves as an index.
    if (slot >= kListLength || !bytes.Has(layout.nSlots + 2 * slot, 2)) return -1;
    return slot;
}

// EntrySlot comes first because it proves that the used byte exists. Only the value 1 counts as in
// use.
bool CIPerfPortListPage::EntryUsed(const IPerfPortList& layout, int k) const {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    return EntrySlot(layout, k) >= 0 && bytes.pData[layout.nEntries + 2 * k + 1] == 1;
}

// The version 2 rows include its "-" row: two ports and a "-" from row 22 put the version 3 list
// at row 25.
int CIPerfPortListPage::ListFirstRow(int list) const {
    return list == 0 ? m_nFirstListRow : m_nFirstListRow + ListRows(0);
}

int CIPerfPortListPage::ListRows(int list) const {
    return int(m_Shown[list].entries.size());
}

void CIPerfPortListPage::FillList(int list, int* pRow) {
    const IPerfPortList& layout = m_Lists[list];
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    Shown& shown = m_Shown[list];
    shown = {};
    // The entry must be in shown.entries before this is called, since the label's number is the
    // size of that list.
    auto addRow = [&](const CString& value) {
        const int row = (*pRow)++;
        HcfgSetRowCount(m_Grid, row + 1);
        CString label;
        label.Format(kListLabels[list], int(shown.entries.size()));
        HcfgSetLabel(m_Grid, row, label);
        HcfgPlainCell(m_Grid, row);
        HcfgSetCellText(m_Grid, row, value);
    };
    int firstFree = -1;
    for (int k = 0; k < kListLength; ++k) {
        if (!EntryUsed(layout, k)) {
            // A free entry with a bad slot byte is passed over, because a port typed there would
            // have no place to go.
            if (firstFree < 0 && EntrySlot(layout, k) >= 0) firstFree = k;
            continue;
        }
        shown.entries.push_back(k);
        CString port;
        port.Format(u"%d", int(HcfgGetField(bytes, layout.nSlots + 2 * EntrySlot(layout, k), 2)));
        addRow(port);
    }
    // The row of the next port, written into the first free entry.
    if (firstFree >= 0) {
        // The free entry is shown last even when it lies between used ones. With entries 0 and 2
        // in use, a port typed in the third row goes into entry 1 and appears as No. 2 after the
        // next fill.
        shown.entries.push_back(firstFree);
        shown.bDashRow = true;
        addRow(kDash);
    }
}

void CIPerfPortListPage::FillGrid() {
    CHcfgRowTablePage::FillGrid();
    int row = m_Grid.GetRowCount();
    // Taken after the base rows are in, as their number depends on the block.
    m_nFirstListRow = row;
    FillList(0, &row);
    FillList(1, &row);
}

// Walks the rows exactly as FillList laid them out, using the remembered entries and not the
// current used flags, which this loop itself changes.
void CIPerfPortListPage::SaveList(int list, int* pRow) {
    const IPerfPortList& layout = m_Lists[list];
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const Shown& shown = m_Shown[list];
    for (size_t i = 0; i < shown.entries.size(); ++i) {
        const int row = (*pRow)++;
        const int k = shown.entries[i];
        const int slot = EntrySlot(layout, k);
        if (slot < 0 || !HcfgCellEdited(m_Grid, row)) continue; // the block changed under the page, or untouched
        HcfgRememberCell(m_Grid, row);
        const CString text = HcfgCellText(m_Grid, row);
        BYTE& used = bytes.pData[layout.nEntries + 2 * k + 1];
        if (text == kDash) {
            // Only the flag is cleared; slot and port stay, so the entry can be offered again as
            // the free one.
            used = 0;
            continue;
        }
        HcfgSetField(bytes, layout.nSlots + 2 * slot, 2, DWORD(HcfgReadInteger(text)));
        // Only the "-" row stands for an entry not yet in use, so only there does a typed port set
        // the flag.
        if (shown.bDashRow && i + 1 == shown.entries.size()) used = 1;
    }
}

void CIPerfPortListPage::SaveGrid() {
    CHcfgRowTablePage::SaveGrid();
    int row = m_nFirstListRow;
    SaveList(0, &row);
    SaveList(1, &row);
}

void CIPerfPortListPage::NormalizePortCell(int row) {
    const CString text = HcfgCellText(m_Grid, row);
    if (text == kDash) return;
    CString port;
    port.Format(u"%d", text.IsEmpty() ? 1 : int(std::clamp<long long>(HcfgReadInteger(text), 1, 65535)));
    HcfgSetCellText(m_Grid, row, port);
}

// Dropping a port drops those behind it: 5001, "-", 5003, "-" becomes 5001 and three dashes.
void CIPerfPortListPage::FillDashesAfterFirst(int firstRow, int count) {
    for (int row = firstRow; row < firstRow + count - 1; ++row) {
        if (HcfgCellText(m_Grid, row) != kDash) continue;
        for (int later = row + 1; later < firstRow + count; ++later)
            HcfgSetCellText(m_Grid, later, kDash);
        break;
    }
    if (m_hWnd) Invalidate(TRUE);
}

void CIPerfPortListPage::OnEndEditCell(int nRow, int) {
    if (nRow < 1 || nRow >= m_Grid.GetRowCount()) return;
    HcfgApplyLimits(m_Grid, m_Limits, nRow);
    ApplyLengths(nRow);
    for (int list = 0; list < 2; ++list) {
        const int first = ListFirstRow(list), count = ListRows(list);
        if (nRow < first || nRow >= first + count) continue;
        // A port is "-", empty (1) or a whole number; any other text is refused.
        if (HcfgCellText(m_Grid, nRow) != kDash && HcfgRefuseTypedNumber(m_Grid, nRow, 1, 65535, CString()))
            continue;
        // The first port of a list is never "-".
        if (nRow == first && HcfgReadInteger(HcfgCellText(m_Grid, nRow)) < 1) {
            CString port;
            port.Format(u"%d", kFirstPortDefaults[list]);
            HcfgSetCellText(m_Grid, nRow, port);
        }
        FillDashesAfterFirst(first, count);
        NormalizePortCell(nRow);
    }
    // Saved first, because Refill builds the rows from the block.
    SaveGrid();
    Refill();
}
