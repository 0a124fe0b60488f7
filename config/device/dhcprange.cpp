#include "dhcprange.h"

namespace {

DWORD AddressOf(CGridCtrl& grid, int row) {
    BYTE address[4] = {};
    HcfgParseIpv4(HcfgCellText(grid, row), address);
    // Byte 3 holds the first octet: the little-endian number orders addresses.
    return DWORD(address[0]) | DWORD(address[1]) << 8 | DWORD(address[2]) << 16 | DWORD(address[3]) << 24;
}

} // namespace

void HcfgKeepDhcpRange(CGridCtrl& grid, int startRow, int endRow) {
    if (startRow < 1 || endRow < 1 || startRow >= grid.GetRowCount() || endRow >= grid.GetRowCount()) return;
    // A text that is no address is refused by the save; it orders nothing.
    if (!HcfgIsIpv4Text(HcfgCellText(grid, startRow)) || !HcfgIsIpv4Text(HcfgCellText(grid, endRow))) return;
    if (AddressOf(grid, endRow) >= AddressOf(grid, startRow)) return;
    BYTE start[4] = {};
    HcfgParseIpv4(HcfgCellText(grid, startRow), start);
    grid.SetItemText(endRow, 1, HcfgFormatIpv4(start));
    if (grid.GetSafeHwnd()) grid.RedrawWindow();
}
