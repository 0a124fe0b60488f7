// Recording of drawing calls, for tests: while a list is set on a thread,
// the drawing calls that thread makes add what they were asked to do, with
// the pen, brush, font and colours in effect, so that a test can check the
// lines, rectangles and texts of a paint without comparing pixels. Only the
// calls the code makes are recorded, not those the layer makes inside them
// (the text output inside DrawText, the fills inside DrawEdge).
#pragma once
#pragma GCC visibility push(default)

#include "gdi/gdi_defs.h"

#include <string>
#include <vector>

namespace qx::gdi {

enum class DrawOp {
    MoveTo,       // points: the new position
    LineTo,       // points: from (the current position), to
    Polyline,     // points: as given (PolylineTo: the current position first)
    PolyPolyline, // points: all of them, in order
    Polygon,      // points: all of them, in order (PolyPolygon too)
    PolyBezier,   // points: as given (PolyBezierTo: the current position first)
    Rectangle,    // points: left-top, right-bottom as given
    RoundRect,    // points: left-top, right-bottom, corner width-height
    Ellipse,      // points: left-top, right-bottom
    Arc,          // points: left-top, right-bottom, start, end (Arc, ArcTo, Pie, Chord)
    SetPixel,     // points: the pixel; colour in textColor
    FillRect,     // points: left-top, right-bottom; brush: the brush given
    FrameRect,    // points: left-top, right-bottom; brush: the brush given
    InvertRect,   // points: left-top, right-bottom
    PatBlt,       // points: destination left-top, width-height; flags: the raster operation
    BitBlt,       // points: destination left-top, width-height, source left-top; flags: the raster operation
    StretchBlt,   // points: destination left-top, width-height, source left-top, width-height
    Text,         // TextOut, ExtTextOut: points: the reference point; text; flags: the options
    TextInRect,   // DrawText: points: left-top, right-bottom of the rectangle; text; flags: the format
    SelectPen,    // pen: the pen selected
    SelectBrush,  // brush: the brush selected
    SelectFont,   // font: the font selected
    Icon,         // DrawIcon, DrawIconEx: points: left-top, width-height as given
};

struct DrawCall {
    DrawOp op;
    HDC dc = nullptr;
    std::vector<POINT> points; // logical coordinates, as passed
    std::u16string text;
    DWORD flags = 0;
    // What the DC held when the call was made (for a selection: after it).
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONTW font{};
    COLORREF textColor = 0, bkColor = 0;
    int bkMode = 0, rop2 = 0, mapMode = 0;
    UINT textAlign = 0; // the TA_ flags
};

// Starts recording the drawing calls of this thread into list (null stops).
void RecordDrawCalls(std::vector<DrawCall>* list);
// The operation's name, for messages ("LineTo").
const char* DrawOpName(DrawOp op);

} // namespace qx::gdi

#pragma GCC visibility pop
