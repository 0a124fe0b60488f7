#include "shdslgrid.h"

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
            if (rest > 0 && i + 1 < count) share = rest / (count - i - 1);
        } else {
            grid.SetColWidth(i, share);
            rest -= share;
        }
    }
}
