// Pages of table blocks that hold a number of equal records one behind the
// other (address tables, server profile tables): every record shows the
// same rows, labelled with its number from 1, and every save rewrites every
// record from the grid.
#pragma once

#include "rowtable.h"

// Where the records of a table block lie and how many there are: a fixed
// count, or the byte at nCountOffset plus nCountAdd. Only the records the
// block holds whole are shown. A record size of 0: one record, the rest of
// the block.
struct HcfgRecordTable {
    int nFirst = 4;
    int nRecordSize = 1;
    int nCount = 0;
    int nCountOffset = -1;
    int nCountAdd = 0;
};
int HcfgRecordCount(HcfgBytes block, const HcfgRecordTable& table);
// A layout of the block id (0: of any id not listed before it).
struct HcfgRecordTableOf {
    WORD wBlockId;
    HcfgRecordTable table;
};
// The bytes of record k (from 1).
HcfgBytes HcfgRecordBytes(HcfgBytes block, const HcfgRecordTable& table, int k);

// Each row's label is a format that receives the record number.
class CHcfgRecordTablePage : public CHcfgFillSavePage {
public:
    void FillGrid() override;
    void SaveGrid() override;
    // Saves every record.
    void OnEndEditCell(int nRow, int nCol) override;

protected:
    CHcfgRecordTablePage(CWnd* pParent, std::span<const HcfgRecordTableOf> tables,
                         std::span<const HcfgRow> rows, bool bColours);

    // The layout of the edited block's id.
    HcfgRecordTable Table() const;
    int Records() const;
    // The records the grid shows rows for (the block may have changed since the fill).
    int ShownRecords();
    // The grid row of row index i (from 0) of record k (from 1).
    int RowOf(int k, int i) const { return 1 + (k - 1) * int(m_Rows.size()) + i; }
    HcfgRowContext Context(int k);
    // One row of a record; pages with rows of their own override these.
    virtual void FillRecordRow(const HcfgRowContext& ctx, int row, int index);
    virtual void SaveRecordRow(const HcfgRowContext& ctx, int row, int index);

    std::span<const HcfgRecordTableOf> m_Tables;
    std::span<const HcfgRow> m_Rows;
    bool m_bColours;
};
