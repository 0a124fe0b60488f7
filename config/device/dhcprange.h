// The address range a DHCP server hands out, as two IPv4 rows of a grid.
#pragma once

#include "gridrows.h"

// When the end row's address is lower than the start row's (compared as
// unsigned numbers, first octet first), the end row shows the start
// address and the grid is redrawn. Equal addresses stay. Silent.
void HcfgKeepDhcpRange(CGridCtrl& grid, int startRow, int endRow);
