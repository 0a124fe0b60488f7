/*
 * Shows and saves a two-VLAN record through a zero-filled local copy, so the frame's row code
 * never reads or writes past the block. Filling copies the record's bytes and hands them to the
 * frame. Saving lets the frame read the grid into the copy, then carries back just the fields
 * whose cells were edited. The row position passes from one step to the next, so saving must walk
 * the rows in the order they were filled.
 */
#include "vlanrecordrows.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The second VLAN's entry starts at 1 + 4 = 5 and its marker is read at 5 + 6 = 11, so twelve
// bytes are needed.
constexpr int kVlanRecordReach = 12;

struct Field {
    int nOffset;
    int nWidth;
};
// The record's field each VLAN row stores, in the frame's row order: the
// mode, then per shown VLAN its ID, its priority (unless marked absent) and
// its TPID.
std::vector<Field> RowFields(const BYTE* record) {
    // A mode above 2 counts as 2, since the record holds two VLANs. Mode 1 with a priority gives
    // four fields: mode, ID, priority, TPID.
    std::vector<Field> fields{{0, 1}};
    for (int n = 1; n <= std::min<int>(record[0], 2); ++n) {
        const int entry = 1 + 4 * (n - 1);
        fields.push_back({entry, 2});
        if (record[entry + 6] != kHcfgVlanNoPriority) fields.push_back({entry + 2, 1});
        fields.push_back({entry + 3, 1});
    }
    return fields;
}

} // namespace

void HcfgFillVlanRecordRows(CGridCtrl& grid, HcfgBytes bytes, int offset, int* pRow) {
    const HcfgBytes record = bytes.From(offset);
    BYTE copy[kVlanRecordReach] = {};
    if (record.pData)
        std::memcpy(copy, record.pData, size_t(std::clamp(record.nLength, 0, kVlanRecordReach)));
    CHcfgGridBasicDialog::FillVlanRows(reinterpret_cast<const tagL2_VLAN_TYPE*>(copy), &grid, pRow);
}

void HcfgSaveVlanRecordRows(CGridCtrl& grid, HcfgBytes bytes, int offset, int* pRow) {
    const HcfgBytes record = bytes.From(offset);
    BYTE copy[kVlanRecordReach] = {};
    if (record.pData)
        std::memcpy(copy, record.pData, size_t(std::clamp(record.nLength, 0, kVlanRecordReach)));
    // Taken before ReadVlanRows overwrites the copy: the rows in the grid were laid out by the
    // stored mode and markers, not by the edited ones.
    const std::vector<Field> fields = RowFields(copy);
    const int first = *pRow;
    CHcfgGridBasicDialog::ReadVlanRows(reinterpret_cast<tagL2_VLAN_TYPE*>(copy), &grid, pRow);
    // Bytes of the copy behind the record serve reading only and must not reach the block.
    const int inside = std::clamp(record.nLength, 0, int(sizeof(tagL2_VLAN_TYPE)));
    for (size_t i = 0; i < fields.size() && first + int(i) < *pRow; ++i) {
        const int row = first + int(i);
        if (!record.pData || !HcfgCellEdited(grid, row)) continue;
        for (int b = fields[i].nOffset; b < fields[i].nOffset + fields[i].nWidth && b < inside; ++b)
            record.pData[b] = copy[b];
        HcfgRememberCell(grid, row);
    }
}

bool HcfgLimitVlanRow(CGridCtrl& grid, int row) {
    const CString label = grid.GetItemText(row, 0);
    for (int n = 1; n <= 2; ++n) {
        CString id, priority;
        id.Format(u"L2 - VLAN%d ID:", n);
        priority.Format(u"L2 - VLAN%d priority:", n);
        const long long most = label == id ? 4095 : label == priority ? 7 : -1;
        if (most < 0) continue;
        HcfgApplyLimit(grid, row, {HcfgLimitMatch::Row, row, nullptr, 0, most, u"", HcfgStar::ToMinimum});
        return true;
    }
    return false;
}

void HcfgFillRowsAroundVlanRecord(const HcfgRowContext& ctx, std::span<const HcfgRow> front, int offset,
                                  std::span<const HcfgRow> back) {
    HcfgSetRowCount(ctx.grid, 1);
    HcfgSetRowCount(ctx.grid, 1 + HcfgShownRows(ctx.bytes, front));
    int row = 1;
    HcfgFillRows(ctx, front, &row);
    HcfgFillVlanRecordRows(ctx.grid, ctx.bytes, offset, &row);
    // The back rows can be added only now, when row tells how many VLAN rows the mode produced.
    HcfgSetRowCount(ctx.grid, row + HcfgShownRows(ctx.bytes, back));
    HcfgFillRows(ctx, back, &row);
}

void HcfgSaveRowsAroundVlanRecord(const HcfgRowContext& ctx, std::span<const HcfgRow> front, int offset,
                                  std::span<const HcfgRow> back) {
    int row = 1;
    HcfgSaveRows(ctx, front, &row);
    HcfgSaveVlanRecordRows(ctx.grid, ctx.bytes, offset, &row);
    HcfgSaveRows(ctx, back, &row);
}
