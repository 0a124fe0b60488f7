// Pieces shared by the drawings of the zoom graph and the zoom line graph.
#pragma once

#include "zoomgraph.h"

class ScreenLabels;

// The printout's frame in printer units.
struct ZoomPrintFrame {
    int y0 = 0; // top of the text line above the plot
    int X0 = 0, XR = 0, YB = 0, YT = 0, H = 0;
    float step = 0.0f; // printed step s'
    float xs = 0.0f;   // step used for positions: s' up to 1, else its integer part
    // Where the plot ends: XR, or further where the window's last bar,
    // centred at its position, needs it to stand whole.
    int plotR = 0;
    // Where the series' clip starts: X0, or left of it where the first bar
    // needs it.
    int plotL = 0;
};
// The printout of points first .. last of a window windowWidth points wide,
// with room left of the plot for value labels labelWidth units wide and,
// above the plot, topRoom units below the rectangle's top.
ZoomPrintFrame MakeZoomPrintFrame(CDC* dc, const RECT& rect, UINT windowWidth, UINT first, UINT last,
                                  double scale, int labelWidth = 0, int topRoom = 0, int origin = 1);

// The two legend swatches, green and blue, at the anchors the page gave.
void DrawZoomSwatchesScreen(CDC* dc, const RECT (&legend)[2]);
void DrawZoomSwatchesPrint(CDC* dc, const RECT (&legend)[2], const ZoomPrintFrame& f, double scale);

// x of point i of the range starting at first, at position
// i - first + origin (position 0 is the axis origin; the range's first point
// stands there where the axis counts tones from 0, else a step right):
// left + trunc((i - first + origin) x step). The printout's step is whole
// units once a point is wider than one.
int ZoomPointX(int left, float step, UINT i, UINT first, int origin);

// Where the grid lines of a zoom graph's tone axis end on screen: with the
// bar of the window's last point (the end window holds one point more
// than the width), barWidth pixels wide.
int ZoomGridEnd(int left, float step, UINT windowWidth, UINT first, UINT last, int barWidth, int origin);
