// The grid set-ups that several SHDSL pages share.
#pragma once

#include "spreadsheet.h"

// The column widths of the SHDSL per-unit tables: the client width less a
// margin shared out, each column at least its minimum (135 for the labels,
// 100 from 10 columns on; 70 for the tester; 50 for the others), the rest
// shared again among the columns that follow one raised to its minimum.
void SizeShdslUnitColumns(CSpreadSheet& grid, int count, int margin);

// A two-column list grid under the fixed header "Parameter" | "Value".
void SetUpShdslParamGrid(CSpreadSheet& grid, int labelWidth, int valueWidth);
