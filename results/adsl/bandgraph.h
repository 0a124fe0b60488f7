// A band plan on a bits graph: the hatched bands, and the range labels of
// a page handed to the graph as its legend rectangles.
#pragma once

#include "adslgraphic.h"
#include "bandplan.h"

#pragma GCC visibility push(default)

// Sets the plan's bands (those of kind None stay unset).
void SetAdslGraphBands(CADSLGraphic& graph, const AdslBandPlan& plan);
// The page's range labels (optional, transmission, receive, handshake) in
// the graph's client coordinates as its four legend rectangles.
void SetAdslGraphLegends(CWnd& page, CADSLGraphic& graph);

#pragma GCC visibility pop
