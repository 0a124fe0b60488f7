#include "mediapage.h"

#include "spreadsheet.h"

void SizeMediaGrid(CSpreadSheet& grid, const std::vector<int>& widths) {
    grid.SetRowHeights(18);
    int column = 0;
    for (const int width : widths)
        grid.SetColWidth(column++, width);
    // A text wider than its column takes room the others do not need.
    grid.FitColumnsToTexts();
}
