// What the VoIP, IPTV and WLAN page classes share.
#pragma once

#include <vector>

#pragma GCC visibility push(default)

class CSpreadSheet;

// Rows of 18 pixels and the columns as wide as given, from column 0 on; a
// column too narrow for its texts takes what others have to spare.
void SizeMediaGrid(CSpreadSheet& grid, const std::vector<int>& widths);

#pragma GCC visibility pop
