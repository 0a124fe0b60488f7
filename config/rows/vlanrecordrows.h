// The frame's VLAN rows (CHcfgGridBasicDialog::FillVlanRows/ReadVlanRows)
// over a two-VLAN record inside a block. The frame's rows read up to 12
// bytes from the record's start (the second VLAN's priority marker lies
// behind its 9 bytes): they get a copy of what the block holds there,
// zeroes past its end, and only the record's bytes inside the block are
// written back: those of the rows the user changed (editedcells.h).
#pragma once

#include "rowtable.h"

// From *pRow on, growing the grid by the rows written; *pRow moves past them.
void HcfgFillVlanRecordRows(CGridCtrl& grid, HcfgBytes bytes, int offset, int* pRow);
void HcfgSaveVlanRecordRows(CGridCtrl& grid, HcfgBytes bytes, int offset, int* pRow);
// An "L2 - VLAN%d ID:" or "L2 - VLAN%d priority:" row: its number limited
// (0 to 4095, 0 to 7; "*" to 0). False for any other row.
bool HcfgLimitVlanRow(CGridCtrl& grid, int row);
// The whole grid from the header: the front rows, the VLAN record's rows
// and the back rows (the grid is cut to the header first, so every row is
// built afresh); saved back in the same order.
void HcfgFillRowsAroundVlanRecord(const HcfgRowContext& ctx, std::span<const HcfgRow> front, int offset,
                                  std::span<const HcfgRow> back);
void HcfgSaveRowsAroundVlanRecord(const HcfgRowContext& ctx, std::span<const HcfgRow> front, int offset,
                                  std::span<const HcfgRow> back);
