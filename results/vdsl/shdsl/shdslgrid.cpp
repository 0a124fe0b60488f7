/*
 * Lays out the grids of the SHDSL pages through calls on a grid the caller owns, keeping no state
 * of its own.
 */
#include "shdslgrid.h"

#include "shdslresource.h"
#include "shdsltexts.h"

void SizeShdslUnitColumns(CSpreadSheet& grid, int count, int margin) {
    if (count < 1) return;
    CRect client;
    grid.GetClientRect(&client);
    int rest = client.Width() - margin;
    int share = rest / count;
    for (int i = 0; i < count; ++i) {
        const int minimum = i == 0 ? (count < 10 ? 135 : 100) : i == 1 ? 70 : 50;
        if (share < minimum) {
            grid.SetColWidth(i, minimum);
            rest -= minimum;
            // For a client width of 400, margin 15 and 4 columns, share starts at 96; column 0
            // takes 135, and the remaining 250 give the other three 83 each.
            if (rest > 0 && i + 1 < count) share = rest / (count - i - 1);
        } else {
            grid.SetColWidth(i, share);
            rest -= share;
        }
    }
}

void SetUpShdslParamGrid(CSpreadSheet& grid, int labelWidth, int valueWidth) {
    grid.SetListMode(TRUE);
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(2);
    grid.SetColWidth(0, labelWidth);
    grid.SetColWidth(1, valueWidth);
    grid.SetItemText(0, 0, ShdslText(IDS_SHDSL_PARAMETER));
    grid.SetItemText(0, 1, ShdslText(IDS_SHDSL_VALUE));
}
