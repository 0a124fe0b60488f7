// A band plan on a bits graph: the hatched bands, the range labels of a
// page handed to the graph as its legend rectangles, and the band key the
// page paints beside those labels (they lie outside the graph's window).
#pragma once

#include "adslgraphic.h"
#include "bandplan.h"

#pragma GCC visibility push(default)

// Sets the plan's bands (those of kind None stay unset).
void SetAdslGraphBands(CADSLGraphic& graph, const AdslBandPlan& plan);
// The page's range labels (optional, transmission, receive, handshake) in
// the graph's client coordinates as its four legend rectangles.
void SetAdslGraphLegends(CWnd& page, CADSLGraphic& graph);
// Paints the band key left of each range label of the page that shows,
// while the graph draws bands; the graph prints the same key on paper.
void PaintAdslBandKeys(CWnd& page, CDC& dc, const CADSLGraphic& graph);

#pragma GCC visibility pop
