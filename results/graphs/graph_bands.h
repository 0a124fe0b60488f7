// The hatched colour bands of the per-tone graph, on screen and in print.
#pragma once

#include "graph_types.h"

#include <afxwin.h>

// The box of one band: x1 .. x2 over top .. bottom.
struct BandBox {
    int x1, x2, top, bottom;
};

// Boundary lines (when the band asks for them) and the hatch with spacing
// d, in the pen selected. A spacing of 0 would never advance: then only the
// boundary lines are drawn. The hatch stops at clipRight, where the visible
// area ends, so a band reaching far past it costs nothing.
void DrawBandHatch(CDC* dc, const tagGraphBand& band, const BandBox& box, int spacing, int clipRight);
