#include "vlanrecordrows.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kVlanRecordReach = 12;
}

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
    CHcfgGridBasicDialog::ReadVlanRows(reinterpret_cast<tagL2_VLAN_TYPE*>(copy), &grid, pRow);
    if (record.pData)
        std::memcpy(record.pData, copy, size_t(std::clamp(record.nLength, 0, int(sizeof(tagL2_VLAN_TYPE)))));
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
