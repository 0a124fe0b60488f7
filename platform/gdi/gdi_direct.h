// Direct-pixel drawing (internal): the drawing calls try these first; each
// answers false when its case is not one it draws, and the caller then
// draws through the general engine. SetDirectPixelDrawing (gdi_qx.h) turns
// them off, so that both paths can be compared.
#pragma once

#include "gdi/gdi_internal.h"

#include <span>

namespace qx::gdi {

// Device rectangles (not overlapping) filled with brush through rop2: solid
// brushes with R2_COPYPEN.
bool DirectFillRects(DC& dc, std::span<const RECT> rects, const Brush& brush, int rop2);
// PatBlt's raster operation on device rectangles: PATCOPY with a solid
// brush, BLACKNESS and WHITENESS.
bool DirectPatRegion(DC& dc, const Region& rgn, const Brush* brush, DWORD rop);
// Rectangle on the figure's device box (right and bottom excluded, already
// one smaller for a null pen): a solid or null brush inside a null pen or a
// solid one-pixel pen, with R2_COPYPEN.
bool DirectRectangle(DC& dc, const RECT& box);
// A line between two device points without its end pixel: horizontal or
// vertical, solid one-pixel pen, R2_COPYPEN.
bool DirectLine(DC& dc, PointF from, PointF to);

} // namespace qx::gdi
