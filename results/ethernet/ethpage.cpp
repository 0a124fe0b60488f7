/*
 * Puts a grid into list mode and writes the given header texts into its single fixed row.
 */
#include "ethpage.h"

void SetUpEthGrid(CSpreadSheet& grid, std::initializer_list<LPCWSTR> header) {
    grid.SetListMode(TRUE);
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(int(header.size()));
    int column = 0;
    for (LPCWSTR text : header)
        grid.SetItemText(0, column++, text);
}
