// CSV lines of the copper pages: indent separators, then the cells, each
// non-empty one followed by ";" (an empty cell is left out), then a line
// feed. FALSE at the first failed write.
#pragma once

#include "afx.h"

#include <vector>

#pragma GCC visibility push(default)

BOOL WriteCopperCsvLine(HANDLE file, int indent, const std::vector<CString>& cells);
// The same without the line feed: the line goes on with the next write.
BOOL WriteCopperCsvCells(HANDLE file, int indent, const std::vector<CString>& cells);
// The section's title line: the text of the id and ";".
BOOL WriteCopperCsvTitle(HANDLE file, UINT titleId);

#pragma GCC visibility pop
