// State rows whose states 2 and 3 also tell that an alarm came within the
// reporting interval: an active alarm (1, 3) is a solid block up to the
// point that ends it, an alarm within an interval a hatched block over the
// interval before its point.
#pragma once

#include "graphdata.h"

// Blocks between rows y0 and y1 at p units a second from x = left; a block
// that would have no width gets `widen` units.
void DrawAlarmBlocks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1, int widen);
