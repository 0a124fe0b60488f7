/*
 * Shows a block of equal records as repeated groups of grid rows and writes the rows back. The
 * block's id picks a layout, the layout and the block's length give the record count, and each
 * record's bytes go into a context that the row functions fill from or save to. Layout and count
 * are worked out anew at every fill and save, so the block can change in between. Row 0 is the
 * header, and the records follow it in order.
 */
#include "iptablespage.h"

#include <algorithm>

namespace {

int RecordSize(HcfgBytes block, const HcfgRecordTable& table) {
    return table.nRecordSize > 0 ? table.nRecordSize : std::max(0, block.nLength - table.nFirst);
}

} // namespace

// Takes the fixed count or the count byte, then cuts it to the records that fit. With 200 bytes, a
// start of 5 and a size of 55, 195 / 55 leaves room for 3, whatever the count says.
int HcfgRecordCount(HcfgBytes block, const HcfgRecordTable& table) {
    const int size = RecordSize(block, table);
    if (size <= 0) return 0;
    int count = table.nCount;
    if (table.nCountOffset >= 0)
        count = block.Has(table.nCountOffset, 1) ? block.pData[table.nCountOffset] + table.nCountAdd : 0;
    const int room = std::max(0, block.nLength - table.nFirst) / size;
    return std::clamp(count, 0, room);
}

// Returns empty bytes when k is below 1 or the record does not lie wholly in the block. Record 3
// of 55 bytes from 5 starts at 5 + 2 * 55 = 115.
HcfgBytes HcfgRecordBytes(HcfgBytes block, const HcfgRecordTable& table, int k) {
    const int size = RecordSize(block, table);
    const int start = table.nFirst + (k - 1) * size;
    if (k < 1 || size <= 0 || !block.Has(start, size)) return {};
    return {block.pData + start, size};
}

CHcfgRecordTablePage::CHcfgRecordTablePage(CWnd* pParent, std::span<const HcfgRecordTableOf> tables,
                                           std::span<const HcfgRow> rows, bool bColours)
    : CHcfgFillSavePage(pParent), m_Tables(tables), m_Rows(rows), m_bColours(bColours) {}

// The id is the two-byte field at 2. Without a match the default layout has a count of 0, so the
// page shows no records.
HcfgRecordTable CHcfgRecordTablePage::Table() const {
    const WORD id = WORD(HcfgGetField(HcfgBlockBytes(m_pBlock), 2, 2));
    for (const HcfgRecordTableOf& layout : m_Tables)
        if (layout.wBlockId == id || layout.wBlockId == 0) return layout.table;
    return {};
}

int CHcfgRecordTablePage::Records() const {
    return HcfgRecordCount(HcfgBlockBytes(m_pBlock), Table());
}

HcfgRowContext CHcfgRecordTablePage::Context(int k) {
    return {m_Grid, HcfgRecordBytes(HcfgBlockBytes(m_pBlock), Table(), k), m_pConfig, CString(), m_pFlags};
}

void CHcfgRecordTablePage::FillRecordRow(const HcfgRowContext& ctx, int row, int index) {
    HcfgFillRow(ctx, row, m_Rows[size_t(index)]);
}

void CHcfgRecordTablePage::SaveRecordRow(const HcfgRowContext& ctx, int row, int index) {
    HcfgSaveRow(ctx, row, m_Rows[size_t(index)]);
}

void CHcfgRecordTablePage::FillGrid() {
    const int records = Records();
    const int perRecord = int(m_Rows.size());
    HcfgSetRowCount(m_Grid, 1 + records * perRecord);
    for (int k = 1; k <= records; ++k) {
        const HcfgRowContext ctx = Context(k);
        for (int i = 0; i < perRecord; ++i) {
            FillRecordRow(ctx, RowOf(k, i), i);
            CString label;
            label.Format(m_Rows[size_t(i)].pszLabel, k);
            HcfgSetLabel(m_Grid, RowOf(k, i), label);
        }
    }
    if (m_bColours) HcfgColourGroups(m_Grid, 1, perRecord, records);
}

// Takes the smaller of the block's and the grid's count: 31 grid rows at 3 per record give at most
// 10. Saving thus never reads rows that are not there.
int CHcfgRecordTablePage::ShownRecords() {
    return std::min(Records(), (m_Grid.GetRowCount() - 1) / std::max(1, int(m_Rows.size())));
}

void CHcfgRecordTablePage::SaveGrid() {
    const int records = ShownRecords();
    for (int k = 1; k <= records; ++k) {
        const HcfgRowContext ctx = Context(k);
        for (int i = 0; i < int(m_Rows.size()); ++i)
            SaveRecordRow(ctx, RowOf(k, i), i);
    }
}

void CHcfgRecordTablePage::OnEndEditCell(int, int) {
    SaveGrid();
}
